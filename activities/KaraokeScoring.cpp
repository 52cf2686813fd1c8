// The karaoke's judgement: each sentence of a whole-song recording handed to the speech
// engine at once and scored on the recognizer's karaoke scale, the studio's feedback turn
// through the recognizer's own capture, and the three animated gauges of the worlds.
#include <algorithm>
#include <cstdlib>

#include "activities/Karaoke.h"
#include "app/ScreenWait.h"
#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "display/DirectDraw.h"
#include "media/Recognition.h"
#include "media/SoundChannels.h"

namespace {

const int kHomeSteps[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8};
const int kHomeFaces[10] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 5};
const int kBirdFrames[9] = {0, 1, 2, 2, 3, 3, 4, 4, 5};
const int kLastSquirrelFrame[9] = {0, 1, 3, 4, 6, 7, 10, 11, 13};
const char* const kVerdicts[6] = {"JaugeBad", "JaugePass", "JaugeOK", "JaugeGood", "JaugeVeryGood", "JaugeExcellent"};
const DWORD kStepMs = 120;

CString CommonSound(const char* name)
{
    return GetDataPath(AREA_COMMON, "_Sound", name);
}

int PlayCommon(const char* name)
{
    return PlaySoundEffect(CommonSound(name), FALSE, 1);
}

void Present(const CRect& rect)
{
    CDirectDraw::UpdateScreenRect(&rect);
}

}  // namespace

BOOL CKaraoke::HasEngine() const
{
    return g_pRecognizer != nullptr && m_hEngine != 0;
}

BOOL CKaraoke::OpenEngineAcquisition()
{
    m_wfEngine = WAVEFORMATEX{1, 1, 11025, 22050, 2, 16, 0};
    m_nAsrResult = AsrRecAcqOpen(m_hEngine, &m_wfEngine, 1);
    return TRUE;
}

void CKaraoke::ScoreSong(short& note)
{
    note = 0;
    if (!HasEngine())
        return;
    note = ScoreSentences(g_pRecognizer, m_hEngine, m_pSongSamples.data(), m_listenWords, m_listenTranscriptions,
                          [this] { WaitKaraokeResult(3000); }, m_nAsrResult);
}

BOOL CKaraoke::WaitKaraokeResult(WORD timeoutMs)
{
    if (!g_pRecognizer)
        return FALSE;
    BOOL pending = g_pRecognizer->GetKaraokeMode();
    if (!pending || timeoutMs == 0)
        return pending;
    CNavigationLock lock;
    const DWORD deadline = GetTickCount() + timeoutMs;
    while (pending && int(deadline - GetTickCount()) > 0) {
        if (!PumpOrWait(10))
            break;
        pending = g_pRecognizer->GetKaraokeMode();
    }
    return pending;
}

void CKaraoke::ShowResultFrame(int frame)
{
    if (m_listenImage.IsOpen())
        ShowListenFrame(frame, m_rcResultPicture);
}

BOOL CKaraoke::ListenWithFeedback(CString word, BYTE& stop, WORD timeoutMs)
{
    if (!g_pRecognizer)
        return FALSE;
    g_pRecognizer->SetActiveWords(word);
    PlaySoundEffectAndWait(CommonSound("Reco"), 1);
    MuteSounds();
    DisconnectDirectSound();
    g_pRecognizer->StartListening();
    ShowResultFrame(1);
    stop = 0;
    {
        CNavigationLock lock;
        const DWORD t0 = timeGetTime();
        while (timeGetTime() - t0 < timeoutMs && !stop) {
            if (g_pRecognizer->HasResult())
                break;
            if (!PumpOrWait(10))
                break;
        }
    }
    g_pRecognizer->StopListening();
    const short note = g_pRecognizer->GetNote();
    const BOOL good = note >= 11;
    CString sound;
    if (good)
        sound.Format("%sgood%d", LPCSTR(CommonSound("")), std::rand() % 4 + 1);
    else
        sound.Format("%sbad%d", LPCSTR(CommonSound("")), std::rand() % 8 + 1);
    ShowResultFrame(good ? 2 : 3);
    ConnectDirectSound();
    UnmuteSounds();
    PlaySoundEffectAndWait(sound, 1);
    ScreenSleep(500);
    ShowResultFrame(0);
    return good;
}

void CKaraoke::ShowHomeGauge(CImage& face, int note)
{
    int k = std::max(0, note) / 2;
    if (k > 9)
        k = 9;
    if (k == 0) {
        PlayFeedbackSound(0, FALSE);
        return;
    }
    EraseImage(&face, &m_rcGauge);
    const int grow = PlayCommon("JaugeGrow");
    for (int i = 0; i <= kHomeSteps[k]; ++i) {
        const int y = i == 0 ? m_ptJaugeBody.y - 84 : m_ptJaugeBody.y - 64 - 34 * i;
        ShowImageAt(&face, m_ptJaugeBody.x + 23, y, kHomeFaces[i + 1], &m_rcGauge);
        if (i == kHomeSteps[k])
            break;
        ScreenSleep(kStepMs);
        CDirectDraw::SelectBackBuffer();
        face.RestoreBackground();
        m_imgJaugeBody.Draw(m_ptJaugeBody.x + 2, m_ptJaugeBody.y - 34 * i, 0);
        CDirectDraw::SelectPrimary();
    }
    Present(m_rcGauge);
    StopSoundEffect(grow);
    PlayCommon(kVerdicts[kHomeFaces[kHomeSteps[k] + 1]]);
}

