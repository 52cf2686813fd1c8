// Reading ".cur" and ".ani" files. Both come from outside: every size and offset is checked
// against the bytes actually there.
#include <algorithm>
#include <cstring>

#include "platform/ui/CursorData.h"

namespace ui {

namespace {

const int kMaxSide = 256;
const DWORD kMaxSteps = 1024;
// Steps copy their frame's pixels: a small file must not expand without bound.
const size_t kMaxExpandedBytes = 32u << 20;

WORD Word(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

DWORD Dword(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

LONG Long(const BYTE* p)
{
    return LONG(Dword(p));
}

// One picture of a cursor or icon resource: a BITMAPINFOHEADER with a colour table, the
// colour rows and the 1-bit AND mask, both bottom-up, each row padded to 32 bits.
bool ReadDib(const BYTE* data, size_t size, int hotX, int hotY, CursorPicture& out)
{
    if (size < 40)
        return false;
    const DWORD headerSize = Dword(data);
    const LONG width = Long(data + 4);
    const LONG doubleHeight = Long(data + 8);
    const WORD bitCount = Word(data + 14);
    const DWORD compression = Dword(data + 16);
    DWORD colorsUsed = Dword(data + 32);
    if (headerSize < 40 || headerSize > size || compression != 0)
        return false;
    if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight > 2 * kMaxSide || doubleHeight % 2)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    const int height = int(doubleHeight / 2);
    size_t tableEntries = 0;
    if (bitCount <= 8) {
        const DWORD full = 1u << bitCount;
        tableEntries = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
    }
    const size_t tableOffset = headerSize;
    const size_t colorOffset = tableOffset + tableEntries * 4;
    const size_t colorStride = ((size_t(width) * bitCount + 31) / 32) * 4;
    const size_t maskOffset = colorOffset + colorStride * size_t(height);
    const size_t maskStride = ((size_t(width) + 31) / 32) * 4;
    if (colorOffset > size || maskOffset > size)
        return false;
    // Some files leave the mask out after a 32-bit picture; its alpha then says it all.
    const bool hasMask = maskOffset + maskStride * size_t(height) <= size;
    if (!hasMask && bitCount != 32)
        return false;

    out.width = int(width);
    out.height = height;
    out.hotX = hotX < 0 ? int(width) / 2 : std::min(hotX, int(width) - 1);
    out.hotY = hotY < 0 ? height / 2 : std::min(hotY, height - 1);
    out.pixels.assign(size_t(width) * size_t(height) * 4, 0);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const BYTE* row = data + colorOffset + colorStride * size_t(height - 1 - y);
        for (int x = 0; x < int(width); ++x) {
            BYTE* px = &out.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            if (bitCount == 32) {
                std::memcpy(px, row + size_t(x) * 4, 4);
                anyAlpha = anyAlpha || px[3] != 0;
            } else if (bitCount == 24) {
                std::memcpy(px, row + size_t(x) * 3, 3);
                px[3] = 255;
            } else {
                const size_t bit = size_t(x) * bitCount;
                const unsigned shift = unsigned(8 - bitCount - (bit % 8));
                const unsigned index = (row[bit / 8] >> shift) & ((1u << bitCount) - 1);
                if (index < tableEntries)
                    std::memcpy(px, data + tableOffset + index * 4, 3);
                px[3] = 255;
            }
        }
    }
    if (bitCount == 32 && anyAlpha)
        return true;
    if (!hasMask)
        return bitCount == 32;
    // Transparency from the mask: a set bit over black is transparent. A set bit over a
    // colour inverts the screen on Windows; it is shown in its colour here.
    for (int y = 0; y < height; ++y) {
        const BYTE* row = data + maskOffset + maskStride * size_t(height - 1 - y);
        for (int x = 0; x < int(width); ++x) {
            BYTE* px = &out.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            const bool masked = (row[x / 8] >> (7 - x % 8)) & 1;
            const bool black = px[0] == 0 && px[1] == 0 && px[2] == 0;
            px[3] = (masked && black) ? 0 : 255;
        }
    }
    return true;
}

// An icon or cursor directory; the biggest picture (then the deepest) is taken.
bool ReadIconFile(const BYTE* data, size_t size, CursorPicture& out)
{
    if (size < 6 || Word(data) != 0)
        return false;
    const WORD type = Word(data + 2);
    const WORD count = Word(data + 4);
    if ((type != 1 && type != 2) || count == 0 || 6 + size_t(count) * 16 > size)
        return false;
    int best = -1;
    long bestArea = -1;
    int bestDepth = -1;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = data + 6 + size_t(i) * 16;
        const DWORD length = Dword(entry + 8);
        const DWORD offset = Dword(entry + 12);
        if (offset >= size || length > size - offset || length < 40)
            continue;
        const BYTE* image = data + offset;
        if (Dword(image) < 40)
            continue;  // a PNG picture or no picture at all
        const long area = long(Long(image + 4)) * long(Long(image + 8) / 2);
        const int depth = Word(image + 14);
        if (area > bestArea || (area == bestArea && depth > bestDepth)) {
            best = i;
            bestArea = area;
            bestDepth = depth;
        }
    }
    if (best < 0)
        return false;
    const BYTE* entry = data + 6 + size_t(best) * 16;
    const int hotX = type == 2 ? Word(entry + 4) : -1;
    const int hotY = type == 2 ? Word(entry + 6) : -1;
    const DWORD offset = Dword(entry + 12);
    return ReadDib(data + offset, Dword(entry + 8), hotX, hotY, out);
}

struct Chunk {
    const BYTE* data;
    DWORD size;
    BYTE id[4];
};

// The chunks of a RIFF list body, each padded to an even size.
bool ReadChunks(const BYTE* data, size_t size, std::vector<Chunk>& out)
{
    size_t at = 0;
    while (at + 8 <= size) {
        Chunk chunk;
        std::memcpy(chunk.id, data + at, 4);
        chunk.size = Dword(data + at + 4);
        if (chunk.size > size - at - 8)
            return false;
        chunk.data = data + at + 8;
        out.push_back(chunk);
        at += 8 + chunk.size + (chunk.size & 1);
    }
    return true;
}

bool Is(const BYTE* id, const char* name)
{
    return std::memcmp(id, name, 4) == 0;
}

bool ReadAni(const BYTE* data, size_t size, std::vector<CursorPicture>& out)
{
    const DWORD riffSize = Dword(data + 4);
    if (riffSize < 4 || riffSize > size - 8)
        return false;
    std::vector<Chunk> chunks;
    if (!ReadChunks(data + 12, riffSize - 4, chunks))
        return false;
    const Chunk* header = nullptr;
    const Chunk* rate = nullptr;
    const Chunk* sequence = nullptr;
    std::vector<CursorPicture> pictures;
    for (const Chunk& chunk : chunks) {
        if (Is(chunk.id, "anih") && chunk.size >= 36)
            header = &chunk;
        else if (Is(chunk.id, "rate"))
            rate = &chunk;
        else if (Is(chunk.id, "seq "))
            sequence = &chunk;
        else if (Is(chunk.id, "LIST") && chunk.size >= 4 && Is(chunk.data, "fram")) {
            std::vector<Chunk> frames;
            if (!ReadChunks(chunk.data + 4, chunk.size - 4, frames))
                return false;
            for (const Chunk& frame : frames) {
                if (!Is(frame.id, "icon"))
                    continue;
                CursorPicture picture;
                if (!ReadIconFile(frame.data, frame.size, picture))
                    return false;
                pictures.push_back(std::move(picture));
                if (pictures.size() > kMaxSteps)
                    return false;
            }
        }
    }
    if (!header || pictures.empty())
        return false;
    const DWORD frameCount = Dword(header->data + 4);
    DWORD steps = Dword(header->data + 8);
    DWORD displayRate = Dword(header->data + 28);
    const DWORD attributes = Dword(header->data + 32);
    if (!(attributes & 1))
        return false;  // raw bitmaps instead of icon resources: not written by any tool we know
    if (frameCount == 0 || frameCount > pictures.size())
        return false;
    if (steps == 0)
        steps = frameCount;
    if (steps > kMaxSteps)
        return false;
    if (displayRate == 0)
        displayRate = 1;
    const bool sequenced = (attributes & 2) && sequence && sequence->size >= steps * 4;
    const bool rated = rate && rate->size >= steps * 4;
    size_t expanded = 0;
    for (DWORD step = 0; step < steps; ++step) {
        const DWORD index = sequenced ? Dword(sequence->data + step * 4) : step % frameCount;
        if (index >= frameCount)
            return false;
        expanded += pictures[index].pixels.size();
        if (expanded > kMaxExpandedBytes)
            return false;
        CursorPicture picture = pictures[index];
        const DWORD jiffies = rated ? Dword(rate->data + step * 4) : displayRate;
        picture.jiffies = jiffies ? jiffies : 1;
        out.push_back(std::move(picture));
    }
    return true;
}

}  // namespace

bool ParseCursorFile(const BYTE* data, size_t size, std::vector<CursorPicture>& frames)
{
    frames.clear();
    if (!data)
        return false;
    if (size >= 12 && Is(data, "RIFF") && Is(data + 8, "ACON")) {
        if (!ReadAni(data, size, frames)) {
            frames.clear();
            return false;
        }
        return true;
    }
    CursorPicture picture;
    if (!ReadIconFile(data, size, picture))
        return false;
    frames.push_back(std::move(picture));
    return true;
}

}  // namespace ui
