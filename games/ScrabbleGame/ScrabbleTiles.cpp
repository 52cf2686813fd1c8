#include <algorithm>
#include <cmath>

#include "app/ScreenWait.h"
#include "content/Vocabulary.h"
#include "display/DirectDraw.h"
#include "display/Text.h"
#include "img/Bitmap.h"
#include "games/ScrabbleGame/ScrabbleGame.h"
#include "games/ScrabbleGame/ScrabbleLayout.h"
#include "media/SoundChannels.h"

namespace {

CPoint Scaled(CPoint point)
{
    CMedium::ScalePoint(&point);
    return point;
}

int ScaledLength(int length)
{
    CSize size(length, length);
    CMedium::ScaleSize(&size);
    return size.cx;
}

void Present(const CRect& rect)
{
    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(&rect);
}

// One line of text centred in the rectangle of the drawing target, transparent behind.
void DrawCentredLine(const CString& text, const CRect& rect, int fontSize, COLORREF colour)
{
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target)
        return;
    try {
        CSurfaceDC dc(target);
        CFont* font = CText::GetFont(fontSize, 1, 0, 0, nullptr);
        HGDIOBJ previous = font ? ::SelectObject(dc, font->m_hObject) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, colour);
        RECT box = rect;
        ::DrawTextA(dc, text, text.GetLength(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (previous)
            ::SelectObject(dc, previous);
    } catch (const CDirectXError&) {
    }
}

// Half a bounce's height above (positive) or below the hand, design pixels.
int BounceOffset(int i)
{
    return int(75.0 * std::sin((2 * i + 1) * 3.1415926535 / 2) / (i + 1));
}

}  // namespace

CString CScrabbleGame::TilePicture(int player, BOOL flying) const
{
    if (m_nWorld == 3)
        return player == kChild ? "Picture1" : "Picture2";
    if (m_nWorld == 2) {
        if (flying)
            return player == kChild ? "Sprite2" : "Sprite1";
        return player == kChild ? "Picture2" : "Picture1";
    }
    return "";
}

void CScrabbleGame::DeleteTiles()
{
    m_pRobotTile.reset();
    m_pChildTile.reset();
    m_pCurrentTile = nullptr;
}

void CScrabbleGame::ShowLetter(BYTE letter, int player, BOOL bounce)
{
    if (m_pCurrentTile) {
        PlayFeedbackSound(0, FALSE);
        return;
    }
    std::unique_ptr<CImage>& tile = player == kChild ? m_pChildTile : m_pRobotTile;
    tile.reset(new CImage);
    const CString name = TilePicture(player, TRUE);
    if (name.IsEmpty() || !tile->Load(GetScreenPath("_Image", name), 0, 0, 2, true, 1, 1, 1)) {
        tile.reset();
        m_pCurrentTile = nullptr;
        return;
    }
    m_pCurrentTile = tile.get();
    tile->FitToRect(m_cellRects[0]);
    if (m_level != 2)
        PrintLetterOnTile(letter);
    // Dealt without a bounce, at the time-up, the tile is only made ready for its cell.
    if (!bounce)
        return;
    const ScrabbleScreenLayout& layout = GetScrabbleLayout(m_nLook);
    const CPoint pile = Scaled(player == kChild ? layout.childPile : layout.robotPile);
    const CPoint hand = player == kChild ? layout.childHand : layout.robotHand;
    CPathPointArray path;
    PathPoint start{pile.x, pile.y, 0};
    path.Add(start);
    for (int i = 0; i < 9; ++i) {
        const CPoint point = Scaled(CPoint(hand.x, hand.y - BounceOffset(i)));
        PathPoint step{point.x, point.y, 50};
        path.Add(step);
    }
    const CPoint end = Scaled(hand);
    PathPoint last{end.x, end.y, 50};
    path.Add(last);
    PlaySoundEffect(GetScreenPath("_Sound", "move"), FALSE, 1);
    tile->MoveAlongPath(false, path, 10, 10, nullptr, 0, true);

    // Levels 1 and 2 say every letter; level 3 only the robot's letters that go into the grid.
    int column = -1, row = -1;
    const BOOL say = m_level != 3 || (player == kRobot && FindFreeCell(CurrentLetter(), column, row));
    if (say)
        SayLetter(CurrentLetter(), m_level == 2 ? &m_robotButton : nullptr);
}

void WriteLetterOnTile(ImgBitmap& tile, BYTE letter, int fontSize)
{
    if (tile.GetBitsPerPixel() != 32)
        return;
    WriteBlackTexts(tile, {CString(char(letter))}, {RECT{0, 0, tile.GetWidth(), tile.GetHeight()}}, fontSize);
}

