// The recognizer's audio path: wave input, the hand-over of buffers to the main thread,
// the ring of recent sound, the record file, and the capture-source data.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Communs/Classes/FileHelpers.h"
#include "app/services/Trace.h"
#include "media/CtrlStoringFile.h"
#include "media/DirectSoundCapture.h"
#include "media/LernoutHauspie.h"
#include "platform/ui/Message.h"

// One log source for the whole recognizer.
#undef TOVI_SOURCE_FILE
#define TOVI_SOURCE_FILE "LernoutHauspie.cpp"
#define LH_TRACE(...) TOVI_TRACE(2, __VA_ARGS__)

namespace {

void PutWord(BYTE* p, WORD value)
{
    p[0] = BYTE(value);
    p[1] = BYTE(value >> 8);
}

void PutDword(BYTE* p, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = BYTE(value >> (8 * i));
}

}  // namespace

BOOL CLernoutHauspie::StartRecognizer()
{
    if (!BeginRecording())
        return FALSE;
    m_lastResult = AsrRecSetMode(m_engine, ASRMODE_WAVE_INPUT, 0);
    m_recognitionMode = ASRMODE_WAVE_INPUT;
    if (m_lastResult != 0) {
        const ASRRESULT result = m_lastResult;
        StopRecognizer();
        LH_TRACE("StartRecognizer: asrRecSetMode = %d", int(result));
        return FALSE;
    }
    m_lastResult = AsrRecStart(m_engine, 0, 0);
    if (m_lastResult == 0) {
        m_recognizerStarted = TRUE;
        return TRUE;
    }
    LH_TRACE("StartRecognizer: asrRecStart = %d", int(m_lastResult));
    StopRecognizer();
    return FALSE;
}

void CLernoutHauspie::StopRecognizer()
{
    if (m_recognizerStarted) {
        m_lastResult = AsrStopRecognizer(m_engine);
        m_recognizerStarted = FALSE;
    }
    EndRecording();
}

BOOL CLernoutHauspie::BeginRecording()
{
    m_recordStart = 0;
    m_samplesAcquired = 0;
    if (!OpenWaveIn(m_waveInFormat))
        return FALSE;
    m_lastResult = AsrRecAcqOpen(m_engine, &m_waveInFormat, 0);
    if (m_lastResult != 0 && m_lastResult != ASRERR_ACQUISITION_OPEN) {
        LH_TRACE("BeginRecording:asrRecAcqOpen = %d", int(m_lastResult));
        StopRecognizer();
        return FALSE;
    }
    return TRUE;
}

BOOL CLernoutHauspie::OpenWaveIn(const WAVEFORMATEX& format)
{
    WAVEFORMATEX opened = {};
    opened.wFormatTag = format.wFormatTag;
    opened.nChannels = format.nChannels;
    opened.nSamplesPerSec = format.nSamplesPerSec;
    opened.nAvgBytesPerSec = format.nAvgBytesPerSec;
    opened.nBlockAlign = format.nBlockAlign;
    opened.wBitsPerSample = WORD(format.nBlockAlign * 8);
    opened.cbSize = 0;
    m_waveInFormat = opened;

    if (!m_pRing) {
        m_pRing.reset(new (std::nothrow) SHORT[kRingSamples]());
        if (!m_pRing) {
            LH_TRACE("OpenWaveIn: Erreur_Allocation_Memoire = %d", 0);
            return FALSE;
        }
    }
    const DWORD_PTR callback = reinterpret_cast<DWORD_PTR>(&CLernoutHauspie::WaveDataIn);
    const DWORD_PTR instance = reinterpret_cast<DWORD_PTR>(this);
    MMRESULT result = waveInOpen(&m_hWaveIn, WAVE_MAPPER, &m_waveInFormat, callback, instance, CALLBACK_FUNCTION);
    if (!m_hWaveIn)
        result = waveInOpen(&m_hWaveIn, WAVE_MAPPER, &m_waveInFormat, callback, instance, CALLBACK_FUNCTION);
    if (result != MMSYSERR_NOERROR && result != MMSYSERR_ALLOCATED) {
        m_hWaveIn = nullptr;
        LH_TRACE("OpenWaveIn: waveInOpen : err = %d", int(result));
        return FALSE;
    }
    if (!m_hWaveIn)
        return FALSE;
    if (!WaveAddBuffers(m_hWaveIn)) {
        CloseWaveIn();
        return FALSE;
    }
    result = waveInStart(m_hWaveIn);
    if (result != MMSYSERR_NOERROR) {
        LH_TRACE("OpenWaveIn: waveInStart failed, Res = %d", int(result));
        CloseWaveIn();
        return FALSE;
    }
    return TRUE;
}

