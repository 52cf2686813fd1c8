#include "report/Crc32.h"

#include <vector>

#include "platform/mfc/Exception.h"

namespace {

const DWORD kPolynomial = 0x04C11DB7;
const UINT kBlockSize = 10000;

}  // namespace

CCrc32::CCrc32() : m_crc(0), m_table(new DWORD[256])
{
    for (DWORD i = 0; i < 256; ++i) {
        DWORD value = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ kPolynomial : value << 1;
        m_table[i] = value;
    }
}

CCrc32::~CCrc32()
{
    delete[] m_table;
}

bool CCrc32::Update(const BYTE* bytes, DWORD count)
{
    if (!bytes || count == 0)
        return false;
    DWORD crc = m_crc;
    for (DWORD i = 0; i < count; ++i)
        crc = (crc << 8) ^ m_table[((crc >> 24) ^ bytes[i]) & 0xFF];
    m_crc = crc;
    return true;
}

bool CCrc32::UpdateFromFile(CFile& file, DWORD start)
{
    try {
        if (DWORD(file.Seek(LONG(start), CFile::begin)) != start)
            return false;
        std::vector<BYTE> buffer(kBlockSize);
        for (;;) {
            UINT read = file.Read(buffer.data(), kBlockSize);
            if (read == 0)
                return true;
            Update(buffer.data(), read);
        }
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}
