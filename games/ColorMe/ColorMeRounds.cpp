// A colouring round: what clicks on the picture, the colour buttons, the model and the
// robot do at each game level, the spoken colours, the curtain, the countdown and the end
// of the picture.
#include <algorithm>
#include <cmath>

#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageMenu.h"
#include "games/ColorMe/ColorMe.h"
#include "media/SoundChannels.h"
#include "platform/ui/Input.h"

void CColorMe::PlayEffect(const char* name)
{
    PlaySoundEffect(GetScreenPath("_Sound", name), FALSE, 1);
}

void CColorMe::Reproach()
{
    PlayFeedbackSound(0, FALSE);
}

void CColorMe::SayColour(const CString& colour, CImageButton* button)
{
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(colour), button);
}

void CColorMe::BookZone(int zone)
{
    if (zone < 0 || size_t(zone) >= m_zoneDone.size() || m_zoneDone[size_t(zone)])
        return;
    m_zoneDone[size_t(zone)] = 1;
    ++m_nZonesDone;
}

void CColorMe::ClearSelection()
{
    if (!m_bSelected || m_nSelectedZone < 0)
        return;
    if (m_level == 3)
        PlayEffect("PaintOn");
    FillAt(m_ptSelected.x, m_ptSelected.y, m_pPicture.get(), m_crBackground);
    m_nSelectedZone = -1;
}

BOOL CColorMe::PaintAt(CPoint point)
{
    if (!m_pPicture)
        return FALSE;
    ClientToScreen(&point);
    const CPoint at = point - m_pPicture->GetPosition(true);
    const int x = at.x, y = at.y;
    int zone = -1;
    if (m_level == 1) {
        if (!m_bSelected || m_strBrush.IsEmpty() || !IsPaintable(x, y, m_strBrush) || !FindOpenZone(m_strBrush, zone))
            return FALSE;
        BookZone(zone);
        PlayEffect("PaintOn");
        FillWithColor(x, y, m_pPicture.get(), m_strBrush);
        RedrawPicture(m_pPicture.get(), m_rcPainting);
        return TRUE;
    }
    CString colour;
    if (!GetColorAt(x, y, colour))
        return FALSE;
    if (FindOpenZone(colour, zone) && IsPaintable(x, y, colour)) {
        m_strBrush = colour;
        if (m_level == 2)
            SayColour(colour, &m_robotButton);
        // Zones of one colour share their booking: a click on another zone of the selected
        // colour moves the selection there too.
        const BOOL otherZone = zone != m_nSelectedZone || PixelAt(m_pPicture.get(), x, y) != m_crHint;
        if (!m_bSelected || otherZone) {
            ClearSelection();
            m_bSelected = TRUE;
            m_nSelectedZone = zone;
            m_ptSelected = CPoint(x, y);
            MarkSelection(x, y, m_pPicture.get());
        }
    } else {
        ClearSelection();
        m_bSelected = FALSE;
        ++m_nMistakes;
        Reproach();
    }
    RedrawPicture(m_pPicture.get(), m_rcPainting);
    if (m_level == 3 && m_bSelected)
        ListenForColour();
    return TRUE;
}

void CColorMe::ListenForColour()
{
    m_bListening = TRUE;
    const CString colour = m_strBrush;
    const int failures = ListenUpToThreeTimes(colour, nullptr, [this, colour] { SayColour(colour, nullptr); });
    m_bListening = FALSE;
    m_nMistakes += failures;
    // The zone is painted whatever was heard.
    BookZone(m_nSelectedZone);
    m_bSelected = FALSE;
    m_nSelectedZone = -1;
    PlayEffect("PaintOn");
    FillWithColor(m_ptSelected.x, m_ptSelected.y, m_pPicture.get(), colour);
    RedrawPicture(m_pPicture.get(), m_rcPainting);
}

