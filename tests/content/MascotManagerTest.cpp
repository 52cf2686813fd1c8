// The mascot manager: which reaction an event gets, the files its names lead to, and the
// reaction played when nothing in it can be heard (sounds muted).
#include "content/MascotManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CurrentPlace.h"
#include "content/History.h"
#include "content/Lesson.h"
#include "content/Tables.h"
#include "media/SoundChannels.h"
#include "platform/win/Crt.h"
#include "tests/content/ProgressTestSupport.h"

namespace {

const char kGags[] =
    "[Gag1]\r\nAnm1=GagOneA\r\nAnm2=GagOneB\r\nAnm3=GagOneC\r\nAnm4=GagOneD\r\n"
    "[Gag2]\r\nAnm1=GagTwoA\r\n"
    "[Gag4]\r\nAnm1=Unreachable\r\n";

int g_timersStarted = 0;
CScreen* g_timersScreen = nullptr;
void StartTimers(CScreen* screen)
{
    ++g_timersStarted;
    g_timersScreen = screen;
}

class MascotManagerTest : public ::testing::Test {
protected:
    explicit MascotManagerTest(int level = 1) : m_tree(level) {}
    void SetUp() override
    {
        SetLocalLanguage("xx");
        g_history.Reset();
        g_currentPlace = 0;
        g_summaryShowCount = 0;
        ClearLessonVideos();
        MuteSounds();
        WriteIni(kGags);
        g_timersStarted = 0;
        g_timersScreen = nullptr;
        static const MascotScreenHooks hooks = {StartTimers, nullptr};
        CMascotManager::SetScreenHooks(&hooks);
    }
    void TearDown() override
    {
        CMascotManager::SetScreenHooks(nullptr);
        UnmuteSounds();
        ClearLessonVideos();
        SetLocalLanguage("");
    }
    static void ClearLessonVideos()
    {
        for (auto& row : g_lessonVideos)
            for (CString& video : row)
                video.Empty();
    }
    void WriteIni(const std::string& text) { m_tree.Folder().Write("main/Mascot/Mascot.ini", text); }
    // An empty file in a folder of the mascot area; its path as the manager gives it.
    std::string Touch(const std::string& folder, const std::string& name)
    {
        m_tree.Folder().Write("main/Mascot/" + folder + "/" + name, "");
        return Path(folder, name);
    }
    std::string Path(const std::string& folder, const std::string& name) const
    {
        return m_tree.Folder().Win("main\\Mascot\\" + folder + "\\" + name);
    }
    // A gag's file is not looked for: a name found nowhere lands on the lesson disc.
    std::string GagPath(const std::string& name) const
    {
        return m_tree.Folder().Win("lesson\\Mascot\\_Animation\\" + name);
    }
    std::string Find(int action, const std::string& topic = "home", int level = 0, int kind = 0)
    {
        return std::string(m_manager.FindAni(nullptr, topic.c_str(), action, level, kind, &m_speech));
    }
    std::vector<std::string> Speech() const
    {
        std::vector<std::string> list;
        for (int i = 0; i < m_speech.GetSize(); ++i)
            list.push_back(std::string(m_speech[i]));
        return list;
    }
    int Show(const char* topic = "home", int kind = 0, int level = 0)
    {
        return m_manager.FindAction(EVT_SHOW, topic, kind, level, -1);
    }
    int Score(int score) { return m_manager.FindAction(EVT_SCORE, "ColorMe", 3, 1, score); }
    // EVT_SHOW on the home screen until a new gag is due; its first part's file.
    std::string StartGag()
    {
        for (int i = 0; i < 10; ++i)
            if (Show() == ACT_GAG)
                return Find(ACT_GAG);
        ADD_FAILURE() << "no gag came";
        return "";
    }

