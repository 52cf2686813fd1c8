#include "img/Pcx.h"

#include <cstring>
#include <vector>

#include "img/BodyCommon.h"

namespace {

SHORT Short(const BYTE* p)
{
    return SHORT(WORD(p[0] | p[1] << 8));
}

// What every line reader shares: read-ahead blocks, the run state, one decoded line of
// planes x bytes-per-line bytes per image row.
class LineSource {
public:
    LineSource(InputStream* stream, const PcxHeader& header)
        : m_stream(stream), m_length(UINT(header.planes) * UINT(header.bytesPerLine)), m_block(2 * size_t(m_length)),
          m_line(2 * size_t(m_length)), m_position(stream->Tell())
    {
    }
    // The next decoded line, or NULL once the data has ended: the rows left keep the
    // zeros the image was created with.
    const BYTE* Next()
    {
        if (m_ended)
            return nullptr;
        UINT got = PcxReadAhead(m_stream, m_block.data(), UINT(m_block.size()), m_position);
        if (got == 0 && m_runCount == 0) {
            m_ended = true;
            return nullptr;
        }
        // Bytes past the end of the data read as zero.
        std::memset(m_block.data() + got, 0, m_block.size() - got);
        PcxDecodeLine(m_line.data(), m_block.data(), UINT(m_block.size()), m_length, &m_position, m_position,
                      &m_runCount, &m_runValue);
        return m_line.data();
    }
    UINT Length() const { return m_length; }
    LONG Position() const { return m_position; }

private:
    InputStream* m_stream;
    UINT m_length;
    std::vector<BYTE> m_block;
    std::vector<BYTE> m_line;
    LONG m_position;
    BYTE m_runCount = 0;
    BYTE m_runValue = 0;
    bool m_ended = false;
};

}  // namespace

UINT PcxReadAhead(InputStream* stream, BYTE* block, UINT size, LONG position)
{
    // Lines decoded past the end of the data move the position past it too; a stream that
    // cannot be positioned there (or at its very end) has nothing more to give.
    if (stream->Tell() != position) {
        try {
            stream->Seek(position, 0);
        } catch (CFileException* e) {
            e->Delete();
            return 0;
        }
    }
    return stream->ReadChecked(block, size);
}

void PcxDecodeLine(BYTE* dest, const BYTE* block, UINT size, UINT count, LONG* position, LONG blockStart,
                   BYTE* runCount, BYTE* runValue)
{
    UINT used = UINT(*position - blockStart);
    auto take = [&]() -> BYTE { return used < size ? block[used++] : 0; };
    for (UINT i = 0; i < count; ++i) {
        if (*runCount == 0) {
            BYTE v = take();
            if (v >= 0xC0) {
                *runCount = BYTE(v - 0xC0);
                v = take();
            } else {
                *runCount = 1;
            }
            *runValue = v;
        }
        *runCount = BYTE(*runCount - 1);
        dest[i] = *runValue;
    }
    *position = blockStart + LONG(used);
}

void PcxDecoder::Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info)
{
    if (info)
        info->format = ImgFileInfo::kPcx;
    try {
        stream->m_strictRead = 1;
        BYTE raw[128];
        stream->ReadChecked(raw, sizeof raw);
        PcxHeader h;
        h.manufacturer = raw[0];
        h.version = raw[1];
        h.encoding = raw[2];
        h.bitsPerPixel = raw[3];
        h.xMin = Short(raw + 4);
        h.yMin = Short(raw + 6);
        h.xMax = Short(raw + 8);
        h.yMax = Short(raw + 10);
        std::memcpy(h.palette, raw + 16, 48);
        h.planes = raw[65];
        h.bytesPerLine = Short(raw + 66);
        if (h.manufacturer != 10 || !(h.version == 0 || h.version == 2 || h.version == 3 || h.version == 5) ||
            h.encoding != 1)
            throw Img::Exception(Img::kErrorFormat);
        int width = h.xMax - h.xMin + 1, height = h.yMax - h.yMin + 1;
        image->Create(width, height, h.bitsPerPixel * h.planes);

        // A line must hold what the width needs; lines of other layouts are refused.
        int needed = h.bitsPerPixel == 1 ? (width + 7) / 8 : width;
        if (h.bytesPerLine < needed)
            throw Img::Exception(Img::kErrorFormat);
        stream->m_strictRead = 0;
        if (h.planes == 1 && h.bitsPerPixel == 1)
            Read1(image, stream, h);
        else if (h.planes == 4 && h.bitsPerPixel == 1)
            Read4Planes(image, stream, h);
        else if (h.planes == 1 && h.bitsPerPixel == 8)
            Read8(image, stream, h);
        else if (h.planes == 3 && h.bitsPerPixel == 8)
            Read24(image, stream, h);
        else
            throw Img::Exception(Img::kErrorFormat);
        stream->m_strictRead = 1;
    } catch (CFileException* e) {
        e->Delete();
        throw Img::Exception(Img::kErrorFormat);
    }
}

