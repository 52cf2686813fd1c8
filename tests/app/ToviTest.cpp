#include "app/Tovi.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "app/services/Globals.h"
#include "tests/Communs/TempFolder.h"

namespace {

// Exposes the profile fields to the checks.
class CProfileView : public CTovi {
public:
    using CTovi::m_accuracy;
    using CTovi::m_blur;
    using CTovi::m_credits;
    using CTovi::m_engine;
    using CTovi::m_hardDiskPath;
    using CTovi::m_language;
    using CTovi::m_lessonPath;
    using CTovi::m_level;
    using CTovi::m_mainPath;
    using CTovi::m_outVolume;
    using CTovi::m_player;
    using CTovi::m_reactionTime;
    using CTovi::m_recVolume;
    using CTovi::m_source;
    using CTovi::m_storingSize;
    using CTovi::m_tempPath;
    using CTovi::m_tolerance;
    using CTovi::m_videoPause;
};

// Runs each test in its own current directory, which is where the profile lies.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        m_previous = buffer;
        ASSERT_EQ(chdir(m_folder.Host().c_str()), 0);
        SetMaximumAmplitude(70);
    }
    void TearDown() override { EXPECT_EQ(chdir(m_previous.c_str()), 0); }

    void ExpectDefaults(const CProfileView& app, int level)
    {
        EXPECT_EQ(app.GetLevel(), level);
        EXPECT_EQ(app.m_mainPath, "");
        EXPECT_EQ(app.m_lessonPath, "");
        EXPECT_EQ(app.m_hardDiskPath, "");
        EXPECT_EQ(app.m_tempPath, "c:\\tmp");
        EXPECT_EQ(app.m_storingSize, 30);
        EXPECT_EQ(app.GetVideoPause(), 0);
        EXPECT_EQ(app.m_recVolume, -1);
        EXPECT_EQ(app.m_outVolume, -1);
        EXPECT_FALSE(app.m_credits);
        EXPECT_EQ(app.GetLoc(), "");
        EXPECT_EQ(app.m_blur, 1);
        EXPECT_EQ(app.m_player, "win32");
        EXPECT_EQ(app.m_engine, "lernouthauspie");
        EXPECT_EQ(app.m_tolerance, 100);
        EXPECT_EQ(app.m_accuracy, 50);
        EXPECT_EQ(app.m_reactionTime, 500);
        EXPECT_EQ(app.m_source, "default");
        EXPECT_EQ(app.m_language, 0);
        EXPECT_EQ(GetMaximumAmplitude(), 70);
    }

    TempFolder m_folder;
    std::string m_previous;
};

TEST_F(ProfileTest, InitialValuesBeforeLoading)
{
    CProfileView app;
    EXPECT_EQ(app.GetLevel(), 1);
    EXPECT_EQ(app.GetCurrentCD(), 1);
    EXPECT_EQ(app.m_blur, 1);
    EXPECT_EQ(app.m_storingSize, 0);
    app.SetCurrentCD(2);
    EXPECT_EQ(app.GetCurrentCD(), 2);
}

TEST_F(ProfileTest, OnlyLevelGivesEveryOtherDefault)
{
    m_folder.Write("Tovi.ini", "[MAIN]\r\nLEVEL=3\r\n");
    CProfileView app;
    SetMaximumAmplitude(12);
    EXPECT_TRUE(app.Load());
    ExpectDefaults(app, 3);
}

TEST_F(ProfileTest, MissingProfileGivesEveryDefault)
{
    CProfileView app;
    SetMaximumAmplitude(12);
    EXPECT_TRUE(app.Load());
    ExpectDefaults(app, 1);
    EXPECT_EQ(app.GetStoringQuotaBytes(), 30000000);
}

