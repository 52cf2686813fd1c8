#include "app/NavigatorTable.h"

#include <gtest/gtest.h>

#include "app/Screen.h"

namespace {

struct SplitCase {
    const char* command;
    bool ok;
    const char* first;
    const char* second;
};

const SplitCase kSplits[] = {
    {"home home", true, "home", "home"},
    {"  place\tgarden\nextra words", true, "place", "garden"},
    {"home", false, "", ""},
    {"", false, "", ""},
    {" \t\n", false, "", ""},
    {"stop  ", false, "", ""},
};

TEST(NavigatorTable, CommandsSplitIntoTheirFirstTwoWords)
{
    for (const SplitCase& c : kSplits) {
        CString first;
        CString second;
        EXPECT_EQ(SplitNavigatorCommand(c.command, first, second) != FALSE, c.ok) << c.command;
        if (c.ok) {
            EXPECT_STREQ(first, c.first) << c.command;
            EXPECT_STREQ(second, c.second) << c.command;
        }
    }
}

struct CommandCase {
    const char* first;
    const char* second;
    int world;
    bool builds;
    const char* key;
    int kind;
    const char* name;
    int disc;
};

const CommandCase kCommands[] = {
    {"home", "anything", 1, true, "home", 0, "Home", 0},
    {"HOME", "x", 2, true, "home", 0, "City", 0},
    {"home", "x", 3, true, "home", 0, "World", 0},
    {"home", "x", 4, false, "", 0, "", 0},
    {"home", "x", 0, false, "", 0, "", 0},
    {"Place", "Garden", 1, true, "", 1, "Garden", 0},
    {"introduction", "introduction", 1, true, "introduction", 8, "introduction", 0},
    {"identification", "x", 1, true, "identification", 7, "identification", 0},
    {"lesson", "lesson", 1, true, "lesson", 4, "lesson", 2},
    {"exercise", "exercise", 1, true, "exercise", 2, "exercise", 1},
    {"EXERCISE", "colorme", 1, true, "ColorMe", 3, "ColorMe", 1},
    {"exercise", "spotthedifferences", 1, true, "SpotTheDifferences", 3, "SpotTheDifferences", 1},
    {"exercise", "Dictation", 1, true, "Dictation", 3, "Dictation", 1},
    {"exercise", "color", 1, false, "", 0, "", 0},
    {"exercise", "ColorMeToo", 1, false, "", 0, "", 0},
    {"karaoke", "x", 1, true, "karaoke", 5, "karaoke", 1},
    {"summary", "x", 1, true, "summary", 9, "summary", 1},
    {"dictionnaryindex", "x", 1, true, "dictionnaryindex", 10, "dictionnaryindex", 1},
    {"dictionnary", "x", 1, true, "dictionnary", 11, "dictionnary", 0},
    {"DictionnaryStudio", "DictionnaryStudio", 1, true, "dictionnarystudio", 12, "dictionnarystudio", 0},
    {"stop", "x", 1, false, "", 0, "", 0},
    {"credits", "x", 1, false, "", 0, "", 0},
};

TEST(NavigatorTable, EachCommandNamesItsClassKindNameAndDisc)
{
    for (const CommandCase& c : kCommands) {
        ScreenRequest request{};
        const bool builds = ResolveNavigatorCommand(c.first, c.second, c.world, &request) != FALSE;
        EXPECT_EQ(builds, c.builds) << c.first << " " << c.second;
        if (!builds || !c.builds)
            continue;
        EXPECT_STREQ(request.key, c.key) << c.first << " " << c.second;
        EXPECT_EQ(request.kind, c.kind) << c.first << " " << c.second;
        EXPECT_STREQ(request.name, c.name) << c.first << " " << c.second;
        EXPECT_EQ(request.disc, c.disc) << c.first << " " << c.second;
    }
}

TEST(NavigatorTable, EveryGameOfTheCourseIsNamed)
{
    const char* games[] = {"OddOneOut", "ColorMe", "StoryBoard", "MemoryGame", "SpotTheDifferences",
                           "DotToDot", "MagicSpell", "Words", "Market", "ScrabbleGame",
                           "Jigsaw", "Dance", "ImageText", "BrokenWords", "Dictation"};
    for (const char* game : games) {
        ScreenRequest request{};
        ASSERT_TRUE(ResolveNavigatorCommand("exercise", game, 1, &request)) << game;
        EXPECT_STREQ(request.name, game);
        EXPECT_EQ(request.kind, SCREEN_GAME);
    }
}

TEST(NavigatorTable, ParentsByKind)
{
    const char* expected[14] = {"", "home", "place", "place", "place", "place", "", "", "", "home",
                                "home", "home", "home", "place"};
    for (int kind = 0; kind < 14; ++kind)
        EXPECT_STREQ(GetParentTarget(kind), expected[kind]) << kind;
    EXPECT_STREQ(GetParentTarget(-1), "");
    EXPECT_STREQ(GetParentTarget(14), "");
}

struct BackCase {
    const char* target;
    int place;
    bool builds;
    const char* key;
    int kind;
    const char* name;
};

const BackCase kBacks[] = {
    {"home", 4, true, "home", 0, "Home"},
    {"HOME", 0, true, "home", 0, "Home"},
    {"place", 4, true, "", 1, "garden"},
    {"place", 3, true, "", 1, "bedroom"},
    // No place is open (a screen opened from the home screen): back to the world's home.
    {"place", 0, true, "home", 0, "Home"},
    {"place", 99, true, "home", 0, "Home"},
    {"Lesson", 0, true, "lesson", 4, "lesson"},
    {"exercise", 0, true, "exercise", 2, "exercise"},
    {"karaoke", 0, true, "karaoke", 5, "karaoke"},
    {"summary", 0, true, "summary", 9, "summary"},
    {"dictionnaryindex", 0, true, "dictionnaryindex", 10, "dictionnaryindex"},
    {"dictionnary", 0, true, "dictionnary", 11, "dictionnary"},
    {"dictionnarystudio", 0, true, "dictionnarystudio", 12, "dictionnarystudio"},
    {"", 0, false, "", 0, ""},
    {"introduction", 0, false, "", 0, ""},
    {"identification", 0, false, "", 0, ""},
    {"garden", 0, false, "", 0, ""},
};

TEST(NavigatorTable, GoingBackNamesHomeThePlaceOrASingleWordScreenWithoutDisc)
{
    for (const BackCase& c : kBacks) {
        ScreenRequest request{};
        const bool builds = ResolveGoBackTarget(c.target, 1, c.place, &request) != FALSE;
        EXPECT_EQ(builds, c.builds) << c.target;
        if (!builds || !c.builds)
            continue;
        EXPECT_STREQ(request.key, c.key) << c.target;
        EXPECT_EQ(request.kind, c.kind) << c.target;
        EXPECT_STREQ(request.name, c.name) << c.target;
        EXPECT_EQ(request.disc, 0) << c.target;
    }
}

TEST(NavigatorTable, LetterKeysOpenTheirGames)
{
    const struct {
        UINT key;
        const char* game;
    } keys[] = {{'a', "ColorMe"}, {'d', "Dance"}, {'e', "StoryBoard"}, {'f', "BrokenWords"},
                {'g', "Dictation"}, {'i', "Words"}, {'o', "Market"}, {'p', "ScrabbleGame"},
                {'q', "ImageText"}, {'r', "MemoryGame"}, {'s', "Jigsaw"}, {'t', "SpotTheDifferences"},
                {'u', "MagicSpell"}, {'y', "DotToDot"}, {'z', "OddOneOut"}};
    for (const auto& k : keys)
        EXPECT_STREQ(GetGameForKey(k.key), k.game) << char(k.key);
    for (UINT other : {UINT('Z'), UINT('b'), UINT('A'), UINT('1'), UINT(' '), UINT(0xE9)})
        EXPECT_EQ(GetGameForKey(other), nullptr) << other;
}

}  // namespace
