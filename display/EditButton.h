// CEditButton: the one-line typing field. An image button whose picture is the field's
// frame, with the typed letters drawn over it one by one in the program's font, centred in
// the field. The owning screen hands it its character and key messages; the field accepts
// or refuses each with a sound and keeps an insertion point (never shown: it only decides
// where typed characters go).
#pragma once

#include <vector>

#include "display/ImageButton.h"

class CFont;

class CEditButton : public CImageButton {
    DECLARE_DYNAMIC(CEditButton)
public:
    // The text holds at most this many characters.
    static constexpr int kMaxLength = 99;

    CEditButton();
    CEditButton(CWnd* parent, LPCTSTR directory, LPCTSTR name, int x, int y, WORD id, short frames, BYTE keep,
                int marginX, int marginY);
    ~CEditButton() override;

    // margins: between the field's rectangle and where letters go, design units.
    BOOL Create(CWnd* parent, LPCTSTR directory, LPCTSTR name, int x, int y, WORD id, short frames, BYTE keep,
                int marginX, int marginY);
    BOOL CreateArea(CWnd* parent, int cx, int cy, int x, int y, WORD id, int marginX, int marginY);
    BOOL CreateInRect(CWnd* parent, LPCTSTR directory, LPCTSTR name, CRect designRect, WORD id, short frames,
                      BYTE keep, int marginX, int marginY);
    void MoveTo(int x, int y);

    // Shows the field and empties it.
    void Activate();
    // The colour of the letters from now on; Activate puts black back.
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTextColor() const { return m_textColor; }
    void Deactivate();
    void EnableInput(BOOL enable) { m_inputEnabled = enable; }
    BOOL IsInputEnabled() const { return m_inputEnabled; }
    // The caret goes to the start; a text longer than the field holds is cut.
    void SetText(CString text);
    CString GetText() const;
    int GetCaret() const { return m_caret; }
    int GetLength() const { return m_length; }
    CRect GetTextRect() const { return m_textRect; }
    CPoint GetCentre() const { return m_centre; }
    // Top-left screen position of each letter (one entry for an empty text).
    const std::vector<CPoint>& GetLetterPositions() const { return m_letterPositions; }

    void SetX(int x, int dx, int wrap, BOOL absolute) override;
    void SetY(int y, int dy, int wrap, BOOL absolute) override;
    void Draw() override;
    void DrawOffscreen() override;
    virtual void HoverAndRedraw();
    virtual void LeaveAndRedraw();
    // The screen's WM_CHAR and WM_KEYDOWN arguments; repeat and flags are not used.
    virtual void OnCharTyped(UINT character, UINT repeat, UINT flags);
    virtual void OnNavigationKey(UINT virtualKey, UINT repeat, UINT flags);

protected:
    CFont* GetFieldFont() const;
    void ComputeTextRect();
    void LayoutLetters();
    // The letters' sizes and the text extent in the field's font; false without a surface.
    bool MeasureLetters();
    // The width of one character in the field's font.
    int MeasureCharacter(char character) const;
    void DrawLetters();
    void RemoveAtCaret();
    // Back buffer, layout, primary, the field presented.
    void Refresh();

    std::vector<CSize> m_letterSizes;
    std::vector<CPoint> m_letterPositions;
    CSize m_textExtent;
    CRect m_caretRect;
    int m_letterSpacing;
    CPoint m_centre;
    COLORREF m_textColor;
    char m_text[kMaxLength + 1];
    int m_length;
    int m_caret;
    CRect m_textRect;
    CSize m_margins;
    BOOL m_inputEnabled;
};
