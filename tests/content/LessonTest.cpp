#include "content/Lesson.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/services/Globals.h"
#include "tests/content/ProgressTestSupport.h"

namespace {

const char kVideoTable[] =
    "[Area#1]\r\nArea=Kitchen\r\nVideo#1=kit_a\r\nVideo#2=kit_b\r\nVideo#4=kit_d\r\n"
    "[Area#2]\r\nArea=circus\r\nVideo#1=circ\r\n"
    "[Area#3]\r\nArea=nowhere\r\nVideo#1=lost\r\n"
    "[Area#4]\r\nArea=jungle\r\nVideo#1=jung\r\n"
    "[Area#5]\r\nArea=garage\r\nVideo#1=gar\r\n"
    "[Area#6]\r\nArea=ice\r\nVideo#1=cold\r\n"
    "[Area#8]\r\nArea=livingroom\r\nVideo#1=unread\r\n";

std::string MainLessonFile()
{
    std::string text =
        "[MAIN]\r\nTAPE#1=3\r\n"
        "[CHARACTER#1]\r\nNAMEPNG=Tom\r\nROLE=Active\r\nNAME=Thomas\r\n"
        "[CHARACTER#2]\r\nNAMEPNG=Ann\r\nROLE=ACTIVE\r\n"
        "[CHARACTER#3]\r\nNAMEPNG=Dog\r\nROLE=activ\r\n"
        "[CHARACTER#4]\r\nNAMEPNG=Cat\r\n"
        "[CHARACTER#5]\r\nNAMEPNG=Bird\r\nROLE=\r\n"
        "[CHARACTER#7]\r\nNAMEPNG=Unread\r\nROLE=active\r\n"
        "[SEQUENCE#1]\r\n"
        "SPEAKER#1=Tom\r\nENGLISHUK#1=Hello\r\nENGLISHUS#1=Hi there\r\nPHON#1=h@loU\r\nFRENCH#1=Bonjour\r\n"
        "TIME#1=01:02:03\r\nEND#1=40\r\nRECOGNITION#1=maybe\r\n"
        "SPEAKER#2=tom\r\nENGLISHUK#2=dropped\r\n"
        "SPEAKER#3=Dog\r\nENGLISHUS#3=Woof\r\nFRENCH#3=Ouaf\r\nTIME#3= 00:10:05 \r\nRECOGNITION#3=yes\r\n"
        "SPEAKER#4=Ann\r\nRECOGNITION#4=No\r\nEND#4=65535\r\n"
        "[SEQUENCE#2]\r\n";
    for (int k = 1; k <= 12; ++k)
        text += "SPEAKER#" + std::to_string(k) + "=Ann\r\nENGLISHUK#" + std::to_string(k) + "=Line " +
                std::to_string(k) + "\r\n";
    text +=
        "[SEQUENCE#3]\r\nSPEAKER#2=Tom\r\nENGLISHUK#2=never\r\n"
        "[SEQUENCE#4]\r\nSPEAKER#1=Tom\r\nENGLISHUK#1=never\r\n";
    return text;
}

class LessonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tree.Folder().Write("Common/lesson.ini", kVideoTable);
        ASSERT_TRUE(CLesson::LoadVideoTable());
        SetLocalLanguage("fr");
    }
    void TearDown() override
    {
        SetLocalLanguage("");
        for (auto& row : g_lessonVideos)
            for (CString& entry : row)
                entry.Empty();
    }
    CString PlaceFolder(const char* place) const { return m_tree.Folder().Win(std::string("Lesson\\") + place).c_str(); }

    ContentTree m_tree{1};
};

}  // namespace

TEST_F(LessonTest, VideoTableRowsFollowTheLevelsFirstPlace)
{
    EXPECT_EQ(CLesson::GetVideoName("kitchen", 0), "kit_a");
    EXPECT_EQ(CLesson::GetVideoName("KITCHEN", 1), "kit_b");
    EXPECT_EQ(CLesson::GetVideoName("kitchen", 2), "");  // the list ends at Video#3
    EXPECT_EQ(CLesson::GetVideoName("kitchen", 3), "");
    EXPECT_EQ(CLesson::GetVideoName("kitchen", 45), "");
    EXPECT_EQ(CLesson::GetVideoName("kitchen", -1), "");
    EXPECT_EQ(CLesson::GetVideoName("circus", 0), "circ");  // place 8: row 7 at level 1
    EXPECT_EQ(g_lessonVideos[7][0], "circ");
    EXPECT_EQ(CLesson::GetVideoName("jungle", 0), "");
    EXPECT_EQ(CLesson::GetVideoName("nowhere", 0), "");
    EXPECT_EQ(CLesson::GetVideoName("livingroom", 0), "");  // after the gap at Area#7

    SetCurrentWorld(2);
    ASSERT_TRUE(CLesson::LoadVideoTable());
    EXPECT_EQ(CLesson::GetVideoName("garage", 0), "gar");
    EXPECT_EQ(g_lessonVideos[0][0], "gar");
    EXPECT_EQ(CLesson::GetVideoName("circus", 0), "circ");
    EXPECT_EQ(CLesson::GetVideoName("kitchen", 0), "");
    EXPECT_EQ(CLesson::GetVideoName("ice", 0), "");  // place 16 is row 9 at level 2

    SetCurrentWorld(3);
    ASSERT_TRUE(CLesson::LoadVideoTable());
    EXPECT_EQ(CLesson::GetVideoName("ice", 0), "cold");
    EXPECT_EQ(CLesson::GetVideoName("jungle", 0), "jung");
    EXPECT_EQ(CLesson::GetVideoName("kitchen", 0), "");  // row -11
}

