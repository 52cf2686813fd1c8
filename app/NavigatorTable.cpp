#include "app/NavigatorTable.h"

#include "app/Screen.h"
#include "content/Tables.h"
#include "platform/win/Crt.h"

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// Game names as the game classes are registered; compared without regard to case.
const char* const kGames[] = {
    "OddOneOut", "ColorMe", "StoryBoard", "MemoryGame", "SpotTheDifferences",
    "DotToDot",  "MagicSpell", "Words", "Market", "ScrabbleGame",
    "Jigsaw",    "Dance",   "ImageText", "BrokenWords", "Dictation",
};

struct SingleWordScreen {
    const char* word;
    int kind;
    int disc;
};

// Screens named by their own word; the name is that word.
const SingleWordScreen kSingleWordScreens[] = {
    {"introduction", SCREEN_INTRODUCTION, 0},
    {"identification", SCREEN_IDENTIFICATION, 0},
    {"lesson", SCREEN_LESSON, 2},
    {"karaoke", SCREEN_KARAOKE, 1},
    {"summary", SCREEN_SUMMARY, 1},
    {"dictionnaryindex", SCREEN_DICTIONARYINDEX, 1},
    {"dictionnary", SCREEN_DICTIONARY, 0},
    {"dictionnarystudio", SCREEN_STUDIO, 0},
};

bool Is(const CString& word, const char* name)
{
    return _stricmp(word, name) == 0;
}

void Set(ScreenRequest* request, CString key, int kind, CString name, int disc)
{
    request->key = key;
    request->kind = kind;
    request->name = name;
    request->disc = disc;
}

BOOL ResolveHome(int world, ScreenRequest* request)
{
    const CString name = GetWorldScreenName(world);
    if (name.IsEmpty())
        return FALSE;
    Set(request, "home", SCREEN_WORLD, name, 0);
    return TRUE;
}

BOOL ResolveSingleWord(const CString& word, ScreenRequest* request)
{
    for (const SingleWordScreen& screen : kSingleWordScreens) {
        if (Is(word, screen.word)) {
            Set(request, screen.word, screen.kind, screen.word, screen.disc);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

BOOL SplitNavigatorCommand(const CString& command, CString& first, CString& second)
{
    const char* text = command;
    CString words[2];
    int found = 0;
    const char* p = text;
    while (*p && found < 2) {
        while (*p && IsSeparator(*p))
            ++p;
        const char* start = p;
        while (*p && !IsSeparator(*p))
            ++p;
        if (p > start)
            words[found++] = CString(start, int(p - start));
    }
    if (found < 2)
        return FALSE;
    first = words[0];
    second = words[1];
    return TRUE;
}

CString GetWorldScreenName(int world)
{
    switch (world) {
    case 1:
        return "Home";
    case 2:
        return "City";
    case 3:
        return "World";
    default:
        return "";
    }
}

BOOL ResolveNavigatorCommand(const CString& first, const CString& second, int world, ScreenRequest* request)
{
    if (Is(first, "home"))
        return ResolveHome(world, request);
    if (Is(first, "place")) {
        Set(request, "", SCREEN_PLACE, second, 0);
        return TRUE;
    }
    if (Is(first, "exercise")) {
        if (Is(second, "exercise")) {
            Set(request, "exercise", SCREEN_EXERCISEMENU, "exercise", 1);
            return TRUE;
        }
        for (const char* game : kGames) {
            if (Is(second, game)) {
                Set(request, game, SCREEN_GAME, game, 1);
                return TRUE;
            }
        }
        return FALSE;
    }
    return ResolveSingleWord(first, request);
}

CString GetParentTarget(int kind)
{
    switch (kind) {
    case SCREEN_PLACE:
    case SCREEN_SUMMARY:
    case SCREEN_DICTIONARYINDEX:
    case SCREEN_DICTIONARY:
    case SCREEN_STUDIO:
        return "home";
    case SCREEN_EXERCISEMENU:
    case SCREEN_GAME:
    case SCREEN_LESSON:
    case SCREEN_KARAOKE:
    case SCREEN_GAUGE:
        return "place";
    default:
        return "";
    }
}

BOOL ResolveGoBackTarget(const CString& target, int world, int currentPlace, ScreenRequest* request)
{
    if (Is(target, "home"))
        return ResolveHome(world, request);
    if (Is(target, "place")) {
        const CString place = GetPlaceName(currentPlace);
        // Opened from the home screen itself (its menu, a game's letter key): "stop"
        // must still lead somewhere, and home is where the child came from.
        if (place.IsEmpty())
            return ResolveHome(world, request);
        Set(request, "", SCREEN_PLACE, place, 0);
        return TRUE;
    }
    if (Is(target, "exercise")) {
        Set(request, "exercise", SCREEN_EXERCISEMENU, "exercise", 0);
        return TRUE;
    }
    // Going back makes no disc check.
    if (Is(target, "introduction") || Is(target, "identification"))
        return FALSE;
    if (!ResolveSingleWord(target, request))
        return FALSE;
    request->disc = 0;
    return TRUE;
}

const char* GetGameForKey(UINT character)
{
    switch (character) {
    case 'a': return "ColorMe";
    case 'd': return "Dance";
    case 'e': return "StoryBoard";
    case 'f': return "BrokenWords";
    case 'g': return "Dictation";
    case 'i': return "Words";
    case 'o': return "Market";
    case 'p': return "ScrabbleGame";
    case 'q': return "ImageText";
    case 'r': return "MemoryGame";
    case 's': return "Jigsaw";
    case 't': return "SpotTheDifferences";
    case 'u': return "MagicSpell";
    case 'y': return "DotToDot";
    case 'z': return "OddOneOut";
    default: return nullptr;
    }
}
