// The lesson screen's studio (line by line: the teacher's voice, the child's recording
// and its note) and the gauges that grow with a note in each world.
#include <cstdlib>

#include "activities/LessonLayout.h"
#include "activities/LessonMenu.h"
#include "activities/VoiceTrace.h"
#include "app/ScreenWait.h"
#include "app/ToviAccess.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "content/History.h"
#include "content/MascotManager.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "display/ImageButton.h"
#include "media/SoundChannels.h"
#include "platform/ui/Message.h"

using namespace lessonlayout;

namespace {

const WORD kListenTimeout = 5000;
// A studio score from this up is stored.
const int kStoredScore = 8;
// A note from this up is a good answer.
const int kGoodNote = 10;
const DWORD kGrowStep = 120;
const DWORD kPlaybackTick = 10;
const DWORD kIdleWait = 10;
const char* const kVerdicts[6] = {"JaugeBad", "JaugePass", "JaugeOK", "JaugeGood", "JaugeVeryGood", "JaugeExcellent"};
const int kHomeSteps[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8};
const int kHomeVerdicts[10] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 5};
const int kCityFrames[8] = {0, 1, 2, 2, 3, 4, 4, 5};
const int kWorldVerdicts[9] = {0, 1, 2, 2, 3, 3, 4, 4, 5};
const int kSquirrelFrames[9] = {0, 1, 3, 4, 6, 7, 10, 11, 13};

CString CommonSound(const char* name)
{
    return GetDataPath(AREA_COMMON, "_Sound", name);
}

}  // namespace

int CLessonMenu::GetStudioScore(int note)
{
    // trunc(note x 1.1) in integers, so that no rounding of 1.1 moves a boundary.
    const int score = note * 11 / 10;
    return score > 20 ? 20 : score;
}

int CLessonMenu::GetGaugeLevel(int world, int note)
{
    if (world == 2) {
        const int level = note * 8 * 11 / 200;
        return level > 7 ? 7 : level;
    }
    const int level = note * 11 / 20;
    return level >= 10 ? 9 : level;
}

int CLessonMenu::GetGaugeVerdict(int world, int level)
{
    switch (world) {
    case 1:
        return level <= 0 ? -1 : kHomeVerdicts[kHomeSteps[level] - 1];
    case 2:
        return level <= 1 ? -1 : kCityFrames[level];
    case 3:
        return level <= 0 ? -1 : kWorldVerdicts[level == 9 ? 8 : level];
    default:
        return -1;
    }
}

// ---------------------------------------------------------------------------------------
// Studio

BOOL CLessonMenu::BuildStudioPhrases()
{
    CLesson* lesson = m_lessons[m_currentVideo];
    m_pStudioRole = GetSelectedCharacter();
    DeleteAll(m_phrasePictures);
    m_phraseCues.RemoveAll();
    delete m_pStudioWords;
    delete m_pStudioTranscriptions;
    m_pStudioWords = new CRecognitionVocabulary("Studio");
    m_pStudioTranscriptions = new CRecognitionVocabulary("Studio");
    if (!m_pStudioRole)
        return FALSE;
    int language = 0;
    const Layout& layout = kLayouts[m_world - 1];
    for (int i = 0; i < lesson->GetCueCount(); ++i) {
        CCue* cue = lesson->GetCue(i);
        if (!cue->GetSpeaker() || cue->GetSpeaker()->GetId() != m_pStudioRole->GetId())
            continue;
        m_phrasePictures.push_back(new CImage(GetVideoFolder() + "\\_Image\\" + cue->GetSoundName(),
                                              layout.phrasePicture.x, layout.phrasePicture.y, 2, true, 1, 1, 1));
        m_phraseCues.Add(cue);
        m_pStudioWords->Add(cue->GetEnglish());
        m_pStudioTranscriptions->Add(cue->GetPhonetic());
        if (cue->IsAmericanOnly())
            language = 1;
    }
    if (m_phraseCues.GetSize() == 0)
        return FALSE;
    if (CRecognition* recognizer = Recognizer()) {
        recognizer->SetLanguage(language);
        recognizer->Define(m_pStudioWords, m_pStudioTranscriptions);
        recognizer->Enable(m_pStudioWords);
        recognizer->SetActiveWords(m_phraseCues[0]->GetEnglish());
    }
    for (CImage* picture : m_phrasePictures)
        picture->FitToRect(m_phrasePictureArea);
    return TRUE;
}

