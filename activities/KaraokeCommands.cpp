// The karaoke face at run time: the command dispatch, Play, Record, Listen and Stop, the
// lyrics band that the game timer drives, the World cursor, the state pictures and the
// screen's own drawing.
#include <cstring>

#include "activities/Karaoke.h"
#include "activities/Avatar.h"
#include "app/DrawingHelpers.h"
#include "app/services/Globals.h"
#include "app/services/Trace.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "display/Text.h"
#include "media/SoundChannels.h"
#include "media/Video.h"
#include "platform/gdi/Gdi.h"

namespace {

const COLORREF kYellow = RGB(255, 255, 0);

void Present(const CRect& rect)
{
    CDirectDraw::UpdateScreenRect(&rect);
}

}  // namespace

BOOL CKaraoke::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Capture buffers are taken whatever the cursor: one dropped is never queued again,
    // and the recording would not end.
    if (LOWORD(wParam) == KARAOKE_CAPTURE_COMMAND) {
        OnCaptureBuffer(reinterpret_cast<WAVEHDR*>(lParam));
        return TRUE;
    }
    if (!CCursor::IsVisible())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CScreen::OnCommand(wParam, lParam);

    const WORD id = LOWORD(lParam);
    const bool click = HIWORD(wParam) == 0x202;
    auto is = [id, click](CImageButton* button) { return click && button && button->GetId() == id; };
    auto stopSentences = [this]() {
        StopChildSentence();
        StopTeacherSentence();
        StopAllSounds();
    };
    if (is(m_pBtnStudio) && !m_bStudioMode) {
        if (!IsPlayable()) {
            PlayFeedbackSound(0, FALSE);
        } else {
            m_bStudioMode = TRUE;
            for (CImageButton* b : {m_pBtnStudio, m_pBtnPlay, m_pBtnListen, m_pBtnRecord, m_pBtnStop})
                b->SetState(3, TRUE);
            OpenStudio();
        }
    }
    if (m_bStudioMode) {
        if (is(m_pBtnStudioBackward)) {
            stopSentences();
            StudioBackward();
        }
        if (is(m_pBtnStudioForward)) {
            stopSentences();
            StudioForward();
        }
        if (is(m_pBtnStudioPlay)) {
            stopSentences();
            StudioPlay();
        }
        if (is(m_pBtnStudioRecord) && !m_bStudioRecordBusy) {
            stopSentences();
            m_bStudioRecordBusy = TRUE;
            StudioRecord();
        }
        if (is(m_pBtnStudioStop)) {
            m_pBtnStudioStop->Deactivate();
            CloseStudio();
        }
        if (is(m_pBtnFrench) && !IsSpeechPlaying())
            ToggleTranslation();
    } else {
        const bool song = is(m_pBtnPlay) || is(m_pBtnRecord) || is(m_pBtnListen);
        if (song && !IsPlayable()) {
            PlayFeedbackSound(0, FALSE);
        } else if (is(m_pBtnPlay) && !m_bPlaying && !m_bRecording && !m_bListening) {
            m_bPlaying = TRUE;
            SetSongButtons(m_pBtnRecord, m_pBtnListen, m_pBtnStudio, 3);
            Play();
        } else if (is(m_pBtnRecord) && !m_bRecording && !m_bPlaying && !m_bListening) {
            m_bRecording = TRUE;
            SetSongButtons(m_pBtnPlay, m_pBtnListen, m_pBtnStudio, 3);
            Record();
        } else if (is(m_pBtnListen) && !m_bListening && !m_bPlaying && !m_bRecording) {
            m_bListening = TRUE;
            SetSongButtons(m_pBtnPlay, m_pBtnRecord, m_pBtnStudio, 3);
            Listen();
        }
        if (is(m_pBtnStop))
            Stop();
    }
    return CScreen::OnCommand(wParam, lParam);
}

void CKaraoke::SetSongButtons(CImageButton* a, CImageButton* b, CImageButton* c, int state)
{
    for (CImageButton* button : {a, b, c})
        if (button)
            button->SetState(state, TRUE);
}

