#include "img/Bmp.h"

#include <cstring>
#include <vector>

#include "img/BodyCommon.h"
#include "img/ByteReader.h"

namespace {

inline WORD Word(const BYTE* p)
{
    return WORD(p[0] | p[1] << 8);
}

inline DWORD Dword(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

inline void PutWord(BYTE* p, DWORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

inline void PutDword(BYTE* p, DWORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

// One channel of a bit-field mask, widened or narrowed to 8 bits.
struct MaskChannel {
    explicit MaskChannel(DWORD mask) : m_mask(mask)
    {
        if (!mask)
            return;
        while (!(mask >> m_shift & 1))
            ++m_shift;
        DWORD v = mask >> m_shift;
        while (v & 1) {
            ++m_bits;
            v >>= 1;
        }
        m_max = m_bits >= 32 ? 0xFFFFFFFF : (1u << m_bits) - 1;
    }
    int Get(DWORD pixel) const
    {
        if (!m_mask)
            return 0;
        DWORD v = (pixel & m_mask) >> m_shift & m_max;
        if (m_bits >= 8)
            return int(v >> (m_bits - 8));
        return int((v * 255 + m_max / 2) / m_max);
    }
    DWORD m_mask;
    int m_shift = 0;
    int m_bits = 0;
    DWORD m_max = 0;
};

// 16- and 32-bit pixels stored with their own masks, repacked to the image's layout
// (5-5-5; blue, green, red and a fourth byte).
void ApplyMasks(ImgBitmap* image, DWORD redMask, DWORD greenMask, DWORD blueMask)
{
    int bpp = image->GetBitsPerPixel();
    if (bpp == 16 && redMask == 0x7C00 && greenMask == 0x03E0 && blueMask == 0x001F)
        return;
    if (bpp == 32 && redMask == 0xFF0000 && greenMask == 0x00FF00 && blueMask == 0x0000FF)
        return;
    MaskChannel red(redMask), green(greenMask), blue(blueMask);
    ImgBody* body = image->GetBody();
    for (int y = 0; y < image->GetHeight(); ++y) {
        BYTE* row = body->Row(y);
        for (int x = 0; x < image->GetWidth(); ++x) {
            if (bpp == 16) {
                WORD v = ImgRead16(row, x);
                ImgWrite16(row, x, ImgPack555(blue.Get(v), green.Get(v), red.Get(v)));
            } else {
                BYTE* p = row + 4 * x;
                DWORD v = Dword(p);
                p[0] = BYTE(blue.Get(v));
                p[1] = BYTE(green.Get(v));
                p[2] = BYTE(red.Get(v));
                p[3] = 0;
            }
        }
    }
}

// Writes into row pixels only inside the image: runs past the right edge are dropped.
class RleRows {
public:
    RleRows(ImgBitmap* image, int bits) : m_body(image->GetBody()), m_width(image->GetWidth()), m_bits(bits) {}
    void Put(int x, int y, int value)
    {
        if (x < 0 || x >= m_width)
            return;
        if (m_bits == 8)
            m_body->Row(y)[x] = BYTE(value);
        else
            ImgWrite4(m_body->Row(y), x, value);
    }
    // Positions stop growing once past the row, so that long data cannot overflow them.
    int Advance(int x, int n) const { return x + n > m_width ? m_width : x + n; }

private:
    ImgBody* m_body;
    int m_width;
    int m_bits;
};

void ReadRle(ImgBitmap* image, InputStream* stream, int bits)
{
    ImgByteReader in(stream);
    RleRows rows(image, bits);
    int height = image->GetHeight();
    int x = 0, y = 0;
    while (y < height) {
        int n = in.NeedByte();
        if (n > 0) {
            int v = in.NeedByte();
            for (int k = 0; k < n; ++k) {
                int pixel = bits == 8 ? v : ((k & 1) ? v & 15 : v >> 4);
                rows.Put(x + k, y, pixel);
            }
            x = rows.Advance(x, n);
            continue;
        }
        int e = in.NeedByte();
        if (e == 0) {
            // An end of line after the last row (as the writer makes) ends the data.
            y += 1;
            x = 0;
        } else if (e == 1) {
            break;
        } else if (e == 2) {
            int dx = in.NeedByte(), dy = in.NeedByte();
            x = rows.Advance(x, dx);
            y += dy;
            if (y >= height)
                throw Img::Exception(Img::kErrorFormat);
        } else if (bits == 8) {
            for (int k = 0; k < e; ++k)
                rows.Put(x + k, y, in.NeedByte());
            x = rows.Advance(x, e);
            if (e & 1)
                in.NeedByte();
        } else {
            int v = 0;
            for (int k = 0; k < e; ++k) {
                if (!(k & 1))
                    v = in.NeedByte();
                rows.Put(x + k, y, (k & 1) ? v & 15 : v >> 4);
            }
            x = rows.Advance(x, e);
            if (e % 4 == 1 || e % 4 == 2)
                in.NeedByte();
        }
    }
    in.Finish();
}

// Flips the image for the time of writing bottom-up rows, and back in every case.
class FlipGuard {
public:
    FlipGuard(ImgBitmap* image, bool flip) : m_image(image), m_flip(flip)
    {
        if (m_flip)
            m_image->FlipVertical();
    }
    ~FlipGuard()
    {
        if (m_flip)
            m_image->FlipVertical();
    }

private:
    ImgBitmap* m_image;
    bool m_flip;
};

}  // namespace

int BmpColorsForBits(int bits)
{
    return (bits == 1 || bits == 4 || bits == 8) ? 1 << bits : 0;
}

bool BmpIsInfoHeader(const BITMAPINFOHEADER& header)
{
    return header.biSize != 12;
}

int BmpColorCount(const BITMAPINFOHEADER& header)
{
    int most = BmpColorsForBits(header.biBitCount);
    long long count = header.biClrUsed != 0 ? (long long)header.biClrUsed : most;
    if (most != 0 && count > most)
        count = most;
    return count > 0x7FFFFFFF ? 0x7FFFFFFF : int(count);
}

void BmpDecoder::Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info)
{
    stream->m_strictRead = 1;
    if (info)
        info->format = ImgFileInfo::kBmp;
    try {
        LONG start = stream->Tell();
        bool fileHeader = !(info && info->bmp.noFileHeader);
        DWORD pixelOffset = 0;
        if (fileHeader) {
            BYTE f[14];
            stream->ReadChecked(f, sizeof f);
            if (f[0] != 'B' || f[1] != 'M')
                throw Img::Exception(Img::kErrorFormat);
            pixelOffset = Dword(f + 10);
        }
        LONG headerStart = stream->Tell();
        BYTE sizeBytes[4];
        stream->ReadChecked(sizeBytes, 4);
        stream->Seek(headerStart, 0);
        DWORD headerSize = Dword(sizeBytes);

        BITMAPINFOHEADER h = {};
        if (headerSize == 12) {
            BYTE c[12];
            stream->ReadChecked(c, sizeof c);
            h.biSize = 12;
            h.biWidth = Word(c + 4);
            h.biHeight = Word(c + 6);
            h.biPlanes = Word(c + 8);
            h.biBitCount = Word(c + 10);
            h.biCompression = BI_RGB;
            if (info)
                info->bmp.kind = BmpInfo::kCoreHeader;
        } else if (headerSize == 40) {
            BYTE c[40];
            stream->ReadChecked(c, sizeof c);
            h.biSize = 40;
            h.biWidth = LONG(Dword(c + 4));
            h.biHeight = LONG(Dword(c + 8));
            h.biPlanes = Word(c + 12);
            h.biBitCount = Word(c + 14);
            h.biCompression = Dword(c + 16);
            h.biSizeImage = Dword(c + 20);
            h.biClrUsed = Dword(c + 32);
            h.biClrImportant = Dword(c + 36);
        } else {
            throw Img::Exception(Img::kErrorFormat);
        }

        long long height = h.biHeight < 0 ? -(long long)h.biHeight : h.biHeight;
        if (height > 0x7FFFFFFF)
            throw Img::Exception(Img::kErrorSize);
        // Planes times bits in 64 bits: anything above 32 is no depth (code 3 from Create).
        long long depth = (long long)h.biPlanes * h.biBitCount;
        image->Create(h.biWidth, int(height), depth > 32 ? 0 : int(depth));

        int entries = BmpColorCount(h);
        // The header's count is bounded by its bits alone; with several planes the depth
        // is their product, and a table longer than the image's is no colour of it.
        if (image->GetColorCount() > 0 && entries > image->GetColorCount())
            entries = image->GetColorCount();
        int entrySize = headerSize == 12 ? 3 : 4;
        if (image->GetBitsPerPixel() <= 8) {
            std::vector<BYTE> stored(size_t(entries) * size_t(entrySize));
            stream->ReadChecked(stored.data(), UINT(stored.size()));
            std::vector<RGBQUAD> table(static_cast<size_t>(entries));
            for (int i = 0; i < entries; ++i) {
                const BYTE* e = stored.data() + size_t(i) * size_t(entrySize);
                table[size_t(i)] = RGBQUAD{e[0], e[1], e[2], BYTE(entrySize == 4 ? e[3] : 0)};
            }
            image->SetColorTable(table.data(), entries, 0);
        }

        DWORD masks[3] = {0, 0, 0};
        if (h.biCompression == BI_BITFIELDS) {
            if (image->GetBitsPerPixel() != 16 && image->GetBitsPerPixel() != 32)
                throw Img::Exception(Img::kErrorFormat);
            BYTE m[12];
            stream->ReadChecked(m, sizeof m);
            masks[0] = Dword(m);
            masks[1] = Dword(m + 4);
            masks[2] = Dword(m + 8);
        }

        long long pixels = fileHeader ? (long long)start + pixelOffset
                                      : (long long)start + headerSize + (long long)entries * entrySize +
                                            (h.biCompression == BI_BITFIELDS ? 12 : 0);
        if (pixels > 0x7FFFFFFFLL)
            throw Img::Exception(Img::kErrorFormat);
        stream->Seek(LONG(pixels), 0);

        switch (h.biCompression) {
        case BI_RGB:
        case BI_BITFIELDS:
            stream->ReadChecked(image->GetBody()->GetBits(),
                                UINT(image->GetBytesPerLine()) * UINT(image->GetHeight()));
            if (h.biCompression == BI_BITFIELDS)
                ApplyMasks(image, masks[0], masks[1], masks[2]);
            if (info)
                info->bmp.kind = BmpInfo::kUncompressed;
            break;
        case BI_RLE8:
            if (image->GetBitsPerPixel() != 8)
                throw Img::Exception(Img::kErrorFormat);
            ReadRle8(image, stream);
            if (info)
                info->bmp.kind = BmpInfo::kRunLength;
            break;
        case BI_RLE4:
            if (image->GetBitsPerPixel() != 4)
                throw Img::Exception(Img::kErrorFormat);
            ReadRle4(image, stream);
            if (info)
                info->bmp.kind = BmpInfo::kRunLength;
            break;
        default:
            throw Img::Exception(Img::kErrorFormat);
        }

        if (h.biHeight > 0) {
            image->FlipVertical();
            if (info)
                info->bmp.topDown = 0;
        } else if (info) {
            info->bmp.topDown = 1;
        }
    } catch (CFileException* e) {
        e->Delete();
        throw Img::Exception(Img::kErrorFormat);
    }
}

void BmpDecoder::ReadRle8(ImgBitmap* image, InputStream* stream)
{
    ReadRle(image, stream, 8);
}

void BmpDecoder::ReadRle4(ImgBitmap* image, InputStream* stream)
{
    ReadRle(image, stream, 4);
}

void BmpEncoder::Write(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info)
{
    ImgFileInfo defaults;
    if (!info)
        info = &defaults;
    int bpp = image->GetBitsPerPixel();
    int width = image->GetWidth(), height = image->GetHeight();
    if (info->bmp.kind == BmpInfo::kRunLength && bpp != 4 && bpp != 8)
        info->bmp.kind = BmpInfo::kUncompressed;
    if (info->bmp.kind == BmpInfo::kCoreHeader &&
        (bpp == 16 || bpp == 32 || info->bmp.topDown || width > 0xFFFF || height > 0xFFFF))
        info->bmp.kind = BmpInfo::kUncompressed;
    if (info->bmp.kind != BmpInfo::kRunLength && info->bmp.kind != BmpInfo::kCoreHeader)
        info->bmp.kind = BmpInfo::kUncompressed;
    info->format = ImgFileInfo::kBmp;
    try {
        LONG start = stream->Tell();
        int c = BmpColorsForBits(bpp);
        bool core = info->bmp.kind == BmpInfo::kCoreHeader;
        BYTE f[14] = {'B', 'M'};
        PutDword(f + 10, DWORD(core ? c * 3 + 26 : c * 4 + 54));
        stream->Write(f, sizeof f);
        const RGBQUAD* table = image->GetColorTable();
        if (core) {
            BYTE h[12] = {};
            PutDword(h, 12);
            PutWord(h + 4, DWORD(width));
            PutWord(h + 6, DWORD(height));
            PutWord(h + 8, 1);
            PutWord(h + 10, DWORD(bpp));
            stream->Write(h, sizeof h);
            for (int i = 0; i < c; ++i) {
                BYTE e[3] = {table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed};
                stream->Write(e, 3);
            }
        } else {
            BYTE h[40] = {};
            PutDword(h, 40);
            PutDword(h + 4, DWORD(width));
            PutDword(h + 8, DWORD(info->bmp.topDown ? -height : height));
            PutWord(h + 12, 1);
            PutWord(h + 14, DWORD(bpp));
            DWORD compression = BI_RGB;
            if (info->bmp.kind == BmpInfo::kRunLength)
                compression = bpp == 4 ? BI_RLE4 : BI_RLE8;
            PutDword(h + 16, compression);
            PutDword(h + 20, DWORD(image->GetBytesPerLine()) * DWORD(height));
            stream->Write(h, sizeof h);
            if (c)
                stream->Write(table, UINT(c) * 4);
        }
        if (info->bmp.kind == BmpInfo::kRunLength) {
            if (bpp == 8)
                WriteRle8(image, stream, info);
            else
                WriteRle4(image, stream, info);
        } else if (info->bmp.topDown) {
            stream->Write(image->GetBody()->GetBits(), UINT(image->GetBytesPerLine()) * UINT(height));
        } else {
            for (int y = height - 1; y >= 0; --y)
                stream->Write(image->GetBody()->Row(y), UINT(image->GetBytesPerLine()));
        }
        LONG end = stream->Tell();
        PutDword(f + 2, DWORD(end - start));
        stream->Seek(start, 0);
        stream->Write(f, sizeof f);
    } catch (CFileException* e) {
        e->Delete();
        throw Img::Exception(Img::kErrorWrite);
    }
}

void BmpEncoder::WriteRle8(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info)
{
    FlipGuard flip(image, !(info && info->bmp.topDown));
    int width = image->GetWidth(), height = image->GetHeight();
    std::vector<BYTE> out;
    for (int y = 0; y < height; ++y) {
        const BYTE* row = image->GetBody()->Row(y);
        out.clear();
        for (int x = 0; x < width;) {
            int n = 1;
            while (x + n < width && n < 255 && row[x + n] == row[x])
                ++n;
            out.push_back(BYTE(n));
            out.push_back(row[x]);
            x += n;
        }
        out.push_back(0);
        out.push_back(0);
        stream->Write(out.data(), UINT(out.size()));
    }
    BYTE end[2] = {0, 1};
    stream->Write(end, 2);
}

void BmpEncoder::WriteRle4(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info)
{
    FlipGuard flip(image, !(info && info->bmp.topDown));
    int width = image->GetWidth(), height = image->GetHeight();
    int bytes = (width + 1) / 2;
    std::vector<BYTE> out;
    for (int y = 0; y < height; ++y) {
        const BYTE* row = image->GetBody()->Row(y);
        out.clear();
        for (int i = 0; i < bytes;) {
            int n = 1;
            while (i + n < bytes && n < 127 && row[i + n] == row[i])
                ++n;
            int pixels = 2 * n;
            if (pixels > width - 2 * i)
                pixels = width - 2 * i;
            out.push_back(BYTE(pixels));
            out.push_back(row[i]);
            i += n;
        }
        out.push_back(0);
        out.push_back(0);
        stream->Write(out.data(), UINT(out.size()));
    }
    BYTE end[2] = {0, 1};
    stream->Write(end, 2);
}
