// The magic spell game in tovi under Xvfb: a new child in the Home's bedroom opens it with
// its letter key "u"; the monsters take the words, and the child answers each question by
// trying the spider and the snake in turn (a wrong try is a mistake and the same question
// stays) until the gauge shows; the child's progress keeps one play of the game there.
#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "display/Medium.h"
#include "platform/win/Path.h"

namespace {

using namespace tovirun;

class MagicSpellRun : public ToviProgramTest {
protected:
    // Opens the game in the bedroom with its letter key, as a child named Zoe.
    void OpenInTheBedroom()
    {
        Start(1);
        ToIdentification();
        Identify(1, "Zoe");
        ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/_Image/home.png", 690)) << "no home screen";
        Click(320, 370);
        ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 740)) << "no bedroom";
        // A key pressed while the mascot still greets the child is not taken: again until
        // the game's scenery shows.
        const std::string scenery = m_course + "/D/Exercise/MagicSpell/_Image/MagicSpell.png";
        bool open = false;
        for (int attempt = 0; attempt < 6 && !open; ++attempt) {
            Key("u");
            open = ShowsPicture(scenery, 700);
        }
        ASSERT_TRUE(open) << "no magic spell scenery";
        Grab();
    }

    bool GaugeShown() { return Trace().find("JaugeGrow") != std::string::npos; }

    static const int kBedroom = 3;
    static const int kMagicSpell = 7;
};

TEST_F(MagicSpellRun, TheChildFindsEachMonsterUntilTheGauge)
{
    OpenInTheBedroom();

    // The spider hangs over (170, 145), the snake over (906, 145). Clicks while the game
    // speaks or animates are swallowed, so the two are tried in turn until the gauge.
    auto gauge = [this] { return GaugeShown(); };
    for (int turn = 0; turn < 240 && !gauge() && Alive()(); ++turn) {
        Click(turn % 2 ? 906 : 170, 145);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    ASSERT_TRUE(Eventually(gauge, Alive())) << "no gauge";
    Grab();

    // The gauge's ball (the next board), then the menu's way back to the bedroom, which
    // keeps the progress; the menu is tried again while the next round's monsters still
    // take their words.
    std::this_thread::sleep_for(std::chrono::seconds(8));
    Click(604, 604);
    const std::string bedroomPicture = HardDisk(1) + "/Home/bedroom/_Image/bedroom.png";
    const std::vector<unsigned char> row = PictureRow(bedroomPicture, 740);
    auto inBedroom = [&] { return row.size() >= 3 * 1024 && Grab() && RowMatch(row, int(row.size() / 3), 0, 740) >= 80; };
    bool back = false;
    for (int attempt = 0; attempt < 12 && !back && Alive()(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(4));
        Move(300, 400);
        Move(110, 755);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        Click(82, 707);
        back = Eventually(inBedroom, 4);
    }
    ASSERT_TRUE(back) << "not back in the bedroom";

    SetCurrentWorld(1);
    CHistory history;
    ASSERT_TRUE(history.Read((HardDisk(1) + "/Identification/_File/Zoe000").c_str()));
    EXPECT_EQ(history.GetPlayCount(kBedroom, kMagicSpell, 1), 1);
    const int score = history.GetLastScore(kBedroom, kMagicSpell, 1);
    EXPECT_GE(score, 1);
    EXPECT_LE(score, 10);
}

// Seven earlier plays give sub-level 3: a countdown of 3 s that nobody answers ends the
// round, the game serves all four monsters itself (trunc(10 x 4 / 4) = 10 mistakes), the
// gauge shows the lowest grade and the record the eighth play with score 1.
TEST_F(MagicSpellRun, AfterSevenPlaysTheCountdownServesEveryMonster)
{
    CMedium::SetHardDiskPath(WinPathFromHost(HardDisk(1)).c_str());
    g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(kBedroom, kMagicSpell, 1);
    ASSERT_TRUE(g_history.Save());
    const std::string ini = m_course + "/D/Exercise/MagicSpell/MagicSpell.ini";
    std::string text = ReadAll(ini);
    const size_t at = text.find("GameTime=45");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "GameTime=3");
    WriteAll(ini, text);

    OpenInTheBedroom();
    EXPECT_TRUE(Eventually([this] { return Trace().find("bomb") != std::string::npos; }, 120)) << "no time-out";
    ASSERT_TRUE(Eventually([this] { return GaugeShown(); }, 120)) << "no gauge";
    Grab();
    EXPECT_TRUE(Eventually([this] { return Trace().find("JaugeBad") != std::string::npos; }, 30));
    EXPECT_EQ(Trace().find("JaugePass"), std::string::npos);
}

}  // namespace
