// The lesson screen's video choice and drawing, and the cue loop that runs the lesson
// video, the dialogue, the replay and the credits.
#include <vector>

#include "activities/LessonLayout.h"
#include "activities/LessonMenu.h"
#include "app/ScreenWait.h"
#include "app/Tovi.h"
#include "app/ToviAccess.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Trace.h"
#include "content/History.h"
#include "content/MascotManager.h"
#include "content/Tables.h"
#include "display/Animation.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "display/ImageButton.h"
#include "display/Text.h"
#include "media/CtrlStoringFile.h"
#include "media/SoundChannels.h"
#include "media/Video.h"
#include "platform/gdi/Gdi.h"

using namespace lessonlayout;

namespace {

// Room the recordings of a video want before it is chosen.
const ULONGLONG kVideoRecordingSpace = 2000000;
// A child cue followed this closely (in frames) by the next one stops the video.
const int kPauseDistance = 40;
// Ticks of each listening state.
const int kWaitTicks = 20;
const UINT kCueTick = 100;

int VideoPause()
{
    CTovi* tovi = GetTovi();
    return tovi ? tovi->GetVideoPause() : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Paths and records

CString CLessonMenu::GetVideoFolder() const
{
    CString folder;
    folder.Format("%s\\%s\\%d", LPCSTR(m_directory), LPCSTR(m_placeName), m_currentVideo + 1);
    return folder;
}

CString CLessonMenu::GetVideoPath(int index) const
{
    CString path;
    path.Format("%s\\%s\\%d\\_Animation\\%s", LPCSTR(m_directory), LPCSTR(m_placeName), index + 1,
                LPCSTR(CLesson::GetVideoName(m_placeName, index)));
    return path;
}

CString CLessonMenu::GetVideoSoundPath() const
{
    return GetVideoFolder() + "\\_Sound\\" + CLesson::GetVideoName(m_placeName, m_currentVideo);
}

CString CLessonMenu::GetTeacherSpeechDir() const
{
    return GetVideoFolder() + "\\_SpeechTeach\\";
}

CString CLessonMenu::GetChildSpeechDir() const
{
    // The child's part is its progress file's name, which never leaves the folder and
    // tells two children of one name apart.
    CString dir;
    dir.Format("%s\\%s%d_%s_", LPCSTR(GetRecordingsFolder()), LPCSTR(m_placeName), m_currentVideo + 1,
               LPCSTR(m_childBase));
    return dir;
}

CString CLessonMenu::GetChildLine(CCue* cue) const
{
    return cue ? GetChildSpeechDir() + cue->GetSoundName() : CString();
}

CString CLessonMenu::GetCharacterPicturePath(CCharacter* character) const
{
    // The characters' pictures are the lesson folder's own, where the role buttons find
    // them too.
    return GetScreenPath("_Image", character->GetPictureName());
}

int CLessonMenu::GetLessonIndex(int world, CString place, int video)
{
    // Only the place's own records: a video past them, or a place of another world,
    // would write into someone else's.
    const int placeIndex = GetPlaceIndex(place);
    if (placeIndex == 0 || video < 0 || video >= GetPlaceLessonCount(world, placeIndex))
        return -1;
    return GetPlaceFirstLessonRecord(world, placeIndex) + video;
}

int CLessonMenu::GetLessonIndex() const
{
    return GetLessonIndex(m_world, m_placeName, m_currentVideo);
}

int CLessonMenu::GetDialogueAverage(int noteSum, int turnCount)
{
    return turnCount > 0 ? noteSum / turnCount : 0;
}

// ---------------------------------------------------------------------------------------
// Drawing

void CLessonMenu::DrawScreen()
{
    CScreen::DrawScreen();
    CRect roleArea(GetRoleSlotX(m_world, 0), GetRoleSlotY(m_world, 0), GetRoleSlotX(m_world, 5) + 100,
                   GetRoleSlotY(m_world, 5) + 100);
    CMedium::ScaleRect(&roleArea);
    if (!m_pRoleAreaBackground)
        m_pRoleAreaBackground = new ImgBitmap(TRUE);
    if (!m_pStudioAreaBackground)
        m_pStudioAreaBackground = new ImgBitmap(TRUE);
    CDirectDraw::SelectBackBuffer();
    CImage grabber;
    grabber.GrabScreenArea(m_pRoleAreaBackground, roleArea.left, roleArea.top, roleArea.Width(), roleArea.Height(), 32);
    grabber.GrabScreenArea(m_pStudioAreaBackground, m_savedStudioArea.left, m_savedStudioArea.top,
                           m_savedStudioArea.Width(), m_savedStudioArea.Height(), 32);
    CDirectDraw::SelectPrimary();
    if (m_videoCount == 0)
        return;
    SelectVideo(0);
    if (m_videoButtons[m_currentVideo])
        m_videoButtons[m_currentVideo]->SetState(2, TRUE);
}

void CLessonMenu::DrawSpecific()
{
    if (m_world == 1) {
        CImage* picture = new CImage(GetScreenPath("_Image", "BGVideo"), 0, 0, 2, false, 1, 1, 1);
        if (picture->IsOpen()) {
            if (m_ownsBackground)
                delete m_pBackground;
            m_pBackground = picture;
            m_ownsBackground = 1;
            picture->Draw(0, 0, 0);
        } else {
            delete picture;
        }
    }
    m_listenImage.Draw(-1, -1, 0);
    if (m_world == 1) {
        m_rainbow.Draw(-1, -1, 0);
        m_lessonFace.Draw(776, m_gaugeBase.y - 66, 0);
    }
    m_progressCursor.RestoreBackground();
    m_progressCursor.Draw(-1, -1, 0);
    if (m_pTranslationButton) {
        m_pTranslationButton->SetState(3, FALSE);
        m_pTranslationButton->DrawOffscreen();
    }
    DrawVideoPicture(TRUE);
    PlayCityAnimations();
    if (m_world == 2) {
        RedrawBackground(m_gaugeArea, TRUE);
        m_cityLessonHead.Draw(-1, -1, 2);
        m_cityBowTie.Draw(87, 533, 0);
        if (m_cityAnimations[5]) {
            m_cityAnimations[5]->RestoreBackground();
            m_cityAnimations[5]->Draw(1);
        }
    }
    for (int m = 0; m < MODE_COUNT; ++m) {
        if (m_world == 1 && m_modeLights[m])
            m_modeLights[m]->Draw(-1, -1, 0);
        else if (m_modeButtons[m])
            m_modeButtons[m]->DrawOffscreen();
        if (m_modeButtons[m])
            m_modeButtons[m]->Activate();
    }
    for (int i = 0; i < m_videoCount; ++i) {
        if (!m_videoButtons[i])
            continue;
        m_videoButtons[i]->DrawOffscreen();
        m_videoButtons[i]->Activate();
    }
}

void CLessonMenu::DrawVideoPicture(BOOL noPresent)
{
    CImage* picture = m_videoCount > 0 ? m_videoPictures[m_currentVideo] : nullptr;
    if (!picture)
        return;
    if (!noPresent)
        CDirectDraw::SelectBackBuffer();
    picture->Draw(-1, -1, 0);
    if (!noPresent) {
        CDirectDraw::SelectPrimary();
        const CRect rect = picture->GetRect(true);
        CDirectDraw::UpdateScreenRect(&rect);
    }
}

void CLessonMenu::SelectVideo(int index)
{
    CCtrlStoringFile store;
    if (!store.CanStore(kVideoRecordingSpace)) {
        const ULONGLONG room = store.GetQuota() > store.GetStoredSize() ? store.GetQuota() - store.GetStoredSize() : 0;
        ULONGLONG freed = 0;
        store.DeleteOldestFiles(kVideoRecordingSpace - room, freed);
    }
    for (int k = 0; k < 6; ++k)
        m_roleCharacters[k] = -1;
    m_currentVideo = index;
    if (!m_lessons[index])
        m_lessons[index] = new CLesson(index + 1, m_directory + "\\" + m_placeName, FALSE);
    CLesson* lesson = m_lessons[index];
    for (int k = 0; k < 6; ++k) {
        delete m_roleButtons[k];
        m_roleButtons[k] = nullptr;
        delete m_speakerPictures[k];
        m_speakerPictures[k] = nullptr;
        delete m_studioRolePictures[k];
        m_studioRolePictures[k] = nullptr;
    }
    m_roleCount = 0;
    const Layout& layout = kLayouts[m_world - 1];
    int k = 0;
    for (int c = 0; c < lesson->GetCharacterCount(); ++c) {
        CCharacter* character = lesson->GetCharacter(c);
        if (!character || character->GetRole() != 1 || k >= lesson->GetActiveCharacterCount() || k >= 6)
            continue;
        ++m_roleCount;
        const CString picture = GetCharacterPicturePath(character);
        const CString name = character->GetPictureName();
        CImageButton* button = new CImageButton;
        const int x = GetRoleSlotX(m_world, k), y = GetRoleSlotY(m_world, k);
        if (m_world == 3)
            button->CreateWithSounds(this, m_directory, name, CRect(x, y, x + 75, y + 75), WORD(++m_lastButtonId), 4, 1);
        else
            button->Create(this, m_directory, name, x, y, WORD(++m_lastButtonId), 4, 1, 0);
        button->SetMode(1);
        button->JoinGroup(m_roleButtons[0] ? m_roleButtons[0] : button);
        m_roleButtons[k] = button;
        // Stacked as the button reads them.
        m_speakerPictures[k] = new CImage(picture, layout.speakerPicture.x, layout.speakerPicture.y, 2, true, 4, 1, 1);
        m_studioRolePictures[k] =
            new CImage(picture, layout.studioRolePicture.x, layout.studioRolePicture.y, 2, true, 4, 1, 1);
        m_speakerPictures[k]->FitToRect(m_speakerArea);
        m_roleCharacters[k] = c;
        button->Draw();
        button->Activate();
        ++k;
    }
    if (m_roleButtons[0])
        m_roleButtons[0]->SetState(3, TRUE);
    m_selectedRole = 0;
}

void CLessonMenu::RestoreRoleArea()
{
    if (!m_pRoleAreaBackground || !GetBackBuffer())
        return;
    CRect rect(GetRoleSlotX(m_world, 0), GetRoleSlotY(m_world, 0), GetRoleSlotX(m_world, 5),
               GetRoleSlotY(m_world, 5));
    CMedium::ScaleRect(&rect);
    if (m_roleButtons[0]) {
        const CRect button = m_roleButtons[0]->GetRect(TRUE);
        rect.right += button.Width();
        rect.bottom += button.Height();
    }
    {
        CSurfaceDC dc(GetBackBuffer());
        m_pRoleAreaBackground->Draw(dc, rect.left, rect.top, SRCCOPY);
    }
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&rect);
}

void CLessonMenu::OnVideoButton(int number)
{
    if (number < 1 || number > m_videoCount)
        return;
    if (m_videoButtons[m_currentVideo])
        m_videoButtons[m_currentVideo]->SetState(0, TRUE);
    m_subtitle.Empty();
    DrawSubtitle(m_subtitleArea, m_world == 1 ? RGB(255, 80, 0) : RGB(255, 0, 0));
    RestoreRoleArea();
    SelectVideo(number - 1);
    if (m_videoButtons[m_currentVideo])
        m_videoButtons[m_currentVideo]->SetState(2, TRUE);
    PlayVideoTitle();
    DrawVideoPicture(FALSE);
}

void CLessonMenu::PlayVideoTitle()
{
    PlaySpeechAndWait(GetTeacherSpeechDir() + CLesson::GetVideoName(m_placeName, m_currentVideo), nullptr);
}

void CLessonMenu::DrawAvatar(int x, int y, CRect area, BOOL noPresent, BOOL large)
{
    RedrawBackground(area, TRUE);
    if (!noPresent)
        CDirectDraw::SelectBackBuffer();
    const CPoint origin =
        CPoint(x, y) + (large ? kLargeAvatarOrigins[m_world - 1] : kSmallAvatarOrigins[m_world - 1]);
    const float scale = large ? m_largeScale : m_smallScale;
    CImage* avatar = large ? m_largeAvatar : m_smallAvatar;
    const CPoint head = kHeadOffsets[m_world - 1], accessory = kAccessoryOffsets[m_world - 1];
    avatar[0].Draw(origin.x, origin.y, 0);
    avatar[1].Draw(origin.x + int(float(head.x) * scale), origin.y + int(float(head.y) * scale), m_child.m_head);
    avatar[2].Draw(origin.x + int(float(accessory.x) * scale), origin.y + int(float(accessory.y) * scale),
                   m_child.m_accessory);
    if (!noPresent) {
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&area);
    }
}

