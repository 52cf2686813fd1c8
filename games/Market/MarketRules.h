// The market's rules that need no screen: the product places and prices of each variant,
// the stock of each sub-level, the target draw, the automatic payment's plan, the shelf's
// group draw and the time-up penalty.
#pragma once

#include <functional>
#include <vector>

class CIniReader;

#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"

// The variants, by world: the City's market and the World's eight places.
enum { MARKET_CITY = 2, MARKET_WORLD = 3 };

const int kMarketMaxPlaces = 9;
const int kMarketMaxKinds = 5;
// No purchase may take the total above this.
const int kMarketMaxTotal = 1000;

struct MarketPlace {
    CPoint corner;  // design units; the product is fitted into 107 x 86 from here
    int price;
    int kind;
    int coinFrame;  // World only
};

struct MarketVariant {
    int places;
    int kinds;
    int targetRange;  // targets are drawn below it
    const MarketPlace* table;
};

// Null outside worlds 2 and 3.
const MarketVariant* GetMarketVariant(int world);

// The price of a kind (the same for every place of that kind).
int MarketKindPrice(const MarketVariant& variant, int kind);
// The places (0-based) that sell that kind, in place order.
std::vector<int> MarketKindPlaces(const MarketVariant& variant, int kind);

// The stock of every place and the per-kind limit at a sub-level; limits are left as
// they were below sub-level 3.
void MarketStock(const MarketVariant& variant, int subLevel, short stock[kMarketMaxPlaces],
                 int limits[kMarketMaxKinds]);

// A target below the range, at least 10 and never the previous one. 'draw' gives
// rand()-like values.
int DrawMarketTarget(int range, int previous, const std::function<int()>& draw);

// One kind's share of the automatic payment: how many of price 'price' to buy out of
// 'rest', at most 'limit'; the rest after them.
struct MarketKindPayment {
    int count;
    int rest;
};
MarketKindPayment PlanKindPayment(int rest, int price, int limit);

// The mistakes a time-up adds: trunc(10 x |target - total| / target), at least one when
// the total was off at all.
int MarketTimeUpPenalty(int target, int total);

// The group for a shelf: one whose distinct words fill every place, not the previous one
// while another such group exists; -1 when none fills the shelf.
int ChooseMarketGroup(const std::vector<std::vector<CString>>& groups, int places, int previous,
                      const std::function<int(int)>& below);
// The group's distinct words, in the order they first appear.
std::vector<CString> DistinctMarketWords(const std::vector<CString>& words);
// 'places' distinct words of a group that has enough of them, each place drawing among
// those no earlier place took; empty when the group is too thin.
std::vector<CString> PickShelfWords(const std::vector<CString>& words, int places,
                                    const std::function<int(int)>& below);

// The product groups of a place in a description file: [Group#n] from 1 up to the first
// without Place, those of other places skipped; each group's WordPNG1, WordPNG2 ... up to
// the first missing key, lower case, keeping only the words 'hasPicture' accepts.
std::vector<std::vector<CString>> ReadMarketGroups(CIniReader& ini, const CString& place,
                                                   const std::function<bool(const CString&)>& hasPicture);
