#include "report/AmsArchive.h"

#include <cstring>

#include "Communs/Classes/FileHelpers.h"
#include "platform/mfc/Exception.h"
#include "platform/win/Files.h"
#include "report/Crc32.h"
#include "report/WideText.h"

namespace {

const WORD kNewVersion = 100;
const DWORD kRecordHeader = 6;  // record length and name length
const UINT kCopyBlock = 20000;

bool ReadExactly(CFile& file, void* buffer, UINT count)
{
    return file.Read(buffer, count) == count;
}

bool Read16(CFile& file, WORD& value)
{
    BYTE bytes[2];
    if (!ReadExactly(file, bytes, 2))
        return false;
    value = WORD(bytes[0] | (bytes[1] << 8));
    return true;
}

bool Read32(CFile& file, DWORD& value)
{
    BYTE bytes[4];
    if (!ReadExactly(file, bytes, 4))
        return false;
    value = DWORD(bytes[0]) | (DWORD(bytes[1]) << 8) | (DWORD(bytes[2]) << 16) | (DWORD(bytes[3]) << 24);
    return true;
}

void Write16(CFile& file, WORD value)
{
    BYTE bytes[2] = {BYTE(value & 0xFF), BYTE(value >> 8)};
    file.Write(bytes, 2);
}

void Write32(CFile& file, DWORD value)
{
    BYTE bytes[4] = {BYTE(value & 0xFF), BYTE((value >> 8) & 0xFF), BYTE((value >> 16) & 0xFF), BYTE(value >> 24)};
    file.Write(bytes, 4);
}

bool Seek(CFile& file, DWORD offset)
{
    return DWORD(file.Seek(LONG(offset), CFile::begin)) == offset;
}

}  // namespace

// ---------------------------------------------------------------------------
// Header and items

AmsHeader::AmsHeader()
    : magic{'A', 'M', 'S', 0}, version(kNewVersion), headerSize(CAmsArchive::kHeaderSize), directoryOffset(0),
      length(0), crc(0)
{
}