BOOL CLernoutHauspie::WaveAddBuffers(HWAVEIN device)
{
    if (!m_pBufferData || !m_pHeaders)
        return FALSE;
    for (int i = 0; i < kWaveBufferCount; ++i) {
        WAVEHDR& header = m_pHeaders[i];
        header = WAVEHDR{};
        header.lpData = reinterpret_cast<LPSTR>(m_pBufferData.get() + i * kWaveBufferBytes);
        header.dwBufferLength = kWaveBufferBytes;
        MMRESULT result = waveInPrepareHeader(device, &header, sizeof(WAVEHDR));
        if (result != MMSYSERR_NOERROR) {
            LH_TRACE("WaveAddBuffers : Error_waveInPrepareHeader = %d\tHWAVEIN = %d", int(result),
                     int(reinterpret_cast<INT_PTR>(device)));
            return FALSE;
        }
        result = waveInAddBuffer(device, &header, sizeof(WAVEHDR));
        if (result != MMSYSERR_NOERROR) {
            LH_TRACE("WaveAddBuffers : Error_waveInAddBuffer = %d", int(result));
            return FALSE;
        }
    }
    return TRUE;
}

void CALLBACK CLernoutHauspie::WaveDataIn(HWAVEIN, UINT message, DWORD_PTR instance, DWORD_PTR header, DWORD_PTR)
{
    // The driver's thread: nothing but the post.
    if (message != WIM_DATA)
        return;
    const CLernoutHauspie* self = reinterpret_cast<const CLernoutHauspie*>(instance);
    if (!PostMessageA(self->m_hMainWnd, WM_COMMAND, MAKEWPARAM(GetWaveInCommandId(), 0), LPARAM(header)))
        LH_TRACE("WaveDataIn : PostMessage_Error = %d", int(GetLastError()));
}

BOOL CLernoutHauspie::IsOwnHeader(const WAVEHDR* header) const
{
    return m_pHeaders && header >= &m_pHeaders[0] && header < &m_pHeaders[kWaveBufferCount];
}

void CLernoutHauspie::BufferProcessing(WAVEHDR* header)
{
    if (!header)
        return;
    if (header == &m_captureNotice) {
        FeedCapturedBlocks();
        return;
    }
    // Only a buffer of the open device that the driver handed back: one of a device closed
    // since (or one the driver holds again) must not reach this turn.
    if (!IsOwnHeader(header) || !m_hWaveIn || !(header->dwFlags & WHDR_DONE) || (header->dwFlags & WHDR_INQUEUE))
        return;
    if (m_busy) {
        // Never keep a buffer back: the driver would run out of them.
        const MMRESULT result = waveInAddBuffer(m_hWaveIn, header, sizeof(WAVEHDR));
        if (result != MMSYSERR_NOERROR)
            LH_TRACE("OnWaveIn : waveInAddBuffer_Error = %d", int(result));
        return;
    }
    m_busy = 1;

    const DWORD bytes = std::min(header->dwBytesRecorded, header->dwBufferLength);
    m_lastResult = AsrRecAcqWaveBuffer(m_engine, header->lpData, bytes);
    // A buffer the engine refuses is still sound of this turn: it goes to the ring and back
    // to the driver like any other.
    if (m_lastResult != 0)
        LH_TRACE("BufferProcessing: asrRecAcqWaveBuffer_Error %d", int(m_lastResult));

    const DWORD samples = bytes / 2;
    if (m_recordingActive && m_hWaveIn) {
        // Room up to the utterance's start; the write position never reaches it, so that
        // equal positions always mean an empty recording.
        const DWORD room = m_writePosition >= m_recordStart ? kRingSamples - m_writePosition + m_recordStart
                                                            : m_recordStart - m_writePosition;
        if (room <= samples) {
            StopRecognizer();
            m_busy = 0;
            return;
        }
    }
    if (!m_hWaveIn) {
        // The engine's callbacks ended the turn meanwhile.
        m_busy = 0;
        return;
    }
    const SHORT* in = reinterpret_cast<const SHORT*>(header->lpData);
    const DWORD first = std::min(samples, kRingSamples - m_writePosition);
    memcpy(m_pRing.get() + m_writePosition, in, first * sizeof(SHORT));
    memcpy(m_pRing.get(), in + first, (samples - first) * sizeof(SHORT));
    m_samplesAcquired += samples;
    m_writePosition = (m_writePosition + samples) % kRingSamples;

    const MMRESULT result = waveInAddBuffer(m_hWaveIn, header, sizeof(WAVEHDR));
    if (result != MMSYSERR_NOERROR)
        LH_TRACE("OnWaveIn : waveInAddBuffer_Error = %d", int(result));
    m_busy = 0;
}