void CKaraoke::Play()
{
    m_bLyricShown = FALSE;
    CCursor::SetSystemCursor(2);
    RefreshIfDirty();
    if (m_pMenu)
        m_pMenu->Disable();
    ShowPlayPictures();
    m_strLyricLine = " ";
    DrawTextBand(m_rcLyrics, kYellow, 1);
    m_nLyricIndex = 0;
    StopAllSounds();
    CString song = m_strSongFile;
    if (song.GetLength() >= 4 && song.Right(4) == ".wav")
        song = song.Left(song.GetLength() - 4);
    CSound* sound = LoadSpeech(song);
    if (m_pVideo && m_pVideo->Play(-1, -1, -1, -1))
        StartGameTimer(10);
    PlayLoadedSound(sound, FALSE);
    m_dwStartTick = GetTickCount();
    m_bSongRunning = TRUE;
    WaitWhile(&m_bSongRunning, DWORD(m_nSongSeconds) * 1000);
    if (!m_bSongRunning || !m_bPlaying)
        return;
    StopAllSounds();
    if (m_pVideo)
        m_pVideo->Close();
    StopGameTimer();
    PutCursorBack();
    HidePlayPictures();
    ShowPicture(m_imgPlacePicture);
    SetSongButtons(m_pBtnRecord, m_pBtnListen, m_pBtnStudio, 0);
    RedrawTextBand(FALSE);
    m_bPlaying = FALSE;
    if (m_pMenu)
        m_pMenu->Enable();
    CCursor::SetImageCursor(0);
}

void CKaraoke::Record()
{
    m_bLyricShown = FALSE;
    CCursor::SetSystemCursor(2);
    RefreshIfDirty();
    for (CImageButton* button : {m_pBtnRecord, m_pBtnStop, m_pBtnFrench}) {
        button->EnableClickSound(FALSE);
        button->EnableHoverSound(FALSE);
    }
    StopAllSounds();
    DisconnectDirectSound();
    m_bStudioMode = FALSE;
    if (m_pMenu)
        m_pMenu->Disable();
    ShowRecordPictures();
    m_strLyricLine = " ";
    DrawTextBand(m_rcLyrics, kYellow, 1);
    m_nLyricIndex = 0;
    m_nTimerTicks = 0;
    std::memset(m_abPrevBlock, 0, sizeof m_abPrevBlock);
    std::fill(m_pSongSamples22.begin(), m_pSongSamples22.end(), short(0));
    m_nCaptureBlocks = 0;
    PlaySpeech(m_strFilteredWave, FALSE);
    StopAllSpeech();
    if (m_pVideo && m_pVideo->Play(-1, -1, -1, -1))
        StartGameTimer(10);
    PlaySpeech(m_strFilteredWave, FALSE);
    m_dwStartTick = GetTickCount();
    if (!StartCapture()) {
        // No microphone: the recording could only end by Stop; end it now and say so.
        TOVI_TRACE(1, "CKaraoke::Record : the capture does not open\n");
        Stop();
        PlayFeedbackSound(0, FALSE);
    }
}

void CKaraoke::Listen()
{
    m_bLyricShown = FALSE;
    CCursor::SetSystemCursor(2);
    RefreshIfDirty();
    if (m_pMenu)
        m_pMenu->Disable();
    ShowListenPictures();
    m_nLyricIndex = 0;
    m_nTimerTicks = 0;
    m_strLyricLine = " ";
    DrawTextBand(m_rcLyrics, kYellow, 1);
    StopAllSounds();
    CSound* mixed = LoadSoundEffect(m_strMixedSong.Left(m_strMixedSong.GetLength() - 4));
    CSound* recording = LoadSpeech(GetRecordingFile());
    if (m_pVideo && m_pVideo->Play(-1, -1, -1, -1))
        StartGameTimer(10);
    m_dwStartTick = GetTickCount();
    PlayLoadedSoundEffect(mixed, FALSE, 3);
    PlayLoadedSound(recording, FALSE);
    m_bSongRunning = TRUE;
    WaitWhile(&m_bSongRunning, DWORD(m_nSongSeconds) * 1000);
    if (!m_bSongRunning || !m_bListening)
        return;
    StopAllSounds();
    if (m_pVideo)
        m_pVideo->Close();
    StopGameTimer();
    PutCursorBack();
    SetSongButtons(m_pBtnPlay, m_pBtnRecord, m_pBtnStudio, 0);
    m_bListening = FALSE;
    HideListenPictures();
    RedrawTextBand(FALSE);
    ShowPicture(m_imgPlacePicture);
    if (m_pMenu)
        m_pMenu->Enable();
    CCursor::SetImageCursor(0);
}