// ---------------------------------------------------------------------------------------
// Subtitles, cursor, microphone

void CLessonMenu::DrawSubtitle(CRect rect, COLORREF colour)
{
    RedrawBackground(rect, TRUE);
    int size = 1;
    const int width = GetScreenWidth();
    if (m_world == 3)
        size = width == 1024 ? 26 : width == 640 ? 16 : 22;
    else if (m_world == 2)
        size = width == 640 ? 22 : width == 800 ? 30 : 1;
    DrawCentredText(GetBackBuffer(), m_subtitle, rect, size, colour);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&rect);
}

void CLessonMenu::ShowSubtitle(CRect rect)
{
    const COLORREF colour = m_world == 2 ? RGB(255, 255, 0) : m_world == 3 ? m_waveColour : RGB(255, 80, 0);
    DrawSubtitle(rect, colour);
}

void CLessonMenu::ClearSubtitle()
{
    m_subtitle.Empty();
    ShowSubtitle(m_subtitleArea);
}

void CLessonMenu::ShowMicrophone(int frame)
{
    ShowListenFrame(frame, m_microphoneArea);
}

void CLessonMenu::MoveProgressCursor(float seconds)
{
    const CRect old = m_progressCursor.GetRect(true);
    CDirectDraw::SelectBackBuffer();
    m_progressCursor.RestoreBackground();
    const Layout& layout = kLayouts[m_world - 1];
    int offset = 0;
    if (m_pVideo) {
        if (seconds < 0)
            seconds = float(m_pVideo->GetCurrentTime());
        // A video without a graph has no length: the cursor stays at the start.
        const double stop = m_pVideo->GetStopTime();
        if (stop > 0) {
            const double percent = double(seconds) / stop * 100.0;
            offset = int(percent * (double(layout.barWidth - m_progressCursor.GetWidth(false)) / 100.0)) - 1;
        }
    }
    if (offset < 0)
        offset = 0;
    m_progressCursor.Draw(layout.cursorStart.x + offset, layout.cursorStart.y, 0);
    CDirectDraw::SelectPrimary();
    const CRect now = m_progressCursor.GetRect(true);
    CDirectDraw::UpdateScreenRect(&old);
    CDirectDraw::UpdateScreenRect(&now);
}

