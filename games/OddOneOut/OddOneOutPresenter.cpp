// The odd-one-out presenter, which runs through its images and shows the word picture
// with its last one, and the frames that receive a picture (the City's tires, bascule and
// shutter), drawn on the back buffer and shown rectangle by rectangle.
#include "app/ScreenWait.h"
#include "content/Vocabulary.h"
#include "display/DirectDraw.h"
#include "games/OddOneOut/OddOneOut.h"
#include "games/OddOneOut/OddOneOutLayout.h"
#include "media/SoundChannels.h"

namespace {

const DWORD kPresenterStepMs = 50;
const DWORD kBasculeStepMs = 100;
const DWORD kShutterStepMs = 200;
const DWORD kSmileMs = 1500;
const int kShutterSteps = 9;
// A bascule that never reports its end still stops.
const int kMaxBasculeSteps = 100;

// Shown within the screen.
void ShowRect(const CRect& rect)
{
    CDirectDraw::UpdateScreenRect(&rect);
}

}  // namespace

void COddOneOut::DrawPresenter(int image)
{
    CDirectDraw::SelectBackBuffer();
    m_presenterPicture.RestoreBackground();
    m_presenterPicture.Draw(-1, -1, image);
}

void COddOneOut::ShowPicture(BOOL show, int index)
{
    if (!show) {
        DrawPresenter(0);
        CDirectDraw::SelectPrimary();
        ShowRect(m_presenterRect);
        return;
    }
    const OddOneOutLayout& layout = GetOddOneOutLayout(m_nLook);
    const int images = layout.presenterImages, split = layout.presenterSplit;
    const BOOL world = m_nWorld == 3;
    const CString word = index >= 0 && size_t(index) < m_roundPictures.size() ? m_roundPictures[size_t(index)] : "";
    CImage picture;
    const bool loaded = !word.IsEmpty() && picture.Load(g_vocabulary.GetImagePath(word), 0, 0, 2, false, 1, 1, 1);
    if (loaded)
        picture.FitToRect(m_showSlot);
    PlaySoundEffect(GetScreenPath("_Sound", m_nWorld == 1 ? "Camera" : "Show"), FALSE, 1);
    for (int c = 0; c < split; ++c) {
        CDirectDraw::SelectBackBuffer();
        if (world && c == 0) {
            m_smilePicture.RestoreBackground();
            m_eyesPicture.RestoreBackground();
        }
        DrawPresenter(c);
        if (world && c == split - 1) {
            m_eyesPicture.ForgetBackground();
            m_eyesPicture.Draw(-1, -1, 0);
        }
        CDirectDraw::SelectPrimary();
        ShowRect(m_presenterRect);
        if (world && c == 0) {
            ShowRect(m_smilePicture.GetRect(true));
            ShowRect(m_eyesPicture.GetRect(true));
        }
        ScreenSleep(kPresenterStepMs);
        if (world && c == split - 1)
            ShowRect(m_eyesPicture.GetRect(true));
    }
    // At game level 2 the child only hears the word.
    if (m_level != 2) {
        for (int c = split; c < images; ++c) {
            DrawPresenter(c);
            if (c == images - 1 && loaded)
                picture.Draw(-1, -1, 0);
            CDirectDraw::SelectPrimary();
            ShowRect(m_presenterRect);
            if (world && c == split)
                ShowRect(m_eyesPicture.GetRect(true));
            ScreenSleep(kPresenterStepMs);
        }
    }
    if (m_level == 1 && !word.IsEmpty())
        PlaySpeechAndWait(g_vocabulary.GetSpeechPath(word), nullptr);
    else if (m_level == 2 && !word.IsEmpty())
        PlaySpeechAndWait(g_vocabulary.GetSpeechPath(word), &m_robotButton);
}

