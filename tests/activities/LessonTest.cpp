// The lesson screen on the headless desktop: its videos and roles, the records its scores
// go to, the dialogue's turns against a recognizer that answers what the test says, the
// studio's notes and the gauges' levels.
#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "../app/FakeRecognition.h"
#include "../app/ScreenTestSupport.h"
#include "activities/LessonMenu.h"
#include "activities/VoiceTrace.h"
#include "content/History.h"
#include "content/Tables.h"
#include "media/Video.h"

using namespace screentest;

namespace {

// The fake with a working engine, the languages it is given and what it records into;
// it answers a turn with the note the test set as soon as it starts listening.
class CLessonRecognition : public CFakeRecognition {
public:
    ASRHANDLE* GetEngineHandle(ASRHANDLE& handle) override
    {
        handle = 1;
        return &handle;
    }
    BOOL SetLanguage(int language) override
    {
        languages.push_back(language);
        const BOOL changed = language != current;
        current = language;
        return changed;
    }
    BOOL SetRecordFile(CString name) override
    {
        recordFiles.push_back(static_cast<LPCSTR>(name));
        return TRUE;
    }
    BOOL StartListening() override
    {
        CFakeRecognition::StartListening();
        ++listening;
        if (!notes.empty()) {
            Answer(0, notes.front());
            notes.erase(notes.begin());
        }
        return TRUE;
    }
    BOOL StopListening() override
    {
        if (listening > 0)
            --listening;
        return CFakeRecognition::StopListening();
    }
    std::vector<int> languages;
    std::vector<std::string> recordFiles;
    std::vector<short> notes;
    int current = 0;
    int listening = 0;
};

CScreen* MakeLoadedLesson(CScreen* owner, int kind, CString name, CString text)
{
    (void)text;
    CLessonMenu* lesson = new CLessonMenu(owner, kind, name);
    lesson->LoadScreen();
    return lesson;
}

struct Line {
    std::string speaker;
    std::string time;
    bool americanOnly;
};

class LessonTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        WriteCommonSounds();
        RegisterScreenClass("lesson", &MakeLoadedLesson);
        WriteText(File("lesson", "Lesson/lesson.ini"), "[BACKGROUND]\nFILE=room\n");
        WritePicture(File("lesson", "Lesson/_Image/room.bmp"), 1024, 768, RGB(40, 60, 90));
        WriteText(File("hd", "Common/lesson.ini"),
                  "[Area#1]\nArea=kitchen\nVideo#1=kitchen1\nVideo#2=kitchen2\nVideo#3=kitchen3\n");
        CLesson::LoadVideoTable();
        g_currentPlace = GetPlaceIndex("kitchen");
        g_history.SetChild(CChildProfile("Zoe", 1, 2, 3));
        g_history.Reset();
        g_pRecognizer = &m_recognizer;
    }

    void TearDown() override
    {
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
        g_pRecognizer = nullptr;
        g_history.SetChild(CChildProfile());
        ScreenTest::TearDown();
    }

    // A video's script: characters (name, active) and its lines.
    void WriteScript(int video, const std::vector<std::pair<std::string, bool>>& characters,
                     const std::vector<Line>& lines)
    {
        std::string text = "[MAIN]\nTAPE#1=1\n";
        for (size_t i = 0; i < characters.size(); ++i)
            text += "[CHARACTER#" + std::to_string(i + 1) + "]\nNAMEPNG=" + characters[i].first +
                    "\nROLE=" + (characters[i].second ? "active" : "passive") + "\n";
        text += "[SEQUENCE#1]\n";
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::string n = std::to_string(k + 1);
            text += "SPEAKER#" + n + "=" + lines[k].speaker + "\n";
            text += std::string(lines[k].americanOnly ? "ENGLISHUS#" : "ENGLISHUK#") + n + "=Line " + n + "\n";
            text += "PHON#" + n + "=l aI n\nTIME#" + n + "=" + lines[k].time + "\nEND#" + n + "=10\n";
        }
        const std::string folder = "Lesson/kitchen/" + std::to_string(video) + "/";
        WriteText(File("lesson", folder + "kitchen" + std::to_string(video) + ".ini"), text);
        std::filesystem::copy_file(std::string(VIDEO_FIXTURES) + "/bits25.mpg",
                                   File("lesson", folder + "_Animation/kitchen" + std::to_string(video) + ".mpg"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    CLessonMenu* Open()
    {
        CScreen::GoTo("lesson lesson");
        Pump();
        CLessonMenu* lesson = dynamic_cast<CLessonMenu*>(g_pCurrentScreen);
        EXPECT_NE(lesson, nullptr);
        return lesson;
    }

    static void Click(CImageButton* button)
    {
        ASSERT_NE(button, nullptr);
        g_pCurrentScreen->SendMessage(WM_COMMAND, MAKEWPARAM(CImageButton::GetCommandID(), BUTTON_NOTIFY_CLICK),
                                      MAKELPARAM(button->GetId(), 0));
    }

    // One tick of the cue loop: 100 ms of the headless clock.
    static void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            HeadlessAdvanceClock(100);
            Pump();
        }
    }

    // Ticks until the condition holds; the video's decoder runs on its own thread, so
    // its end may come a moment after the clock reached it: one minute of wall time at most.
    template <class F>
    static bool TickUntil(F done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    static int Record(int video) { return CLessonMenu::GetLessonIndex(1, "kitchen", video); }

    CLessonRecognition m_recognizer;
};