bool AmsHeader::Read(CFile& file)
{
    try {
        return ReadExactly(file, magic, 4) && Read16(file, version) && Read32(file, headerSize) &&
               Read32(file, directoryOffset) && Read32(file, length) && Read32(file, crc);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool AmsHeader::Write(CFile& file) const
{
    try {
        file.Write(magic, 4);
        Write16(file, version);
        Write32(file, headerSize);
        Write32(file, directoryOffset);
        Write32(file, length);
        Write32(file, crc);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool AmsHeader::HasMagic() const
{
    return magic[0] == 'A' && magic[1] == 'M' && magic[2] == 'S' && magic[3] == 0;
}

bool AmsItem::Read(CFile& file)
{
    try {
        return Read16(file, id) && Read16(file, type) && Read32(file, offset);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool AmsItem::Write(CFile& file) const
{
    try {
        Write16(file, id);
        Write16(file, type);
        Write32(file, offset);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

int AmsGroup::AddItem(DWORD key, DWORD offset)
{
    m_items.push_back({key, offset});
    return int(m_items.size()) - 1;
}

AmsGroup* AmsDirectory::NewGroup()
{
    if (m_groups.size() == m_groups.capacity())
        m_groups.reserve(m_groups.size() + 20);
    m_groups.push_back(std::make_unique<AmsGroup>());
    return m_groups.back().get();
}

void AmsDirectory::RemoveAll()
{
    m_groups.clear();
    m_current = nullptr;
}

// ---------------------------------------------------------------------------
// The archive

CAmsArchive::CAmsArchive() : m_mode(0)
{
}

CAmsArchive::~CAmsArchive()
{
    Close();
    m_directory.RemoveAll();
}

bool CAmsArchive::Open(LPCSTR path, bool readOnly, bool create)
{
    if (m_mode != 0)
        Close();
    m_path = path ? path : "";
    m_header = AmsHeader();
    m_directory.RemoveAll();
    auto file = std::make_unique<CFile>();
    try {
        if (FileExists(m_path)) {
            UINT flags = readOnly ? CFile::modeRead | CFile::shareDenyNone
                                  : CFile::modeReadWrite | CFile::shareExclusive;
            if (!file->Open(m_path, flags | CFile::typeBinary))
                return false;
            if (!m_header.Read(*file) || !m_header.HasMagic()) {
                file->Abort();
                return false;
            }
            m_directory.m_offset = m_header.directoryOffset;
            CCrc32 crc;
            if (!crc.UpdateFromFile(*file, kHeaderSize) || crc.GetValue() != m_header.crc) {
                file->Abort();
                return false;
            }
            if (!Seek(*file, m_directory.m_offset) || !ReadDirectory(*file) || !Seek(*file, m_directory.m_offset)) {
                file->Abort();
                m_directory.RemoveAll();
                return false;
            }
        } else {
            if (!create)
                return false;
            if (!file->Open(m_path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive |
                                        CFile::typeBinary))
                return false;
            m_directory.NewGroup();
            if (!WriteHeader(*file, false)) {
                file->Abort();
                m_directory.RemoveAll();
                return false;
            }
            m_directory.m_offset = kHeaderSize;
        }
    } catch (CException* e) {
        e->Delete();
        file->Abort();
        m_directory.RemoveAll();
        return false;
    }
    m_directory.m_current = m_directory.GetCount() > 0 ? m_directory.GetGroup(0) : nullptr;
    m_file = std::move(file);
    m_mode = readOnly ? 1 : 2;
    return true;
}

bool CAmsArchive::Close()
{
    if (m_mode == 0)
        return true;
    if (m_mode == 2) {
        if (!WriteDirectory(*m_file) || !WriteHeader(*m_file, true)) {
            m_file->Abort();
            return false;
        }
    }
    m_file->Abort();
    m_file.reset();
    m_directory.RemoveAll();
    m_mode = 0;
    return true;
}

bool CAmsArchive::ReadDirectory(CFile& file)
{
    try {
        if (!Seek(file, m_directory.m_offset))
            return false;
        WORD groups = 0;
        if (!Read16(file, groups) || groups == 0)
            return false;
        for (WORD g = 0; g < groups; ++g) {
            AmsGroup* group = m_directory.NewGroup();
            WORD items = 0;
            if (!Read16(file, items))
                return false;
            for (WORD i = 0; i < items; ++i) {
                AmsItem item;
                if (!item.Read(file))
                    return false;
                group->AddItem(DWORD(item.id) | (DWORD(item.type) << 16), item.offset);
            }
        }
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool CAmsArchive::WriteDirectory(CFile& file)
{
    if (file.m_hFile == CFile::hFileNull || m_directory.GetCount() == 0)
        return false;
    try {
        if (!Seek(file, m_directory.m_offset))
            return false;
        Write16(file, WORD(m_directory.GetCount()));
        for (int g = 0; g < m_directory.GetCount(); ++g) {
            AmsGroup* group = m_directory.GetGroup(g);
            if (group->GetCount() == 0)
                return false;
            Write16(file, WORD(group->GetCount()));
            for (int i = 0; i < group->GetCount(); ++i) {
                AmsItem item;
                item.id = WORD(group->GetKey(i) & 0xFFFF);
                item.type = WORD(group->GetKey(i) >> 16);
                item.offset = group->GetOffset(i);
                if (!item.Write(file))
                    return false;
            }
        }
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool CAmsArchive::WriteHeader(CFile& file, bool update)
{
    if (file.m_hFile == CFile::hFileNull)
        return false;
    try {
        if (update) {
            file.Flush();
            CCrc32 crc;
            if (!crc.UpdateFromFile(file, kHeaderSize))
                return false;
            m_header.directoryOffset = m_directory.m_offset;
            m_header.crc = crc.GetValue();
            m_header.length = file.GetLength();
        }
        if (!Seek(file, 0))
            return false;
        return m_header.Write(file);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool CAmsArchive::FindEntry(WORD id, DWORD& key, DWORD& offset)
{
    AmsGroup* group = m_directory.m_current;
    if (!group)
        return false;
    for (int i = 0; i < group->GetCount(); ++i) {
        if (WORD(group->GetKey(i) & 0xFFFF) == id) {
            key = group->GetKey(i);
            offset = group->GetOffset(i);
            return true;
        }
    }
    return false;
}

bool CAmsArchive::ReadEntryHeader(WORD id, CWideText* name, DWORD* dataSize)
{
    if (m_mode == 0)
        return false;
    DWORD key = 0;
    DWORD offset = 0;
    if (!FindEntry(id, key, offset) || WORD(key >> 16) != kFileEntry)
        return false;
    try {
        CFile& file = *m_file;
        DWORD recordLength = 0;
        WORD nameLength = 0;
        if (!Seek(file, offset) || !Read32(file, recordLength) || !Read16(file, nameLength))
            return false;
        // A record shorter than its own header and name would give a data size that
        // wraps round to almost 4 GB.
        if (recordLength < kRecordHeader + 2 * DWORD(nameLength))
            return false;
        if (nameLength > 0) {
            std::vector<BYTE> bytes(2 * size_t(nameLength));
            if (!ReadExactly(file, bytes.data(), UINT(bytes.size())))
                return false;
            if (name) {
                std::vector<WCHAR> chars(nameLength);
                for (size_t i = 0; i < chars.size(); ++i)
                    chars[i] = WCHAR(bytes[2 * i] | (bytes[2 * i + 1] << 8));
                name->Assign(chars.data(), int(chars.size()));
            }
        } else if (name) {
            name->Assign(nullptr, 0);
        }
        if (dataSize)
            *dataSize = recordLength - 2 * DWORD(nameLength) - kRecordHeader;
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool CAmsArchive::ExtractEntry(WORD id, LPCSTR destination, bool overwrite)
{
    if (!destination)
        return false;
    bool exists = FileExists(destination);
    if (!overwrite && exists)
        return false;
    if (exists)
        SetFileAttributesA(destination, FILE_ATTRIBUTE_NORMAL);
    DWORD size = 0;
    if (!ReadEntryHeader(id, nullptr, &size))
        return false;
    CFile target;
    std::vector<BYTE> buffer(kCopyBlock);
    try {
        if (!target.Open(destination, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
            return false;
        DWORD left = size;
        while (left > 0) {
            UINT block = left < kCopyBlock ? UINT(left) : kCopyBlock;
            UINT read = m_file->Read(buffer.data(), block);
            if (read < block) {
                target.Close();
                return false;
            }
            target.Write(buffer.data(), block);
            left -= block;
        }
        target.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        target.Abort();
        return false;
    }
}
