#include "activities/Karaoke.h"

#include "app/ToviAccess.h"
#include "app/services/Globals.h"
#include "app/services/Trace.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "content/Tables.h"
#include "display/ImageButton.h"
#include "display/Medium.h"
#include "media/CtrlStoringFile.h"
#include "media/Recognition.h"
#include "media/Sound.h"
#include "media/Video.h"
#include "app/services/Helpers.h"
#include "platform/win/Files.h"

IMPLEMENT_DYNAMIC(CKaraoke, CScreen)

namespace {

struct WorldRects {
    CRect lyrics, frame, lyricsText, studio, curveTeacher, curveChild, iconTeacher, iconChild;
};

const WorldRects kRects[3] = {
    {{432, 545, 999, 650}, {428, 32, 995, 490}, {502, 545, 999, 650}, {0, 28, 1024, 768}, {510, 55, 955, 180},
     {510, 234, 955, 359}, {436, 74, 502, 166}, {436, 257, 502, 335}},
    {{282, 489, 844, 589}, {278, 10, 849, 470}, {340, 490, 830, 589}, {260, 1, 1024, 768}, {403, 29, 848, 176},
     {403, 187, 848, 338}, {279, 30, 395, 179}, {279, 187, 395, 338}},
    {{229, 568, 793, 670}, {229, 59, 794, 516}, {309, 568, 793, 668}, {0, 0, 1024, 685}, {367, 85, 787, 230},
     {367, 238, 787, 383}, {239, 85, 348, 229}, {239, 239, 348, 381}},
};

const CPoint kButtons[3][11] = {
    {{400, 670}, {610, 670}, {715, 670}, {820, 670}, {925, 670}, {505, 670}, {437, 550}, {437, 598}, {466, 373},
     {591, 373}, {716, 373}},
    {{275, 625}, {473, 625}, {572, 625}, {671, 625}, {770, 625}, {374, 625}, {290, 508}, {290, 550}, {403, 383},
     {470, 384}, {537, 384}},
    {{876, 110}, {884, 306}, {880, 404}, {877, 498}, {949, 601}, {871, 211}, {242, 578}, {242, 626}, {489, 413},
     {589, 413}, {689, 413}},
};

int WorldIndex()
{
    const int world = GetCurrentWorld();
    return world >= 1 && world <= 3 ? world - 1 : 0;
}

CRect Scaled(CRect rect)
{
    CMedium::ScaleRect(&rect);
    return rect;
}

}  // namespace

CKaraoke::CKaraoke(CScreen* owner, int kind, CString name)
    : CScreen(owner, kind, name, ""),
      m_hEngine(0),
      m_nAsrResult(0),
      m_wfEngine{1, 1, 11025, 22050, 2, 16, 0},
      m_bLanguageSwitched(FALSE),
      m_bPlaying(0),
      m_bRecording(0),
      m_bListening(0),
      m_bStudioMode(0),
      m_bBackgroundDirty(0),
      m_bStudioRecordBusy(0),
      m_bChildSentencePlaying(0),
      m_bTeacherSentencePlaying(0),
      m_bGaugePending(0),
      m_bGaugeClean(0),
      m_bShowingTranslation(0),
      m_bLyricShown(0),
      m_bSongRunning(FALSE),
      m_dwStartTick(0),
      m_nLyricIndex(0),
      m_nTimerTicks(0),
      m_wfCapture22{},
      m_wfChild11{},
      m_bInBuffer(0),
      m_bCaptureStarting(0),
      m_nCapturedSamples(0),
      m_hWaveIn(nullptr),
      m_wReadLag(1),
      m_nRecordedSamples(0),
      m_nReadPos(0),
      m_nWritePos(0),
      m_abPrevBlock(),
      m_abCurBlock(),
      m_nCaptureBlocks(0),
      m_nStudioSentence(0),
      m_dwSentenceMs(0),
      m_pBtnPlay(nullptr),
      m_pBtnRecord(nullptr),
      m_pBtnListen(nullptr),
      m_pBtnStop(nullptr),
      m_pBtnFrench(nullptr),
      m_pBtnStudio(nullptr),
      m_pBtnStudioBackward(nullptr),
      m_pBtnStudioForward(nullptr),
      m_pBtnStudioPlay(nullptr),
      m_pBtnStudioRecord(nullptr),
      m_pBtnStudioStop(nullptr),
      m_fAvatarScale(0),
      m_fAvatarStudioScale(0),
      m_fAmplitudeScale(0),
      m_crCurve(0),
      m_anClounFrame{0, 1, 2, 2, 3, 4, 4, 5}
{
    InitCapture();
    m_strPlace = GetPlaceName(g_currentPlace);

    const int w = WorldIndex();
    m_crCurve = w == 0 ? RGB(0, 0, 0) : RGB(200, 0, 192);
    const WorldRects& r = kRects[w];
    m_rcFrameDesign = r.frame;
    m_rcLyrics = Scaled(r.lyrics);
    m_rcFrame = Scaled(r.frame);
    m_rcLyricsText = Scaled(r.lyricsText);
    m_rcStudio = Scaled(r.studio);
    m_rcCurveTeacher = Scaled(r.curveTeacher);
    m_rcCurveChild = Scaled(r.curveChild);
    m_rcCurveIconTeacher = Scaled(r.iconTeacher);
    m_rcCurveIconChild = Scaled(r.iconChild);
    if (w == 1)
        m_rcCityGauge = Scaled(CRect(855, 211, 1014, 700));
    m_fAmplitudeScale = float(m_rcCurveTeacher.Height() / 65535.0);
    for (int i = 0; i < 11; ++i)
        m_aptButton[i] = kButtons[w][i];

    // A new installation may not have the recordings folder yet.
    CreateDirectoryA(GetRecordingsFolder(), nullptr);
    // Room for the whole-song recording and the filtered song's copy.
    CCtrlStoringFile storing;
    const ULONGLONG needed = (w == 1 && m_strPlace == "garage") ? 7000000 : 5000000;
    if (!storing.CanStore(needed)) {
        const ULONGLONG free = storing.GetQuota() > storing.GetStoredSize()
                                   ? storing.GetQuota() - storing.GetStoredSize()
                                   : 0;
        ULONGLONG freed = 0;
        storing.DeleteOldestFiles(needed - free, freed);
    }
}

