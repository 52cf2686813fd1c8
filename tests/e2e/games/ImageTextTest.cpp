// The picture-and-text game in the City's circus, on tovi under Xvfb: a fresh child opens it
// with its letter key, pairs each picture with the labels in turn until the label shows
// its solved frame, sees the gauge, goes back to the circus, and the child's progress file
// holds the play scored ten minus the wrong pairs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/History.h"
#include "content/Tables.h"

namespace {

using namespace tovirun;

const int kCircus = 8;
const int kImageText = 10;

// The City's layout: the item areas (110 x 109) and the labels (226 x 94), top-left corners.
const int kAreas[6][2] = {{34, 464}, {221, 470}, {390, 470}, {577, 473}, {686, 621}, {874, 625}};
const int kLabels[6][2] = {{21, 20}, {21, 120}, {310, 120}, {280, 234}, {73, 334}, {302, 334}};

class ImageTextRun : public ToviProgramTest {
protected:
    // The label's solved frame: the green of its lower edge, inside its border.
    bool LabelSolved(int j) { return Near(At(kLabels[j][0] + 212, kLabels[j][1] + 82), 43, 114, 52, 30); }
    // The area's chosen frame: the orange of its fill beside the picture.
    bool AreaChosen(int i) { return Near(At(kAreas[i][0] + 8, kAreas[i][1] + 54), 255, 225, 130, 30); }
    bool Gauge() { return Trace().find("JaugeGrow") != std::string::npos; }
    void ClickArea(int i) { Click(kAreas[i][0] + 55, kAreas[i][1] + 54); }
    void ClickLabel(int j) { Click(kLabels[j][0] + 113, kLabels[j][1] + 47); }
};

TEST_F(ImageTextRun, EachPicturePairedWithItsLabelEndsOnTheGaugeAndInTheProgress)
{
    ASSERT_NO_FATAL_FAILURE(ToTheCircus());
    const bool shown = OpenGame("q", m_course + "/D/Level2/Exercise/ImageText/_Image/ImageText.png", 445);
    ASSERT_TRUE(shown) << "no ImageText board";
    // The family's name said, then play. A fresh child plays five pairs.
    ASSERT_TRUE(Eventually([this] { return Trace().find("circus_fun_UK") != std::string::npos; }, Alive()));
    const std::string happy = "ImageText\\_Sound\\BirdHap", sad = "ImageText\\_Sound\\BirdSad";

    bool solved[6] = {false, false, false, false, false, false};
    int wrong = 0;
    for (int i = 0; i < 5; ++i) {
        bool done = false;
        for (int j = 0; j < 5 && !done; ++j) {
            if (solved[j])
                continue;
            // The area chosen (its word said), pressed again while the program was busy.
            ASSERT_TRUE(RetryUntil([&] { ClickArea(i); }, [&] { return Grab() && AreaChosen(i); }))
                << "area " << i << " not chosen";
            // Its label: a right pair sings the happy bird, a wrong one the sad bird and
            // frees the area again. A click while the word is still said is lost.
            const size_t happies = TraceCount(happy), sads = TraceCount(sad);
            ASSERT_TRUE(RetryUntil([&] { ClickLabel(j); },
                                   [&] { return TraceCount(happy) > happies || TraceCount(sad) > sads; }, 30))
                << "no answer to area " << i << " on label " << j;
            done = TraceCount(happy) > happies;
            if (done) {
                solved[j] = true;
                // The label's solved frame (the last one brings the gauge over it).
                ASSERT_TRUE(Eventually([&] { return (Grab() && LabelSolved(j)) || Gauge(); }, Alive()))
                    << "label " << j << " not solved";
            } else {
                ++wrong;
                ASSERT_TRUE(Eventually([&] { return Grab() && !AreaChosen(i); }, Alive()));
            }
        }
        ASSERT_TRUE(done) << "area " << i << " matched no label";
    }
    ASSERT_TRUE(Eventually([this] { return Gauge(); }, Alive())) << "no gauge";
    Grab();

    // The gauge's ball (the next board), then the game's menu back to the circus, which
    // keeps the progress.
    std::this_thread::sleep_for(std::chrono::seconds(8));
    Click((1024 - 330) / 2 + 190 + 45, (768 - 580) / 2 + 480 + 45);
    std::this_thread::sleep_for(std::chrono::seconds(12));
    const std::string circus = HardDisk(1) + "/City/circus/_Image/circus.png";
    bool back = false;
    for (int attempt = 0; attempt < 4 && !back; ++attempt) {
        Move(300, 400);
        Move(110, 755);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        Click(82, 707);
        back = ShowsPicture(circus, 250);
    }
    ASSERT_TRUE(back) << "not back in the circus";

    SetCurrentWorld(2);
    CHistory history;
    ASSERT_TRUE(history.Read((HardDisk(2) + "/Identification/_File/Zoe000").c_str()));
    EXPECT_EQ(history.GetPlayCount(kCircus, kImageText, 1), 1);
    EXPECT_EQ(history.GetLastScore(kCircus, kImageText, 1), std::max(1, 10 - wrong));
}

// The World's machine in the forest (LEVEL 3), where the World's menu offers no ImageText
// but its letter "q" opens it: a fresh child chooses each picture (its cork opens) and gives
// it to the machine's drop areas in turn until its sentence's slot takes it (the good
// sound; a wrong pair plays the bad one and closes the cork). The gauge shows, and the
// progress kept when the program's window is closed holds the play scored ten minus the
// wrong pairs.
TEST_F(ImageTextRun, TheWorldsMachineTakesEachPictureToItsSentence)
{
    // The World's layout: the item areas (138 x 121), the drop areas (144 x 408), the corks.
    const int areas[5][2] = {{220, 32}, {365, 20}, {512, 1}, {659, 50}, {818, 14}};
    const int drops[5][2] = {{43, 330}, {193, 330}, {344, 330}, {494, 330}, {644, 330}};
    const int corks[5][2] = {{289, 165}, {375, 169}, {547, 152}, {673, 200}, {803, 154}};
    ASSERT_NO_FATAL_FAILURE(ToPlace(3, "forest"));
    ASSERT_TRUE(OpenGame("q", m_course + "/D/Level3/Exercise/ImageText/_Image/ImageText.png", 310))
        << "no ImageText machine";
    Move(1010, 300);

    // An open cork shows the dark mouth of its funnel.
    auto corkOpen = [&](int i) {
        if (!Grab())
            return false;
        int dark = 0;
        for (int dx = 22; dx <= 32; dx += 5)
            for (int dy = 9; dy <= 15; dy += 3)
                if (Near(At(corks[i][0] + dx, corks[i][1] + dy), 20, 20, 20, 45))
                    ++dark;
        return dark >= 3;
    };
    const std::string good = "ImageText\\_Sound\\Good", bad = "ImageText\\_Sound\\Bad";

    bool solved[5] = {false, false, false, false, false};
    int wrong = 0;
    for (int i = 0; i < 5; ++i) {
        bool done = false;
        for (int j = 0; j < 5 && !done; ++j) {
            if (solved[j])
                continue;
            // The picture chosen: its cork opens (a click while the game is busy is lost).
            ASSERT_TRUE(RetryUntil([&] { Click(areas[i][0] + 69, areas[i][1] + 60); Move(1010, 300); },
                                   [&] { return corkOpen(i); }))
                << "picture " << i << " not chosen";
            const size_t goods = TraceCount(good), bads = TraceCount(bad);
            ASSERT_TRUE(RetryUntil([&] { Click(drops[j][0] + 72, drops[j][1] + 200); Move(1010, 300); },
                                   [&] { return TraceCount(good) > goods || TraceCount(bad) > bads; }, 30))
                << "no answer to picture " << i << " in drop area " << j;
            done = TraceCount(good) > goods;
            if (done) {
                solved[j] = true;
            } else {
                ++wrong;
                // The wrong pair's cork closes again before the next try.
                ASSERT_TRUE(Eventually([&] { return !corkOpen(i); }, Alive())) << "cork " << i << " stayed open";
            }
        }
        ASSERT_TRUE(done) << "picture " << i << " matched no sentence";
    }
    ASSERT_TRUE(Eventually([this] { return Gauge(); }, Alive())) << "no gauge";
    Grab();

    ASSERT_TRUE(CloseWindow());
    SetCurrentWorld(3);
    CHistory history;
    ASSERT_TRUE(history.Read(ZoeProgress(3).c_str()));
    const int forest = GetPlaceIndex("forest");
    EXPECT_EQ(history.GetPlayCount(forest, kImageText, 1), 1);
    EXPECT_EQ(history.GetLastScore(forest, kImageText, 1), std::max(1, 10 - wrong));
}

}  // namespace
