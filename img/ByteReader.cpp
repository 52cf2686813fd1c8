#include "img/ByteReader.h"

#include <cstring>

ImgByteReader::ImgByteReader(InputStream* stream) : m_stream(stream), m_start(stream->Tell())
{
}

ImgByteReader::~ImgByteReader()
{
    try {
        Finish();
    } catch (CFileException* e) {
        e->Delete();
    }
}

bool ImgByteReader::Refill()
{
    m_taken += LONG(m_end);
    m_next = 0;
    m_end = m_stream->Read(m_buffer, sizeof m_buffer);
    return m_end > 0;
}

bool ImgByteReader::Missing()
{
    if (m_stream->m_strictRead)
        AfxThrowFileException(CFileException::generic);
    return false;
}

UINT ImgByteReader::Take(void* buffer, UINT count)
{
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_next == m_end && !Refill()) {
            Missing();
            break;
        }
        UINT n = m_end - m_next;
        if (n > count - done)
            n = count - done;
        std::memcpy(out + done, m_buffer + m_next, n);
        m_next += n;
        done += n;
    }
    return done;
}

void ImgByteReader::Need(void* buffer, UINT count)
{
    if (Take(buffer, count) < count)
        AfxThrowFileException(CFileException::generic);
}

BYTE ImgByteReader::NeedByte()
{
    BYTE b = 0;
    if (!Get(&b))
        AfxThrowFileException(CFileException::generic);
    return b;
}

void ImgByteReader::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    LONG position = m_start + m_taken + LONG(m_next);
    if (m_stream->Tell() != position)
        m_stream->Seek(position, 0);
}
