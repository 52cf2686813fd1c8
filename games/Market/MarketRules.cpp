#include "games/Market/MarketRules.h"

#include <algorithm>
#include <cstdlib>

#include "app/services/IniReader.h"

namespace {

const MarketPlace kWorldPlaces[kMarketMaxPlaces] = {
    {CPoint(372, 21), 100, 0, 4}, {CPoint(599, 21), 2, 3, 1},   {CPoint(819, 21), 10, 1, 3},
    {CPoint(417, 159), 100, 0, 4}, {CPoint(644, 159), 10, 1, 3}, {CPoint(876, 159), 1, 4, 0},
    {CPoint(403, 294), 5, 2, 2},   {CPoint(627, 290), 100, 0, 4}, {CPoint(567, 418), 10, 1, 3},
};

const MarketPlace kCityPlaces[4] = {
    {CPoint(391, 13), 10, 0, 0},
    {CPoint(650, 13), 5, 1, 0},
    {CPoint(327, 155), 2, 2, 0},
    {CPoint(600, 155), 1, 3, 0},
};

const MarketVariant kCity = {4, 4, 50, kCityPlaces};
const MarketVariant kWorld = {9, 5, 1000, kWorldPlaces};

const short kStockSubLevel1[kMarketMaxPlaces] = {10, 500, 100, 10, 100, 1000, 200, 10, 100};
const short kStockWorld3[kMarketMaxPlaces] = {3, 2, 3, 3, 3, 2, 2, 3, 3};
const int kLimitsWorld3[kMarketMaxKinds] = {9, 9, 2, 2, 2};
const short kStockCity3[4] = {4, 2, 2, 2};
const int kLimitsCity3[4] = {4, 2, 2, 2};

}  // namespace

const MarketVariant* GetMarketVariant(int world)
{
    if (world == MARKET_CITY)
        return &kCity;
    if (world == MARKET_WORLD)
        return &kWorld;
    return nullptr;
}

int MarketKindPrice(const MarketVariant& variant, int kind)
{
    for (int i = 0; i < variant.places; ++i)
        if (variant.table[i].kind == kind)
            return variant.table[i].price;
    return 0;
}

std::vector<int> MarketKindPlaces(const MarketVariant& variant, int kind)
{
    std::vector<int> places;
    for (int i = 0; i < variant.places; ++i)
        if (variant.table[i].kind == kind)
            places.push_back(i);
    return places;
}

void MarketStock(const MarketVariant& variant, int subLevel, short stock[kMarketMaxPlaces],
                 int limits[kMarketMaxKinds])
{
    const bool world = variant.table == kWorldPlaces;
    for (int i = 0; i < kMarketMaxPlaces; ++i) {
        if (subLevel <= 1)
            stock[i] = kStockSubLevel1[i];
        else if (subLevel == 2)
            stock[i] = 3;
        else
            stock[i] = world ? kStockWorld3[i] : i < 4 ? kStockCity3[i] : 0;
    }
    if (subLevel < 3)
        return;
    for (int k = 0; k < kMarketMaxKinds; ++k)
        limits[k] = world ? kLimitsWorld3[k] : k < 4 ? kLimitsCity3[k] : 0;
}

int DrawMarketTarget(int range, int previous, const std::function<int()>& draw)
{
    // Below 11 there is no second target to change to.
    if (range <= 11)
        return previous;
    int target = draw() % range;
    while (target == previous)
        target = draw() % range;
    while (target < 10 || target == previous)
        target = draw() % range;
    return target;
}

MarketKindPayment PlanKindPayment(int rest, int price, int limit)
{
    if (rest <= 0 || price <= 0)
        return {0, rest};
    int count = rest / price;
    int left = rest % price;
    if (count > limit) {
        count = std::max(limit, 0);
        left = rest - count * price;
    }
    return {count, left};
}

int MarketTimeUpPenalty(int target, int total)
{
    const int difference = std::abs(target - total);
    if (target <= 0)
        return difference ? 1 : 0;
    const int penalty = difference * 10 / target;
    return penalty == 0 && difference != 0 ? 1 : penalty;
}

std::vector<CString> DistinctMarketWords(const std::vector<CString>& words)
{
    std::vector<CString> distinct;
    for (const CString& word : words)
        if (std::find(distinct.begin(), distinct.end(), word) == distinct.end())
            distinct.push_back(word);
    return distinct;
}

int ChooseMarketGroup(const std::vector<std::vector<CString>>& groups, int places, int previous,
                      const std::function<int(int)>& below)
{
    std::vector<int> full;
    for (size_t g = 0; g < groups.size(); ++g)
        if (int(DistinctMarketWords(groups[g]).size()) >= places)
            full.push_back(int(g));
    if (full.empty())
        return -1;
    // The previous group comes back only when it is the one group that fills the shelf.
    if (full.size() > 1)
        full.erase(std::remove(full.begin(), full.end(), previous), full.end());
    return full[size_t(below(int(full.size())))];
}

std::vector<CString> PickShelfWords(const std::vector<CString>& words, int places,
                                    const std::function<int(int)>& below)
{
    std::vector<CString> distinct = DistinctMarketWords(words);
    if (places < 0 || int(distinct.size()) < places)
        return {};
    for (int i = 0; i < places; ++i) {
        const size_t pick = size_t(i) + size_t(below(int(distinct.size()) - i));
        std::swap(distinct[size_t(i)], distinct[pick]);
    }
    distinct.resize(size_t(places));
    return distinct;
}

std::vector<std::vector<CString>> ReadMarketGroups(CIniReader& ini, const CString& place,
                                                   const std::function<bool(const CString&)>& hasPicture)
{
    std::vector<std::vector<CString>> groups;
    for (int n = 1;; ++n) {
        CString section;
        section.Format("Group#%d", n);
        CString groupPlace;
        if (!ini.ReadString(section, "Place", groupPlace, "", 1))
            break;
        if (groupPlace != place)
            continue;
        std::vector<CString> words;
        for (int w = 1;; ++w) {
            CString key, word;
            key.Format("WordPNG%d", w);
            if (!ini.ReadString(section, key, word, "", 1))
                break;
            if (hasPicture(word))
                words.push_back(word);
        }
        groups.push_back(words);
    }
    return groups;
}
