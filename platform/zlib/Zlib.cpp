#include "platform/zlib/Zlib.h"

#include <zlib.h>

struct CZlibStream::Record {
    z_stream stream;
};

CZlibStream::CZlibStream() : m_record(new Record())
{
    // Null allocation functions and opaque pointer: the library's defaults.
    m_record->stream.zalloc = Z_NULL;
    m_record->stream.zfree = Z_NULL;
    m_record->stream.opaque = Z_NULL;
}

CZlibStream::~CZlibStream()
{
    End();
}

int CZlibStream::InitDeflate(int level, const char* version)
{
    End();
    int result = deflateInit_(&m_record->stream, level, version, int(sizeof(z_stream)));
    if (result == Z_OK)
        m_running = 1;
    return result;
}

int CZlibStream::InitInflate(const char* version)
{
    End();
    int result = inflateInit_(&m_record->stream, version, int(sizeof(z_stream)));
    if (result == Z_OK)
        m_running = 2;
    return result;
}

int CZlibStream::Step(bool finish)
{
    int flush = finish ? Z_FINISH : Z_NO_FLUSH;
    if (m_running == 1)
        return deflate(&m_record->stream, flush);
    if (m_running == 2)
        return inflate(&m_record->stream, flush);
    return Z_STREAM_ERROR;
}

int CZlibStream::End()
{
    int result = Z_OK;
    if (m_running == 1)
        result = deflateEnd(&m_record->stream);
    else if (m_running == 2)
        result = inflateEnd(&m_record->stream);
    m_running = 0;
    return result;
}

void CZlibStream::SetInput(const BYTE* data, UINT count)
{
    m_record->stream.next_in = const_cast<Bytef*>(data);
    m_record->stream.avail_in = count;
}

UINT CZlibStream::GetAvailableInput() const
{
    return m_record->stream.avail_in;
}

void CZlibStream::SetOutput(BYTE* data, UINT count)
{
    m_record->stream.next_out = data;
    m_record->stream.avail_out = count;
}

UINT CZlibStream::GetAvailableOutput() const
{
    return m_record->stream.avail_out;
}

DWORD CZlibStream::GetTotalIn() const
{
    return DWORD(m_record->stream.total_in);
}
