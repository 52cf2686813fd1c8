// CImageButton: the clickable element of every screen. A child window over a region of
// the display that draws itself on the display's surfaces: either a picture whose frames,
// stacked top to bottom, are the button's states, or an invisible rectangle over the
// background (an area button). It tracks the pointer itself (the mouse capture while the
// pointer is on its visible shape), plays its hover and click sounds, can belong to a
// radio group, and posts WM_COMMAND to its parent with one program-wide command id.
//
// Notifications (high word of wParam; lParam the button's id): 7 pointer entered, 8
// pointer left while the button held the capture, 0x202 clicked, 0x205 right button
// released. States: 0 normal, 1 pointer over, 2 pressed, 3 selected in a group.
#pragma once

#include <memory>
#include <vector>

#include "display/Image.h"
#include "display/Medium.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"

class CAnimation;
class ImgBitmap;
class ImgPixelAccessor1;

enum {
    BUTTON_NOTIFY_ENTER = 7,
    BUTTON_NOTIFY_LEAVE = 8,
    BUTTON_NOTIFY_PRESS = 0x201,
    BUTTON_NOTIFY_CLICK = 0x202,
    BUTTON_NOTIFY_RIGHTCLICK = 0x205,
};

class CImageButton : public CWnd, public CMedium {
    DECLARE_DYNAMIC(CImageButton)
public:
    CImageButton();
    CImageButton(CWnd* parent, LPCTSTR directory, LPCTSTR name, int x, int y, WORD id, short frames, BYTE keep,
                 BYTE menuItem);
    // An area button: (cx, cy) the size, (x, y) the position, in design units.
    CImageButton(CWnd* parent, int cx, int cy, int x, int y, WORD id);
    ~CImageButton() override;
    CImageButton(const CImageButton&) = delete;
    CImageButton& operator=(const CImageButton&) = delete;

    // A picture button at the design point (x, y): the picture directory + "\_Image\" +
    // name + ".png"; its own (hover) sound directory + "\_Sound\" + name when that exists.
    // keep is stored and nothing depends on it. Always TRUE.
    BOOL Create(CWnd* parent, LPCTSTR directory, LPCTSTR name, int x, int y, WORD id, short frames, BYTE keep,
                BYTE menuItem);
    // A picture button fitted into a design rectangle. Always TRUE.
    BOOL CreateInRect(CWnd* parent, LPCTSTR directory, LPCTSTR name, CRect designRect, WORD id, short frames,
                      BYTE keep);
    BOOL CreateWithSounds(CWnd* parent, LPCTSTR directory, LPCTSTR name, CRect designRect, WORD id, short frames,
                          BYTE keep);
    // An invisible button over the design rectangle (x, y, x + cx, y + cy).
    BOOL CreateArea(CWnd* parent, int cx, int cy, int x, int y, WORD id);

    // Settings
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    void JoinGroup(CImageButton* leader);
    void EnableHoverSound(BOOL enable) { m_hoverSoundOn = enable ? 1 : 0; }
    void EnableClickSound(BOOL enable) { m_clickSoundOn = enable ? 1 : 0; }
    // The hover sound played when the button has no own sound, and whether the own sound
    // loops while the pointer stays.
    void SetHoverSound(const CString& path, BOOL loopOwnSound);
    void SetClickSound(const CString& path) { m_clickSound = path; }
    void SetId(WORD id) { m_id = id; }
    WORD GetId() const { return m_id; }
    BOOL IsMenuItem() const { return m_menuItem; }

    // State and display
    void SetState(int state, BOOL redraw);
    int GetState() const { return m_state; }
    void Activate();
    void Deactivate();
    void Erase();
    void EraseOffscreen();
    void ForgetBackground();
    // The screen rectangle when TRUE, the design rectangle when FALSE.
    CRect GetRect(BOOL screen) const { return screen ? m_screenRect : m_designRect; }
    // The state reduced to the frames the picture has.
    int GetStateFrame() const;
    // The face animation's Stop (the animation button's face stops where it is).
    void StopFaceAnimation();
    // Copies the screen area under the window from the drawing target, blits the bitmap
    // over it and puts the result back.
    void DrawBitmapOver(ImgBitmap* bitmap);

    // The picture is drawn, and the button's rectangles lie, where the window now stands
    // (a panorama moves a plain button's window by SetX and SetY).
    void FollowWindow();

    virtual CAnimation* GetAnimation();
    virtual void SetX(int x, int dx, int wrap, BOOL absolute);
    virtual void SetY(int y, int dy, int wrap, BOOL absolute);
    virtual void BuildHitMask(int x, int y);
    // The frame's bitmap at screen size, and where the frame lies in it.
    virtual ImgBitmap* GetFrameImage(int frame, RECT* sourceRect = nullptr);
    virtual void DrawAt(int x, int y, BOOL restore);
    virtual void Draw();
    virtual void DrawOffscreen();
    virtual void Stop();
    virtual void Prepare();
    // Whether the screen point is on the button's shape.
    virtual BOOL HitTest(int x, int y);
    virtual BOOL IsAnimated();
    virtual void Hover(BOOL redraw);
    virtual void Leave(BOOL redraw);
    virtual void Click(BOOL redraw);

    static WORD GetCommandID() { return s_commandId; }
    static void SetCommandID(WORD id) { s_commandId = id; }

    // Message handlers
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnCaptureChanged(CWnd* window) override;

protected:
    // The window and the class settings every button shares: no double clicks, no cursor.
    void CreateButtonWindow(CWnd* parent);
    // The own sound found for the name in the directory, trying the name as it is (when
    // asAs), then with ".mp3" and ".wav"; empty when none exists.
    CString FindOwnSound(BOOL asIs) const;
    // Posts a notification to the parent window.
    void Notify(WORD code);
    // The window's rectangle in its parent's client coordinates.
    CRect GetWindowRectInParent() const;
    // Whether the mask marks the window pixel (x, y).
    BOOL IsMaskSet(int x, int y) const;
    // The picture's own drawing (the typing field draws its letters over it).
    void DrawPicture(BOOL restore, BOOL present);

    BYTE m_menuItem;
    CString m_ownSound;
    CString m_clickSound;
    CString m_hoverSound;
    int m_hoverSoundId;
    BYTE m_hoverSoundOn;
    BYTE m_clickSoundOn;
    BYTE m_loopOwnSound;
    WORD m_id;
    CRect m_designRect;
    CRect m_screenRect;
    short m_frames;
    int m_state;
    BOOL m_created;
    BOOL m_maskReady;
    int m_mode;
    CImageButton* m_leader;
    std::vector<CImageButton*> m_members;
    std::unique_ptr<CImage> m_picture;
    std::unique_ptr<ImgBitmap> m_hitMask;
    std::unique_ptr<ImgPixelAccessor1> m_maskAccessor;
    BYTE m_keep;
    CString m_directory;

private:
    static WORD s_commandId;
};

// What media shows while a spoken word plays on a button (pressed, then normal again):
// the state set and redrawn. Start-up gives it to SetButtonStateHandler.
void ShowImageButtonState(CImageButton* button, int state);