void CLessonMenu::ResetProgressCursor()
{
    CDirectDraw::SelectBackBuffer();
    m_progressCursor.RestoreBackground();
    const CRect old = m_progressCursor.GetRect(true);
    const Layout& layout = kLayouts[m_world - 1];
    m_progressCursor.Draw(layout.cursorStart.x, layout.cursorStart.y, 0);
    CDirectDraw::SelectPrimary();
    const CRect now = m_progressCursor.GetRect(true);
    CDirectDraw::UpdateScreenRect(&old);
    CDirectDraw::UpdateScreenRect(&now);
}

void CLessonMenu::ClearExpiredSubtitle(BOOL credits)
{
    CLesson* lesson = credits ? m_pCreditsLesson : m_lessons[m_currentVideo];
    if (!lesson || m_nextCue == 0 || !m_pVideo)
        return;
    CCue* cue = lesson->GetCue(m_nextCue - 1);
    if (!cue || m_subtitle.IsEmpty())
        return;
    if (m_pVideo->GetCurrentFrame() >= cue->GetStartFrame() + cue->GetEndFrames()) {
        m_subtitle.Empty();
        RedrawBackground(m_subtitleArea, FALSE);
        RedrawBackground(m_speakerArea, FALSE);
    }
}

void CLessonMenu::ShowSpeakerPicture(CCue* cue, BOOL credits)
{
    RedrawBackground(m_speakerArea, FALSE);
    CCharacter* speaker = cue->GetSpeaker();
    if (!speaker)
        return;
    for (int k = 0; k < 6; ++k) {
        const int character = credits ? m_creditsCharacters[k] : m_roleCharacters[k];
        CImage* picture = credits ? m_creditsPictures[k] : m_speakerPictures[k];
        if (picture && character == speaker->GetId()) {
            ShowImageAt(picture, -1, -1, 3, &m_speakerArea);
            return;
        }
    }
}

