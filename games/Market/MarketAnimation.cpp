#include <cmath>

#include "app/services/Helpers.h"
#include "display/DirectDraw.h"
#include "display/ImageMenu.h"
#include "display/Medium.h"
#include "games/Market/Market.h"
#include "media/SoundChannels.h"

namespace {

const int kStep = 10;

void AddPoint(CPathPointArray& path, CPoint point, int duration)
{
    PathPoint p = {point.x, point.y, duration};
    path.Add(p);
}

CPoint Raised(CPoint point, int design)
{
    return CPoint(point.x, point.y - CMedium::ScaleY(design));
}

}  // namespace

void CMarket::OpenCompartment(int place, CPoint& compartmentPoint, CPoint& shelfPoint)
{
    const int kind = m_pVariant->table[place - 1].kind;
    CDirectDraw::SelectBackBuffer();
    m_bPurchase = TRUE;
    CRect shown;
    if (m_nWorld == MARKET_WORLD) {
        PlaySoundEffect(GetScreenPath("_Sound", "open"), FALSE, 1);
        m_compartments[kind].Draw(-1, -1, 0);
        compartmentPoint = m_compartments[kind].GetPosition(true);
        shown = m_compartments[kind].GetRect(true);
    }
    shelfPoint = m_shelfPoints[size_t(place - 1)];
    CDirectDraw::SelectPrimary();
    if (!shown.IsRectEmpty())
        CDirectDraw::UpdateScreenRect(&shown);
}

void CMarket::CloseCompartment(int place)
{
    if (m_nWorld != MARKET_WORLD)
        return;
    PlaySoundEffect(GetScreenPath("_Sound", "open"), FALSE, 1);
    EraseImage(&m_compartments[m_pVariant->table[place - 1].kind], nullptr);
}

void CMarket::MoveCoin(int place, bool keepBuffers)
{
    m_coin.MoveAlongPath(keepBuffers, m_spritePath, kStep, kStep, nullptr, m_pVariant->table[place - 1].coinFrame,
                         false);
}

void CMarket::AnimatePurchase(int place)
{
    const int i = place - 1;
    const int kind = m_pVariant->table[i].kind;
    CImage& product = *m_products[size_t(i)];
    if (CImageMenu* menu = GetImageMenu())
        menu->Disable();
    m_productPath.RemoveAll();
    if (m_nWorld == MARKET_WORLD) {
        AddPoint(m_productPath, m_shelfPoint, 500);
        AddPoint(m_productPath, m_compartmentPoint, 500);

        // The coin drops below the till, bouncing ever less, then rises into it.
        m_spritePath.RemoveAll();
        AddPoint(m_spritePath, m_spriteHome, 0);
        for (int b = 0; b < 9; ++b) {
            const int h = int(75.0 * std::sin((2 * b + 1) * M_PI / 2) / (b + 1));
            AddPoint(m_spritePath, Raised(m_dropEnd, h), 50);
        }
        AddPoint(m_spritePath, m_dropEnd, 50);
        // The coin stays where it settled until it rises.
        MoveCoin(place, true);
        m_coin.FlushMoveBuffer(false);
        const int chasier = PlaySoundEffect(GetScreenPath("_Sound", "chasier"), FALSE, 1);
        ShowImageAt(&m_till, -1, -1, 0, nullptr);
        m_spritePath.RemoveAll();
        AddPoint(m_spritePath, m_dropEnd, 0);
        AddPoint(m_spritePath, Raised(m_dropStart, 40), 500);
        MoveCoin(place, false);
        EraseImage(&m_till, nullptr);
        WaitSoundEffect(chasier);

        CString noise;
        noise.Format("Noise%d", RandomInRange(1, 2));
        PlaySoundEffect(GetScreenPath("_Sound", noise), FALSE, 1);
        product.MoveAlongPath(false, m_productPath, kStep, kStep, nullptr, 0, true);
    } else {
        for (const CPoint& point : m_bagPaths[kind])
            AddPoint(m_productPath, point, 250);
        const int move = PlaySoundEffect(GetScreenPath("_Sound", "move"), FALSE, 1);
        product.MoveAlongPath(false, m_productPath, kStep, kStep, &m_moveRects[kind], 0, true);
        StopSoundEffect(move);
        PlaySoundEffectAndWait(GetScreenPath("_Sound", "paperbag"), 1);
        if (m_stacks[kind].size() == 1 && m_compartments[kind].IsOpen())
            RedrawBackground(m_compartments[kind].GetRect(true), FALSE);
        const int chasier = PlaySoundEffect(GetScreenPath("_Sound", "chasier"), FALSE, 1);
        m_bag.PlayAndWait("1-17");
        WaitSoundEffect(chasier);
    }
    // The shelf still shows the product where stock is left; a repaint draws it there.
    product.SetPosition(m_shelfPoint.x, m_shelfPoint.y, true, true);
    CloseCompartment(place);
    if (m_level != 2)
        DrawTotal(FALSE);
    if (m_level < 3) {
        WaitAllSoundEffects();
        SayTotal();
    }
}

void CMarket::AnimateTakeBack(int place)
{
    const int i = place - 1;
    const int kind = m_pVariant->table[i].kind;
    CImage& product = *m_products[size_t(i)];
    m_productPath.RemoveAll();
    OpenCompartment(place, m_compartmentPoint, m_shelfPoint);
    if (m_nWorld == MARKET_WORLD) {
        AddPoint(m_productPath, m_compartmentPoint, 500);
        AddPoint(m_productPath, m_shelfPoint, 500);
        BOOL pausing = TRUE;
        WaitWhile(&pausing, 500);
    } else {
        for (auto point = m_bagPaths[kind].rbegin(); point != m_bagPaths[kind].rend(); ++point)
            AddPoint(m_productPath, *point, 500);
    }
    product.MoveAlongPath(false, m_productPath, kStep, kStep, m_nWorld == MARKET_CITY ? &m_moveRects[kind] : nullptr,
                          0, true);
    if (m_subLevel >= 2 && m_stock[i] == 1) {
        product.SetPosition(m_shelfPoint.x, m_shelfPoint.y, true, true);
        ShowImageAt(&product, -1, -1, 0, nullptr);
    }
    CloseCompartment(place);
    AnimateRefund(place, FALSE);
}

void CMarket::AnimateRefund(int place, BOOL add)
{
    if (m_nWorld == MARKET_WORLD && !add) {
        m_spritePath.RemoveAll();
        AddPoint(m_spritePath, Raised(m_dropStart, 20), 0);
        AddPoint(m_spritePath, m_dropEnd, 250);
        ShowImageAt(&m_till, -1, -1, 0, nullptr);
        MoveCoin(place, true);
        EraseImage(&m_till, nullptr);
        m_coin.FlushMoveBuffer(false);
        m_spritePath.RemoveAll();
        AddPoint(m_spritePath, m_dropEnd, 0);
        AddPoint(m_spritePath, m_spriteHome, 250);
        MoveCoin(place, false);
    } else if (m_nWorld == MARKET_CITY) {
        m_bag.PlayAndWait("17-1");
    }
    AddToTotal(place, add);
    DrawTarget(FALSE);
    if (m_level != 2)
        DrawTotal(FALSE);
    if (m_level < 3)
        SayTotal();
}