void CColorMe::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    if (!CCursor::IsVisible() || m_bBusy)
        return;
    if (m_nWorld == 2 && (m_level == 1 || m_level == 3)) {
        if (!m_bBrushLoaded) {
            Reproach();
        } else if (m_rcPainting.PtInRect(point)) {
            m_bPainting = TRUE;
            FollowMouse(point);
            ScreenSleep(500);
            if (m_level == 1 && !PaintAt(point))
                Reproach();
            m_bPainting = FALSE;
            FollowMouse(point);
        } else if (m_level == 1) {
            m_bBrushLoaded = FALSE;
            ReturnPot(point);
            EnableColorButtons();
        }
    }
    if (m_nWorld == 1 || (m_nWorld == 2 && m_level != 1)) {
        if (!PaintAt(point)) {
            ++m_nMistakes;
            Reproach();
        }
    }
    if (IsComplete() && !m_bFinished)
        FinishPicture(TRUE, point);
    Default();
}

void CColorMe::OnColorButton(int i)
{
    if (!m_pCurrent || i < 0 || i >= int(m_pCurrent->colours.GetSize()))
        return;
    const CString colour = m_pCurrent->colours[i];
    if (m_level == 1) {
        if (m_nWorld == 2)
            PickUpPot(i);
        m_bSelected = TRUE;
        m_strBrush = colour;
        if (m_nWorld == 1)
            SetBrushCursorFile(m_strBrush);
        PlaySpeech(g_vocabulary.GetSpeechPath(m_strBrush), FALSE);
        return;
    }
    if (m_level != 2)
        return;
    if (!m_bSelected) {
        Reproach();
        return;
    }
    if (colour.CompareNoCase(m_strBrush) != 0) {
        ++m_nMistakes;
        Reproach();
        return;
    }
    FillWithColor(m_ptSelected.x, m_ptSelected.y, m_pPicture.get(), m_strBrush);
    RedrawPicture(m_pPicture.get(), m_rcPainting);
    BookZone(m_nSelectedZone);
    m_bSelected = FALSE;
    m_nSelectedZone = -1;
    if (IsComplete())
        FinishPicture(FALSE, CPoint(-1, -1));
}

