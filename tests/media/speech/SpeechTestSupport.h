// What the speech tests share: private folders (a kit copy, a registry store), a
// recognizer that finds the kit in such a folder, a main window that hands captured
// buffers to it, the headless clock that drives capture, and speech made by espeak-ng
// and sox.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "media/LernoutHauspie.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/User.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"

namespace speechtest {

inline std::string MakeTempFolder(const char* tag)
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + tag + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return std::string();
    return pattern;
}

inline std::string ReadFileBytes(const std::string& path)
{
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buffer[8192];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        fclose(f);
    }
    return text;
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (FILE* f = fopen(path.c_str(), "wb")) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
}

// The Windows form of a host folder, with its trailing backslash.
inline CString WinFolder(const std::string& hostFolder)
{
    std::string win = WinPathFromHost(hostFolder);
    if (win.empty() || win.back() != '\\')
        win += '\\';
    return CString(win.c_str());
}

// A folder that is removed with everything in it.
class CTempFolder {
public:
    explicit CTempFolder(const char* tag) : m_path(MakeTempFolder(tag)) {}
    ~CTempFolder()
    {
        if (!m_path.empty()) {
            std::error_code error;
            // Read-only folders made by a test must not stop the clean-up.
            std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
            for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
                 it != std::filesystem::recursive_directory_iterator(); it.increment(error))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, error);
            std::filesystem::remove_all(m_path, error);
        }
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    CString Win() const { return WinFolder(m_path); }

private:
    std::string m_path;
};

// A program folder holding a copy of the built kit under the file name of a version.
inline bool CopyKit(const std::string& folder, const std::string& relativeName)
{
    const std::string source = std::string(TOVI_BINARY_DIR) + "/bin/asr32313.so";
    const std::string target = folder + "/" + relativeName;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
    return std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
}

// The registry store of one test, in its own folder.
class CRegistryRoot {
public:
    CRegistryRoot() : m_folder("speech-registry")
    {
        const char* old = getenv("TOVI_REGISTRY_ROOT");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv("TOVI_REGISTRY_ROOT", m_folder.Path().c_str(), 1);
    }
    ~CRegistryRoot()
    {
        if (m_hadOld)
            setenv("TOVI_REGISTRY_ROOT", m_old.c_str(), 1);
        else
            unsetenv("TOVI_REGISTRY_ROOT");
    }
    const std::string& Path() const { return m_folder.Path(); }
    std::string MachineFolder() const { return m_folder.Path() + "/machine"; }

private:
    CTempFolder m_folder;
    std::string m_old;
    bool m_hadOld = false;
};

// The recognizer of the program, finding the kit in a folder of the test's own.
class CTestRecognizer : public CLernoutHauspie {
public:
    explicit CTestRecognizer(CString programDirectory) : m_programDirectory(programDirectory) {}
    BOOL IsRecordingToFile() const { return m_recordToFile; }
    CString GetRecordFileName() const { return m_recordFileName; }
    BOOL IsListening() const { return m_listening; }
    short Tolerance() const { return m_tolerance; }
    short Accuracy() const { return m_accuracy; }
    short ReactionTime() const { return m_reactionTime; }

protected:
    CString GetProgramDirectory() const override { return m_programDirectory; }

private:
    CString m_programDirectory;
};

// The main window's part in capture: WM_COMMAND with the wave-in id goes to the recognizer.
class CTestMainWindow {
public:
    static const WORD kRecognizerId = 1964;
    static const WORD kWaveInId = 1966;

    CTestMainWindow()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.lpszClassName = "SpeechTestMainWindow";
        RegisterClassA(&windowClass);
        m_window = CreateWindowExA(0, "SpeechTestMainWindow", "test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
        SetRecognizerCommandId(kRecognizerId);
        SetWaveInCommandId(kWaveInId);
        s_buffers = 0;
    }
    ~CTestMainWindow()
    {
        DestroyWindow(m_window);
        SetGlobalRecognizer(nullptr);
    }
    HWND Handle() const { return m_window; }
    static long Buffers() { return s_buffers; }

