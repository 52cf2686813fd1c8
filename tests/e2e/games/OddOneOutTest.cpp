// The odd-one-out game in tovi under Xvfb: a new child opens it in the kitchen with its
// letter key. At game level 1 the game names the left column's family, then the right
// one's, and says every word it presents: the test hears them in the program's trace,
// looks the word's family up in the course's vocabulary and clicks a free frame of its
// column, once the wrong one first. The gauge then grades the play 9. After seven plays
// the round runs against the countdown, which the child lets run out.
//
// The trace names a recording only when it decodes an MP3, and a sound named without its
// kind plays the WAVE beside it first: the magic-spell game's WAVE copies of some words
// would say them unheard by the test. This run's course keeps their MP3s alone.
#include <map>
#include <regex>

#include "../../support/ToviRun.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "display/Medium.h"
#include "platform/win/Path.h"

namespace {

using namespace tovirun;

// word (or family) picture name -> family picture name, for the kitchen's families.
std::map<std::string, std::string> KitchenWords(const std::string& vocabulary)
{
    std::map<std::string, std::string> words;
    std::istringstream lines(ReadAll(vocabulary));
    std::string line, family;
    std::vector<std::string> pending;
    bool kitchen = false;
    auto flush = [&] {
        if (kitchen)
            for (const std::string& w : pending)
                words[w] = family;
        pending.clear();
        kitchen = false;
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            flush();
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "NamePNG")
            family = value, pending.push_back(value);
        else if (key == "Place")
            kitchen = value == "kitchen";
        else if (key.rfind("Word", 0) == 0 && key.size() > 7 && key.compare(key.size() - 3, 3, "PNG") == 0)
            pending.push_back(value);
    }
    flush();
    return words;
}

class OddOneOutRun : public ToviProgramTest {
protected:
    // The teacher's recordings played so far, in order: their picture names.
    std::vector<std::string> Spoken() const
    {
        std::vector<std::string> names;
        const std::string trace = Trace();
        const std::regex speech("_SpeechTeach\\\\([a-z_]+)_UK\\.mp3");
        for (auto it = std::sregex_iterator(trace.begin(), trace.end(), speech); it != std::sregex_iterator(); ++it)
            names.push_back((*it)[1].str());
        return names;
    }

    // As the child Zoe, from the titles to the kitchen, where the game's letter key opens
    // it, again while the mascot still greets the child, until the board's top row (above
    // the frames) shows.
    void OpenInTheKitchen()
    {
        Start(1);
        ToIdentification();
        Identify(1, "Zoe");
        ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/_Image/home.png", 690)) << "no home screen";
        Click(630, 220);
        ASSERT_TRUE(ShowsPicture(Kitchen(), 740)) << "no kitchen";
        ASSERT_TRUE(OpenGame("z", Board(), 30)) << "no odd-one-out board";
        Move(1000, 10);
    }
    std::string Kitchen() const { return HardDisk(1) + "/Home/kitchen/_Image/kitchen.png"; }
    std::string Board() const { return m_course + "/D/Exercise/OddOneOut/_Image/OddOneOut.png"; }
};

