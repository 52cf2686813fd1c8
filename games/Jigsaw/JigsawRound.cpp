#include <algorithm>
#include <ctime>

#include "app/services/DataPath.h"
#include "app/services/Globals.h"
#include "app/services/Helpers.h"
#include "display/Medium.h"
#include "games/Jigsaw/Jigsaw.h"
#include "games/Jigsaw/JigsawLayout.h"
#include "platform/win/Crt.h"

void CJigsaw::NewRound()
{
    BuildRound();
}

void CJigsaw::DeleteRound()
{
    m_pWindowPicture.reset();
    m_piecePictures.clear();
    m_holeShapes.clear();
    m_holePatches.clear();
    m_holeButtons.clear();
    m_holeFilled.clear();
    m_slotButtons.clear();
    m_pDropBox.reset();
    m_pRobberPicture1.reset();
    m_pDropButton.reset();
    if (m_pJokeAnimation) {
        RemoveAnimation(m_pJokeAnimation.get());
        m_pJokeAnimation.reset();
    }
}

BOOL CJigsaw::ChooseWindow(int seed)
{
    m_window = CRect(0, 0, m_playArea.Width(), m_playArea.Height());
    const CRect bounds(0, 0, m_picture.GetWidth(), m_picture.GetHeight());
    const int count = 2 * m_nPieceCount;
    return ChooseJigsawWindow(bounds, m_window, m_pieceRects, count, seed, m_roundPieces) == count ? TRUE : FALSE;
}

CRect CJigsaw::PictureToArea(const CRect& rect) const
{
    return MapJigsawRect(rect, m_window, m_playArea.Width());
}

CRect CJigsaw::HoleRect(int r) const
{
    CRect hole = PictureToArea(m_pieceRects[size_t(m_roundPieces[size_t(r)])]);
    hole.OffsetRect(m_playArea.TopLeft());
    return hole;
}

CImage& CJigsaw::FitShape(int r)
{
    CImage& shape = *m_shapes[size_t(m_roundPieces[size_t(r)])];
    CRect screen = HoleRect(r);
    CMedium::ScaleRect(&screen);
    shape.FitToRect(screen);
    return shape;
}

std::unique_ptr<CImage> CJigsaw::CutPiece(CImage& shape, ImgBitmap* colours, CPoint from) const
{
    RECT cell{};
    ImgBitmap* mask = shape.GetImg(0, &cell);
    const int w = std::max<int>(cell.right - cell.left, 1), h = std::max<int>(cell.bottom - cell.top, 1);
    auto bitmap = new ImgBitmap(w, h, 32, TRUE);
    if (colours) {
        const POINT origin{0, 0};
        const RECT source{from.x, from.y, from.x + w, from.y + h};
        bitmap->Blit(&origin, colours, &source);
    }
    // Outside the shape the piece is clear; a shape that lost its alpha keeps it whole.
    const bool withAlpha = mask && mask->GetBitsPerPixel() == 32;
    ImgBody* body = bitmap->GetBody();
    for (int y = 0; y < h; ++y) {
        BYTE* row = body->Row(y);
        const int my = cell.top + y;
        const bool maskRow = withAlpha && my < mask->GetHeight();
        const BYTE* alpha = maskRow ? mask->GetBody()->Row(my) : nullptr;
        for (int x = 0; x < w; ++x) {
            const int mx = cell.left + x;
            row[4 * x + 3] = alpha && mx < mask->GetWidth() ? alpha[4 * mx + 3] : BYTE(withAlpha ? 0 : 255);
        }
    }
    return std::make_unique<CImage>(bitmap, 0, 0, 2, false, 1, 1, 0);
}

void CJigsaw::MakePiecePicture(int r, CImage& shape)
{
    CPoint from = PictureToArea(m_pieceRects[size_t(m_roundPieces[size_t(r)])]).TopLeft();
    CMedium::ScalePoint(&from);
    m_piecePictures.push_back(CutPiece(shape, m_pWindowPicture.get(), from));
}

void CJigsaw::MakeHolePatch(int r, CImage& shape)
{
    CPoint from = HoleRect(r).TopLeft();
    CMedium::ScalePoint(&from);
    ImgBitmap* background = m_pBackground ? m_pBackground->GetImg(0) : nullptr;
    m_holePatches.push_back(CutPiece(shape, background, from));
}