    ContentTree m_tree;
    CMascotManager m_manager;
    CArray<CString, CString> m_speech;
};

class MascotManagerLevelTwoTest : public MascotManagerTest {
protected:
    MascotManagerLevelTwoTest() : MascotManagerTest(2) {}
};

TEST_F(MascotManagerTest, WithoutItsIniFileTheMascotNeverReacts)
{
    std::remove(m_tree.Folder().Host("main/Mascot/Mascot.ini").c_str());
    Touch("_SpeechLoc", "Pr_HelpColorMe_Mode1_CD1_xx.mp3");
    m_manager.Start(1);
    EXPECT_EQ(m_manager.GetGagCount(), 0);
    EXPECT_FALSE(m_manager.Intervene(nullptr, "ColorMe", EVT_HELP, 1, 3, -1));
    EXPECT_EQ(g_timersStarted, 0);
}

TEST_F(MascotManagerTest, TheIniOnTheLessonDiscServesWhenTheMainRootHasNone)
{
    std::remove(m_tree.Folder().Host("main/Mascot/Mascot.ini").c_str());
    m_tree.Folder().Write("lesson/Mascot/Mascot.ini", "[Gag1]\r\nAnm1=X\r\n");
    EXPECT_TRUE(m_manager.Init());
    EXPECT_EQ(m_manager.GetGagCount(), 1);
}

TEST_F(MascotManagerTest, GagsAreReadInOrderUntilTheFirstMissingOne)
{
    m_manager.Start(1);
    ASSERT_EQ(m_manager.GetGagCount(), 2);
    EXPECT_EQ(std::string(m_manager.GetGag(0)->Anm1), "gagonea");
    EXPECT_EQ(std::string(m_manager.GetGag(0)->Anm3), "gagonec");
    EXPECT_EQ(std::string(m_manager.GetGag(1)->Anm1), "gagtwoa");
    EXPECT_TRUE(m_manager.GetGag(1)->Anm2.IsEmpty());
    EXPECT_EQ(m_manager.GetGag(2), nullptr);
}

TEST_F(MascotManagerTest, ScreensThatGetNoReaction)
{
    m_manager.Start(1);
    Touch("_SpeechLoc", "Pr_Helpcredits_CD1_xx.mp3");
    Touch("_SpeechLoc", "Pr_Helpintroduction_CD1_xx.mp3");
    Touch("_SpeechLoc", "Pr_Helpidentification_CD1_xx.mp3");
    Touch("_Animation", "gagonea_xx.anm");
    Touch("_Animation", "gagtwoa_xx.anm");
    EXPECT_FALSE(m_manager.Intervene(nullptr, "credits", EVT_HELP, 0, 6, -1));
    EXPECT_FALSE(m_manager.Intervene(nullptr, "introduction", EVT_HELP, 0, 8, -1));
    EXPECT_FALSE(m_manager.Intervene(nullptr, "identification", EVT_LEAVE, 0, 7, -1));
    EXPECT_FALSE(m_manager.Intervene(nullptr, "jauge", EVT_HELP, 0, 13, -1));  // outside the table
    EXPECT_EQ(g_timersStarted, 0);
    // Help on the identification screen is allowed; the reaction restarts its timers.
    CScreen* screen = reinterpret_cast<CScreen*>(&m_tree);
    EXPECT_TRUE(m_manager.Intervene(screen, "identification", EVT_HELP, 0, 7, -1));
    EXPECT_EQ(g_timersStarted, 1);
    EXPECT_EQ(g_timersScreen, screen);
}

TEST_F(MascotManagerTest, HelpIsGivenOnRequestAndOncePerContextWhenAScreenShows)
{
    m_manager.Start(1);
    struct Step {
        int event;
        const char* topic;
        int kind;
        int level;
        int place;
        int expected;
    };
    const Step steps[] = {
        {EVT_SHOW, "ColorMe", 3, 1, 0, ACT_HELP},  {EVT_SHOW, "ColorMe", 3, 1, 0, NO_ACTION},
        {EVT_HELP, "ColorMe", 3, 1, 0, ACT_HELP},  {EVT_HELP, "ColorMe", 3, 1, 0, ACT_HELP},
        {EVT_SHOW, "ColorMe", 3, 2, 0, ACT_HELP},  {EVT_SHOW, "ColorMe", 3, 2, 0, NO_ACTION},
        {EVT_SHOW, "Dance", 3, 1, 0, ACT_HELP},    {EVT_SHOW, "garden", 1, 0, 4, ACT_HELP},
        {EVT_SHOW, "garden", 1, 0, 4, NO_ACTION},  {EVT_SHOW, "kitchen", 1, 0, 5, ACT_HELP},
        {EVT_SHOW, "lesson", 4, 0, 0, ACT_HELP},   {EVT_SHOW, "lesson", 4, 1, 0, ACT_HELP},
        {EVT_SHOW, "lesson", 4, 2, 0, NO_ACTION},  {EVT_SHOW, "karaoke", 5, 0, 0, ACT_HELP},
        {EVT_HELLO, "identification", 7, 0, 0, ACT_HI}, {EVT_GOODBYE, "home", 0, 0, 0, ACT_BYE},
    };
    int n = 0;
    for (const Step& s : steps) {
        g_currentPlace = s.place;
        EXPECT_EQ(m_manager.FindAction(s.event, s.topic, s.kind, s.level, -1), s.expected) << "step " << n;
        ++n;
    }
}

TEST_F(MascotManagerTest, ScoresAreCommentedOnEveryFourthTimeTheyQualify)
{
    m_manager.Start(1);
    const std::string good = Touch("_Animation", "good_CD1_xx.anm");
    const std::string veryGood = Touch("_Animation", "verygood_CD1_xx.anm");
    const std::string bad = Touch("_Animation", "bad_CD1_xx.anm");
    const std::string veryBad = Touch("_Animation", "verybad_CD1_xx.anm");
    for (int score : {9, 9, 9})
        EXPECT_EQ(Score(score), NO_ACTION) << score;
    for (int score : {4, 5, 6, 7, -1})  // no comment, and the counts stay
        EXPECT_EQ(Score(score), NO_ACTION) << score;
    ASSERT_EQ(Score(9), ACT_COMMENT_GOOD);
    EXPECT_EQ(Find(ACT_COMMENT_GOOD), good);
    for (int score : {10, 8, 10})
        EXPECT_EQ(Score(score), NO_ACTION) << score;
    ASSERT_EQ(Score(10), ACT_COMMENT_GOOD);
    EXPECT_EQ(Find(ACT_COMMENT_GOOD), veryGood);
    EXPECT_EQ(Find(ACT_COMMENT_GOOD), "");  // the grade was used up
    for (int score : {2, 3, 1})
        EXPECT_EQ(Score(score), NO_ACTION) << score;
    ASSERT_EQ(Score(1), ACT_COMMENT_BAD);
    EXPECT_EQ(Find(ACT_COMMENT_BAD), veryBad);
    for (int score : {1, 1, 1})
        EXPECT_EQ(Score(score), NO_ACTION) << score;
    ASSERT_EQ(Score(3), ACT_COMMENT_BAD);
    EXPECT_EQ(Find(ACT_COMMENT_BAD), bad);
}

TEST_F(MascotManagerTest, AGagPlaysItsPartsOnePerEventAheadOfComments)
{
    // One gag only, in three parts: the draw can only pick it.
    WriteIni("[Gag1]\r\nAnm1=PartOne\r\nAnm2=PartTwo\r\nAnm3=PartThree\r\n");
    m_manager.Start(1);
    for (int score : {9, 9, 9})
        EXPECT_EQ(Score(score), NO_ACTION);
    EXPECT_EQ(StartGag(), GagPath("partone_xx.anm"));
    ASSERT_EQ(Score(9), ACT_GAG);  // the comment that was due waits
    EXPECT_EQ(Find(ACT_GAG), GagPath("parttwo_xx.anm"));
    ASSERT_EQ(m_manager.FindAction(EVT_LEAVE, "home", 0, 0, -1), ACT_GAG);
    EXPECT_EQ(Find(ACT_GAG), GagPath("partthree_xx.anm"));
    EXPECT_EQ(Score(9), ACT_COMMENT_GOOD);
    // The first show after a gag is no gag: four more must come before the next one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Show(), NO_ACTION) << i;
    EXPECT_EQ(Show(), ACT_GAG);
}

TEST_F(MascotManagerTest, HelpThatIsDueCancelsARunningGag)
{
    WriteIni("[Gag1]\r\nAnm1=PartOne\r\nAnm2=PartTwo\r\n");
    m_manager.Start(1);
    EXPECT_EQ(StartGag(), GagPath("partone_xx.anm"));
    EXPECT_EQ(Show("garden", 1, 0), ACT_HELP);  // first show of a place: help, and the gag is over
    EXPECT_EQ(m_manager.FindAction(EVT_LEAVE, "garden", 1, 0, -1), NO_ACTION);
    // A two-part gag ends after its second part.
    EXPECT_EQ(StartGag(), GagPath("partone_xx.anm"));
    EXPECT_EQ(m_manager.FindAction(EVT_LEAVE, "home", 0, 0, -1), ACT_GAG);
    EXPECT_EQ(Find(ACT_GAG), GagPath("parttwo_xx.anm"));
    EXPECT_EQ(m_manager.FindAction(EVT_LEAVE, "home", 0, 0, -1), NO_ACTION);
}

TEST_F(MascotManagerTest, WithoutGagsAGagFindsNothingToPlay)
{
    WriteIni("[Other]\r\nKey=1\r\n");
    m_manager.Start(1);
    EXPECT_EQ(m_manager.GetGagCount(), 0);
    EXPECT_EQ(Find(ACT_GAG), "");
    for (int i = 0; i < 6; ++i)
        m_manager.Intervene(nullptr, "home", EVT_SHOW, 0, 0, -1);  // the sixth is a gag
    EXPECT_EQ(Show(), NO_ACTION);
}

TEST_F(MascotManagerTest, AGameDiagnosisIsTriedOnTheSeventhEventAndAgainAfterAFailure)
{
    m_manager.Start(1);
    g_currentPlace = 3;
    const std::string understand = Touch("_SpeechLoc", "Pr_DiagnoGotounderstand_CD1_xx.mp3");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Score(5), NO_ACTION) << i;  // six counted, the seventh finds nothing
    // Played six times at level 1 and last scored above 6: time for the next level.
    for (int i = 0; i < 6; ++i)
        g_history.AddPlay(3, GetExerciseId("ColorMe"), 1);
    g_history.SetScore(3, GetExerciseId("ColorMe"), 1, 7);
    ASSERT_EQ(Score(5), ACT_DIAG);
    EXPECT_EQ(Find(ACT_DIAG), understand);
    EXPECT_EQ(Score(5), NO_ACTION);  // counting starts again
    // Played often enough at level 2 as well: no advice.
    g_history.AddPlay(3, GetExerciseId("ColorMe"), 2);
    g_history.AddPlay(3, GetExerciseId("ColorMe"), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Score(5), NO_ACTION) << i;
}

