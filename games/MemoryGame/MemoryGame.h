// CMemoryGame: the memory game. Every word of a family of the current place lies on two
// face-down cards of a grid; the child turns two cards at a time and finds the pairs. At
// game level 2 one card of each pair is a robot card that only speaks; at game level 3 a
// found pair is said aloud.
//
// MemoryGame.cpp loads the screen and builds a board (family, words, card places),
// MemoryGameCards.cpp draws and turns the cards, MemoryGamePlay.cpp plays (clicks, pairs,
// the countdown's reveal, the score).
#pragma once

#include <memory>
#include <vector>

#include "display/Animation.h"
#include "display/Image.h"
#include "display/ImageButton.h"
#include "games/GameScreen.h"
#include "games/RandomDraw.h"
#include "platform/mfc/Array.h"

// The pairs a board asks for: 4 + 2 x sub-level at Home, 6 + 2 x sub-level elsewhere.
int MemoryPairsWanted(int world, int subLevel);
// The score before clamping: errors up to half the pairs are forgiven, every pair the
// game revealed itself costs one.
int MemoryScore(int pairs, int errors, int revealed);
// Grid places for the cards: count distinct places below gridSize, in the order drawn.
std::vector<int> DrawCardPlaces(int count, int gridSize);
// One robot card per pair of the card list (word index per card), in card order of the
// pairs' first cards.
std::vector<int> ChooseRobotCards(const std::vector<int>& cards);

class CMemoryGame : public CGameScreen {
    DECLARE_DYNAMIC(CMemoryGame)
public:
    CMemoryGame(CScreen* owner, int kind, CString name);
    ~CMemoryGame() override;

    BOOL Load() override;
    void NewRound() override;
    void DrawSpecific() override;
    void DrawScreen() override;
    void Pause() override;
    void Resume() override;
    void StopAll(int flag) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    // Typed keys do nothing in this game.
    void OnChar(UINT character, UINT repeatCount, UINT flags) override;
    int GetRawScore() override;

    // What the tests look at.
    CString GetFamily() const { return m_strFamily; }
    const CArray<CString, CString>& GetPickedWords() const { return m_pickedWords; }
    // The word of a card: its picture name.
    CString GetCardWord(int card) const { return m_boardWords[m_cards[size_t(card)]]; }
    int GetPairCount() const { return int(m_wordPictures.size()); }
    const std::vector<int>& GetCards() const { return m_cards; }
    const std::vector<int>& GetCardPlaces() const { return m_cardPlaces; }
    const std::vector<int>& GetRobotCards() const { return m_robotCards; }
    CImageButton* GetCardButton(int card) const { return m_cardButtons[size_t(card)].get(); }
    CImageButton* GetRobotButton(int i) const { return m_robotButtons[size_t(i)].get(); }
    CImageButton& GetFamilyArea() { return m_familyArea; }
    BOOL IsFound(int word) const { return m_found[size_t(word)] ? TRUE : FALSE; }
    int GetFirstCard() const { return m_nFirstCard; }
    int GetRevealed() const { return m_nRevealed; }
    int GetGridSize() const;
    // The card place's top-left corner, design units.
    CPoint GetPlaceCorner(int place) const;

    BOOL IsRobotCard(int card) const;
    // Position in the robot-card list, -1 when the card is none.
    int FindRobotCard(int card) const;
    BOOL AllFound() const;

protected:
    void FinishTimeUp() override;

private:
    BOOL ChooseFamily();
    BOOL ChooseWords(int pairs);
    void NewBoard();
    void MakeButtons();

    void OnCardClicked(int card);
    void SayCardWord(int card);
    void FoundPair(int card);
    void EndOfGame();
    // The other card of the pair: the next card with the same word, -1 when none.
    int OtherCardOf(int card) const;

    // Cards (MemoryGameCards.cpp).
    CRect CardRect(int card) const;
    // Where the card's word picture goes: the card corner, at Home with the cover offset.
    CPoint FaceCorner(int card) const;
    void DrawFace(int card);
    void DrawCard(int card);
    CRect TurnCard(int card, BOOL faceDown);
    void TurnFaceUpUnlessRobot(int card);
    void EraseAnimation(CAnimation* animation);

    CString m_strFamily;
    CString m_strPreviousFamily;
    RandomBag<CString> m_familyBag;
    CArray<CString, CString> m_candidates;
    CArray<CString, CString> m_pickedWords;
    // The board's words, those whose picture loaded, and their pictures.
    CStringArray m_boardWords;
    std::vector<std::unique_ptr<CImage>> m_wordPictures;
    std::vector<int> m_cards;
    std::vector<int> m_cardPlaces;
    std::vector<std::unique_ptr<CImageButton>> m_cardButtons;
    std::vector<BYTE> m_found;
    int m_nFirstCard;
    std::vector<int> m_robotCards;
    std::vector<std::unique_ptr<CImageButton>> m_robotButtons;
    CImage m_cardPicture;
    CImage m_blankPicture;
    CImage m_cloudsPicture;
    std::unique_ptr<CImage> m_pFamilyPicture;
    CImageButton m_familyArea;
    // "Ani1", "Ani2" in the World; also in the screen's animation list.
    std::unique_ptr<CAnimation> m_worldAnimations[2];
    int m_nRevealed;
    // The profile's LEVEL, 1..3: pictures, sizes and positions.
    int m_nLook;
    int m_nWorld;

    // Set while a card click is handled.
    static BOOL s_bCardClick;
};
