// CImageText: the picture-and-text matching game. The child pairs each item area (a
// picture, or a robot button that speaks at game level 2) with the text slot of its
// sentence (World: sentences of the description file's boards for the place) or of its
// word (City: the words of one family of the place). ImageText.cpp loads the game,
// ImageTextRound.cpp sets up a round, ImageTextScenes.cpp builds the two sceneries,
// ImageTextDrawing.cpp draws and ImageTextPlay.cpp plays.
#pragma once

#include <memory>
#include <vector>

#include "display/Animation.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/ImageText/ImageTextData.h"

class CImageText : public CGameScreen {
    DECLARE_DYNAMIC(CImageText)
public:
    CImageText(CScreen* owner, int kind, CString name);
    ~CImageText() override;

    BOOL Load() override;
    void NewRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void StartRound() override;
    void Pause() override;
    void Resume() override;
    void StopAll(int unused) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // Item marks.
    enum { kFree = 0, kChosen = 2, kSolved = 3 };

    // For the tests: the round as built.
    int GetItemCount() const { return int(m_texts.size()); }
    const ImageTextBoard* GetCurrentBoard() const { return m_pCurrentBoard; }
    const ImageTextBoards& GetBoards() const { return m_boards; }
    const std::vector<int>& GetAreaOrder() const { return m_areaOrder; }
    const std::vector<int>& GetTextOrder() const { return m_textOrder; }
    const std::vector<CString>& GetTexts() const { return m_texts; }
    const std::vector<CString>& GetSoundNames() const { return m_soundNames; }
    const std::vector<int>& GetItemMarks() const { return m_itemMarks; }
    CImageButton* GetItemButton(int i) const { return m_itemButtons[size_t(i)].get(); }
    CImageButton* GetDropAreaButton(int j) const { return m_dropAreaButtons[size_t(j)].get(); }
    int GetDropAreaCount() const { return int(m_dropAreaButtons.size()); }
    CImage* GetPicture(int j) const;
    int GetPictureCount() const { return int(m_pictures.size()); }
    int GetSolvedCount() const { return m_nSolvedCount; }
    int GetHoverZone() const { return m_nHoverZone; }
    int GetRequiredDifficulty() const { return m_nRequiredDifficulty; }
    // The text slot that belongs to area i.
    int SlotOfArea(int i) const;
    int AreaOfSlot(int j) const;

protected:
    void FinishTimeUp() override;

private:
    BOOL ReadDescription();
    BOOL MakeCityBoards();
    void BuildWorldScene();
    void BuildCityScene();
    void DeleteScene();
    void MakeDropAreas(const std::vector<CPoint>& positions);
    // The animations of both sceneries, the ones that the screen steps.
    std::vector<CAnimation*> SceneAnimations() const;
    void EndAnimations();

    // The round's items and buttons from the sentences drawn.
    void MakeItems(const std::vector<int>& sentences);
    void MakeBoardPicture();

    // Play.
    void ChooseArea(int i);
    void ChooseDropArea(int j);
    void CheckAnswer(int i, int j, bool right);
    void RunMachine(int i, int j);
    void SayText(int j, CImageButton* button);
    void SayBoardName();
    void HoverArea(int i, bool entering);
    void EndGame();

    // Drawing; show copies the rectangle from the back buffer to the screen.
    CRect AreaCell(int i) const;
    CRect TextCell(int j) const;
    void EraseArea(int i);
    void DrawArea(int i, int frame, bool show, bool atButton);
    void EraseTextSlot(int j, bool show);
    void DrawTextSlot(int j, int frame, bool show);
    void DrawSolvedCopy(int j, bool show);
    void DropPicture(int i, int j, int phase);
    void ErasePointerPicture(bool withAnimations);
    void DrawPointerPicture(int frame, bool show);
    int AreaFrameOfMark(int i) const;
    int SlotFrame(int j) const;
    bool IsCity() const { return m_nWorld == 2; }
    bool IsWorld() const { return m_nWorld == 3; }

    ImageTextBoards m_boards;
    ImageTextBoard* m_pCurrentBoard;
    int m_nRequiredDifficulty;
    std::vector<CPoint> m_areaPositions;
    std::vector<CPoint> m_dropAreaPositions;
    std::vector<CPoint> m_textPositions;

    // The round.
    std::vector<CString> m_texts;
    std::vector<CString> m_soundNames;
    std::vector<CString> m_pictureNames;
    std::vector<std::unique_ptr<CImage>> m_pictures;
    std::vector<std::unique_ptr<CImageButton>> m_itemButtons;
    std::vector<int> m_areaOrder;
    std::vector<int> m_textOrder;
    std::vector<int> m_itemMarks;
    // Per text slot: solved, and (City) the small copy of its picture in the label.
    std::vector<bool> m_slotSolved;
    std::vector<std::unique_ptr<CImage>> m_solvedCopies;
    CString m_strBoardPictureName;
    std::unique_ptr<CImage> m_pBoardPicture;
    CImageButton m_boardPictureButton;

    // The sceneries.
    std::vector<CRect> m_dropRectsTop;
    std::vector<CRect> m_dropRectsBottom;
    std::vector<CPoint> m_corkPositions;
    std::vector<CPoint> m_goodPositions;
    std::vector<CPoint> m_badPositions;
    std::vector<CPoint> m_aniPositions;
    std::vector<std::unique_ptr<CAnimation>> m_corkAnimations;
    std::vector<std::unique_ptr<CAnimation>> m_goodAnimations;
    std::vector<std::unique_ptr<CAnimation>> m_badAnimations;
    std::vector<std::unique_ptr<CAnimation>> m_ambientAnimations;
    std::vector<std::unique_ptr<CImage>> m_dropPictures;
    std::vector<std::unique_ptr<CImageButton>> m_dropAreaButtons;
    std::vector<std::unique_ptr<CImage>> m_textFrames;
    std::vector<std::unique_ptr<CImage>> m_pictureFrames;
    std::vector<CRect> m_pointerZones;
    std::unique_ptr<CImage> m_pPointerPicture;

    int m_nSelectedItem;
    int m_nSelectedDropArea;
    int m_nSolvedCount;
    int m_nHoverZone;
    int m_nOneItemLess;
    BOOL m_bIgnoreNextMove;
    // The round was introduced (the City's family said) by a first paint.
    BOOL m_bIntroduced;
    // The world and the course level, fixed at start-up.
    int m_nWorld;
    int m_nLook;
};