BOOL CJigsaw::BuildRound()
{
    DeleteRound();
    ResetRound();
    m_roundPieces.clear();
    m_slotContents.clear();
    m_nPlacedCount = 0;
    m_nMovesSinceAnimation = 0;
    m_bIntroduced = FALSE;
    m_nPieceCount = GetCurrentWorld() == 3 ? 8 : 6;
    m_nSelectedSlot = m_nSelectedHole = -1;
    m_dealPool.clear();

    const int n = m_nPieceCount;
    if (int(m_pieceRects.size()) < 2 * n) {
        m_roundPieces.clear();
        return FALSE;
    }
    srand(unsigned(time(nullptr)));
    // A seed whose window cannot gather the round's pieces gives its turn to the next one,
    // at most for a pass and a half of the bag.
    int seed = 0;
    if (!m_pieceBag.DrawAccepted([this](int s) { return ChooseWindow(s) == TRUE; }, seed)) {
        m_roundPieces.clear();
        return FALSE;
    }
    RandomShuffle(m_roundPieces.begin(), m_roundPieces.end());

    CRect screenArea = m_playArea;
    CMedium::ScaleRect(&screenArea);
    m_pWindowPicture = std::make_unique<ImgBitmap>(std::max<int>(screenArea.Width(), 1),
                                                   std::max<int>(screenArea.Height(), 1), 32, TRUE);
    const RECT whole{0, 0, m_pWindowPicture->GetWidth(), m_pWindowPicture->GetHeight()};
    m_pWindowPicture->Scale(&whole, &m_picture, &m_window, 1);
    m_pWindowPicture->SetFourthByte(255);

    const CString common = GetDataPath(AREA_COMMON, "##", "");
    for (int r = 0; r < n; ++r) {
        CImage& shape = FitShape(r);
        MakePiecePicture(r, shape);
        const CRect hole = HoleRect(r);
        if (!IsListening()) {
            m_holeButtons.push_back(
                std::make_unique<CImageButton>(this, hole.Width(), hole.Height(), hole.left, hole.top, NextButtonId()));
            MakeHolePatch(r, shape);
            ImgBitmap* fitted = shape.GetImg(0);
            m_holeShapes.push_back(fitted ? std::make_unique<CImage>(new ImgBitmap(*fitted), 0, 0, 2, false, 1, 1, 1)
                                          : std::make_unique<CImage>());
        } else {
            CRect marker(hole.left, hole.top, hole.left + 50, hole.top + 50);
            marker.IntersectRect(&marker, &m_playArea);
            auto button = std::make_unique<CImageButton>();
            button->CreateWithSounds(this, common, "BtnRobotDef", marker, NextButtonId(), 3, 0);
            m_holeButtons.push_back(std::move(button));
        }
        m_dealPool.push_back(r);
    }
    m_holeFilled.assign(size_t(n), false);
    for (int r = n; r < 2 * n; ++r)
        MakePiecePicture(r, FitShape(r));

    if (m_subLevel >= 2) {
        const JigsawLayout& layout = JigsawLayoutFor(m_nLook);
        if (GetCurrentWorld() == 2) {
            m_pRobberPicture1 = std::make_unique<CImage>();
            if (!m_pRobberPicture1->Load(GetScreenPath("_Image", "Robber1"), kJigsawCity.robber1.x,
                                         kJigsawCity.robber1.y, 2, true, 2, 1, 1))
                m_pRobberPicture1.reset();
        }
        m_pDropBox = std::make_unique<CImage>();
        if (!m_pDropBox->Load(GetScreenPath("_Image", "Drop"), layout.dropBox.x, layout.dropBox.y, 2, true,
                              layout.dropBoxFrames, 1, 1))
            m_pDropBox.reset();
        for (int r = n; r < 2 * n; ++r)
            m_dealPool.push_back(r);
        // Without its picture the drop box keeps a button of the slot's size, so that the
        // decoys can still go.
        const CSize size = m_pDropBox ? m_pDropBox->GetSize(false) : layout.slotSize;
        m_pDropButton = std::make_unique<CImageButton>(this, size.cx, size.cy, layout.dropBox.x, layout.dropBox.y,
                                                       NextButtonId());
        if (GetCurrentWorld() == 3) {
            m_pJokeAnimation = std::make_unique<CAnimation>();
            m_pJokeAnimation->Load(GetScreenPath("_Image", "Joke"), kJigsawJokeAt.x, kJigsawJokeAt.y, 6, 1, 10, 2);
            m_pJokeAnimation->SetScript("1-6,6-1");
            AddAnimation(m_pJokeAnimation.get());
        }
        ArmCountdown();
    }

    for (int s = 0; s < m_nSlotCount; ++s) {
        const CRect& slot = m_slotRects[size_t(s)];
        m_slotButtons.push_back(
            std::make_unique<CImageButton>(this, slot.Width(), slot.Height(), slot.left, slot.top, NextButtonId()));
    }
    RandomShuffle(m_dealPool.begin(), m_dealPool.end());
    const int dealt = std::min(int(m_dealPool.size()), m_nSlotCount);
    m_slotContents.assign(size_t(m_nSlotCount), -1);
    for (int s = 0; s < dealt; ++s) {
        m_slotContents[size_t(s)] = m_dealPool.back();
        m_dealPool.pop_back();
    }
    m_nMistakes = 0;
    return TRUE;
}
