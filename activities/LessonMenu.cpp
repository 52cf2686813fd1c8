// The lesson screen's set-up, layout, teardown and command handling.
#include "activities/LessonMenu.h"

#include "activities/LessonLayout.h"
#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "app/services/Trace.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "content/Tables.h"
#include "display/Animation.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"
#include "media/SoundChannels.h"
#include "media/Video.h"
#include "platform/mfc/FileFind.h"

IMPLEMENT_DYNAMIC(CLessonMenu, CScreen)

using namespace lessonlayout;

namespace {

const char* const kModeNames[CLessonMenu::MODE_COUNT] = {"Television", "Play", "Studio", "Dialogue", "Replay", "Generik"};
const char* const kStudioButtonNames[5] = {"Btnstudioplay", "Btnstudiorecord", "Btnstudiostop", "Btnstudiobackward",
                                           "Btnstudioforward"};
const char* const kBodyNames[6] = {"Body1", "Body2", "Body3", "Body4", "Body5", "Body6"};

CRect Scaled(CRect rect)
{
    CMedium::ScaleRect(&rect);
    return rect;
}

}  // namespace

CLessonMenu::CLessonMenu(CScreen* owner, int kind, CString name)
    : CScreen(owner, kind, name, ""),
      m_world(GetCurrentWorld()),
      m_pRoleAreaBackground(nullptr),
      m_pStudioAreaBackground(nullptr),
      m_pCreditsLesson(nullptr),
      m_videoCount(0),
      m_roleCount(0),
      m_currentVideo(0),
      m_selectedRole(0),
      m_pVideo(nullptr),
      m_tickCount(-1),
      m_nextCue(0),
      m_lastCue(-1),
      m_waitCount(0),
      m_pReplayRole(nullptr),
      m_pStudioRole(nullptr),
      m_pDialogueRole(nullptr),
      m_pStudioWords(nullptr),
      m_pStudioTranscriptions(nullptr),
      m_pDialogueWords(nullptr),
      m_pDialogueTranscriptions(nullptr),
      m_creditsPictureCount(0),
      m_studioOpen(0),
      m_dialogueRunning(0),
      m_dialogueState(DIALOGUE_RUNNING),
      m_turnCount(-1),
      m_noteSum(0),
      m_assessmentPending(0),
      m_smallScale(0.12f),
      m_largeScale(0.14f),
      m_pTranslationButton(nullptr),
      m_lessonVideoRunning(0),
      m_replayRunning(0),
      m_creditsRunning(0),
      m_listening(0),
      m_soundsMutedHere(0),
      m_videoPaused(0),
      m_lastMode(-1),
      m_studioPhrase(-1),
      m_waveScale(0.0f),
      m_childPlaying(0),
      m_teacherPlaying(0),
      m_playbackStart(0),
      m_playbackDuration(0),
      m_gaugePending(0),
      m_recording(0),
      m_directSoundReconnected(0),
      m_dialogueStart(0),
      m_translationShown(0)
{
    if (m_world < 1 || m_world > 3)
        m_world = 1;
    for (int i = 0; i < 6; ++i) {
        m_videoButtons[i] = nullptr;
        m_videoPictures[i] = nullptr;
        m_roleButtons[i] = nullptr;
        m_speakerPictures[i] = nullptr;
        m_creditsPictures[i] = nullptr;
        m_studioRolePictures[i] = nullptr;
        m_lessons[i] = nullptr;
        m_roleCharacters[i] = -1;
        m_creditsCharacters[i] = -1;
        m_cityAnimations[i] = nullptr;
    }
    for (int m = 0; m < MODE_COUNT; ++m) {
        m_modeButtons[m] = nullptr;
        m_modeLights[m] = nullptr;
    }
    for (CImageButton*& button : m_studioButtons)
        button = nullptr;
    for (int i = 0; i < 8; ++i) {
        m_phraseBranches[i] = nullptr;
        m_lessonBranches[i] = nullptr;
    }
    m_placeName = ::GetPlaceName(g_currentPlace);
    m_waveColour = kWaveColours[m_world - 1];
    m_savedStudioArea = Scaled(kSavedStudioAreas[m_world - 1]);
}

