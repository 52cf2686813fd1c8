#include "content/Tables.h"

#include <gtest/gtest.h>

namespace {

const char* const kPlaceNames[] = {
    "livingroom", "bathroom", "bedroom", "garden",  "kitchen", "library", "garage", "circus",
    "flat",       "hair",     "leisurepark", "market", "park", "restaurant", "school", "ice",
    "town",       "mountain", "forest",  "savanna", "water",   "desert",  "jungle",
};

struct ExerciseCase {
    int id;
    const char* matched;
    const char* produced;
};
const ExerciseCase kExercises[] = {
    {1, "ColorMe", "colorme"},       {2, "DotToDot", "dottodot"},
    {3, "SpotTheDifferences", "spotthedifferences"},
    {4, "OddOneOut", "oddoneout"},   {5, "MemoryGame", "memorygame"},
    {6, "StoryBoard", "storyboard"}, {7, "MagicSpell", "magicspell"},
    {8, "Dance", "dance"},           {9, "Jigsaw", "jigsaw"},
    {10, "ImageText", "imagetext"},  {11, "Market", "market"},
    {12, "ScrabbleGame", "scrabblegame"}, {13, "Words", "words"},
    {14, "BrokenWords", "brokenwords"},   {15, "Dictation", "dictation"},
};

}  // namespace

TEST(Tables, PlacesMapBothWays)
{
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(GetPlaceName(i + 1), kPlaceNames[i]);
        EXPECT_EQ(GetPlaceIndex(kPlaceNames[i]), i + 1);
    }
    for (int outside : {0, 24, -1, 1000})
        EXPECT_EQ(GetPlaceName(outside), "") << outside;
}

TEST(Tables, PlaceNamesIgnoreLetterCaseButNotBlanks)
{
    EXPECT_EQ(GetPlaceIndex("LivingRoom"), 1);
    EXPECT_EQ(GetPlaceIndex("LIVINGROOM"), 1);
    EXPECT_EQ(GetPlaceIndex("living room"), 0);
    EXPECT_EQ(GetPlaceIndex(""), 0);
    EXPECT_EQ(GetPlaceIndex("garden "), 0);
}

TEST(Tables, ExercisesMatchByScreenNameAndProduceLowerCase)
{
    for (const ExerciseCase& c : kExercises) {
        EXPECT_EQ(GetExerciseId(c.matched), c.id);
        EXPECT_EQ(GetExerciseId(c.produced), c.id);
        EXPECT_EQ(GetExerciseName(c.id), c.produced);
    }
    EXPECT_EQ(GetExerciseName(GetExerciseId("SpotTheDifferences")), "spotthedifferences");
    EXPECT_EQ(GetExerciseName(0), "");
    EXPECT_EQ(GetExerciseName(16), "");
    EXPECT_EQ(GetExerciseId("Home"), 0);
}

TEST(Tables, MarketIsBothAPlaceAndAnExercise)
{
    EXPECT_EQ(GetPlaceIndex("market"), 12);
    EXPECT_EQ(GetExerciseId("market"), 11);
}

TEST(Tables, LessonThemesAreNumberedInOrder)
{
    EXPECT_EQ(GetLessonThemeIndex("animals"), 1);
    EXPECT_EQ(GetLessonThemeIndex("IT_S_PARTY_TIME"), 26);
    EXPECT_EQ(GetLessonThemeIndex("it_s_party_Time"), 26);
    EXPECT_EQ(GetLessonThemeIndex("my_school_stationary"), 48);
    EXPECT_EQ(GetLessonThemeIndex("places_in_town"), 57);
    EXPECT_EQ(GetLessonThemeIndex("animal"), 0);
    EXPECT_EQ(GetLessonThemeIndex(""), 0);
}
