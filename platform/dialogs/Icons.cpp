#include "platform/dialogs/Icons.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dialogs/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/CursorData.h"

namespace {

WORD Word(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

DWORD Dword(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

// One icon picture as resources store it: a DIB twice as high as the picture (colour rows,
// then a 1-bit mask, both bottom-up); 32-bit colour carries alpha, other depths take the
// mask. False when the bytes do not hold such a picture.
bool ParseIconPicture(const BYTE* data, size_t size, ui::CursorPicture& picture)
{
    if (size < 40 || Dword(data) < 40 || Dword(data) > size)
        return false;
    const LONG width = LONG(Dword(data + 4));
    const LONG doubled = LONG(Dword(data + 8));
    const WORD bits = Word(data + 14);
    if (width <= 0 || width > 256 || doubled <= 0 || doubled > 512 || (doubled & 1) || Dword(data + 16) != 0)
        return false;
    const LONG height = doubled / 2;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    const size_t colors = bits <= 8 ? (Dword(data + 32) ? Dword(data + 32) : (1u << bits)) : 0;
    if (colors > 256)
        return false;
    const size_t header = Dword(data);
    const size_t stride = ((size_t(bits) * size_t(width) + 31) / 32) * 4;
    const size_t maskStride = ((size_t(width) + 31) / 32) * 4;
    const size_t table = header;
    const size_t pixels = table + colors * 4;
    const size_t mask = pixels + stride * size_t(height);
    if (mask > size || maskStride * size_t(height) > size - mask)
        return false;
    picture.width = width;
    picture.height = height;
    picture.hotX = width / 2;
    picture.hotY = height / 2;
    picture.pixels.assign(size_t(width) * size_t(height) * 4, 0);
    bool anyAlpha = false;
    for (LONG y = 0; y < height; ++y) {
        const BYTE* row = data + pixels + stride * size_t(height - 1 - y);
        const BYTE* maskRow = data + mask + maskStride * size_t(height - 1 - y);
        for (LONG x = 0; x < width; ++x) {
            BYTE* out = &picture.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            if (bits == 32) {
                std::memcpy(out, row + size_t(x) * 4, 4);
                anyAlpha = anyAlpha || out[3] != 0;
            } else if (bits == 24) {
                std::memcpy(out, row + size_t(x) * 3, 3);
            } else {
                const size_t bitIndex = size_t(x) * bits;
                const unsigned index = (row[bitIndex / 8] >> (8 - bits - bitIndex % 8)) & ((1u << bits) - 1);
                if (index < colors)
                    std::memcpy(out, data + table + index * 4, 3);
            }
            const bool transparent = (maskRow[x / 8] >> (7 - x % 8)) & 1;
            if (bits != 32)
                out[3] = transparent ? 0 : 255;
        }
    }
    // A 32-bit picture without any alpha takes its mask.
    if (bits == 32 && !anyAlpha)
        for (LONG y = 0; y < height; ++y) {
            const BYTE* maskRow = data + mask + maskStride * size_t(height - 1 - y);
            for (LONG x = 0; x < width; ++x)
                picture.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] =
                    ((maskRow[x / 8] >> (7 - x % 8)) & 1) ? 0 : 255;
        }
    return true;
}

HICON LoadIconOfSize(HINSTANCE instance, LPCSTR name, int size)
{
    HRSRC group = FindResourceA(instance, name, RT_GROUP_ICON);
    if (!group)
        return nullptr;
    const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(instance, group)));
    const size_t dirSize = SizeofResource(instance, group);
    if (!dir || dirSize < 6 || Word(dir + 2) != 1)
        return nullptr;
    const size_t count = Word(dir + 4);
    if (dirSize < 6 + count * 14)
        return nullptr;
    // The entry nearest in size, the larger on a tie.
    int best = -1, bestDistance = 0, bestWidth = 0;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* e = dir + 6 + i * 14;
        const int width = e[0] ? e[0] : 256;
        const int distance = std::abs(width - size);
        if (best < 0 || distance < bestDistance || (distance == bestDistance && width > bestWidth)) {
            best = int(i);
            bestDistance = distance;
            bestWidth = width;
        }
    }
    if (best < 0)
        return nullptr;
    const WORD iconId = Word(dir + 6 + size_t(best) * 14 + 12);
    HRSRC picture = FindResourceA(instance, MAKEINTRESOURCEA(iconId), RT_ICON);
    if (!picture)
        return nullptr;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, picture)));
    ui::CursorPicture parsed;
    if (!data || !ParseIconPicture(data, SizeofResource(instance, picture), parsed))
        return nullptr;
    // Scaled to the size asked, nearest pixel.
    if (size > 0 && (parsed.width != size || parsed.height != size)) {
        ui::CursorPicture scaled;
        scaled.width = scaled.height = size;
        scaled.hotX = scaled.hotY = size / 2;
        scaled.pixels.resize(size_t(size) * size_t(size) * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                std::memcpy(&scaled.pixels[(size_t(y) * size_t(size) + size_t(x)) * 4],
                            &parsed.pixels[(size_t(y * parsed.height / size) * size_t(parsed.width) +
                                            size_t(x * parsed.width / size)) * 4],
                            4);
        parsed = std::move(scaled);
    }
    return ui::AddCursor({parsed});
}

}  // namespace

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    return LoadIconOfSize(instance, name, 32);
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int, UINT)
{
    if (type == IMAGE_BITMAP)
        return LoadBitmapA(instance, name);
    if (type == IMAGE_ICON)
        return LoadIconOfSize(instance, name, width > 0 ? width : 32);
    return nullptr;
}

BOOL DestroyIcon(HICON icon)
{
    return DestroyCursor(icon);
}
