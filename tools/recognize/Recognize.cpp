// recognize [--us] WAV WORD...: hears a recorded answer the way the program hears the
// child. The speech kit is loaded from the program's folder through the recognizer, the
// words become one vocabulary, and the WAVE file (any PCM rate; the capture converts it
// to 11,025 Hz 16-bit mono) is played into the headless microphone while the recognizer
// listens through wave input, its buffers travelling through a window's message queue.
// The last line printed is "index=I word=W raw=S note=N": the index of the recognized
// word in the list (65535 for none), the word or "-", the kit's raw score and the note
// on the classic scale. "--us" listens in American English, else British English.
// Exits with 1 when the file or the kit cannot be used, 2 on a usage error.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/LernoutHauspie.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/User.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"

namespace {

const WORD kRecognizerCommandId = 1964;
const WORD kWaveInCommandId = 1966;
// One step of the headless clock: 880 output frames are 220 capture samples, one buffer.
const DWORD kStepFrames = 880;
const DWORD kStepMs = 20;
// Listening starts before the answer, and the end of speech needs the reaction time of
// silence after it.
const DWORD kLeadMs = 500;
const DWORD kTailMs = 3000;

LONG s_buffersSeen = 0;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == GetWaveInCommandId() && g_pRecognizer) {
        ++s_buffersSeen;
        g_pRecognizer->BufferProcessing(reinterpret_cast<WAVEHDR*>(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The length in ms of a PCM WAVE file; false with a reason when it is not one.
bool ReadWaveLength(const std::string& path, DWORD& milliseconds, std::string& reason)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot be opened";
        return false;
    }
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        reason = "is not a RIFF WAVE file";
        return false;
    }
    DWORD bytesPerSecond = 0;
    bool pcm = false;
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) {
            reason = "has no data chunk";
            return false;
        }
        const DWORD size = chunk[4] | (chunk[5] << 8) | (chunk[6] << 16) | (DWORD(chunk[7]) << 24);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16] = {};
            if (size < 16 || !in.read(reinterpret_cast<char*>(format), 16)) {
                reason = "has a damaged format chunk";
                return false;
            }
            pcm = (format[0] | (format[1] << 8)) == WAVE_FORMAT_PCM;
            bytesPerSecond = format[8] | (format[9] << 8) | (format[10] << 16) | (DWORD(format[11]) << 24);
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!pcm || bytesPerSecond == 0) {
                reason = "is not PCM";
                return false;
            }
            milliseconds = DWORD(ULONGLONG(size) * 1000 / bytesPerSecond);
            return true;
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
}

// Moves the headless clock one step and lets the main window hand the buffer over; false
// when no buffer came: the recognizer has closed its input, and more sound is not heard.
bool Step(std::vector<SHORT>& scratch, LONG& expected)
{
    HeadlessAudioRender(scratch.data(), kStepFrames);
    ++expected;
    const DWORD begin = GetTickCount();
    MSG message;
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // The capture thread posts each buffer a moment later; a buffer that never comes
        // (the recognizer closed its input) must not hold the clock.
        if (s_buffersSeen >= expected || GetTickCount() - begin > 1000)
            break;
        Sleep(1);
    }
    if (s_buffersSeen < expected) {
        expected = s_buffersSeen;
        return false;
    }
    return true;
}

void Usage()
{
    std::fprintf(stderr, "usage: recognize [--us] WAV WORD...\n");
}

}  // namespace

int main(int argc, char** argv)
{
    int next = 1;
    bool american = false;
    if (next < argc && std::strcmp(argv[next], "--us") == 0) {
        american = true;
        ++next;
    }
    if (argc - next < 2) {
        Usage();
        return 2;
    }
    const std::string wave = argv[next++];
    std::vector<std::string> words(argv + next, argv + argc);
    for (const std::string& w : words)
        if (w.empty()) {
            std::fprintf(stderr, "recognize: a word may not be empty\n");
            return 2;
        }

    DWORD waveMs = 0;
    std::string reason;
    if (!ReadWaveLength(wave, waveMs, reason)) {
        std::fprintf(stderr, "recognize: %s %s\n", wave.c_str(), reason.c_str());
        return 1;
    }
    std::error_code error;
    const std::string wavePath = WinPathFromHost(std::filesystem::absolute(wave, error).string());

    if (!AudioSelectBackend(AUDIO_BACKEND_HEADLESS)) {
        std::fprintf(stderr, "recognize: the headless sound device cannot be used\n");
        return 1;
    }
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.lpszClassName = "RecognizeMainWindow";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "RecognizeMainWindow", "recognize", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "recognize: no window for the capture's messages\n");
        return 1;
    }

    SetRecognizerCommandId(kRecognizerCommandId);
    SetWaveInCommandId(kWaveInCommandId);
    CLernoutHauspie* recognizer = new CLernoutHauspie;
    SetGlobalRecognizer(recognizer);
    int result = 0;
    CRecognitionVocabulary vocabulary("Recognize");
    for (const std::string& w : words)
        vocabulary.Add(w.c_str());

    if (!recognizer->Connect("Tovi", window, kRecognizerCommandId, american ? 1 : 0)) {
        std::fprintf(stderr, "recognize: the speech kit in the program's folder could not be connected\n");
        result = 1;
    } else {
        // The profile's defaults.
        recognizer->SetTolerance(100);
        recognizer->SetAccuracy(50);
        recognizer->SetReacTime(500);
        recognizer->SetAudioSource(nullptr);
        recognizer->Init();
        if (!recognizer->Define(&vocabulary, nullptr) || !recognizer->Enable(&vocabulary)) {
            std::fprintf(stderr, "recognize: the words could not be given to the speech kit\n");
            result = 1;
        } else if (!recognizer->StartListening()) {
            std::fprintf(stderr, "recognize: listening could not start\n");
            result = 1;
        } else {
            std::vector<SHORT> scratch(kStepFrames * 2);
            LONG expected = s_buffersSeen;
            for (DWORD t = 0; t < kLeadMs; t += kStepMs)
                if (!Step(scratch, expected))
                    break;
            if (!HeadlessAudioFeedCaptureFile(wavePath.c_str())) {
                std::fprintf(stderr, "recognize: %s cannot be read as sound\n", wave.c_str());
                result = 1;
            } else {
                for (DWORD t = 0; t < waveMs + kTailMs && !recognizer->HasResult(); t += kStepMs)
                    if (!Step(scratch, expected))
                        break;
            }
            recognizer->StopListening();
        }
        recognizer->Disable(&vocabulary);
        recognizer->Undefine(&vocabulary);
    }

    if (result == 0) {
        const WORD index = recognizer->GetWordIndex();
        const bool found = index != RECOGNITION_NO_WORD && index < words.size();
        std::printf("index=%u word=%s raw=%d note=%d\n", unsigned(index), found ? words[index].c_str() : "-",
                    int(recognizer->GetRawScore()), int(recognizer->GetNote()));
    }
    recognizer->Disconnect();
    SetGlobalRecognizer(nullptr);
    delete recognizer;
    DestroyWindow(window);
    return result;
}