CLessonMenu::~CLessonMenu()
{
    // Whatever runs ends before anything it uses goes.
    EndModes();
    delete m_pRoleAreaBackground;
    delete m_pStudioAreaBackground;
    for (int i = 0; i < 6; ++i) {
        delete m_lessons[i];
        delete m_roleButtons[i];
        delete m_speakerPictures[i];
        delete m_studioRolePictures[i];
        delete m_creditsPictures[i];
    }
    delete m_pDialogueWords;
    delete m_pDialogueTranscriptions;
    delete m_pVideo;
    DeleteAll(m_phrasePictures);
    delete m_pStudioWords;
    delete m_pStudioTranscriptions;
    for (int m = 0; m < MODE_COUNT; ++m) {
        delete m_modeButtons[m];
        delete m_modeLights[m];
    }
    for (int i = 0; i < 6; ++i)
        delete m_videoButtons[i];
    delete m_pTranslationButton;
    for (CAnimation*& animation : m_cityAnimations) {
        if (!animation)
            continue;
        RemoveAnimation(animation);
        delete animation;
        animation = nullptr;
    }
    for (int i = 0; i < 8; ++i) {
        delete m_phraseBranches[i];
        delete m_lessonBranches[i];
    }
    delete m_pCreditsLesson;
    for (CImageButton* button : m_studioButtons)
        delete button;
    // The recognizer gets back the language it was connected with.
    if (CRecognition* recognizer = Recognizer()) {
        if (recognizer->SetLanguage(recognizer->GetLanguage()))
            recognizer->Init();
    }
}

CRecognition* CLessonMenu::Recognizer()
{
    // Start-up keeps a recognizer whose connection failed: its engine handle is 0.
    if (!g_pRecognizer)
        return nullptr;
    ASRHANDLE handle = 0;
    ASRHANDLE* engine = g_pRecognizer->GetEngineHandle(handle);
    if (!engine || *engine == 0)
        return nullptr;
    return g_pRecognizer;
}

int CLessonMenu::CountVideos(CString placeFolder)
{
    int count = 0;
    for (int n = 1; n <= 6; ++n) {
        CString pattern;
        pattern.Format("%s\\%d\\*.ini", LPCSTR(placeFolder), n);
        CFileFind finder;
        if (!finder.FindFile(pattern))
            break;
        finder.FindNextFile();
        TOVI_TRACE(2, "VideoName n°%d : %s\n", n, LPCSTR(finder.GetFileTitle()));
        count = n;
    }
    return count;
}

int CLessonMenu::GetRoleSlotX(int world, int slot)
{
    if (world < 1 || world > 3 || slot < 0 || slot > 5)
        return 0;
    return kRoleSlots[world - 1][slot].x;
}

int CLessonMenu::GetRoleSlotY(int world, int slot)
{
    if (world < 1 || world > 3 || slot < 0 || slot > 5)
        return 0;
    return kRoleSlots[world - 1][slot].y;
}

void CLessonMenu::LoadAvatar()
{
    m_child = g_history.GetChild();
    m_childBase = g_history.GetChildFileBase();
    m_smallScale = kAvatarScales[m_world - 1][0];
    m_largeScale = kAvatarScales[m_world - 1][1];
    // A progress file may give a body outside the six pictures: the first one then, as
    // the identification shows it.
    const int body = m_child.m_body < 6 ? m_child.m_body : 0;
    const int heads = m_world == 3 ? 8 : 5;
    const CString folder = CMedium::MakeHardDiskPath("\\Identification\\_Image\\");
    for (int large = 0; large < 2; ++large) {
        CImage* avatar = large ? m_largeAvatar : m_smallAvatar;
        const float scale = large ? m_largeScale : m_smallScale;
        avatar[0].Load(folder + kBodyNames[body], 0, 0, 2, true, 1, 1, 1);
        avatar[1].Load(folder + "Head", 0, 0, 2, true, heads, 1, 1);
        avatar[2].Load(folder + "Accessory", 0, 0, 2, true, 6, 1, 1);
        for (int i = 0; i < 3; ++i)
            if (avatar[i].IsOpen())
                avatar[i].Resize(int(float(avatar[i].GetWidth(false)) * scale),
                                 int(float(avatar[i].GetHeight(false)) * scale));
    }
}

