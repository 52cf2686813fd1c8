#include "img/Gif.h"

#include <cstring>
#include <vector>

#include "img/ByteReader.h"

namespace {

const int kMaxCodes = 4096;

void ReadTable(ImgByteReader& in, int flags, RGBQUAD* table, int* count)
{
    *count = 1 << ((flags & 7) + 1);
    for (int i = 0; i < *count; ++i) {
        BYTE rgb[3];
        in.Need(rgb, 3);
        table[i] = RGBQUAD{rgb[2], rgb[1], rgb[0], 0};
    }
}

// LZW codes from data sub-blocks, least significant bit first.
class CodeReader {
public:
    explicit CodeReader(ImgByteReader& in) : m_in(in) {}
    // False when the data ends (a zero-size block or the end of the stream).
    bool Next(int width, int* code)
    {
        while (m_count < width) {
            if (m_left == 0) {
                BYTE size = 0;
                if (m_ended || !m_in.Get(&size) || size == 0) {
                    m_ended = true;
                    return false;
                }
                m_left = size;
            }
            BYTE b = 0;
            if (!m_in.Get(&b)) {
                m_ended = true;
                return false;
            }
            --m_left;
            m_bits |= DWORD(b) << m_count;
            m_count += 8;
        }
        *code = int(m_bits & ((1u << width) - 1));
        m_bits >>= width;
        m_count -= width;
        return true;
    }

private:
    ImgByteReader& m_in;
    DWORD m_bits = 0;
    int m_count = 0;
    int m_left = 0;
    bool m_ended = false;
};

}  // namespace

void GifDecoder::Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info)
{
    if (info)
        info->format = ImgFileInfo::kGif;
    try {
        ImgByteReader in(stream);
        BYTE signature[6];
        in.Need(signature, 6);
        int version;
        if (std::memcmp(signature, "GIF87", 5) == 0)
            version = 0;
        else if (std::memcmp(signature, "GIF89", 5) == 0)
            version = 1;
        else
            throw Img::Exception(Img::kErrorFormat);
        if (info)
            info->gif.version = version;
        BYTE screen[7];
        in.Need(screen, 7);
        RGBQUAD global[256];
        int globalCount = 0;
        if (screen[4] & 0x80)
            ReadTable(in, screen[4], global, &globalCount);
        if (info)
            info->gif.transparentIndex = -1;

        for (;;) {
            BYTE block = in.NeedByte();
            if (block == 0x3B)
                // A file that ends before any image holds no picture.
                throw Img::Exception(Img::kErrorFormat);
            if (block == 0x21) {
                BYTE label = in.NeedByte();
                BYTE last[256];
                int lastSize = 0;
                for (;;) {
                    BYTE size = in.NeedByte();
                    if (size == 0)
                        break;
                    in.Need(last, size);
                    lastSize = size;
                }
                if (label == 0xF9 && lastSize >= 4 && (last[0] & 1) && info)
                    info->gif.transparentIndex = last[3];
                continue;
            }
            if (block != 0x2C)
                continue;
            BYTE d[9];
            in.Need(d, 9);
            int width = d[4] | d[5] << 8, height = d[6] | d[7] << 8;
            image->Create(width, height, 8);
            if (d[8] & 0x80) {
                RGBQUAD local[256];
                int localCount;
                ReadTable(in, d[8], local, &localCount);
                image->SetColorTable(local, localCount, 0);
            } else if (globalCount) {
                image->SetColorTable(global, globalCount, 0);
            }
            in.Finish();
            ReadImageData(image, stream, (d[8] & 0x40) != 0);
            return;
        }
    } catch (CFileException* e) {
        e->Delete();
        throw Img::Exception(Img::kErrorFormat);
    }
}