CKaraoke::~CKaraoke()
{
    EndModes();
    if (m_bStudioMode && HasEngine()) {
        m_nAsrResult = AsrRecSetMode(m_hEngine, ASRMODE_WHOLE_AUDIO, 0);
        OpenEngineAcquisition();
    }
    if (m_bStudioMode && g_pRecognizer) {
        g_pRecognizer->ClearRecordFile();
        g_pRecognizer->Undefine(&m_listenWords);
        m_listenWords.RemoveAll();
    }
    for (CImageButton** button : {&m_pBtnPlay, &m_pBtnRecord, &m_pBtnListen, &m_pBtnStop, &m_pBtnFrench,
                                  &m_pBtnStudio, &m_pBtnStudioBackward, &m_pBtnStudioForward, &m_pBtnStudioPlay,
                                  &m_pBtnStudioRecord, &m_pBtnStudioStop}) {
        delete *button;
        *button = nullptr;
    }
    m_pVideo.reset();
    if (g_pRecognizer) {
        g_pRecognizer->SetKaraokeMode(FALSE);
        if (HasEngine()) {
            m_nAsrResult = AsrEndAcquisition(m_hEngine);
            m_nAsrResult = AsrRecAcqOpen(m_hEngine, &m_wfEngine, 0);
            m_nAsrResult = AsrRecSetMode(m_hEngine, ASRMODE_WAVE_INPUT, 0);
        }
        if (m_bLanguageSwitched && g_pRecognizer->SetLanguage(g_pRecognizer->GetLanguage()))
            g_pRecognizer->Init();
    }
}

void CKaraoke::StopAll(int unused)
{
    EndModes();
    CScreen::StopAll(unused);
}

void CKaraoke::EndModes()
{
    // Leaving mid-song: the capture closes before its buffers go, and nothing is scored.
    m_bSongRunning = FALSE;
    if (m_hWaveIn)
        CloseWaveIn();
    if (m_bRecording)
        ConnectDirectSound();
    m_bPlaying = m_bRecording = m_bListening = 0;
    if (m_bChildSentencePlaying || m_bTeacherSentencePlaying)
        StopGameTimer();
    m_bChildSentencePlaying = m_bTeacherSentencePlaying = 0;
    m_bGaugePending = 0;
    if (m_pVideo)
        m_pVideo->Close();
    if (m_hWnd)
        StopGameTimer();
}

BOOL CKaraoke::Load()
{
    LoadAvatar();
    CreateButtons();
    LoadSongAndPictures();
    m_pSongSamples.assign(size_t(m_nSongSamples), 0);
    m_pSongSamples22.assign(size_t(m_nSongSamples) * 2, 0);
    PrepareRecognizer();
    m_pVideo.reset(new CVideo(m_strVideoFile, m_rcFrameDesign.left, m_rcFrameDesign.top, m_rcFrameDesign.Width(),
                              m_rcFrameDesign.Height(), GetSafeHwnd()));
    return TRUE;
}

void CKaraoke::LoadFilteredWave()
{
    if (m_strFilteredValue.IsEmpty())
        return;
    const CString copy = GetRecordingsFolder() + "\\" + m_strFilteredValue;
    if (IsFile(copy)) {
        m_strFilteredWave = copy;
        return;
    }
    if (IsFile(m_strFilteredSong)) {
        m_strFilteredWave = m_strFilteredSong;
        return;
    }
    CSound sound;
    sound.DecodeFile(m_strFilteredSong.Left(m_strFilteredSong.GetLength() - 4) + ".mp3");
    if (sound.GetPcmData())
        sound.SaveAsWave(copy);
    sound.FreeBuffers();
    m_strFilteredWave = copy;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(copy, &found);
    if (find != INVALID_HANDLE_VALUE) {
        FindClose(find);
        CCtrlStoringFile storing;
        storing.AddStoredSize((ULONGLONG(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
    }
}

void CKaraoke::PrepareRecognizer()
{
    if (!g_pRecognizer)
        return;
    if (g_pRecognizer->GetLanguage() != 0)
        m_bLanguageSwitched = g_pRecognizer->SetLanguage(0);
    g_pRecognizer->GetEngineHandle(m_hEngine);
    if (!HasEngine())
        return;
    m_nAsrResult = AsrRecSetMode(m_hEngine, ASRMODE_WHOLE_AUDIO, 0);
    OpenEngineAcquisition();
}

CString CKaraoke::GetRecordingFile() const
{
    return GetRecordingsFolder() + "\\" + m_strPlace + "Kara_" + g_history.GetChildFileBase() + ".wav";
}

CString CKaraoke::GetChildSentenceFile(int index) const
{
    CString name;
    name.Format("%sKaraSC%d_%s", LPCSTR(m_strPlace), index + 1, LPCSTR(g_history.GetChildFileBase()));
    return GetRecordingsFolder() + "\\" + name;
}

CString CKaraoke::GetTeacherSentenceFile(int index) const
{
    CString name;
    name.Format("%sSO%d", LPCSTR(m_strPlace), index + 1);
    return GetScreenPath("_SpeechTeach", name);
}
