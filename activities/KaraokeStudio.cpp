// The karaoke's studio face: the song sentence by sentence, the teacher's line drawn as a
// curve and played, the child's own recording through the recognizer with a feedback turn
// and a gauge, and the line in the child's language.
#include <algorithm>
#include <vector>

#include "activities/Karaoke.h"
#include "app/ToviAccess.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "media/Recognition.h"
#include "media/Sound.h"
#include "media/SoundChannels.h"
#include "media/WaveTreatment.h"
#include "platform/gdi/Gdi.h"

namespace {

const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kLocal = RGB(80, 160, 255);

void Present(const CRect& rect)
{
    CDirectDraw::UpdateScreenRect(&rect);
}

}  // namespace

void CKaraoke::OpenStudio()
{
    m_bShowingTranslation = FALSE;
    const int world = GetCurrentWorld();
    if (m_bBackgroundDirty && world != 2 && world != 3)
        ReplaceBackground("BGKaraoke");
    else
        RedrawBackground(m_rcStudio, TRUE);
    m_bBackgroundDirty = FALSE;
    m_pBtnFrench->SetState(0, FALSE);
    m_bGaugeClean = TRUE;
    CDirectDraw::SelectBackBuffer();
    if (world == 3)
        m_imgBird.Draw(-1, -1, 0);
    else if (world == 2) {
        m_imgCloun.Draw(m_aptCloun1[0].x, m_aptCloun1[0].y, 2);
        m_imgNeupap.Draw(904, 507, 0);
    }
    CDirectDraw::SelectPrimary();

    if (HasEngine()) {
        m_nAsrResult = AsrEndAcquisition(m_hEngine);
        m_nAsrResult = AsrRecAcqOpen(m_hEngine, &m_wfEngine, 0);
        m_nAsrResult = AsrRecSetMode(m_hEngine, ASRMODE_WAVE_INPUT, 0);
    }
    m_listenWords.RemoveAll();
    m_listenTranscriptions.RemoveAll();
    for (int i = 0; i < m_nSentenceCount; ++i) {
        m_listenWords.Add(m_astrPhReco[i]);
        m_listenTranscriptions.Add(m_astrPhon[i]);
    }
    if (g_pRecognizer) {
        g_pRecognizer->Define(&m_listenWords, &m_listenTranscriptions);
        g_pRecognizer->Enable(&m_listenWords);
        g_pRecognizer->SetActiveWords(m_astrPhReco[0]);
        g_pRecognizer->SetKaraokeMode(TRUE);
    }

    CDirectDraw::SelectBackBuffer();
    if (world != 2 && world != 3) {
        PaintIntoBackground(m_imgJauge, 0, 361);
        m_imgJauge.Draw(-1, -1, 0);
        m_imgJaugeFace.Draw(m_ptJaugeBody.x + 23, m_ptJaugeBody.y - 80, 0);
    }
    m_imgStudioBackground.Draw(-1, -1, 0);
    if (world == 2)
        m_imgMushroom.Draw(-1, -1, 0);
    else if (world == 3)
        m_imgRobinPlayStudio.Draw(-1, -1, 0);
    DrawStudioAvatar();
    CDirectDraw::SelectPrimary();
    static const CPoint kPanel[3] = {{432, 44}, {260, 4}, {226, 57}};
    const CPoint panel = kPanel[world == 2 ? 1 : world == 3 ? 2 : 0];
    PaintIntoBackground(m_imgStudioBackground, panel.x, panel.y);

    RedrawBackground(m_rcLyrics, TRUE);
    for (CImageButton* b : {m_pBtnStudioBackward, m_pBtnStudioForward, m_pBtnStudioPlay, m_pBtnStudioRecord,
                            m_pBtnStudioStop, m_pBtnFrench}) {
        b->DrawOffscreen();
        b->Activate();
    }
    CDirectDraw::SelectBackBuffer();
    m_listenImage.Draw(-1, -1, 0);
    CDirectDraw::SelectPrimary();
    for (CImageButton* b : {m_pBtnStudio, m_pBtnPlay, m_pBtnListen, m_pBtnRecord, m_pBtnStop})
        b->DrawOffscreen();
    Present(m_rcStudio);
    DrawSignalization();
    ReportMascotEvent(this, m_name, 2, 0, m_kind, -1);
    m_level = 0;
    m_nStudioSentence = 0;
    StopAllSounds();
    ShowStudioSentence();
}

