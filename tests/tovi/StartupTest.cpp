// Start-up and shut-down of the course program on the headless backends: a course tree
// in a temporary folder, failures put in its way, and what each start shows, traces,
// makes and leaves behind.
#include "app/Tovi.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "app/ScreenTable.h"
#include "app/services/Globals.h"
#include "app/services/Trace.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "content/Vocabulary.h"
#include "display/DirectDraw.h"
#include "display/ImageButton.h"
#include "media/CtrlStoringFile.h"
#include "media/LernoutHauspie.h"
#include "media/MixerMor.h"
#include "media/Recognition.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ddraw/DDraw.h"
#include "platform/ui/Desktop.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"
#include "tests/Communs/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Every trace line of the run, text only.
std::vector<std::string>& TraceLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void RecordTrace(int, const char*, int, const char* text)
{
    TraceLines().push_back(text ? text : "");
}

bool Traced(const std::string& text)
{
    for (const std::string& line : TraceLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// The screens the navigator asked the table for.
std::vector<std::string>& Built()
{
    static std::vector<std::string> built;
    return built;
}

CScreen* MakeIntroduction(CScreen* owner, int kind, CString name, CString text)
{
    Built().push_back(std::string(name) + " " + std::to_string(kind));
    return new CScreen(owner, kind, name, text);
}

// A recognizer that looks for the speech kit in a folder of the test's own.
class CFolderRecognizer : public CLernoutHauspie {
public:
    explicit CFolderRecognizer(CString folder) : m_folder(folder) {}

protected:
    CString GetProgramDirectory() const override { return m_folder; }

private:
    CString m_folder;
};

// The application with its start-up state in view.
class CStartupApp : public CTovi {
public:
    using CTovi::m_desktopFailed;
    using CTovi::m_hMutex;
    using CTovi::m_mixerSaved;
    using CTovi::m_pCapture;
    using CTovi::m_pDisplay;
    using CTovi::m_pMainWindow;
    using CTovi::m_pRecognizer;

    CString kitFolder;

protected:
    CLernoutHauspie* CreateRecognizer() override { return new CFolderRecognizer(kitFolder); }
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The texts of the messages file; each names its key so that a test sees which was shown.
const char* const kMessages =
    "[DDrawMessage]\r\nDDrawMessage1=depth 1\r\nDDRAWMessage2=connection 2\r\n"
    "[CDMessage]\r\nCDMessage1=standard disc\r\nCDMessage2=lesson disc\r\nCDMessage3=no disc 3\r\n"
    "[DSOUNDMessage]\r\nDSOUNDMessage1=sound 1\r\n"
    "[ACTIONMessage]\r\nACTIONMessage=act\r\n";

class Startup : public ::testing::Test {
public:
    void SetUp() override
    {
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        m_previous = buffer;
        for (const char* folder : {"bin", "hd/Common", "hd/Identification/_File", "main", "lesson", "kit", "registry", "run"})
            fs::create_directories(m_root.Host(folder));
        fs::permissions(m_root.Host("run"), fs::perms::owner_all, fs::perm_options::replace);
        ASSERT_EQ(chdir(m_root.Host("bin").c_str()), 0);
        setenv("TOVI_HEADLESS", "1", 1);
        setenv("TOVI_AUDIO_MIXER", "software", 1);
        setenv("TOVI_REGISTRY_ROOT", m_root.Host("registry").c_str(), 1);
        // The single-instance mutex of this test only: tests run side by side.
        const char* runtime = getenv("XDG_RUNTIME_DIR");
        m_hadRuntime = runtime != nullptr;
        if (runtime)
            m_runtime = runtime;
        setenv("XDG_RUNTIME_DIR", m_root.Host("run").c_str(), 1);
        AudioSelectBackend(AUDIO_BACKEND_HEADLESS);
        DirectDrawSetTestFaults(nullptr);
        HeadlessReset();
        SetRecognizerCommandId(0);
        SetWaveInCommandId(0);
        SetGlobalRecognizer(nullptr);
        CImageButton::SetCommandID(0);
        SetCurrentWorld(1);
        g_history.SetChild(CChildProfile());
        ClearScreenClasses();
        RegisterScreenClass("introduction", &MakeIntroduction);
        Built().clear();
        TraceLines().clear();

        profile = {{"LEVEL", "1"}, {"PATHMAIN", m_root.Win("main")}, {"PATHLESSON", m_root.Win("lesson")},
                   {"PATHHD", m_root.Win("hd")}, {"LOC", "fr"}, {"STORINGSIZE", "30"}, {"RECVOLUME", "-1"},
                   {"OUTVOLUME", "-1"}};
        engine = "none";
        source = "default";
        Write("hd/Common/Common_fr.ini", kMessages);
        Write("main/ChangeCD_Standard.ini", "[CD]\r\nNAME=Standard\r\n");
        Write("lesson/ChangeCD_Lesson.ini", "[CD]\r\nNAME=Lesson\r\n");
    }

    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
        if (m_heldMutex) {
            CloseHandle(m_heldMutex);
            m_heldMutex = nullptr;
        }
        DirectDrawSetTestFaults(nullptr);
        AudioSelectBackend(AUDIO_BACKEND_HEADLESS);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_VIDEODRIVER");
        ClearScreenClasses();
        SetCurrentWorld(1);
        g_history.SetChild(CChildProfile());
        HeadlessReset();
        if (m_hadRuntime)
            setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(chdir(m_previous.c_str()), 0);
    }

    void Write(const std::string& relative, const std::string& text)
    {
        fs::create_directories(fs::path(m_root.Host(relative)).parent_path());
        std::ofstream(m_root.Host(relative), std::ios::binary) << text;
    }

    bool Exists(const std::string& relative) const { return fs::exists(m_root.Host(relative)); }

    void WriteProfile()
    {
        std::string text = "[MAIN]\r\n";
        for (const auto& [key, value] : profile)
            text += key + "=" + value + "\r\n";
        text += "[SPEECH]\r\nENGINE=" + engine + "\r\nSOURCE=" + source + "\r\nLANGAGE=0\r\n";
        Write("bin/Tovi.ini", text);
    }

    void Set(const std::string& key, const std::string& value)
    {
        for (auto& entry : profile)
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        profile.push_back({key, value});
    }

    // Start-up as the class library runs it; the loop is not run. The trace library the
    // application binds is replaced by the test's recorder.
    BOOL Start()
    {
        WriteProfile();
        m_app = new CStartupApp;
        m_app->kitFolder = CString(m_root.Win("kit").c_str()) + "\\";
        char name[] = "tovi";
        char* argv[] = {name, nullptr};
        m_app->SetCurrentHandles(1, argv);
        g_pfnTraceMessage = &RecordTrace;
        const BOOL started = m_app->InitInstance();
        if (!started && m_app->m_pMainWnd)
            m_app->m_pMainWnd->DestroyWindow();
        return started;
    }

    int Stop() { return m_app->ExitInstance(); }

    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const HEADLESSMESSAGEBOX& box : HeadlessMessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // What a start-up that stopped must have let go of.
    void ExpectReleased()
    {
        EXPECT_EQ(m_app->m_pDisplay, nullptr);
        EXPECT_EQ(m_app->m_pMainWnd, nullptr);
        EXPECT_EQ(m_app->m_hMutex, nullptr);
        EXPECT_EQ(g_pDirectDraw, nullptr);
    }

    std::vector<std::pair<std::string, std::string>> profile;
    std::string engine;
    std::string source;
    TempFolder m_root;
    CStartupApp* m_app = nullptr;
    HANDLE m_heldMutex = nullptr;
    std::string m_previous;
    std::string m_runtime;
    bool m_hadRuntime = false;
};

// One way for start-up to stop: what is put in its way, the box it shows (null: none),
// the trace it writes, and whether the window and the display were made and let go.
struct StopCase {
    const char* name;
    std::function<void(Startup&)> arrange;
    const char* box;
    const char* trace;
    bool released;  // ReleaseStartup ran: display, main window and mutex gone
};

class StartupStops : public Startup {
protected:
    void Check(const StopCase& c)
    {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        EXPECT_FALSE(Start());
        if (c.box) {
            ASSERT_EQ(Boxes(), std::vector<std::string>{c.box});
            const HEADLESSMESSAGEBOX box = HeadlessMessageBoxes()[0];
            // The program's title: the program file's name.
            EXPECT_EQ(box.caption, m_app->m_pszAppName);
            EXPECT_EQ(box.type, UINT(MB_OK | MB_ICONEXCLAMATION));
        } else {
            EXPECT_TRUE(Boxes().empty());
        }
        if (*c.trace) {
            EXPECT_TRUE(Traced(c.trace)) << c.trace;
        }
        if (c.released)
            ExpectReleased();
        EXPECT_TRUE(Built().empty());
        EXPECT_EQ(Stop(), 0);
        EXPECT_TRUE(Traced("ExitInstance [Application stopped "));
        // The class library destroyed the window it knew; the object went all the same.
        EXPECT_EQ(m_app->m_pMainWnd, nullptr);
        EXPECT_EQ(m_app->m_pMainWindow, nullptr);
        EXPECT_EQ(g_pRecognizer, nullptr);
    }
};

TEST_F(StartupStops, SecondCopyEndsSilentlyAndLeavesTheRunningCopysMixerAlone)
{
    m_heldMutex = CreateMutexA(nullptr, TRUE, "Tovi");
    ASSERT_NE(m_heldMutex, nullptr);
    // The running copy's saved mixer state: the second copy neither restores nor deletes it.
    Write("hd/Common/mixer.ser", "running copy");
    Check({"mutex held", [](Startup&) {}, nullptr, "InitInstance Entr\xE9" "e", false});
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(ReadAll(m_root.Host("hd/Common/mixer.ser")), "running copy");
    EXPECT_FALSE(Traced("Tovi has been loaded"));
}

TEST_F(StartupStops, EachFailureShowsItsMessageOrNone)
{
    const StopCase cases[] = {
        {"level 0", [](Startup& t) { t.Set("LEVEL", "0"); }, nullptr, "Can't load application profile", false},
        {"level 4", [](Startup& t) { t.Set("LEVEL", "4"); }, nullptr, "Can't load application profile", false},
        {"no messages file", [](Startup& t) { fs::remove(t.m_root.Host("hd/Common/Common_fr.ini")); }, nullptr,
         "Tovi has been loaded", false},
        {"connection fails",
         [](Startup&) {
             DDTESTFAULTS faults{DDERR_GENERIC, DD_OK, 0};
             DirectDrawSetTestFaults(&faults);
         },
         "connection 2", "DirectDraw's Connection Failed", true},
        {"connection throws",
         [](Startup&) {
             DDTESTFAULTS faults{DD_OK, DDERR_OUTOFMEMORY, 0};
             DirectDrawSetTestFaults(&faults);
         },
         "connection 2", "DirectDraw's Connection Failed", true},
        {"8-bit display",
         [](Startup&) {
             DDTESTFAULTS faults{DD_OK, DD_OK, 8};
             DirectDrawSetTestFaults(&faults);
         },
         "depth 1", "", true},
        {"no disc marker",
         [](Startup& t) {
             fs::remove(t.m_root.Host("main/ChangeCD_Standard.ini"));
             fs::remove(t.m_root.Host("lesson/ChangeCD_Lesson.ini"));
         },
         "no disc 3", "DirectDraw has been Connected", true},
        {"sound device fails",
         [](Startup&) {
             // The SDL backend with a driver that does not exist: the device cannot open.
             ASSERT_TRUE(AudioSelectBackend(AUDIO_BACKEND_SDL));
             setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
         },
         "sound 1", "DirectSound's Connection Failed", true},
    };
    for (const StopCase& c : cases) {
        Check(c);
        delete m_app;
        m_app = nullptr;
        TearDown();
        SetUp();
    }
}

TEST_F(StartupStops, AMessagesFileWithoutTheKeyShowsAnEmptyBox)
{
    Write("hd/Common/Common_fr.ini", "[CDMessage]\r\nCDMessage1=standard disc\r\n");
    Check({"no key",
           [](Startup& t) {
               fs::remove(t.m_root.Host("main/ChangeCD_Standard.ini"));
               fs::remove(t.m_root.Host("lesson/ChangeCD_Lesson.ini"));
           },
           "", "", true});
}

TEST_F(StartupStops, AnEmptyLocationReadsCommonUnderscoreIni)
{
    Set("LOC", "");
    Write("hd/Common/Common_.ini", "[CDMessage]\r\nCDMessage3=from the file without a code\r\n");
    Check({"empty LOC",
           [](Startup& t) {
               fs::remove(t.m_root.Host("main/ChangeCD_Standard.ini"));
               fs::remove(t.m_root.Host("lesson/ChangeCD_Lesson.ini"));
           },
           "from the file without a code", "", true});
}

TEST_F(StartupStops, NoRealWindowCountsAsAFailedConnection)
{
    unsetenv("TOVI_HEADLESS");
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Check({"no window", [](Startup&) {}, "connection 2", "DirectDraw's Connection Failed", true});
    EXPECT_TRUE(m_app->m_desktopFailed);
}

TEST_F(Startup, ACompleteStartAsksForTheIntroductionAndShutDownGivesEverythingBack)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Boxes().empty());
    for (const char* line : {"InitInstance Entr\xE9" "e", "Tovi has been loaded", "DirectDraw has been Connected",
                             "DirectSound has been Connected", "Session MP3 : "})
        EXPECT_TRUE(Traced(line)) << line;
    EXPECT_EQ(Built(), std::vector<std::string>{"introduction 8"});
    ASSERT_NE(g_pCurrentScreen, nullptr);
    EXPECT_EQ(m_app->GetCurrentCD(), 1);
    EXPECT_EQ(GetCurrentWorld(), 1);
    EXPECT_EQ(CImageButton::GetCommandID(), 1965);
    // No speech engine: no recognizer and no command ids.
    EXPECT_EQ(m_app->m_pRecognizer, nullptr);
    EXPECT_EQ(g_pRecognizer, nullptr);
    EXPECT_EQ(GetRecognizerCommandId(), 0);
    EXPECT_EQ(GetWaveInCommandId(), 0);
    EXPECT_EQ(m_app->m_pCapture, nullptr);
    EXPECT_NE(g_pDirectDraw, nullptr);
    EXPECT_TRUE(IsWindow(m_app->m_controlWindow.GetSafeHwnd()));
    EXPECT_TRUE(m_app->m_mixerSaved);
    EXPECT_TRUE(Exists("hd/Common/mixer.ser"));

    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(g_pCurrentScreen, nullptr);
    EXPECT_EQ(g_pDirectDraw, nullptr);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(m_app->m_hMutex, nullptr);
    // The mixer is given back and its file gone; the name "Tovi" is free again.
    EXPECT_FALSE(Exists("hd/Common/mixer.ser"));
    HANDLE again = CreateMutexA(nullptr, TRUE, "Tovi");
    EXPECT_NE(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    CloseHandle(again);
}

TEST_F(Startup, AStartAfterAKilledRunKeepsTheUsersMixerAndShutDownGivesItBack)
{
    // The user's mixer, saved by a run that was then killed after changing it.
    CMixerSnapshot mixer;
    ASSERT_TRUE(mixer.SetPlaybackVolume(2000));
    DWORD users = 0;
    ASSERT_TRUE(mixer.GetPlaybackVolume(&users));
    ASSERT_TRUE(mixer.Save(m_root.Win("hd/Common/mixer.ser").c_str()));
    const std::string saved = ReadAll(m_root.Host("hd/Common/mixer.ser"));
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(mixer.SetPlaybackVolume(9000));

    Set("OUTVOLUME", "7000");
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadAll(m_root.Host("hd/Common/mixer.ser")), saved);
    EXPECT_EQ(Stop(), 0);
    DWORD level = 0;
    ASSERT_TRUE(mixer.GetPlaybackVolume(&level));
    EXPECT_EQ(level, users);
    EXPECT_FALSE(Exists("hd/Common/mixer.ser"));
}

