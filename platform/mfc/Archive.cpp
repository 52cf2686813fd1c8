#include "platform/mfc/Archive.h"

#include <cstring>
#include <string>

#include "platform/mfc/File.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
// Longest class name accepted on loading.
constexpr WORD kMaxClassName = 64;

}  // namespace

void AfxThrowArchiveException(int cause, LPCSTR archiveName)
{
    throw new CArchiveException(cause, archiveName);
}

CObject* ArchiveReadObject(CArchive& ar, const CRuntimeClass* requested)
{
    return ar.ReadObject(requested);
}

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_pFile(file), m_nMode(mode), m_bufferSize(bufferSize < 128 ? 128 : size_t(bufferSize))
{
    // The class library lets the caller lend a buffer; ours is always our own.
    (void)buffer;
    if (IsStoring())
        m_buffer.reserve(m_bufferSize);
    else
        m_loadArray.push_back({nullptr, false, 0});  // index 0 is the null object
}

CArchive::~CArchive()
{
    if (m_closed || !m_pFile)
        return;
    if (m_nMode & bNoFlushOnDelete) {
        Abort();
        return;
    }
    try {
        Close();
    } catch (CException* e) {
        // A destructor cannot report; the caller who cares calls Close.
        e->Delete();
    }
}

void CArchive::Flush()
{
    if (m_closed || !m_pFile)
        return;
    if (IsStoring()) {
        if (!m_buffer.empty()) {
            std::vector<BYTE> pending;
            pending.swap(m_buffer);
            m_buffer.reserve(m_bufferSize);
            m_pFile->Write(pending.data(), UINT(pending.size()));
        }
    } else {
        size_t unread = m_buffer.size() - m_bufferPos;
        m_buffer.clear();
        m_bufferPos = 0;
        if (unread)
            m_pFile->Seek(-LONG(unread), CFile::current);
    }
}

void CArchive::Close()
{
    if (m_closed)
        return;
    Flush();
    m_closed = true;
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_buffer.clear();
    m_bufferPos = 0;
    m_closed = true;
    m_pFile = nullptr;
}

void CArchive::RequireStoring()
{
    if (IsLoading())
        Throw(CArchiveException::readOnly);
    if (m_closed)
        Throw(CArchiveException::generic);
}

void CArchive::RequireLoading()
{
    if (IsStoring())
        Throw(CArchiveException::writeOnly);
    if (m_closed)
        Throw(CArchiveException::generic);
}

void CArchive::Throw(int cause) const
{
    CString name;
    if (m_pFile)
        name = m_pFile->GetFilePath();
    AfxThrowArchiveException(cause, name.IsEmpty() ? nullptr : LPCSTR(name));
}

void CArchive::Write(const void* buffer, UINT count)
{
    RequireStoring();
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    if (m_buffer.size() >= m_bufferSize)
        Flush();
}

void CArchive::FillBuffer()
{
    m_buffer.resize(m_bufferSize);
    m_bufferPos = 0;
    UINT got = m_pFile->Read(m_buffer.data(), UINT(m_bufferSize));
    m_buffer.resize(got);
}

UINT CArchive::Read(void* buffer, UINT count)
{
    RequireLoading();
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_bufferPos == m_buffer.size()) {
            FillBuffer();
            if (m_buffer.empty())
                break;
        }
        size_t take = m_buffer.size() - m_bufferPos;
        if (take > count - done)
            take = count - done;
        std::memcpy(out + done, m_buffer.data() + m_bufferPos, take);
        m_bufferPos += take;
        done += UINT(take);
    }
    return done;
}