void CKaraoke::ShowStudioSentence()
{
    m_bShowingTranslation = FALSE;
    RedrawTextBand(TRUE);
    m_strChildSentenceFile = GetChildSentenceFile(m_nStudioSentence);
    m_strTeacherSentenceFile = GetTeacherSentenceFile(m_nStudioSentence);
    if (g_pRecognizer)
        g_pRecognizer->SetRecordFile(m_strChildSentenceFile);
    m_strLyricLine = m_astrEnglish[m_nStudioSentence];
    DrawTextBand(m_rcLyricsText, kYellow, 1);
    ClearCurve(m_rcCurveTeacher);
    ClearCurve(m_rcCurveChild);
    ShowSentenceCurve(m_rcCurveTeacher, FALSE);
}

void CKaraoke::ClearCurve(const CRect& rect)
{
    RedrawBackground(rect, FALSE);
}

void CKaraoke::ShowSentenceCurve(CRect rect, BOOL child)
{
    const CString file = (child ? m_strChildSentenceFile : m_strTeacherSentenceFile) + ".wav";
    CSound sound;
    const DWORD rate = child ? m_wfChild11.nSamplesPerSec : m_wfCapture22.nSamplesPerSec;
    sound.SetDecodeFormat(rate, 1);
    sound.DecodeFile(file);
    short* samples = reinterpret_cast<short*>(sound.GetPcmData());
    const int count = samples ? int(sound.GetPcmSize() / 2) : 0;
    // An empty or missing voice has no curve to draw.
    if (count > 0) {
        CWaveTreatment wave;
        wave.Normalize(samples, count, 80);
        wave.Filter(int(rate), 80, 70, count, samples, nullptr);
        const int windows = int(count / 100.0);
        wave.SetWindowCount(windows);
        int first = 0, last = 0;
        if (child && windows > 0) {
            std::vector<short> activity(static_cast<size_t>(windows)), crossings(static_cast<size_t>(windows));
            std::vector<float> level(static_cast<size_t>(windows));
            wave.AnalyseWindows(samples, count, activity.data(), level.data(), crossings.data());
            first = windows;
            for (int w = 0; w < windows; ++w)
                if (activity[size_t(w)]) {
                    first = w;
                    break;
                }
            last = 0;
            for (int w = windows - 1; w >= 0; --w)
                if (activity[size_t(w)]) {
                    last = w;
                    break;
                }
            first = std::max(0, first - 33);
            last = std::min(windows, last + 33);
        }
        const int step = child ? 1 : 2;
        const int points = child ? (last - first) * 100 / step : count / step;
        const int s0 = first * 100;
        if (points > 1 && s0 + (points - 1) * step < count) {
            const float xstep = float(rect.Width()) / float(points);
            CDirectDraw::SelectBackBuffer();
            CDirectDrawSurface* target = GetBackBuffer();
            HDC dc = target ? target->GetDC() : nullptr;
            if (dc) {
                HPEN pen = ::CreatePen(PS_SOLID, 1, m_crCurve);
                HGDIOBJ previous = ::SelectObject(dc, pen);
                const int mid = rect.top + rect.Height() / 2;
                auto y = [&](int i) { return std::max(int(rect.top), int(mid - samples[s0 + i * step] * m_fAmplitudeScale)); };
                ::MoveToEx(dc, rect.left, y(0), nullptr);
                for (int i = 1; i < points; ++i)
                    ::LineTo(dc, int(rect.left + i * xstep), y(i));
                ::SelectObject(dc, previous);
                ::DeleteObject(pen);
                target->ReleaseDC(dc);
            }
            CDirectDraw::SelectPrimary();
            Present(rect);
        }
    }
    m_dwSentenceMs = DWORD(std::max(0, sound.GetDuration()));
    if (count <= 0)
        m_dwSentenceMs = 0;
    m_bChildSentencePlaying = child ? TRUE : FALSE;
    m_bTeacherSentencePlaying = child ? FALSE : TRUE;
    sound.FreeBuffers();
    m_dwStartTick = GetTickCount();
    StartGameTimer(10);
    if (count > 0)
        PlaySpeech(child ? file : file.Left(file.GetLength() - 4), FALSE);
}