void CKaraoke::Stop()
{
    m_bSongRunning = FALSE;
    if (m_pVideo)
        m_pVideo->Close();
    StopGameTimer();
    if (!m_bStudioMode) {
        PutCursorBack();
        ShowPicture(m_imgPlacePicture);
    }
    if (m_bPlaying) {
        StopAllSounds();
        m_bPlaying = FALSE;
        HidePlayPictures();
        SetSongButtons(m_pBtnRecord, m_pBtnListen, m_pBtnStudio, 0);
    }
    if (m_bRecording) {
        StopAllSounds();
        ConnectDirectSound();
        for (CImageButton* button : {m_pBtnStop, m_pBtnFrench, m_pBtnRecord}) {
            button->EnableClickSound(TRUE);
            button->EnableHoverSound(TRUE);
        }
        m_strRecordingFile = GetRecordingFile();
        StopCapture();
        HideRecordPictures();
        m_bRecording = FALSE;
        SetSongButtons(m_pBtnPlay, m_pBtnListen, m_pBtnStudio, 0);
    }
    if (m_bListening) {
        StopAllSounds();
        HideListenPictures();
        m_bListening = FALSE;
        SetSongButtons(m_pBtnPlay, m_pBtnRecord, m_pBtnStudio, 0);
    }
    RedrawTextBand(FALSE);
    if (m_pMenu)
        m_pMenu->Enable();
    CCursor::SetImageCursor(0);
}

void CKaraoke::OnGameTimer()
{
    const DWORD elapsed = GetTickCount() - m_dwStartTick;
    if (m_bChildSentencePlaying) {
        if (elapsed > m_dwSentenceMs) {
            m_bChildSentencePlaying = FALSE;
            StopGameTimer();
            StopAllSounds();
            if (m_bGaugePending)
                ShowStudioGauge();
        }
        return;
    }
    if (m_bTeacherSentencePlaying) {
        if (m_bGaugePending)
            m_bStudioRecordBusy = m_bGaugePending = FALSE;
        if (elapsed > m_dwSentenceMs) {
            m_bTeacherSentencePlaying = FALSE;
            StopGameTimer();
            StopAllSounds();
        }
        return;
    }
    if (GetCurrentWorld() == 3) {
        ++m_nTimerTicks;
        if (m_nTimerTicks % 8 == 0)
            MoveCursor(-1);
    }
    const int n = m_nSentenceCount;
    if (n == 0 || m_astrEnglish.GetSize() != n)
        return;
    int shown = -1;
    for (int i = m_nLyricIndex; i <= n; ++i) {
        if (DWORD(m_pSentenceStart[size_t(i)]) < elapsed) {
            shown = i;
            ++m_nLyricIndex;
            m_bLyricShown = TRUE;
        }
    }
    if (shown >= 0 && shown < n) {
        m_strLyricLine = m_astrEnglish[shown];
        DrawTextBand(m_rcLyrics, kYellow, 1);
    }
    if (m_nLyricIndex >= 1 && m_nLyricIndex - 1 <= n && DWORD(m_pSentenceEnd[size_t(m_nLyricIndex - 1)]) < elapsed &&
        m_bLyricShown) {
        m_bLyricShown = FALSE;
        if (m_nLyricIndex - 1 < n) {
            m_strLyricLine = " ";
            DrawTextBand(m_rcLyrics, kYellow, 1);
        }
    }
}

void CKaraoke::MoveCursor(float seconds)
{
    if (GetCurrentWorld() != 3 || !m_imgCursor.IsOpen())
        return;
    const CRect old = m_imgCursor.GetRect(true);
    CDirectDraw::SelectBackBuffer();
    m_imgCursor.RestoreBackground();
    const double total = m_pVideo ? m_pVideo->GetStopTime() : 0;
    // Without a running clip there is no time to follow.
    if (total > 0) {
        const double t = seconds < 0 ? m_pVideo->GetCurrentTime() : seconds;
        const double percent = t / total * 100;
        const int track = m_rcFrameDesign.Width() - m_imgCursor.GetWidth(false);
        int x = int(percent * track / 100) - 1;
        if (x < 0)
            x = 0;
        m_imgCursor.Draw(m_ptCursor.x + x, m_ptCursor.y, 0);
    }
    CDirectDraw::SelectPrimary();
    if (total > 0)
        Present(m_imgCursor.GetRect(true));
    Present(old);
}

