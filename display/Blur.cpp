#include "display/Blur.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "display/Medium.h"

void BlurPixels(const BYTE* source, LONG sourcePitch, BYTE* dest, LONG destPitch, int width, int height,
                float radius)
{
    if (width <= 0 || height <= 0)
        return;
    const int r = std::clamp(RoundToInt(radius), 0, 100);
    // Horizontal sums of the 2r + 1 pixels around each one, per colour byte.
    std::vector<DWORD> sums(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = source + ptrdiff_t(y) * sourcePitch;
        DWORD* out = &sums[size_t(y) * size_t(width) * 3];
        for (int k = 0; k < 3; ++k) {
            DWORD sum = 0;
            for (int dx = -r; dx <= r; ++dx)
                sum += row[4 * std::clamp(dx, 0, width - 1) + k];
            for (int x = 0; x < width; ++x) {
                out[3 * x + k] = sum;
                sum += row[4 * std::min(x + r + 1, width - 1) + k];
                sum -= row[4 * std::max(x - r, 0) + k];
            }
        }
    }
    const DWORD n = DWORD(2 * r + 1) * DWORD(2 * r + 1);
    std::vector<DWORD> column(size_t(width) * 3);
    for (int dy = -r; dy <= r; ++dy) {
        const DWORD* in = &sums[size_t(std::clamp(dy, 0, height - 1)) * size_t(width) * 3];
        for (size_t i = 0; i < column.size(); ++i)
            column[i] += in[i];
    }
    for (int y = 0; y < height; ++y) {
        BYTE* out = dest + ptrdiff_t(y) * destPitch;
        const BYTE* alpha = source + ptrdiff_t(y) * sourcePitch;
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < 3; ++k)
                out[4 * x + k] = BYTE((column[size_t(3 * x + k)] + n / 2) / n);
            out[4 * x + 3] = alpha[4 * x + 3];
        }
        const DWORD* add = &sums[size_t(std::min(y + r + 1, height - 1)) * size_t(width) * 3];
        const DWORD* drop = &sums[size_t(std::max(y - r, 0)) * size_t(width) * 3];
        for (size_t i = 0; i < column.size(); ++i)
            column[i] = column[i] + add[i] - drop[i];
    }
}

bool BlurSurface(CDirectDrawSurface* source, CDirectDrawSurface* dest, float radius)
{
    if (!source || !dest || source->GetWidth() != dest->GetWidth() || source->GetHeight() != dest->GetHeight())
        return false;
    DDSURFACEDESC2 in, out;
    std::memset(&in, 0, sizeof in);
    in.dwSize = sizeof in;
    out = in;
    if (source->Lock(nullptr, &in, DDLOCK_WAIT | (source == dest ? 0 : DDLOCK_READONLY)) != DD_OK)
        return false;
    if (source != dest && dest->Lock(nullptr, &out, DDLOCK_WAIT | DDLOCK_WRITEONLY) != DD_OK) {
        source->Unlock(nullptr);
        return false;
    }
    if (source == dest)
        out = in;
    BlurPixels(static_cast<const BYTE*>(in.lpSurface), in.lPitch, static_cast<BYTE*>(out.lpSurface), out.lPitch,
               int(in.dwWidth), int(in.dwHeight), radius);
    if (source != dest)
        dest->Unlock(nullptr);
    source->Unlock(nullptr);
    return true;
}
