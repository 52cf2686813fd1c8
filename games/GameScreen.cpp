#include "games/GameScreen.h"

#include "app/ToviAccess.h"
#include "app/Tovi.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "content/Tables.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "media/SoundChannels.h"
#include "media/SyntheseNumber.h"
#include "screens/Jauge.h"

IMPLEMENT_DYNAMIC(CGameScreen, CScreen)

CGameScreen::CGameScreen(CScreen* owner, int kind, CString name, int timeUpAt)
    : CScreen(owner, kind, name, ""),
      m_nExerciseId(::GetExerciseId(name)),
      m_nMistakes(0),
      m_nGameTime(1),
      m_nTimeLeft(1),
      m_bTimed(FALSE),
      m_bBusy(TRUE),
      m_nTimeUpAt(timeUpAt),
      m_bAlarmWhileStarting(FALSE)
{
    m_subLevel = 1;
}

CGameScreen::~CGameScreen() = default;

BOOL CGameScreen::TakesCommands() const
{
    return !m_bBusy && CCursor::IsVisible() ? TRUE : FALSE;
}

BOOL CGameScreen::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    return CScreen::OnCommand(wParam, lParam);
}

int CGameScreen::SubLevelForPlayCount(int playCount)
{
    if (playCount <= 2)
        return 1;
    if (playCount <= 6)
        return 2;
    return 3;
}

int CGameScreen::UndoneShare(int left, int total)
{
    if (total <= 0 || left <= 0)
        return 0;
    return int(10.0 * double(left) / double(total));
}

int CGameScreen::ClampScore(int score)
{
    if (score < 1)
        return 1;
    if (score > 10)
        return 10;
    return score;
}

int CGameScreen::GetCourseLevel()
{
    CTovi* tovi = GetTovi();
    const int level = tovi ? tovi->GetLevel() : GetCurrentWorld();
    return level >= 1 && level <= 3 ? level : 1;
}

std::unique_ptr<CSyntheseNumber> CGameScreen::MakeNumberSpeaker(const char* scratchFile)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    return std::make_unique<CSyntheseNumber>(
        CMedium::MakeHardDiskPath("\\") + "_SpeechChild" + "\\" + scratchFile, &format);
}

void CGameScreen::UpdateSubLevel()
{
    if (g_currentPlace == 0)
        return;
    m_subLevel = SubLevelForPlayCount(g_history.GetPlayCount(g_currentPlace, m_nExerciseId, m_level));
}

CString CGameScreen::GetDescriptionPath() const
{
    return m_directory + "\\" + m_name + ".ini";
}

BOOL CGameScreen::ReadGameTime(CIniReader& ini)
{
    if (!ini.Exists())
        return FALSE;
    int gameTime = m_nGameTime;
    if (ini.ReadInt("Timer", "GameTime", gameTime, m_nGameTime))
        m_nGameTime = gameTime;
    return TRUE;
}

BOOL CGameScreen::FillFamilyDraw(CRandomDraw<CString>& draw, BOOL skipDone)
{
    CArray<CString, CString> families;
    if (!g_vocabulary.GetPlaceFamilies(g_currentPlace, families, skipDone) || families.GetSize() == 0)
        return FALSE;
    draw.Clear();
    for (INT_PTR i = 0; i < families.GetSize(); ++i)
        draw.Add(families[i]);
    return TRUE;
}

BOOL CGameScreen::LoadListenImage(int x, int y)
{
    return m_listenImage.Load(GetDataPath(AREA_COMMON, "_Image", "Pero4Tete"), x, y, 2, true, 4, 1, 1) ? TRUE
                                                                                                      : FALSE;
}

void CGameScreen::ResetRound()
{
    m_nMistakes = 0;
    m_nTimeLeft = m_nGameTime;
    m_bTimed = FALSE;
}

void CGameScreen::ArmCountdown()
{
    m_bTimed = m_subLevel == 3 ? TRUE : FALSE;
}

void CGameScreen::NewRound()
{
    ResetRound();
    ArmCountdown();
}

int CGameScreen::GetRawScore()
{
    return 10 - m_nMistakes;
}

void CGameScreen::StartRound()
{
    StopGameTimer();
    m_bBusy = TRUE;
    Pause();
    CScreen::StartRound();
    if (m_bAlarmWhileStarting)
        SetAlarmCursor();
    NewRound();
    Invalidate(TRUE);
    if (m_bAlarmWhileStarting)
        SetDefaultCursor();
    m_bBusy = FALSE;
}

void CGameScreen::DrawScreen()
{
    CScreen::DrawScreen();
    StartCountdown();
}

void CGameScreen::StartCountdown()
{
    if (!m_bTimed)
        return;
    CCursor::SetImageCursor(3);
    CCursor::SetCountdownLength(m_nTimeLeft);
    StartGameTimer(1000);
}

void CGameScreen::CountOneSecond()
{
    if (m_nTimeLeft > m_nTimeUpAt)
        --m_nTimeLeft;
}

void CGameScreen::OnGameTimer()
{
    if (m_bBusy)
        return;
    CountOneSecond();
    CCursor::ShowCountdown(m_nTimeLeft);
    if (m_nTimeLeft > m_nTimeUpAt)
        return;
    OnTimeUp();
}

void CGameScreen::BeginTimeUp()
{
    CloseImageMenu();
    if (CImageMenu* menu = GetImageMenu())
        menu->Disable();
    StopAll(1);
    if (m_bTimed)
        StopGameTimer();
    ShowTimeUpBang();
    CCursor::Hide();
}

void CGameScreen::ShowTimeUpBang()
{
    CCursor::Explode();
}

void CGameScreen::EndTimeUp()
{
    StartTimers(0);
    ReportScore();
    CCursor::Show();
}

void CGameScreen::StopCompletedGame()
{
    if (m_bTimed) {
        StopGameTimer();
        CCursor::SetImageCursor(0);
    }
    CCursor::Hide();
    StopAll(1);
    if (CImageMenu* menu = GetImageMenu())
        menu->Disable();
}

void CGameScreen::OnTimeUp()
{
    BeginTimeUp();
    Pause();
    PlayFeedbackSound(0, FALSE);
    FinishTimeUp();
    EndTimeUp();
}

void CGameScreen::FinishTimeUp()
{
}

CJauge* CGameScreen::GetGauge() const
{
    return dynamic_cast<CJauge*>(m_pGauge);
}

void CGameScreen::ReportScore()
{
    const int score = ClampScore(GetRawScore());
    if (CJauge* gauge = GetGauge())
        gauge->ShowScore(score);
    if (g_currentPlace == 0)
        return;
    g_history.AddPlay(g_currentPlace, m_nExerciseId, m_level);
    g_history.SetScore(g_currentPlace, m_nExerciseId, m_level, score);
    g_history.SetPlayDate(g_currentPlace, m_nExerciseId, m_level);
}

BOOL CGameScreen::ListenOnce(CString word, CString* transcription)
{
    BYTE pass = 0;
    const BOOL heard = ListenForWord(word, &pass, 5000, transcription, 11);
    // The flag is this turn's own: a raised one lets the child pass, which is no answer.
    return heard && !pass ? TRUE : FALSE;
}

int CGameScreen::ListenUpToThreeTimes(CString word, CString* transcription, const std::function<void()>& sayModel)
{
    const BOOL wasBusy = m_bBusy;
    m_bBusy = TRUE;
    int failures = 0;
    while (failures < 3) {
        if (ListenOnce(word, transcription))
            break;
        ++failures;
        if (failures > 1 && sayModel)
            sayModel();
    }
    m_bBusy = wasBusy;
    return failures;
}