void COddOneOut::RewindPresenter()
{
    const OddOneOutLayout& layout = GetOddOneOutLayout(m_nLook);
    for (int c = (m_level == 2 ? layout.presenterSplit : layout.presenterImages) - 1; c >= 0; --c) {
        DrawPresenter(c);
        CDirectDraw::SelectPrimary();
        ShowRect(m_presenterRect);
        ScreenSleep(kPresenterStepMs);
    }
}

void COddOneOut::ShowSmile()
{
    if (!m_smilePicture.IsOpen())
        return;
    m_smilePicture.ForgetBackground();
    CDirectDraw::SelectBackBuffer();
    m_smilePicture.Draw(-1, -1, 0);
    CDirectDraw::SelectPrimary();
    ShowRect(m_smilePicture.GetRect(true));
    ScreenSleep(kSmileMs);
}

void COddOneOut::PlayBascule(CAnimation* bascule, CAnimation* tire)
{
    bascule->Play();
    for (int step = 0; step < kMaxBasculeSteps && bascule->IsPlaying(); ++step) {
        bascule->Tick();
        tire->Tick();
        ScreenSleep(kBasculeStepMs);
    }
}

void COddOneOut::PlayShutter(const CRect& slot, CAnimation* tire)
{
    CImage frame;
    if (!frame.Load(GetScreenPath("_Image", "Frame"), 0, 0, 0, false, 4, 1, 1))
        return;
    RECT source = {};
    ImgBitmap* shutter = frame.GetImg(3, &source);
    const int width = source.right - source.left, height = source.bottom - source.top;
    for (int s = 0; s < kShutterSteps; ++s) {
        tire->Tick();
        CDirectDraw::SelectBackBuffer();
        RedrawBackground(slot, TRUE);
        const CRect moved(slot.left, slot.top - height * (9 - s) / 10, slot.left + width,
                          slot.top - height * (9 - s) / 10 + height);
        CRect visible;
        if (shutter && shutter->GetMemoryDC() && GetBackBuffer() &&
            visible.IntersectRect(&moved, CRect(slot.TopLeft(), CSize(width, height)))) {
            if (HDC dc = GetBackBuffer()->GetDC()) {
                ::BitBlt(dc, visible.left, visible.top, visible.Width(), visible.Height(),
                         shutter->GetMemoryDC()->m_hDC, source.left + visible.left - moved.left,
                         source.top + visible.top - moved.top, SRCCOPY);
                GetBackBuffer()->ReleaseDC(dc);
            }
        }
        CDirectDraw::SelectPrimary();
        ShowRect(slot);
        ScreenSleep(kShutterStepMs);
    }
}

void COddOneOut::PutInFrame(const CString& family, int k)
{
    const BOOL left = family == m_strFirstFamily;
    const CRect slot = (left ? m_leftSlots : m_rightSlots)[size_t(k)];
    CAnimation* tire = left ? m_pTireLeft.get() : m_pTireRight.get();
    CAnimation* bascule = left ? m_pBasculeLeft.get() : m_pBasculeRight.get();
    if (m_nWorld == 2 && tire && bascule) {
        const int move = PlaySoundEffect(GetScreenPath("_Sound", "Move"), TRUE, 1);
        tire->Play();
        if (k == 0)
            PlayBascule(bascule, tire);
        else
            PlayShutter(slot, tire);
        StopSoundEffect(move);
        tire->StartEnding(FALSE);
        tire->Stop();
    }
    CImageButton* frame = (left ? m_leftFrames : m_rightFrames)[size_t(k)].get();
    frame->SetState(3, TRUE);
    frame->Deactivate();

    CImage picture;
    if (picture.Load(g_vocabulary.GetImagePath(CurrentWord()), 0, 0, 2, false, 1, 1, 1)) {
        picture.FitToRect(slot);
        CDirectDraw::SelectBackBuffer();
        picture.Draw(-1, -1, 0);
        CDirectDraw::SelectPrimary();
        ShowRect(slot);
    }
}