TEST_F(OddOneOutRun, EveryPictureSortedIntoItsColumnEndsOnTheGauge)
{
    const std::map<std::string, std::string> words = KitchenWords(m_course + "/D/Vocabulary/vocabulary.ini");
    ASSERT_GE(words.size(), 12u) << "the kitchen has not three families";
    const std::string speech = m_course + "/D/Vocabulary/_SpeechTeach/";
    for (const auto& [word, family] : words)
        for (const char* accent : {"_UK", "_US"})
            if (FileExists(speech + word + accent + ".mp3"))
                std::remove((speech + word + accent + ".wav").c_str());
    OpenInTheKitchen();
    if (HasFatalFailure())
        return;

    // The two families' names, left column first; what the game said before the board
    // (the place's greeting) is not the game's.
    std::vector<std::string> before = Spoken();
    std::string left, right;
    size_t heard = before.size();
    ASSERT_TRUE(Eventually(
        [&] {
            const std::vector<std::string> spoken = Spoken();
            std::vector<std::string> families;
            for (size_t i = heard; i < spoken.size(); ++i)
                if (words.count(spoken[i]) && words.at(spoken[i]) == spoken[i])
                    families.push_back(spoken[i]);
            if (families.size() < 2)
                return false;
            left = families[0], right = families[1];
            return true;
        },
        Alive()))
        << "the families were never named";

    const int leftFrames[3][2] = {{91, 48}, {91, 236}, {91, 420}};
    const int rightFrames[3][2] = {{764, 48}, {764, 236}, {764, 420}};
    int nextLeft = 0, nextRight = 0;
    bool wrongDone = false;
    for (int picture = 0; picture < 6; ++picture) {
        // The next word the game says that belongs to one of the columns.
        std::string word;
        ASSERT_TRUE(Eventually(
            [&] {
                const std::vector<std::string> spoken = Spoken();
                for (size_t i = heard; i < spoken.size(); ++i) {
                    const auto found = words.find(spoken[i]);
                    if (found == words.end() || found->second == spoken[i])
                        continue;
                    if (found->second == left || found->second == right) {
                        word = spoken[i];
                        heard = i + 1;
                        return true;
                    }
                }
                return false;
            },
            Alive()))
            << "no word after " << picture << " pictures";
        const bool isLeft = words.at(word) == left;
        ASSERT_TRUE(isLeft ? nextLeft < 3 : nextRight < 3) << word;
        // A click that comes while the game still speaks waits for it; one the game
        // did not take is given again until its answer sounds.
        if (!wrongDone) {
            const int* other = isLeft ? rightFrames[nextRight < 3 ? nextRight : 0] : leftFrames[nextLeft];
            ASSERT_TRUE(ClickUntilTraced(other[0] + 87, other[1] + 86, "_Sound\\BadAnswer")) << word;
            wrongDone = true;
        }
        const int* frame = isLeft ? leftFrames[nextLeft++] : rightFrames[nextRight++];
        ASSERT_TRUE(ClickUntilTraced(frame[0] + 87, frame[1] + 86, "_Sound\\GoodAnswer")) << word;
        Move(1000, 10);
    }
    // One mistake: 9.
    EXPECT_TRUE(Eventually([&] { return Trace().find("JaugeVeryGood") != std::string::npos; }, Alive()))
        << "no gauge at 9";
}

// Seven earlier plays in the kitchen give sub-level 3: a countdown of 3 s that nobody
// answers ends the round, the game places all six pictures itself (trunc(10 x 6 / 6) = 10
// mistakes) and the gauge shows the lowest grade.
TEST_F(OddOneOutRun, AfterSevenPlaysTheCountdownPlacesEveryPicture)
{
    const int kitchen = 5, oddOneOut = 4;
    CMedium::SetHardDiskPath(WinPathFromHost(HardDisk(1)).c_str());
    g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    for (int i = 0; i < 7; ++i)
        g_history.AddPlay(kitchen, oddOneOut, 1);
    ASSERT_TRUE(g_history.Save());
    ASSERT_TRUE(SetGameTime(m_course + "/D/Exercise/OddOneOut/OddOneOut.ini", 3));

    OpenInTheKitchen();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(Eventually([this] { return Trace().find("bomb") != std::string::npos; }, Alive())) << "no time-out";
    ASSERT_TRUE(Eventually([this] { return Trace().find("JaugeBad") != std::string::npos; }, Alive()))
        << "not the gauge's lowest grade";
    EXPECT_EQ(Trace().find("JaugePass"), std::string::npos);

    // The progress kept when the window closes: the eighth play, scored 1.
    ASSERT_TRUE(CloseWindow());
    CHistory history;
    ASSERT_TRUE(history.Read(ZoeProgress(1).c_str()));
    EXPECT_EQ(history.GetPlayCount(kitchen, oddOneOut, 1), 8);
    EXPECT_EQ(history.GetLastScore(kitchen, oddOneOut, 1), 1);
}

}  // namespace