void CLessonMenu::LoadWorldPictures()
{
    const Layout& layout = kLayouts[m_world - 1];
    const CString own = GetScreenPath("_Image", "");
    const CString common = GetDataPath(AREA_COMMON, "_Image", "");
    if (m_world == 2) {
        const char* const names[6] = {"Star", "Star", "Star", "Guitar", "Neon", "Light1"};
        const CPoint places[6] = {kStarPoints[0], kStarPoints[1], kStarPoints[2], CPoint(959, 331), CPoint(822, 167),
                                  CPoint(36, 4)};
        const int frames[6] = {3, 3, 3, 2, 2, 2};
        const int speeds[6] = {5, 5, 5, 3, 2, 3};
        for (int i = 0; i < 6; ++i) {
            m_cityAnimations[i] = new CAnimation(own + names[i], places[i].x, places[i].y, frames[i], 1, speeds[i], 2);
            m_cityAnimations[i]->SetScript(frames[i] == 3 ? "*(1-3)" : "*(1-2)");
            AddAnimation(m_cityAnimations[i]);
        }
        for (CImage& neck : m_cityNecks)
            neck.Load(common + "Neck", 108, 560, 2, true, 1, 1, 1);
        m_cityBowTie.Load(common + "Neupap", 87, 531, 2, true, 5, 5, 1);
        for (int i = 0; i < 8; ++i) {
            m_cityLessonPoints[i] = CPoint(76, 453 - 20 * i);
            m_cityPhrasePoints[i] = CPoint(75, 466 - 20 * i);
        }
        m_cityPhraseHead.Load(common + "Cloun", m_cityPhrasePoints[0].x, m_cityPhrasePoints[0].y, 2, true, 6, 6, 1);
        m_cityLessonHead.Load(common + "Cloun1", m_cityLessonPoints[0].x, m_cityLessonPoints[0].y, 2, true, 6, 6, 1);
        m_gaugeArea = CRect(71, 328, 187, 590);
    }
    m_progressCursor.Load(own + "Cursor", layout.cursorStart.x, layout.cursorStart.y, 2, true, 1, 1, 1);
    m_listenImage.Load(common + "Pero4tete", layout.microphone.x, layout.microphone.y, 2, true, 4, 1, 1);
    if (m_world == 1)
        m_gaugeArea = CRect(719, 51, 1024, 500);
    else if (m_world == 3)
        m_gaugeArea = CRect(0, 0, 234, 739);
    m_gaugeArea = Scaled(m_gaugeArea);
    m_listenImage.FitToRect(m_microphoneArea);
    if (m_world == 1) {
        m_rainbow.Load(own + "Rainbow", 22, 12, 2, true, 1, 1, 1);
        m_gaugeBase = CPoint(756, 410);
        for (CImage& body : m_homeGaugeBodies)
            body.Load(common + "JaugeBody", m_gaugeBase.x, m_gaugeBase.y, 2, true, 1, 1, 1);
        m_electroflash.Load(own + "Electroflash", 31, 4, 2, true, 1, 1, 1);
        m_phraseFace.Load(common + "JaugeFace", 776, 367, 2, true, 6, 6, 1);
        m_lessonFace.Load(common + "JaugeFace1", 776, 367, 2, true, 6, 6, 1);
    }
    if (m_world == 3) {
        m_lessonBird.Load(common + "BirdAniNoel", 71, 121, 2, true, 6, 6, 1);
        m_phraseBird.Load(common + "BirdAni", 71, 121, 2, true, 6, 6, 1);
        m_squirrel.Load(common + "SquirrelAni", 32, 110, 2, true, 14, 14, 1);
        for (int i = 0; i < 8; ++i) {
            const CRect box = Scaled(CRect(kBranches[i].point, kBranches[i].size));
            m_phraseBranches[i] = new CImage(common + "Branch", kBranches[i].point.x, kBranches[i].point.y, 2, true, 1,
                                             1, 1);
            m_lessonBranches[i] = new CImage(common + "BranchNoel", kBranches[i].point.x, kBranches[i].point.y, 2,
                                             true, 1, 1, 1);
            m_phraseBranches[i]->FitToRect(box);
            m_lessonBranches[i]->FitToRect(box);
        }
        m_progressCursor.FitToRect(Scaled(CRect(layout.cursorStart, CSize(19, 28))));
    }
}

