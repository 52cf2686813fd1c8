#include <cstdlib>

#include "app/services/DataPath.h"
#include "app/services/Helpers.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/ImageMenu.h"
#include "display/Text.h"
#include "games/Market/Market.h"
#include "media/SoundChannels.h"
#include "media/SyntheseNumber.h"

namespace {

const COLORREF kAmountColour = RGB(255, 0, 0);

// The take-back's waits pump messages: whatever they let through, the stack is never
// popped past its bottom.
void PopTopOf(std::vector<short>& stack)
{
    if (!stack.empty())
        stack.pop_back();
}

}  // namespace

void CMarket::StockShelf()
{
    MarketStock(*m_pVariant, m_subLevel, m_stock, m_limits);
}

void CMarket::NewRound()
{
    m_bAlarmOn = FALSE;
    for (auto& stack : m_stacks)
        stack.clear();
    m_nTarget = DrawMarketTarget(m_pVariant->targetRange, m_nPreviousTarget, [] { return std::rand(); });
    m_nPreviousTarget = m_nTarget;
    FillShelf();
    StockShelf();
    ResetRound();
    m_nTotal = 0;
    ArmCountdown();
}

void CMarket::StartRound()
{
    StopAlarm();
    CGameScreen::StartRound();
}

void CMarket::DrawAmount(CRect rect, int amount, BOOL hidden, BOOL noShow)
{
    CString text;
    if (hidden)
        text = "?";
    else
        text.Format("%4d", amount);
    if (noShow) {
        DrawLineOfText(GetTargetSurface(), text, rect, 1, kAmountColour);
        return;
    }
    RedrawBackground(rect, TRUE);
    DrawLineOfText(GetBackBuffer(), text, rect, 1, kAmountColour);
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&rect);
}

void CMarket::DrawTotal(BOOL noShow)
{
    DrawAmount(m_saucerRect, m_nTotal, m_level == 2, noShow);
}

void CMarket::DrawTarget(BOOL noShow)
{
    DrawAmount(m_purseRect, m_nTarget, FALSE, noShow);
}

void CMarket::ShowBlank()
{
    if (m_nWorld == MARKET_CITY)
        ShowImageAt(&m_blank, -1, -1, 0, nullptr);
}

void CMarket::DrawScreen()
{
    CScreen::DrawScreen();
    DrawTarget(FALSE);
    if (m_level < 3)
        SayTotal();
    StartCountdown();
}

void CMarket::DrawSpecific()
{
    for (size_t i = 0; i < m_products.size(); ++i) {
        if (m_stock[i] <= 0)
            continue;
        m_products[i]->Draw(-1, -1, 0);
    }
    if (m_level == 3)
        m_listenImage.Draw(-1, -1, 0);
    if (m_level == 2)
        m_robotButton.Draw();
    if (m_nWorld == MARKET_CITY) {
        // A kind with products in the bag has its picture taken away.
        for (int k = 0; k < m_pVariant->kinds; ++k)
            if (m_stacks[k].empty())
                m_compartments[k].Draw(-1, -1, 0);
    }
    DrawTarget(TRUE);
    DrawTotal(TRUE);
    if (m_nWorld == MARKET_CITY) {
        m_bag.ForgetBackground();
        m_bag.Draw();
    }
}

void CMarket::Pause()
{
    CScreen::Pause();
    m_robotButton.Deactivate();
    if (m_nWorld == MARKET_CITY)
        m_bag.EndAndWait();
}

void CMarket::Resume()
{
    CScreen::Resume();
    if (m_level == 2)
        m_robotButton.Activate();
}

void CMarket::OnLButtonUp(UINT flags, CPoint point)
{
    if (!CCursor::IsVisible() || m_bBusy)
        return;
    if (!m_bPurchase) {
        for (size_t i = 0; i < m_productRects.size(); ++i) {
            if (!m_productRects[i].PtInRect(point))
                continue;
            // The unit is taken when the purchase is accepted, not here.
            if (m_subLevel == 1 || m_stock[i] > 0)
                PostMessage(WM_COMMAND, MARKET_BUY, LPARAM(i + 1));
            break;
        }
    }
    if (m_nTotal > m_nTarget || (m_nTotal > 0 && !m_bPurchase)) {
        for (int k = 0; k < m_pVariant->kinds; ++k) {
            if (!m_compartmentRects[k].PtInRect(point))
                continue;
            PostMessage(WM_COMMAND, MARKET_TAKEBACK, LPARAM(k + 1));
            ++m_nMistakes;
            break;
        }
    }
    if (m_saucerRect.PtInRect(point))
        PostMessage(WM_COMMAND, MARKET_SAUCER, 0);
    if (m_purseRect.PtInRect(point))
        PostMessage(WM_COMMAND, MARKET_PURSE, 0);
    CScreen::OnLButtonUp(flags, point);
}