void CLernoutHauspie::CloseWaveIn()
{
    if (!m_hWaveIn)
        return;
    HWAVEIN device = m_hWaveIn;
    m_hWaveIn = nullptr;
    waveInReset(device);
    for (int i = 0; i < kWaveBufferCount; ++i)
        waveInUnprepareHeader(device, &m_pHeaders[i], sizeof(WAVEHDR));
    const DWORD begin = GetTickCount();
    MMRESULT result;
    for (int attempt = 0; (result = waveInClose(device)) == WAVERR_STILLPLAYING; ++attempt) {
        if (GetTickCount() - begin >= 10000 || attempt >= 1000)
            break;
        Sleep(10);
    }
    LH_TRACE("CloseWaveIn : wavErr = %d", int(result));
    RemoveQueuedBuffers();
}

// The driver hands every buffer back before the device closes; the posts it made are
// still waiting in the main window's queue and must not reach the next turn.
void CLernoutHauspie::RemoveQueuedBuffers()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, MM_WIM_OPEN, MM_WIM_DATA, PM_REMOVE)) {
    }
    if (!m_hMainWnd)
        return;
    std::vector<MSG> others;
    while (PeekMessageA(&message, m_hMainWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        if (LOWORD(message.wParam) == GetWaveInCommandId() &&
            IsOwnHeader(reinterpret_cast<const WAVEHDR*>(message.lParam)))
            continue;
        others.push_back(message);
    }
    for (const MSG& m : others)
        PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
}

void CLernoutHauspie::EndRecording()
{
    if (!m_hWaveIn)
        return;
    m_recordingActive = FALSE;
    CloseWaveIn();
    m_lastResult = AsrEndAcquisition(m_engine);
    ExtractRecording();
    if (m_recordToFile)
        StoringWaveFile();
}

void CLernoutHauspie::ExtractRecording()
{
    const DWORD ring = kRingSamples;
    if (m_pRing && m_recordStart != 0) {
        DWORD length = (m_writePosition + ring - m_recordStart) % ring;
        if (length > kTailSamples) {
            // The last 0.2 s is the silence that ended the utterance.
            length -= kTailSamples;
            m_writePosition = (m_writePosition + ring - kTailSamples) % ring;
            if (m_writePosition == 0)
                m_writePosition = ring;
            SHORT* samples = m_pRing.get();
            if (m_recordStart >= m_writePosition) {
                std::vector<SHORT> wrapped(samples, samples + m_writePosition);
                memmove(samples, samples + m_recordStart, (ring - m_recordStart) * sizeof(SHORT));
                memcpy(samples + (ring - m_recordStart), wrapped.data(), wrapped.size() * sizeof(SHORT));
            } else {
                memmove(samples, samples + m_recordStart, (m_writePosition - m_recordStart) * sizeof(SHORT));
            }
        } else {
            length = 0;
        }
        m_recordLength = length;
        m_recordStart = 0;
        m_writePosition = 0;
    } else if (m_speechStarted) {
        // The speech began with the turn's first sound: the ring holds it from its start.
        m_recordLength = (m_writePosition + ring - m_recordStart) % ring;
    } else {
        // No speech came: the ring holds only the line's noise, which must not replace
        // the take kept under this name.
        m_recordLength = 0;
    }
}

BOOL CLernoutHauspie::StoringWaveFile()
{
    m_recordFileExisted = 0;
    m_formerSize = 0;
    // A short utterance (a cough, a click) stores nothing and keeps the recording made
    // before under that name.
    if (m_recordFile.IsEmpty() || !m_pRing || m_recordLength == 0)
        return FALSE;
    if (FileExists(m_recordFile)) {
        m_recordFileExisted = 1;
        m_formerSize = GetFileLength(m_recordFile);
    }
    MakeRecordingsFolderFor(m_recordFile);
    CCtrlStoringFile quota;
    DWORD fileLength = 0;
    bool noRoom = false;
    if (WriteRecordFile(m_recordFile, fileLength, noRoom)) {
        if (m_recordFileExisted)
            quota.SubtractStoredSize(m_formerSize);
        quota.AddStoredSize(fileLength);
        return TRUE;
    }
    // A write that failed after the file opened removed it, and the recording it
    // replaced with it; a file that would not open is still there.
    if (m_recordFileExisted && !FileExists(m_recordFile))
        quota.SubtractStoredSize(m_formerSize);
    LH_TRACE("StoringWaveFile sur %s", m_recordFile.GetString());
    // Room is made only when the disk had none: a missing folder or a read-only file
    // would cost the child's oldest recordings for nothing.
    if (!noRoom)
        return FALSE;
    ULONGLONG freed = 0;
    const ULONGLONG needed = ULONGLONG(m_recordLength) * 2 + 44;
    // The quota keeper lowers the total by what it frees.
    if (quota.DeleteOldestFiles(needed, freed) && WriteRecordFile(m_recordFile, fileLength, noRoom)) {
        quota.AddStoredSize(fileLength);
        return TRUE;
    }
    return FALSE;
}

