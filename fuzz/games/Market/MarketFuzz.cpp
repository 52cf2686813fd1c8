// The input is a Market.ini. The groups read for a place hold only words of the fixed
// vocabulary; a shelf comes from a group whose distinct words fill every place, never
// the previous group while another can serve, with distinct words of that group; and
// targets drawn from any previous one stay in range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <set>
#include <string>

#include <unistd.h>

#include "fuzz/FuzzInput.h"
#include "app/services/IniReader.h"
#include "games/Market/MarketRules.h"
#include "platform/win/Path.h"

namespace {

using fuzzinput::Check;

const std::set<std::string> kVocabulary = {"apple", "pear", "plum", "fig", "lemon", "cherry", "grape",
                                           "melon", "peach", "kiwi", "bread", "milk"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = fuzzinput::WriteInput(data, size, "Market.ini");

    CIniReader ini(WinPathFromHost(input).c_str());
    int gameTime = 1;
    ini.ReadInt("Timer", "GameTime", gameTime, 1);
    srand(unsigned(gameTime));
    for (const char* place : {"market", "ice", "circus"}) {
        const auto groups = ReadMarketGroups(ini, place, [](const CString& word) {
            return kVocabulary.count(static_cast<LPCSTR>(word)) > 0;
        });
        for (const auto& group : groups)
            for (const CString& word : group)
                Check(kVocabulary.count(static_cast<LPCSTR>(word)) > 0);
        for (int places : {4, 9}) {
            size_t full = 0;
            for (const auto& group : groups)
                full += DistinctMarketWords(group).size() >= size_t(places) ? 1 : 0;
            int previous = -1;
            for (int round = 0; round < 6; ++round) {
                const int chosen = ChooseMarketGroup(groups, places, previous, [](int n) { return rand() % n; });
                Check((chosen >= 0) == (full > 0));
                if (chosen < 0)
                    break;
                if (full > 1)
                    Check(chosen != previous);
                const std::vector<CString> shelf =
                    PickShelfWords(groups[size_t(chosen)], places, [](int n) { return rand() % n; });
                Check(int(shelf.size()) == places);
                const std::vector<CString> distinct = DistinctMarketWords(shelf);
                Check(distinct.size() == shelf.size());
                for (const CString& word : shelf)
                    Check(std::find(groups[size_t(chosen)].begin(), groups[size_t(chosen)].end(), word) !=
                          groups[size_t(chosen)].end());
                previous = chosen;
            }
        }
    }
    for (int range : {50, 1000}) {
        const int previous = gameTime;
        const int target = DrawMarketTarget(range, previous, [] { return rand(); });
        Check(target >= 10 && target < range && target != previous);
    }
    return 0;
}
