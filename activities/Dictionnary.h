// CDictionnary: one family of the vocabulary as the two pages of an open book: the
// family's picture and English name, its words as pictures with their names and a small
// studio button each. Pointing at a word says it, a click opens the studio on it; the page
// buttons turn to the neighbouring families and the tab goes back to the index.
#pragma once

#include <functional>

#include "app/Screen.h"
#include "platform/mfc/Array.h"

class CImage;
class CImageButton;

class CDictionnary : public CScreen {
    DECLARE_DYNAMIC(CDictionnary)
public:
    enum { MAX_SLOTS = 100 };

    CDictionnary(CScreen* owner, int kind, CString name);
    ~CDictionnary() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void DrawSpecific() override;
    void StartRound() override;
    void DrawScreen() override;

    // What the studio shows: the word clicked last and the family of the last page built.
    static CString GetSelectedWord();
    static CString GetCurrentFamily();

    // The layout of a world: its slot count, the design places of slot k (word picture,
    // studio button, placeholder) and the design rectangle of its label.
    static int GetSlotCount(int world);
    static CPoint GetPicturePlace(int world, int slot);
    static CPoint GetButtonPlace(int world, int slot);
    static CPoint GetPlaceholderPlace(int world, int slot);
    static CRect GetLabelRect(int world, int slot);
    static BOOL IsPinnedSlot(int world, int slot);
    // Spreads wordCount words over the world's slots: slotOfWord[i] is the slot of word i,
    // -1 for a word that gets none. random(1, n) draws the gaps.
    static void AssignSlots(int world, int wordCount, int* slotOfWord, const std::function<int(int, int)>& random);
    // The text sizes of a level on a display width.
    static int GetTitleFontSize(int level, int width);
    static int GetLabelFontSize(int level, int width);

    // What the tests look at.
    int GetCurrentFamilyIndex() const { return m_currentFamily; }
    int GetPageWordCount() const { return m_pageWords.GetSize(); }
    CString GetPageWord(int i) const { return i >= 0 && i < m_pageWords.GetSize() ? m_pageWords[i] : CString(); }
    int GetSlotOfWord(int i) const { return i >= 0 && i < MAX_SLOTS ? m_slotOfWord[i] : -1; }
    CImageButton* GetStudioButton(int slot) const { return slot >= 0 && slot < m_slotCount ? m_studioButtons[slot] : nullptr; }
    CImageButton* GetWordButton(int slot) const { return slot >= 0 && slot < m_slotCount ? m_wordButtons[slot] : nullptr; }
    CImageButton* GetFamilyButton() const { return m_pFamilyButton; }
    CImageButton* GetPreviousButton() const { return m_pPreviousButton; }
    CImageButton* GetNextButton() const { return m_pNextButton; }
    CImageButton* GetTabButton() const { return m_pTabButton; }

private:
    void BuildPage();
    void ClearPage();
    void TurnTo(int family);
    int FindWordOfButton(WORD id, BOOL* studio) const;

    int m_world;
    int m_slotCount;
    CRect m_titleRect;
    CRect m_labelRects[MAX_SLOTS];
    CImageButton* m_studioButtons[MAX_SLOTS];
    CImageButton* m_wordButtons[MAX_SLOTS];
    CImage* m_wordPictures[MAX_SLOTS];
    int m_slotOfWord[MAX_SLOTS];
    CImage* m_pFamilyPicture;
    CImageButton* m_pFamilyButton;
    CImage* m_pPlaceholder;
    CImageButton* m_pPreviousButton;
    CImageButton* m_pNextButton;
    CImageButton* m_pTabButton;
    CArray<CString, CString> m_families;
    int m_familyCount;
    int m_currentFamily;
    CString m_familyName;
    CArray<CString, CString> m_pageWords;
};