void CLessonMenu::ComputeStudioFiles()
{
    CCue* cue = m_phraseCues[m_studioPhrase];
    m_teacherFile = GetTeacherSpeechDir() + cue->GetSoundName() + ".mp3";
    m_childFile = GetChildLine(cue) + ".wav";
}

void CLessonMenu::ClearWaveArea(CRect area)
{
    RedrawBackground(area, FALSE);
}

void CLessonMenu::StartStudio()
{
    // A role without lines has nothing to work on: the studio stays closed.
    if (!BuildStudioPhrases()) {
        RefuseMode();
        return;
    }
    // The studio takes the television's place: what plays there ends first.
    EndRunningMode();
    RedrawBackground(m_televisionArea, FALSE);
    ClearSubtitle();
    RedrawBackground(m_speakerArea, FALSE);
    m_translationShown = 0;
    if (m_pTranslationButton)
        m_pTranslationButton->SetState(0, TRUE);
    if (m_world == 2)
        ShowCityGaugeAtRest(&m_cityPhraseHead);
    m_noteSum = 0;
    if (m_world == 2)
        RedrawBackground(m_televisionArea, FALSE);
    ActivateRoleButtons();
    m_studioOpen = 1;
    EndCityAnimations();
    const Layout& layout = kLayouts[m_world - 1];
    CDirectDraw::SelectBackBuffer();
    m_studioBackground.Draw(-1, -1, 0);
    if (m_studioRolePictures[m_selectedRole])
        m_studioRolePictures[m_selectedRole]->Draw(-1, -1, 3);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&m_studioArea);
    DrawAvatar(layout.studioAvatar.x, layout.studioAvatar.y, m_childZone, FALSE, TRUE);
    for (CImageButton* button : m_studioButtons)
        if (button) {
            button->Draw();
            button->Activate();
        }
    if (m_pTranslationButton) {
        m_pTranslationButton->Draw();
        m_pTranslationButton->Activate();
    }
    ShowMicrophone(0);
    m_studioPhrase = 0;
    ReportMascotEvent(this, m_name, 2, m_subLevel, m_kind, -1);
    m_subLevel = 0;
    ShowStudioPhrase();
}

void CLessonMenu::ChangeStudioRole()
{
    if (CRecognition* recognizer = Recognizer())
        if (m_pStudioWords)
            recognizer->Undefine(m_pStudioWords);
    if (!BuildStudioPhrases()) {
        PlayFeedbackSound(0, FALSE);
        LeaveStudio();
        return;
    }
    if (m_studioRolePictures[m_selectedRole]) {
        m_studioRolePictures[m_selectedRole]->RestoreBackground();
        ShowImageAt(m_studioRolePictures[m_selectedRole], -1, -1, 3, nullptr);
    }
    m_studioPhrase = 0;
    ShowStudioPhrase();
}

void CLessonMenu::ShowStudioPhrase()
{
    if (m_studioPhrase < 0 || m_studioPhrase >= m_phraseCues.GetSize())
        return;
    m_translationShown = 0;
    RedrawBackground(m_studioSubtitleArea, FALSE);
    ComputeStudioFiles();
    m_subtitle = m_phraseCues[m_studioPhrase]->GetEnglish();
    RedrawBackground(m_phrasePictureArea, TRUE);
    ShowImageAt(m_phrasePictures[size_t(m_studioPhrase)], -1, -1, 0, &m_phrasePictureArea);
    ShowSubtitle(m_studioSubtitleArea);
    ClearWaveArea(m_teacherWaveArea);
    ClearWaveArea(m_childWaveArea);
    StopAllSounds();
    PlayWithWaveform(m_teacherWaveArea, 0);
}