void GifDecoder::ReadImageData(ImgBitmap* image, InputStream* stream, bool interlaced)
{
    ImgByteReader in(stream);
    BYTE minimum = 0;
    if (!in.Get(&minimum))
        return;
    // Larger code sizes would not leave room in the tables for their first codes.
    if (minimum > 11)
        throw Img::Exception(Img::kErrorFormat);
    std::vector<short> prefix(kMaxCodes, 0);
    std::vector<BYTE> suffix(kMaxCodes, 0), stack(kMaxCodes + 1);
    int clear = 1 << minimum, end = clear + 1;
    int width = minimum + 1, mask = (1 << width) - 1, next = clear + 2;
    for (int i = 0; i < clear; ++i)
        suffix[size_t(i)] = BYTE(i);
    int previous = -1, first = 0, top = 0;

    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    int imageWidth = image->GetWidth(), imageHeight = image->GetHeight();
    long long total = (long long)imageWidth * imageHeight, done = 0;
    int row = 0, pass = 0, x = 0;
    BYTE* line = image->GetBody()->Row(0);
    CodeReader codes(in);
    while (done < total) {
        if (top > 0) {
            line[x] = stack[size_t(--top)];
            ++done;
            if (++x == imageWidth) {
                x = 0;
                if (!interlaced) {
                    ++row;
                } else {
                    row += kStep[pass];
                    while (row >= imageHeight && pass < 3) {
                        ++pass;
                        row = kStart[pass];
                    }
                }
                if (row >= imageHeight)
                    break;
                line = image->GetBody()->Row(row);
            }
            continue;
        }
        int code;
        if (!codes.Next(width, &code))
            break;
        if (code > next || code == end)
            break;
        if (code == clear) {
            width = minimum + 1;
            mask = (1 << width) - 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            stack[size_t(top++)] = suffix[size_t(code)];
            previous = code;
            first = code;
            continue;
        }
        int in = code;
        if (code == next) {
            stack[size_t(top++)] = BYTE(first);
            code = previous;
        }
        while (code > clear && top < kMaxCodes) {
            stack[size_t(top++)] = suffix[size_t(code)];
            code = prefix[size_t(code)];
        }
        first = suffix[size_t(code)];
        if (next >= kMaxCodes)
            break;
        stack[size_t(top++)] = BYTE(first);
        prefix[size_t(next)] = short(previous);
        suffix[size_t(next)] = BYTE(first);
        ++next;
        if ((next & mask) == 0 && next < kMaxCodes) {
            ++width;
            mask += next;
        }
        previous = in;
    }
    in.Finish();
}

