// Archives with the extension "ams": a 22-byte header ("AMS" and a zero byte, version,
// header size, directory offset, file length, CRC-32 of everything after the header),
// entry records, and a directory of groups of items (identifier, type, record offset).
// Entry records of type 11 hold a name of 16-bit characters and the entry's data.
// All numbers are little-endian.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/File.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CWideText;

struct AmsHeader {
    BYTE magic[4];
    WORD version;
    DWORD headerSize;
    DWORD directoryOffset;
    DWORD length;
    DWORD crc;

    AmsHeader();
    // The six fields in order; false on a short read or a file error.
    bool Read(CFile& file);
    bool Write(CFile& file) const;
    bool HasMagic() const;
};

struct AmsItem {
    WORD id = 0;
    WORD type = 0;
    DWORD offset = 0;

    bool Read(CFile& file);
    bool Write(CFile& file) const;
};

class AmsGroup {
public:
    // The key holds the identifier in its low 16 bits, the type in its high 16 bits.
    int AddItem(DWORD key, DWORD offset);
    int GetCount() const { return int(m_items.size()); }
    DWORD GetKey(int index) const { return m_items[size_t(index)].key; }
    DWORD GetOffset(int index) const { return m_items[size_t(index)].offset; }

private:
    struct Item {
        DWORD key;
        DWORD offset;
    };
    std::vector<Item> m_items;
};

class AmsDirectory {
public:
    AmsGroup* NewGroup();
    int GetCount() const { return int(m_groups.size()); }
    AmsGroup* GetGroup(int index) const { return m_groups[size_t(index)].get(); }
    void RemoveAll();

    AmsGroup* m_current = nullptr;
    DWORD m_offset = 0;  // the directory offset in use

private:
    std::vector<std::unique_ptr<AmsGroup>> m_groups;
};

class CAmsArchive {
public:
    static const WORD kFileEntry = 11;
    static const DWORD kHeaderSize = 22;

    CAmsArchive();
    virtual ~CAmsArchive();
    CAmsArchive(const CAmsArchive&) = delete;
    CAmsArchive& operator=(const CAmsArchive&) = delete;

    bool Open(LPCSTR path, bool readOnly, bool create);
    bool Close();

    // The first item of the current group with that identifier.
    bool FindEntry(WORD id, DWORD& key, DWORD& offset);
    // Leaves the file at the entry's first data byte.
    bool ReadEntryHeader(WORD id, CWideText* name, DWORD* dataSize);
    bool ExtractEntry(WORD id, LPCSTR destination, bool overwrite);

    bool ReadDirectory(CFile& file);
    bool WriteDirectory(CFile& file);
    bool WriteHeader(CFile& file, bool update);

    int GetMode() const { return m_mode; }
    const AmsHeader& GetHeader() const { return m_header; }
    AmsDirectory& GetDirectory() { return m_directory; }

private:
    std::unique_ptr<CFile> m_file;
    CString m_path;
    int m_mode;  // 0 closed, 1 read-only, 2 read and write
    AmsHeader m_header;
    AmsDirectory m_directory;
};