void CLessonMenu::PreviousStudioPhrase()
{
    if (m_studioPhrase - 1 >= 0) {
        StopAllSounds();
        --m_studioPhrase;
        ShowStudioPhrase();
    } else {
        PlayFeedbackSound(0, FALSE);
    }
}

void CLessonMenu::NextStudioPhrase()
{
    if (m_studioPhrase + 1 <= m_phraseCues.GetSize() - 1) {
        StopAllSounds();
        ++m_studioPhrase;
        ShowStudioPhrase();
    } else {
        PlayFeedbackSound(0, FALSE);
    }
}

void CLessonMenu::RecordStudioPhrase()
{
    CCursor::Hide();
    CCue* cue = m_phraseCues[m_studioPhrase];
    m_subtitle = cue->GetEnglish();
    ClearWaveArea(m_teacherWaveArea);
    PlayWithWaveform(m_teacherWaveArea, 0);
    // A zero time-out would wait for ever: a teacher line that did not play is not waited for.
    BOOL stay = TRUE;
    if (m_teacherPlaying && m_playbackDuration > 0)
        WaitWhile(&stay, m_playbackDuration);
    StopTeacherPlayback();
    CRecognition* recognizer = Recognizer();
    if (recognizer)
        recognizer->SetRecordFile(m_childFile.Left(m_childFile.GetLength() - 4));
    BYTE abort = 0;
    ListenToChild(m_subtitle, &abort, kListenTimeout);
    // Without a recognizer the child was not heard: no note, nothing stored.
    const int score = recognizer ? GetStudioScore(recognizer->GetNote()) : 0;
    if (recognizer && score >= kStoredScore) {
        const int record = GetLessonIndex();
        if (record >= 0) {
            g_history.SetLessonDate(record);
            g_history.SetLessonScore(record, m_selectedRole, score);
        }
    }
    m_gaugePending = recognizer ? 1 : 0;
    ClearWaveArea(m_childWaveArea);
    StopAllSounds();
    PlayWithWaveform(m_childWaveArea, 1);
    if (!m_childPlaying) {
        // Nothing was recorded: the gauge shows at once.
        if (m_gaugePending)
            ShowPhraseGauge();
        m_gaugePending = m_recording = m_assessmentPending = 0;
        CCursor::Show();
    }
}

BOOL CLessonMenu::ListenToChild(CString words, BYTE* abort, WORD timeout)
{
    CRecognition* recognizer = Recognizer();
    if (recognizer)
        recognizer->SetActiveWords(words);
    PlaySoundEffectAndWait(CommonSound("Reco"), 1);
    MuteSounds();
    m_soundsMutedHere = 1;
    DisconnectDirectSound();
    RedrawBackground(m_microphoneArea, FALSE);
    if (recognizer) {
        recognizer->StartListening();
        m_listening = 1;
    }
    ShowMicrophone(1);
    *abort = 0;
    {
        CNavigationLock lock;
        const DWORD start = timeGetTime();
        while (timeGetTime() - start < timeout && *abort == 0) {
            if (recognizer && recognizer->HasResult())
                break;
            const DWORD left = timeout - (timeGetTime() - start);
            if (!PumpOrWait(left < kIdleWait ? left : kIdleWait))
                break;
        }
    }
    if (recognizer && m_listening)
        recognizer->StopListening();
    m_listening = 0;
    const BOOL good = *abort || (recognizer && recognizer->GetNote() >= kGoodNote);
    const CString sounds = GetDataPath(AREA_COMMON, "_Sound", "");
    CString feedback;
    if (*abort)
        feedback.Format("%spass%d", LPCSTR(sounds), RandomInRange(1, 8));
    else if (good)
        feedback.Format("%sgood%d", LPCSTR(sounds), RandomInRange(1, 4));
    else
        feedback.Format("%sbad%d", LPCSTR(sounds), RandomInRange(1, 8));
    ShowMicrophone(good ? 2 : 3);
    ConnectDirectSound();
    UnmuteSounds();
    m_soundsMutedHere = 0;
    ResumeMusic();
    PlaySoundEffectAndWait(feedback, 1);
    ScreenSleep(1000);
    ShowMicrophone(0);
    return good;
}

