// BrokenWords: the track on the screen. Timers and steps, the moving wagon, switches,
// barriers and doors, labels, the texts on wagons, parking, the word-complete train and
// the full drawing of the game.
#include <algorithm>

#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Helpers.h"
#include "content/CourseLevel.h"
#include "content/Vocabulary.h"
#include "display/Animation.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "display/MotionPlayer.h"
#include "display/Text.h"
#include "games/BrokenWords/BrokenWords.h"
#include "img/Bitmap.h"
#include "media/SoundChannels.h"
#include "platform/gdi/Gdi.h"

namespace {

const UINT_PTR kMoveTimer = 3;
const UINT kMovePeriod = 50;
enum { kCity = 2, kWorld = 3 };
enum { kSwitchLeave = 0, kSwitchEnter = 1, kSwitchClick = 2 };
enum { kBarrierClosed = 0, kBarrierOpen = 2 };

// Where the texts go on a wagon picture, in design units of the picture: at another display
// size the picture is kept scaled, and so are they.
const RECT kCityWagonText = {20, 28, 86, 62};
const RECT kWorldWagonTexts[2] = {{6, 45, 77, 77}, {6, 135, 77, 167}};
// The parts' panels of the train pictures and where the word's picture rides, in design
// units relative to the picture.
const RECT kCityTrainTexts[3] = {{20, 75, 88, 110}, {102, 75, 168, 110}, {184, 75, 250, 110}};
const RECT kWorldTrainTexts[3] = {{116, 94, 184, 120}, {194, 94, 262, 120}, {270, 94, 338, 120}};

CRect Clip(const CRect& rect)
{
    CRect clipped(std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                  std::min<LONG>(rect.right, GetScreenWidth()), std::min<LONG>(rect.bottom, GetScreenHeight()));
    return clipped.IsRectEmpty() ? CRect(0, 0, 0, 0) : clipped;
}

bool Intersect(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Writes each text centred on one line in its rectangle of the picture's own bitmap.
void WriteTexts(CImage& picture, const std::vector<CString>& texts, const std::vector<RECT>& rects, int fontSize)
{
    picture.UseScreenSizedSheet();
    if (ImgBitmap* bitmap = picture.GetBitmap())
        WriteBlackTexts(*bitmap, texts, rects, fontSize);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Timers

void CBrokenWords::KillMoveTimer()
{
    if (m_nMoveTimer) {
        KillTimer(m_nMoveTimer);
        m_nMoveTimer = 0;
    }
}

void CBrokenWords::DrawScreen()
{
    CGameScreen::DrawScreen();
    if (m_nMoveTimer == 0)
        m_nMoveTimer = UINT(SetTimer(kMoveTimer, kMovePeriod));
}

void CBrokenWords::StopAll(int unused)
{
    CGameScreen::StopAll(unused);
    if (GetWorld() == kCity) {
        for (CAnimation* animation : m_decorations)
            animation->Stop();
    }
    KillMoveTimer();
}

BOOL CBrokenWords::StartTimers(int unused)
{
    CGameScreen::StartTimers(unused);
    if (m_nMoveTimer == 0)
        m_nMoveTimer = UINT(SetTimer(kMoveTimer, kMovePeriod));
    return TRUE;
}

void CBrokenWords::Pause()
{
    CGameScreen::Pause();
    m_forwardButton.Deactivate();
    m_backwardButton.Deactivate();
    m_stopButton.Deactivate();
    for (auto& button : m_switchButtons)
        button->Deactivate();
    for (auto& button : m_wagonButtons)
        button->Deactivate();
    if (m_level == 2) {
        for (auto& button : m_robotButtons)
            button->Deactivate();
    }
}

void CBrokenWords::Resume()
{
    CGameScreen::Resume();
    m_forwardButton.Activate();
    m_backwardButton.Activate();
    m_stopButton.Activate();
    for (auto& button : m_switchButtons)
        button->Activate();
    // A wagon that left its place is driven, not clicked: clicking an arrived one would
    // deliver its part a second time.
    for (size_t i = 0; i < m_wagonButtons.size(); ++i) {
        if (i < m_track.m_wagonStates.size() && m_track.m_wagonStates[i] == WAGON_PARKED)
            m_wagonButtons[i]->Activate();
    }
    if (m_level == 2) {
        for (auto& button : m_robotButtons)
            button->Activate();
    }
}

void CBrokenWords::OnChar(UINT, UINT, UINT)
{
}

void CBrokenWords::OnTimer(UINT_PTR id)
{
    StepWagon();
    if (GetWorld() == kCity && !m_decorations.empty()) {
        if (--m_nAnimationCountdown < 0) {
            const int a = RandomInRange(0, 2);
            CAnimation* animation = m_decorations[size_t(a)];
            if (!animation->IsPlaying()) {
                CString sound;
                sound.Format("Ani%d", a + 1);
                PlaySoundEffect(GetScreenPath("_Sound", sound), FALSE, 1);
                animation->Play();
                m_nAnimationCountdown += 20 + 10 * RandomInRange(0, 10);
            }
        }
    }
    CGameScreen::OnTimer(id);
}

// ---------------------------------------------------------------------------------------
// Steps

void CBrokenWords::StepWagon()
{
    if (m_bBusy)
        return;
    if (m_track.StepWagon(*this) && AreAllWordsDone())
        EndByDelivery();
}

void CBrokenWords::OnEnterWordTrack(int word)
{
    SetBarrier(word, kBarrierOpen, TRUE, TRUE);
    DrawWordLabel(word, TRUE);
}

void CBrokenWords::OnArrive(int wagon, int word)
{
    SetBarrier(word, kBarrierClosed, TRUE, TRUE);
    const CString path = GetPartSpeechPath(wagon);
    if (m_level != 3) {
        PlayFeedbackSoundAndWait(1);
        PlaySpeechAndWait(path, nullptr);
    }
}

void CBrokenWords::OnWordComplete(int word)
{
    StopAllSoundEffects();
    ShowWordTrain(word, FALSE);
}

void CBrokenWords::OnWagonMoved()
{
    RedrawMovingWagon();
}

CRect CBrokenWords::GetClippedRect(CImage* picture) const
{
    return picture ? Clip(picture->GetRect(true)) : CRect(0, 0, 0, 0);
}

void CBrokenWords::ShowRects(const std::vector<CRect>& rects)
{
    for (const CRect& rect : rects) {
        if (!rect.IsRectEmpty())
            CDirectDraw::UpdateScreenRect(&rect);
    }
}

void CBrokenWords::DrawOverTree(int wagon, std::vector<CRect>& shown)
{
    if (GetWorld() != kCity || m_track.m_wagonSegments[size_t(wagon)] != kTreeSegment)
        return;
    m_treeImage.Draw(-1, -1, 0);
    shown.push_back(GetClippedRect(&m_treeImage));
    if (m_level == 3) {
        m_listenImage.Draw(-1, -1, 0);
        shown.push_back(GetClippedRect(&m_listenImage));
    }
}

void CBrokenWords::RedrawMovingWagon()
{
    const int c = m_track.m_nSelectedWagon;
    const size_t oldIndex = size_t(6 * m_track.m_nPreviousWagon + m_track.m_nPreviousFrame);
    const size_t newIndex = size_t(6 * c + m_track.m_nFrame);
    if (oldIndex >= m_wagonSprites.size() || newIndex >= m_wagonSprites.size())
        return;
    CImage* previous = m_wagonSprites[oldIndex].get();
    CImage* next = m_wagonSprites[newIndex].get();
    std::vector<CRect> shown;
    CDirectDraw::SelectBackBuffer();
    shown.push_back(GetClippedRect(previous));
    previous->RestoreBackground();
    previous->ForgetBackground();
    CPoint at = m_track.m_wagonPositions[size_t(c)];
    CMedium::ScalePoint(&at);
    next->SetPosition(at.x, at.y, true, false);
    if (GetWorld() == kWorld) {
        next->Draw(-1, -1, m_nFloatFrame);
        m_nFloatFrame = 1 - m_nFloatFrame;
    } else {
        next->Draw(-1, -1, 0);
    }
    shown.push_back(GetClippedRect(next));
    DrawOverTree(c, shown);
    CDirectDraw::SelectPrimary();
    ShowRects(shown);
}

// ---------------------------------------------------------------------------------------
// Switches and barriers

void CBrokenWords::SetSwitch(int index, int mode, BOOL redraw)
{
    if (index < 0 || index >= int(m_switchImages.size()))
        return;
    CImage* lever = m_switchButtonImages[size_t(index)].get();
    CImage* mark = m_switchImages[size_t(index)].get();
    CRect markRect = mark->GetRect(true);
    markRect.InflateRect(CMedium::ScaleX(25), CMedium::ScaleY(25));
    // No switch moves, nor lights up, under or beside the selected wagon.
    const int c = m_track.m_nSelectedWagon;
    if (c >= 0 && c < m_track.GetWagonCount()) {
        const size_t picture = size_t(6 * c + m_track.m_wagonFrames[size_t(c)]);
        if (picture < m_wagonSprites.size()) {
            CPoint at = m_track.m_wagonPositions[size_t(c)];
            CMedium::ScalePoint(&at);
            const CRect wagon(at, m_wagonSprites[picture]->GetSize(true));
            if (Intersect(wagon, lever->GetRect(true)) || Intersect(wagon, markRect))
                return;
        }
    }
    if (redraw)
        CDirectDraw::SelectBackBuffer();
    // A decoration over the switch keeps the ground under it: lift it while the switch
    // changes, or its next frame would put back the switch as it stood before.
    std::vector<CAnimation*> lifted;
    for (auto it = m_decorations.rbegin(); it != m_decorations.rend(); ++it) {
        const CRect over = (*it)->GetRect();
        if (Intersect(over, markRect) || Intersect(over, lever->GetRect(true))) {
            (*it)->RestoreBackground();
            (*it)->ForgetBackground();
            lifted.push_back(*it);
        }
    }
    lever->RestoreBackground();
    lever->ForgetBackground();
    const int world = GetWorld();
    if (mode == kSwitchClick) {
        m_track.ThrowSwitch(index);
        mark->RestoreBackground();
        mark->ForgetBackground();
    }
    const int state = m_track.m_switchStates[size_t(index)];
    if (mode == kSwitchClick && world == kCity) {
        PlaySoundEffect(GetScreenPath("_Sound", "switch"), FALSE, 1);
        if (state == 1)
            mark->Draw(-1, -1, 0);
    } else if (mode == kSwitchClick && world == kWorld) {
        static const char* const kSlides[3] = {"WoodenSlide", "MetalSlide", "StoneSlide"};
        const int kind = m_nSwitchKind[index];
        if (kind >= 1 && kind <= 3)
            PlaySoundEffect(GetScreenPath("_Sound", kSlides[kind - 1]), FALSE, 1);
        if (state == 0)
            mark->Draw(-1, -1, 0);
        else if (m_nSwitchFrames[index] > 1)
            mark->Draw(-1, -1, 1);
    } else if (mode == kSwitchLeave && state == 0 && world == kWorld) {
        mark->RestoreBackground();
        mark->ForgetBackground();
        mark->Draw(-1, -1, 0);
    }
    lever->Draw(-1, -1, state * 2 + (mode == kSwitchEnter ? 1 : 0));
    for (auto it = lifted.rbegin(); it != lifted.rend(); ++it)
        (*it)->Draw();
    if (redraw) {
        CDirectDraw::SelectPrimary();
        std::vector<CRect> shown = {Clip(lever->GetRect(true))};
        if (mode == kSwitchClick || (mode == kSwitchLeave && state == 0))
            shown.push_back(Clip(markRect));
        for (CAnimation* decoration : lifted)
            shown.push_back(Clip(decoration->GetRect()));
        ShowRects(shown);
    }
}

void CBrokenWords::SetBarrier(int word, int state, BOOL sound, BOOL redraw)
{
    if (word < 0 || word >= int(m_barrierImages.size()))
        return;
    CImage* picture = m_barrierImages[size_t(word)].get();
    const int world = GetWorld();
    auto show = [&](int frame) {
        if (redraw)
            CDirectDraw::SelectBackBuffer();
        picture->RestoreBackground();
        picture->ForgetBackground();
        if (frame >= 0)
            picture->Draw(-1, -1, frame);
        if (redraw) {
            CDirectDraw::SelectPrimary();
            ShowRects({GetClippedRect(picture)});
        }
    };
    if (world == kCity) {
        if (sound)
            PlaySoundEffect(GetScreenPath("_Sound", "BarUp_Down"), FALSE, 1);
        show(state == kBarrierClosed ? 0 : 1);
    } else if (world == kWorld) {
        if (sound)
            PlaySoundEffect(GetScreenPath("_Sound", "DoorOpen"), FALSE, 1);
        const int frames[2] = {state == kBarrierClosed ? 1 : 0, state == kBarrierClosed ? 0 : 1};
        for (int frame : frames) {
            show(frame);
            ScreenSleep(100);
        }
        if (state == kBarrierClosed) {
            show(-1);
            PlaySoundEffect(GetScreenPath("_Sound", "DoorClose"), FALSE, 1);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Texts

int CBrokenWords::GetLabelFontSize(int courseLevel, int screenWidth)
{
    if (courseLevel == 2)
        return screenWidth == 800 ? 22 : screenWidth == 640 ? 20 : 24;
    if (courseLevel == 3)
        return screenWidth == 800 ? 18 : screenWidth == 640 ? 16 : 20;
    return 0;
}

int CBrokenWords::GetWagonFontSize(int courseLevel)
{
    return courseLevel == 2 ? 24 : courseLevel == 3 ? 22 : 0;
}

int CBrokenWords::GetTrainFontSize(int courseLevel)
{
    return courseLevel == 2 || courseLevel == 3 ? 16 : 0;
}

std::vector<int> CBrokenWords::GetLabelParts(const CString& name, const std::vector<CString>& parts)
{
    std::vector<int> owners;
    size_t part = 0;
    int taken = 0;
    for (int i = 0; i < name.GetLength(); ++i) {
        const size_t owner = std::min(part, parts.empty() ? 0 : parts.size() - 1);
        owners.push_back(int(owner));
        ++taken;
        if (part < parts.size()) {
            const CString& text = parts[part];
            if (!text.IsEmpty() && taken >= text.GetLength() && name[i] == text[text.GetLength() - 1]) {
                ++part;
                taken = 0;
            }
        }
    }
    return owners;
}

void CBrokenWords::DrawWordLabel(int word, BOOL redraw)
{
    if (word < 0 || word >= int(m_roundWords.size()) || word >= int(m_wordRects.size()))
        return;
    const BrokenWord* brokenWord = m_roundWords[size_t(word)];
    const CString name = g_vocabulary.GetEnglishName(brokenWord->picture);
    CRect rect = m_wordRects[size_t(word)];
    CMedium::ScaleRect(&rect);
    if (redraw)
        CDirectDraw::SelectBackBuffer();
    CDirectDrawSurface* target = GetTargetSurface();
    HDC dc = target ? target->GetDC() : nullptr;
    if (dc) {
        CFont* font = CText::GetFont(GetLabelFontSize(GetCourseLevel(), GetScreenWidth()), 1, 0, 0, nullptr);
        HGDIOBJ previous = font ? ::SelectObject(dc, font->m_hObject) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextAlign(dc, 0);
        SIZE extent = {0, 0};
        ::GetTextExtentPoint32A(dc, name, name.GetLength(), &extent);
        const CPoint centre = rect.CenterPoint();
        int x = centre.x - extent.cx / 2;
        const int y = centre.y - extent.cy / 2;
        const std::vector<int> owners = GetLabelParts(name, brokenWord->parts);
        const int first = m_track.GetFirstPartOfWord(word);
        for (int i = 0; i < name.GetLength(); ++i) {
            const size_t part = size_t(first + owners[size_t(i)]);
            const bool delivered = part < m_track.m_partInTrack.size() && m_track.m_partInTrack[part];
            ::SetTextColor(dc, delivered ? RGB(255, 0, 0) : RGB(0, 0, 0));
            const char character = name[i];
            ::TextOutA(dc, x, y, &character, 1);
            SIZE size = {0, 0};
            ::GetTextExtentPoint32A(dc, &character, 1, &size);
            x += size.cx;
        }
        if (previous)
            ::SelectObject(dc, previous);
        target->ReleaseDC(dc);
    }
    if (redraw) {
        CDirectDraw::SelectPrimary();
        ShowRects({Clip(rect)});
    }
}

void CBrokenWords::WritePartOnWagon(int sprite, int part)
{
    if (sprite < 0 || sprite >= int(m_wagonSprites.size()))
        return;
    std::vector<RECT> rects;
    if (GetWorld() == kCity)
        rects = {kCityWagonText};
    else if (GetWorld() == kWorld)
        rects = {kWorldWagonTexts[0], kWorldWagonTexts[1]};
    else
        return;
    for (RECT& rect : rects) {
        CRect scaled(rect);
        CMedium::ScaleRect(&scaled);
        rect = scaled;
    }
    const CString text = GetPartText(part);
    WriteTexts(*m_wagonSprites[size_t(sprite)], std::vector<CString>(rects.size(), text), rects,
               GetWagonFontSize(GetCourseLevel()));
}

// ---------------------------------------------------------------------------------------
// Parking and trains

void CBrokenWords::ParkWagon(int wagon, int target)
{
    if (wagon < 0 || wagon >= m_track.GetWagonCount())
        return;
    const size_t w = size_t(wagon);
    CImage* current = m_wagonSprites[6 * w + size_t(m_track.m_wagonFrames[w])].get();
    std::vector<CRect> shown = {GetClippedRect(current)};
    CDirectDraw::SelectBackBuffer();
    current->RestoreBackground();
    current->ForgetBackground();
    DrawOverTree(wagon, shown);
    if (target == -1) {
        m_track.ReturnToParking(wagon);
        CImage* parked = m_wagonSprites[6 * w].get();
        CPoint at = m_track.m_wagonPositions[w];
        CMedium::ScalePoint(&at);
        parked->SetPosition(at.x, at.y, true, true);
        parked->Draw(-1, -1, 0);
        shown.push_back(GetClippedRect(parked));
        m_wagonButtons[w]->Activate();
    }
    CDirectDraw::SelectPrimary();
    for (const CRect& rect : shown) {
        if (!rect.IsRectEmpty())
            CDirectDraw::TransitionRect(8, 100, &rect);
    }
}

void CBrokenWords::ShowWordTrain(int word, BOOL final)
{
    const BrokenWord* brokenWord = word >= 0 && word < int(m_roundWords.size()) ? m_roundWords[size_t(word)] : nullptr;
    if (!brokenWord)
        return;
    const int parts = int(brokenWord->parts.size());
    const bool world = GetWorld() == kWorld;
    CString name;
    if (world)
        name.Format("Picture%d", 2 * word + (parts == 3 ? 2 : 1));
    else
        name.Format("Picture%d", parts == 3 ? 2 : 1);
    CImage train;
    if (!train.Load(GetScreenPath("_Image", name), 0, 0, 2, true, 1, 1, 1))
        return;

    std::vector<CString> texts(brokenWord->parts.begin(), brokenWord->parts.end());
    std::vector<RECT> rects;
    for (int j = 0; j < parts && j < 3; ++j) {
        CRect rect = world ? kWorldTrainTexts[j] : kCityTrainTexts[j];
        CMedium::ScaleRect(&rect);
        rects.push_back(rect);
    }
    WriteTexts(train, texts, rects, GetTrainFontSize(GetCourseLevel()));

    const TrackSegment* entrance = m_track.GetSegment(GetEntranceSegment(word));
    CPoint anchor = entrance ? entrance->start : CPoint(0, 0);
    anchor.y -= world ? 55 : 50;
    CMedium::ScalePoint(&anchor);
    CImage picture;
    picture.Load(g_vocabulary.GetImagePath(brokenWord->picture), 0, 0, 2, true, 1, 1, 1);
    CRect box(0, 0, 100, 100);
    CMedium::ScaleRect(&box);
    picture.FitToRect(box);
    CPoint offset = world ? CPoint(59, 65) : parts == 3 ? CPoint(308, 64) : CPoint(227, 64);
    CMedium::ScalePoint(&offset);
    const CSize pictureSize = picture.GetSize(true);
    const CPoint place(anchor.x + offset.x - pictureSize.cx / 2, anchor.y + offset.y - pictureSize.cy / 2);
    const int width = train.GetWidth(true);
    const CPoint trainStart(anchor.x - width - 40, anchor.y);
    const CPoint pictureStart(place.x - width - 40, place.y);

    m_bBusy = TRUE;
    CCursor::Hide();
    SetBarrier(word, kBarrierOpen, TRUE, TRUE);
    const CString sound = GetScreenPath("_Sound", world ? "Ghosts" : "SteamTrain");
    const int effect = PlaySoundEffect(sound, FALSE, 1);
    CMotionPlayer player;
    player.AddTrack(&train, "1", trainStart, anchor, 1000, 20, 20);
    if (picture.IsOpen())
        player.AddTrack(&picture, "1", pictureStart, place, 1000, 20, 20);
    player.Run();
    if (!world)
        StopSoundEffect(effect);
    PlaySpeechAndWait(g_vocabulary.GetSpeechPath(brokenWord->picture), nullptr);
    ScreenSleep(1000);
    if (!final) {
        player.AddTrack(&train, "1", anchor, trainStart, 1000, 20, 20);
        if (picture.IsOpen())
            player.AddTrack(&picture, "1", place, pictureStart, 1000, 20, 20);
        PlaySoundEffect(sound, FALSE, 1);
        player.Run();
    }
    SetBarrier(word, kBarrierClosed, TRUE, TRUE);
    CCursor::Show();
    m_bBusy = FALSE;
}

// ---------------------------------------------------------------------------------------
// The full drawing

void CBrokenWords::DrawSpecific()
{
    const int world = GetWorld();
    if (world == kCity) {
        for (CAnimation* animation : m_decorations)
            animation->Draw();
    }
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    for (int w = 0; w < kRoundWordCount; ++w)
        DrawWordLabel(w, FALSE);
    for (int i = 0; i < int(m_switchImages.size()); ++i) {
        // A repaint shows every switch as it stands.
        CImage* lever = m_switchButtonImages[size_t(i)].get();
        CImage* mark = m_switchImages[size_t(i)].get();
        const int state = m_track.m_switchStates[size_t(i)];
        lever->ForgetBackground();
        mark->ForgetBackground();
        if (world == kCity && state == 1)
            mark->Draw(-1, -1, 0);
        else if (world == kWorld && state == 0)
            mark->Draw(-1, -1, 0);
        else if (world == kWorld && m_nSwitchFrames[i] > 1)
            mark->Draw(-1, -1, 1);
        lever->Draw(-1, -1, state * 2);
    }
    if (world == kCity) {
        for (auto& barrier : m_barrierImages) {
            barrier->ForgetBackground();
            barrier->Draw(-1, -1, 0);
        }
    }
    // Each wagon where it stands, with the picture it shows; only parked ones hold
    // their segment.
    for (int i = 0; i < m_track.GetWagonCount(); ++i) {
        const size_t w = size_t(i);
        if (m_track.m_wagonStates[w] == WAGON_PARKED) {
            if (TrackSegment* parking = m_track.GetSegment(m_track.m_usedSegments[w]))
                parking->occupied = true;
        }
        if (w < m_wagonOffTrack.size() && m_wagonOffTrack[w])
            continue;
        const size_t index = 6 * w + size_t(m_track.m_wagonFrames[w]);
        if (index >= m_wagonSprites.size())
            continue;
        CImage* picture = m_wagonSprites[index].get();
        CPoint at = m_track.m_wagonPositions[w];
        CMedium::ScalePoint(&at);
        picture->SetPosition(at.x, at.y, true, true);
        picture->Draw(-1, -1, world == kWorld ? m_nFloatFrame : 0);
        std::vector<CRect> unused;
        DrawOverTree(i, unused);
    }
    if (m_level == 2) {
        for (auto& button : m_robotButtons)
            button->DrawOffscreen();
    }
    m_forwardButton.DrawOffscreen();
    m_backwardButton.DrawOffscreen();
    m_stopButton.DrawOffscreen();
}