// Writes the header and the utterance; a file that cannot be written whole is deleted.
BOOL CLernoutHauspie::WriteRecordFile(const CString& name, DWORD& fileLength, bool& noRoom)
{
    noRoom = false;
    CFile file;
    CFileException openError;
    try {
        if (!file.Open(name, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &openError)) {
            noRoom = IsLackOfRoom(openError);
            return FALSE;
        }
        const DWORD dataLength = m_recordLength * 2;
        if (!WriteHeaderWave(file, dataLength, m_waveInFormat, fileLength, &noRoom)) {
            file.Abort();
            DeleteFileA(name);
            return FALSE;
        }
        file.Write(m_pRing.get(), dataLength);
        file.Close();
        return TRUE;
    } catch (CFileException* error) {
        noRoom = IsLackOfRoom(*error);
        error->Delete();
        file.Abort();
        DeleteFileA(name);
        return FALSE;
    }
}

BOOL CLernoutHauspie::WriteHeaderWave(CFile& file, DWORD dataLength, const WAVEFORMATEX& format, DWORD& fileLength,
                                      bool* noRoom)
{
    BYTE header[44];
    memcpy(header, "RIFF", 4);
    PutDword(header + 4, dataLength + 36);
    memcpy(header + 8, "WAVEfmt ", 8);
    PutDword(header + 16, 16);
    PutWord(header + 20, format.wFormatTag);
    PutWord(header + 22, format.nChannels);
    PutDword(header + 24, format.nSamplesPerSec);
    PutDword(header + 28, format.nAvgBytesPerSec);
    PutWord(header + 32, format.nBlockAlign);
    PutWord(header + 34, WORD(format.nBlockAlign * 8));
    memcpy(header + 36, "data", 4);
    PutDword(header + 40, dataLength);
    fileLength = dataLength + 44;
    try {
        file.Write(header, sizeof(header));
    } catch (CFileException* error) {
        if (noRoom)
            *noRoom = IsLackOfRoom(*error);
        error->Delete();
        LH_TRACE("WriteHeaderWave : erreur = %d", 0);
        return FALSE;
    }
    return dataLength != 0;
}

int CLernoutHauspie::CaptureDataCallback(void* instance, void* part1, DWORD length1, void* part2, DWORD length2)
{
    // The source's timer thread: copy the data and let the main thread feed the kit.
    CLernoutHauspie* self = static_cast<CLernoutHauspie*>(instance);
    if (!self)
        return 0;
    std::vector<BYTE> block;
    try {
        block.resize(size_t(length1) + length2);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (length1)
        memcpy(block.data(), part1, length1);
    if (length2)
        memcpy(block.data() + length1, part2, length2);
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(self->m_captureLock);
        self->m_capturedBlocks.push_back(std::move(block));
        post = !self->m_captureNoticePosted;
        self->m_captureNoticePosted = TRUE;
    }
    if (post && !PostMessageA(self->m_hMainWnd, WM_COMMAND, MAKEWPARAM(GetWaveInCommandId(), 0),
                              LPARAM(&self->m_captureNotice))) {
        std::lock_guard<std::mutex> lock(self->m_captureLock);
        self->m_captureNoticePosted = FALSE;
    }
    return 0;
}

void CLernoutHauspie::FeedCapturedBlocks()
{
    std::vector<std::vector<BYTE>> blocks;
    {
        std::lock_guard<std::mutex> lock(m_captureLock);
        blocks.swap(m_capturedBlocks);
        m_captureNoticePosted = FALSE;
    }
    for (const std::vector<BYTE>& block : blocks) {
        m_lastResult = AsrRecStart(m_engine, 0, 0);
        m_lastResult = AsrRecAcqWaveBuffer(m_engine, block.data(), DWORD(block.size()));
    }
}