    // Dispatches what waits; then, until 'buffers' buffers were handed over or a second
    // of real time passed, what arrives. Real time: a test may have stopped the clock
    // of the layer.
    static void PumpUntil(long buffers)
    {
        const auto begin = std::chrono::steady_clock::now();
        MSG message;
        for (;;) {
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            if (s_buffers >= buffers || std::chrono::steady_clock::now() - begin > std::chrono::seconds(1))
                return;
            Sleep(1);
        }
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND && LOWORD(wParam) == GetWaveInCommandId() && g_pRecognizer) {
            ++s_buffers;
            g_pRecognizer->BufferProcessing(reinterpret_cast<WAVEHDR*>(lParam));
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
    static inline long s_buffers = 0;
};

// The headless microphone, one 20 ms buffer (880 output frames, 220 capture samples) a step.
class CHeadlessCapture {
public:
    static const DWORD kStepFrames = 880;
    static const DWORD kStepSamples = 220;

    CHeadlessCapture() : m_scratch(kStepFrames * 2) {}

    static WAVEFORMATEX SpeechFormat()
    {
        WAVEFORMATEX format = {};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = 11025;
        format.nAvgBytesPerSec = 22050;
        format.nBlockAlign = 2;
        format.wBitsPerSample = 16;
        return format;
    }
    static void Feed(const std::vector<int16_t>& samples)
    {
        const WAVEFORMATEX format = SpeechFormat();
        HeadlessAudioFeedCapture(&format, samples.data(), DWORD(samples.size() * 2));
    }
    // Moves the clock one step without handing anything over.
    void Advance() { HeadlessAudioRender(m_scratch.data(), kStepFrames); }
    // One step, then the buffer it filled reaches the recognizer.
    void Step()
    {
        Advance();
        m_expected = std::max(m_expected, CTestMainWindow::Buffers()) + 1;
        CTestMainWindow::PumpUntil(m_expected);
        if (CTestMainWindow::Buffers() < m_expected)
            m_expected = CTestMainWindow::Buffers();
    }

private:
    std::vector<SHORT> m_scratch;
    long m_expected = 0;
};

// 16-bit samples of the data chunk of a RIFF WAVE file.
inline std::vector<int16_t> ReadWaveSamples(const std::string& path)
{
    const std::string data = ReadFileBytes(path);
    std::vector<int16_t> samples;
    size_t position = 12;
    while (position + 8 <= data.size()) {
        uint32_t size;
        memcpy(&size, data.data() + position + 4, 4);
        if (data.compare(position, 4, "data") == 0) {
            const size_t n = std::min<size_t>(size, data.size() - position - 8) / 2;
            samples.resize(n);
            memcpy(samples.data(), data.data() + position + 8, n * 2);
            break;
        }
        position += 8 + size + (size & 1);
    }
    return samples;
}

// espeak-ng says the text and sox makes it 11,025 Hz 16-bit mono. The texts and options
// are the tests' own fixed strings.
inline std::vector<int16_t> Speak(const std::string& folder, const char* voice, const char* text,
                                  const char* options = "")
{
    const std::string raw = folder + "/say.wav", converted = folder + "/say11.wav";
    const std::string say = std::string("espeak-ng -v ") + voice + " " + options + " -w '" + raw + "' '" + text +
                            "' 2>/dev/null";
    const std::string convert = "sox -R '" + raw + "' -r 11025 -b 16 -c 1 '" + converted + "' 2>/dev/null";
    if (system(say.c_str()) != 0 || system(convert.c_str()) != 0)
        return {};
    return ReadWaveSamples(converted);
}

// Silence with a little line noise (a microphone is never digitally silent), the speech,
// then silence again; the noise comes from a fixed seed.
inline std::vector<int16_t> WithSilence(const std::vector<int16_t>& speech, size_t before, size_t after,
                                        uint32_t seed = 12345)
{
    std::vector<int16_t> audio(before, 0);
    audio.insert(audio.end(), speech.begin(), speech.end());
    audio.resize(audio.size() + after, 0);
    for (auto& v : audio) {
        seed = seed * 1103515245u + 12345u;
        const int noise = int((seed >> 16) % 41) - 20;
        v = int16_t(std::max(-32768, std::min(32767, v + noise)));
    }
    return audio;
}

// True when 'part' occurs in 'whole' as one contiguous run; 'at' gets its start.
inline bool IsContiguousPart(const std::vector<int16_t>& part, const std::vector<int16_t>& whole, size_t& at)
{
    if (part.empty() || part.size() > whole.size())
        return false;
    for (size_t start = 0; start + part.size() <= whole.size(); ++start) {
        if (std::memcmp(whole.data() + start, part.data(), part.size() * 2) == 0) {
            at = start;
            return true;
        }
    }
    return false;
}

}  // namespace speechtest