TEST_F(ProfileTest, LevelOutsideOneToThreeFails)
{
    struct LevelCase {
        const char* text;
        bool ok;
        int level;
    };
    const LevelCase cases[] = {
        {"0", false, 0}, {"4", false, 4}, {"-1", false, -1}, {"65535", true, 1},
        {"1", true, 1},  {"2", true, 2},  {"3", true, 3},
    };
    for (const auto& c : cases) {
        m_folder.Write("Tovi.ini", std::string("[Main]\r\nLevel=") + c.text + "\r\nLOC=fr\r\n");
        CProfileView app;
        EXPECT_EQ(app.Load(), c.ok) << c.text;
        EXPECT_EQ(app.GetLevel(), c.level) << c.text;
        // Nothing is read after a bad level.
        EXPECT_EQ(app.GetLoc(), c.ok ? "fr" : "") << c.text;
    }
}

TEST_F(ProfileTest, StringsAreStoredInLowerCase)
{
    m_folder.Write("Tovi.ini",
                   "[MAIN]\r\nLEVEL=2\r\nPATHMAIN=D:\\Content\r\nPATHLESSON=E:\\Lesson\r\nPATHHD=C:\\Tovi\r\n"
                   "TEMP=C:\\Temp\r\nLOC=FR\r\n[SOUND]\r\nPLAYER=DirectX\r\n"
                   "[SPEECH]\r\nENGINE=LernoutHauspie\r\nSOURCE=Default\r\n");
    CProfileView app;
    EXPECT_TRUE(app.Load());
    EXPECT_EQ(app.m_mainPath, "d:\\content");
    EXPECT_EQ(app.m_lessonPath, "e:\\lesson");
    EXPECT_EQ(app.m_hardDiskPath, "c:\\tovi");
    EXPECT_EQ(app.m_tempPath, "c:\\temp");
    EXPECT_EQ(app.GetLoc(), "fr");
    EXPECT_EQ(app.m_player, "directx");
    EXPECT_EQ(app.m_engine, "lernouthauspie");
    EXPECT_EQ(app.m_source, "default");
}

TEST_F(ProfileTest, NumbersAndFlags)
{
    m_folder.Write("Tovi.ini",
                   "[main]\r\nlevel=1\r\nSTORINGSIZE=3000\r\nVIDEOPAUSE=1\r\nRECVOLUME=40\r\nOUTVOLUME=60\r\n"
                   "CREDITS=yes\r\nBlur=0\r\n[speech]\r\nTOLERANCE=80\r\nACCURACY=20\r\nREACTIONTIME=700\r\n"
                   "LANGAGE=2\r\n[mascot]\r\nMAXIMUMAMPLITUDE=55\r\n");
    CProfileView app;
    EXPECT_TRUE(app.Load());
    EXPECT_EQ(app.m_storingSize, 3000);
    // Beyond what 32 bits hold.
    EXPECT_EQ(app.GetStoringQuotaBytes(), 3000000000LL);
    EXPECT_EQ(app.GetVideoPause(), 1);
    EXPECT_EQ(app.m_recVolume, 40);
    EXPECT_EQ(app.m_outVolume, 60);
    EXPECT_TRUE(app.m_credits);
    EXPECT_EQ(app.m_blur, 0);
    EXPECT_EQ(app.m_tolerance, 80);
    EXPECT_EQ(app.m_accuracy, 20);
    EXPECT_EQ(app.m_reactionTime, 700);
    // Stored as written: the recognizer and the vocabulary each read it their way.
    EXPECT_EQ(app.m_language, 2);
    EXPECT_EQ(GetMaximumAmplitude(), 55);
}

TEST_F(ProfileTest, FileWithoutExtensionIsRead)
{
    m_folder.Write("Tovi", "[MAIN]\r\nLEVEL=2\r\n");
    CProfileView app;
    EXPECT_TRUE(app.Load());
    EXPECT_EQ(app.GetLevel(), 2);

    m_folder.Write("Tovi.ini", "[MAIN]\r\nLEVEL=3\r\n");
    CProfileView preferred;
    EXPECT_TRUE(preferred.Load());
    EXPECT_EQ(preferred.GetLevel(), 3);
}

}  // namespace