void CLessonMenu::PlayStudioComparison()
{
    CCursor::Hide();
    ClearWaveArea(m_teacherWaveArea);
    PlayWithWaveform(m_teacherWaveArea, 0);
    BOOL stay = TRUE;
    if (m_teacherPlaying && m_playbackDuration > 0)
        WaitWhile(&stay, m_playbackDuration);
    if (IsFile(m_childFile)) {
        StopTeacherPlayback();
        ClearWaveArea(m_childWaveArea);
        PlayWithWaveform(m_childWaveArea, 1);
    }
    CCursor::Show();
}

void CLessonMenu::PlayWithWaveform(CRect area, int which)
{
    VoiceTrace trace;
    const DWORD rate = which == 0 ? 22050 : 11025;
    // A missing or empty voice draws and plays nothing.
    if (!LoadVoiceTrace(which == 0 ? m_teacherFile : m_childFile, rate, which == 1, trace))
        return;
    CDirectDraw::SelectBackBuffer();
    DrawVoiceTrace(trace, area, m_waveScale, m_waveColour);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&area);
    m_playbackDuration = DWORD(trace.durationMs);
    m_childPlaying = which == 1 ? 1 : 0;
    m_teacherPlaying = which == 0 ? 1 : 0;
    m_playbackStart = GetTickCount();
    StartGameTimer(kPlaybackTick);
    PlaySpeech(which == 0 ? m_teacherFile : m_childFile, FALSE);
}

void CLessonMenu::StopPlayback(BYTE& playing)
{
    if (!playing)
        return;
    StopGameTimer();
    StopAllSounds();
    playing = 0;
}

void CLessonMenu::StopChildPlayback()
{
    StopPlayback(m_childPlaying);
}

void CLessonMenu::StopTeacherPlayback()
{
    StopPlayback(m_teacherPlaying);
}

void CLessonMenu::StudioTick()
{
    const DWORD elapsed = GetTickCount() - m_playbackStart;
    if (m_childPlaying) {
        if (elapsed <= m_playbackDuration)
            return;
        m_childPlaying = 0;
        StopGameTimer();
        StopAllSounds();
        ResumeMusic();
        if (m_gaugePending) {
            ShowPhraseGauge();
            CCursor::Show();
        } else if (m_recording) {
            m_recording = m_assessmentPending = 0;
            CCursor::Show();
        }
        return;
    }
    if (m_teacherPlaying) {
        if (m_gaugePending) {
            m_gaugePending = 0;
            m_recording = 0;
        }
        if (elapsed <= m_playbackDuration)
            return;
        m_teacherPlaying = 0;
        StopGameTimer();
        StopAllSounds();
        ResumeMusic();
    }
}

void CLessonMenu::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_studioOpen && CCursor::IsVisible()) {
        if (m_teacherZone.PtInRect(point)) {
            StopChildPlayback();
            if (!m_teacherPlaying) {
                ClearWaveArea(m_teacherWaveArea);
                StopAllSounds();
                PlayWithWaveform(m_teacherWaveArea, 0);
            } else {
                PlayFeedbackSound(0, FALSE);
            }
        } else if (m_childZone.PtInRect(point) && IsFile(m_childFile)) {
            StopTeacherPlayback();
            if (!m_childPlaying) {
                ClearWaveArea(m_childWaveArea);
                StopAllSounds();
                PlayWithWaveform(m_childWaveArea, 1);
            } else {
                PlayFeedbackSound(0, FALSE);
            }
        }
    }
    CScreen::OnLButtonUp(flags, point);
}