TEST_F(LessonTest, VideosAreTheNumberedFoldersUpToTheFirstGap)
{
    for (int n : {1, 2, 4})
        WriteText(File("lesson", "Lesson/kitchen/" + std::to_string(n) + "/kitchen" + std::to_string(n) + ".ini"),
                  "[MAIN]\n");
    // A folder without a script ends the list as a missing one does.
    MakeFolder(m_dir + "/lesson/Lesson/garden/1");
    EXPECT_EQ(CLessonMenu::CountVideos(CString((m_dir + "/lesson/Lesson/kitchen").c_str())), 2);
    EXPECT_EQ(CLessonMenu::CountVideos(CString((m_dir + "/lesson/Lesson/garden").c_str())), 0);
}

TEST_F(LessonTest, ScoresGoOnlyToThePlacesOwnLessonRecords)
{
    struct Case {
        int world;
        const char* place;
        int video;
        int record;
    };
    const Case cases[] = {
        {1, "kitchen", 2, 22}, {1, "garage", 2, 12}, {2, "garage", 2, 11}, {1, "bathroom", 0, 0},
        {1, "kitchen", 5, -1},  // past the place's five lessons: the library's first record
        {1, "circus", 0, -1},   // a place of another world
        {1, "nowhere", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLessonMenu::GetLessonIndex(c.world, c.place, c.video), c.record) << c.place << " " << c.video;
}

TEST_F(LessonTest, EveryActiveCharacterUpToSixGetsARoleButton)
{
    struct Case {
        int active;
        int passive;
        int roles;
    };
    for (const Case& c : {Case{0, 2, 0}, Case{3, 1, 3}, Case{7, 0, 6}}) {
        std::vector<std::pair<std::string, bool>> characters;
        for (int i = 0; i < c.passive; ++i)
            characters.push_back({"Passive" + std::to_string(i), false});
        for (int i = 0; i < c.active; ++i)
            characters.push_back({"Active" + std::to_string(i), true});
        WriteScript(1, characters, {});
        CLessonMenu* lesson = Open();
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(lesson->GetRoleCount(), c.roles) << c.active << " active";
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(lesson->GetRoleButton(k) != nullptr, k < c.roles) << k;
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(LessonTest, TheDialogueListensAtTheChildsLinesAndStoresTheAverage)
{
    // Bob is the child's (role button 0: the first active character), Ann the teacher's.
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<short> notes;     // the recognizer's answers, turn by turn
        bool pausedAfterFirstTurn;    // the video stands after the child's first cue
        int turns;
        int stored;                   // part 0 of the kitchen's first lesson; 0 nothing
    };
    const Case cases[] = {
        {"next line 40 frames later", {{"Bob", "00:00:05", false}, {"Ann", "00:01:20", false}}, {14}, true, 1, 14},
        {"next line 41 frames later", {{"Bob", "00:00:05", false}, {"Ann", "00:01:21", false}}, {14}, false, 1, 14},
        {"two turns", {{"Bob", "00:00:05", false}, {"Ann", "00:01:20", false}, {"Bob", "00:02:10", false}},
         {12, 4}, true, 2, 8},
        {"no line of the child", {{"Ann", "00:00:05", false}}, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        WriteScript(1, {{"Bob", true}, {"Ann", true}}, c.lines);
        g_history.Reset();
        m_recognizer.notes = c.notes;
        m_recognizer.recordFiles.clear();
        CLessonMenu* lesson = Open();
        ASSERT_NE(lesson, nullptr);
        Click(lesson->GetModeButton(CLessonMenu::MODE_DIALOGUE));
        ASSERT_TRUE(lesson->IsDialogueRunning()) << c.name;
        bool turned = false;
        TickUntil([&] {
            if (!turned && lesson->GetTurnCount() == 0) {
                turned = true;
                EXPECT_EQ(lesson->GetVideo()->UpdateState() == 1, c.pausedAfterFirstTurn) << c.name;
            }
            return !lesson->IsDialogueRunning();
        });
        EXPECT_FALSE(lesson->IsDialogueRunning()) << c.name;
        EXPECT_EQ(lesson->GetTurnCount() + 1, c.turns) << c.name;
        EXPECT_EQ(g_history.GetLessonPartScore(20, 0), c.stored) << c.name;
        EXPECT_FALSE(g_soundsMuted) << c.name;
        if (c.turns > 0) {
            ASSERT_FALSE(m_recognizer.recordFiles.empty());
            const std::string expected = "kitchen1_" + std::string(LPCSTR(g_history.GetChildFileBase())) + "_S01R1A1";
            const std::string& file = m_recognizer.recordFiles.front();
            EXPECT_EQ(file.substr(file.size() - expected.size()), expected) << c.name;
            EXPECT_NE(file.find("_SpeechChild"), std::string::npos) << file;
        }
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(LessonTest, AChildWhoDoesNotAnswerHearsTheTeacherAfterSixSeconds)
{
    WriteScript(1, {{"Bob", true}}, {{"Bob", "00:00:05", false}});
    CLessonMenu* lesson = Open();
    ASSERT_NE(lesson, nullptr);
    Click(lesson->GetModeButton(CLessonMenu::MODE_DIALOGUE));
    TickUntil([&] { return lesson->GetDialogueState() == CLessonMenu::DIALOGUE_LISTENING; });
    ASSERT_EQ(lesson->GetDialogueState(), CLessonMenu::DIALOGUE_LISTENING);
    // The next line is far: the film runs while the child may answer.
    EXPECT_EQ(lesson->GetVideo()->UpdateState(), 2);
    Tick(20);
    EXPECT_EQ(lesson->GetDialogueState(), CLessonMenu::DIALOGUE_PAUSED);
    Tick(1);
    EXPECT_EQ(lesson->GetVideo()->UpdateState(), 1) << "paused at the 20th tick";
    Tick(39);
    EXPECT_EQ(lesson->GetDialogueState(), CLessonMenu::DIALOGUE_RUNNING) << "the teacher said it at the 60th";
    EXPECT_EQ(m_recognizer.listening, 0);
    EXPECT_FALSE(g_soundsMuted);
    TickUntil([&] { return !lesson->IsDialogueRunning(); });
    // One turn without a note: an average of 0, which is stored as no score.
    EXPECT_FALSE(lesson->IsDialogueRunning());
    EXPECT_EQ(g_history.GetLessonPartScore(20, 0), 0);
}

TEST_F(LessonTest, AnAmericanOnlyLineSwitchesTheRecognizerUntilTheScreenGoes)
{
    WriteScript(1, {{"Bob", true}}, {{"Bob", "00:00:05", true}});
    CLessonMenu* lesson = Open();
    ASSERT_NE(lesson, nullptr);
    Click(lesson->GetModeButton(CLessonMenu::MODE_DIALOGUE));
    ASSERT_FALSE(m_recognizer.languages.empty());
    EXPECT_EQ(m_recognizer.languages.back(), 1);
    delete g_pCurrentScreen;
    g_pCurrentScreen = nullptr;
    EXPECT_EQ(m_recognizer.languages.back(), 0) << "the language it was connected with";
}

TEST_F(LessonTest, LeavingMidTurnGivesBackSoundAndRecognizer)
{
    WriteScript(1, {{"Bob", true}}, {{"Bob", "00:00:05", false}});
    CLessonMenu* lesson = Open();
    ASSERT_NE(lesson, nullptr);
    Click(lesson->GetModeButton(CLessonMenu::MODE_DIALOGUE));
    TickUntil([&] { return lesson->GetDialogueState() == CLessonMenu::DIALOGUE_LISTENING; });
    ASSERT_EQ(m_recognizer.listening, 1);
    ASSERT_TRUE(g_soundsMuted);
    m_recognizer.calls.clear();
    // The close button deletes the screen as it is.
    delete g_pCurrentScreen;
    g_pCurrentScreen = nullptr;
    EXPECT_EQ(m_recognizer.listening, 0);
    EXPECT_FALSE(g_soundsMuted);
    EXPECT_TRUE(g_directSound.IsConnected());
    EXPECT_NE(std::find(m_recognizer.calls.begin(), m_recognizer.calls.end(), "Undefine"), m_recognizer.calls.end());
}

TEST_F(LessonTest, AnotherModeMidTurnEndsTheDialogueUnscored)
{
    WriteScript(1, {{"Bob", true}}, {{"Bob", "00:00:05", false}});
    for (int mode : {CLessonMenu::MODE_PLAY, CLessonMenu::MODE_STUDIO}) {
        g_history.Reset();
        CLessonMenu* lesson = Open();
        ASSERT_NE(lesson, nullptr);
        Click(lesson->GetModeButton(CLessonMenu::MODE_DIALOGUE));
        TickUntil([&] { return lesson->GetDialogueState() == CLessonMenu::DIALOGUE_LISTENING; });
        ASSERT_TRUE(g_soundsMuted);
        Click(lesson->GetModeButton(mode));
        EXPECT_FALSE(lesson->IsDialogueRunning()) << mode;
        EXPECT_EQ(m_recognizer.listening, 0) << mode;
        EXPECT_FALSE(g_soundsMuted) << mode;
        EXPECT_EQ(lesson->IsLessonVideoRunning(), mode == CLessonMenu::MODE_PLAY) << mode;
        EXPECT_EQ(lesson->IsStudioOpen(), mode == CLessonMenu::MODE_STUDIO) << mode;
        Tick(5);
        EXPECT_EQ(g_history.GetLessonPartScore(20, 0), 0) << mode;
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(LessonTest, WithoutTheSpeechKitTurnsTimeOutAndNothingIsStored)
{
    g_pRecognizer = nullptr;
    WriteScript(1, {{"Bob", true}}, {{"Bob", "00:00:05", false}});
    CLessonMenu* lesson = Open();
    ASSERT_NE(lesson, nullptr);
    Click(lesson->GetModeButton(CLessonMenu::MODE_DIALOGUE));
    TickUntil([&] { return !lesson->IsDialogueRunning(); });
    EXPECT_FALSE(lesson->IsDialogueRunning());
    EXPECT_EQ(lesson->GetTurnCount(), 0);
    EXPECT_EQ(g_history.GetLessonScore(20), 1) << "an empty record reads as the lowest mark";
    EXPECT_EQ(g_history.GetLessonPartScore(20, 0), 0);
    EXPECT_FALSE(g_soundsMuted);
}

TEST_F(LessonTest, AStudioNoteIsStoredFromEightOnScaledByElevenTenths)
{
    struct Case {
        short note;
        int stored;
    };
    for (const Case& c : {Case{7, 0}, Case{8, 8}, Case{10, 11}, Case{19, 20}, Case{20, 20}}) {
        WriteScript(1, {{"Ann", true}}, {});
        WriteScript(2, {{"Bob", true}}, {{"Bob", "00:00:05", false}, {"Bob", "00:01:05", false}});
        g_history.Reset();
        m_recognizer.notes = {c.note};
        CLessonMenu* lesson = Open();
        ASSERT_NE(lesson, nullptr);
        Click(lesson->GetVideoButton(1));
        ASSERT_EQ(lesson->GetCurrentVideo(), 1);
        Click(lesson->GetModeButton(CLessonMenu::MODE_STUDIO));
        ASSERT_TRUE(lesson->IsStudioOpen());
        EXPECT_EQ(lesson->GetStudioPhraseCount(), 2);
        Click(lesson->GetStudioButton(CLessonMenu::STUDIO_RECORD));
        EXPECT_EQ(g_history.GetLessonPartScore(21, 0), c.stored) << c.note;
        EXPECT_TRUE(CCursor::IsVisible());
        // The last line has no next one: the phrase stays.
        Click(lesson->GetStudioButton(CLessonMenu::STUDIO_FORWARD));
        Click(lesson->GetStudioButton(CLessonMenu::STUDIO_FORWARD));
        EXPECT_EQ(lesson->GetStudioPhrase(), 1);
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(LessonTest, ARoleWithoutLinesKeepsTheStudioClosed)
{
    WriteScript(1, {{"Bob", true}, {"Ann", true}}, {{"Ann", "00:00:05", false}});
    CLessonMenu* lesson = Open();
    ASSERT_NE(lesson, nullptr);
    Click(lesson->GetModeButton(CLessonMenu::MODE_STUDIO));
    EXPECT_FALSE(lesson->IsStudioOpen());
}

TEST_F(LessonTest, GaugesGrowByWorldToTheirVerdict)
{
    struct Case {
        int world;
        int note;
        int level;
        int verdict;  // -1 no growth, 1 "JaugePass" .. 5 "JaugeExcellent"
    };
    const Case cases[] = {
        {1, 1, 0, -1}, {1, 4, 2, 0}, {1, 6, 3, 1}, {1, 20, 9, 3},
        {2, 4, 1, -1}, {2, 5, 2, 2}, {2, 10, 4, 3}, {2, 20, 7, 5},
        {3, 1, 0, -1}, {3, 2, 1, 1}, {3, 17, 9, 5}, {3, 14, 7, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLessonMenu::GetGaugeLevel(c.world, c.note), c.level) << c.world << " " << c.note;
        EXPECT_EQ(CLessonMenu::GetGaugeVerdict(c.world, c.level), c.verdict) << c.world << " " << c.note;
    }
}

TEST(VoiceBounds, TheChildsSpeechIsDrawnWithThirtyThreeWindowsAroundIt)
{
    struct Case {
        int windows;
        int firstActive;  // -1 none
        int lastActive;
        int start;
        int end;
    };
    const Case cases[] = {
        {200, 80, 120, 47, 153},   // in the middle
        {200, 10, 190, 0, 200},    // clipped at both ends
        {100, -1, -1, 67, 33},     // no speech: nothing to draw
    };
    for (const Case& c : cases) {
        std::vector<short> activity(size_t(c.windows), 0);
        if (c.firstActive >= 0)
            for (int i = c.firstActive; i <= c.lastActive; ++i)
                activity[size_t(i)] = 1;
        int start = 0, end = 0;
        FindVoiceBounds(activity.data(), c.windows, start, end);
        EXPECT_EQ(start, c.start) << c.firstActive;
        EXPECT_EQ(end, c.end) << c.firstActive;
    }
    VoiceTrace silent;
    silent.samples.assign(10000, 0);
    TraceVoice(silent, 11025, TRUE);
    EXPECT_EQ(silent.points, 0) << "no speech: only the starting point";
    VoiceTrace empty;
    EXPECT_FALSE(LoadVoiceTrace("/nonexistent/voice.wav", 11025, TRUE, empty));
    EXPECT_TRUE(empty.samples.empty());
}

}  // namespace