void CLessonMenu::PlayCityAnimations()
{
    if (m_world != 2)
        return;
    for (int i = 0; i < 5; ++i)
        if (m_cityAnimations[i])
            m_cityAnimations[i]->Play();
}

void CLessonMenu::EndCityAnimations()
{
    if (m_world != 2)
        return;
    for (int i = 0; i < 5; ++i)
        if (m_cityAnimations[i])
            m_cityAnimations[i]->StartEnding(FALSE);
}

void CLessonMenu::FlashStart()
{
    if (m_world != 1 || !m_electroflash.IsOpen())
        return;
    ShowImageAt(&m_electroflash, -1, -1, 0, nullptr);
    ScreenSleep(500);
    EraseImage(&m_electroflash, nullptr);
}

void CLessonMenu::RestoreStudioArea()
{
    if (!m_pStudioAreaBackground || !GetBackBuffer())
        return;
    {
        CSurfaceDC dc(GetBackBuffer());
        m_pStudioAreaBackground->Draw(dc, m_savedStudioArea.left, m_savedStudioArea.top, SRCCOPY);
    }
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&m_savedStudioArea);
}

void CLessonMenu::ShowCityGaugeAtRest(CImage* head)
{
    RedrawBackground(m_gaugeArea, TRUE);
    CDirectDraw::SelectBackBuffer();
    head->Draw(-1, -1, head == &m_cityPhraseHead ? 0 : 2);
    m_cityBowTie.Draw(87, 533, 0);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&m_gaugeArea);
}

CCharacter* CLessonMenu::GetSelectedCharacter() const
{
    CLesson* lesson = m_lessons[m_currentVideo];
    if (!lesson || m_selectedRole < 0 || m_selectedRole >= 6)
        return nullptr;
    return lesson->GetCharacter(m_roleCharacters[m_selectedRole]);
}

void CLessonMenu::RefuseMode()
{
    PlayFeedbackSound(0, FALSE);
    ResetModeButtons();
    ActivateVideoButtons();
}

// ---------------------------------------------------------------------------------------
// Television and Play

void CLessonMenu::ResetVideo()
{
    delete m_pVideo;
    m_pVideo = nullptr;
    m_videoPaused = 0;
}

BOOL CLessonMenu::PrepareVideo(CString path)
{
    ResetVideo();
    m_pVideo = new CVideo(path, m_videoRect.left, m_videoRect.top, m_videoRect.Width(), m_videoRect.Height(), m_hWnd);
    m_pVideo->SetDrawFirstFrame(false);
    m_pVideo->SetClearOnClose(false);
    return TRUE;
}

