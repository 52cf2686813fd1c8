// CExit: the window that asks the child whether it really wants to leave. It belongs to
// a world screen (Home, City or World), which builds it hidden when it loads and opens it
// for the command word "Exit": the screen is blurred under a picture with the question
// in the course language, a yes figure and a no figure, while the mascot asks aloud. Yes
// runs the screen's "Stop" (on a world screen the goodbye); no lets the screen repaint.
#pragma once

#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"

class CAnimationButton;
class CDirectDrawSurface;
class CImage;
class CScreen;

class CExit : public CWnd {
    DECLARE_DYNAMIC(CExit)
public:
    // Nothing made; nothing uses it.
    CExit();
    explicit CExit(CScreen* screen);
    ~CExit() override;

    BOOL Create(CScreen* screen);
    // Does nothing without its picture, a button or the message.
    void Show();
    BOOL LoadMessage();
    void Open();
    void Close();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;

    // What tests and the screen look at.
    CImage* GetPicture() const { return m_pPicture; }
    CAnimationButton* GetYesButton() const { return m_pYesButton; }
    CAnimationButton* GetNoButton() const { return m_pNoButton; }
    CRect GetWindowRectangle() const { return m_windowRect; }
    const CString& GetMessage() const { return m_message; }
    BOOL IsOpen() const { return m_timerId != 0; }
    // The message's rectangle in screen pixels, and the block the text takes in it; the
    // font size before AdjustFontSize.
    CRect GetMessageRect() const;
    CRect GetTextRect() const { return m_textRect; }
    static int GetMessageFontSize(int level);

private:
    // Takes the two buttons away from the screen's animations and deletes them.
    void DeleteButtons();
    void DrawMessage();

    CImage* m_pPicture;
    CRect m_windowRect;
    CAnimationButton* m_pYesButton;
    CAnimationButton* m_pNoButton;
    CScreen* m_pScreen;
    CDirectDrawSurface* m_pSavedScreen;
    UINT m_timerId;
    CString m_message;
    CRect m_textRect;
};
