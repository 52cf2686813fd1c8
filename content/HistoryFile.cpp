// The child's progress file: the records of CHistory in a fixed little-endian layout
// whose length follows from the course level and the length of the child's name.
#include <algorithm>
#include <cstring>

#include "app/services/DataPath.h"
#include "app/services/Helpers.h"
#include "app/services/Trace.h"
#include "content/CourseLevel.h"
#include "content/History.h"
#include "display/Medium.h"
#include "platform/mfc/File.h"
#include "platform/mfc/FileFind.h"
#include "platform/win/Files.h"

namespace {

// Two dates, the name's 0 byte, three avatar bytes, 45 lesson and 9 karaoke records.
const size_t kFixedBytes = 8 + 8 + 1 + 3 + 45 * 36 + 9 * 16;
const size_t kExerciseRecordBytes = 72;
const size_t kNameOffset = 16;
// ReadString gives up on a name once this many bytes, its 0 included, were consumed.
const size_t kNameLimit = 100;
// Far above any file of the layout; anything longer is not one.
const DWORD kMaxFileBytes = 1 << 20;
// Children whose names clean to the same file name share the folder through numbered
// variants of it.
const int kMaxCandidates = 32;

size_t ExerciseRecordCount(int level)
{
    const CourseRanges ranges = GetCourseRanges(level);
    return size_t(ranges.lastPlace - ranges.firstPlace + 1) * size_t(ranges.lastExercise - ranges.firstExercise + 1);
}

bool FitsLevel(size_t size, size_t nameLength, int level)
{
    return size == kFixedBytes + nameLength + kExerciseRecordBytes * ExerciseRecordCount(level);
}

// A complete file of another course level: someone's record, not a damaged one.
bool FitsOtherLevel(size_t size, size_t nameLength, int level)
{
    const size_t own = ExerciseRecordCount(level);
    for (int other : {1, 2, 3, 0})
        if (ExerciseRecordCount(other) != own && FitsLevel(size, nameLength, other))
            return true;
    return false;
}

// The name as a file keeps it: a name too long for ReadString comes back empty.
CString NameAsReadBack(const CString& name)
{
    return size_t(name.GetLength()) + 1 >= kNameLimit ? CString() : name;
}

struct FileHead {
    CString name;
    size_t nameLength;
    BYTE body;
    BYTE head;
    BYTE accessory;
};

// The name and the avatar; false when the name has no end or the avatar is cut off.
bool ParseHead(const std::vector<BYTE>& bytes, FileHead& head)
{
    if (bytes.size() <= kNameOffset)
        return false;
    const BYTE* begin = bytes.data() + kNameOffset;
    const BYTE* end = static_cast<const BYTE*>(std::memchr(begin, 0, bytes.size() - kNameOffset));
    if (!end)
        return false;
    const size_t terminator = size_t(end - bytes.data());
    if (terminator + 3 >= bytes.size())
        return false;
    head.nameLength = terminator - kNameOffset;
    head.name = head.nameLength + 1 >= kNameLimit
                    ? CString()
                    : CString(reinterpret_cast<const char*>(begin), int(head.nameLength));
    head.body = bytes[terminator + 1];
    head.head = bytes[terminator + 2];
    head.accessory = bytes[terminator + 3];
    return true;
}

bool ReadFileBytes(const CString& path, std::vector<BYTE>& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return false;
    try {
        const DWORD length = file.GetLength();
        if (length > kMaxFileBytes) {
            file.Close();
            return false;
        }
        bytes.resize(length);
        const UINT got = length ? file.Read(bytes.data(), length) : 0;
        file.Close();
        return got == length;
    } catch (CFileException* error) {
        error->Delete();
        file.Abort();
        return false;
    }
}

bool WriteFileBytes(const CString& path, const std::vector<BYTE>& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    try {
        file.Write(bytes.data(), UINT(bytes.size()));
        file.Flush();
        file.Close();
        return true;
    } catch (CFileException* error) {
        error->Delete();
        file.Abort();
        return false;
    }
}

CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind('\\');
    return slash < 0 ? CString(".") : path.Left(slash + 1);
}

}  // namespace

CString CHistory::GetFileBaseName(const CChildProfile& child)
{
    // The real name stays inside the file; the file name only has to be harmless.
    CString base;
    base.Format("%s%d%d%d", LPCSTR(MakeSafeChildName(child.m_name)), child.m_body, child.m_head, child.m_accessory);
    return base;
}