void CKaraoke::PutCursorBack()
{
    if (GetCurrentWorld() != 3 || !m_imgCursor.IsOpen())
        return;
    const CRect old = m_imgCursor.GetRect(true);
    CDirectDraw::SelectBackBuffer();
    m_imgCursor.RestoreBackground();
    m_imgCursor.Draw(m_ptCursor.x, m_ptCursor.y, 0);
    CDirectDraw::SelectPrimary();
    Present(old);
    Present(m_imgCursor.GetRect(true));
}

void CKaraoke::ShowPicture(CImage& picture)
{
    if (picture.IsOpen())
        ShowImageAt(&picture, -1, -1, 0, nullptr);
}

void CKaraoke::HidePicture(CImage& picture)
{
    if (picture.IsOpen())
        EraseImage(&picture, nullptr);
}

void CKaraoke::DrawSignalization()
{
    if (!m_pSignalization)
        return;
    ShowImageAt(m_pSignalization, -1, -1, 0, nullptr);
}

void CKaraoke::ShowPlayPictures()
{
    switch (GetCurrentWorld()) {
    case 2:
        HidePicture(m_imgJoconde);
        ShowPicture(m_imgMicro1);
        break;
    case 3:
        if (m_imgRobinPlay.IsOpen())
            ShowImageAt(&m_imgRobinPlay, 9, 566, 0, nullptr);
        break;
    default:
        ShowPicture(m_imgTeddyMicro);
        DrawSignalization();
        break;
    }
}

void CKaraoke::HidePlayPictures()
{
    switch (GetCurrentWorld()) {
    case 2:
        HidePicture(m_imgMicro1);
        ShowPicture(m_imgJoconde);
        break;
    case 3:
        HidePicture(m_imgRobinPlay);
        break;
    default:
        HidePicture(m_imgTeddyMicro);
        DrawSignalization();
        break;
    }
}

void CKaraoke::ShowRecordPictures()
{
    switch (GetCurrentWorld()) {
    case 2:
        ShowPicture(m_imgMicroGP);
        break;
    case 3:
        ShowPicture(m_imgRobinRecord);
        break;
    default:
        ShowPicture(m_imgMicRecord);
        DrawSignalization();
        break;
    }
}

void CKaraoke::HideRecordPictures()
{
    switch (GetCurrentWorld()) {
    case 2:
        HidePicture(m_imgMicroGP);
        break;
    case 3:
        HidePicture(m_imgRobinRecord);
        break;
    default:
        HidePicture(m_imgMicRecord);
        DrawSignalization();
        break;
    }
}

void CKaraoke::ShowListenPictures()
{
    switch (GetCurrentWorld()) {
    case 2:
        ShowPicture(m_imgFrameKid);
        DrawAvatar();
        break;
    case 3:
        ShowPicture(m_imgRobinMix);
        DrawAvatar();
        break;
    default:
        DrawAvatar();
        ShowPicture(m_imgMicrophone);
        DrawSignalization();
        break;
    }
}

void CKaraoke::HideListenPictures()
{
    switch (GetCurrentWorld()) {
    case 2:
        HideAvatar();
        HidePicture(m_imgFrameKid);
        break;
    case 3:
        HideAvatar();
        HidePicture(m_imgRobinMix);
        break;
    default:
        HidePicture(m_imgMicrophone);
        HideAvatar();
        DrawSignalization();
        break;
    }
}

namespace {

// Base-point shift, head and accessory offsets of the karaoke face and the studio face.
const AvatarOffsets kFace[3] = {{{0, 0}, {142, 156}, {177, 224}},
                                {{10, 20}, {76, 23}, {54, 0}},
                                {{-10, 25}, {120, -38}, {114, 183}}};
const AvatarOffsets kStudioFace[3] = {{{0, 0}, {142, 156}, {177, 224}},
                                      {{0, 8}, {76, 23}, {54, 0}},
                                      {{0, 25}, {120, -38}, {144, 183}}};

int WorldSlot()
{
    const int world = GetCurrentWorld();
    return world >= 1 && world <= 3 ? world - 1 : 0;
}

}  // namespace

