// What a cursor handle stands for: a system shape or pictures with hot spots.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"

namespace ui {

struct CursorPicture {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    DWORD jiffies = 0;         // display time in 1/60 s (animated cursors)
    std::vector<BYTE> pixels;  // width * height pixels: blue, green, red, alpha; top row first
};

struct CursorData {
    int system = 0;  // the IDC_ number of a system cursor, 0 for pictures
    std::vector<CursorPicture> frames;
};

// The data of a live cursor, or null. Takes the layer's lock.
std::shared_ptr<const CursorData> GetCursorData(HCURSOR cursor);
// Registers a cursor made of pictures; null when there is none or one is malformed.
HCURSOR AddCursor(std::vector<CursorPicture> frames);

// Parses the bytes of a ".cur" or ".ani" file into pictures; false when they are not one.
bool ParseCursorFile(const BYTE* data, size_t size, std::vector<CursorPicture>& frames);

}  // namespace ui
