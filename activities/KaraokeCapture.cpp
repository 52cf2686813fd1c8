// The karaoke's own wave input: 50 buffers of 516 samples at 22050 Hz circulate while the
// child sings; each filled one is posted to the window, kept raw for the recording file
// and decimated to 11025 Hz into the ring that is scored. The full ring ends the song.
#include <algorithm>
#include <cstring>

#include "activities/Karaoke.h"
#include "app/services/Globals.h"
#include "app/services/Trace.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "display/Cursor.h"
#include "display/ImageButton.h"
#include "display/ImageMenu.h"
#include "media/SoundChannels.h"
#include "media/Video.h"
#include "media/WaveTreatment.h"
#include "platform/ui/Message.h"

void CKaraoke::InitCapture()
{
    m_wfCapture22 = WAVEFORMATEX{1, 1, 22050, 44100, 2, 16, 0};
    m_wfChild11 = WAVEFORMATEX{1, 1, 11025, 22050, 2, 16, 0};
    m_bInBuffer = FALSE;
    m_bCaptureStarting = FALSE;
    m_nCapturedSamples = 0;
    m_hWaveIn = nullptr;
    m_pWaveHeaders.assign(KARAOKE_BUFFER_COUNT, WAVEHDR{});
    m_pWaveData.assign(size_t(KARAOKE_BUFFER_COUNT) * KARAOKE_BUFFER_BYTES, 0);
    m_wReadLag = 1;
    m_nReadPos = m_nWritePos = 0;
}

BOOL CKaraoke::StartCapture()
{
    m_bCaptureStarting = TRUE;
    return OpenCapture();
}

BOOL CKaraoke::OpenCapture()
{
    m_nReadPos = 0;
    m_nCapturedSamples = 0;
    return OpenWaveIn(m_wfCapture22);
}