void CLessonMenu::ToggleTranslation()
{
    if (!m_studioOpen || m_studioPhrase < 0 || m_studioPhrase >= m_phraseCues.GetSize())
        return;
    CCue* cue = m_phraseCues[m_studioPhrase];
    if (m_translationShown) {
        m_subtitle = cue->GetEnglish();
        ShowSubtitle(m_studioSubtitleArea);
    } else {
        m_subtitle = cue->GetLocal();
        DrawSubtitle(m_studioSubtitleArea, m_world == 1 ? RGB(255, 0, 80) : RGB(80, 160, 255));
        PlaySpeech(GetVideoFolder() + "\\_SpeechLoc\\" + cue->GetLocalSoundName() + "_" + GetLocation(), FALSE);
    }
    m_translationShown = !m_translationShown;
}

void CLessonMenu::LeaveStudio()
{
    m_subLevel = 1;
    for (CImageButton* button : m_studioButtons)
        if (button)
            button->Deactivate();
    if (m_pTranslationButton)
        m_pTranslationButton->Deactivate();
    if (m_childPlaying || m_teacherPlaying)
        StopGameTimer();
    m_childPlaying = m_teacherPlaying = m_gaugePending = m_recording = 0;
    StopAllSounds();
    ResumeMusic();
    RestoreStudioArea();
    if (m_world == 2)
        ShowCityGaugeAtRest(&m_cityLessonHead);
    if (CRecognition* recognizer = Recognizer()) {
        recognizer->ClearRecordFile();
        if (m_pStudioWords)
            recognizer->Undefine(m_pStudioWords);
    }
    m_studioOpen = 0;
    m_studioPhrase = -1;
    DrawVideoPicture(FALSE);
    for (CImageButton* button : m_roleButtons)
        if (button)
            button->Draw();
    ResetModeButtons();
    ActivateVideoButtons();
    ActivateRoleButtons();
    PlayCityAnimations();
}

void CLessonMenu::CloseStudioPanel()
{
    if (!m_studioOpen)
        return;
    SetModeButtonState(MODE_STUDIO, 0);
    SetModeButtonState(MODE_TELEVISION, 3);
    DrawModeLights();
    if (m_pTranslationButton)
        m_pTranslationButton->Deactivate();
    for (CImageButton* button : m_studioButtons)
        if (button)
            button->Deactivate();
    if (m_childPlaying || m_teacherPlaying)
        StopGameTimer();
    m_childPlaying = m_teacherPlaying = 0;
    if (CRecognition* recognizer = Recognizer()) {
        recognizer->ClearRecordFile();
        if (m_pStudioWords)
            recognizer->Undefine(m_pStudioWords);
    }
    m_studioPhrase = -1;
    RestoreStudioArea();
    m_studioOpen = 0;
}

// ---------------------------------------------------------------------------------------
// Gauges

void CLessonMenu::ShowPhraseGauge()
{
    CRecognition* recognizer = Recognizer();
    ShowGauge(recognizer ? recognizer->GetNote() : 0, FALSE);
    m_gaugePending = m_recording = m_assessmentPending = 0;
}

void CLessonMenu::ShowLessonGauge(int note)
{
    ShowGauge(note, TRUE);
    // Marks that a lesson gauge is on the screen.
    m_noteSum = note > 0 ? note : 1;
}

void CLessonMenu::ShowGauge(int note, BOOL lesson)
{
    if (m_world == 1)
        ShowGaugeHome(lesson ? &m_lessonFace : &m_phraseFace, note);
    else if (m_world == 2)
        ShowGaugeCity(lesson ? &m_cityLessonHead : &m_cityPhraseHead, lesson ? m_cityLessonPoints : m_cityPhrasePoints,
                      note);
    else
        ShowGaugeWorld(lesson ? &m_lessonBird : &m_phraseBird, lesson ? m_lessonBranches : m_phraseBranches, note);
}