void CLessonMenu::ClearTelevision()
{
    if (m_pVideo)
        ResetProgressCursor();
    RedrawBackground(m_televisionArea, FALSE);
    ClearSubtitle();
}

void CLessonMenu::PlayLessonVideo()
{
    EndRunningMode();
    CCursor::SetSystemCursor(2);
    EndCityAnimations();
    CloseStudioPanel();
    FlashStart();
    ClearLessonGauge();
    EnableImageMenu(FALSE);
    if (m_world == 2)
        DisableModeButtons();
    DeactivateRoleButtons();
    m_studioOpen = 0;
    m_pReplayRole = nullptr;
    RunVideo(GetVideoPath(m_currentVideo), GetVideoSoundPath(), m_lessonVideoRunning, TRUE);
}

void CLessonMenu::StopActivity()
{
    if (m_dialogueState != DIALOGUE_RUNNING)
        return;
    if (m_pVideo && m_pVideo->IsPlaying()) {
        m_pVideo->Close();
        StopAllSounds();
        if (m_dialogueRunning) {
            if (CRecognition* recognizer = Recognizer()) {
                if (m_pDialogueWords)
                    recognizer->Undefine(m_pDialogueWords);
                recognizer->ClearRecordFile();
            }
            m_dialogueRunning = 0;
            if (!m_directSoundReconnected)
                ConnectDirectSound();
            m_directSoundReconnected = 0;
            ResumeMusic();
            if (m_modeButtons[MODE_TELEVISION]) {
                m_modeButtons[MODE_TELEVISION]->EnableClickSound(TRUE);
                m_modeButtons[MODE_TELEVISION]->EnableHoverSound(TRUE);
            }
        } else {
            ResumeMusic();
        }
        CCursor::SetImageCursor(0);
    }
    StopGameTimer();
    m_tickCount = -1;
    if (m_studioOpen) {
        if (m_world == 2)
            ShowCityGaugeAtRest(&m_cityLessonHead);
        if (m_pTranslationButton) {
            m_pTranslationButton->SetState(3, TRUE);
            m_pTranslationButton->Deactivate();
        }
        for (CImageButton* button : m_studioButtons)
            if (button)
                button->Deactivate();
        m_studioPhrase = -1;
        m_studioOpen = 0;
        if (CRecognition* recognizer = Recognizer()) {
            recognizer->ClearRecordFile();
            if (m_pStudioWords)
                recognizer->Undefine(m_pStudioWords);
        }
        RestoreStudioArea();
    }
    ClearLessonGauge();
    m_lessonVideoRunning = m_replayRunning = m_creditsRunning = 0;
    if (m_pVideo)
        ResetProgressCursor();
    RedrawBackground(m_televisionArea, TRUE);
    DrawVideoPicture(FALSE);
    RedrawBackground(m_speakerArea, FALSE);
    ClearSubtitle();
    ResetModeButtons();
    ActivateVideoButtons();
    ActivateRoleButtons();
    EnableImageMenu(TRUE);
    PlayCityAnimations();
}

// ---------------------------------------------------------------------------------------
// Dialogue, replay, credits

void CLessonMenu::StartDialogue()
{
    CLesson* lesson = m_lessons[m_currentVideo];
    CCharacter* role = GetSelectedCharacter();
    if (!role) {
        // No video or no character to play.
        RefuseMode();
        return;
    }
    EndRunningMode();
    CCursor::SetSystemCursor(2);
    if (m_modeButtons[MODE_TELEVISION]) {
        m_modeButtons[MODE_TELEVISION]->EnableClickSound(FALSE);
        m_modeButtons[MODE_TELEVISION]->EnableHoverSound(FALSE);
    }
    if (m_world == 1)
        ActivateRoleButtons();
    EndCityAnimations();
    CloseStudioPanel();
    m_studioOpen = 0;
    StopAllSounds();
    DisconnectDirectSound();
    m_dialogueRunning = 1;
    ClearLessonGauge();
    FlashStart();
    EnableImageMenu(FALSE);
    if (m_world == 2)
        DisableModeButtons();
    DeactivateVideoButtons();
    DeactivateRoleButtons();
    m_pDialogueRole = role;
    delete m_pDialogueWords;
    delete m_pDialogueTranscriptions;
    m_pDialogueWords = new CRecognitionVocabulary("Dialogue");
    m_pDialogueTranscriptions = new CRecognitionVocabulary("Dialogue");
    CString first;
    int language = 0;
    for (int i = 0; i < lesson->GetCueCount(); ++i) {
        CCue* cue = lesson->GetCue(i);
        if (!cue->GetSpeaker() || cue->GetSpeaker()->GetId() != role->GetId())
            continue;
        m_pDialogueWords->Add(cue->GetEnglish());
        m_pDialogueTranscriptions->Add(cue->GetPhonetic());
        if (first.IsEmpty())
            first = cue->GetEnglish();
        if (cue->IsAmericanOnly())
            language = 1;
    }
    if (CRecognition* recognizer = Recognizer()) {
        recognizer->SetLanguage(language);
        recognizer->Define(m_pDialogueWords, m_pDialogueTranscriptions);
        recognizer->Enable(m_pDialogueWords);
        recognizer->SetActiveWords(first);
    }
    m_tickCount = 0;
    m_nextCue = 0;
    m_lastCue = -1;
    m_turnCount = -1;
    m_noteSum = 0;
    m_dialogueState = DIALOGUE_RUNNING;
    m_waitCount = 0;
    PrepareVideo(GetVideoPath(m_currentVideo));
    m_directSoundReconnected = 0;
    if (m_pVideo->Play()) {
        m_dialogueStart = GetTickCount();
        StartGameTimer(kCueTick);
    }
}