TEST_F(Startup, BothMarkersMeanTheStandardDiscOnlyTheLessonMarkerTheLessonDisc)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->GetCurrentCD(), 1);
    Stop();
    delete m_app;
    m_app = nullptr;

    fs::remove(m_root.Host("main/ChangeCD_Standard.ini"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->GetCurrentCD(), 2);
    Stop();
}

TEST_F(Startup, AFailingRecognizerIsKeptAndPublishedButNotGivenToTheMainWindow)
{
    engine = "LernoutHauspie";
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Traced("Unable to connect to speech recognition engine Langage = 0"));
    ASSERT_NE(m_app->m_pRecognizer, nullptr);
    EXPECT_EQ(g_pRecognizer, m_app->m_pRecognizer);
    EXPECT_EQ(GetRecognizerCommandId(), 1964);
    EXPECT_EQ(GetWaveInCommandId(), 1966);
    EXPECT_EQ(static_cast<CMainWnd*>(m_app->m_pMainWnd)->GetRecognizer(), nullptr);
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(m_app->m_pRecognizer, nullptr);
    EXPECT_EQ(g_pRecognizer, nullptr);
}

TEST_F(Startup, ACaptureSourceIsMadeWhenTheSourceIsNotDefaultAndGoesAtShutDown)
{
    source = "DirectSound";
    ASSERT_TRUE(Start());
    EXPECT_NE(m_app->m_pCapture, nullptr);
    Stop();
    EXPECT_EQ(m_app->m_pCapture, nullptr);
}