void CLessonMenu::LoadButtons()
{
    const Layout& layout = kLayouts[m_world - 1];
    for (int m = 0; m < MODE_COUNT; ++m) {
        const int states = (m == MODE_CREDITS && m_world == 3) ? 3 : 4;
        const CPoint at = kModePositions[m_world - 1][m];
        if (m_world == 1) {
            m_modeLights[m] = new CImage(GetScreenPath("_Image", kModeNames[m]), at.x, at.y, 2, true, states, 1, 1);
            const CSize size = m_modeLights[m]->GetSize(false);
            m_modeButtons[m] = new CImageButton(this, size.cx, size.cy, at.x, at.y, WORD(++m_lastButtonId));
        } else {
            m_modeButtons[m] = new CImageButton(this, m_directory, kModeNames[m], at.x, at.y, WORD(++m_lastButtonId),
                                                short(states), 1, 0);
        }
    }
    const int videoStates = m_world == 3 ? 3 : 4;
    for (int i = 0; i < m_videoCount; ++i) {
        CString name;
        name.Format("%d", i + 1);
        const CPoint at = kVideoPositions[m_world - 1][i];
        m_videoButtons[i] = new CImageButton(this, m_directory, name, at.x, at.y, WORD(++m_lastButtonId),
                                             short(videoStates), 0, 0);
        m_videoButtons[i]->SetMode(1);
        m_videoButtons[i]->JoinGroup(m_videoButtons[0]);
    }
    m_pTranslationButton = new CImageButton(this, m_directory, "FrenchFlag", layout.translation.x, layout.translation.y,
                                            WORD(++m_lastButtonId), 4, 1, 0);
    const CPoint studioAt[5] = {layout.studioPlay, layout.studioRecord, layout.studioStop, layout.studioBackward,
                                layout.studioForward};
    for (int k = 0; k < 5; ++k) {
        const int states = k < 3 ? (m_world == 3 ? 3 : 4) : 3;
        m_studioButtons[k] = new CImageButton(this, m_directory, kStudioButtonNames[k], studioAt[k].x, studioAt[k].y,
                                              WORD(++m_lastButtonId), short(states), 0, 0);
    }
}

BOOL CLessonMenu::Load()
{
    const Layout& layout = kLayouts[m_world - 1];
    LoadAvatar();
    // The layout, scaled.
    m_videoRect = layout.television;
    m_speakerArea = Scaled(layout.speakerArea);
    m_microphoneArea = Scaled(m_world == 1 ? layout.microphoneArea : layout.speakerArea);
    m_televisionArea = Scaled(layout.television);
    m_subtitleArea = Scaled(CRect(layout.subtitleBox.left, layout.subtitleBox.top,
                                  layout.subtitleBox.left + layout.subtitleBox.right,
                                  layout.subtitleBox.top + layout.subtitleBox.bottom));
    m_phrasePictureArea = Scaled(layout.phrasePictureArea);
    m_childZone = Scaled(layout.childZone);
    m_teacherZone = Scaled(layout.teacherZone);
    m_studioSubtitleArea = Scaled(layout.studioSubtitleArea);
    m_teacherWaveArea = Scaled(layout.teacherWave);
    m_childWaveArea = Scaled(layout.childWave);
    m_waveScale = float(m_teacherWaveArea.Height()) / 65535.0f;

    m_videoCount = CountVideos(m_directory + "\\" + m_placeName);
    LoadWorldPictures();

    for (int i = 0; i < m_videoCount; ++i) {
        CString path;
        path.Format("%s\\%s\\%d\\_Image\\%s", LPCSTR(m_directory), LPCSTR(m_placeName), i + 1,
                    LPCSTR(CLesson::GetVideoName(m_placeName, i)));
        CImage* picture = new CImage(path, 0, 0, 0, true, 1, 1, 1);
        m_videoPictures[i] = AddImage(picture, 0);
        picture->FitToRect(m_televisionArea);
    }
    LoadButtons();
    m_roleCount = 6;
    m_studioBackground.Load(GetScreenPath("_Image", "BgrStudio"), layout.studioBackground.x,
                            layout.studioBackground.y, 2, true, 1, 1, 1);
    const int subtitleBottom = layout.subtitleBox.top + layout.subtitleBox.bottom;
    if (m_world == 1) {
        m_studioArea = Scaled(CRect(33, 28, 705, subtitleBottom));
    } else if (m_world == 2) {
        m_studioArea = m_studioBackground.GetRect(true);
        m_studioArea.bottom = CMedium::ScaleY(670);
    } else {
        m_studioArea = Scaled(CRect(229, layout.studioBackground.y, 1024, subtitleBottom));
    }
    return TRUE;
}

