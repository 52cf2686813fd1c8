// CScrabbleGame: a crossword of five words of one family, filled letter by letter. The
// child and a robot take turns with the tiles dealt from the round's letters; a tile goes
// to a free cell with its letter, or into the dustbin when it belongs nowhere.
// ScrabbleGame.cpp loads the screen, ScrabbleRound.cpp builds a round, ScrabblePlay.cpp
// plays it and ScrabbleTiles.cpp draws tiles, throws and the dustbin.
#pragma once

#include <memory>
#include <vector>

#include "display/Animation.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/RandomDraw.h"
#include "games/ScrabbleGame/ScrabbleCrossword.h"

class ImgBitmap;

// Writes the letter in black, centred, on a 32-bit tile; only the pixels the letter
// covers become opaque.
void WriteLetterOnTile(ImgBitmap& tile, BYTE letter, int fontSize);

class CScrabbleGame : public CGameScreen {
    DECLARE_DYNAMIC(CScrabbleGame)
public:
    enum { kChild = 0, kRobot = 1 };

    CScrabbleGame(CScreen* owner, int kind, CString name);
    ~CScrabbleGame() override;

    BOOL Load() override;
    void NewRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void StopAll(int unused) override;
    void Pause() override;
    void Resume() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;
    int GetRawScore() override;

    // For the tests: the round as built and played.
    const std::vector<CString>& GetWords() const { return m_words; }
    const std::vector<CString>& GetWordPictures() const { return m_wordPictures; }
    const std::vector<BYTE>& GetLetters() const { return m_letters; }
    const std::vector<BYTE>& GetDistractors() const { return m_distractors; }
    const std::vector<BYTE>& GetAlphabet() const { return m_alphabet; }
    const ScrabbleBoard& GetBoard() const { return m_board; }
    const ScrabbleLayout& GetLayout() const { return m_layout; }
    CString GetFamily() const { return m_strFamily; }
    int GetLetterIndex() const { return m_nLetterIndex; }
    int GetTurn() const { return m_nTurn; }
    int GetCompletedWords() const { return m_nCompletedWords; }
    int GetChildWords() const { return m_nChildWords; }
    BOOL IsPlaced(int column, int row) const { return m_placed[size_t(row * kScrabbleSide + column)]; }
    BOOL IsTileInPlay() const { return m_pCurrentTile != nullptr; }
    int GetCellCount() const { return int(m_cellButtons.size()); }
    CImageButton* GetCellButton(int i) const { return m_cellButtons[size_t(i)].get(); }
    // The cell button over (column, row), or null.
    CImageButton* FindCellButton(int column, int row) const;
    CImageButton& GetPileButton() { return m_pileButton; }
    CImageButton& GetDustbinButton() { return m_dustbinButton; }
    CImageButton& GetRobotButton() { return m_robotButton; }
    BOOL IsDustbinOpen() const { return m_bDustbinIsOpen; }

protected:
    void FinishTimeUp() override;

private:
    // Rounds (ScrabbleRound.cpp).
    BOOL PrepareRound();
    BOOL TryFamily(const CString& family);
    void BuildBoard();
    void MakeCellButtons();

    // Turns (ScrabblePlay.cpp).
    void NextTurn(BOOL advance);
    void PlaceLetter(int column, int row, int player);
    void CountPlacedLetter(int column, int row, int player, BOOL childScores);
    BOOL FindFreeCell(BYTE letter, int& column, int& row) const;
    BOOL IsFinished() const { return m_nCompletedWords >= kScrabbleWords; }
    BOOL IsWordComplete(int word) const;
    BOOL IsDistractor(BYTE letter) const;
    BYTE CurrentLetter() const;
    void SayLetter(BYTE letter, CImageButton* button);
    void SayName(const CString& picture);
    void EndRound();

    // Tiles (ScrabbleTiles.cpp).
    void ShowLetter(BYTE letter, int player, BOOL bounce);
    void PrintLetterOnTile(BYTE letter);
    void ThrowToCell(BYTE letter, int column, int row, int player, BOOL animate);
    void ThrowToDustbin(BYTE letter, int player);
    void OpenDustbin();
    void CloseDustbin();
    void DrawDustbinFrame(int frame);
    void DrawCellTile(int column, int row, int player);
    void DrawCellLetter(BYTE letter, int column, int row);
    void DrawWordLabel(int word, BOOL black, BOOL present);
    void CompleteWord(int word, int slot, int player);
    void DeleteTiles();
    CString TilePicture(int player, BOOL flying) const;

    ShuffleBag<CString> m_familyBag;
    ScrabbleCrossings m_crossings;
    ScrabbleLayout m_layout;
    ScrabbleBoard m_board;
    std::unique_ptr<CImage> m_pChildTile;
    std::unique_ptr<CImage> m_pRobotTile;
    CImage* m_pCurrentTile;
    BOOL m_bDustbinIsOpen;
    CString m_strFamily;
    CString m_strPreviousFamily;
    std::vector<std::unique_ptr<CImageButton>> m_cellButtons;
    std::vector<int> m_cellIndices;
    std::vector<std::unique_ptr<CImageButton>> m_labelButtons;
    int m_nLetterIndex;
    std::vector<BYTE> m_letters;
    std::vector<BYTE> m_distractors;
    std::vector<BYTE> m_placed;
    std::vector<BYTE> m_alphabet;
    std::vector<BYTE> m_cellLetters;
    std::vector<CRect> m_cellRects;
    std::vector<CPoint> m_labelPoints;
    std::vector<CRect> m_wordSlots;
    int m_nCompletedWords;
    std::vector<CString> m_words;
    std::vector<CString> m_wordPictures;
    CImage m_dustbin;
    std::unique_ptr<CAnimation> m_pChildAnimation;
    std::unique_ptr<CAnimation> m_pRobotAnimation;
    std::unique_ptr<CImage> m_pFamilyPicture;
    CImageButton m_dustbinButton;
    CImageButton m_pileButton;
    CImageButton m_robotButton;
    CImageButton m_familyButton;
    CRect m_familyBox;
    int m_placedInWord[kScrabbleWords];
    int m_nTurn;
    int m_nChildWords;
    // The profile's LEVEL (positions and sizes) and the world (scenery), 1..3.
    int m_nLook;
    int m_nWorld;
    // A crossword was built once: a later round that finds none replays it.
    BOOL m_bHaveCrossword;
};
