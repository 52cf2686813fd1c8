// The karaoke in the real program: a copy of the sample course and of the program, under
// the X server of with-xvfb.sh. The child goes from the identification to the bedroom and
// its karaoke, and records the bedroom's song, which SDL's disk driver plays into the
// microphone at the capture's own rate (22050 Hz for the karaoke). The recording is the
// song's length; the speech kit scores every sentence.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../../support/ProgramRun.h"
#include "../../support/XServer.h"

using xserver::Shell;

namespace {

const int kSongSeconds = 15;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long FileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? long(in.tellg()) : -1;
}

class KaraokeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (CTest runs this under an X server of its own)";
        for (const char* tool : {"xdotool", "import", "ffmpeg"})
            if (!xserver::HaveTool(tool))
                GTEST_SKIP() << tool << " is missing";
        ASSERT_TRUE(programrun::EnsureCourse()) << "the sample course could not be built";
        char pattern[] = "/tmp/karaoke-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        const std::string cache = programrun::CourseCache();
        m_course = m_dir + "/course";
        ASSERT_EQ(std::system(("cp -a '" + cache + "' '" + m_course + "'").c_str()), 0);
        std::system(("rm -f '" + m_course + "'/C/Tovi*/Identification/_File/*.his").c_str());
        std::string drives = ReadAll(m_course + "/drives");
        while (!drives.empty() && (drives.back() == '\n' || drives.back() == '\r'))
            drives.pop_back();
        for (size_t at = drives.find(cache); at != std::string::npos; at = drives.find(cache))
            drives.replace(at, cache.size(), m_course);
        m_drives = drives;
        const std::string bin = std::string(TOVI_BINARY_DIR) + "/bin";
        ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/program/Asr1600' '" + m_dir + "/run' '" + m_dir +
                               "/registry' && cp '" + bin + "/tovi' '" + bin + "/Trace.so' '" + bin + "/kvd.so' '" +
                               bin + "/asr32313.so' '" + m_dir + "/program/' && chmod 700 '" + m_dir + "/run'")
                                  .c_str()),
                  0);
        // The song as the microphone hears it: raw 16-bit mono at the karaoke's rate.
        ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -i '" + m_course +
                               "/D/Karaoke/_SpeechTeach/bedroomsong.mp3' -ar 22050 -ac 1 -f s16le '" + m_dir +
                               "/song.raw'")
                                  .c_str()),
                  0);
    }
    void TearDown() override
    {
        programrun::Kill(m_pid);
        if (!m_dir.empty() && !HasFailure())
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    void Start(const std::string& microphone)
    {
        const std::vector<std::string> env = programrun::Environment(
            {"TOVI_", "SDL_", "XDG_RUNTIME_DIR="},
            {"TOVI_DRIVES=" + m_drives, "TOVI_TRACE_FILE=" + m_dir + "/trace.txt",
             "TOVI_REGISTRY_ROOT=" + m_dir + "/registry", "TOVI_AUDIO_MIXER=software",
             "XDG_RUNTIME_DIR=" + m_dir + "/run", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + m_dir + "/out.raw",
             "SDL_DISKAUDIOFILEIN=" + microphone});
        m_pid = programrun::Spawn(m_dir + "/program/tovi", m_course + "/bin", env);
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(xserver::Eventually(
            [this] { return xserver::FindWindow("Tovi", m_window) && m_window.width == 1024; }, 60))
            << "the program's window did not appear";
    }
    bool Alive() { return programrun::WaitForExit(m_pid, 0) == -1; }

    void Click(int x, int y)
    {
        Shell("xdotool mousemove " + std::to_string(m_window.x + x) + " " + std::to_string(m_window.y + y));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Shell("xdotool click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Waits until the window's pixel is near the colour, the program still running.
    bool Shows(int x, int y, int r, int g, int b, int tolerance, int seconds)
    {
        return xserver::Eventually(
            [&] {
                if (!Alive() || !xserver::Grab(m_screen, m_dir))
                    return false;
                return xserver::Near(m_screen.At(m_window.x + x, m_window.y + y), r, g, b, tolerance);
            },
            seconds);
    }
    void Shot(const char* name)
    {
        if (const char* shots = std::getenv("TOVI_E2E_SHOTS"))
            Shell("import -window root '" + std::string(shots) + "/karaoke-" + name + ".png'");
    }

    // The notes the trace gives the sentences of the bedroom's song, in their order; -1
    // for a sentence the kit gave no result for (its note is 0).
    std::vector<int> Notes()
    {
        const std::string trace = ReadAll(m_dir + "/trace.txt");
        std::vector<int> notes;
        for (const char* line : {"come and sing with me", "we are in the bedroom", "clap your hands and smile",
                                 "sing it one more time"}) {
            const std::string key = std::string("Karaoke_Reco ") + line + " Note = ";
            const size_t at = trace.find(key);
            notes.push_back(at == std::string::npos ? -1 : std::atoi(trace.c_str() + at + key.size()));
        }
        return notes;
    }

    // From the identification to the bedroom's karaoke, Record, and the song's length.
    void RecordInTheBedroom(const std::string& microphone, bool sung)
    {
        Start(microphone);
        // The titles' curtain, then the identification's green floor.
        ASSERT_TRUE(Shows(5, 700, 180, 30, 50, 40, 60)) << "no titles";
        Shell("xdotool key space");
        ASSERT_TRUE(Shows(5, 760, 150, 200, 130, 30, 60)) << "no identification screen";
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Shell("xdotool type --delay 150 Ann");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Click(199 + 75, 550 + 75);
        // The home screen's sky, then the bedroom's door.
        ASSERT_TRUE(Shows(700, 40, 120, 190, 250, 60, 60)) << "no home screen";
        std::this_thread::sleep_for(std::chrono::seconds(4));
        Click(260 + 60, 310 + 60);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        // The bedroom's karaoke button (under the home button), then the karaoke's lyrics band (dark purple).
        Click(24 + 40, 130 + 40);
        ASSERT_TRUE(Shows(700, 620, 40, 28, 85, 40, 60)) << "no karaoke screen";
        Shot("karaoke");

        // Record: what the microphone hears ends the recording after the song's length.
        Click(610 + 42, 670 + 42);
        const long expected = 44 + kSongSeconds * 44100L;
        EXPECT_TRUE(xserver::Eventually([&] { return !Alive() || FileSize(Recording()) == expected; }, 60))
            << "size " << FileSize(Recording());
        ASSERT_TRUE(Alive()) << "the program died";
        if (sung) {
            EXPECT_TRUE(xserver::Eventually([&] { return Notes().back() >= 0; }, 60)) << "no sentence was scored";
        }
        // A sentence without a result takes the scoring's 3 s wait.
        std::this_thread::sleep_for(std::chrono::seconds(sung ? 3 : 15));
        Shot("gauge");
        // Back to the bedroom: the child's progress file is written.
        Click(24 + 36, 20 + 36);
        EXPECT_TRUE(xserver::Eventually(
            [&] { return std::system(("ls '" + m_course + "'/C/Tovi/Identification/_File/*.his >/dev/null 2>&1").c_str()) == 0; },
            30))
            << "no progress file after the karaoke";
    }
    std::string Recording() const { return m_course + "/C/Tovi/_SpeechChild/bedroomKara_Ann000.wav"; }

    std::string m_dir, m_course, m_drives;
    pid_t m_pid = -1;
    xserver::Geometry m_window;
    xserver::Screen m_screen;
};

TEST_F(KaraokeRun, ASungSongIsRecordedAtItsLengthAndScored)
{
    RecordInTheBedroom(m_dir + "/song.raw", true);
    // Every sentence reached the speech kit and passed on the karaoke scale.
    const std::vector<int> notes = Notes();
    int sum = 0;
    for (int note : notes) {
        EXPECT_GE(note, 4);
        sum += note;
    }
    EXPECT_GE(sum / 4, 10) << "the song sung as written scores well";
    // The progress file keeps the mean of the sentences' notes as the bedroom's (the
    // Home's third place's) karaoke score, as the hisscores tool reads it.
    const std::string his = Shell("ls '" + m_course + "'/C/Tovi/Identification/_File/*.his | head -1 | tr -d '\\n'");
    const std::string scores = Shell("'" + std::string(TOVI_BINARY_DIR) + "/bin/hisscores' '" + his + "' 1 2>&1");
    EXPECT_NE(scores.find("karaoke 3 last " + std::to_string(sum / 4) + " "), std::string::npos) << scores;
    // The filtered song's wave copy was written once, beside the recordings.
    EXPECT_GT(FileSize(m_course + "/C/Tovi/_SpeechChild/bedroomfil.wav"), 44);
}

TEST_F(KaraokeRun, SilenceIsRecordedAndScoresLow)
{
    RecordInTheBedroom("/dev/null", false);
    int sum = 0;
    for (int note : Notes())
        sum += note > 0 ? note : 0;
    EXPECT_LT(sum / 4, 8) << "a silent recording scores below a sung one";
}

}  // namespace
