#include "platform/video/Picture.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "platform/gdi/Gdi.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Rect.h"

namespace video {

namespace {

// A rectangle beyond this is not drawn: the pixels would not fit in memory.
constexpr LONG kMaxDrawnSide = 16384;

}  // namespace

FramePainter::~FramePainter()
{
    sws_freeContext(m_scaler);
}

void FramePainter::Present(const AVFrame* frame, const RECT& dest, const RECT& clip)
{
    const SIZE desktop = DesktopGetSize();
    const RECT screen{0, 0, desktop.cx, desktop.cy};
    RECT visible, shown;
    if (!IntersectRect(&visible, &dest, &clip) || !IntersectRect(&shown, &visible, &screen))
        return;
    const LONG width = dest.right - dest.left, height = dest.bottom - dest.top;
    if (width > kMaxDrawnSide || height > kMaxDrawnSide)
        return;
    m_scaler = sws_getCachedContext(m_scaler, frame->width, frame->height, AVPixelFormat(frame->format), width, height,
                                    AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return;
    const int stride = int(width) * 4;
    m_scaled.resize(size_t(stride) * size_t(height));
    uint8_t* planes[4] = {m_scaled.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    if (sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return;
    // The desktop takes rows of a desktop-placed picture: the visible part is laid at its
    // place in a canvas reaching to its bottom-right corner.
    const LONG canvasWidth = shown.right, canvasHeight = shown.bottom;
    m_canvas.resize(size_t(canvasWidth) * size_t(canvasHeight));
    const size_t rowBytes = size_t(shown.right - shown.left) * 4;
    for (LONG y = shown.top; y < shown.bottom; ++y)
        std::memcpy(&m_canvas[size_t(y) * size_t(canvasWidth) + size_t(shown.left)],
                    &m_scaled[size_t(y - dest.top) * size_t(stride) + size_t(shown.left - dest.left) * 4], rowBytes);
    DesktopPresentRect(m_canvas.data(), int(canvasWidth), int(canvasHeight), int(canvasWidth) * 4, &shown);
}

std::vector<uint8_t> FrameToDib(const AVFrame* frame)
{
    std::vector<uint8_t> dib;
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return dib;
    SwsContext* scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                        frame->height, AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler)
        return dib;
    const int stride = frame->width * 4;
    std::vector<uint8_t> rows(size_t(stride) * size_t(frame->height));
    uint8_t* planes[4] = {rows.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    const int made = sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(scaler);
    if (made <= 0)
        return dib;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = frame->width;
    header.biHeight = frame->height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(rows.size());
    dib.resize(sizeof header + rows.size());
    std::memcpy(dib.data(), &header, sizeof header);
    // Bottom-up, as a DIB with a positive height keeps its rows.
    for (int y = 0; y < frame->height; ++y)
        std::memcpy(&dib[sizeof header + size_t(frame->height - 1 - y) * size_t(stride)],
                    &rows[size_t(y) * size_t(stride)], size_t(stride));
    return dib;
}

}  // namespace video