TEST_F(Startup, TheWindowClosedOnAScreenKeepsTheChildsProgress)
{
    ASSERT_TRUE(Start());
    g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    // The loop ended without the goodbye: a screen is still current.
    ASSERT_NE(g_pCurrentScreen, nullptr);
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(g_pCurrentScreen, nullptr);
    EXPECT_TRUE(Exists("hd/Identification/_File/Zoe000.his"));
}

TEST_F(Startup, LevelThreeLoadsTheMainAndTheSecondaryVocabulary)
{
    Set("LEVEL", "3");
    Write("main/Vocabulary/vocabulary_1.ini",
          "[Main]\r\nCDLevel=3\r\n[Family1]\r\nNamePNG=zoo\r\nNameUK=At the zoo\r\nWord1PNG=lion\r\nWord1UK=lion\r\n");
    Write("main/Vocabulary/vocabulary_2.ini",
          "[Family49]\r\nNamePNG=sea\r\nNameUK=By the sea\r\nWord1PNG=crab\r\nWord1UK=crab\r\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetCurrentWorld(), 3);
    EXPECT_EQ(g_vocabulary.GetEnglishName("lion"), "lion");
    EXPECT_EQ(g_vocabulary.GetEnglishName("crab"), "crab");
    Stop();
}

TEST_F(Startup, TheLessonDiscAloneGivesItsOwnVocabulary)
{
    fs::remove(m_root.Host("main/ChangeCD_Standard.ini"));
    Write("main/Vocabulary/vocabulary.ini", "[Main]\r\nCDLevel=1\r\n[Family1]\r\nNamePNG=a\r\nWord1PNG=main\r\n"
                                            "Word1UK=from the standard disc\r\n");
    Write("lesson/Vocabulary/vocabulary.ini", "[Main]\r\nCDLevel=1\r\n[Family1]\r\nNamePNG=a\r\nWord1PNG=main\r\n"
                                              "Word1UK=from the lesson disc\r\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_vocabulary.GetEnglishName("main"), "from the lesson disc");
    Stop();
}

// Recordings of the given sizes, oldest first, in the child-recordings folder.
class Recordings : public Startup {
protected:
    void Make(const std::vector<ULONGLONG>& sizes)
    {
        fs::create_directories(m_root.Host("hd/_SpeechChild"));
        time_t stamp = 1000000000;
        for (size_t i = 0; i < sizes.size(); ++i) {
            const std::string path = m_root.Host("hd/_SpeechChild/take" + std::to_string(i) + ".wav");
            std::ofstream(path, std::ios::binary).close();
            // Sparse: the sizes count, not the disk.
            ASSERT_EQ(truncate(path.c_str(), off_t(sizes[i])), 0);
            struct utimbuf times = {stamp + time_t(i) * 60, stamp + time_t(i) * 60};
            ASSERT_EQ(utime(path.c_str(), &times), 0);
        }
    }
    std::vector<bool> Left(size_t count) const
    {
        std::vector<bool> left;
        for (size_t i = 0; i < count; ++i)
            left.push_back(Exists("hd/_SpeechChild/take" + std::to_string(i) + ".wav"));
        return left;
    }
};

TEST_F(Recordings, AReachedQuotaIsPrunedOldestFirst)
{
    struct Case {
        const char* quota;
        std::vector<ULONGLONG> sizes;
        std::vector<bool> left;
    };
    const Case cases[] = {
        // 31 MB against 30: 11 MB go, the oldest recording.
        {"30", {11000000, 10000000, 10000000}, {false, true, true}},
        // Exactly 30 MB is not under the quota: 10 MB go.
        {"30", {10000000, 10000000, 10000000}, {false, true, true}},
        // Under the quota nothing goes.
        {"30", {10000000, 9000000}, {true, true}},
        // A quota of 10 MB or less empties the folder once it is reached.
        {"5", {3000000, 3000000}, {false, false}},
        {"5", {2000000, 2000000}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quota) + " " + std::to_string(c.sizes.size()));
        Set("STORINGSIZE", c.quota);
        Make(c.sizes);
        ASSERT_TRUE(Start());
        EXPECT_EQ(Left(c.sizes.size()), c.left);
        Stop();
        delete m_app;
        m_app = nullptr;
        fs::remove_all(m_root.Host("hd/_SpeechChild"));
    }
}

TEST(RecordingBytesToFree, FallsTenMillionBelowTheQuotaWithoutWrapping)
{
    struct Case {
        ULONGLONG stored;
        int quota;
        ULONGLONG expected;
    };
    const Case cases[] = {
        {31000000, 30, 11000000},
        {30000000, 30, 10000000},
        {12000000, 10, 12000000},        // a target of 0: everything
        {6000000, 5, 6000000},           // a negative target: everything, never more
        {5000000000ULL, 4000, 1010000000},  // beyond 32 bits
        {15000000, 30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRecordingBytesToFree(c.stored, c.quota), c.expected) << c.stored << " " << c.quota;
}

}  // namespace

namespace {

struct CreditsCall {
    int kind = -1;
    std::string name;
    std::string video;
    int starts = 0;
    bool deleted = false;
};

CreditsCall& Credits()
{
    static CreditsCall call;
    return call;
}

class CRecordedCredits : public CScreen {
public:
    CRecordedCredits(CScreen* owner, int kind, CString name, CString text) : CScreen(owner, kind, name, text) {}
    ~CRecordedCredits() override { Credits().deleted = true; }
    BOOL Start() override
    {
        ++Credits().starts;
        return TRUE;
    }
};

CScreen* MakeCredits(CScreen* owner, int kind, CString name, CString text)
{
    Credits().kind = kind;
    Credits().name = static_cast<LPCSTR>(name);
    Credits().video = static_cast<LPCSTR>(text);
    return new CRecordedCredits(owner, kind, name, text);
}

TEST(RunCredits, BuildsTheCreditsScreenWithTheVideoStartsItAndDeletesIt)
{
    DESKTOPSETTINGS settings{1024, 768, 0, 0, FALSE, TRUE, nullptr};
    ASSERT_TRUE(DesktopInit(&settings));
    Credits() = CreditsCall();
    RegisterScreenClass("Credits", &MakeCredits);
    CTovi app;
    app.RunCredits("\\Introduction\\_Animation\\Credits");
    EXPECT_EQ(Credits().kind, 6);
    EXPECT_EQ(Credits().name, "Credits");
    EXPECT_EQ(Credits().video, "\\Introduction\\_Animation\\Credits");
    EXPECT_EQ(Credits().starts, 1);
    EXPECT_TRUE(Credits().deleted);
    ClearScreenClasses();
    // Without the class nothing is built.
    Credits() = CreditsCall();
    app.RunCredits("x");
    EXPECT_EQ(Credits().starts, 0);
    HeadlessReset();
}

}  // namespace