namespace {

// Bytes into data sub-blocks of at most 254 bytes.
class BlockWriter {
public:
    explicit BlockWriter(OutputStream* stream) : m_stream(stream) {}
    void Put(BYTE b)
    {
        m_block[1 + m_count++] = b;
        if (m_count == 254)
            Flush();
    }
    void Flush()
    {
        if (m_count == 0)
            return;
        m_block[0] = BYTE(m_count);
        m_stream->Write(m_block, UINT(m_count) + 1);
        m_count = 0;
    }

private:
    OutputStream* m_stream;
    BYTE m_block[256];
    int m_count = 0;
};

// Codes of the current width into bytes, least significant bit first.
class CodeWriter {
public:
    explicit CodeWriter(BlockWriter& blocks) : m_blocks(blocks) {}
    void Put(int code, int width)
    {
        m_bits |= DWORD(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_blocks.Put(BYTE(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void Flush()
    {
        if (m_count > 0)
            m_blocks.Put(BYTE(m_bits));
        m_bits = 0;
        m_count = 0;
        m_blocks.Flush();
    }

private:
    BlockWriter& m_blocks;
    DWORD m_bits = 0;
    int m_count = 0;
};

}  // namespace

void GifEncoder::Write(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info)
{
    if (image->GetBitsPerPixel() != 8)
        throw Img::Exception(Img::kErrorFormat);
    ImgFileInfo defaults;
    if (!info)
        info = &defaults;
    if (info->gif.version != 0 && info->gif.version != 1)
        info->gif.version = 0;
    info->format = ImgFileInfo::kGif;
    try {
        int width = image->GetWidth(), height = image->GetHeight();
        std::vector<BYTE> head;
        const char* signature = info->gif.version == 1 ? "GIF89a" : "GIF87a";
        head.insert(head.end(), signature, signature + 6);
        BYTE screen[7] = {BYTE(width), BYTE(width >> 8), BYTE(height), BYTE(height >> 8), 0xF7,
                          BYTE(info->gif.transparentIndex), 0};
        head.insert(head.end(), screen, screen + 7);
        const RGBQUAD* table = image->GetColorTable();
        for (int i = 0; i < 256; ++i) {
            head.push_back(table[i].rgbRed);
            head.push_back(table[i].rgbGreen);
            head.push_back(table[i].rgbBlue);
        }
        if (info->gif.version == 1) {
            BYTE control[8] = {0x21, 0xF9, 4, BYTE(info->gif.transparentIndex >= 0 ? 1 : 0), 100, 0,
                               BYTE(info->gif.transparentIndex), 0};
            head.insert(head.end(), control, control + 8);
        }
        BYTE descriptor[11] = {0x2C, 0, 0, 0, 0, BYTE(width), BYTE(width >> 8), BYTE(height), BYTE(height >> 8), 0, 8};
        head.insert(head.end(), descriptor, descriptor + 11);
        stream->Write(head.data(), UINT(head.size()));
        WriteImageData(image, stream, false);
        BYTE trailer = 0x3B;
        stream->Write(&trailer, 1);
    } catch (CFileException* e) {
        e->Delete();
        throw Img::Exception(Img::kErrorFormat);
    }
}

void GifEncoder::WriteImageData(ImgBitmap* image, OutputStream* stream, bool interlaced)
{
    // Hashed LZW: a table of 5003 slots keyed by (prefix code, next byte), probed by a
    // secondary step on collisions; codes of 9 to 12 bits; a clear code when the table
    // is full.
    const int kSlots = 5003, kClear = 256, kEnd = 257;
    std::vector<long> keys(kSlots, -1);
    std::vector<int> values(kSlots, 0);
    BlockWriter blocks(stream);
    CodeWriter codes(blocks);
    int width = 9, next = kEnd + 1;
    codes.Put(kClear, width);

    int imageWidth = image->GetWidth(), imageHeight = image->GetHeight();
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    std::vector<int> order;
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int y = interlaced ? kStart[pass] : 0; y < imageHeight; y += interlaced ? kStep[pass] : 1)
            order.push_back(y);

    int prefix = -1;
    for (int y : order) {
        const BYTE* row = image->GetBody()->Row(y);
        for (int x = 0; x < imageWidth; ++x) {
            int c = row[x];
            if (prefix < 0) {
                prefix = c;
                continue;
            }
            long key = long(c) << 12 | prefix;
            int slot = (c << 4) ^ prefix;
            int step = slot == 0 ? 1 : kSlots - slot;
            while (keys[size_t(slot)] != -1 && keys[size_t(slot)] != key) {
                slot -= step;
                if (slot < 0)
                    slot += kSlots;
            }
            if (keys[size_t(slot)] == key) {
                prefix = values[size_t(slot)];
                continue;
            }
            codes.Put(prefix, width);
            prefix = c;
            if (next < 4096) {
                // The decoder widens its codes once the next free code needs more bits.
                keys[size_t(slot)] = key;
                values[size_t(slot)] = next++;
                if (next > (1 << width) && width < 12)
                    ++width;
            } else {
                codes.Put(kClear, width);
                std::fill(keys.begin(), keys.end(), -1);
                width = 9;
                next = kEnd + 1;
            }
        }
    }
    if (prefix >= 0)
        codes.Put(prefix, width);
    codes.Put(kEnd, width);
    codes.Flush();
    BYTE terminator = 0;
    stream->Write(&terminator, 1);
}