void CKaraoke::DrawAvatar()
{
    CDirectDraw::SelectBackBuffer();
    DrawAvatarPictures(m_child, m_imgBody, m_imgHead, m_imgAccessory, m_ptAvatar, kFace[WorldSlot()], m_fAvatarScale);
    CDirectDraw::SelectPrimary();
    Present(GetCurrentWorld() == 2 ? m_imgFrameKid.GetRect(true) : m_imgBody.GetRect(true));
}

void CKaraoke::DrawStudioAvatar()
{
    DrawAvatarPictures(m_child, m_imgBodyStudio, m_imgHeadStudio, m_imgAccessoryStudio, m_ptAvatarStudio,
                kStudioFace[WorldSlot()], m_fAvatarStudioScale);
}

void CKaraoke::HideAvatar()
{
    HidePicture(m_imgAccessory);
    HidePicture(m_imgHead);
    HidePicture(m_imgBody);
}

void CKaraoke::DrawTextBand(CRect rect, COLORREF colour, int size)
{
    RedrawBackground(rect, FALSE);
    int font = size;
    if (GetCurrentWorld() == 3 && size == 1)
        font = CMedium::ScaleX(1024) >= 1024 ? 34 : 28;
    DrawCentredText(GetBackBuffer(), m_strLyricLine, rect, font, colour);
    Present(rect);
}

void CKaraoke::RedrawTextBand(BOOL studio)
{
    RedrawBackground(studio ? m_rcLyricsText : m_rcLyrics, FALSE);
}

void CKaraoke::ReplaceBackground(CString name)
{
    CImage* picture = new CImage();
    if (!picture->Load(GetScreenPath("_Image", name), 0, 0, 0, false, 1, 1, 1)) {
        delete picture;
        return;
    }
    if (m_ownsBackground)
        delete m_pBackground;
    m_pBackground = picture;
    m_ownsBackground = TRUE;
}

void CKaraoke::PaintIntoBackground(CImage& picture, int designX, int designY)
{
    ImgBitmap* background = m_pBackground ? m_pBackground->GetBitmap() : nullptr;
    RECT source;
    ImgBitmap* frame = picture.IsOpen() ? picture.GetImg(0, &source) : nullptr;
    if (!background || !frame)
        return;
    POINT at = {CMedium::ScaleX(designX), CMedium::ScaleY(designY)};
    background->Blit(&at, frame, &source);
}

void CKaraoke::RefreshDecoration()
{
    switch (GetCurrentWorld()) {
    case 2:
        RedrawBackground(m_rcCityGauge, TRUE);
        CDirectDraw::SelectBackBuffer();
        m_imgCloun1.Draw(m_aptCloun[0].x, m_aptCloun[0].y, 2);
        m_imgNeupap.Draw(904, 507, 0);
        CDirectDraw::SelectPrimary();
        Present(m_rcCityGauge);
        break;
    case 3:
        RedrawBackground(m_rcGauge, TRUE);
        CDirectDraw::SelectBackBuffer();
        m_imgBirdNoel.Draw(-1, -1, 0);
        CDirectDraw::SelectPrimary();
        Present(m_rcGauge);
        break;
    default:
        ReplaceBackground("BGKaraoke");
        RedrawBackground(m_rcGauge, FALSE);
        DrawSignalization();
        break;
    }
}

void CKaraoke::RefreshIfDirty()
{
    if (!m_bBackgroundDirty)
        return;
    RefreshDecoration();
    m_bBackgroundDirty = FALSE;
}

void CKaraoke::DrawScreen()
{
    CScreen::DrawScreen();
}

void CKaraoke::DrawSpecific()
{
    for (CImageButton* button : {m_pBtnPlay, m_pBtnRecord, m_pBtnListen, m_pBtnStop})
        if (button)
            button->DrawOffscreen();
    if (m_pBtnFrench) {
        m_pBtnFrench->SetState(3, FALSE);
        m_pBtnFrench->DrawOffscreen();
    }
    if (m_pBtnStudio)
        m_pBtnStudio->DrawOffscreen();
    m_imgPlacePicture.Draw(-1, -1, 0);
    switch (GetCurrentWorld()) {
    case 2:
        m_imgJoconde.Draw(-1, -1, 0);
        m_imgCloun1.Draw(m_aptCloun[0].x, m_aptCloun[0].y, 2);
        m_imgNeupap.Draw(904, 507, 0);
        break;
    case 3:
        m_imgBirdNoel.Draw(-1, -1, 0);
        m_imgCursor.Draw(-1, -1, 0);
        break;
    default:
        break;
    }
}