void CLessonMenu::PlayVerdict(int verdict)
{
    if (verdict >= 0 && verdict < 6)
        PlaySoundEffect(CommonSound(kVerdicts[verdict]), FALSE, 1);
}

void CLessonMenu::ClearLessonGauge()
{
    if (m_noteSum == 0)
        return;
    if (m_world == 1) {
        RedrawBackground(m_gaugeArea, TRUE);
        CDirectDraw::SelectBackBuffer();
        m_lessonFace.ForgetBackground();
        m_lessonFace.Draw(776, m_gaugeBase.y - 66, 0);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&m_gaugeArea);
        for (CImageButton* button : m_roleButtons)
            if (button)
                button->Draw();
    } else if (m_world == 2) {
        m_cityLessonHead.ForgetBackground();
        m_cityLessonHead.SetPosition(m_cityLessonPoints[0].x, m_cityLessonPoints[0].y, false, true);
        ShowCityGaugeAtRest(&m_cityLessonHead);
    } else {
        RedrawBackground(m_gaugeArea, TRUE);
        CDirectDraw::SelectBackBuffer();
        m_lessonBird.ForgetBackground();
        m_lessonBird.Draw(-1, -1, 0);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&m_gaugeArea);
    }
    m_noteSum = 0;
}

void CLessonMenu::ShowGaugeHome(CImage* head, int note)
{
    const int level = GetGaugeLevel(1, note);
    if (level == 0) {
        PlayFeedbackSound(0, FALSE);
        return;
    }
    const BOOL visible = CCursor::IsVisible();
    CCursor::Hide();
    RedrawBackground(m_gaugeArea, TRUE);
    CDirectDraw::SelectBackBuffer();
    head->ForgetBackground();
    const int steps = kHomeSteps[level] - 1;
    const int grow = PlaySoundEffect(CommonSound("JaugeGrow"), TRUE, 1);
    for (int i = 0; i < steps && i < 9; ++i) {
        CDirectDraw::SelectBackBuffer();
        head->RestoreBackground();
        m_homeGaugeBodies[i].Draw(m_gaugeBase.x, m_gaugeBase.y - 34 * i, 0);
        head->Draw(776, m_gaugeBase.y + 34 - 34 * i - 141, kHomeVerdicts[i + 1]);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&m_gaugeArea);
        ScreenSleep(kGrowStep);
    }
    StopSoundEffect(grow);
    PlayVerdict(kHomeVerdicts[steps]);
    ScreenSleep(3000);
    // The gauge goes back to rest under the role buttons.
    RedrawBackground(m_gaugeArea, TRUE);
    CDirectDraw::SelectBackBuffer();
    for (CImage& body : m_homeGaugeBodies)
        body.ForgetBackground();
    head->ForgetBackground();
    head->Draw(776, m_gaugeBase.y - 66, 0);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&m_gaugeArea);
    for (CImageButton* button : m_roleButtons)
        if (button)
            button->Draw();
    if (visible)
        CCursor::Show();
}