void CKaraoke::ShowCityGauge(CImage& clown, const CPoint* points, int note)
{
    int k = int(std::max(0, note) * 8 / 20.0);
    if (k > 7)
        k = 7;
    if (k <= 1) {
        PlayFeedbackSound(0, FALSE);
        return;
    }
    EraseImage(&m_imgNeupap, &m_rcCityGauge);
    EraseImage(&clown, &m_rcCityGauge);
    const int grow = PlayCommon("JaugeGrow");
    for (int i = 1; i <= k - 1; ++i) {
        CDirectDraw::SelectBackBuffer();
        m_imgNeck.Draw(m_aptNeck[i].x, m_aptNeck[i].y, 0);
        clown.Draw(points[i].x, points[i].y, m_anClounFrame[i]);
        CDirectDraw::SelectPrimary();
        ShowImageAt(&m_imgNeupap, 904, 512 - 20 * (i - 1), 0, &m_rcCityGauge);
        ScreenSleep(kStepMs);
        CDirectDraw::SelectBackBuffer();
        m_imgNeupap.RestoreBackground();
        clown.RestoreBackground();
        CDirectDraw::SelectPrimary();
    }
    CDirectDraw::SelectBackBuffer();
    m_imgNeck.Draw(m_aptNeck[k].x, m_aptNeck[k].y, 0);
    CDirectDraw::SelectPrimary();
    StopSoundEffect(grow);
    PlayCommon(kVerdicts[m_anClounFrame[k]]);
    if (k == 7) {
        CDirectDraw::SelectBackBuffer();
        clown.Draw(points[7].x, points[7].y, 5);
        CDirectDraw::SelectPrimary();
        ShowImageAt(&m_imgNeupap, 904, 392, 0, &m_rcCityGauge);
        for (int round = 0; round < 3; ++round) {
            for (int f = 1; f <= 4; ++f) {
                CDirectDraw::SelectBackBuffer();
                m_imgNeupap.RestoreBackground();
                CDirectDraw::SelectPrimary();
                ShowImageAt(&m_imgNeupap, 904, 392, f, &m_rcCityGauge);
                ScreenSleep(kStepMs);
            }
        }
        CDirectDraw::SelectBackBuffer();
        m_imgNeupap.RestoreBackground();
        CDirectDraw::SelectPrimary();
        ShowImageAt(&m_imgNeupap, 904, 392, 0, &m_rcCityGauge);
    } else {
        CDirectDraw::SelectBackBuffer();
        clown.Draw(points[k].x, points[k].y, m_anClounFrame[k]);
        CDirectDraw::SelectPrimary();
        ShowImageAt(&m_imgNeupap, 904, 507 - 20 * (k - 1), 0, &m_rcCityGauge);
    }
}

void CKaraoke::ShowWorldGauge(CImage& bird, CImage* branches, int note, BOOL balls)
{
    int k = std::max(0, note) / 2;
    if (k > 9)
        k = 9;
    const int m = k == 9 ? 8 : k;
    if (k == 0) {
        PlayFeedbackSound(0, FALSE);
        return;
    }
    const int grow = PlayCommon("JaugeGrow");
    for (int i = 0; i < m; ++i) {
        CDirectDraw::SelectBackBuffer();
        bird.RestoreBackground();
        branches[i].Draw(m_aptBranch[i].x, m_aptBranch[i].y, 0);
        if (balls) {
            m_imgBallRed.Draw(m_aptBallRed[i].x, m_aptBallRed[i].y, 0);
            m_imgBallGreen.Draw(m_aptBallGreen[i].x, m_aptBallGreen[i].y, 0);
            m_imgBallBlue.Draw(m_aptBallBlue[i].x, m_aptBallBlue[i].y, 0);
        }
        bird.Draw(-1, -1, kBirdFrames[i]);
        CDirectDraw::SelectPrimary();
        Present(m_rcGauge);
        ScreenSleep(kStepMs);
    }
    ShowImageAt(&m_imgSquirrel, -1, -1, 0, &m_rcGauge);
    StopSoundEffect(grow);
    const int squirrel = PlayCommon("Squirrel");
    for (int f = 1; f <= kLastSquirrelFrame[k - 1]; ++f) {
        CDirectDraw::SelectBackBuffer();
        m_imgSquirrel.RestoreBackground();
        m_imgSquirrel.Draw(-1, -1, f);
        CDirectDraw::SelectPrimary();
        Present(m_rcGauge);
        ScreenSleep(kStepMs);
    }
    if (m == 8) {
        CDirectDraw::SelectBackBuffer();
        m_imgSquirrel.RestoreBackground();
        bird.RestoreBackground();
        bird.Draw(-1, -1, 5);
        CDirectDraw::SelectPrimary();
        Present(m_rcGauge);
    }
    StopSoundEffect(squirrel);
    PlayCommon(kVerdicts[kBirdFrames[m]]);
}

void CKaraoke::ShowStudioGauge()
{
    const int note = g_pRecognizer ? g_pRecognizer->GetNote() : 0;
    switch (GetCurrentWorld()) {
    case 2:
        ShowCityGauge(m_imgCloun, m_aptCloun1, note);
        break;
    case 3:
        ShowWorldGauge(m_imgBird, m_aimgBranch, note, FALSE);
        break;
    default:
        ShowHomeGauge(m_imgJaugeFace, note);
        break;
    }
    m_bStudioRecordBusy = FALSE;
    m_bGaugePending = FALSE;
}
