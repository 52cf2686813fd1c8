// CCursor: the program's mouse pointer. Either one of six cursor files that the window
// system shows (the system cursors) or a picture that the program draws itself (the
// image cursor): the child's avatar, or the bomb that burns down as a game's time runs
// out. All of it is one program-wide state behind static operations.
//
// System cursors: 0 "ScrollLeft.cur", 1 "ScrollRight.cur", 2 "Magic.cur" (the default),
// 3 "Target.cur", 4 "AlarmFast.ani" (waiting), 5 "AlarmRing.ani".
// Image cursors: 0, 1, 2 the avatar (ordinary, over a word, over a button), 25 the
// avatar's brush (level 1), 3 builds the bomb pictures, 4 to 13 the fuse burning, 14 to
// 23 the explosion, 24 the burned bomb.
//
// The image cursor reaches the screen only: it is drawn into the back buffer for the
// time of each copy to the screen (DrawIfInside, copy, Erase), so the back buffer never
// keeps it.
#pragma once

#include "display/Image.h"
#include "display/Medium.h"
#include "platform/ui/Cursor.h"

class CCursor : public CMedium {
    DECLARE_DYNAMIC(CCursor)
public:
    explicit CCursor(CString name);
    // Does what Release does.
    ~CCursor() override;

    // Program start: loads the six cursor files, shows system cursor 2 and takes part in
    // presenting the back buffer.
    static void LoadSystemCursors();
    // Composes the avatar cursors of the current child for the course level.
    static void LoadImageCursors();
    static void SetSystemCursor(int index);
    static void SetImageCursor(int id);
    // Any picture's frame as the image cursor.
    static void SetImage(CImage* picture, int frame);
    // A picture being closed or destroyed: the cursor no longer draws it.
    static void ForgetImage(const CImage* picture);
    // The name with ".ani", else with ".cur".
    static void SetFromFile(CString name, BYTE hideFirst);
    // The mouse position in screen pixels.
    static void MoveTo(CPoint point);
    static void MoveTo(int x, int y) { MoveTo(CPoint(x, y)); }
    static void Hide();
    static void Show();
    static BOOL IsVisible();
    // Design pixels, scaled to the screen.
    static void SetHotSpot(int x, int y);
    static void SetDefaultHotSpot();
    static void ResetDrawnRect();
    static void SetCountdownLength(int steps);
    // remaining counts down from length - 1 to 0.
    static void ShowCountdown(int remaining);
    // The bang and the explosion pictures, about 2.2 s.
    static void Explode();
    // Presenting: draws the image cursor into the target when it meets the rectangle,
    // then puts back what it covered.
    static void DrawIfInside(int left, int top, int right, int bottom);
    static void Erase();
    static void FreeImageCursorTable();
    // Program end: frees every picture and destroys the system cursors.
    static void Release();

    // The child whose avatar the image cursors show. The progress object sits above
    // the display engine: start-up installs the function that reads it.
    typedef void (*PFN_GETAVATAR)(BYTE* body, BYTE* head, BYTE* accessory);
    static void SetAvatarSource(PFN_GETAVATAR source);
    static PFN_GETAVATAR GetAvatarSource();
};
