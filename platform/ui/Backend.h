// The real window system behind the desktop. Headless mode has no backend object.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Desktop.h"

namespace ui {

class Backend {
public:
    virtual ~Backend() = default;
    // The desktop picture changed inside 'dirty'; the backend reads it with ReadPicture.
    virtual void PictureChanged(const RECT& dirty) = 0;
    virtual void Flush() = 0;
    virtual void CursorChanged(HCURSOR cursor, bool visible) = 0;
    virtual void CursorDestroyed(HCURSOR cursor) = 0;
    // Blocks until the user answers; texts in UTF-8.
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, UINT type) = 0;
};

// Opens the SDL window; null when it cannot be opened.
std::unique_ptr<Backend> CreateSdlBackend(const DESKTOPSETTINGS& settings);

// Copies the rows of 'area' of the desktop picture into 'pixels' (display-size rows of
// 'pitch' bytes). Safe from any thread.
void ReadPicture(const RECT& area, DWORD* pixels, int pitch);
// The real window was closed: the thread that started the desktop is asked to quit.
void RequestQuit();

// Where the desktop picture lies inside a real window of the given size: scaled to fit with
// its proportions kept, centred.
RECT LetterboxRect(int windowWidth, int windowHeight, int desktopWidth, int desktopHeight);
// A point of the real window in desktop coordinates, clamped to the desktop.
POINT WindowToDesktop(int x, int y, const RECT& letterbox, int desktopWidth, int desktopHeight);

}  // namespace ui