void PcxDecoder::Read1(ImgBitmap* image, InputStream* stream, const PcxHeader& header)
{
    LineSource lines(stream, header);
    UINT copy = lines.Length() < UINT(image->GetBytesPerLine()) ? lines.Length() : UINT(image->GetBytesPerLine());
    for (int y = 0; y < image->GetHeight(); ++y) {
        const BYTE* line = lines.Next();
        if (!line)
            break;
        std::memcpy(image->GetBody()->Row(y), line, copy);
    }
}

void PcxDecoder::Read4Planes(ImgBitmap* image, InputStream* stream, const PcxHeader& header)
{
    LineSource lines(stream, header);
    int bpl = header.bytesPerLine;
    for (int y = 0; y < image->GetHeight(); ++y) {
        const BYTE* line = lines.Next();
        if (!line)
            break;
        BYTE* row = image->GetBody()->Row(y);
        std::memset(row, 0, size_t(image->GetBytesPerLine()));
        for (int x = 0; x < image->GetWidth(); ++x) {
            int value = 0;
            for (int k = 0; k < 4; ++k)
                if (line[k * bpl + x / 8] & (0x80 >> (x % 8)))
                    value |= 1 << k;
            ImgWrite4(row, x, value);
        }
    }
    RGBQUAD table[16];
    for (int i = 0; i < 16; ++i)
        table[i] = RGBQUAD{header.palette[3 * i + 2], header.palette[3 * i + 1], header.palette[3 * i], 0};
    image->SetColorTable(table, 16, 0);
}

void PcxDecoder::Read8(ImgBitmap* image, InputStream* stream, const PcxHeader& header)
{
    LineSource lines(stream, header);
    UINT copy = lines.Length() < UINT(image->GetBytesPerLine()) ? lines.Length() : UINT(image->GetBytesPerLine());
    for (int y = 0; y < image->GetHeight(); ++y) {
        const BYTE* line = lines.Next();
        if (!line)
            break;
        std::memcpy(image->GetBody()->Row(y), line, copy);
    }
    // The marker byte, then 256 colours; colours the file does not hold keep the
    // image's table.
    BYTE palette[769];
    UINT got = PcxReadAhead(stream, palette, sizeof palette, lines.Position());
    int colors = got > 1 ? int(got - 1) / 3 : 0;
    RGBQUAD table[256];
    for (int i = 0; i < colors; ++i)
        table[i] = RGBQUAD{palette[1 + 3 * i + 2], palette[1 + 3 * i + 1], palette[1 + 3 * i], 0};
    if (colors > 0)
        image->SetColorTable(table, colors, 0);
}

void PcxDecoder::Read24(ImgBitmap* image, InputStream* stream, const PcxHeader& header)
{
    LineSource lines(stream, header);
    int bpl = header.bytesPerLine;
    for (int y = 0; y < image->GetHeight(); ++y) {
        const BYTE* line = lines.Next();
        if (!line)
            break;
        BYTE* row = image->GetBody()->Row(y);
        for (int x = 0; x < image->GetWidth(); ++x) {
            row[3 * x] = line[2 * bpl + x];
            row[3 * x + 1] = line[bpl + x];
            row[3 * x + 2] = line[x];
        }
    }
}

UINT PcxEncodeLine(const BYTE* line, UINT count, BYTE* out)
{
    UINT n = 0;
    for (UINT i = 0; i < count;) {
        UINT run = 1;
        while (i + run < count && run < 63 && line[i + run] == line[i])
            ++run;
        if (run == 1 && line[i] < 0xC0) {
            out[n++] = line[i];
        } else {
            out[n++] = BYTE(0xC0 + run);
            out[n++] = line[i];
        }
        i += run;
    }
    return n;
}

