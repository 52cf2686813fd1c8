#include "img/Stream.h"

#include <cstring>

#include "img/Exception.h"

UINT InputStream::ReadChecked(void* buffer, UINT count)
{
    UINT read = Read(buffer, count);
    if (m_strictRead && read < count)
        AfxThrowFileException(CFileException::generic);
    return read;
}

FileInputStream::FileInputStream(const char* fileName) : m_file(nullptr), m_ownsFile(1)
{
    HANDLE handle = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw Img::Exception(Img::kErrorFileMissing);
    m_file = new CFile(handle);
}

FileInputStream::FileInputStream(CFile* file) : m_file(file), m_ownsFile(0)
{
}

FileInputStream::~FileInputStream()
{
    if (!m_ownsFile)
        return;
    try {
        m_file->Close();
    } catch (CFileException* e) {
        e->Delete();
    }
    delete m_file;
}

FileOutputStream::~FileOutputStream()
{
    if (m_ownsFile)
        delete m_file;
}

namespace {

// The position a seek asks for, or throws badSeek (the rejected position is kept).
LONG SeekWithin(LONG& position, LONG size, LONG offset, UINT origin)
{
    long long target;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = (long long)position + offset; break;
    case 2: target = (long long)size + offset; break;
    default: return position;
    }
    position = LONG(target < -0x7FFFFFFFLL ? -0x7FFFFFFFLL : (target > 0x7FFFFFFFLL ? 0x7FFFFFFFLL : target));
    if (target < 0 || target >= size)
        AfxThrowFileException(CFileException::badSeek);
    return position;
}

}  // namespace

LONG MemoryInputStream::Seek(LONG offset, UINT origin)
{
    return SeekWithin(m_position, m_size, offset, origin);
}

UINT MemoryInputStream::Read(void* buffer, UINT count)
{
    // A position left outside by a rejected seek reads nothing.
    if (m_position < 0 || m_position >= m_size)
        return 0;
    if ((unsigned long long)m_position + count >= (unsigned long long)m_size)
        count = UINT(m_size - m_position);
    // An empty read may come with no buffer at all (an empty colour table).
    if (count == 0)
        return 0;
    std::memcpy(buffer, m_buffer + m_position, count);
    m_position += LONG(count);
    return count;
}

LONG MemoryOutputStream::Seek(LONG offset, UINT origin)
{
    return SeekWithin(m_position, m_capacity, offset, origin);
}

void MemoryOutputStream::Write(const void* buffer, UINT count)
{
    if (m_position < 0 || (unsigned long long)m_position + count >= (unsigned long long)m_capacity)
        AfxThrowFileException(CFileException::diskFull);
    std::memcpy(m_buffer + m_position, buffer, count);
    m_position += LONG(count);
}
