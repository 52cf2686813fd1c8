// The input is the memory game's MemoryGame.ini, loaded by the game at Home in a place of two
// families (four and three pictured words). A hash of the input picks the child's plays
// (so the sub-level and whether the round is timed), the game level (1 or 2) and a number
// of wrong tries. Whatever the file says: the game time is the file's GameTime (1 when
// absent) and a fresh round has all of it left; every word of the family lies on two cards
// at distinct places of the 5 x 4 grid, inside the screen; at game level 2 each pair has
// one robot card. Then wrong tries, one countdown second when timed, and every pair
// clicked: the mistakes, the reveal of a time-up and the gauge's score follow the game's
// rules. The game stops, unloads and goes without a leak.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScreen.h"
#include "app/ScreenTable.h"
#include "app/services/Globals.h"
#include "app/services/IniReader.h"
#include "content/CurrentPlace.h"
#include "content/History.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/ImageButton.h"
#include "games/MemoryGame/MemoryGame.h"
#include "platform/win/Path.h"
#include "screens/Jauge.h"

namespace {

using fuzzinput::Check;
using fuzzscreen::StartHeadlessScreen;
using fuzzscreen::WritePicture;

const int kWidth = 256;
const int kHeight = 192;
// The memory game's row in the exercise table.
const int kExerciseId = 5;

const std::map<std::string, std::set<std::string>> kFamilies = {
    {"room", {"sofa", "lamp", "cat", "tv"}},
    {"wash", {"bath", "soap", "sponge"}},
};

class CFuzzMemoryGame : public CMemoryGame {
public:
    CFuzzMemoryGame() : CMemoryGame(nullptr, SCREEN_GAME, "MemoryGame") {}
    using CScreen::m_level;

protected:
    // The exploding cursor sleeps two seconds of wall time.
    void ShowTimeUpBang() override {}
};

void WriteText(const std::string& path, const std::string& text)
{
    std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
    FILE* out = std::fopen(path.c_str(), "wb");
    Check(out != nullptr);
    Check(std::fwrite(text.data(), 1, text.size(), out) == text.size());
    std::fclose(out);
}

struct Setup {
    std::string root;
    std::string description;