namespace speechtest {

// A recognizer connected to a private copy of the kit, listening through the headless
// microphone, with a registry store of its own.
class CConnectedRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_HEADLESS));
        HeadlessAudioReset();
        ASSERT_FALSE(m_program.Path().empty());
        ASSERT_TRUE(CopyKit(m_program.Path(), "asr32313.so"));
        std::filesystem::create_directories(m_program / "Asr1600");
        m_recognizer = std::make_unique<CTestRecognizer>(m_program.Win());
        SetGlobalRecognizer(m_recognizer.get());
        ASSERT_TRUE(m_recognizer->Connect("Tovi", m_window.Handle(), CTestMainWindow::kRecognizerId, Language()));
        // The profile's defaults.
        m_recognizer->SetTolerance(100);
        m_recognizer->SetAccuracy(50);
        m_recognizer->SetReacTime(500);
        m_recognizer->SetAudioSource(nullptr);
        m_recognizer->Init();
    }
    void TearDown() override
    {
        if (m_recognizer)
            m_recognizer->Disconnect();
        SetGlobalRecognizer(nullptr);
        m_recognizer.reset();
        HeadlessAudioReset();
    }
    virtual int Language() const { return 0; }

    // One turn as the games run it: one word expected, listening until the recognizer has
    // a result or the time-out; 'heard' is fed to the microphone once listening started.
    struct Turn {
        BOOL hasResult;
        WORD index;
        short note;
        short raw;
    };
    Turn ListenForWord(const char* word, const std::vector<int16_t>& heard, DWORD timeoutMs = 5000,
                       const char* transcription = nullptr)
    {
        CRecognitionVocabulary words("ListenWords");
        CRecognitionVocabulary transcriptions("ListenTranscriptions");
        words.Add(word);
        if (transcription)
            transcriptions.Add(transcription);
        EXPECT_TRUE(m_recognizer->Define(&words, transcription ? &transcriptions : nullptr));
        EXPECT_TRUE(m_recognizer->Enable(&words));
        EXPECT_TRUE(m_recognizer->StartListening());
        CHeadlessCapture::Feed(heard);
        for (DWORD t = 0; t < timeoutMs && !m_recognizer->HasResult(); t += 20)
            m_capture.Step();
        m_recognizer->StopListening();
        Turn turn = {m_recognizer->HasResult(), m_recognizer->GetWordIndex(), m_recognizer->GetNote(),
                     m_recognizer->GetRawScore()};
        m_recognizer->Disable(&words);
        m_recognizer->Undefine(&words);
        // What the turn did not hear is not heard by the next one.
        HeadlessAudioReset();
        return turn;
    }
    // The judgement of the games: the expected word with a note of at least 11.
    static bool Accepted(const Turn& turn) { return turn.index == 0 && turn.note >= 11; }

    CRegistryRoot m_registry;
    CTempFolder m_program{"speech-program"};
    CTestMainWindow m_window;
    CHeadlessCapture m_capture;
    std::unique_ptr<CTestRecognizer> m_recognizer;
};

}  // namespace speechtest
