// CJigsaw: the jigsaw puzzle. A window of the place's picture shows with holes cut in the
// shape of its pieces; the child matches the pieces dealt into the slots with their holes
// (by the robot's words at the second game level) and throws the decoys of the later
// sub-levels into the drop box. Jigsaw.cpp loads the screen, JigsawRound.cpp builds a
// round, JigsawPlay.cpp plays it and JigsawDrawing.cpp draws and moves the pieces; the
// pure rules of the window and the description are in JigsawRules.cpp.
#pragma once

#include <memory>
#include <vector>

#include "display/Animation.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/Jigsaw/JigsawRules.h"
#include "games/RandomDraw.h"
#include "img/Bitmap.h"

class CJigsaw : public CGameScreen {
    DECLARE_DYNAMIC(CJigsaw)
public:
    CJigsaw(CScreen* owner, int kind, CString name);
    ~CJigsaw() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL Load() override;
    void DrawSpecific() override;
    void StopAll(int flag) override;
    void NewRound() override;
    void DrawScreen() override;
    void Resume() override;
    void Pause() override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // For the tests: the round as built and played.
    int GetPieceCount() const { return m_nPieceCount; }
    int GetSlotCount() const { return m_nSlotCount; }
    int GetPlacedCount() const { return m_nPlacedCount; }
    int GetListedPieceCount() const { return int(m_pieceNames.size()); }
    CString GetPieceName(int index) const { return m_pieceNames[size_t(index)]; }
    CRect GetPieceRect(int index) const { return m_pieceRects[size_t(index)]; }
    const std::vector<int>& GetRoundPieces() const { return m_roundPieces; }
    const std::vector<int>& GetSlotContents() const { return m_slotContents; }
    const std::vector<int>& GetDealPool() const { return m_dealPool; }
    CRect GetWindow() const { return m_window; }
    int GetSelectedSlot() const { return m_nSelectedSlot; }
    int GetSelectedHole() const { return m_nSelectedHole; }
    BOOL IsHoleFilled(int r) const { return m_holeFilled[size_t(r)] ? TRUE : FALSE; }
    CImageButton* GetHoleButton(int r) const { return m_holeButtons[size_t(r)].get(); }
    CImageButton* GetSlotButton(int s) const { return m_slotButtons[size_t(s)].get(); }
    CImageButton* GetDropButton() const { return m_pDropButton.get(); }
    CImageButton* GetRobotButton() { return &m_robotButton; }
    CImage* GetPiecePicture(int r) const { return m_piecePictures[size_t(r)].get(); }
    // The piece word of round piece r.
    CString GetRoundWord(int r) const;
    // The hole's rectangle in design coordinates.
    CRect HoleRect(int r) const;
    // Hole r's piece on the back buffer (a hovered hole shows it; the benchmark times it).
    void DrawPieceInHole(int r);

protected:
    void FinishTimeUp() override;

private:
    // Jigsaw.cpp
    BOOL ReadDescription();
    BOOL ReadPlacePicture();
    void LoadCityScenery();

    // JigsawRound.cpp
    BOOL BuildRound();
    void DeleteRound();
    BOOL ChooseWindow(int seed);
    CRect PictureToArea(const CRect& rect) const;
    // Round piece r's shape fitted over its hole.
    CImage& FitShape(int r);
    // A picture of the shape's size and alpha with the colours at 'from' in 'colours'.
    std::unique_ptr<CImage> CutPiece(CImage& shape, ImgBitmap* colours, CPoint from) const;
    void MakePiecePicture(int r, CImage& shape);
    void MakeHolePatch(int r, CImage& shape);
    BOOL IsHole(int r) const { return r >= 0 && r < m_nPieceCount; }
    BOOL IsListening() const { return m_level == 2 ? TRUE : FALSE; }

    // JigsawPlay.cpp
    void OnDropCommand(WORD code);
    void OnHoleCommand(int r, WORD code);
    void OnSlotCommand(int s, WORD code);
    void OnRobotClick();
    void SayWord(int r, CImageButton* button);
    void RefuseSlot(int s);
    void PutPiece(int r);
    void FillHole(int r);
    void DealInto(int s);
    BOOL IsRoundComplete() const { return m_nPlacedCount == m_nPieceCount ? TRUE : FALSE; }
    void EndOfGame();
    void PlaceByGame(int s, int r);

    // JigsawDrawing.cpp
    void DrawPicture();
    void DrawSlot(int s);
    void ClearSlot(int s, BOOL show);
    void SlideInSlot(int s);
    void DrawHoleShape(int r);
    void DrawHolePatch(int r);
    void DrawHoleMarker(int r);
    void EraseHoleMarker(int r);
    void MovePieceToHole(int s, int r);
    void ThrowAway(int s);
    void OpenDropBox();
    void CloseDropBox();
    void PlayRobberEnding();
    void ShowWholePicture();
    void DrawFitted(ImgBitmap* bitmap, const CRect& screenRect);
    void EndAnimations();
    CRect SlotScreenRect(int s) const;
    CRect HoleScreenRect(int r) const;
    CImage* Shadow(int s) const;

    ImgBitmap m_picture;
    std::unique_ptr<ImgBitmap> m_pWindowPicture;
    // Where DrawPieceInHole blends a piece over the back buffer's pixels.
    std::unique_ptr<ImgBitmap> m_pHoleScratch;
    CRect m_playArea;
    CRect m_window;
    RandomBag<int> m_pieceBag;
    std::vector<CString> m_pieceNames;
    std::vector<CRect> m_pieceRects;
    // Each listed piece's shape as its file gave it.
    std::vector<std::unique_ptr<CImage>> m_shapes;
    std::vector<int> m_roundPieces;
    std::vector<std::unique_ptr<CImage>> m_piecePictures;
    std::vector<std::unique_ptr<CImage>> m_holeShapes;
    std::vector<std::unique_ptr<CImage>> m_holePatches;
    std::vector<std::unique_ptr<CImageButton>> m_holeButtons;
    std::vector<bool> m_holeFilled;
    std::vector<CRect> m_slotRects;
    std::vector<std::unique_ptr<CImageButton>> m_slotButtons;
    // The round number in each slot; -1 once the slot was used with nothing left to deal.
    std::vector<int> m_slotContents;
    std::vector<int> m_dealPool;
    std::vector<std::unique_ptr<CImage>> m_shadows;
    std::vector<std::unique_ptr<CAnimation>> m_cityAnimations;
    CImageButton m_robotButton;
    std::unique_ptr<CImage> m_pDropBox;
    std::unique_ptr<CImageButton> m_pDropButton;
    BOOL m_bDropBoxOpen;
    std::unique_ptr<CImage> m_pRobberPicture1;
    std::unique_ptr<CImage> m_pRobberPicture2;
    std::unique_ptr<CAnimation> m_pJokeAnimation;
    int m_nPieceCount;
    int m_nSlotCount;
    int m_nPlacedCount;
    int m_nSelectedSlot;
    int m_nSelectedHole;
    int m_nMovesSinceAnimation;
    // The profile's LEVEL, 2 or 3: positions, sizes, slots and the drop box's frames.
    int m_nLook;
    // The slots slid in once this round; a later repaint shows them as they stand.
    BOOL m_bIntroduced;
};
