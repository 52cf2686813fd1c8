#include <algorithm>

#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageMenu.h"
#include "games/SpotTheDifferences/SpotTheDifferences.h"
#include "media/SoundChannels.h"
#include "platform/ui/Input.h"

void CSpotTheDifferences::SayObject(int index, CImageButton* button)
{
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(m_objectNames[size_t(index)]), button);
}

void CSpotTheDifferences::DrawScreen()
{
    CScreen::DrawScreen();
    ShowMarkers(int(m_differences.size()), true, true);
    if (IsDark()) {
        POINT pointer{0, 0};
        GetCursorPos(&pointer);
        if (m_pointerZone.PtInRect(pointer)) {
            const CPoint at(pointer);
            ShowSpot(&at, true);
        }
    }
    if (m_level == 2 && m_differences.size() >= 3)
        SayObject(m_differences.back(), &m_robotButton);
    if (m_bTimed) {
        if (!IsDark()) {
            CCursor::SetImageCursor(3);
            CCursor::SetCountdownLength(m_nTimeLeft);
        }
        StartGameTimer(1000);
    }
}

void CSpotTheDifferences::Pause()
{
    CScreen::Pause();
    m_robotButton.Deactivate();
}

void CSpotTheDifferences::Resume()
{
    CScreen::Resume();
    if (m_level == 2)
        m_robotButton.Activate();
}

BOOL CSpotTheDifferences::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_bBusy)
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID() && HIWORD(wParam) == BUTTON_NOTIFY_CLICK &&
        LOWORD(lParam) == m_robotButton.GetId()) {
        if (!IsSeriesComplete())
            SayObject(m_differences.back(), nullptr);
        return TRUE;
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CSpotTheDifferences::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bBusy)
        return;
    if (IsDark()) {
        if (m_pointerZone.PtInRect(point)) {
            if (CCursor::IsVisible())
                CCursor::Hide();
            ShowSpot(&point, true);
        } else {
            ShowSpot(nullptr, false);
            if (!CCursor::IsVisible())
                CCursor::SetImageCursor(0);
        }
    }
    CCursor::MoveTo(point);
    CWnd::OnMouseMove(flags, point);
}

void CSpotTheDifferences::OnLButtonUp(UINT, CPoint point)
{
    if (m_bBusy || m_bClickInProgress)
        return;
    m_bClickInProgress = true;
    if (m_rightRect.PtInRect(point)) {
        const CPoint p = point - m_rightRect.TopLeft();
        const int hit = SpotHit(p, m_differences, m_objectRects, m_view, m_leftRect.Height());
        if (hit < 0) {
            ++m_nMistakes;
            PlayFeedbackSound(0, FALSE);
        } else {
            FindDifference(hit, point);
        }
    }
    m_bClickInProgress = false;
}

void CSpotTheDifferences::FindDifference(int index, CPoint point)
{
    if (m_level == 2 && index != m_differences.back()) {
        PlayFeedbackSound(0, FALSE);
        ++m_nMistakes;
        return;
    }
    if (m_level == 3) {
        const CString name = m_objectNames[size_t(index)];
        m_nMistakes += ListenUpToThreeTimes(g_vocabulary.GetEnglishName(name), nullptr,
                                            [this, index]() { SayObject(index, nullptr); });
    } else {
        PlayFeedbackSound(1, FALSE);
        if (m_level == 1)
            SayObject(index, nullptr);
    }
    Repair(index, true);
    if (IsDark())
        ShowSpot(&point, true);
    m_differences.erase(std::find(m_differences.begin(), m_differences.end(), index));
    ShowMarkers(int(m_differences.size()), true, false);
    if (m_level == 2 && !m_differences.empty())
        SayObject(m_differences.back(), &m_robotButton);
    if (!IsSeriesComplete())
        return;
    StopCompletedGame();
    Pause();
    PlaySoundEffect(GetDataPath(AREA_COMMON, "_Sound", "Complete"), FALSE, 1);
    LightWholePicture();
    ReportScore();
}

void CSpotTheDifferences::OnGameTimer()
{
    if (m_bBusy)
        return;
    CountOneSecond();
    if (IsDark()) {
        if (m_spotPicture.GetWidth() > 20 && m_spotPicture.GetHeight() > 20) {
            // The light shrinks with the time left, to 20 x 20 at the least.
            const double share = m_nGameTime > 1 ? double(m_nTimeLeft) / double(m_nGameTime - 1) : 0.0;
            const int width = std::max(20, int(m_spotFullSize.Width() * share));
            const int height = std::max(20, int(m_spotFullSize.Height() * share));
            ImgBitmap smaller(width, height, m_spotPicture.GetBitsPerPixel(), FALSE);
            const RECT to{0, 0, width, height};
            const RECT from{0, 0, m_spotPicture.GetWidth(), m_spotPicture.GetHeight()};
            smaller.Scale(&to, &m_spotPicture, &from, 1);
            SetSpotPicture(smaller);
            ShowSpot(nullptr, true);
        }
    } else {
        CCursor::ShowCountdown(m_nTimeLeft);
    }
    if (m_nTimeLeft < 0)
        OnTimeUp();
}

void CSpotTheDifferences::ShowTimeUpBang()
{
    if (!IsDark())
        CGameScreen::ShowTimeUpBang();
}

void CSpotTheDifferences::OnTimeUp()
{
    BeginTimeUp();
    Pause();
    PlayFeedbackSound(0, FALSE);
    LightWholePicture();
    POINT pointer{0, 0};
    GetCursorPos(&pointer);
    CPoint previous(pointer);
    const CSize magic = m_magicPicture.GetSize(true);
    bool first = true;
    for (int index : m_differences) {
        ScreenSleep(1000);
        Repair(index, false);
        const CPoint centre = DifferenceCentre(index);
        if (m_magicPicture.IsOpen()) {
            if (!first)
                m_magicPicture.FlushMoveBuffer(true);
            CPathPointArray path;
            PathPoint from{int(previous.x) - magic.cx / 2, int(previous.y) - magic.cy / 2, 10};
            PathPoint to{int(centre.x) - magic.cx / 2, int(centre.y) - magic.cy / 2, 10};
            path.Add(from);
            path.Add(to);
            m_magicPicture.MoveAlongPath(true, path, 15, 15, nullptr, 0, false);
        }
        first = false;
        SayObject(index, m_level == 2 ? &m_robotButton : nullptr);
        previous = centre;
    }
    if (m_magicPicture.IsOpen())
        m_magicPicture.FlushMoveBuffer(true);
    const int penalty = UndoneShare(int(m_differences.size()), m_nPerSeries);
    m_differences.clear();
    m_nMistakes += penalty;
    EndTimeUp();
}
