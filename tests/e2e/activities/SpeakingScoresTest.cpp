// The speaking activities' studios in tovi under Xvfb, on a copy of the sample course, and
// the scores they keep in the child's progress file, read back by the hisscores tool:
// the lesson's studio hears a line of the bedroom's second video and keeps its note in the
// video's lesson record; the karaoke's studio goes through the bedroom's song sentence by
// sentence, records and replays each one and keeps its note as the place's karaoke score.
// The child's voice is the teacher's, fed to SDL's disk microphone at the turn's 11025 Hz.
#include <regex>

#include "../../support/ToviRun.h"

namespace {

using namespace tovirun;

// The Home's bedroom: its number among the Home's places, and the lesson record of its
// second video (its places' records in alphabetical order of their names, five each:
// bathroom 0, bedroom 5, ..., so video 2 is record 6).
const int kBedroom = 3;
const int kBedroomSecondVideo = 6;

class SpeakingScoresRun : public ToviProgramTest {
protected:
    void SetUp() override
    {
        ToviProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!HaveTool("ffmpeg"))
            GTEST_SKIP() << "ffmpeg is missing";
    }

    // A recording as the microphone hears it in a recognition turn.
    void Feed(const std::string& sound)
    {
        ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -i '" + sound + "' -f s16le -ac 1 -ar 11025 '" + m_dir +
                               "/feed.raw'")
                                  .c_str()),
                  0);
        SetMicrophone(m_dir + "/feed.raw");
    }

    // The titles, a new child and the home screen, then the bedroom.
    void ToBedroom()
    {
        Start(1);
        ToIdentification();
        Identify(1, "Zoe");
        ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/_Image/home.png", 30)) << "no home screen";
        const std::string home = HardDisk(1) + "/Home/Home.ini";
        const int x = ButtonKey(home, "play place bedroom", "X"), y = ButtonKey(home, "play place bedroom", "Y");
        ASSERT_GE(x, 0);
        const std::vector<unsigned char> room = PictureRow(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 20);
        ASSERT_TRUE(RetryUntil([&] { Click(x + 60, y + 60); }, [&] { return ShowsRowNow(room, 20); })) << "no bedroom";
    }
    // A screen's button back to the place (its "stop" button), after 'before' (what closes
    // a studio that hides it), until the bedroom shows and the child's progress file is
    // written.
    void BackToBedroom(const std::string& ini, const std::function<void()>& before = [] {})
    {
        const int x = ButtonKey(ini, "stop", "X"), y = ButtonKey(ini, "stop", "Y");
        ASSERT_GE(x, 0) << ini;
        const std::vector<unsigned char> room = PictureRow(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 20);
        ASSERT_TRUE(RetryUntil(
            [&] {
                before();
                Click(x + 30, y + 30);
            },
            [&] { return ShowsRowNow(room, 20); }))
            << "not back in the bedroom";
        ASSERT_TRUE(Eventually([&] { return !ProgressFile().empty(); }, Alive())) << "no progress file";
    }
    std::string ProgressFile()
    {
        return Shell("ls '" + HardDisk(1) + "'/Identification/_File/*.his 2>/dev/null | head -1 | tr -d '\\n'");
    }
    // What the hisscores tool prints of the progress file.
    std::string Scores()
    {
        const std::string scores = Shell("'" + std::string(TOVI_BINARY_DIR) + "/bin/hisscores' '" + ProgressFile() + "' 1 2>&1");
        std::printf("hisscores:\n%s", scores.c_str());
        return scores;
    }
    // The note the trace gives a recognition of the text, -1 while there is none.
    int NoteOf(const std::string& text) const
    {
        const std::string trace = Trace();
        const std::regex note("_Reco " + text + " Note =? ?(\\d+)");
        std::smatch m;
        return std::regex_search(trace, m, note) ? std::atoi(m[1].str().c_str()) : -1;
    }
};

TEST_F(SpeakingScoresRun, ALessonStudioLineIsScoredAndKeptInTheVideosRecord)
{
    // Tom's first line of the bedroom's second video, "Good morning!".
    Feed(m_course + "/E/Lesson/bedroom/2/_SpeechTeach/S01R1A1.mp3");
    ToBedroom();
    if (HasFatalFailure())
        return;
    const std::string bedroom = HardDisk(1) + "/Home/bedroom/bedroom.ini";
    const int x = ButtonKey(bedroom, "play lesson lesson", "X"), y = ButtonKey(bedroom, "play lesson lesson", "Y");
    ASSERT_GE(x, 0);
    ASSERT_TRUE(ClickUntilTraced(x + 40, y + 40, "VideoName")) << "no lesson";
    // Video 2, then the studio (mode button at (748, 518)) on Tom's first line.
    ASSERT_TRUE(ClickUntilTraced(899 + 26, 644 + 26, "bedroom\\2\\_SpeechTeach\\bedroom2.mp3")) << "no video 2";
    ASSERT_TRUE(ClickUntilTraced(748 + 25, 518 + 25, "bedroom\\2\\_SpeechTeach\\S01R1A1.mp3")) << "no studio";
    // Record (381, 420): the line is heard, recorded and noted.
    ASSERT_TRUE(RetryUntil([&] { Click(381 + 40, 420 + 40); }, [&] { return NoteOf("Good morning!") >= 0; }, 20))
        << "the line was not heard";
    const int note = NoteOf("Good morning!");
    EXPECT_TRUE(Eventually([&] { return FileSize(HardDisk(1) + "/_SpeechChild/bedroom2_Zoe000_S01R1A1.wav") > 44; },
                           Alive()))
        << "no recording of the line";
    BackToBedroom(m_course + "/E/Lesson/lesson.ini");
    if (HasFatalFailure())
        return;
    // The studio keeps note x 1.1 (at most 20) from a score of 8 on, in Tom's part.
    const int score = std::min(20, note * 11 / 10);
    const std::string scores = Scores();
    if (score >= 8) {
        EXPECT_NE(scores.find("lesson " + std::to_string(kBedroomSecondVideo) + " " + std::to_string(score) +
                              " 0 0 0 0 0"),
                  std::string::npos)
            << "note " << note << "\n" << scores;
    } else {
        EXPECT_EQ(scores.find("lesson "), std::string::npos) << "note " << note << "\n" << scores;
    }
    EXPECT_NE(scores.find("child Zoe"), std::string::npos) << scores;
}

