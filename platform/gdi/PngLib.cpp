#include "platform/gdi/PngLib.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

// Each call that enters the library sets its jump point first; the error handler jumps
// there, and the call answers false. No object with a destructor lives in these frames.
#define PNG_GUARD(png)             \
    if (!(png) || m_failed)        \
        return false;              \
    if (setjmp(png_jmpbuf(png))) { \
        m_failed = true;           \
        return false;              \
    }

namespace {

void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp)
{
}

void OnRead(png_structp png, png_bytep data, size_t length)
{
    CPngReader* reader = static_cast<CPngReader*>(png_get_io_ptr(png));
    if (!reader->Deliver(data, length))
        png_error(png, "read Error");
}

void OnWrite(png_structp png, png_bytep data, size_t length)
{
    CPngWriter* writer = static_cast<CPngWriter*>(png_get_io_ptr(png));
    if (!writer->Emit(data, length))
        png_error(png, "Write Error");
}

void OnFlush(png_structp png)
{
    if (CPngWriter* writer = static_cast<CPngWriter*>(png_get_io_ptr(png)))
        writer->FlushOut();
}

}  // namespace

CPngReader::~CPngReader()
{
    Close();
}

void CPngReader::Close()
{
    if (m_png) {
        png_structp png = static_cast<png_structp>(m_png);
        png_infop info = static_cast<png_infop>(m_info);
        png_infop endInfo = static_cast<png_infop>(m_endInfo);
        png_destroy_read_struct(&png, info ? &info : nullptr, endInfo ? &endInfo : nullptr);
    }
    m_png = m_info = m_endInfo = nullptr;
}

bool CPngReader::Open(ReadFunction read, void* context)
{
    Close();
    m_failed = false;
    m_read = read;
    m_context = context;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    m_png = png;
    m_info = png_create_info_struct(png);
    m_endInfo = png_create_info_struct(png);
    if (!m_info || !m_endInfo)
        return false;
    PNG_GUARD(png);
    png_set_read_fn(png, this, OnRead);
    // A chunk claims its length before its data arrives, and the library sets memory aside
    // for it first: the text, profile and other variable-length chunks that no picture
    // needs are skipped unread, and no chunk gets more than 8 MB, so that a short damaged
    // file cannot make the library take memory it will never fill.
    static const png_byte kIgnored[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnored, 8);
    png_set_chunk_malloc_max(png, 8000000);
    return true;
}

bool CPngReader::ReadInfo(PngHeader* header)
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    PNG_GUARD(png);
    png_read_info(png, info);
    png_uint_32 width, height;
    int bitDepth, colorType, interlace;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    header->width = width;
    header->height = height;
    header->bitDepth = bitDepth;
    header->colorType = colorType;
    header->interlace = interlace;
    return true;
}

bool CPngReader::SetStrip16()
{
    png_structp png = static_cast<png_structp>(m_png);
    PNG_GUARD(png);
    png_set_strip_16(png);
    return true;
}

bool CPngReader::SetBgr()
{
    png_structp png = static_cast<png_structp>(m_png);
    PNG_GUARD(png);
    png_set_bgr(png);
    return true;
}

bool CPngReader::SetFillerAfter(BYTE filler)
{
    png_structp png = static_cast<png_structp>(m_png);
    PNG_GUARD(png);
    png_set_filler(png, filler, PNG_FILLER_AFTER);
    return true;
}

bool CPngReader::SetStripAlpha()
{
    png_structp png = static_cast<png_structp>(m_png);
    PNG_GUARD(png);
    png_set_strip_alpha(png);
    return true;
}

bool CPngReader::SetBackground(WORD red, WORD green, WORD blue)
{
    png_structp png = static_cast<png_structp>(m_png);
    PNG_GUARD(png);
    png_color_16 background;
    std::memset(&background, 0, sizeof background);
    background.red = red;
    background.green = green;
    background.blue = blue;
    png_set_background(png, &background, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    return true;
}

bool CPngReader::SetQuantize(const PngColor* palette, int count)
{
    png_structp png = static_cast<png_structp>(m_png);
    if (count < 1 || count > 256)
        return false;
    // The library keeps the palette's address until the rows are read.
    std::memcpy(m_quantizePalette, palette, size_t(count) * sizeof(PngColor));
    PNG_GUARD(png);
    static_assert(sizeof(png_color) == sizeof(PngColor), "same layout as the library's palette colour");
    png_set_quantize(png, reinterpret_cast<png_colorp>(m_quantizePalette), count, count, nullptr, 0);
    return true;
}

bool CPngReader::SetInterlaceHandling(int* passes)
{
    png_structp png = static_cast<png_structp>(m_png);
    PNG_GUARD(png);
    *passes = png_set_interlace_handling(png);
    return true;
}

bool CPngReader::UpdateInfo()
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    PNG_GUARD(png);
    png_read_update_info(png, info);
    return true;
}

