// CImageMenu: the pop-up menu of a screen. A panel picture with a row of item buttons
// that opens when the pointer reaches the screen's "Signalization" tab at the bottom-left
// corner, slides (or fades) into view, lets the child point at and click an item, and
// slides away when the pointer leaves it or an item is clicked. The items are image and
// animation buttons with the menu as their parent window, marked as menu items; the menu
// holds the mouse capture while open and drives them itself. A click closes the menu and
// goes on to the screen as the item's own notification.
//
// Modes: 0 the panel slides in from the left edge, 1 from below, 2 from below and left,
// 3 it fades in place. Alignment of the items: 0 centred, 1 on the bottom line, 2 on the
// top line.
#pragma once

#include <memory>
#include <vector>

#include "display/Image.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"

class CImageButton;
class CScreenHost;
class ImgBitmap;

class CImageMenu : public CWnd {
    DECLARE_DYNAMIC(CImageMenu)
public:
    CImageMenu();
    // The parent is the screen; file is the panel picture's path without extension;
    // margins in design units.
    CImageMenu(CWnd* parent, CString file, int mode, CString openingSound, CString closingSound, int alignment,
               int leftMargin, int rightMargin, int topMargin, int bottomMargin);
    ~CImageMenu() override;

    BOOL Create(CWnd* parent, CString file, int mode, CString openingSound, CString closingSound, int alignment,
                int leftMargin, int rightMargin, int topMargin, int bottomMargin);
    // The menu owns its items.
    CImageButton* AddItem(CImageButton* item);
    BOOL ContainsItem(CImageButton* button) const;
    int GetItemCount() const { return int(m_items.size()); }
    CImageButton* GetItem(int index) const { return m_items[size_t(index)]; }
    void PrepareItems();
    void Show();
    void Hide();
    void Enable() { m_enabled = TRUE; }
    void Disable() { m_enabled = FALSE; }
    BOOL IsEnabled() const { return m_enabled; }
    // which: 5 left, 1 right, 2 top, 3 bottom; the value in design units.
    void SetMargin(int which, int value);
    int GetMargin(int which) const;
    void BuildSlidePaths();
    void Open();
    void Close();
    // The screen closes its menu for good this way: the open and sliding flags cleared and
    // the mouse capture given back, so that the menu opens again on the next hover.
    void CloseForScreen();
    // x, y in the menu's client coordinates unless screenCoordinates.
    void TrackMouse(UINT flags, int x, int y, BOOL screenCoordinates);
    BOOL IsOpen() const { return m_open; }
    BOOL IsMoving() const { return m_busy; }

    CRect GetHotZone() const { return m_hotZone; }
    CRect GetShownRect() const { return m_shownRect; }
    CRect GetOpenRect() const { return m_openRect; }
    int GetMode() const { return m_mode; }
    int GetAlignment() const { return m_alignment; }
    CString GetOpeningSound() const { return m_openingSound; }
    CString GetClosingSound() const { return m_closingSound; }
    const CPathPointArray& GetOpenPath() const { return m_openPath; }
    const CPathPointArray& GetClosePath() const { return m_closePath; }

    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    struct Layout {
        unsigned gap;
        int baseline;
    };
    // Steps 1 to 3 of placing the items: the gap between them and the line they sit on.
    Layout ComputeLayout(BOOL fromWindows) const;
    // Moves every item's window to its place in the menu; 'each' runs after every move
    // with the item and its place.
    template <typename F>
    void PlaceItems(const Layout& layout, F each);
    // A copy of the panel's first frame, where the items are composed for the slide.
    ImgBitmap* CopyPanelFrame() const;
    // The menu's rectangle on the screen while open.
    CRect GetSlideRect() const;
    CImage* GetSignalization() const;

    std::vector<CImageButton*> m_items;
    CRect m_hotZone;
    CRect m_shownRect;
    CRect m_openRect;
    int m_mode;
    BYTE m_pathsBuilt;
    CPathPointArray m_openPath;
    CPathPointArray m_closePath;
    std::unique_ptr<CImage> m_panel;
    std::unique_ptr<ImgBitmap> m_savedArea;
    CString m_openingSound;
    CString m_closingSound;
    BOOL m_enabled;
    CScreenHost* m_parentScreen;
    int m_leftMargin;
    int m_rightMargin;
    int m_topMargin;
    int m_bottomMargin;
    int m_alignment;
    BYTE m_open;
    BYTE m_busy;
};