BOOL CLessonMenu::UnloadSpecific()
{
    return TRUE;
}

void CLessonMenu::StopAll(int unused)
{
    EndModes();
    CScreen::StopAll(unused);
}

void CLessonMenu::EndRunningMode()
{
    // One mode at a time: a video, replay, credits or dialogue that still runs ends here
    // unscored, with the listening turn, the muted sounds and the released sound device
    // given back.
    if (m_pVideo)
        m_pVideo->Close();
    if (m_tickCount != -1 || m_gameTimerId)
        StopGameTimer();
    CRecognition* recognizer = Recognizer();
    if (m_listening && recognizer)
        recognizer->StopListening();
    m_listening = 0;
    if (m_dialogueRunning && recognizer) {
        recognizer->ClearRecordFile();
        if (m_pDialogueWords)
            recognizer->Undefine(m_pDialogueWords);
    }
    if (m_soundsMutedHere || g_soundsMuted)
        UnmuteSounds();
    m_soundsMutedHere = 0;
    if (m_dialogueRunning) {
        ConnectDirectSound();
        if (m_modeButtons[MODE_TELEVISION]) {
            m_modeButtons[MODE_TELEVISION]->EnableClickSound(TRUE);
            m_modeButtons[MODE_TELEVISION]->EnableHoverSound(TRUE);
        }
    }
    m_dialogueRunning = 0;
    m_dialogueState = DIALOGUE_RUNNING;
    m_lessonVideoRunning = m_replayRunning = m_creditsRunning = 0;
    m_tickCount = -1;
}

void CLessonMenu::EndModes()
{
    const BOOL studio = m_studioOpen;
    EndRunningMode();
    CRecognition* recognizer = Recognizer();
    if (studio && recognizer) {
        recognizer->ClearRecordFile();
        if (m_pStudioWords)
            recognizer->Undefine(m_pStudioWords);
    }
    if (studio)
        ConnectDirectSound();
    m_studioOpen = 0;
    m_childPlaying = m_teacherPlaying = 0;
}

// ---------------------------------------------------------------------------------------
// Button groups

void CLessonMenu::SetModeButtonState(int mode, int state)
{
    if (m_modeButtons[mode])
        m_modeButtons[mode]->SetState(state, TRUE);
}

void CLessonMenu::DrawModeLights()
{
    if (m_world != 1)
        return;
    const BOOL visible = CCursor::IsVisible();
    if (visible)
        CCursor::Hide();
    CDirectDraw::SelectBackBuffer();
    for (int m = 0; m < MODE_COUNT; ++m)
        if (m_modeLights[m])
            m_modeLights[m]->RestoreBackground();
    for (int m = 0; m < MODE_COUNT; ++m)
        if (m_modeLights[m] && m_modeButtons[m])
            m_modeLights[m]->Draw(-1, -1, m_modeButtons[m]->GetState());
    CDirectDraw::SelectPrimary();
    for (int m = 0; m < MODE_COUNT; ++m)
        if (m_modeLights[m]) {
            const CRect rect = m_modeLights[m]->GetRect(true);
            CDirectDraw::UpdateScreenRect(&rect);
        }
    if (visible)
        CCursor::Show();
}

void CLessonMenu::ActivateVideoButtons()
{
    for (int i = 0; i < m_videoCount; ++i) {
        if (!m_videoButtons[i])
            continue;
        m_videoButtons[i]->Activate();
        m_videoButtons[i]->SetState(i == m_currentVideo ? 2 : 0, TRUE);
    }
}

void CLessonMenu::DeactivateVideoButtons()
{
    for (int i = 0; i < m_videoCount; ++i)
        if (m_videoButtons[i])
            m_videoButtons[i]->Deactivate();
}

void CLessonMenu::ActivateRoleButtons()
{
    for (CImageButton* button : m_roleButtons)
        if (button)
            button->Activate();
}

void CLessonMenu::DeactivateRoleButtons()
{
    for (CImageButton* button : m_roleButtons)
        if (button)
            button->Deactivate();
}

void CLessonMenu::ResetModeButtons()
{
    for (CImageButton* button : m_modeButtons) {
        if (!button)
            continue;
        button->Activate();
        button->SetState(0, TRUE);
    }
    DrawModeLights();
}