void CArchive::ReadExact(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        Throw(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(BYTE value)
{
    Write(&value, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD value)
{
    BYTE bytes[2] = {BYTE(value), BYTE(value >> 8)};
    Write(bytes, 2);
    return *this;
}

CArchive& CArchive::operator<<(DWORD value)
{
    BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    Write(bytes, 4);
    return *this;
}

CArchive& CArchive::operator<<(ULONGLONG value)
{
    BYTE bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = BYTE(value >> (8 * i));
    Write(bytes, 8);
    return *this;
}

CArchive& CArchive::operator<<(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, 4);
    return *this << bits;
}

CArchive& CArchive::operator<<(double value)
{
    ULONGLONG bits;
    std::memcpy(&bits, &value, 8);
    return *this << bits;
}

CArchive& CArchive::operator>>(BYTE& value)
{
    ReadExact(&value, 1);
    return *this;
}

CArchive& CArchive::operator>>(char& value)
{
    BYTE b;
    *this >> b;
    value = char(b);
    return *this;
}

CArchive& CArchive::operator>>(WORD& value)
{
    BYTE bytes[2];
    ReadExact(bytes, 2);
    value = WORD(bytes[0] | (bytes[1] << 8));
    return *this;
}

CArchive& CArchive::operator>>(short& value)
{
    WORD w;
    *this >> w;
    value = short(w);
    return *this;
}

CArchive& CArchive::operator>>(DWORD& value)
{
    BYTE bytes[4];
    ReadExact(bytes, 4);
    value = DWORD(bytes[0]) | (DWORD(bytes[1]) << 8) | (DWORD(bytes[2]) << 16) | (DWORD(bytes[3]) << 24);
    return *this;
}

CArchive& CArchive::operator>>(LONG& value)
{
    DWORD d;
    *this >> d;
    value = LONG(d);
    return *this;
}

CArchive& CArchive::operator>>(ULONGLONG& value)
{
    BYTE bytes[8];
    ReadExact(bytes, 8);
    value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return *this;
}

CArchive& CArchive::operator>>(LONGLONG& value)
{
    ULONGLONG u;
    *this >> u;
    value = LONGLONG(u);
    return *this;
}

CArchive& CArchive::operator>>(float& value)
{
    DWORD bits;
    *this >> bits;
    std::memcpy(&value, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& value)
{
    ULONGLONG bits;
    *this >> bits;
    std::memcpy(&value, &bits, 8);
    return *this;
}

void CArchive::WriteCount(DWORD count)
{
    if (count < 0xFFFF) {
        *this << WORD(count);
    } else {
        *this << WORD(0xFFFF);
        *this << count;
    }
}

DWORD CArchive::ReadCount()
{
    WORD w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD d;
    *this >> d;
    return d;
}

void CArchive::WriteString(const CString& text)
{
    DWORD length = DWORD(text.GetLength());
    if (length < 255) {
        *this << BYTE(length);
    } else if (length < 0xFFFE) {
        *this << BYTE(0xFF);
        *this << WORD(length);
    } else {
        *this << BYTE(0xFF);
        *this << WORD(0xFFFF);
        *this << length;
    }
    Write(text.GetString(), length);
}

void CArchive::ReadString(CString& text)
{
    BYTE b;
    *this >> b;
    DWORD length = b;
    if (b == 0xFF) {
        WORD w;
        *this >> w;
        if (w == 0xFFFE)  // marks a string of wide characters, which this program never writes
            Throw(CArchiveException::generic);
        length = w;
        if (w == 0xFFFF)
            *this >> length;
    }
    // Read in pieces: a damaged length must not allocate more than the file holds.
    std::string bytes;
    char chunk[4096];
    while (length > 0) {
        UINT take = length < sizeof chunk ? UINT(length) : UINT(sizeof chunk);
        ReadExact(chunk, take);
        bytes.append(chunk, take);
        length -= take;
    }
    text = bytes;
}

DWORD CArchive::NextIndex()
{
    if (m_nMapCount >= kMaxMapCount)
        Throw(CArchiveException::badIndex);
    return m_nMapCount++;
}

void CArchive::MapNext(const void* pointer)
{
    m_storeMap[pointer] = NextIndex();
}

void CArchive::WriteClass(const CRuntimeClass* runtimeClass)
{
    RequireStoring();
    if (!runtimeClass || runtimeClass->m_wSchema == 0xFFFF)
        Throw(CArchiveException::badClass);  // the class could never be read back
    auto seen = m_storeMap.find(runtimeClass);
    if (seen != m_storeMap.end()) {
        if (seen->second < kBigObjectTag) {
            *this << WORD(kClassTag | seen->second);
        } else {
            *this << kBigObjectTag;
            *this << DWORD(kBigClassTag | seen->second);
        }
        return;
    }
    size_t length = std::strlen(runtimeClass->m_lpszClassName);
    *this << kNewClassTag;
    *this << WORD(runtimeClass->m_wSchema & ~VERSIONABLE_SCHEMA);
    *this << WORD(length);
    Write(runtimeClass->m_lpszClassName, UINT(length));
    MapNext(runtimeClass);
}

void CArchive::WriteObject(const CObject* object)
{
    RequireStoring();
    if (!object) {
        *this << kNullTag;
        return;
    }
    auto seen = m_storeMap.find(object);
    if (seen != m_storeMap.end()) {
        if (seen->second < kBigObjectTag) {
            *this << WORD(seen->second);
        } else {
            *this << kBigObjectTag;
            *this << seen->second;
        }
        return;
    }
    WriteClass(object->GetRuntimeClass());
    MapNext(object);
    const_cast<CObject*>(object)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag)
{
    RequireLoading();
    WORD tag;
    *this >> tag;
    DWORD index;
    if (tag == kBigObjectTag)
        *this >> index;
    else
        index = (DWORD(tag & kClassTag) << 16) | (tag & ~kClassTag);

    CRuntimeClass* runtimeClass;
    UINT storedSchema;
    if (tag == kNewClassTag) {
        WORD wSchema, length;
        *this >> wSchema >> length;
        if (length == 0 || length >= kMaxClassName)
            Throw(CArchiveException::badClass);
        char name[kMaxClassName];
        ReadExact(name, length);
        name[length] = 0;
        runtimeClass = CRuntimeClass::FromName(name);
        if (!runtimeClass)
            Throw(CArchiveException::badClass);
        if (!(runtimeClass->m_wSchema & VERSIONABLE_SCHEMA) && runtimeClass->m_wSchema != wSchema)
            Throw(CArchiveException::badSchema);
        storedSchema = wSchema;
        if (m_loadArray.size() >= kMaxMapCount)
            Throw(CArchiveException::badIndex);
        m_loadArray.push_back({runtimeClass, true, storedSchema});
    } else if (index & kBigClassTag) {
        DWORD classIndex = index & ~kBigClassTag;
        if (classIndex == 0 || classIndex >= m_loadArray.size() || !m_loadArray[classIndex].isClass)
            Throw(CArchiveException::badIndex);
        runtimeClass = static_cast<CRuntimeClass*>(m_loadArray[classIndex].pointer);
        storedSchema = m_loadArray[classIndex].schema;
    } else {
        // A reference to an object already read (or null): no class follows.
        if (!objectTag)
            Throw(CArchiveException::badIndex);
        *objectTag = index;
        return nullptr;
    }
    if (requested && !runtimeClass->IsDerivedFrom(requested))
        Throw(CArchiveException::badClass);
    if (schema)
        *schema = storedSchema;
    if (objectTag)
        *objectTag = 0;
    return runtimeClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    UINT schema = 0;
    DWORD objectTag = 0;
    CRuntimeClass* runtimeClass = ReadClass(requested, &schema, &objectTag);
    if (!runtimeClass) {
        if (objectTag >= m_loadArray.size() || m_loadArray[objectTag].isClass)
            Throw(CArchiveException::badIndex);
        CObject* object = static_cast<CObject*>(m_loadArray[objectTag].pointer);
        if (object && requested && !object->IsKindOf(requested))
            Throw(CArchiveException::badClass);
        return object;
    }

    CObject* object = runtimeClass->CreateObject();
    if (!object)
        AfxThrowMemoryException();
    size_t slot = m_loadArray.size();
    if (slot >= kMaxMapCount) {
        delete object;
        Throw(CArchiveException::badIndex);
    }
    // Entered before its content, so that the content may refer back to it.
    m_loadArray.push_back({object, false, schema});
    UINT savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        object->Serialize(*this);
    } catch (...) {
        // Nobody else holds the half-read object: free it before passing the error on.
        m_nObjectSchema = savedSchema;
        m_loadArray[slot].pointer = nullptr;
        delete object;
        throw;
    }
    m_nObjectSchema = savedSchema;
    return object;
}

UINT CArchive::GetObjectSchema()
{
    UINT schema = m_nObjectSchema;
    m_nObjectSchema = UINT(-1);
    return schema;
}

CArchive& operator<<(CArchive& ar, const CString& text)
{
    ar.WriteString(text);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& text)
{
    ar.ReadString(text);
    return ar;
}
