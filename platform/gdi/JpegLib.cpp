#include "platform/gdi/JpegLib.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include <jerror.h>

namespace {

const size_t kBufferSize = 4096;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char* message;
};

void OnErrorExit(j_common_ptr cinfo)
{
    ErrorManager* error = reinterpret_cast<ErrorManager*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::snprintf(error->message, 200, "%s", text);
    std::longjmp(error->jump, 1);
}

void OnOutputMessage(j_common_ptr)
{
}

void SetUpErrors(ErrorManager* error, char* message)
{
    jpeg_std_error(&error->pub);
    error->pub.error_exit = OnErrorExit;
    error->pub.output_message = OnOutputMessage;
    error->message = message;
}

}  // namespace

struct CJpegReader::Source {
    jpeg_source_mgr pub;
    ReadFunction read;
    void* context;
    JOCTET buffer[kBufferSize];
    bool startOfFile;
};

struct CJpegWriter::Destination {
    jpeg_destination_mgr pub;
    WriteFunction write;
    FlushFunction flush;
    void* context;
    JOCTET buffer[kBufferSize];
};

namespace {

void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<CJpegReader::Source*>(cinfo->src)->startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    CJpegReader::Source* source = reinterpret_cast<CJpegReader::Source*>(cinfo->src);
    long count = source->read(source->context, source->buffer, kBufferSize);
    if (count < 0)
        ERREXIT(cinfo, JERR_INPUT_EMPTY);
    if (count == 0) {
        if (source->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // The data ends early: an end-of-image marker lets the library finish.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = size_t(count);
    source->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr* source = cinfo->src;
    if (count <= 0)
        return;
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr)
{
}

void InitDestination(j_compress_ptr cinfo)
{
    CJpegWriter::Destination* d = reinterpret_cast<CJpegWriter::Destination*>(cinfo->dest);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = kBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    CJpegWriter::Destination* d = reinterpret_cast<CJpegWriter::Destination*>(cinfo->dest);
    if (!d->write(d->context, d->buffer, kBufferSize))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = kBufferSize;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    CJpegWriter::Destination* d = reinterpret_cast<CJpegWriter::Destination*>(cinfo->dest);
    size_t count = kBufferSize - d->pub.free_in_buffer;
    if (count != 0) {
        if (!d->write(d->context, d->buffer, count))
            ERREXIT(cinfo, JERR_FILE_WRITE);
        if (d->flush)
            d->flush(d->context);
    }
}

}  // namespace

// The library object is destroyed where its error is caught, as the error exit leaves
// it unusable.
#define JPEG_GUARD(cinfo)                                         \
    if (!m_open || m_failed)                                      \
        return false;                                             \
    if (setjmp(reinterpret_cast<ErrorManager*>(m_error)->jump)) { \
        m_failed = true;                                          \
        Close();                                                  \
        return false;                                             \
    }

CJpegReader::CJpegReader()
    : m_cinfo(new jpeg_decompress_struct), m_error(new ErrorManager), m_source(new Source)
{
}

CJpegReader::~CJpegReader()
{
    Close();
    delete static_cast<jpeg_decompress_struct*>(m_cinfo);
    delete static_cast<ErrorManager*>(m_error);
    delete m_source;
}

void CJpegReader::Close()
{
    if (m_open)
        jpeg_destroy_decompress(static_cast<jpeg_decompress_struct*>(m_cinfo));
    m_open = false;
}

bool CJpegReader::Open(ReadFunction read, void* context, long memoryLimit)
{
    Close();
    m_failed = false;
    jpeg_decompress_struct* cinfo = static_cast<jpeg_decompress_struct*>(m_cinfo);
    ErrorManager* error = static_cast<ErrorManager*>(m_error);
    SetUpErrors(error, m_message);
    cinfo->err = &error->pub;
    if (setjmp(error->jump)) {
        m_failed = true;
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    m_open = true;
    cinfo->mem->max_memory_to_use = memoryLimit;
    m_source->read = read;
    m_source->context = context;
    m_source->startOfFile = true;
    m_source->pub.init_source = InitSource;
    m_source->pub.fill_input_buffer = FillInputBuffer;
    m_source->pub.skip_input_data = SkipInputData;
    m_source->pub.resync_to_restart = jpeg_resync_to_restart;
    m_source->pub.term_source = TermSource;
    m_source->pub.bytes_in_buffer = 0;
    m_source->pub.next_input_byte = nullptr;
    cinfo->src = &m_source->pub;
    return true;
}

bool CJpegReader::ReadHeader()
{
    JPEG_GUARD(m_cinfo);
    jpeg_read_header(static_cast<jpeg_decompress_struct*>(m_cinfo), TRUE);
    return true;
}

bool CJpegReader::SetOutputBgr(bool fourthByte)
{
    if (!m_open || m_failed)
        return false;
    // The library's own BGR forms spare a pass over every pixel.
    static_cast<jpeg_decompress_struct*>(m_cinfo)->out_color_space = fourthByte ? JCS_EXT_BGRX : JCS_EXT_BGR;
    return true;
}

bool CJpegReader::Start(std::uint32_t* width, std::uint32_t* height, int* components)
{
    JPEG_GUARD(m_cinfo);
    jpeg_decompress_struct* cinfo = static_cast<jpeg_decompress_struct*>(m_cinfo);
    jpeg_start_decompress(cinfo);
    *width = cinfo->output_width;
    *height = cinfo->output_height;
    *components = cinfo->output_components;
    return true;
}

bool CJpegReader::ReadScanline(std::uint8_t* row)
{
    JPEG_GUARD(m_cinfo);
    JSAMPROW rows[1] = {row};
    jpeg_read_scanlines(static_cast<jpeg_decompress_struct*>(m_cinfo), rows, 1);
    return true;
}

std::uint32_t CJpegReader::OutputScanline() const
{
    if (!m_open)
        return 0;
    return static_cast<jpeg_decompress_struct*>(m_cinfo)->output_scanline;
}

bool CJpegReader::Finish()
{
    JPEG_GUARD(m_cinfo);
    jpeg_finish_decompress(static_cast<jpeg_decompress_struct*>(m_cinfo));
    return true;
}

CJpegWriter::CJpegWriter()
    : m_cinfo(new jpeg_compress_struct), m_error(new ErrorManager), m_destination(new Destination)
{
}

CJpegWriter::~CJpegWriter()
{
    Close();
    delete static_cast<jpeg_compress_struct*>(m_cinfo);
    delete static_cast<ErrorManager*>(m_error);
    delete m_destination;
}

void CJpegWriter::Close()
{
    if (m_open)
        jpeg_destroy_compress(static_cast<jpeg_compress_struct*>(m_cinfo));
    m_open = false;
}

bool CJpegWriter::Open(WriteFunction write, FlushFunction flush, void* context)
{
    Close();
    m_failed = false;
    jpeg_compress_struct* cinfo = static_cast<jpeg_compress_struct*>(m_cinfo);
    ErrorManager* error = static_cast<ErrorManager*>(m_error);
    SetUpErrors(error, m_message);
    cinfo->err = &error->pub;
    if (setjmp(error->jump)) {
        m_failed = true;
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    m_open = true;
    m_destination->write = write;
    m_destination->flush = flush;
    m_destination->context = context;
    m_destination->pub.init_destination = InitDestination;
    m_destination->pub.empty_output_buffer = EmptyOutputBuffer;
    m_destination->pub.term_destination = TermDestination;
    cinfo->dest = &m_destination->pub;
    return true;
}

bool CJpegWriter::Start(std::uint32_t width, std::uint32_t height, int quality)
{
    JPEG_GUARD(m_cinfo);
    jpeg_compress_struct* cinfo = static_cast<jpeg_compress_struct*>(m_cinfo);
    cinfo->image_width = width;
    cinfo->image_height = height;
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    return true;
}

std::uint32_t CJpegWriter::NextScanline() const
{
    if (!m_open)
        return 0;
    return static_cast<jpeg_compress_struct*>(m_cinfo)->next_scanline;
}

bool CJpegWriter::WriteScanline(const std::uint8_t* row)
{
    JPEG_GUARD(m_cinfo);
    JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
    jpeg_write_scanlines(static_cast<jpeg_compress_struct*>(m_cinfo), rows, 1);
    return true;
}

bool CJpegWriter::Finish()
{
    JPEG_GUARD(m_cinfo);
    jpeg_finish_compress(static_cast<jpeg_compress_struct*>(m_cinfo));
    return true;
}