void CKaraoke::StudioPlay()
{
    CCursor::Hide();
    ClearCurve(m_rcCurveTeacher);
    StopAllSounds();
    ShowSentenceCurve(m_rcCurveTeacher, FALSE);
    BOOL waiting = TRUE;
    WaitWhile(&waiting, m_dwSentenceMs);
    if (IsFile(m_strChildSentenceFile + ".wav")) {
        ClearCurve(m_rcCurveChild);
        StopAllSounds();
        ShowSentenceCurve(m_rcCurveChild, TRUE);
    }
    CCursor::Show();
}

void CKaraoke::StudioBackward()
{
    if (m_nStudioSentence - 1 >= 0) {
        --m_nStudioSentence;
        ShowStudioSentence();
    } else {
        PlayFeedbackSound(0, FALSE);
    }
}

void CKaraoke::StudioForward()
{
    if (m_nStudioSentence <= m_nSentenceCount - 2) {
        ++m_nStudioSentence;
        ShowStudioSentence();
    } else {
        PlayFeedbackSound(0, FALSE);
    }
}

void CKaraoke::StudioRecord()
{
    const int world = GetCurrentWorld();
    if (!m_bGaugeClean) {
        if (world == 2) {
            RedrawBackground(m_rcCityGauge, FALSE);
            ShowImageAt(&m_imgCloun, m_aptCloun1[0].x, m_aptCloun1[0].y, 2, &m_rcCityGauge);
            ShowImageAt(&m_imgNeupap, 904, 507, 0, &m_rcCityGauge);
        } else if (world == 3) {
            RedrawBackground(m_rcGauge, FALSE);
            ShowImageAt(&m_imgBird, -1, -1, 0, &m_rcGauge);
        } else {
            RedrawBackground(m_rcGauge, FALSE);
            ShowImageAt(&m_imgJaugeFace, m_ptJaugeBody.x + 23, m_ptJaugeBody.y - 80, 0, nullptr);
            DrawSignalization();
        }
    }
    CCursor::Hide();
    m_bGaugeClean = FALSE;
    PlaySpeechAndWait(m_strTeacherSentenceFile, nullptr);
    if (!g_pRecognizer) {
        // Nothing can hear the child: no turn, no score.
        m_bStudioRecordBusy = FALSE;
        PlayFeedbackSound(0, FALSE);
        CCursor::Show();
        return;
    }
    // The karaoke scale for every studio recording, not only the first one.
    g_pRecognizer->SetKaraokeMode(TRUE);
    g_pRecognizer->SetRecordFile(m_strChildSentenceFile);
    BYTE stop = 0;
    ListenWithFeedback(m_astrPhReco[m_nStudioSentence], stop, 9000);
    const short note = g_pRecognizer->GetNote();
    if (note >= 8) {
        g_history.SetKaraokeDate(g_currentPlace);
        g_history.SetKaraokeScore(g_currentPlace, note);
    }
    m_bGaugePending = TRUE;
    ClearCurve(m_rcCurveChild);
    StopAllSounds();
    ShowSentenceCurve(m_rcCurveChild, TRUE);
    CCursor::Show();
}

void CKaraoke::ToggleTranslation()
{
    if (m_bShowingTranslation) {
        m_strLyricLine = m_astrEnglish[m_nStudioSentence];
        DrawTextBand(m_rcLyricsText, kYellow, 1);
        m_bShowingTranslation = FALSE;
        return;
    }
    m_strLyricLine = m_nStudioSentence < m_astrLoc.GetSize() ? m_astrLoc[m_nStudioSentence] : CString();
    DrawTextBand(m_rcLyricsText, kLocal, 1);
    CString name;
    name.Format("%sS0%d_%s.mp3", LPCSTR(m_strPlace), m_nStudioSentence + 1, LPCSTR(GetLocation()));
    CString path = GetScreenPath("_SpeechLoc", name);
    if (!IsFile(path)) {
        name.Format("%sSO%d_%s.mp3", LPCSTR(m_strPlace), m_nStudioSentence + 1, LPCSTR(GetLocation()));
        path = GetScreenPath("_SpeechLoc", name);
    }
    PlaySpeech(path, FALSE);
    m_bShowingTranslation = TRUE;
}