BOOL CKaraoke::OpenWaveIn(const WAVEFORMATEX& format)
{
    WAVEFORMATEX wave = format;
    wave.wBitsPerSample = WORD(format.nBlockAlign * 8);
    wave.cbSize = 0;
    if (m_pSongSamples.empty())
        return FALSE;
    MMRESULT result = waveInOpen(&m_hWaveIn, WAVE_MAPPER, &wave, DWORD_PTR(&CKaraoke::WaveDataIn),
                                 DWORD_PTR(this), CALLBACK_FUNCTION);
    if (!m_hWaveIn)
        result = waveInOpen(&m_hWaveIn, WAVE_MAPPER, &wave, DWORD_PTR(&CKaraoke::WaveDataIn), DWORD_PTR(this),
                            CALLBACK_FUNCTION);
    if ((result != MMSYSERR_NOERROR && result != MMSYSERR_ALLOCATED) || !m_hWaveIn) {
        m_hWaveIn = nullptr;
        return FALSE;
    }
    if (!WaveAddBuffers(m_hWaveIn)) {
        UnprepareBuffers(m_hWaveIn);
        waveInClose(m_hWaveIn);
        m_hWaveIn = nullptr;
        return FALSE;
    }
    if (waveInStart(m_hWaveIn) != MMSYSERR_NOERROR) {
        waveInReset(m_hWaveIn);
        UnprepareBuffers(m_hWaveIn);
        waveInClose(m_hWaveIn);
        m_hWaveIn = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CKaraoke::WaveAddBuffers(HWAVEIN handle)
{
    if (m_pWaveData.empty())
        return FALSE;
    for (int k = 0; k < KARAOKE_BUFFER_COUNT; ++k) {
        WAVEHDR& header = m_pWaveHeaders[size_t(k)];
        header = WAVEHDR{};
        header.lpData = reinterpret_cast<LPSTR>(m_pWaveData.data() + size_t(k) * KARAOKE_BUFFER_BYTES);
        header.dwBufferLength = KARAOKE_BUFFER_BYTES;
        if (waveInPrepareHeader(handle, &header, sizeof header) != MMSYSERR_NOERROR ||
            waveInAddBuffer(handle, &header, sizeof header) != MMSYSERR_NOERROR)
            return FALSE;
    }
    return TRUE;
}

void CKaraoke::UnprepareBuffers(HWAVEIN handle)
{
    for (WAVEHDR& header : m_pWaveHeaders)
        waveInUnprepareHeader(handle, &header, sizeof header);
}

void CKaraoke::CloseWaveIn()
{
    HWAVEIN handle = m_hWaveIn;
    m_hWaveIn = nullptr;
    if (!handle)
        return;
    waveInReset(handle);
    UnprepareBuffers(handle);
    const DWORD start = GetTickCount();
    while (waveInClose(handle) == WAVERR_STILLPLAYING && GetTickCount() - start < 10000)
        waveInReset(handle);
    // The buffers handed back by the reset are posted to the window; they find the
    // capture closed. None may outlive the screen that owns them.
    MSG message;
    while (m_hWnd && PeekMessageA(&message, m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        if (LOWORD(message.wParam) != KARAOKE_CAPTURE_COMMAND) {
            // Anything else waits its turn after the capture's leftovers.
            ::PostMessageA(m_hWnd, message.message, message.wParam, message.lParam);
            break;
        }
    }
}

void CALLBACK CKaraoke::WaveDataIn(HWAVEIN handle, UINT message, DWORD_PTR instance, DWORD_PTR parameter1,
                                   DWORD_PTR parameter2)
{
    (void)handle;
    (void)parameter2;
    if (message != WIM_DATA)
        return;
    CKaraoke* karaoke = reinterpret_cast<CKaraoke*>(instance);
    ::PostMessageA(karaoke->m_hWnd, WM_COMMAND, KARAOKE_CAPTURE_COMMAND, LPARAM(parameter1));
}

void CKaraoke::OnCaptureBuffer(WAVEHDR* header)
{
    if (!header)
        return;
    // Buffers handed back after the close hold nothing of the song.
    if (!m_hWaveIn) {
        ++m_nCaptureBlocks;
        return;
    }
    const DWORD bytes = std::min<DWORD>(header->dwBytesRecorded, KARAOKE_BUFFER_BYTES);
    std::memset(m_abCurBlock, 0, sizeof m_abCurBlock);
    std::memcpy(m_abCurBlock, header->lpData, bytes);

    const size_t position = size_t(m_nCaptureBlocks) * 516;
    const size_t capacity = m_pSongSamples22.size();
    if (position < capacity)
        std::memcpy(m_pSongSamples22.data() + position, m_abCurBlock,
                    std::min<size_t>(516, capacity - position) * sizeof(short));

    short decimated[256];
    Decimate(decimated, m_abPrevBlock, m_abCurBlock);
    std::memcpy(header->lpData, decimated, sizeof decimated);
    header->dwBytesRecorded = sizeof decimated;
    std::memcpy(m_abPrevBlock, m_abCurBlock, sizeof m_abPrevBlock);

    const DWORD ring = DWORD(m_nSongSamples);
    if (m_bCaptureStarting && ring) {
        m_nReadPos = (m_nWritePos + ring - m_wReadLag) % ring;
        m_bCaptureStarting = FALSE;
    }
    if (m_bInBuffer)
        return;
    m_bInBuffer = TRUE;
    if (m_hWaveIn && ring) {
        const DWORD n = header->dwBytesRecorded / 2;
        const DWORD room = m_nWritePos > m_nReadPos ? ring - m_nWritePos + m_nReadPos : m_nReadPos - m_nWritePos;
        if (room < n) {
            EndRecording();
            return;
        }
        const DWORD first = std::min(n, ring - m_nWritePos);
        std::memcpy(m_pSongSamples.data() + m_nWritePos, decimated, first * sizeof(short));
        std::memcpy(m_pSongSamples.data(), decimated + first, (n - first) * sizeof(short));
        m_nCapturedSamples += n;
        m_nWritePos = (m_nWritePos + n) % ring;
        if (waveInAddBuffer(m_hWaveIn, header, sizeof *header) != MMSYSERR_NOERROR) {
            m_bInBuffer = FALSE;
            return;
        }
    }
    m_bInBuffer = FALSE;
    ++m_nCaptureBlocks;
}

void CKaraoke::StopCapture()
{
    CloseCaptureAndSave();
}

void CKaraoke::CloseCaptureAndSave()
{
    if (!m_hWaveIn)
        return;
    CloseWaveIn();
    TrimRecording();
    SaveRecording();
}

BOOL CKaraoke::SaveRecording()
{
    CWaveTreatment wave(m_wfCapture22);
    return wave.SaveWave(m_strRecordingFile, m_pSongSamples22.data(), int(m_pSongSamples22.size()));
}

void CKaraoke::TrimRecording()
{
    const DWORD ring = DWORD(m_nSongSamples);
    if (!ring || m_pSongSamples.empty())
        return;
    DWORD recorded = (m_nWritePos + ring - m_nReadPos) % ring;
    m_nRecordedSamples = recorded;
    if (m_nReadPos == 0)
        return;
    if (recorded < 2205) {
        m_nRecordedSamples = 0;
    } else {
        m_nRecordedSamples = recorded - 2204;
        m_nWritePos = (m_nWritePos + ring - 2204) % ring;
        if (m_nWritePos == 0)
            m_nWritePos = ring;
        std::rotate(m_pSongSamples.begin(), m_pSongSamples.begin() + m_nReadPos, m_pSongSamples.end());
    }
    m_nReadPos = 0;
    m_nWritePos = 0;
}

void CKaraoke::EndRecording()
{
    CCursor::Hide();
    m_strRecordingFile = GetRecordingFile();
    StopCapture();
    StopAllSounds();
    if (m_pVideo)
        m_pVideo->Close();
    StopGameTimer();
    CCursor::SetSystemCursor(4);
    RedrawBackground(m_rcLyrics, FALSE);
    ConnectDirectSound();
    for (CImageButton* button : {m_pBtnStop, m_pBtnFrench, m_pBtnRecord}) {
        button->EnableClickSound(TRUE);
        button->EnableHoverSound(TRUE);
    }
    PutCursorBack();
    HideRecordPictures();
    ShowPicture(m_imgPlacePicture);
    const int world = GetCurrentWorld();
    if (world != 2 && world != 3) {
        ShowPicture(m_imgJauge);
        PaintIntoBackground(m_imgJauge, 0, 361);
        if (m_imgJaugeFace1.IsOpen())
            ShowImageAt(&m_imgJaugeFace1, m_ptJaugeBody.x + 23, m_ptJaugeBody.y - 80, 0, nullptr);
    }
    MuteBetweenSentences(m_pSongSamples.data(), m_pSongSamples22.data());
    short note = 0;
    const BOOL scored = HasEngine();
    if (scored)
        ScoreSong(note);
    SaveRecording();
    m_bInBuffer = FALSE;
    if (world == 2)
        ShowCityGauge(m_imgCloun1, m_aptCloun, note);
    else if (world == 3)
        ShowWorldGauge(m_imgBirdNoel, m_aimgBranchNoel, note, TRUE);
    else
        ShowHomeGauge(m_imgJaugeFace1, note);
    // Without the kit nothing heard the child: a 0 would stand for a song never judged.
    if (scored) {
        g_history.SetKaraokeDate(g_currentPlace);
        g_history.SetKaraokeScore(g_currentPlace, note);
    }
    SetSongButtons(m_pBtnPlay, m_pBtnListen, m_pBtnStudio, 0);
    m_bRecording = FALSE;
    m_bBackgroundDirty = TRUE;
    if (m_pMenu)
        m_pMenu->Enable();
    CCursor::SetImageCursor(0);
    CCursor::Show();
}