void CLessonMenu::DisableModeButtons()
{
    for (int m = MODE_PLAY; m < MODE_COUNT; ++m)
        SetModeButtonState(m, 3);
    DrawModeLights();
}

void CLessonMenu::EnableImageMenu(BOOL enable)
{
    if (m_pMenu)
        enable ? m_pMenu->Enable() : m_pMenu->Disable();
}

// ---------------------------------------------------------------------------------------
// Commands

BOOL CLessonMenu::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Busy (a gauge, a recording): nothing at all happens.
    if (!CCursor::IsVisible())
        return TRUE;
    if (LOWORD(wParam) == CImageButton::GetCommandID()) {
        const WORD event = HIWORD(wParam);
        const WORD id = LOWORD(lParam);
        const bool click = event == BUTTON_NOTIFY_CLICK;
        for (int k = 0; k < 6; ++k) {
            if (!click || !m_roleButtons[k] || m_roleButtons[k]->GetId() != id)
                continue;
            m_selectedRole = k;
            if (m_studioOpen)
                ChangeStudioRole();
            for (CImageButton* button : m_roleButtons)
                if (button)
                    button->Draw();
        }
        for (int m = 0; m < MODE_COUNT; ++m) {
            if (!m_modeButtons[m] || m_modeButtons[m]->GetId() != id)
                continue;
            if (m_world == 1 && (event == BUTTON_NOTIFY_ENTER || event == BUTTON_NOTIFY_LEAVE))
                DrawModeLights();
            if (!click)
                continue;
            m_lastMode = m;
            DisableModeButtons();
            for (int i = 0; i < m_videoCount; ++i)
                if (m_videoButtons[i])
                    m_videoButtons[i]->SetState(3, TRUE);
            switch (m) {
            case MODE_TELEVISION:
                StopActivity();
                break;
            case MODE_PLAY:
                if (!m_lessonVideoRunning)
                    PlayLessonVideo();
                break;
            case MODE_STUDIO:
                if (!m_studioOpen) {
                    SetModeButtonState(MODE_TELEVISION, 3);
                    DrawModeLights();
                    StartStudio();
                }
                break;
            case MODE_DIALOGUE:
                if (!m_dialogueRunning)
                    StartDialogue();
                break;
            case MODE_REPLAY:
                if (!m_replayRunning)
                    StartReplay();
                break;
            case MODE_CREDITS:
                if (!m_creditsRunning) {
                    m_modeButtons[MODE_CREDITS]->Deactivate();
                    StartCredits();
                }
                break;
            }
        }
        for (int k = 0; k < m_videoCount; ++k) {
            if (click && m_videoButtons[k] && m_videoButtons[k]->GetId() == id) {
                OnVideoButton(k + 1);
                break;
            }
        }
        if (m_studioOpen && click) {
            if (m_studioButtons[STUDIO_RECORD] && id == m_studioButtons[STUDIO_RECORD]->GetId()) {
                if (!m_recording) {
                    StopChildPlayback();
                    StopTeacherPlayback();
                    StopAllSounds();
                    m_recording = 1;
                    m_assessmentPending = 1;
                    RecordStudioPhrase();
                }
            } else if (m_studioButtons[STUDIO_PLAY] && id == m_studioButtons[STUDIO_PLAY]->GetId()) {
                StopChildPlayback();
                StopTeacherPlayback();
                StopAllSounds();
                PlayStudioComparison();
            } else if (m_studioButtons[STUDIO_BACKWARD] && id == m_studioButtons[STUDIO_BACKWARD]->GetId()) {
                StopChildPlayback();
                StopTeacherPlayback();
                PreviousStudioPhrase();
            } else if (m_studioButtons[STUDIO_FORWARD] && id == m_studioButtons[STUDIO_FORWARD]->GetId()) {
                StopChildPlayback();
                StopTeacherPlayback();
                NextStudioPhrase();
            } else if (m_studioButtons[STUDIO_STOP] && id == m_studioButtons[STUDIO_STOP]->GetId()) {
                LeaveStudio();
            }
        }
        if (click && m_pTranslationButton && id == m_pTranslationButton->GetId() && !m_assessmentPending &&
            !IsSpeechPlaying())
            ToggleTranslation();
    }
    // The command words of the description's buttons; this may delete the screen.
    return CScreen::OnCommand(wParam, lParam);
}
