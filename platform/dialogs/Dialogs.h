// Starting the dialog layer of a dialog program.
//
// With GTK, every top-level dialog of the starting thread is a GTK window: its picture
// (statics, buttons, frames, all that the dialog and its controls paint) is drawn from the
// dialog's surface, tree views, edit controls and combo boxes are GTK widgets laid over it,
// and the user's mouse and keys enter the window layer as input, so that dialogs, focus and
// the keyboard interface behave as they do headless. While that thread waits for messages
// (a message loop, a modal loop, a SendMessage, a blocking socket) the GLib main context
// runs, so GTK events and window messages share one loop at every depth. A call on a dialog
// window from another thread reaches the window's thread as a message or as a change that
// thread shows next time it waits: GTK is touched on that thread only.
//
// Headless, dialogs and controls keep their state only; tests drive them (Headless.h).
#pragma once

#include "platform/win/WinTypes.h"

// Opens GTK on the calling thread unless TOVI_HEADLESS=1 is set; FALSE (and headless) when
// no display can be opened.
BOOL DialogsInit();
// Closes the GTK side; dialogs made afterwards are headless.
void DialogsShutdown();
BOOL DialogsHaveWindowSystem();