TEST_F(LessonTest, VideoTableKeepsFortyFiveLessonsAndSurvivesAMissingFile)
{
    std::string table = "[Area#1]\r\nArea=bedroom\r\n";
    for (int v = 1; v <= 47; ++v)
        table += "Video#" + std::to_string(v) + "=v" + std::to_string(v) + "\r\n";
    m_tree.Folder().Write("Common/lesson.ini", table);
    ASSERT_TRUE(CLesson::LoadVideoTable());
    EXPECT_EQ(CLesson::GetVideoName("bedroom", 44), "v45");
    EXPECT_EQ(CLesson::GetVideoName("bedroom", 45), "");
    EXPECT_EQ(CLesson::GetVideoName("kitchen", 0), "");  // the table was emptied first

    std::filesystem::remove(m_tree.Folder().Host("Common/lesson.ini"));
    EXPECT_FALSE(CLesson::LoadVideoTable());
    EXPECT_EQ(CLesson::GetVideoName("bedroom", 0), "v1");
}

TEST_F(LessonTest, ReadsCharactersAndCuesOfTheVideosScript)
{
    // Lesson 2 of the kitchen is the video kit_b, in the subfolder 2.
    m_tree.Folder().Write("Lesson/kitchen/2/kit_b.ini", MainLessonFile());
    CLesson lesson(2, PlaceFolder("kitchen"), FALSE);

    ASSERT_EQ(lesson.GetCharacterCount(), 5);
    EXPECT_EQ(lesson.GetActiveCharacterCount(), 2);
    const char* names[] = {"Tom", "Ann", "Dog", "Cat", "Bird"};
    const int roles[] = {1, 1, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(lesson.GetCharacter(i), nullptr);
        EXPECT_EQ(lesson.GetCharacter(i)->GetId(), i);
        EXPECT_EQ(lesson.GetCharacter(i)->GetName(), names[i]);
        EXPECT_EQ(lesson.GetCharacter(i)->GetPictureName(), names[i]);
        EXPECT_EQ(lesson.GetCharacter(i)->GetRole(), roles[i]) << names[i];
    }
    EXPECT_EQ(lesson.GetCharacter(5), nullptr);
    EXPECT_EQ(lesson.GetCharacter(-1), nullptr);

    // Sequence 3 has no first speaker: the lesson ends there.
    EXPECT_EQ(lesson.GetSequenceCount(), 2);
    ASSERT_EQ(lesson.GetCueCount(), 3 + 12);
    EXPECT_EQ(lesson.GetCue(15), nullptr);

    const CCue* hello = lesson.GetCue(0);
    EXPECT_EQ(hello->GetSpeaker(), lesson.GetCharacter(0));
    EXPECT_EQ(hello->GetEnglish(), "Hello");
    EXPECT_EQ(hello->IsEnglishFromUS(), 0);
    EXPECT_EQ(hello->GetPhon(), "h@loU");
    EXPECT_EQ(hello->GetLocal(), "Bonjour");
    EXPECT_EQ(hello->GetStartFrame(), 1553);
    EXPECT_EQ(hello->GetEnd(), 40);
    EXPECT_TRUE(hello->IsRecognized());
    EXPECT_EQ(hello->GetSoundName(), "S01R1A1");
    EXPECT_EQ(hello->GetLocalSoundName(), "S01R1L1");

    // The line of "tom" is dropped; the next keeps its own number.
    const CCue* woof = lesson.GetCue(1);
    EXPECT_EQ(woof->GetSpeaker(), lesson.GetCharacter(2));
    EXPECT_EQ(woof->GetEnglish(), "Woof");
    EXPECT_EQ(woof->IsEnglishFromUS(), 1);
    EXPECT_TRUE(woof->IsAmericanOnly());
    EXPECT_FALSE(woof->IsRecognized());  // a passive speaker is never listened for
    EXPECT_EQ(woof->GetStartFrame(), 255);
    EXPECT_EQ(woof->GetSoundName(), "S01R3A3");
    EXPECT_EQ(woof->GetLocalSoundName(), "S01R3L3");

    const CCue* silent = lesson.GetCue(2);
    EXPECT_EQ(silent->GetEnglish(), "");
    EXPECT_EQ(silent->IsEnglishFromUS(), 1);
    EXPECT_FALSE(silent->IsRecognized());
    EXPECT_EQ(silent->GetEnd(), 0);
    EXPECT_EQ(silent->GetStartFrame(), 0);

    EXPECT_EQ(lesson.GetCue(3)->GetSoundName(), "S02R1A2");
    EXPECT_EQ(lesson.GetCue(14)->GetSoundName(), "S02R12A2");
    EXPECT_EQ(lesson.GetCue(14)->GetEnglish(), "Line 12");
}