BOOL CHistory::FindChildFile(const CChildProfile& child, BOOL forWriting, CString& name) const
{
    const CString base = CMedium::MakeHardDiskPath(GetDataPath(AREA_IDENTIFICATION, "_File", GetFileBaseName(child)));
    const CString expectedName = NameAsReadBack(child.m_name);
    const int level = GetCourseLevel();
    CString damaged;
    CString unused;
    for (int k = 1; k <= kMaxCandidates; ++k) {
        CString candidate = base;
        if (k > 1)
            candidate.AppendFormat("~%d", k);
        if (!IsFile(candidate + ".his")) {
            if (unused.IsEmpty())
                unused = candidate;
            continue;
        }
        // The file system may fold letter case or the name may have been cleaned: only
        // the head tells whose file this is.
        std::vector<BYTE> bytes;
        FileHead head;
        if (!ReadFileBytes(candidate + ".his", bytes) || !ParseHead(bytes, head))
            continue;
        if (head.name != expectedName || head.body != child.m_body || head.head != child.m_head ||
            head.accessory != child.m_accessory)
            continue;
        if (FitsLevel(bytes.size(), head.nameLength, level)) {
            name = candidate;
            return TRUE;
        }
        if (!FitsOtherLevel(bytes.size(), head.nameLength, level) && damaged.IsEmpty())
            damaged = candidate;
    }
    if (!forWriting)
        return FALSE;
    name = !damaged.IsEmpty() ? damaged : unused;
    return !name.IsEmpty();
}

CString CHistory::GetChildFileBase() const
{
    CString name;
    if (!FindChildFile(m_child, TRUE, name))
        return GetFileBaseName(m_child);
    const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    return slash < 0 ? name : name.Mid(slash + 1);
}

BOOL CHistory::Save()
{
    CString name;
    if (!FindChildFile(m_child, TRUE, name)) {
        TOVI_TRACE(1, "CHistory::Save : no file name left for %s\n", LPCSTR(m_child.m_name));
        return FALSE;
    }
    return Write(name);
}

BOOL CHistory::Load()
{
    CString name;
    if (FindChildFile(m_child, FALSE, name) && Read(name))
        return TRUE;
    // A new child must not carry on with the records of the child before it.
    ClearRecords();
    m_firstUseDate = GetNeverDate();
    m_lastSaveDate = GetNeverDate();
    return FALSE;
}

BOOL CHistory::Write(CString name)
{
    const CString path = name + ".his";
    // The new content goes to a file of its own first: a failed write (a full disk)
    // must leave the previous file whole.
    char temporary[MAX_PATH];
    if (GetTempFileNameA(FolderOf(path), "his", 0, temporary) == 0) {
        TOVI_TRACE(1, "CHistory::Write : cannot create a file beside %s\n", LPCSTR(path));
        return FALSE;
    }
    const COleDateTime firstUse = m_firstUseDate;
    const COleDateTime lastSave = m_lastSaveDate;
    m_lastSaveDate = COleDateTime::GetCurrentTime();
    if (m_firstUseDate == GetNeverDate())
        m_firstUseDate = m_lastSaveDate;

    m_image.clear();
    m_position = 0;
    WriteDate(m_firstUseDate);
    WriteDate(m_lastSaveDate);
    WriteString(m_child.m_name);
    WriteByte(m_child.m_body);
    WriteByte(m_child.m_head);
    WriteByte(m_child.m_accessory);
    const CourseRanges ranges = GetCourseRanges();
    for (int row = 0; row <= ranges.lastPlace - ranges.firstPlace; ++row) {
        for (int slot = 0; slot <= ranges.lastExercise - ranges.firstExercise; ++slot) {
            const CExerciseRecord& record = m_exercises.m_records[row][slot];
            for (int i = 0; i < 4; ++i) {
                WriteInt(record.m_playCount[i]);
                WriteDate(record.m_playDate[i]);
                WriteInt(record.m_lastScore[i]);
            }
            WriteInt(record.m_points);
            WriteInt(record.m_lastLevel);
        }
    }
    for (const CLessonRecord& record : m_lessons.m_records) {
        for (DWORD score : record.m_partScore)
            WriteInt(score);
        WriteInt(record.m_total);
        WriteDate(record.m_date);
    }
    for (const CKaraokeRecord& record : m_karaoke.m_records) {
        WriteInt(record.m_lastScore);
        WriteInt(record.m_total);
        WriteDate(record.m_date);
    }

    const bool written = WriteFileBytes(temporary, m_image);
    m_image.clear();
    if (written && MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING))
        return TRUE;
    DeleteFileA(temporary);
    m_firstUseDate = firstUse;
    m_lastSaveDate = lastSave;
    TOVI_TRACE(1, "CHistory::Write : %s not saved\n", LPCSTR(path));
    return FALSE;
}

