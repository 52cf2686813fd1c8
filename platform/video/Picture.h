// Frames turned into 32-bit pixels (bytes blue, green, red, 0): stretched onto the desktop
// picture, or taken whole as a DIB. Inside platform/video only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/MediaFile.h"

struct SwsContext;

namespace video {

class FramePainter {
public:
    FramePainter() = default;
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Draws the frame stretched to 'dest' (desktop coordinates), only the part inside
    // 'clip', and presents that part.
    void Present(const AVFrame* frame, const RECT& dest, const RECT& clip);

private:
    SwsContext* m_scaler = nullptr;
    std::vector<uint8_t> m_scaled;
    std::vector<DWORD> m_canvas;
};

// A packed DIB of the frame at its own size: BITMAPINFOHEADER, then bottom-up rows.
// Empty when the frame cannot be converted.
std::vector<uint8_t> FrameToDib(const AVFrame* frame);

}  // namespace video
