// The word search in tovi under Xvfb: a fresh child in the City's park opens it with its
// letter key. The teacher says the board's eight animals in their order; laid out by the
// game's placement rules (at sub-level 1 in the City, across and down only) they show
// where every word lies, and the test clicks their letters one by one, each until its tile
// is no longer a tile waiting to be played. Eight words found without a mistake: the
// gauge's best grade. And a child with seven plays there gets the countdown (cut to three
// seconds in the course copy): at its end the game reveals every word, all the letters
// missing cost 10, and the gauge shows the lowest grade.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../support/ToviRun.h"
#include "app/services/Globals.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "content/Tables.h"
#include "display/Medium.h"
#include "games/Words/WordsGrid.h"

namespace {

using namespace tovirun;

// The park's animals in the sample course; a picture name is the word itself.
const std::vector<std::string> kAnimals = {"dog", "robin", "frog", "snail", "rabbit", "hedgehog", "worm", "mouse", "dove"};
// LEVEL 2: the grid's corner and its cells.
const int kGridX = 30, kGridY = 20, kCell = 53;
// Where a tile's colour is read: left of its letter, inside its border.
const int kProbeX = 8, kProbeY = 26;

class WordsRun : public ToviProgramTest {
protected:
    // From the titles to the park's greeting as the child Zoe, then the game by its key.
    void OpenInThePark()
    {
        Start(2);
        ToIdentification();
        Identify(2, "Zoe");
        ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/City/_Image/city.png", 720)) << "no City";
        ASSERT_TRUE(EnterCityPlace("play place park")) << "the park's door never came into view";
        ASSERT_TRUE(Eventually([this] { return TraceCount("park_Let_s_UK") > 0; }, Alive())) << "no park";
        const std::string board = m_course + "/D/Level2/Exercise/Words/_Image/Words.png";
        ASSERT_TRUE(OpenGame("i", board, 760)) << "the game's key did not open it";
    }

    // The board's words in the order the teacher said them: the first eight of the family
    // the trace names as speech.
    std::vector<std::string> SpokenWords() const
    {
        std::vector<std::pair<size_t, std::string>> found;
        const std::string trace = Trace();
        for (const std::string& word : kAnimals) {
            const size_t at = trace.find("_SpeechTeach\\" + word + "_UK");
            const size_t at2 = trace.find("_SpeechTeach/" + word + "_UK");
            const size_t first = std::min(at, at2);
            if (first != std::string::npos)
                found.push_back({first, word});
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> words;
        for (const auto& f : found)
            words.push_back(f.second);
        return words;
    }

    // A tile's colour at the probe in frame 'frame' of the tile picture (one pixel: the
    // tile's clear corners would read as zero bytes, which end a shell's output).
    std::vector<int> TileColour(int frame)
    {
        const std::string file = m_course + "/D/Level2/Exercise/Words/_Image/Button1.png";
        const std::string raw = Shell("convert '" + file + "' -crop 1x1+" + std::to_string(kProbeX) + "+" +
                                      std::to_string(kCell * frame + kProbeY) + " +repage -depth 8 rgb:- 2>/dev/null");
        if (raw.size() < 3)
            return {};
        return {(unsigned char)raw[0], (unsigned char)raw[1], (unsigned char)raw[2]};
    }
};

TEST_F(WordsRun, EveryWordOfTheParkFoundByMouseEndsOnTheBestGrade)
{
    ASSERT_NO_FATAL_FAILURE(OpenInThePark());

    std::vector<std::string> words;
    ASSERT_TRUE(Eventually(
        [&] {
            words = SpokenWords();
            return words.size() >= 8;
        },
        Alive()))
        << words.size() << " words said";
    words.resize(8);
    std::vector<CString> texts;
    for (const std::string& w : words)
        texts.push_back(w.c_str());
    WordsGrid grid;
    WordsPlacement placement;
    ASSERT_TRUE(BuildWordsGrid(texts, 1, 2, grid, &placement));

    const std::vector<int> waiting = TileColour(0), pointed = TileColour(1);
    ASSERT_EQ(waiting.size(), 3u);
    ASSERT_EQ(pointed.size(), 3u);
    std::vector<bool> clicked(kWordsSide * kWordsSide, false);
    for (int w = 0; w < kWordsCount; ++w) {
        int dx = 0, dy = 0;
        GetWordsDirection(placement.direction[w], dx, dy);
        for (int k = 0; k < int(words[size_t(w)].size()); ++k) {
            const int column = placement.x[w] + k * dx, row = placement.y[w] + k * dy;
            if (clicked[size_t(row * kWordsSide + column)])
                continue;
            clicked[size_t(row * kWordsSide + column)] = true;
            const int x = kGridX + kCell * column, y = kGridY + kCell * row;
            // A click while a found word is being shown is dropped: again until the tile
            // is played (its look changed, or a found word's colour over it).
            const bool played = RetryUntil([&] { Click(x + kCell / 2, y + kCell / 2); },
                                           [&] {
                                               if (!Grab())
                                                   return false;
                                               const unsigned char* p = At(x + kProbeX, y + kProbeY);
                                               return !Near(p, waiting[0], waiting[1], waiting[2], 10) &&
                                                      !Near(p, pointed[0], pointed[1], pointed[2], 10);
                                           });
            ASSERT_TRUE(played) << words[size_t(w)] << " letter " << k << " at " << column << "," << row;
        }
    }
    EXPECT_TRUE(Eventually([this] { return TraceCount("JaugeExcellent") > 0; }, Alive()))
        << "no gauge at its best grade";
    // The gauge's pale blue window over the game beside the clown, the pointer's picture
    // away from it.
    Move(1000, 740);
    EXPECT_TRUE(ShowsAt(400, 300, 231, 242, 255, 20)) << "no gauge";
}

TEST_F(WordsRun, AfterSevenPlaysTheCountdownRevealsEveryWordWithTheLowestScore)
{
    SetCurrentWorld(2);
    CMedium::SetHardDiskPath(HardDisk(2).c_str());
    g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    g_history.Reset();
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(GetPlaceIndex("park"), 13, 1);
    ASSERT_TRUE(g_history.Save());
    ASSERT_TRUE(SetGameTime(m_course + "/D/Exercise/Words/Words.ini", 3));

    ASSERT_NO_FATAL_FAILURE(OpenInThePark());
    EXPECT_TRUE(Eventually([this] { return TraceCount("bomb") > 0; }, Alive())) << "no time-out";
    EXPECT_TRUE(Eventually([this] { return TraceCount("JaugeBad") > 0; }, Alive())) << "not the lowest grade";
    Move(1000, 740);
    EXPECT_TRUE(ShowsAt(400, 300, 231, 242, 255, 20)) << "no gauge";

    // The progress kept when the window closes: the eighth play, scored 1.
    ASSERT_TRUE(CloseWindow());
    CHistory history;
    ASSERT_TRUE(history.Read(ZoeProgress(2).c_str()));
    EXPECT_EQ(history.GetPlayCount(GetPlaceIndex("park"), 13, 1), 8);
    EXPECT_EQ(history.GetLastScore(GetPlaceIndex("park"), 13, 1), 1);
}

}  // namespace
