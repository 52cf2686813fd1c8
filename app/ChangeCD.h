// CChangeCD: the prompt that asks for the other content disc. It tells whether the disc
// is there (its marker file under the disc's root) and, when it is not, shows a picture
// with two lines of the messages file and a stop button over the blurred screen, while
// the mascot asks for the disc. It polls every 100 ms and closes when the disc comes
// (result 1) or when the child presses the stop button (result 0); until then the
// result is negative.
#pragma once

#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"

class CAnimationButton;
class CDirectDrawSurface;
class CImage;
class CScreen;

class CChangeCD : public CWnd {
    DECLARE_DYNAMIC(CChangeCD)
public:
    CChangeCD();
    explicit CChangeCD(CScreen* owner);
    ~CChangeCD() override;
    CChangeCD(const CChangeCD&) = delete;
    CChangeCD& operator=(const CChangeCD&) = delete;

    // The picture, the hidden window over the owner and the stop button.
    BOOL Create(CScreen* owner);
    // Disc 1 the standard disc, any other the lesson disc. Sets the result to -1 when the
    // marker is found.
    BOOL IsDiscPresent(int disc);
    // Shows the prompt and starts polling. When it cannot show itself the prompt is closed
    // at once: result 1 when the disc is there, 0 otherwise.
    void Ask(int disc);
    int GetResult() const { return m_promptResult; }
    void SetResult(int result) { m_promptResult = result; }
    BOOL LoadMessages();
    void Activate();
    void Deactivate();
    void Close();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;

    CImage* m_pPromptImage;
    CRect m_promptRect;
    CAnimationButton* m_pStopButton;
    CScreen* m_pOwnerScreen;
    CDirectDrawSurface* m_pSavedScreen;
    int m_discKind;
    int m_promptResult;
    UINT_PTR m_pollTimerId;
    CString m_actionText;
    CString m_discText;

private:
    // The answer of a prompt that could not show itself.
    void Refuse();
    void KillPollTimer();

    // Whether the pointer was on the stop button at the last move.
    bool m_pointerOnButton;
};