BOOL CColorMe::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CGameScreen::OnCommand(wParam, lParam);
    const WORD event = HIWORD(wParam);
    const WORD id = LOWORD(lParam);
    if (id == m_modelButton.GetId()) {
        if (event == BUTTON_NOTIFY_ENTER) {
            if (m_nWorld == 2 && (m_level == 1 || m_level == 3)) {
                m_bBrushLoaded = FALSE;
                ReturnPot(CPoint(-1, -1));
                EnableColorButtons();
                CCursor::SetImageCursor(0);
            }
            // At game level 2 the brush holds the selected zone's colour, which the child
            // still has to find: it stays.
            if (m_level != 2) {
                m_strBrush.Empty();
                if (m_nWorld == 1 && m_level == 1)
                    SetWorldCursor();
            }
            DropCursorImage();
        } else if (event == BUTTON_NOTIFY_LEAVE) {
            if (m_nWorld == 2 && m_level == 3)
                TakeRainbow();
        } else if (event == BUTTON_NOTIFY_CLICK) {
            if (m_level == 2) {
                Reproach();
            } else {
                CCursor::Hide();
                CurtainUp(2000);
                ++m_nModelLooks;
                if (m_nModelLooks >= 4)
                    ++m_nMistakes;
                CCursor::Show();
            }
        }
        return TRUE;
    }
    if (id == m_robotButton.GetId()) {
        if (event == BUTTON_NOTIFY_CLICK) {
            if (m_bSelected && !m_strBrush.IsEmpty())
                PlaySpeech(g_vocabulary.GetSpeechPath(m_strBrush), FALSE);
            else
                Reproach();
        }
        return TRUE;
    }
    for (size_t i = 0; i < m_colorButtons.size(); ++i) {
        if (id != m_colorButtons[i]->GetId())
            continue;
        if (event == BUTTON_NOTIFY_CLICK)
            OnColorButton(int(i));
        else if (m_nWorld == 2 && int(i) != m_nPickedPot && event == BUTTON_NOTIFY_ENTER)
            ShowSwatch(int(i), 1);
        else if (m_nWorld == 2 && int(i) != m_nPickedPot && event == BUTTON_NOTIFY_LEAVE)
            ShowSwatch(int(i), 0);
        return TRUE;
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CColorMe::FinishPicture(BOOL fromClick, CPoint point)
{
    StopCompletedGame();
    if (fromClick && m_nWorld == 2) {
        ReturnPot(point);
        m_bBrushLoaded = FALSE;
    }
    Pause();
    PlaySoundEffectAndWait(GetDataPath(AREA_COMMON, "_Sound", "Complete"), 1);
    DropCursorImage();
    m_bCurtainClosed = TRUE;
    CurtainUp(0);
    ScreenSleep(1000);
    // The gauge stops the game as it opens: the pots stay where they are.
    m_bFinished = TRUE;
    ReportScore();
    CCursor::Show();
}

CPoint CColorMe::CurtainOpenPosition() const
{
    if (m_nWorld == 1)
        return CPoint(m_rcModel.left, m_rcModel.top - m_rcModel.Height());
    if (m_nWorld == 2)
        return CPoint(m_rcModel.left - m_rcModel.Width(), m_rcModel.top);
    return CPoint(0, 0);
}

void CColorMe::MoveCurtain(CPoint from, CPoint to)
{
    if (!m_pCurtain)
        return;
    CPathPointArray path;
    PathPoint start{from.x, from.y, 0};
    PathPoint end{to.x, to.y, 250};
    path.Add(start);
    path.Add(end);
    m_pCurtain->MoveAlongPath(true, path, 10, 10, &m_rcModel, 0, false);
}

void CColorMe::CurtainDown(int holdMs)
{
    if (!m_bCurtainClosed) {
        const CPoint closed = m_nWorld == 3 ? CPoint(0, 0) : m_rcModel.TopLeft();
        PlayEffect("CurtainDown");
        MoveCurtain(CurtainOpenPosition(), closed);
        m_bCurtainClosed = TRUE;
    }
    if (holdMs) {
        ScreenSleep(DWORD(holdMs));
        CurtainUp(0);
    }
}

void CColorMe::CurtainUp(int holdMs)
{
    if (m_bCurtainClosed) {
        const CPoint closed = m_nWorld == 3 ? CPoint(0, 0) : m_rcModel.TopLeft();
        RedrawBackground(m_rcModel, TRUE);
        CDirectDraw::SelectBackBuffer();
        if (m_pModel)
            m_pModel->Draw(-1, -1, 0);
        CDirectDraw::SelectPrimary();
        PlayEffect("CurtainUp");
        MoveCurtain(closed, CurtainOpenPosition());
        m_bCurtainClosed = FALSE;
    }
    if (holdMs) {
        ScreenSleep(DWORD(holdMs));
        CurtainDown(0);
    }
}

void CColorMe::DrawScreen()
{
    CScreen::DrawScreen();
    m_bCurtainClosed = FALSE;
    if (m_level != 2)
        CurtainUp(2000);
    if (m_nWorld == 2 && m_level == 3)
        TakeRainbow();
    else if (m_level != 3)
        SetWorldCursor();
    if (m_bTimed) {
        if (m_nWorld == 2) {
            m_pTimerImage.reset(new CImage(GetScreenPath("_Image", "Timer"), 411, 589, 2, true, 10, 1, 2));
            m_pBoomImage.reset(new CImage(GetScreenPath("_Image", "Boum"), 355, 560, 2, true, 3, 1, 2));
        } else {
            CCursor::SetImageCursor(3);
        }
        CCursor::SetCountdownLength(m_nTimeLeft);
        StartGameTimer(1000);
    }
    POINT mouse{0, 0};
    if (::GetCursorPos(&mouse))
        CCursor::MoveTo(CPoint(mouse.x, mouse.y));
}

void CColorMe::StartRound()
{
    CGameScreen::StartRound();
    if (m_nWorld == 2 && m_level == 3)
        TakeRainbow();
    else
        SetWorldCursor();
}

void CColorMe::OnGameTimer()
{
    if (m_bBusy)
        return;
    CountOneSecond();
    if (m_nWorld == 2) {
        CImageMenu* menu = GetImageMenu();
        if (m_pTimerImage && !(menu && menu->IsOpen())) {
            CDirectDraw::SelectBackBuffer();
            m_pTimerImage->RestoreBackground();
            m_pTimerImage->Draw(-1, -1, GetCityTimerFrame(m_nTimeLeft, m_nGameTime));
            CDirectDraw::SelectPrimary();
            const CRect rect = m_pTimerImage->GetRect(true);
            CDirectDraw::UpdateScreenRect(&rect);
        }
    } else {
        CCursor::ShowCountdown(m_nTimeLeft);
        if (m_nWorld == 1 && !m_strBrush.IsEmpty())
            SetBrushCursorFile(m_strBrush);
    }
    if (m_nTimeLeft <= m_nTimeUpAt)
        OnTimeUp();
}

void CColorMe::ShowTimeUpBang()
{
    if (m_nWorld != 2) {
        CGameScreen::ShowTimeUpBang();
        return;
    }
    if (!m_pBoomImage)
        return;
    for (int frame = 0; frame < 3; ++frame) {
        CDirectDraw::SelectBackBuffer();
        m_pBoomImage->RestoreBackground();
        m_pBoomImage->Draw(-1, -1, frame);
        CDirectDraw::SelectPrimary();
        const CRect rect = m_pBoomImage->GetRect(true);
        CDirectDraw::UpdateScreenRect(&rect);
        ScreenSleep(200);
    }
}

void CColorMe::FinishTimeUp()
{
    RevealOpenZones();
    m_bFinished = TRUE;
}

void CColorMe::RevealOpenZones()
{
    if (!m_pCurrent || !m_pPicture)
        return;
    const int total = int(m_pCurrent->zones.size());
    const int open = total - m_nZonesDone;
    const double sx = m_pPicture->GetWidth(false) ? double(m_pPicture->GetWidth(true)) / m_pPicture->GetWidth(false)
                                                  : 1.0;
    const double sy =
        m_pPicture->GetHeight(false) ? double(m_pPicture->GetHeight(true)) / m_pPicture->GetHeight(false) : 1.0;
    // A zone is open where its seed lacks its colour: zones of one colour are booked in
    // file order, whichever of them the child painted.
    for (const ColorZone& zone : m_pCurrent->zones) {
        const int x = int(std::lround(zone.x * sx)), y = int(std::lround(zone.y * sy));
        const int index = FindColor(zone.colour);
        if (index < 0 || PixelAt(m_pPicture.get(), x, y) == kColorTable[index].value)
            continue;
        PlayEffect("PaintOn");
        FillWithColor(x, y, m_pPicture.get(), zone.colour);
        RedrawPicture(m_pPicture.get(), m_rcPainting);
        SayColour(zone.colour, nullptr);
    }
    std::fill(m_zoneDone.begin(), m_zoneDone.end(), 1);
    m_nZonesDone = total;
    m_nMistakes += UndoneShare(open, total);
}

void CColorMe::Pause()
{
    CGameScreen::Pause();
    m_robotButton.Deactivate();
    DisableColorButtons();
}

void CColorMe::Resume()
{
    CGameScreen::Resume();
    if (m_level == 2)
        m_robotButton.Activate();
    EnableColorButtons();
}

void CColorMe::StopAll(int arg)
{
    m_bBrushLoaded = FALSE;
    if (!m_bFinished) {
        if (m_nWorld == 2) {
            ReturnPot(CPoint(-1, -1));
            EnableColorButtons();
            CCursor::SetImageCursor(0);
        }
        DropCursorImage();
        m_strBrush.Empty();
    }
    CGameScreen::StopAll(arg);
}

BOOL CColorMe::StartTimers(int arg)
{
    if (m_nWorld == 2 && m_level == 3)
        TakeRainbow();
    return CGameScreen::StartTimers(arg);
}
