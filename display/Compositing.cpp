// CImage: pictures built from several sources, an alpha mask or another picture's frame.
#include <algorithm>
#include <memory>

#include "display/Image.h"

namespace {

// The fourth byte of a mask pixel; a mask without one counts as opaque everywhere.
BYTE MaskAlpha(ImgBitmap* mask, int x, int y)
{
    if (mask->GetBitsPerPixel() != 32)
        return 255;
    return mask->GetBody()->Row(y)[4 * x + 3];
}

}  // namespace

bool CImage::LoadWithAlphaMask(CString colourFile, CString maskFile)
{
    // The sheet receives four bytes per pixel over the whole mask: it must hold them.
    if (!m_sheet || m_sheet->GetBitsPerPixel() != 32)
        return false;
    CImage colour(colourFile, 0, 0, 2, true, 1, 1, 0);
    CImage mask(maskFile, 0, 0, 2, true, 1, 1, 0);
    ImgBitmap* c = colour.GetImg(0);
    ImgBitmap* m = mask.GetImg(0);
    if (!c || !m)
        return false;
    const int mw = m->GetWidth(), mh = m->GetHeight();
    const int cw = c->GetWidth(), ch = c->GetHeight();
    if (mw > m_sheet->GetWidth() || mh > m_sheet->GetHeight())
        return false;
    if (cw == mw && ch == mh && mw == m_sheet->GetWidth() && mh == m_sheet->GetHeight()) {
        c->SetBlackTransparent(TRUE);
        POINT origin = {0, 0};
        RECT all = {0, 0, cw, ch};
        m_sheet->Blit(&origin, c, &all);
        const int bytes = c->GetBitsPerPixel() / 8;
        for (int y = 0; y < mh; ++y) {
            BYTE* out = m_sheet->GetBody()->Row(y);
            const BYTE* in = c->GetBody()->Row(y);
            for (int x = 0; x < mw; ++x) {
                if (bytes >= 3) {
                    out[4 * x] = in[bytes * x];
                    out[4 * x + 1] = in[bytes * x + 1];
                    out[4 * x + 2] = in[bytes * x + 2];
                }
                out[4 * x + 3] = BYTE(255 - MaskAlpha(m, x, y));
            }
        }
    } else {
        // Fitted into the mask's area with its proportions kept, centred.
        const float factor = (float(mw) / float(mh) < float(cw) / float(ch)) ? float(mw) / float(cw)
                                                                             : float(mh) / float(ch);
        const int fw = std::max(RoundToInt(cw * factor), 1), fh = std::max(RoundToInt(ch * factor), 1);
        const int ox = (mw - fw) / 2, oy = (mh - fh) / 2;
        // The library scales between bitmaps of one depth.
        std::unique_ptr<ImgBitmap> copy;
        ImgBitmap* from = c;
        if (c->GetBitsPerPixel() != 32) {
            copy.reset(new ImgBitmap(cw, ch, 32, TRUE));
            c->SetTransparentColor(0xFFFFFFFF);
            copy->BlitWhole(c);
            from = copy.get();
        }
        CRect dest(ox, oy, ox + fw, oy + fh);
        CRect source(0, 0, cw, ch);
        m_sheet->Scale(&dest, from, &source, 1);
        for (int y = 0; y < mh; ++y) {
            BYTE* out = m_sheet->GetBody()->Row(y);
            for (int x = 0; x < mw; ++x)
                out[4 * x + 3] = BYTE(255 - MaskAlpha(m, x, y));
        }
    }
    return true;
}

bool CImage::SetAlphaFromMask(CString maskFile)
{
    if (!m_sheet || m_sheet->GetBitsPerPixel() != 32)
        return false;
    CImage mask(maskFile, 0, 0, 2, false, 1, 1, 1);
    ImgBitmap* m = mask.GetImg(0);
    if (!m || m->GetWidth() != m_sheet->GetWidth() || m->GetHeight() != m_sheet->GetHeight())
        return false;
    for (int y = 0; y < m->GetHeight(); ++y) {
        BYTE* out = m_sheet->GetBody()->Row(y);
        for (int x = 0; x < m->GetWidth(); ++x)
            out[4 * x + 3] = BYTE(255 - MaskAlpha(m, x, y));
    }
    return true;
}

void CImage::Composite(int x, int y, CImage* other, int frame)
{
    if (!other || !m_sheet || m_sheet->GetBitsPerPixel() != 32)
        return;
    RECT source;
    ImgBitmap* f = other->GetImg(frame, &source);
    if (!f)
        return;
    const int fw = source.right - source.left, fh = source.bottom - source.top;
    ImgBitmap work(fw, fh, 32, TRUE);
    POINT origin = {0, 0};
    // The work copy carries the frame's own alpha: a 32-bit frame's fourth byte, or for
    // fewer bits opaque everywhere but on the frame's transparent colour. (Blitted into a
    // fresh bitmap, the colours alone would leave every alpha at 0.)
    const DWORD transparent = f->GetTransparentColor();
    f->SetTransparentColor(0xFFFFFFFF);
    work.Blit(&origin, f, &source);
    f->SetTransparentColor(transparent);
    if (f->GetBitsPerPixel() != 32) {
        for (int r = 0; r < fh; ++r) {
            BYTE* row = work.GetBody()->Row(r);
            for (int c = 0; c < fw; ++c)
                row[4 * c + 3] = IsLeftOut(f, source.left + c, source.top + r) ? 0 : 255;
        }
    }
    // The part of the frame that lies on this sheet.
    const int top = std::max(y, 0), bottom = std::min(y + fh, m_sheet->GetHeight());
    const int left = std::max(x, 0), right = std::min(x + fw, m_sheet->GetWidth());
    for (int r = top; r < bottom; ++r) {
        const BYTE* in = work.GetBody()->Row(r - y);
        BYTE* out = m_sheet->GetBody()->Row(r);
        for (int c = left; c < right; ++c) {
            const BYTE* s = in + 4 * (c - x);
            BYTE* d = out + 4 * c;
            const int a = s[3], ad = d[3];
            for (int k = 0; k < 3; ++k)
                d[k] = BYTE(a * s[k] / 255 + (255 - a) * ad / 255 * d[k] / 255);
            d[3] = BYTE(a + (255 - a) * ad / 255);
        }
    }
}
