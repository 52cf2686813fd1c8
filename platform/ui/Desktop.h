// The desktop: one real SDL window that stands for the whole screen, or a headless stand-in
// with the same windows, queues and timers for tests.
//
// The backend and the settings are chosen by DesktopInit; these environment variables
// override what it is given:
//   TOVI_HEADLESS=1          no real window: input comes from the DesktopInject* calls and
//                            time from the headless clock
//   TOVI_DISPLAY_SIZE=WxH    the desktop (display) size in pixels, default 1024x768
//   TOVI_WINDOW_SIZE=WxH     the real window's size, default the display size
//   TOVI_FULLSCREEN=1        the real window covers the whole screen (0: it does not)
// Without DesktopInit there is no real window (the desktop is 1024 x 768) and time is real.
//
// In the real window the desktop picture is scaled to fit, keeping its proportions, with
// black bars where the proportions differ; pointer positions are mapped back into desktop
// coordinates (a pointer over a bar counts as on the nearest edge). An expose of the real
// window shows the last presented picture again; it never makes a window repaint. Closing
// the real window asks the program to end: the thread that called DesktopInit gets WM_QUIT.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

struct DESKTOPSETTINGS {
    int width;         // display size
    int height;
    int windowWidth;   // the real window's size; 0 for the display size
    int windowHeight;
    BOOL fullScreen;
    BOOL headless;
    const char* title; // the real window's title, Windows-1252; null for "Tovi"
};

// The defaults with the environment variables applied.
void DesktopDefaultSettings(DESKTOPSETTINGS* settings);
// Applies the environment variables over the settings given (null: the defaults) and starts
// the backend. Call it before creating windows. FALSE when the real window cannot be opened.
BOOL DesktopInit(const DESKTOPSETTINGS* settings);
// For a layer that shows the windows in another window system (the dialog programs' GTK
// windows): the desktop takes the size of that system's screen, with no picture of its own,
// and time stays real. Desktop coordinates are then that screen's.
void DesktopUseExternalScreen(int width, int height);
// Closes the real window; the layer goes on headless.
void DesktopShutdown();
BOOL DesktopIsHeadless();
SIZE DesktopGetSize();

// Shows a composed picture of the display size: rows of 32-bit pixels, bytes blue, green,
// red and a fourth byte that is ignored, 'pitch' bytes apart, top row first. A picture of
// another size is shown from the top-left corner, clipped. The copy it keeps is what an
// expose shows again. The Rect form takes only that rectangle of the picture.
void DesktopPresent(const void* pixels, int width, int height, int pitch);
void DesktopPresentRect(const void* pixels, int width, int height, int pitch, const RECT* rect);
// The last presented picture, display-size BGRX rows (black before the first present).
std::vector<DWORD> DesktopGetPicture();
// Returns once the real window shows everything presented so far (at once when headless).
void DesktopFlush();

// Input, as the real window system delivers it; tests call these in headless mode.
// Positions are desktop coordinates; buttons are VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
// A key already down gives a repeated key-down.
void DesktopInjectMouseMove(int x, int y);
void DesktopInjectMouseButton(int button, BOOL down);
void DesktopInjectKey(int virtualKey, BOOL down);
// A Windows-1252 character typed (WM_CHAR to the keyboard's window).
void DesktopInjectChar(BYTE character);

// The headless clock drives GetTickCount, timeGetTime, window timers and multimedia timers
// from DesktopInit in headless mode, or from the first of the calls below, until DesktopInit
// opens a real window. It takes over from the time that stood then. Sleep and the kernel's
// wait time-outs keep real time: code that waits for GetTickCount to pass a mark needs another
// thread to move the clock.
ULONGLONG HeadlessClockNow();
void HeadlessSetClock(ULONGLONG milliseconds);
// Moves the clock forward. Multimedia timers due on the way fire in time order on their
// timer thread, the clock standing at each one's due time while it runs; the call returns
// when they have run (it handles messages sent to the calling thread meanwhile). Window
// timers that became due wake their threads.
void HeadlessAdvanceClock(DWORD milliseconds);

// Message boxes shown while headless, in order, with the answer each one got.
struct HEADLESSMESSAGEBOX {
    std::string text;
    std::string caption;
    UINT type;
    int answer;
};
std::vector<HEADLESSMESSAGEBOX> HeadlessMessageBoxes();
// Chooses the answers from now on; without it a box answers its default button.
void HeadlessAnswerMessageBoxes(std::function<int(const HEADLESSMESSAGEBOX& box)> answer);

// Forgets every window, class, queued message, timer, input and recorded box, and sets the
// headless clock (now in force) to 0. For tests that run many cases in one process.
void HeadlessReset();