BOOL CMarket::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!TakesCommands())
        return TRUE;
    switch (LOWORD(wParam)) {
    case MARKET_BUY:
        if (m_bPurchase)
            return CScreen::OnCommand(wParam, lParam);
        BuyProduct(int(lParam));
        return TRUE;
    case MARKET_TAKEBACK:
        TakeBack(int(lParam));
        return TRUE;
    case MARKET_SAUCER:
        if (m_level < 3)
            SayTotal();
        return TRUE;
    case MARKET_PURSE:
        SayTarget();
        return TRUE;
    default:
        break;
    }
    if (LOWORD(wParam) == CImageButton::GetCommandID() && HIWORD(wParam) == BUTTON_NOTIFY_CLICK &&
        WORD(lParam) == m_robotButton.GetId()) {
        if (!m_bRobotUsed) {
            m_bRobotUsed = TRUE;
            SayTotal();
        }
        return TRUE;
    }
    return CGameScreen::OnCommand(wParam, lParam);
}

void CMarket::SayTotal()
{
    m_pNumberSpeaker->Say(short(m_nTotal), nullptr);
    if (m_level == 2)
        m_bRobotUsed = FALSE;
}

void CMarket::SayTarget()
{
    m_pNumberSpeaker->Say(short(m_nTarget), nullptr);
}

BOOL CMarket::AskTotal()
{
    m_nAttempts = 0;
    if (m_level != 3)
        return TRUE;
    m_bBusy = TRUE;
    CString word;
    word.Format("%d", m_nTotal);
    // The model once, after the second failure; the third ends the turn.
    bool modelSaid = false;
    m_nAttempts = ListenUpToThreeTimes(word, nullptr, [this, &modelSaid] {
        if (!modelSaid)
            SayTotal();
        modelSaid = true;
    });
    m_nMistakes += m_nAttempts;
    m_bBusy = FALSE;
    return TRUE;
}

void CMarket::AddToTotal(int place, BOOL add)
{
    const int price = m_pVariant->table[place - 1].price;
    m_nTotal += add ? price : -price;
}

void CMarket::EndPurchase()
{
    m_bPurchase = FALSE;
    if (CImageMenu* menu = GetImageMenu())
        menu->Enable();
    CCursor::Show();
}

void CMarket::StartAlarm()
{
    ShowBlank();
    m_bAlarmOn = TRUE;
    m_alarm.ForgetBackground();
    m_alarm.Play();
    m_nSirenId = PlaySoundEffect(GetScreenPath("_Sound", "Siren"), TRUE, 1);
}

void CMarket::EraseAlarm()
{
    CDirectDraw::SelectBackBuffer();
    m_alarm.RestoreBackground();
    CDirectDraw::SelectPrimary();
    CRect rect = m_alarm.GetRect();
    CDirectDraw::UpdateScreenRect(&rect);
}

void CMarket::StopAlarm()
{
    if (!m_bAlarmOn)
        return;
    StopSoundEffect(m_nSirenId);
    m_nSirenId = -1;
    m_alarm.EndAndWait();
    EraseAlarm();
    m_bAlarmOn = FALSE;
}

