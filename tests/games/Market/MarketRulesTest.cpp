// The market's rules without a screen: the automatic payment's plan over every target,
// the target draw, the time-up penalty and the shelf's group draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "games/Market/MarketRules.h"

namespace {

// Pays 'target' from nothing as the time-up does: kind by kind, from the largest price,
// each place of a kind chosen at random among those with stock left.
int PayFromScratch(const MarketVariant& variant, int target, bool& tookFromEmpty)
{
    short stock[kMarketMaxPlaces];
    int limits[kMarketMaxKinds] = {};
    MarketStock(variant, 3, stock, limits);
    int total = 0;
    for (int kind = 0; kind < variant.kinds && total < target; ++kind) {
        const int price = MarketKindPrice(variant, kind);
        const MarketKindPayment plan = PlanKindPayment(target - total, price, limits[kind]);
        EXPECT_EQ(plan.rest, target - total - plan.count * price);
        for (int n = 0; n < plan.count; ++n) {
            std::vector<int> stocked;
            for (int place : MarketKindPlaces(variant, kind))
                if (stock[place] > 0)
                    stocked.push_back(place);
            if (stocked.empty()) {
                tookFromEmpty = true;
                return total;
            }
            const int place = stocked[size_t(std::rand()) % stocked.size()];
            --stock[place];
            total += price;
        }
    }
    return total;
}

TEST(MarketRules, AutomaticPaymentIsExactForEveryTargetWithTheThirdSubLevelsStock)
{
    std::srand(7);
    const struct {
        int world;
        int last;
    } variants[] = {{MARKET_WORLD, 999}, {MARKET_CITY, 49}};
    for (const auto& v : variants) {
        const MarketVariant* variant = GetMarketVariant(v.world);
        ASSERT_NE(variant, nullptr);
        for (int target = 10; target <= v.last; ++target) {
            bool tookFromEmpty = false;
            EXPECT_EQ(PayFromScratch(*variant, target, tookFromEmpty), target) << v.world << " " << target;
            EXPECT_FALSE(tookFromEmpty) << v.world << " " << target;
        }
    }
}

TEST(MarketRules, KindPaymentKeepsWithinTheLimit)
{
    const struct {
        int rest, price, limit, count, left;
    } cases[] = {
        {999, 100, 9, 9, 99}, {56, 10, 4, 4, 16}, {49, 10, 4, 4, 9}, {9, 5, 2, 1, 4}, {4, 2, 2, 2, 0},
        {7, 2, 2, 2, 3},      {0, 10, 9, 0, 0},
    };
    for (const auto& c : cases) {
        const MarketKindPayment plan = PlanKindPayment(c.rest, c.price, c.limit);
        EXPECT_EQ(plan.count, c.count) << c.rest << " by " << c.price;
        EXPECT_EQ(plan.rest, c.left) << c.rest << " by " << c.price;
    }
}

TEST(MarketRules, TargetsLieAboveTenBelowTheRangeAndNeverRepeat)
{
    std::srand(3);
    for (int range : {50, 1000}) {
        int previous = 10;
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int target = DrawMarketTarget(range, previous, [] { return std::rand(); });
            EXPECT_GE(target, 10);
            EXPECT_LT(target, range);
            EXPECT_NE(target, previous);
            seen.insert(target);
            previous = target;
        }
        if (range == 50) {
            EXPECT_EQ(seen.size(), 40u);
        }
    }
}

TEST(MarketRules, TimeUpPenaltyIsTheShareOfTheTargetMissed)
{
    const struct {
        int target, total, penalty;
    } cases[] = {
        {20, 25, 2},   // trunc(10 x 5 / 20)
        {15, 0, 10},   // nothing paid
        {20, 20, 0},   // paid
        {100, 99, 1},  // trunc(10 / 100) is 0, but the total was off
        {10, 30, 20},  // overpaid by twice the target
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarketTimeUpPenalty(c.target, c.total), c.penalty) << c.target << " " << c.total;
}

TEST(MarketRules, ShelfGroupsFillEveryPlaceAndChangeWhileTheyCan)
{
    const std::vector<CString> four = {"apple", "pear", "plum", "fig"};
    const std::vector<CString> twice = {"apple", "apple", "pear", "plum", "fig", "fig"};
    const std::vector<CString> thin = {"apple", "pear", "apple", "plum"};
    auto first = [](int) { return 0; };
    struct Case {
        std::vector<std::vector<CString>> groups;
        int previous;
        int chosen;
    };
    const Case cases[] = {
        {{}, -1, -1},                  // no group
        {{thin}, -1, -1},              // three distinct words for four places
        {{four}, 0, 0},                // the one full group comes back
        {{four, thin}, 0, 0},          // a thin group is no alternative
        {{four, twice}, 0, 1},         // repeats do not count against a group
        {{thin, four, four}, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseMarketGroup(c.groups, 4, c.previous, first), c.chosen) << c.groups.size();
    std::srand(5);
    int previous = -1;
    const std::vector<std::vector<CString>> groups = {four, twice, four};
    for (int i = 0; i < 200; ++i) {
        const int group = ChooseMarketGroup(groups, 4, previous, [](int n) { return std::rand() % n; });
        EXPECT_NE(group, previous);
        previous = group;
    }
}

TEST(MarketRules, ThereIsNoMarketAtHome)
{
    EXPECT_EQ(GetMarketVariant(1), nullptr);
    EXPECT_EQ(GetMarketVariant(2)->places, 4);
    EXPECT_EQ(GetMarketVariant(3)->places, 9);
}

}  // namespace
