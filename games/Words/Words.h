// CWords: the word search. Eight words of one family of the current place hide in a grid
// of 10 x 10 letter tiles beside their pictures; the child clicks their letters, and a word
// whose letters are all clicked is painted over, written under its picture and spoken (or
// said by the child at game level 3). In the City a frog eats a fly for every word found.
// Only the City and the World have the game's look.
//
// Words.cpp loads the screen and chooses a board's family and words, WordsPlay.cpp builds
// and plays a board and draws it, WordsGrid.cpp lays the words in the grid.
#pragma once

#include <memory>
#include <vector>

#include "display/Animation.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/RandomDraw.h"
#include "games/Words/WordsGrid.h"
#include "platform/mfc/Array.h"

// Design positions by the profile's LEVEL (every one 0 outside LEVEL 2 and 3).
struct WordsLayout {
    CPoint words[kWordsCount];
    CPoint flies[kWordsCount];
    CPoint frog;
    CPoint gridOrigin;
    CPoint family;
    CSize familySize;
    CPoint robot;
    CPoint listen;
};
const WordsLayout& GetWordsLayout(int look);
// The design rectangle of the cell at (column, row).
CRect WordsCellRect(const WordsLayout& layout, int column, int row);
// The letters' font size by the screen's width and the LEVEL, and the words' under their
// pictures.
int WordsLetterFontSize(int screenWidth, int look);
int WordsTextFontSize(int screenWidth, int look);
// The mistakes the time-up adds for the letters it had to reveal.
int WordsTimeUpPenalty(int missed, int total);

class CWords : public CGameScreen {
    DECLARE_DYNAMIC(CWords)
public:
    CWords(CScreen* owner, int kind, CString name);
    ~CWords() override;

    BOOL Load() override;
    void NewRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void StopAll(int flag) override;
    void Pause() override;
    void Resume() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;

    // What the tests look at.
    CString GetFamily() const { return m_strFamily; }
    const std::vector<CString>& GetWordKeys() const { return m_wordKeys; }
    const std::vector<CString>& GetWordTexts() const { return m_wordTexts; }
    const WordsGrid& GetGrid() const { return m_grid; }
    int GetTileCount() const { return int(m_tiles.size()); }
    CImageButton* GetTile(int column, int row) const { return m_tiles[size_t(row * kWordsSide + column)].get(); }
    BOOL IsPlayed(int column, int row) const { return m_played[size_t(row * kWordsSide + column)]; }
    int GetTileLook(int column, int row) const { return m_tileLooks[size_t(row * kWordsSide + column)]; }
    int GetWordButtonCount() const { return int(m_wordButtons.size()); }
    CImageButton* GetWordButton(int w) const { return m_wordButtons[size_t(w)].get(); }
    CImageButton& GetRobotButton() { return m_robotButton; }
    CImageButton& GetFamilyArea() { return m_familyArea; }
    int GetLettersFound(int w) const { return m_lettersFound[w]; }
    int GetWordsFound() const { return m_nWordsFound; }
    BOOL IsWordComplete(int w) const;
    BOOL AreAllWordsFound() const { return m_nWordsFound >= kWordsCount; }

protected:
    void OnTimeUp() override;

private:
    // Content (Words.cpp).
    BOOL ChooseBoard();
    BOOL TryFamily(const CString& family);
    BOOL LoadLooks();

    // Play (WordsPlay.cpp).
    BOOL NewBoard();
    void MakeButtons();
    void PlayTile(int tile);
    void PlayCell(int column, int row);
    void CompleteWord(int w);
    void EndOfBoard();
    void SayWord(int w, BOOL pressRobot);
    void RevealWord(int w);
    int TileAt(WORD id) const;

    // Drawing (WordsPlay.cpp).
    CRect TileRect(int column, int row) const;
    void DrawTile(int column, int row, int frame, BOOL toScreen);
    void DrawLetter(int column, int row);
    void DrawWord(int w, BOOL withPicture, BOOL toScreen);
    void DrawFly(int w, BOOL show, BOOL toScreen);
    void FrogEatsFly(int w);
    void HighlightWord(int w);
    void HighlightCell(int column, int row, int highlight, BOOL toScreen);

    RandomBag<CString> m_familyBag;
    CString m_strFamily;
    CString m_strPreviousFamily;
    std::vector<CString> m_wordKeys;
    std::vector<CString> m_wordTexts;
    WordsGrid m_grid;
    // A board was built once: a later one that finds none plays it again.
    BOOL m_bHaveBoard;

    std::vector<std::unique_ptr<CImageButton>> m_tiles;
    std::vector<int> m_tileLooks;
    std::vector<BYTE> m_played;
    std::vector<std::unique_ptr<CImageButton>> m_wordButtons;
    BYTE m_lettersFound[kWordsCount];
    // The highlight each found word was painted with, -1 while it is not found.
    int m_wordHighlight[kWordsCount];
    int m_nWordsFound;
    int m_nHighlight;

    std::vector<std::unique_ptr<CImage>> m_looks;
    std::vector<std::unique_ptr<CImage>> m_highlights;
    CImage m_fly;
    std::unique_ptr<CAnimation> m_pFrog;
    std::unique_ptr<CImage> m_pFamilyPicture;
    CImageButton m_robotButton;
    CImageButton m_familyArea;

    // The profile's LEVEL (positions and sizes) and the world (the look), 1..3.
    int m_nLook;
    int m_nWorld;
};