bool CPngReader::GetRowBytes(size_t* bytes)
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    PNG_GUARD(png);
    *bytes = png_get_rowbytes(png, info);
    return true;
}

bool CPngReader::GetPalette(PngColor* entries, int* count)
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    PNG_GUARD(png);
    png_colorp palette = nullptr;
    int n = 0;
    *count = 0;
    if (png_get_PLTE(png, info, &palette, &n) & PNG_INFO_PLTE) {
        if (n > 256)
            n = 256;
        for (int i = 0; i < n; ++i)
            entries[i] = PngColor{palette[i].red, palette[i].green, palette[i].blue};
        *count = n;
    }
    return true;
}

bool CPngReader::GetTransparency(PngTransparency* transparency)
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    PNG_GUARD(png);
    png_bytep alphas = nullptr;
    int n = 0;
    png_color_16p color = nullptr;
    if (!(png_get_tRNS(png, info, &alphas, &n, &color) & PNG_INFO_tRNS))
        return false;
    std::memset(transparency, 0, sizeof *transparency);
    if (alphas && n > 0) {
        if (n > 256)
            n = 256;
        std::memcpy(transparency->alphas, alphas, size_t(n));
        transparency->alphaCount = n;
    }
    if (color) {
        transparency->red = color->red;
        transparency->green = color->green;
        transparency->blue = color->blue;
        transparency->grey = color->gray;
    }
    return true;
}

bool CPngReader::ReadRow(BYTE* row)
{
    png_structp png = static_cast<png_structp>(m_png);
    PNG_GUARD(png);
    png_read_row(png, row, nullptr);
    return true;
}

bool CPngReader::ReadEnd()
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop endInfo = static_cast<png_infop>(m_endInfo);
    PNG_GUARD(png);
    png_read_end(png, endInfo);
    return true;
}

CPngWriter::~CPngWriter()
{
    Close();
}

void CPngWriter::Close()
{
    if (m_png) {
        png_structp png = static_cast<png_structp>(m_png);
        png_infop info = static_cast<png_infop>(m_info);
        png_destroy_write_struct(&png, info ? &info : nullptr);
    }
    m_png = m_info = nullptr;
}

bool CPngWriter::Open(WriteFunction write, FlushFunction flush, void* context)
{
    Close();
    m_failed = false;
    m_write = write;
    m_flush = flush;
    m_context = context;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    m_png = png;
    m_info = png_create_info_struct(png);
    if (!m_info)
        return false;
    PNG_GUARD(png);
    png_set_write_fn(png, this, OnWrite, OnFlush);
    return true;
}

bool CPngWriter::SetHeader(DWORD width, DWORD height, int bitDepth, int colorType)
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    PNG_GUARD(png);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    return true;
}

bool CPngWriter::SetPalette(const PngColor* entries, int count)
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    if (count > 256)
        count = 256;
    PNG_GUARD(png);
    png_color palette[256];
    for (int i = 0; i < count; ++i) {
        palette[i].red = entries[i].red;
        palette[i].green = entries[i].green;
        palette[i].blue = entries[i].blue;
    }
    png_set_PLTE(png, info, palette, count);
    return true;
}

bool CPngWriter::SetTransparency(const BYTE* alphas, int count)
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    PNG_GUARD(png);
    png_set_tRNS(png, info, alphas, count, nullptr);
    return true;
}

bool CPngWriter::WriteInfo()
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    PNG_GUARD(png);
    png_write_info(png, info);
    return true;
}

bool CPngWriter::SetBgr()
{
    png_structp png = static_cast<png_structp>(m_png);
    PNG_GUARD(png);
    png_set_bgr(png);
    return true;
}

bool CPngWriter::WriteRow(const BYTE* row)
{
    png_structp png = static_cast<png_structp>(m_png);
    PNG_GUARD(png);
    png_write_row(png, row);
    return true;
}

bool CPngWriter::WriteEnd()
{
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    PNG_GUARD(png);
    png_write_end(png, info);
    return true;
}