void CMarket::BuyProduct(int place)
{
    if (place < 1 || place > m_pVariant->places || size_t(place) > m_products.size())
        return;
    const int i = place - 1;
    const MarketPlace& product = m_pVariant->table[i];
    // A click posted before the last unit went finds the place empty.
    if (m_subLevel >= 2 && m_stock[i] <= 0)
        return;
    if (m_nTotal > m_nTarget || m_nTotal + product.price > kMarketMaxTotal) {
        PlayFeedbackSound(0, FALSE);
        return;
    }
    // The unit leaves the shelf only with a purchase that goes through.
    if (m_subLevel >= 2)
        --m_stock[i];
    CCursor::Hide();
    m_stacks[product.kind].push_back(short(place));
    OpenCompartment(place, m_compartmentPoint, m_shelfPoint);
    AddToTotal(place, TRUE);
    AnimatePurchase(place);
    AskTotal();
    if (m_subLevel >= 2 && m_stock[i] == 0)
        RedrawBackground(m_productRects[size_t(i)], FALSE);
    if (m_nTotal == m_nTarget) {
        if (m_bTimed && m_nTimeLeft < 0) {
            // The automatic payment: the time-up ends the game itself.
            StopGameTimer();
            CCursor::SetImageCursor(0);
        } else {
            StopCompletedGame();
            ReportScore();
        }
    }
    if (m_nTotal > m_nTarget) {
        StartAlarm();
        if (m_nWorld == MARKET_CITY && m_level != 2)
            DrawTotal(FALSE);
    }
    EndPurchase();
}

void CMarket::TakeBack(int kind)
{
    if (kind < 1 || kind > m_pVariant->kinds)
        return;
    std::vector<short>& stack = m_stacks[kind - 1];
    CCursor::Hide();
    if (stack.empty() || m_nTotal - m_pVariant->table[stack.back() - 1].price < 0) {
        CCursor::Show();
        return;
    }
    const int place = stack.back();
    if (m_bAlarmOn) {
        m_alarm.EndAndWait();
        EraseAlarm();
    }
    DrawTotal(FALSE);
    m_bPurchase = TRUE;
    if (CImageMenu* menu = GetImageMenu())
        menu->Disable();
    if (m_subLevel >= 2)
        ++m_stock[place - 1];
    if (m_nWorld == MARKET_CITY && stack.size() == 1)
        ShowImageAt(&m_compartments[kind - 1], -1, -1, 0, nullptr);
    AnimateTakeBack(place);
    if (m_bAlarmOn) {
        m_alarm.ForgetBackground();
        m_alarm.Play();
    }
    if (m_nTotal <= m_nTarget) {
        StopAlarm();
        ShowBlank();
        if (m_nTotal == m_nTarget) {
            StopCompletedGame();
            if (m_level == 3) {
                AskTotal();
                EndPurchase();
                PopTopOf(stack);
                ReportScore();
                return;
            }
            ReportScore();
        }
    }
    AskTotal();
    EndPurchase();
    PopTopOf(stack);
}

void CMarket::OnGameTimer()
{
    // A purchase or take-back pumps messages while it runs; its end decides the game.
    if (m_bPurchase)
        return;
    CGameScreen::OnGameTimer();
}

void CMarket::OnTimeUp()
{
    const int target = m_nTarget, total = m_nTotal;
    BeginTimeUp();
    StopSoundEffect(m_nSirenId);
    m_nSirenId = -1;
    m_bAlarmOn = FALSE;
    m_nTotal = 0;
    DrawAmount(m_saucerRect, 0, FALSE, FALSE);
    ShowBlank();
    for (auto& stack : m_stacks)
        stack.clear();
    for (size_t i = 0; i < m_products.size(); ++i) {
        if (m_stock[i] != 0)
            continue;
        m_products[i]->SetPosition(m_shelfPoints[i].x, m_shelfPoints[i].y, true, true);
        ShowImageAt(m_products[i].get(), -1, -1, 0, nullptr);
    }
    StockShelf();
    PlayFeedbackSound(0, FALSE);
    PayAutomatically();
    m_nMistakes += MarketTimeUpPenalty(target, total);
    EndTimeUp();
}

void CMarket::PayAutomatically()
{
    if (m_subLevel != 3)
        return;
    for (int kind = 0; kind < m_pVariant->kinds; ++kind) {
        if (PayWithKind(MarketKindPrice(*m_pVariant, kind), kind) <= 0)
            break;
    }
}

int CMarket::PayWithKind(int price, int kind)
{
    const MarketKindPayment plan = PlanKindPayment(m_nTarget - m_nTotal, price, m_limits[kind]);
    const std::vector<int> places = MarketKindPlaces(*m_pVariant, kind);
    for (int n = 0; n < plan.count; ++n) {
        std::vector<int> stocked;
        for (int place : places)
            if (m_stock[place] > 0)
                stocked.push_back(place);
        // Never from an empty place.
        if (stocked.empty())
            break;
        BuyProduct(stocked[size_t(RandomBelow(int(stocked.size())))] + 1);
    }
    return m_nTarget - m_nTotal;
}