void CLessonMenu::StartReplay()
{
    CCharacter* role = GetSelectedCharacter();
    if (!role) {
        RefuseMode();
        return;
    }
    EndRunningMode();
    CCursor::SetSystemCursor(2);
    EndCityAnimations();
    CloseStudioPanel();
    FlashStart();
    EnableImageMenu(FALSE);
    if (m_world == 2)
        DisableModeButtons();
    DeactivateVideoButtons();
    DeactivateRoleButtons();
    m_studioOpen = 0;
    m_dialogueRunning = 0;
    m_pReplayRole = role;
    RunVideo(GetVideoPath(m_currentVideo), GetVideoSoundPath(), m_replayRunning, TRUE);
}

void CLessonMenu::StartCredits()
{
    EndRunningMode();
    CCursor::SetSystemCursor(2);
    EndCityAnimations();
    CloseStudioPanel();
    SetModeButtonState(MODE_CREDITS, 2);
    DrawModeLights();
    EnableImageMenu(FALSE);
    ClearLessonGauge();
    m_studioOpen = 0;
    m_dialogueRunning = 0;
    DeactivateVideoButtons();
    DeactivateRoleButtons();
    if (!m_pCreditsLesson) {
        m_pCreditsLesson = new CLesson(0, m_directory, TRUE);
        const Layout& layout = kLayouts[m_world - 1];
        m_creditsPictureCount = 0;
        for (int c = 0; c < m_pCreditsLesson->GetCharacterCount() && c < 6; ++c) {
            CCharacter* character = m_pCreditsLesson->GetCharacter(c);
            if (!character || character->GetRole() != 1)
                continue;
            const int k = m_creditsPictureCount++;
            m_creditsPictures[k] = new CImage(GetCharacterPicturePath(character), layout.speakerPicture.x,
                                              layout.speakerPicture.y, 2, true, 4, 1, 1);
            m_creditsPictures[k]->FitToRect(m_speakerArea);
            m_creditsCharacters[k] = c;
        }
    }
    RunVideo(GetScreenPath("_Animation", "credit"), GetScreenPath("_Sound", "credit"), m_creditsRunning, FALSE);
}

void CLessonMenu::RunVideo(CString video, CString track, BYTE& running, BOOL clearTelevision)
{
    m_tickCount = 0;
    m_nextCue = 0;
    m_lastCue = -1;
    PrepareVideo(video);
    StopAllSounds();
    CSound* sound = LoadSoundEffect(track);
    if (clearTelevision)
        ClearTelevision();
    // A video that does not start leaves the screen as prepared, without a timer: the
    // Television button brings it back.
    if (!m_pVideo->Play())
        return;
    m_playbackStart = GetTickCount();
    running = 1;
    StartGameTimer(kCueTick);
    if (sound)
        PlayLoadedSoundEffect(sound, FALSE, 0);
}

void CLessonMenu::OnGameTimer()
{
    if (m_studioOpen && (m_childPlaying || m_teacherPlaying)) {
        StudioTick();
        return;
    }
    if (!m_pVideo)
        return;
    if (m_dialogueRunning)
        DialogueTick();
    else if (m_creditsRunning)
        VideoTick(TRUE);
    else if (m_lessonVideoRunning || m_replayRunning)
        VideoTick(FALSE);
}