BOOL CHistory::Read(CString name)
{
    std::vector<BYTE> bytes;
    if (!ReadFileBytes(name + ".his", bytes))
        return FALSE;
    // No magic and no level in the file: its length is the only check there is.
    FileHead head;
    if (!ParseHead(bytes, head) || !FitsLevel(bytes.size(), head.nameLength, GetCourseLevel())) {
        TOVI_TRACE(1, "CHistory::Read : %s.his is not a file of this level\n", LPCSTR(name));
        return FALSE;
    }

    ClearRecords();
    m_image.swap(bytes);
    m_position = 0;
    m_firstUseDate = ReadDate();
    m_lastSaveDate = ReadDate();
    ReadString(m_child.m_name);
    m_child.m_body = ReadByte();
    m_child.m_head = ReadByte();
    m_child.m_accessory = ReadByte();
    const CourseRanges ranges = GetCourseRanges();
    for (int row = 0; row <= ranges.lastPlace - ranges.firstPlace; ++row) {
        for (int slot = 0; slot <= ranges.lastExercise - ranges.firstExercise; ++slot) {
            CExerciseRecord& record = m_exercises.m_records[row][slot];
            for (int i = 0; i < 4; ++i) {
                record.m_playCount[i] = ReadInt();
                record.m_playDate[i] = ReadDate();
                record.m_lastScore[i] = ReadInt();
            }
            record.m_points = ReadInt();
            record.m_lastLevel = ReadInt();
        }
    }
    for (CLessonRecord& record : m_lessons.m_records) {
        for (DWORD& score : record.m_partScore)
            score = ReadInt();
        record.m_total = ReadInt();
        record.m_date = ReadDate();
    }
    for (CKaraokeRecord& record : m_karaoke.m_records) {
        record.m_lastScore = ReadInt();
        record.m_total = ReadInt();
        record.m_date = ReadDate();
    }
    m_image.clear();
    m_position = 0;
    return TRUE;
}

BOOL CHistory::ListChildren(CArray<CChildProfile, CChildProfile&>& children)
{
    children.RemoveAll();
    CFileFind finder;
    BOOL more = finder.FindFile(CMedium::MakeHardDiskPath(GetDataPath(AREA_IDENTIFICATION, "_File", "*.his")));
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory())
            continue;
        std::vector<BYTE> bytes;
        // One file that cannot be read (a name the listing shows otherwise than the disk
        // holds it) must not hide the children after it.
        if (!ReadFileBytes(finder.GetFilePath(), bytes))
            continue;
        // A file that Load would refuse names no child of this course.
        FileHead head;
        if (!ParseHead(bytes, head) || !FitsLevel(bytes.size(), head.nameLength, GetCourseLevel()))
            continue;
        CChildProfile child(head.name, head.body, head.head, head.accessory);
        children.Add(child);
    }
    return children.GetSize() > 0;
}

void CHistory::WriteInt(DWORD value)
{
    for (int i = 0; i < 4; ++i)
        m_image.push_back(BYTE(value >> (8 * i)));
}

void CHistory::WriteDate(const COleDateTime& date)
{
    const DATE value = date.m_dt;
    BYTE bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    m_image.insert(m_image.end(), bytes, bytes + sizeof value);
}

void CHistory::WriteByte(BYTE value)
{
    m_image.push_back(value);
}

void CHistory::WriteString(const CString& text)
{
    const char* characters = text;
    m_image.insert(m_image.end(), characters, characters + text.GetLength());
    m_image.push_back(0);
}

// The readers run on an image whose length was checked; past its end they give zeros.
DWORD CHistory::ReadInt()
{
    DWORD value = 0;
    for (int i = 0; i < 4; ++i)
        value |= DWORD(ReadByte()) << (8 * i);
    return value;
}

COleDateTime CHistory::ReadDate()
{
    BYTE bytes[sizeof(DATE)];
    for (BYTE& b : bytes)
        b = ReadByte();
    DATE value;
    std::memcpy(&value, bytes, sizeof value);
    return COleDateTime(value);
}

BYTE CHistory::ReadByte()
{
    return m_position < m_image.size() ? m_image[m_position++] : 0;
}

BOOL CHistory::ReadString(CString& text)
{
    // Reads on after the name's own end even when it is too long to keep.
    text.Empty();
    size_t consumed = 0;
    for (;;) {
        if (m_position >= m_image.size())
            break;
        const BYTE b = m_image[m_position++];
        ++consumed;
        if (b == 0)
            break;
        if (consumed < kNameLimit)
            text += char(b);
    }
    if (consumed >= kNameLimit)
        text.Empty();
    return !text.IsEmpty();
}