namespace {

void PutShort(BYTE* p, int v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

void WriteLine(OutputStream* stream, const BYTE* line, UINT count)
{
    std::vector<BYTE> out(2 * size_t(count) + 2);
    stream->Write(out.data(), PcxEncodeLine(line, count, out.data()));
}

}  // namespace

void PcxEncoder::Write(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info)
{
    if (info)
        info->format = ImgFileInfo::kPcx;
    int bpp = image->GetBitsPerPixel(), width = image->GetWidth(), height = image->GetHeight();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)
        throw Img::Exception(Img::kErrorFormat);
    try {
        BYTE h[128] = {};
        h[0] = 10;
        h[1] = 5;
        h[2] = 1;
        PutShort(h + 8, width - 1);
        PutShort(h + 10, height - 1);
        PutShort(h + 12, 150);
        PutShort(h + 14, 150);
        PutShort(h + 68, 1);
        const RGBQUAD* table = image->GetColorTable();
        switch (bpp) {
        case 1:
            h[3] = 1;
            h[65] = 1;
            PutShort(h + 66, (width + 7) / 8);
            break;
        case 4:
        case 8:
            h[3] = BYTE(bpp == 4 ? 1 : 8);
            h[65] = BYTE(bpp == 4 ? 4 : 1);
            PutShort(h + 66, bpp == 4 ? (width + 7) / 8 : (width + 1) / 2 * 2);
            for (int i = 0; i < 16; ++i) {
                h[16 + 3 * i] = table[i].rgbRed;
                h[16 + 3 * i + 1] = table[i].rgbGreen;
                h[16 + 3 * i + 2] = table[i].rgbBlue;
            }
            break;
        default:
            h[3] = 8;
            h[65] = 3;
            PutShort(h + 66, (width + 1) / 2 * 2);
            break;
        }
        stream->Write(h, sizeof h);
        switch (bpp) {
        case 1: Write1(image, stream); break;
        case 4: Write4(image, stream); break;
        case 8: Write8(image, stream); break;
        default: Write24(image, stream); break;
        }
    } catch (CFileException* e) {
        e->Delete();
        throw Img::Exception(Img::kErrorWrite);
    }
}

void PcxEncoder::Write1(ImgBitmap* image, OutputStream* stream)
{
    UINT bpl = UINT(image->GetWidth() + 7) / 8;
    for (int y = 0; y < image->GetHeight(); ++y)
        WriteLine(stream, image->GetBody()->Row(y), bpl);
}

void PcxEncoder::Write4(ImgBitmap* image, OutputStream* stream)
{
    int width = image->GetWidth();
    int bpl = (width + 7) / 8;
    std::vector<BYTE> line(size_t(bpl) * 4);
    for (int y = 0; y < image->GetHeight(); ++y) {
        std::fill(line.begin(), line.end(), 0);
        const BYTE* row = image->GetBody()->Row(y);
        for (int x = 0; x < width; ++x) {
            int value = ImgRead4(row, x);
            for (int k = 0; k < 4; ++k)
                if (value & (1 << k))
                    line[size_t(k * bpl + x / 8)] |= BYTE(0x80 >> (x % 8));
        }
        WriteLine(stream, line.data(), UINT(line.size()));
    }
}

void PcxEncoder::Write8(ImgBitmap* image, OutputStream* stream)
{
    UINT bpl = UINT(image->GetWidth() + 1) / 2 * 2;
    for (int y = 0; y < image->GetHeight(); ++y)
        WriteLine(stream, image->GetBody()->Row(y), bpl);
    BYTE palette[769];
    palette[0] = 12;
    const RGBQUAD* table = image->GetColorTable();
    for (int i = 0; i < 256; ++i) {
        palette[1 + 3 * i] = table[i].rgbRed;
        palette[1 + 3 * i + 1] = table[i].rgbGreen;
        palette[1 + 3 * i + 2] = table[i].rgbBlue;
    }
    stream->Write(palette, sizeof palette);
}

void PcxEncoder::Write24(ImgBitmap* image, OutputStream* stream)
{
    int width = image->GetWidth();
    int bpl = (width + 1) / 2 * 2;
    std::vector<BYTE> line(size_t(bpl) * 3);
    for (int y = 0; y < image->GetHeight(); ++y) {
        const BYTE* row = image->GetBody()->Row(y);
        for (int x = 0; x < width; ++x) {
            line[size_t(x)] = row[3 * x + 2];
            line[size_t(bpl + x)] = row[3 * x + 1];
            line[size_t(2 * bpl + x)] = row[3 * x];
        }
        WriteLine(stream, line.data(), UINT(line.size()));
    }
}