TEST_F(LessonTest, LocalFileReplacesTheFrenchLinesEntirely)
{
    m_tree.Folder().Write("Lesson/kitchen/2/kit_b.ini", MainLessonFile());
    m_tree.Folder().Write("Lesson/kitchen/2/kit_b_fr.ini", "[SEQUENCE#1]\r\nLOC#1=Salut\r\n");
    CLesson lesson(2, PlaceFolder("kitchen"), FALSE);
    ASSERT_EQ(lesson.GetCueCount(), 15);
    EXPECT_EQ(lesson.GetCue(0)->GetLocal(), "Salut");
    EXPECT_EQ(lesson.GetCue(1)->GetLocal(), "");

    // Another language has no file: the French lines are used.
    SetLocalLanguage("de");
    CLesson other(2, PlaceFolder("kitchen"), FALSE);
    EXPECT_EQ(other.GetCue(1)->GetLocal(), "Ouaf");
}

TEST_F(LessonTest, MissingScriptsGiveEmptyLessons)
{
    m_tree.Folder().Write("Lesson/kitchen/2/kit_b.ini", MainLessonFile());
    const CLesson noVideo(3, PlaceFolder("kitchen"), FALSE);
    const CLesson noFile(1, PlaceFolder("kitchen"), FALSE);
    const CLesson otherPlace(2, PlaceFolder("garden"), FALSE);
    const CLesson noCredits(0, m_tree.Folder().Win("Credits").c_str(), TRUE);
    for (const CLesson* lesson : {&noVideo, &noFile, &otherPlace, &noCredits}) {
        EXPECT_EQ(lesson->GetCharacterCount(), 0);
        EXPECT_EQ(lesson->GetActiveCharacterCount(), 0);
        EXPECT_EQ(lesson->GetCueCount(), 0);
        EXPECT_EQ(lesson->GetSequenceCount(), 0);
        EXPECT_EQ(lesson->GetCue(0), nullptr);
    }
}

TEST_F(LessonTest, CreditsAreALessonInTheFolderOfTheirScreen)
{
    m_tree.Folder().Write("Credits/credit.ini",
                          "[CHARACTER#1]\r\nNAMEPNG=Boss\r\n"
                          "[SEQUENCE#1]\r\nSPEAKER#1=Boss\r\nENGLISHUK#1=Thanks\r\nFRENCH#1=Merci\r\n");
    CLesson credits(0, m_tree.Folder().Win("Credits").c_str(), TRUE);
    ASSERT_EQ(credits.GetCueCount(), 1);
    EXPECT_EQ(credits.GetCue(0)->GetEnglish(), "Thanks");
    EXPECT_EQ(credits.GetCue(0)->GetLocal(), "Merci");
    EXPECT_EQ(credits.GetActiveCharacterCount(), 0);
}

TEST(Lesson, CueTimesAreMinutesSecondsAndFramesAtTwentyFivePerSecond)
{
    struct Case {
        const char* time;
        int startFrame;
    };
    const Case cases[] = {
        {"01:02:03", 1553}, {"", 0},         {"  00:00:10 ", 10}, {"10:00:00", 15000},
        {"1:02:03", 1553},  {"ab:cd:ef", 0}, {"00:01", 26},       {"99:59:24", 149999},
    };
    CCharacter speaker(0, "Tom", 1);
    for (const Case& c : cases) {
        CCue cue(0, 0, &speaker, "", "", c.time, 1, 0, "", 0);
        EXPECT_EQ(cue.GetStartFrame(), c.startFrame) << c.time;
    }
}

TEST_F(LessonTest, LessonFilePathNamesTheLessonOfTheVideo)
{
    EXPECT_EQ(CLesson::GetLessonFilePath("kitchen", "kit_b", "sub", "f.mp3"), "\\Lesson\\kitchen\\2\\sub\\f.mp3");
    EXPECT_EQ(CLesson::GetLessonFilePath("circus", "circ", "a", "b"), "\\Lesson\\circus\\1\\a\\b");
    EXPECT_EQ(CLesson::GetLessonFilePath("kitchen", "none", "a", "b"), "\\Lesson\\kitchen\\\\a\\b");
}
