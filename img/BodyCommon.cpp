#include "img/BodyCommon.h"

bool ImgIntersect(const RECT* rect, int width, int height, RECT* out)
{
    out->left = rect->left < 0 ? 0 : rect->left;
    out->top = rect->top < 0 ? 0 : rect->top;
    out->right = rect->right > width ? width : rect->right;
    out->bottom = rect->bottom > height ? height : rect->bottom;
    return out->left < out->right && out->top < out->bottom;
}

bool ImgClipBlit(const POINT* point, const ImgBody* source, const RECT* sourceRect, const ImgBody* dest,
                 ImgBlitClip* clip)
{
    RECT a;
    if (!ImgIntersect(sourceRect, source->GetWidth(), source->GetHeight(), &a))
        return false;
    // In 64 bits: a point far outside must not wrap around into the image.
    long long left = point->x, top = point->y;
    long long right = left + (a.right - a.left), bottom = top + (a.bottom - a.top);
    long long clippedLeft = left < 0 ? 0 : left, clippedTop = top < 0 ? 0 : top;
    if (right > dest->GetWidth())
        right = dest->GetWidth();
    if (bottom > dest->GetHeight())
        bottom = dest->GetHeight();
    if (clippedLeft >= right || clippedTop >= bottom)
        return false;
    // A point left of or above the destination cuts the source's left or top part, so
    // that each source pixel keeps its place relative to the point.
    clip->destLeft = int(clippedLeft);
    clip->destTop = int(clippedTop);
    clip->width = int(right - clippedLeft);
    clip->height = int(bottom - clippedTop);
    clip->sourceLeft = a.left + int(clippedLeft - left);
    clip->sourceTop = a.top + int(clippedTop - top);
    return true;
}

namespace {

// One block move of the rows writes, between two rows' rectangles, whatever the source has
// there. That is right only when those bytes are the destination's padding: both rows start
// at the left edge, the strides match, and the rectangle spans the destination's whole row.
bool RowsFormOneBlock(const ImgBody* dest, const ImgBody* source, const ImgBlitClip& c)
{
    return c.destLeft == 0 && c.sourceLeft == 0 && dest->GetBytesPerLine() == source->GetBytesPerLine() &&
           c.width == dest->GetWidth();
}

}  // namespace

void ImgCopyRows(ImgBody* dest, const ImgBody* source, const ImgBlitClip& c, int bytesPerPixel)
{
    size_t rowBytes = size_t(c.width) * size_t(bytesPerPixel);
    if (RowsFormOneBlock(dest, source, c)) {
        std::memmove(dest->Row(c.destTop), source->Row(c.sourceTop),
                     size_t(dest->GetBytesPerLine()) * size_t(c.height - 1) + rowBytes);
        return;
    }
    for (int i = 0; i < c.height; ++i)
        std::memmove(dest->Row(c.destTop + i) + size_t(c.destLeft) * size_t(bytesPerPixel),
                     source->Row(c.sourceTop + i) + size_t(c.sourceLeft) * size_t(bytesPerPixel), rowBytes);
}

int ImgRopIndex(DWORD rop)
{
    switch (rop) {
    case SRCCOPY: return kRopCopy;
    case SRCPAINT: return kRopPaint;
    case SRCAND: return kRopAnd;
    case SRCINVERT: return kRopInvert;
    case SRCERASE: return kRopErase;
    case NOTSRCCOPY: return kRopNotCopy;
    case NOTSRCERASE: return kRopNotErase;
    case MERGEPAINT: return kRopMergePaint;
    case DSTINVERT: return kRopDstInvert;
    default: return -1;
    }
}

void ImgNearestTable(int n, int start, int length, std::vector<int>& table)
{
    table.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        table[size_t(i)] = start + int(((long long)i * length + length / 2) / n);
}

bool ImgClipScale(const ImgBody* dest, const ImgBody* source, const RECT* destRect, const RECT* sourceRect,
                  RECT* d, RECT* s)
{
    return ImgIntersect(sourceRect, source->GetWidth(), source->GetHeight(), s) &&
           ImgIntersect(destRect, dest->GetWidth(), dest->GetHeight(), d);
}

void ImgScaleNearestBytes(ImgBody* dest, ImgBody* source, const RECT* destRect, const RECT* sourceRect,
                          int bytesPerPixel)
{
    RECT d, s;
    if (!ImgClipScale(dest, source, destRect, sourceRect, &d, &s))
        return;
    int dw = d.right - d.left, dh = d.bottom - d.top;
    std::vector<int> columns, rows;
    ImgNearestTable(dw, s.left, s.right - s.left, columns);
    ImgNearestTable(dh, s.top, s.bottom - s.top, rows);
    size_t rowBytes = size_t(dw) * size_t(bytesPerPixel);
    for (int i = 0; i < dh; ++i) {
        BYTE* out = dest->Row(d.top + i) + size_t(d.left) * size_t(bytesPerPixel);
        if (i > 0 && rows[size_t(i)] == rows[size_t(i - 1)]) {
            std::memcpy(out, dest->Row(d.top + i - 1) + size_t(d.left) * size_t(bytesPerPixel), rowBytes);
            continue;
        }
        const BYTE* in = source->Row(rows[size_t(i)]);
        switch (bytesPerPixel) {
        case 1:
            for (int j = 0; j < dw; ++j)
                out[j] = in[columns[size_t(j)]];
            break;
        case 2:
            for (int j = 0; j < dw; ++j)
                std::memcpy(out + 2 * j, in + 2 * columns[size_t(j)], 2);
            break;
        case 3:
            for (int j = 0; j < dw; ++j) {
                const BYTE* p = in + 3 * columns[size_t(j)];
                out[3 * j] = p[0];
                out[3 * j + 1] = p[1];
                out[3 * j + 2] = p[2];
            }
            break;
        default:
            for (int j = 0; j < dw; ++j)
                std::memcpy(out + 4 * j, in + 4 * columns[size_t(j)], 4);
            break;
        }
    }
}