void CLessonMenu::DialogueTick()
{
    CLesson* lesson = m_lessons[m_currentVideo];
    CRecognition* recognizer = Recognizer();
    ++m_tickCount;
    if (m_tickCount % 2 == 1)
        MoveProgressCursor(-1.0f);
    switch (m_dialogueState) {
    case DIALOGUE_RUNNING: {
        CCue* cue = lesson ? lesson->GetCue(m_nextCue) : nullptr;
        if (cue && m_pVideo->GetCurrentFrame() >= cue->GetStartFrame() && m_nextCue > m_lastCue) {
            if (!cue->GetSpeaker() || cue->GetSpeaker()->GetId() != m_pDialogueRole->GetId()) {
                if (!m_directSoundReconnected) {
                    ConnectDirectSound();
                    m_directSoundReconnected = 1;
                }
                TOVI_TRACE(2, "Phrase = %s Frame = %d Time = %d\n", LPCSTR(cue->GetEnglish()), cue->GetStartFrame(),
                           int(GetTickCount() - m_dialogueStart));
                PlaySpeech(GetTeacherSpeechDir() + cue->GetSoundName() + ".mp3", FALSE);
            } else {
                if (IsSpeechPlaying()) {
                    CCue* previous = lesson->GetCue(m_nextCue - 1);
                    TOVI_TRACE(2, "Arrêt_Vid=>Attente Fin Speech de %s\n",
                               previous ? LPCSTR(previous->GetEnglish()) : "");
                    WaitAllSpeech();
                }
                StopAllSounds();
                MuteSounds();
                m_soundsMutedHere = 1;
                if (m_directSoundReconnected) {
                    DisconnectDirectSound();
                    m_directSoundReconnected = 0;
                }
                TOVI_TRACE(2, "Phrase = %s Frame = %d\n", LPCSTR(cue->GetEnglish()), cue->GetStartFrame());
                const int pause = VideoPause();
                if (pause) {
                    m_pVideo->Pause();
                    m_videoPaused = 1;
                }
                ++m_turnCount;
                if (recognizer) {
                    recognizer->SetRecordFile(GetChildLine(cue));
                    recognizer->SetActiveWords(cue->GetEnglish());
                }
                RedrawBackground(m_microphoneArea, FALSE);
                if (recognizer) {
                    recognizer->StartListening();
                    m_listening = 1;
                }
                ShowMicrophone(1);
                CCue* following = lesson->GetCue(m_nextCue + 1);
                if (following && following->GetStartFrame() <= cue->GetStartFrame() + kPauseDistance) {
                    TOVI_TRACE(2, "Vid_Arrêt sur %s Frame = %d\n", LPCSTR(cue->GetEnglish()), cue->GetStartFrame());
                    if (!pause) {
                        m_pVideo->Pause();
                        m_videoPaused = 1;
                    }
                }
                m_dialogueState = DIALOGUE_LISTENING;
                m_subtitle = cue->GetEnglish();
                ShowSubtitle(m_subtitleArea);
            }
            m_lastCue = m_nextCue;
            ++m_nextCue;
            m_waitCount = 0;
        } else if (!m_pVideo->IsPlaying() && !m_videoPaused) {
            EndDialogue();
        }
        break;
    }
    case DIALOGUE_LISTENING:
    case DIALOGUE_PAUSED:
    case DIALOGUE_LAST_CHANCE:
        if (m_dialogueState == DIALOGUE_PAUSED && m_waitCount == 0) {
            m_pVideo->Pause();
            m_videoPaused = 1;
        }
        if (recognizer && recognizer->HasResult()) {
            TakeTurn();
            break;
        }
        if (++m_waitCount < kWaitTicks)
            break;
        m_waitCount = 0;
        if (m_dialogueState == DIALOGUE_LISTENING) {
            m_dialogueState = DIALOGUE_PAUSED;
        } else if (m_dialogueState == DIALOGUE_PAUSED) {
            m_dialogueState = DIALOGUE_LAST_CHANCE;
        } else {
            // No answer: the teacher says the line and the film goes on.
            if (recognizer && m_listening)
                recognizer->StopListening();
            m_listening = 0;
            UnmuteSounds();
            m_soundsMutedHere = 0;
            ShowMicrophone(0);
            if (!m_directSoundReconnected) {
                ConnectDirectSound();
                m_directSoundReconnected = 1;
            }
            if (CCue* cue = lesson->GetCue(m_lastCue)) {
                PlaySpeech(GetTeacherSpeechDir() + cue->GetSoundName() + ".mp3", FALSE);
                WaitAllSpeech();
            }
            m_subtitle.Empty();
            RedrawBackground(m_subtitleArea, FALSE);
            if (m_videoPaused) {
                m_pVideo->Play();
                m_videoPaused = 0;
            }
            m_dialogueState = DIALOGUE_RUNNING;
        }
        break;
    case DIALOGUE_SCORING: {
        if (!lesson->GetCue(m_lastCue)) {
            EndDialogue();
            break;
        }
        if (recognizer && m_listening)
            recognizer->StopListening();
        m_listening = 0;
        UnmuteSounds();
        m_soundsMutedHere = 0;
        if (recognizer)
            m_noteSum += recognizer->GetNote();
        ShowMicrophone(2);
        ScreenSleep(50);
        ShowMicrophone(0);
        m_subtitle.Empty();
        RedrawBackground(m_subtitleArea, FALSE);
        if (m_videoPaused) {
            m_pVideo->Play();
            m_videoPaused = 0;
        }
        m_waitCount = 0;
        m_dialogueState = DIALOGUE_RUNNING;
        break;
    }
    default:
        EndDialogue();
        break;
    }
}

