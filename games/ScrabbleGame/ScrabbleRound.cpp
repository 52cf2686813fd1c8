#include <algorithm>

#include "app/services/Helpers.h"
#include "content/Vocabulary.h"
#include "games/ScrabbleGame/ScrabbleGame.h"
#include "games/ScrabbleGame/ScrabbleLayout.h"

namespace {

// A family with more words than a board takes may give other words on another try.
const int kPicksPerFamily = 3;

}  // namespace

BOOL CScrabbleGame::TryFamily(const CString& family)
{
    CArray<CString, CString> words;
    g_vocabulary.GetFamilyWords(family, words);
    CArray<CString, CString> candidates;
    for (INT_PTR i = 0; i < words.GetSize(); ++i)
        if (IsScrabbleWord(g_vocabulary.GetEnglishName(words[i])))
            candidates.Add(words[i]);
    if (candidates.GetSize() < kScrabbleWords)
        return FALSE;
    const int picks = candidates.GetSize() == kScrabbleWords ? 1 : kPicksPerFamily;
    for (int attempt = 0; attempt < picks; ++attempt) {
        CArray<CString, CString> drawn;
        if (!g_vocabulary.PickWords(candidates, kScrabbleWords, m_level, drawn, 4, 2, 1) ||
            drawn.GetSize() != kScrabbleWords)
            continue;
        std::vector<CString> pictures, texts;
        for (INT_PTR i = 0; i < drawn.GetSize(); ++i) {
            pictures.push_back(drawn[i]);
            CString text = g_vocabulary.GetEnglishName(drawn[i]);
            text.MakeLower();
            texts.push_back(text);
        }
        std::vector<CString> sorted = pictures;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            continue;
        FindScrabbleCrossings(texts, m_crossings);
        ScrabbleLayout layout;
        if (!FindScrabbleLayout(texts, m_crossings, layout))
            continue;
        m_strFamily = family;
        m_strPreviousFamily = family;
        m_words = texts;
        m_wordPictures = pictures;
        m_layout = layout;
        return TRUE;
    }
    return FALSE;
}

BOOL CScrabbleGame::PrepareRound()
{
    ResetRound();
    m_nChildWords = 0;
    // Every family of the place comes up within two passes of the draw; the family of the
    // round before only when no other one makes a crossword.
    CString family;
    BOOL found = m_familyBag.DrawAccepted(
        [this](const CString& f) { return f != m_strPreviousFamily && TryFamily(f); }, family);
    if (!found && !m_strPreviousFamily.IsEmpty())
        found = TryFamily(m_strPreviousFamily);
    // Nothing new can be made: the last crossword is played again.
    if (!found && !m_bHaveCrossword)
        return FALSE;
    m_bHaveCrossword = TRUE;

    m_pFamilyPicture.reset(new CImage);
    if (m_pFamilyPicture->Load(g_vocabulary.GetImagePath(m_strFamily), 0, 0, 2, false, 1, 1, 2))
        m_pFamilyPicture->FitToRect(m_familyBox);
    else
        m_pFamilyPicture.reset();

    BuildBoard();

    RandomBag<BYTE> candidates;
    for (BYTE letter : m_alphabet)
        if (std::find(m_letters.begin(), m_letters.end(), letter) == m_letters.end())
            candidates.Add(letter);
    const int count = ScrabbleDistractorCount(int(m_letters.size()), candidates.GetCount());
    for (int i = 0; i < count; ++i) {
        const BYTE letter = candidates.Draw();
        m_distractors.push_back(letter);
        m_letters.push_back(letter);
    }
    RandomShuffle(m_letters.begin(), m_letters.end());

    m_nLetterIndex = 0;
    m_nCompletedWords = 0;
    DeleteTiles();
    m_bDustbinIsOpen = FALSE;
    m_dustbin.ForgetBackground();
    ArmCountdown();
    return TRUE;
}

void CScrabbleGame::NewRound()
{
    PrepareRound();
}

void CScrabbleGame::BuildBoard()
{
    BuildScrabbleBoard(m_words, m_layout, m_board);
    std::fill(std::begin(m_placedInWord), std::end(m_placedInWord), 0);
    m_placed.assign(kScrabbleCells, 0);
    m_letters.clear();
    m_distractors.clear();
    const ScrabbleScreenLayout& layout = GetScrabbleLayout(m_nLook);
    m_cellRects.clear();
    for (int i = 0; i < kScrabbleCells; ++i) {
        CRect rect = ScrabbleCellRect(layout, i % kScrabbleSide, i / kScrabbleSide);
        CMedium::ScaleRect(&rect);
        rect.InflateRect(8, 8);
        m_cellRects.push_back(rect);
    }
    MakeCellButtons();
}

void CScrabbleGame::MakeCellButtons()
{
    m_cellButtons.clear();
    m_cellIndices.clear();
    m_cellLetters.clear();
    const ScrabbleScreenLayout& layout = GetScrabbleLayout(m_nLook);
    for (int i = 0; i < kScrabbleCells; ++i) {
        const int column = i % kScrabbleSide, row = i / kScrabbleSide;
        if (!IsScrabbleLetterCell(m_board, column, row))
            continue;
        const BYTE letter = m_board.grid[column * kScrabbleSide + row];
        m_letters.push_back(letter);
        m_cellLetters.push_back(letter);
        const CRect cell = ScrabbleCellRect(layout, column, row);
        std::unique_ptr<CImageButton> button(new CImageButton);
        button->CreateArea(this, cell.Width(), cell.Height(), cell.left, cell.top, NextButtonId());
        button->Activate();
        m_cellButtons.push_back(std::move(button));
        m_cellIndices.push_back(i);
    }
}