    Setup()
    {
        root = StartHeadlessScreen(kWidth, kHeight, "fuzz-memorygame");
        RegisterScreenClass("Jauge", &MakeScreenOf<CJauge>);

        // A transparent avatar for the drawn cursor.
        WritePicture(root + "/Common/_Cursor/Body1.png", 4, 4, 0);
        CCursor::LoadImageCursors();
        CCursor::SetImageCursor(0);
        // The game's pictures, tiny: the scaling to a screen a quarter of the design's
        // shrinks them further.
        const std::string game = root + "/Exercise/MemoryGame/_Image/";
        WritePicture(game + "MemoryGame.png", 64, 48, 0xFF3C78B4);
        WritePicture(game + "carte.png", 32, 38, 0xFFE6DCC8);
        WritePicture(game + "blank.png", 26, 34, 0xFFFFFFFF);
        WritePicture(game + "clouds.png", 26, 34, 0xFFA0C0F0);
        WritePicture(root + "/Common/_Image/Pero4Tete.png", 10, 40, 0xFF80FF80);
        for (const auto& family : kFamilies) {
            WritePicture(root + "/Vocabulary/_Image/" + family.first + ".png", 20, 20, 0xFF2828C8);
            for (const std::string& word : family.second)
                WritePicture(root + "/Vocabulary/_Image/" + word + ".png", 22, 18, 0xFFC82828);
        }
        // The gauge's window, buttons and figures.
        WritePicture(root + "/Exercise/_Image/JaugeWindow.png", 100, 150, 0xFFF0E6C8);
        for (const char* button : {"BtnBall", "NextBoard"})
            WritePicture(root + "/Exercise/_Image/" + button + ".png", 15 * 11, 15, 0xFFFA7814);
        for (const char* figure :
             {"JaugeBody", "JaugeFace", "Neck", "Cloun", "Neupap", "Branch", "BirdAni", "SquirrelAni"})
            WritePicture(root + "/Common/_Image/" + figure + ".png", 5 * 14, 5, 0xFF5AA03C);

        WriteText(root + "/Vocabulary/vocabulary.ini",
                  "[Main]\nCDLevel=1\n[Place1]\nNamePNG=livingroom\nNameUK=living room\nNameUS=living room\n"
                  "[Family1]\nNamePNG=room\nDifficulty=1\nPlace=livingroom\nNameUK=Room\nNameUS=Room\n"
                  "Word1PNG=sofa\nWord1UK=sofa\nWord2PNG=lamp\nWord2UK=lamp\nWord3PNG=cat\nWord3UK=cat\n"
                  "Word4PNG=tv\nWord4UK=television\n"
                  "[Family2]\nNamePNG=wash\nDifficulty=1\nPlace=livingroom\nNameUK=Wash\nNameUS=Wash\n"
                  "Word1PNG=bath\nWord1UK=bath\nWord2PNG=soap\nWord2UK=soap\nWord3PNG=sponge\nWord3UK=sponge\n");
        Check(g_vocabulary.Load((root + "/Vocabulary").c_str(), 0) != FALSE);
        g_currentPlace = 1;
        description = root + "/Exercise/MemoryGame/MemoryGame.ini";
    }
};

Setup& Environment()
{
    static Setup* setup = new Setup;
    return *setup;
}

void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void ClickCard(CMemoryGame& game, int card)
{
    game.OnCommand(MAKEWPARAM(CImageButton::GetCommandID(), BUTTON_NOTIFY_CLICK), game.GetCardButton(card)->GetId());
}

// The score after every pair was found or shown: errors up to half the pairs are
// forgiven, each further one and each pair shown by the game costs a point, within 1..10.
int ExpectedScore(int pairs, int errors, int revealed)
{
    const int half = pairs / 2;
    int score = (errors <= half ? 10 : 10 + half - errors) - revealed;
    return score < 1 ? 1 : score > 10 ? 10 : score;
}

void CheckBoard(CFuzzMemoryGame& game)
{
    const auto family = kFamilies.find(static_cast<LPCSTR>(game.GetFamily()));
    Check(family != kFamilies.end());
    // Every pictured word of the family: the board wants more pairs than either family has.
    const int pairs = game.GetPairCount();
    Check(pairs == int(family->second.size()));
    const std::vector<int>& cards = game.GetCards();
    const std::vector<int>& places = game.GetCardPlaces();
    Check(int(cards.size()) == 2 * pairs);
    Check(places.size() == cards.size());
    // Home: 5 columns, 4 rows.
    Check(game.GetGridSize() == 20);
    std::vector<int> perWord(size_t(pairs), 0);
    std::map<int, std::string> wordOf;
    for (size_t i = 0; i < cards.size(); ++i) {
        Check(cards[i] >= 0 && cards[i] < pairs);
        ++perWord[size_t(cards[i])];
        const std::string word = static_cast<LPCSTR>(game.GetCardWord(int(i)));
        Check(family->second.count(word) == 1);
        const auto known = wordOf.emplace(cards[i], word);
        Check(known.first->second == word);
    }
    for (int n : perWord)
        Check(n == 2);
    std::set<std::string> words;
    for (const auto& w : wordOf)
        words.insert(w.second);
    Check(int(words.size()) == pairs);
    Check(std::set<int>(places.begin(), places.end()).size() == places.size());
    std::set<WORD> ids;
    for (size_t i = 0; i < places.size(); ++i) {
        Check(places[i] >= 0 && places[i] < 20);
        // The Home card, 129 x 154 design units, on a 1024 x 768 screen.
        const CPoint corner = game.GetPlaceCorner(places[i]);
        Check(corner.x >= 0 && corner.y >= 0 && corner.x + 129 <= 1024 && corner.y + 154 <= 768);
        Check(game.GetCardButton(int(i)) != nullptr);
        ids.insert(game.GetCardButton(int(i))->GetId());
    }
    Check(ids.size() == cards.size());
    for (int word = 0; word < pairs; ++word)
        Check(!game.IsFound(word));
    Check(game.GetFirstCard() == -1);
    Check(game.GetRevealed() == 0);
    if (game.m_level == 2) {
        Check(int(game.GetRobotCards().size()) == pairs);
        std::vector<int> robotsOf(size_t(pairs), 0);
        for (int card : game.GetRobotCards()) {
            Check(card >= 0 && size_t(card) < cards.size());
            ++robotsOf[size_t(cards[size_t(card)])];
        }
        for (int n : robotsOf)
            Check(n == 1);
    }
}

// The two cards of each word, by word.
std::vector<std::pair<int, int>> Pairs(const CMemoryGame& game)
{
    std::map<int, std::vector<int>> byWord;
    for (size_t i = 0; i < game.GetCards().size(); ++i)
        byWord[game.GetCards()[i]].push_back(int(i));
    std::vector<std::pair<int, int>> pairs;
    for (const auto& w : byWord)
        pairs.push_back({w.second[0], w.second[1]});
    return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup& setup = Environment();
    // The previous file stays alive under another name: the new one is another file, never
    // taken for it by the profile cache however fast it follows.
    std::rename(setup.description.c_str(), (setup.description + ".previous").c_str());
    WriteText(setup.description, std::string(reinterpret_cast<const char*>(data), size));

    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    // The same plays at levels 1 and 2: the sub-level is the same whichever level the load
    // reads, 1 up to two plays, 2 up to six, 3 from seven.
    const int kPlays[3] = {0, 3, 7};
    const int plays = kPlays[hash % 3];
    const int subLevel = plays <= 2 ? 1 : plays <= 6 ? 2 : 3;
    const int level = 1 + int(hash / 3 % 2);
    const int wrongTries = int(hash / 6 % 5);
    g_history.Reset();
    for (int i = 0; i < plays; ++i) {
        g_history.AddPlay(1, kExerciseId, 1);
        g_history.AddPlay(1, kExerciseId, 2);
    }
    srand(hash);

    CFuzzMemoryGame* game = new CFuzzMemoryGame;
    // The start without its loading cursor, whose leaving rings for half a second.
    if (game->LoadScreen()) {
        game->Show();
        Pump();
        if (level != 1) {
            game->m_level = level;
            game->StartRound();
        }
        game->DrawScreen();
        Check(game->TakesCommands() != FALSE);

        CIniReader ini(WinPathFromHost(setup.description).c_str());
        int gameTime = 1;
        ini.ReadInt("Timer", "GameTime", gameTime, 1);
        Check(game->GetGameTime() == gameTime);
        Check(game->GetTimeLeft() == gameTime);
        Check(game->GetSubLevel() == subLevel);
        Check(game->IsTimed() == (subLevel == 3 ? TRUE : FALSE));
        CheckBoard(*game);

        const std::vector<std::pair<int, int>> pairs = Pairs(*game);
        const int pairCount = int(pairs.size());
        int mistakes = 0;
        for (int k = 0; k < wrongTries && pairCount > 1; ++k) {
            ClickCard(*game, pairs[0].first);
            Check(game->GetFirstCard() == pairs[0].first);
            ClickCard(*game, pairs[1].second);
            ++mistakes;
            Check(game->GetFirstCard() == -1);
            Check(game->GetMistakes() == mistakes);
            Check(!game->IsFound(game->GetCards()[size_t(pairs[0].first)]));
        }
        // The first pair found, then a second of the countdown.
        ClickCard(*game, pairs[0].first);
        ClickCard(*game, pairs[0].second);
        Check(game->IsFound(game->GetCards()[size_t(pairs[0].first)]));
        Check(game->GetFirstCard() == -1);
        int revealed = 0;
        if (game->IsTimed()) {
            game->OnGameTimer();
            // A second off, unless the time was up from the start.
            const int left = gameTime > 0 ? gameTime - 1 : gameTime;
            Check(game->GetTimeLeft() == left);
            // The memory game's time is up when nothing is left.
            if (left <= 0) {
                revealed = pairCount - 1;
                Check(game->AllFound());
                Check(game->GetRevealed() == revealed);
            }
        }
        if (!game->AllFound())
            for (size_t i = 1; i < pairs.size(); ++i) {
                ClickCard(*game, pairs[i].first);
                ClickCard(*game, pairs[i].second);
            }
        Check(game->AllFound());
        Check(game->GetMistakes() == mistakes);
        const CJauge* gauge = game->GetGauge();
        Check(gauge != nullptr && gauge->IsShown());
        Check(gauge->GetScore() == ExpectedScore(pairCount, mistakes, revealed));
        Check(g_history.GetPlayCount(1, kExerciseId, game->m_level) == plays + 1);
    }
    game->StopAll(1);
    game->Unload();
    delete game;
    return 0;
}