void CLessonMenu::TakeTurn()
{
    CRecognition* recognizer = Recognizer();
    if (recognizer && m_listening)
        recognizer->StopListening();
    m_listening = 0;
    UnmuteSounds();
    m_soundsMutedHere = 0;
    ShowMicrophone(0);
    RedrawBackground(m_subtitleArea, FALSE);
    m_waitCount = 0;
    m_dialogueState = DIALOGUE_SCORING;
}

void CLessonMenu::EndDialogue()
{
    CRecognition* recognizer = Recognizer();
    StopGameTimer();
    if (recognizer && m_listening)
        recognizer->StopListening();
    m_listening = 0;
    UnmuteSounds();
    m_soundsMutedHere = 0;
    if (m_modeButtons[MODE_TELEVISION]) {
        m_modeButtons[MODE_TELEVISION]->EnableClickSound(TRUE);
        m_modeButtons[MODE_TELEVISION]->EnableHoverSound(TRUE);
    }
    ShowMicrophone(0);
    if (recognizer)
        recognizer->ClearRecordFile();
    m_pVideo->Close();
    if (recognizer && m_pDialogueWords)
        recognizer->Undefine(m_pDialogueWords);
    m_tickCount = -1;
    m_dialogueState = DIALOGUE_RUNNING;
    m_dialogueRunning = 0;
    ResetProgressCursor();
    m_subtitle.Empty();
    RedrawBackground(m_subtitleArea, FALSE);
    const int turns = m_turnCount + 1;
    const int average = GetDialogueAverage(m_noteSum, turns);
    StopAllSounds();
    if (!m_directSoundReconnected)
        ConnectDirectSound();
    m_directSoundReconnected = 0;
    // Without a turn, or without a recognizer to hear it, there is nothing to score.
    if (turns > 0 && recognizer) {
        ShowLessonGauge(average);
        const int record = GetLessonIndex();
        if (record >= 0) {
            g_history.SetLessonDate(record);
            g_history.SetLessonScore(record, m_selectedRole, average);
        }
    }
    ResumeMusic();
    RestoreIdle();
}

void CLessonMenu::RestoreIdle()
{
    ActivateVideoButtons();
    ActivateRoleButtons();
    ResetModeButtons();
    RedrawBackground(m_speakerArea, FALSE);
    // The microphone may share the speaker's area.
    ShowMicrophone(0);
    RedrawBackground(m_televisionArea, FALSE);
    DrawVideoPicture(FALSE);
    EnableImageMenu(TRUE);
    PlayCityAnimations();
    CCursor::SetImageCursor(0);
}

void CLessonMenu::EndVideo()
{
    m_pVideo->Close();
    StopAllSounds();
    ResumeMusic();
    m_tickCount = -1;
    StopGameTimer();
    ResetProgressCursor();
    m_subtitle.Empty();
    RedrawBackground(m_subtitleArea, FALSE);
    m_lessonVideoRunning = m_replayRunning = m_creditsRunning = 0;
    RestoreIdle();
}

void CLessonMenu::VideoTick(BOOL credits)
{
    CLesson* lesson = credits ? m_pCreditsLesson : m_lessons[m_currentVideo];
    ++m_tickCount;
    if (m_tickCount % 2 == 1)
        MoveProgressCursor(-1.0f);
    CCue* cue = lesson ? lesson->GetCue(m_nextCue) : nullptr;
    const int frame = m_pVideo->GetCurrentFrame();
    if (!cue || frame < cue->GetStartFrame())
        ClearExpiredSubtitle(credits);
    if (cue && frame >= cue->GetStartFrame() && m_nextCue > m_lastCue) {
        CCharacter* speaker = cue->GetSpeaker();
        CString line;
        if (credits) {
            line = GetScreenPath("_SpeechTeach", cue->GetSoundName() + ".mp3");
            if (speaker && speaker->GetRole() == 1)
                ShowSpeakerPicture(cue, TRUE);
            else
                RedrawBackground(m_speakerArea, FALSE);
        } else if (m_pReplayRole && speaker && speaker->GetId() == m_pReplayRole->GetId()) {
            line = GetChildLine(cue) + ".wav";
            const CPoint at = kLayouts[m_world - 1].speakerPicture;
            DrawAvatar(at.x, at.y, m_speakerArea, FALSE, FALSE);
        } else {
            line = GetTeacherSpeechDir() + cue->GetSoundName() + ".mp3";
            if (speaker && speaker->GetRole() == 1)
                ShowSpeakerPicture(cue, FALSE);
            else
                RedrawBackground(m_speakerArea, FALSE);
        }
        PlaySpeech(line, FALSE);
        m_subtitle = cue->GetEnglish();
        ShowSubtitle(m_subtitleArea);
        m_lastCue = m_nextCue;
        ++m_nextCue;
    } else if (!m_pVideo->IsPlaying()) {
        EndVideo();
    }
}
