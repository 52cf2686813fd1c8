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