TEST_F(SpeakingScoresRun, TheKaraokeStudioGoesSentenceBySentenceAndKeepsItsNote)
{
    const std::string teacher = m_course + "/D/Karaoke/_SpeechTeach/bedroomSO";
    // The child sings the first sentence as the teacher does.
    Feed(teacher + "1.wav");
    // The teacher's sentences speak from MP3s, which the trace names when they open.
    for (int n = 1; n <= 4; ++n) {
        const std::string wave = teacher + std::to_string(n) + ".wav";
        ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -i '" + wave + "' '" + teacher + std::to_string(n) +
                               ".mp3' && rm '" + wave + "'")
                                  .c_str()),
                  0);
    }
    ToBedroom();
    if (HasFatalFailure())
        return;
    // The karaoke's lyrics band, dark purple.
    const std::string bedroom = HardDisk(1) + "/Home/bedroom/bedroom.ini";
    const int x = ButtonKey(bedroom, "play karaoke karaoke", "X"), y = ButtonKey(bedroom, "play karaoke karaoke", "Y");
    ASSERT_GE(x, 0);
    ASSERT_TRUE(RetryUntil([&] { Click(x + 40, y + 40); }, [&] { return Grab() && Near(At(700, 620), 40, 28, 85, 40); }))
        << "no karaoke";
    // The studio (505, 670): the first sentence, said by the teacher.
    ASSERT_TRUE(ClickUntilTraced(505 + 42, 670 + 42, "bedroomSO1.mp3")) << "no studio";
    // Its record button (591, 373): the turn hears the sentence and keeps the child's take.
    const std::string first = HardDisk(1) + "/_SpeechChild/bedroomKaraSC1_Zoe000.wav";
    ASSERT_TRUE(RetryUntil([&] { Click(591 + 40, 373 + 40); }, [&] { return FileSize(first) > 44; }, 30))
        << "the first sentence was not recorded";
    EXPECT_TRUE(Eventually([&] { return NoteOf("come and sing with me") >= 0; }, Alive()))
        << "the first sentence got no note";
    const int firstNote = NoteOf("come and sing with me");
    // Forward (437, 598): the second sentence, its teacher's line; recorded in turn.
    ASSERT_TRUE(ClickUntilTraced(437 + 30, 598 + 30, "bedroomSO2.mp3")) << "no second sentence";
    const std::string second = HardDisk(1) + "/_SpeechChild/bedroomKaraSC2_Zoe000.wav";
    ASSERT_TRUE(RetryUntil([&] { Click(591 + 40, 373 + 40); }, [&] { return FileSize(second) > 44; }, 30))
        << "the second sentence was not recorded";
    // Backward (437, 550) to the first, and its replay (466, 373): teacher, then the child.
    ASSERT_TRUE(ClickUntilTraced(437 + 30, 550 + 30, "bedroomSO1.mp3")) << "not back on the first sentence";
    ASSERT_TRUE(ClickUntilTraced(466 + 40, 373 + 40, "bedroomSO1.mp3")) << "no replay";
    EXPECT_GT(FileSize(first), 44) << "the first take went";
    // The first sentence sung for the second may get a note or none.
    const int secondNote = NoteOf("we are in the bedroom");
    // The studio's stop (716, 373) first: it hides the way back.
    BackToBedroom(m_course + "/D/Karaoke/karaoke.ini", [&] { Click(716 + 40, 373 + 40); });
    if (HasFatalFailure())
        return;
    // A note from 8 on is the place's karaoke score: the last one kept.
    const int note = secondNote >= 8 ? secondNote : firstNote;
    const std::string scores = Scores();
    if (note >= 8) {
        EXPECT_NE(scores.find("karaoke " + std::to_string(kBedroom) + " last " + std::to_string(note)),
                  std::string::npos)
            << scores;
    } else {
        EXPECT_EQ(scores.find("karaoke "), std::string::npos) << scores;
    }
}

}  // namespace
