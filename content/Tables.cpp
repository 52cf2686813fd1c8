#include "content/Tables.h"

#include "platform/win/Crt.h"

namespace {

const char* const kPlaces[] = {
    "livingroom", "bathroom", "bedroom",     "garden", "kitchen", "library",    "garage", "circus",
    "flat",       "hair",     "leisurepark", "market", "park",    "restaurant", "school", "ice",
    "town",       "mountain", "forest",      "savanna", "water",  "desert",     "jungle",
};

// The names the screens use, then the lower-case ones the mascot's files use.
const char* const kExercisesMatched[] = {
    "ColorMe", "DotToDot", "SpotTheDifferences", "OddOneOut", "MemoryGame",
    "StoryBoard", "MagicSpell", "Dance", "Jigsaw", "ImageText",
    "Market", "ScrabbleGame", "Words", "BrokenWords", "Dictation",
};
const char* const kExercisesProduced[] = {
    "colorme", "dottodot", "spotthedifferences", "oddoneout", "memorygame",
    "storyboard", "magicspell", "dance", "jigsaw", "imagetext",
    "market", "scrabblegame", "words", "brokenwords", "dictation",
};

const char* const kLessonThemes[] = {
    "animals",
    "beautiful_nature",
    "my_favourite_fruit",
    "my_favourite_vegetables",
    "it_s_time_to_get_up",
    "how_i_feel",
    "my_clothes",
    "my_furniture",
    "i_m_hungry_family",
    "i_m_thirsty",
    "it_s_mealtime",
    "on_the_table",
    "let_s_clean_the_house",
    "transport",
    "what_s_it_like",
    "what_shape_is_it",
    "in_the_bathroom",
    "my_face_and_body",
    "what_we_look_like",
    "where_am_i",
    "with_my_friends",
    "it_s_time_to_play",
    "at_school",
    "my_school",
    "move_your_body",
    "it_s_party_Time",
    "my_day",
    "my_family",
    "technology",
    "it_s_time_to_go_shopping",
    "weather_and_seasons",
    "my_outdoor_clothes",
    "sport",
    "my_body",
    "at_the_garage",
    "colours_of_the_rainbow",
    "my_house",
    "rooms_in_my_house",
    "our_nationalities",
    "my_face",
    "where_we_come_from",
    "at_the_circus",
    "wild_animals",
    "my_family_and_pets",
    "in_the_kitchen",
    "one_two_three",
    "what_s_in_my_school",
    "my_school_stationary",
    "animals_of_the_forest",
    "tropical_animals",
    "farm_animals",
    "where_we_live",
    "in_the_world",
    "people_i_know",
    "traffic",
    "sea_animals",
    "places_in_town",
};

template <size_t N>
int FindNoCase(const char* const (&table)[N], const CString& name)
{
    for (size_t i = 0; i < N; ++i)
        if (_stricmp(table[i], name) == 0)
            return int(i) + 1;
    return 0;
}

template <size_t N>
CString NameAt(const char* const (&table)[N], int number)
{
    if (number < 1 || number > int(N))
        return "";
    return table[number - 1];
}

// A place's lessons in its world: the place, how many, the first record.
struct PlaceLessons {
    const char* place;
    int count;
    int first;
};
const PlaceLessons kHomeLessons[] = {
    {"bathroom", 5, 0}, {"bedroom", 5, 5},  {"garage", 5, 10},     {"garden", 5, 15},
    {"kitchen", 5, 20}, {"library", 5, 25}, {"livingroom", 5, 30},
};
const PlaceLessons kCityLessons[] = {
    {"circus", 4, 0},  {"flat", 5, 4},  {"garage", 4, 9},      {"hair", 4, 13},   {"leisurepark", 5, 17},
    {"market", 4, 22}, {"park", 4, 26}, {"restaurant", 4, 30}, {"school", 4, 34},
};
const PlaceLessons kWorldLessons[] = {
    {"desert", 5, 0},    {"forest", 5, 5},   {"ice", 5, 10},  {"jungle", 5, 15},
    {"mountain", 5, 20}, {"savanna", 5, 25}, {"town", 5, 30}, {"water", 5, 35},
};

template <size_t N>
const PlaceLessons* FindLessons(const PlaceLessons (&table)[N], int place)
{
    for (const PlaceLessons& row : table)
        if (FindNoCase(kPlaces, row.place) == place)
            return &row;
    return nullptr;
}

const PlaceLessons* FindPlaceLessons(int world, int place)
{
    switch (world) {
    case 1:
        return FindLessons(kHomeLessons, place);
    case 2:
        return FindLessons(kCityLessons, place);
    case 3:
        return FindLessons(kWorldLessons, place);
    default:
        return nullptr;
    }
}

}  // namespace

CString GetPlaceName(int place)
{
    return NameAt(kPlaces, place);
}

int GetPlaceIndex(CString name)
{
    return FindNoCase(kPlaces, name);
}

CString GetExerciseName(int exerciseId)
{
    return NameAt(kExercisesProduced, exerciseId);
}

int GetExerciseId(CString name)
{
    return FindNoCase(kExercisesMatched, name);
}

int GetLessonThemeIndex(CString name)
{
    return FindNoCase(kLessonThemes, name);
}

int GetPlaceLessonCount(int world, int place)
{
    const PlaceLessons* row = FindPlaceLessons(world, place);
    return row ? row->count : 0;
}

int GetPlaceFirstLessonRecord(int world, int place)
{
    const PlaceLessons* row = FindPlaceLessons(world, place);
    return row ? row->first : 0;
}