void CLessonMenu::ShowGaugeCity(CImage* head, const CPoint* points, int note)
{
    const int level = GetGaugeLevel(2, note);
    const BOOL visible = CCursor::IsVisible();
    CCursor::Hide();
    if (level <= 1) {
        RedrawBackground(m_gaugeArea, TRUE);
        CDirectDraw::SelectBackBuffer();
        head->ForgetBackground();
        head->Draw(points[0].x, points[0].y, 2);
        m_cityBowTie.Draw(87, 531, 0);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&m_gaugeArea);
        PlayFeedbackSound(0, FALSE);
        if (visible)
            CCursor::Show();
        return;
    }
    RedrawBackground(m_gaugeArea, TRUE);
    const int grow = PlaySoundEffect(CommonSound("JaugeGrow"), TRUE, 1);
    CDirectDraw::SelectBackBuffer();
    head->ForgetBackground();
    m_cityBowTie.ForgetBackground();
    for (int i = 1; i <= level - 1; ++i) {
        CDirectDraw::SelectBackBuffer();
        head->RestoreBackground();
        m_cityBowTie.RestoreBackground();
        if (i == 1)
            m_cityNecks[0].Draw(108, 560, 0);
        m_cityNecks[i].Draw(108, 560 - 20 * i, 0);
        head->Draw(points[i].x, points[i].y, kCityFrames[i]);
        m_cityBowTie.Draw(87, 531 - 20 * (i - 1), 0);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&m_gaugeArea);
        ScreenSleep(kGrowStep);
    }
    CDirectDraw::SelectBackBuffer();
    head->RestoreBackground();
    m_cityBowTie.RestoreBackground();
    m_cityNecks[level].Draw(108, 560 - 20 * level, 0);
    head->Draw(points[level].x, points[level].y, level == 7 ? 5 : kCityFrames[level]);
    m_cityBowTie.Draw(87, 531 - 20 * (level - 1), 0);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&m_gaugeArea);
    StopSoundEffect(grow);
    PlayVerdict(kCityFrames[level]);
    if (level == 7) {
        for (int round = 0; round < 3; ++round)
            for (int frame = 1; frame <= 4; ++frame) {
                CDirectDraw::SelectBackBuffer();
                m_cityBowTie.RestoreBackground();
                m_cityBowTie.Draw(-1, -1, frame);
                CDirectDraw::SelectPrimary();
                CDirectDraw::UpdateScreenRect(&m_gaugeArea);
                ScreenSleep(kGrowStep);
            }
    }
    if (visible)
        CCursor::Show();
}

void CLessonMenu::ShowGaugeWorld(CImage* head, CImage* const* pieces, int note)
{
    const int level = GetGaugeLevel(3, note);
    if (level == 0) {
        PlayFeedbackSound(0, FALSE);
        return;
    }
    const BOOL visible = CCursor::IsVisible();
    CCursor::Hide();
    RedrawBackground(m_gaugeArea, TRUE);
    const int steps = level == 9 ? 8 : level;
    const int grow = PlaySoundEffect(CommonSound("JaugeGrow"), TRUE, 1);
    CDirectDraw::SelectBackBuffer();
    head->ForgetBackground();
    for (int j = 0; j < steps; ++j) {
        CDirectDraw::SelectBackBuffer();
        head->RestoreBackground();
        if (pieces[j])
            pieces[j]->Draw(-1, -1, 0);
        head->Draw(-1, -1, kWorldVerdicts[j]);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&m_gaugeArea);
        ScreenSleep(kGrowStep);
    }
    StopSoundEffect(grow);
    const int squirrelSound = PlaySoundEffect(CommonSound("Squirrel"), FALSE, 1);
    m_squirrel.ForgetBackground();
    for (int frame = 1; frame <= kSquirrelFrames[level - 1]; ++frame) {
        CDirectDraw::SelectBackBuffer();
        m_squirrel.RestoreBackground();
        m_squirrel.Draw(-1, -1, frame);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&m_gaugeArea);
        ScreenSleep(kGrowStep);
    }
    if (steps == 8) {
        CDirectDraw::SelectBackBuffer();
        m_squirrel.RestoreBackground();
        head->RestoreBackground();
        head->Draw(-1, -1, 5);
        CDirectDraw::SelectPrimary();
        CDirectDraw::UpdateScreenRect(&m_gaugeArea);
    }
    StopSoundEffect(squirrelSound);
    PlayVerdict(kWorldVerdicts[steps]);
    if (visible)
        CCursor::Show();
}