void CScrabbleGame::PrintLetterOnTile(BYTE letter)
{
    if (!m_pCurrentTile || !m_pCurrentTile->UseScreenSizedSheet())
        return;
    if (ImgBitmap* bitmap = m_pCurrentTile->GetBitmap())
        WriteLetterOnTile(*bitmap, letter, ScrabbleLetterFontSize(GetScreenWidth(), m_nLook));
}

void CScrabbleGame::ThrowToCell(BYTE letter, int column, int row, int player, BOOL animate)
{
    if (!m_pCurrentTile)
        return;
    CImage* tile = m_pCurrentTile;
    const CRect cell = m_cellRects[size_t(row * kScrabbleSide + column)];
    const CRect from = tile->GetRect(true);
    CDirectDraw::SelectBackBuffer();
    tile->RestoreBackground();
    Present(from);
    if (animate && !m_bBusy) {
        const ScrabbleScreenLayout& layout = GetScrabbleLayout(m_nLook);
        const CPoint hand = Scaled(player == kChild ? layout.childHand : layout.robotHand);
        const CPoint launch =
            m_nWorld == 2 ? Scaled(player == kChild ? layout.childLaunch : layout.robotLaunch) : hand;
        const double dx = cell.left - launch.x, dy = cell.top - launch.y;
        CPathPointArray path;
        PathPoint start{launch.x, launch.y, 0};
        PathPoint end{cell.left, cell.top, int(std::sqrt(dx * dx + dy * dy))};
        path.Add(start);
        path.Add(end);
        CAnimation* thrower = player == kChild ? m_pChildAnimation.get() : m_pRobotAnimation.get();
        int throwSound = -1;
        if (m_nWorld == 2 && thrower) {
            thrower->PlayAndWait(player == kChild ? "1-8" : "1-9");
            throwSound = PlaySoundEffect(GetScreenPath("_Sound", "throw"), FALSE, 1);
        }
        tile->MoveAlongPath(false, path, 10, 10, nullptr, 0, true);
        if (m_nWorld == 2 && thrower) {
            StopSoundEffect(throwSound);
            PlaySoundEffect(GetScreenPath("_Sound", player == kChild ? "Hit1" : "Hit2"), FALSE, 1);
            thrower->PlayAndWait(player == kChild ? "9,10,1" : "10,1");
        }
        CDirectDraw::SelectBackBuffer();
        tile->RestoreBackground();
    } else {
        // Not thrown: the tile lands on its cell at once.
        tile->SetPosition(cell.left, cell.top, true, true);
    }
    CRect inner = tile->GetRect(true);
    const int margin = ScaledLength(20);
    inner.DeflateRect(margin, margin);
    if (!inner.IsRectEmpty())
        RedrawBackground(inner, TRUE);
    CDirectDraw::SelectBackBuffer();
    DrawCellTile(column, row, player);
    DrawCellLetter(letter, column, row);
    Present(cell);
    DeleteTiles();
}

void CScrabbleGame::ThrowToDustbin(BYTE, int player)
{
    if (!m_pCurrentTile)
        return;
    CImage* tile = m_pCurrentTile;
    const CRect from = tile->GetRect(true);
    CDirectDraw::SelectBackBuffer();
    tile->RestoreBackground();
    Present(from);
    const ScrabbleScreenLayout& layout = GetScrabbleLayout(m_nLook);
    const CPoint hand = Scaled(player == kChild ? layout.childHand : layout.robotHand);
    const CPoint target = Scaled(layout.dustbinTarget);
    CPathPointArray path;
    PathPoint start{hand.x, hand.y, 0};
    PathPoint end{target.x, target.y, 800};
    path.Add(start);
    path.Add(end);
    // Gone into the dustbin as it arrives.
    tile->MoveAlongPath(false, path, 10, 10, nullptr, 0, false);
    DeleteTiles();
}

void CScrabbleGame::DrawDustbinFrame(int frame)
{
    const CRect rect = m_dustbin.GetRect(true);
    CDirectDraw::SelectBackBuffer();
    RedrawBackground(rect, TRUE);
    CDirectDraw::SelectBackBuffer();
    m_dustbin.ForgetBackground();
    m_dustbin.Draw(-1, -1, frame);
    Present(rect);
}

void CScrabbleGame::OpenDustbin()
{
    if (m_bDustbinIsOpen)
        return;
    if (m_nWorld == 3) {
        PlaySoundEffect(GetScreenPath("_Sound", "open"), FALSE, 1);
        CDirectDraw::SelectBackBuffer();
        m_dustbin.ForgetBackground();
        m_dustbin.Draw(-1, -1, 0);
        Present(m_dustbin.GetRect(true));
    } else {
        PlaySoundEffect(GetScreenPath("_Sound", "DustbinOpen"), FALSE, 1);
        for (int frame = 1; frame <= 3; ++frame) {
            DrawDustbinFrame(frame);
            ScreenSleep(100);
        }
    }
    m_bDustbinIsOpen = TRUE;
}

