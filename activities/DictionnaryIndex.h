// CDictionnaryIndex: the entry to the picture dictionary. The background shows every
// family of the vocabulary on an open book; the index lays an invisible button over each
// family's place, says the family's name when the pointer enters it (in City and World a
// bubble with the name covers a neighbouring picture) and opens the dictionary on a click.
#pragma once

#include "app/Screen.h"
#include "platform/mfc/Array.h"

class CImage;
class CImageButton;

class CDictionnaryIndex : public CScreen {
    DECLARE_DYNAMIC(CDictionnaryIndex)
public:
    enum { MAX_PLACES = 60 };

    CDictionnaryIndex(CScreen* owner, int kind, CString name);
    ~CDictionnaryIndex() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL Load() override;
    BOOL UnloadSpecific() override;
    void DrawSpecific() override;
    void DrawScreen() override;

    // The family the dictionary shows; they outlive the screen.
    static CString GetSelectedFamily();
    static void SetSelectedFamily(CString family);
    static int GetSelectedFamilyIndex();
    static void SetSelectedFamilyIndex(int index);

    // The layout of a world: the number of places and the design top-left of place k.
    static int GetPlaceCount(int world);
    static CPoint GetPlace(int world, int place);
    // The first place of the same row on the right page for the last place of a left-page
    // row; -1 otherwise and in Home.
    static int GetFacingSlot(int world, int place);
    static BOOL IsRightEdgeSlot(int world, int place);
    // Where the bubble goes when the pointer enters a place (City and World).
    static int GetBubblePlace(int world, int place);

    int GetFacingSlot(int place) const { return GetFacingSlot(m_world, place); }
    BOOL IsRightEdgeSlot(int place) const { return IsRightEdgeSlot(m_world, place); }

    // What the tests look at.
    int GetFamilyCount() const { return m_familyCount; }
    CImageButton* GetFamilyButton(int k) const { return k >= 0 && k < m_buttonCount ? m_familyButtons[k] : nullptr; }
    CImage* GetBubble() const { return m_pBubble; }
    // The design rectangle the family's name was last written into; empty before.
    CRect GetBubbleTextRect() const { return m_bubbleTextRect; }

private:
    void ShowBubble(int family);

    int m_world;
    CImageButton* m_familyButtons[MAX_PLACES];
    int m_buttonCount;
    CSize m_buttonSize;
    CImage* m_pBubble;
    CRect m_bubbleRect;
    CRect m_bubbleTextRect;
    CArray<CString, CString> m_families;
    int m_familyCount;
};
