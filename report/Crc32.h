// The archive checksum: CRC-32 with the polynomial 0x04C11DB7, most significant bit
// first, register starting at 0, no final inversion ("abc" gives 0x2C17398C).
#pragma once

#include "platform/mfc/File.h"
#include "platform/win/WinTypes.h"

class CCrc32 {
public:
    CCrc32();
    ~CCrc32();
    CCrc32(const CCrc32&) = delete;
    CCrc32& operator=(const CCrc32&) = delete;

    // False without change for no bytes.
    bool Update(const BYTE* bytes, DWORD count);
    // Everything from the offset to the end of the file; false when the file cannot be
    // positioned there or a read fails.
    bool UpdateFromFile(CFile& file, DWORD start);

    DWORD GetValue() const { return m_crc; }
    void Reset() { m_crc = 0; }

private:
    DWORD m_crc;
    DWORD* m_table;  // 256 entries, owned
};