void CScrabbleGame::CloseDustbin()
{
    if (!m_bDustbinIsOpen)
        return;
    if (m_nWorld == 3) {
        PlaySoundEffect(GetScreenPath("_Sound", "close"), FALSE, 1);
        CDirectDraw::SelectBackBuffer();
        m_dustbin.RestoreBackground();
        Present(m_dustbin.GetRect(true));
    } else {
        PlaySoundEffect(GetScreenPath("_Sound", "DustbinClose"), FALSE, 1);
        for (int frame = 2; frame >= 0; --frame) {
            DrawDustbinFrame(frame);
            ScreenSleep(100);
        }
    }
    m_bDustbinIsOpen = FALSE;
}

void CScrabbleGame::DrawCellTile(int column, int row, int player)
{
    const CString name = TilePicture(player, FALSE);
    CImage tile;
    if (name.IsEmpty() || !tile.Load(GetScreenPath("_Image", name), 0, 0, 2, true, 1, 1, 2))
        return;
    tile.FitToRect(m_cellRects[size_t(row * kScrabbleSide + column)]);
    tile.Draw(-1, -1, 0);
}

void CScrabbleGame::DrawCellLetter(BYTE letter, int column, int row)
{
    DrawCentredLine(CString(char(letter)), m_cellRects[size_t(row * kScrabbleSide + column)],
                    ScrabbleLetterFontSize(GetScreenWidth(), m_nLook), RGB(0, 0, 0));
}

void CScrabbleGame::DrawWordLabel(int word, BOOL black, BOOL present)
{
    if (word < 0 || word >= int(m_words.size()) || word >= int(m_labelPoints.size()))
        return;
    if (present)
        CDirectDraw::SelectBackBuffer();
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target)
        return;
    const CString& text = m_words[size_t(word)];
    CRect shown;
    try {
        CSurfaceDC dc(target);
        CFont* font = CText::GetFont(ScrabbleLabelFontSize(GetScreenWidth(), m_nLook), 1, 0, 0, nullptr);
        HGDIOBJ previous = font ? ::SelectObject(dc, font->m_hObject) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextAlign(dc, TA_LEFT | TA_TOP);
        ::SetTextColor(dc, black ? RGB(0, 0, 0) : RGB(255, 0, 0));
        SIZE extent = {0, 0};
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &extent);
        const CPoint centre = m_labelPoints[size_t(word)];
        const CPoint corner(centre.x - extent.cx / 2, centre.y - extent.cy / 2);
        ::TextOutA(dc, corner.x, corner.y, text, text.GetLength());
        if (previous)
            ::SelectObject(dc, previous);
        shown = CRect(corner, CSize(extent.cx, extent.cy));
    } catch (const CDirectXError&) {
        return;
    }
    if (present) {
        shown.InflateRect(6, 3);
        Present(shown);
    }
}

void CScrabbleGame::CompleteWord(int word, int slot, int player)
{
    if (word < 0 || word >= int(m_wordPictures.size()) || slot < 0 || slot >= int(m_wordSlots.size()))
        return;
    const CRect slotRect = m_wordSlots[size_t(slot)];
    CImage picture;
    if (picture.Load(g_vocabulary.GetImagePath(m_wordPictures[size_t(word)]), 0, 0, 2, true, 1, 2, 1))
        picture.FitToRect(slotRect);
    CRect badgeRect;
    if (m_nWorld == 3) {
        badgeRect = slotRect;
        badgeRect.OffsetRect(0, slotRect.Height() / 2);
        const int margin = ScaledLength(20);
        badgeRect.DeflateRect(margin, margin);
        badgeRect.OffsetRect(0, badgeRect.Height() / 2 - 4);
    } else {
        const int side = ScaledLength(40);
        badgeRect = CRect(CPoint(slotRect.right + ScaledLength(2), slotRect.top + slotRect.Height() / 2 -
                                                                        ScaledLength(20)),
                          CSize(side, side));
    }
    CImage badge;
    if (!badge.Load(GetScreenPath("_Image", TilePicture(player, TRUE)), 0, 0, 2, false, 1, 1, 1))
        return;
    badge.FitToRect(badgeRect);
    CDirectDraw::SelectBackBuffer();
    if (picture.IsOpen())
        picture.Draw(-1, -1, 0);
    badge.Draw(-1, -1, 0);
    CRect shown = slotRect;
    shown.UnionRect(&shown, &badgeRect);
    if (m_pSignalization) {
        m_pSignalization->Draw(-1, -1, 0);
        const CRect signalization = m_pSignalization->GetRect(true);
        shown.UnionRect(&shown, &signalization);
    }
    Present(shown);
    SayName(m_wordPictures[size_t(word)]);
    DrawWordLabel(word, FALSE, TRUE);
}