void CKaraoke::StopChildSentence()
{
    if (!m_bChildSentencePlaying)
        return;
    StopGameTimer();
    StopAllSounds();
    m_bChildSentencePlaying = FALSE;
}

void CKaraoke::StopTeacherSentence()
{
    if (!m_bTeacherSentencePlaying)
        return;
    StopGameTimer();
    StopAllSounds();
    m_bTeacherSentencePlaying = FALSE;
}

void CKaraoke::OnLButtonUp(UINT flags, CPoint point)
{
    CScreen::OnLButtonUp(flags, point);
    if (!CCursor::IsVisible() || !m_bStudioMode)
        return;
    if (m_rcCurveIconTeacher.PtInRect(point)) {
        StopChildSentence();
        if (!m_bTeacherSentencePlaying) {
            ClearCurve(m_rcCurveTeacher);
            StopAllSounds();
            ShowSentenceCurve(m_rcCurveTeacher, FALSE);
        } else {
            PlayFeedbackSound(0, FALSE);
        }
    } else if (m_rcCurveIconChild.PtInRect(point) && IsFile(m_strChildSentenceFile + ".wav")) {
        StopTeacherSentence();
        if (!m_bChildSentencePlaying) {
            ClearCurve(m_rcCurveChild);
            StopAllSounds();
            ShowSentenceCurve(m_rcCurveChild, TRUE);
        } else {
            PlayFeedbackSound(0, FALSE);
        }
    }
}

void CKaraoke::CloseStudio()
{
    m_level = 1;
    if (m_bChildSentencePlaying || m_bTeacherSentencePlaying)
        StopGameTimer();
    m_bChildSentencePlaying = m_bGaugePending = m_bTeacherSentencePlaying = m_bStudioRecordBusy = FALSE;
    StopAllSounds();
    RedrawBackground(m_rcLyrics, TRUE);
    for (CImageButton* b : {m_pBtnFrench, m_pBtnStudioBackward, m_pBtnStudioForward, m_pBtnStudioPlay,
                            m_pBtnStudioRecord})
        b->Deactivate();
    m_pBtnFrench->SetState(3, FALSE);
    m_pBtnFrench->DrawOffscreen();
    const int world = GetCurrentWorld();
    ReplaceBackground(world == 2 || world == 3 ? "Bgr" : "BGKaraoke");
    RedrawBackground(m_rcStudio, TRUE);
    CDirectDraw::SelectBackBuffer();
    if (world == 3)
        m_imgBirdNoel.Draw(-1, -1, 0);
    if (world == 2) {
        CDirectDraw::SelectPrimary();
        RedrawBackground(m_rcCityGauge, TRUE);
        CDirectDraw::SelectBackBuffer();
        m_imgCloun1.Draw(m_aptCloun[0].x, m_aptCloun[0].y, 2);
        m_imgNeupap.Draw(904, 507, 0);
    }
    m_imgPlacePicture.Draw(-1, -1, 0);
    if (world == 3)
        m_imgCursor.Draw(-1, -1, 0);
    CDirectDraw::SelectPrimary();
    Present(m_rcStudio);
    DrawSignalization();
    m_bStudioMode = FALSE;
    if (HasEngine()) {
        m_nAsrResult = AsrRecSetMode(m_hEngine, ASRMODE_WHOLE_AUDIO, 0);
        OpenEngineAcquisition();
    }
    if (g_pRecognizer) {
        g_pRecognizer->ClearRecordFile();
        // The scale was set for the studio's recordings; the song sets its own.
        g_pRecognizer->SetKaraokeMode(FALSE);
        g_pRecognizer->Undefine(&m_listenWords);
    }
    m_listenWords.RemoveAll();
    for (CImageButton* b : {m_pBtnPlay, m_pBtnListen, m_pBtnRecord, m_pBtnStudio, m_pBtnStop})
        b->SetState(0, TRUE);
}
