// CMarket: the market game. The child holds an amount in the purse and buys products
// from a shelf until their prices add up to it exactly; each purchase flies into a
// compartment (World) or a paper bag (City) and its price joins the total in the saucer.
// Market.cpp loads the screen, its scenery and the shelf; MarketBuying.cpp plays the
// purchases, take-backs, speaking, countdown and ending; MarketAnimation.cpp shows them.
#pragma once

#include <memory>
#include <vector>

#include "display/Animation.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/Market/MarketRules.h"

class CSyntheseNumber;

// The commands the game posts to itself: low word of wParam, and the argument.
enum {
    MARKET_BUY = 19067,       // product place, 1-based
    MARKET_TAKEBACK = 19068,  // price kind, 1-based
    MARKET_SAUCER = 19069,
    MARKET_PURSE = 19070,
};

class CMarket : public CGameScreen {
    DECLARE_DYNAMIC(CMarket)
public:
    CMarket(CScreen* owner, int kind, CString name);
    ~CMarket() override;

    BOOL Load() override;
    void NewRound() override;
    void StartRound() override;
    void DrawScreen() override;
    void DrawSpecific() override;
    void Pause() override;
    void Resume() override;
    void OnGameTimer() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // For the tests: the round as it stands.
    int GetTarget() const { return m_nTarget; }
    int GetTotal() const { return m_nTotal; }
    int GetStock(int place) const { return m_stock[place]; }
    int GetPlaceCount() const { return m_pVariant ? m_pVariant->places : 0; }
    int GetKindCount() const { return m_pVariant ? m_pVariant->kinds : 0; }
    int GetPrice(int place) const { return m_pVariant->table[place].price; }
    int GetKindOf(int place) const { return m_pVariant->table[place].kind; }
    const std::vector<short>& GetStack(int kind) const { return m_stacks[kind]; }
    const std::vector<CString>& GetShelfWords() const { return m_shelfWords; }
    int GetGroup() const { return m_nPreviousGroup; }
    int GetGroupCount() const { return int(m_groups.size()); }
    BOOL IsAlarmOn() const { return m_bAlarmOn; }
    BOOL IsPurchasing() const { return m_bPurchase; }
    CRect GetProductRect(int place) const { return m_productRects[size_t(place)]; }
    CRect GetCompartmentRect(int kind) const { return m_compartmentRects[kind]; }
    CRect GetSaucerRect() const { return m_saucerRect; }
    CRect GetPurseRect() const { return m_purseRect; }
    CImageButton& GetRobotButton() { return m_robotButton; }

    void BuyProduct(int place);
    void TakeBack(int kind);

protected:
    // The market's own time-up: no pause, the reproach inside its ending.
    void OnTimeUp() override;

    BOOL ReadDescription();
    BOOL FillShelf();
    void StockShelf();
    void SayTotal();
    void SayTarget();
    BOOL AskTotal();
    void AddToTotal(int place, BOOL add);
    void EndPurchase();
    void PayAutomatically();
    int PayWithKind(int price, int kind);
    void StartAlarm();
    void StopAlarm();
    void EraseAlarm();
    // An amount ("%4d", or "?" for a hidden total) centred in the rectangle in red; with
    // noShow into the current target only, else over the background and shown.
    void DrawAmount(CRect rect, int amount, BOOL hidden, BOOL noShow);
    void DrawTotal(BOOL noShow);
    void DrawTarget(BOOL noShow);
    void ShowBlank();

    // MarketAnimation.cpp
    void OpenCompartment(int place, CPoint& compartmentPoint, CPoint& shelfPoint);
    void CloseCompartment(int place);
    void AnimatePurchase(int place);
    void AnimateTakeBack(int place);
    void AnimateRefund(int place, BOOL add);
    void MoveCoin(int place, bool keepBuffers);

    const MarketVariant* m_pVariant;
    int m_nWorld;
    int m_nTarget;
    int m_nPreviousTarget;
    int m_nTotal;
    short m_stock[kMarketMaxPlaces];
    int m_limits[kMarketMaxKinds];
    std::vector<short> m_stacks[kMarketMaxKinds];
    int m_nAttempts;
    BOOL m_bPurchase;
    BOOL m_bAlarmOn;
    BOOL m_bRobotUsed;

    std::vector<std::vector<CString>> m_groups;
    int m_nPreviousGroup;
    std::vector<CString> m_shelfWords;

    std::vector<std::unique_ptr<CImage>> m_products;
    std::vector<CRect> m_productRects;
    std::vector<CPoint> m_shelfPoints;

    CImage m_compartments[kMarketMaxKinds];
    CRect m_compartmentRects[kMarketMaxKinds];
    CRect m_purseRect;
    CRect m_saucerRect;

    // World
    CImage m_coin;
    CImage m_till;
    CPoint m_dropStart;
    CPoint m_spriteHome;
    CPoint m_dropEnd;
    // City
    CAnimation m_bag;
    CImage m_blank;
    std::vector<CPoint> m_bagPaths[4];
    CRect m_moveRects[4];

    CAnimation m_alarm;
    int m_nSirenId;

    CPathPointArray m_productPath;
    CPathPointArray m_spritePath;
    CPoint m_compartmentPoint;
    CPoint m_shelfPoint;

    CImageButton m_robotButton;
    std::unique_ptr<CSyntheseNumber> m_pNumberSpeaker;
};