// Level 1 with the first four exercises at full marks in every place and the rest
// untouched (mark 1): games and the summary stand out, the places do not.
class GlobalDiagnosisTest : public MascotManagerTest {
protected:
    void SetUp() override
    {
        MascotManagerTest::SetUp();
        m_manager.Start(1);
        for (int place = 1; place <= 7; ++place)
            for (int id = 1; id <= 4; ++id)
                for (int i = 0; i < 4; ++i)
                    g_history.SetScore(place, id, 3, 10);
        for (int id = 5; id <= 15; ++id)
            Touch("_SpeechLoc", "Pr_DiagnoGoto" + std::string(GetExerciseName(id)) + "_CD1_xx.mp3");
        Touch("_SpeechLoc", "Pr_DiagnoGotosummary_CD1_xx.mp3");
        Touch("_SpeechLoc", "Pr_DiagnoGotovideo_CD1_xx.mp3");
    }
    // Seven shows of the home screen count up to the diagnosis; the eighth asks for it.
    std::string Diagnose(unsigned seed)
    {
        m_manager.Start(1);  // every count from 0
        for (int i = 0; i < 7; ++i)
            Show();
        srand(seed);
        if (Show() != ACT_DIAG)
            return "no diagnosis";
        return Find(ACT_DIAG);
    }
    std::string Goto(const std::string& word) { return Path("_SpeechLoc", "Pr_DiagnoGoto" + word + "_CD1_xx.mp3"); }
};

TEST_F(GlobalDiagnosisTest, WithoutLessonVideosTheVideoCheckIsLeftOut)
{
    // Expected choices from the Windows generator: the check to start with, then the
    // exercise to start the walk from.
    struct Case {
        unsigned seed;
        std::string target;
    };
    const Case cases[] = {
        {12345, std::string(GetExerciseName(9))},
        {4242, std::string(GetExerciseName(10))},
        {54321, std::string(GetExerciseName(5))},
        {99999, "summary"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Diagnose(c.seed), Goto(c.target)) << c.seed;
}

TEST_F(GlobalDiagnosisTest, LessonVideosBringTheVideoCheckIn)
{
    for (int row = 0; row < 7; ++row)
        g_lessonVideos[row][0] = "video";
    EXPECT_EQ(Diagnose(12345), Goto("video"));
    EXPECT_EQ(Diagnose(54321), Goto("video"));
    EXPECT_EQ(Diagnose(99999), Goto("summary"));
    // Once the summary has been presented it is proposed no more.
    g_summaryShowCount = 1;
    EXPECT_EQ(Diagnose(99999), Goto("video"));
}

TEST_F(MascotManagerTest, AClearedHistoryGivesNoGlobalDiagnosis)
{
    m_manager.Start(1);
    Touch("_SpeechLoc", "Pr_DiagnoGotosummary_CD1_xx.mp3");
    for (int i = 0; i < 7; ++i)
        Show();
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(Show(), ACT_DIAG) << i;
}

TEST_F(MascotManagerLevelTwoTest, AnAnimationComesBeforeARecording)
{
    m_manager.Start(2);
    const std::string animation = Touch("_Animation", "FirstWelcome_CD123_xx.anm");
    Touch("_SpeechLoc", "Pr_FirstWelcome_CD2_xx.mp3");
    EXPECT_EQ(Find(ACT_HI), animation);
    const std::string own = Touch("_Animation", "FirstWelcome_CD2_xx.anm");
    EXPECT_EQ(Find(ACT_HI), own);  // this disc's own before every disc's
}

TEST_F(MascotManagerTest, HelpNamesFollowTheScreen)
{
    m_manager.Start(1);
    struct Case {
        const char* topic;
        int kind;
        int level;
        const char* file;
    };
    const Case cases[] = {
        {"ColorMe", 3, 2, "Pr_HelpColorMe_Mode2_CD1_xx.mp3"},
        {"ColorMe", 3, 0, "Pr_HelpColorMe_CD1_xx.mp3"},
        {"lessonmenu", 4, 0, "Pr_HelplessonmenuStudio_CD1_xx.mp3"},
        {"karaoke", 5, 0, "Pr_HelpkaraokeStudio_CD1_xx.mp3"},
        {"karaoke", 5, 1, "Pr_Helpkaraoke_CD1_xx.mp3"},
        {"market", 3, 0, "Pr_HelpMarketGame_CD1_xx.mp3"},
        {"market", 1, 0, "Pr_Helpmarket_CD1_xx.mp3"},
        {"Market", 3, 0, "Pr_HelpMarket_CD1_xx.mp3"},
    };
    for (const Case& c : cases) {
        const std::string expected = Touch("_SpeechLoc", c.file);
        EXPECT_EQ(Find(ACT_HELP, c.topic, c.level, c.kind), expected) << c.file;
        std::remove(m_tree.Folder().Host("main/Mascot/_SpeechLoc/" + std::string(c.file)).c_str());
    }
}

TEST_F(MascotManagerTest, ADialogueAlternatesItsVoicesUntilAPartIsMissing)
{
    m_manager.Start(1);
    const std::string one = Touch("_SpeechLoc", "Pr_Helpgarden_1_CD1_xx.mp3");
    const std::string two = Touch("_SpeechLoc", "Pe_Helpgarden_2_CD1_xx.mp3");
    const std::string three = Touch("_SpeechLoc", "Pr_Helpgarden_3_CD1_xx.mp3");
    Touch("_SpeechLoc", "Pr_Helpgarden_5_CD1_xx.mp3");  // after the gap: not reached
    EXPECT_EQ(Find(ACT_HELP, "garden", 0, 1), "Array");
    EXPECT_EQ(Speech(), (std::vector<std::string>{one, two, three}));
    // A dialogue of every disc starting with the other voice.
    const std::string bye1 = Touch("_SpeechLoc", "Pe_GoodBye_1_CD123_xx.mp3");
    const std::string bye2 = Touch("_SpeechLoc", "Pr_GoodBye_2_CD123_xx.mp3");
    Touch("_SpeechLoc", "Pr_GoodBye_3_CD123_xx.mp3");  // the same voice twice: not a part
    EXPECT_EQ(Find(ACT_BYE), "Array");
    EXPECT_EQ(Speech(), (std::vector<std::string>{bye1, bye2}));
}

TEST_F(MascotManagerTest, ASingleRecordingOfEveryDiscIsFound)
{
    m_manager.Start(1);
    const std::string single = Touch("_SpeechLoc", "Pe_GoodBye_CD123_xx.mp3");
    EXPECT_EQ(Find(ACT_BYE), single);
    EXPECT_EQ(Find(ACT_HI), "");  // nothing of that name at all
    EXPECT_EQ(Find(NO_ACTION), "");
}

TEST_F(MascotManagerTest, ALevelOutsideTheCourseHasNoDiscInItsNames)
{
    SetCurrentWorld(4);
    m_manager.Start(4);
    const std::string bye = Touch("_Animation", "GoodBye_xx.anm");
    EXPECT_EQ(Find(ACT_BYE), bye);
}

TEST_F(MascotManagerTest, NumberedVariantsAreDrawnFromANarrowingRange)
{
    m_manager.Start(1);
    std::string variant[4];
    for (int n = 1; n <= 3; ++n)
        variant[n] = Touch("_SpeechLoc", "Pe_GoodBye_n" + std::to_string(n) + "_CD1_xx.mp3");
    // Draws from the Windows generator: 10, 4, then 1; 5 then 2; 3 at once.
    struct Case {
        unsigned seed;
        int variant;
    };
    for (const Case& c : {Case{99999, 1}, Case{54321, 2}, Case{12345, 3}, Case{4242, 3}}) {
        srand(c.seed);
        EXPECT_EQ(Find(ACT_BYE), variant[c.variant]) << c.seed;
    }
}

TEST_F(MascotManagerTest, NumberedDialoguesAndTheirFirstParts)
{
    m_manager.Start(1);
    // The only variant, a dialogue of recordings on every disc.
    const std::string one = Touch("_SpeechLoc", "Pr_GoodBye_n1_1_CD123_xx.mp3");
    const std::string two = Touch("_SpeechLoc", "Pe_GoodBye_n1_2_CD123_xx.mp3");
    srand(99999);
    EXPECT_EQ(Find(ACT_BYE), "Array");
    EXPECT_EQ(Speech(), (std::vector<std::string>{one, two}));
    // A dialogue that opens with an animation: the recordings follow it.
    const std::string first = Touch("_Animation", "FirstWelcome_n1_1_CD1_xx.anm");
    const std::string second = Touch("_SpeechLoc", "Pe_FirstWelcome_n1_2_CD1_xx.mp3");
    const std::string third = Touch("_SpeechLoc", "Pr_FirstWelcome_n1_3_CD1_xx.mp3");
    srand(99999);
    EXPECT_EQ(Find(ACT_HI), "Array");
    EXPECT_EQ(Speech(), (std::vector<std::string>{first, second, third}));
}

}  // namespace
