#include "Communs/Classes/IniFile.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/mfc/StdioFile.h"
#include "platform/win/Files.h"

namespace {

bool BeginsWith(const CString& line, const CString& pattern)
{
    int length = pattern.GetLength();
    return line.GetLength() >= length && line.Left(length).CompareNoCase(pattern) == 0;
}

bool BeginsWithBracket(const CString& line)
{
    return !line.IsEmpty() && line[0] == '[';
}

// A key line of a listing: an "=" with no ";" before it.
bool SplitKeyLine(const CString& line, CString& key, CString& value)
{
    int equals = line.Find('=');
    if (equals < 0)
        return false;
    int semicolon = line.Find(';');
    if (semicolon >= 0 && semicolon < equals)
        return false;
    key = line.Left(equals);
    value = line.Mid(equals + 1);
    value.Trim();
    return true;
}

// The name a header line is found under: up to the last "]" when the line ends with
// one, else up to the first. False for a header no name reaches.
bool HeaderName(const CString& line, CString& name)
{
    int length = line.GetLength();
    if (length >= 2 && line[length - 1] == ']') {
        name = line.Mid(1, length - 2);
        return true;
    }
    int close = line.Find(']');
    if (close < 1)
        return false;
    name = line.Mid(1, close - 1);
    return true;
}

// The whole text as a text-mode file writes it ("\n" as CR LF), put in the file's place
// at once: a write that fails half-way leaves the old content, not a cut file.
bool WriteTextFile(const CString& fileName, const CString& text)
{
    std::string bytes;
    bytes.reserve(size_t(text.GetLength()) + size_t(text.GetLength()) / 16);
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\n')
            bytes += '\r';
        bytes += text[i];
    }
    return WinReplaceFileContent(fileName, bytes.data(), DWORD(bytes.size())) != FALSE;
}

}  // namespace

CIniFile::CIniFile() : m_lineCount(0), m_sectionLine(0), m_cursor(0), m_sectionFound(false)
{
}

CIniFile::CIniFile(CString fileName) : CIniFile()
{
    if (!Load(fileName))
        AfxThrowFileException(CFileException::none, -1);
}

CIniFile::~CIniFile()
{
    m_lines.RemoveAll();
}

bool CIniFile::Load(CString fileName)
{
    m_cursor = 0;
    m_sectionLine = 0;
    // The section of the previous text means nothing in the new one.
    m_sectionFound = false;
    m_lines.RemoveAll();
    m_lineCount = 0;
    try {
        CStdioFile file;
        if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
            return false;
        CString line;
        // Whole lines, however long.
        while (file.ReadString(line)) {
            line.TrimLeft();
            line.TrimRight();
            if (line.IsEmpty())
                line = " ";
            m_lines.Add(line);
        }
        file.Close();
    } catch (CException* e) {
        e->Delete();
        m_lines.RemoveAll();
        m_lineCount = 0;
        return false;
    }
    m_lineCount = int(m_lines.GetSize());
    return true;
}

bool CIniFile::IsHeader(int line) const
{
    return BeginsWithBracket(m_lines.GetAt(line));
}

void CIniFile::WrapCursor()
{
    if (m_cursor >= m_lineCount)
        m_cursor = 0;
}

void CIniFile::WrapCursorToSection()
{
    if (m_cursor >= m_lineCount || IsHeader(m_cursor))
        m_cursor = m_sectionLine;
}

bool CIniFile::IsNotSectionLine(CString line)
{
    return !BeginsWithBracket(line);
}

bool CIniFile::FindSection(CString section)
{
    if (m_lineCount == 0)
        return false;
    WrapCursor();
    int start = m_cursor;
    CString pattern = "[" + section + "]";
    for (;;) {
        if (BeginsWith(m_lines.GetAt(m_cursor), pattern)) {
            m_sectionLine = m_cursor;
            m_sectionFound = true;
            return true;
        }
        ++m_cursor;
        WrapCursor();
        if (m_cursor == start) {
            m_sectionFound = false;
            return false;
        }
    }
}

bool CIniFile::FindKeyLine(const CString& key, CString& value)
{
    if (!m_sectionFound || m_sectionLine >= m_lineCount)
        return false;
    // A cursor outside the section (past the end, or on the next header after a
    // deleted key) starts from the header, or the search would never come back.
    if (m_cursor >= m_lineCount || m_cursor < m_sectionLine || (m_cursor != m_sectionLine && IsHeader(m_cursor)))
        m_cursor = m_sectionLine;
    int start = m_cursor;
    CString pattern = key + "=";
    for (int visited = 0; visited <= m_lineCount; ++visited) {
        const CString& line = m_lines.GetAt(m_cursor);
        if (!BeginsWithBracket(line) && BeginsWith(line, pattern)) {
            value = line.Mid(pattern.GetLength());
            value.Trim();
            return true;
        }
        ++m_cursor;
        WrapCursorToSection();
        if (m_cursor == start)
            return false;
    }
    m_cursor = start;
    return false;
}

CString CIniFile::FindKey(CString key)
{
    CString value;
    if (FindKeyLine(key, value))
        return value;
    return m_emptyValue;
}

CString CIniFile::GetString(CString section, CString key)
{
    if (!FindSection(section))
        return m_emptyValue;
    return FindKey(key);
}

namespace {

// Decimal, clamped to 32 bits as the programs' LONG is.
LONG ToLong(const CString& text)
{
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return LONG(value);
}

float ToFloat(const CString& text)
{
    double value = std::strtod(text, nullptr);
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return float(value);
}

}  // namespace

LONG CIniFile::GetLong(CString key)
{
    return ToLong(FindKey(key));
}

LONG CIniFile::GetLong(CString section, CString key)
{
    return ToLong(GetString(section, key));
}

float CIniFile::GetFloat(CString key)
{
    return ToFloat(FindKey(key));
}

float CIniFile::GetFloat(CString section, CString key)
{
    return ToFloat(GetString(section, key));
}

bool CIniFile::GetBool(CString key)
{
    return FindKey(key) == "TRUE";
}

bool CIniFile::GetBool(CString section, CString key)
{
    return GetString(section, key) == "TRUE";
}

void CIniFile::MoveToSectionEnd()
{
    if (m_lineCount == 0)
        return;
    ++m_cursor;
    while (m_cursor < m_lineCount && !IsHeader(m_cursor))
        ++m_cursor;
}

bool CIniFile::AddSection(CString section)
{
    if (FindSection(section))
        return false;
    m_lines.Add("[" + section + "]");
    ++m_lineCount;
    FindSection(section);
    return true;
}

bool CIniFile::SetValue(CString key, CString value)
{
    if (!m_sectionFound)
        return false;
    CString line = key + "=" + value;
    CString current;
    // A key whose value is empty is replaced too, or a second line would follow it
    // that no look-up reaches.
    if (FindKeyLine(key, current)) {
        m_lines.SetAt(m_cursor, line);
        return true;
    }
    MoveToSectionEnd();
    m_lines.InsertAt(m_cursor, line);
    ++m_lineCount;
    return true;
}

bool CIniFile::SetString(CString section, CString key, CString value)
{
    AddSection(section);
    return SetValue(key, value);
}

bool CIniFile::SetLong(CString section, CString key, LONG number)
{
    CString text;
    text.Format("%ld", long(number));
    return SetString(section, key, text);
}

bool CIniFile::DeleteSection(CString section)
{
    if (!FindSection(section))
        return false;
    m_lines.RemoveAt(m_sectionLine);
    --m_lineCount;
    while (m_sectionLine < m_lineCount && !IsHeader(m_sectionLine)) {
        m_lines.RemoveAt(m_sectionLine);
        --m_lineCount;
    }
    m_sectionFound = false;
    m_sectionLine = 0;
    m_cursor = 0;
    return true;
}

bool CIniFile::DeleteKey(CString key)
{
    if (!m_sectionFound)
        return false;
    CString value;
    if (!FindKeyLine(key, value))
        return false;
    m_lines.RemoveAt(m_cursor);
    --m_lineCount;
    return true;
}

bool CIniFile::DeleteKey(CString section, CString key)
{
    if (!FindSection(section))
        return false;
    return DeleteKey(key);
}

void CIniFile::GetSectionNames(CStringList& names)
{
    for (int i = 0; i < m_lineCount; ++i) {
        const CString& line = m_lines.GetAt(i);
        int length = line.GetLength();
        if (length >= 2 && line[0] == '[' && line[length - 1] == ']')
            names.AddTail(line.Mid(1, length - 2));
    }
}

void CIniFile::GetKeyNames(CStringList& names)
{
    if (!m_sectionFound)
        return;
    for (int i = m_sectionLine + 1; i < m_lineCount && !IsHeader(i); ++i) {
        CString key, value;
        if (SplitKeyLine(m_lines.GetAt(i), key, value))
            names.AddTail(key);
    }
}

bool CIniFile::GetKeyNames(CString section, CStringList& names)
{
    int cursor = m_cursor;
    int sectionLine = m_sectionLine;
    bool found = FindSection(section);
    if (found)
        GetKeyNames(names);
    m_cursor = cursor;
    m_sectionLine = sectionLine;
    return found;
}

bool CIniFile::Save(CString fileName)
{
    CString text;
    for (int i = 0; i < m_lineCount; ++i)
        text += m_lines.GetAt(i) + "\n";
    return WriteTextFile(fileName, text);
}

bool CIniFile::SaveValues(CString fileName)
{
    // Each section and each key line is written from its own line: a repeated key
    // keeps its own value, a header with text after "]" keeps its section.
    CString text;
    int line = 0;
    while (line < m_lineCount) {
        CString name;
        bool named = IsHeader(line) && HeaderName(m_lines.GetAt(line), name);
        if (named)
            text += "\n[" + name + "]\n";
        for (++line; line < m_lineCount && !IsHeader(line); ++line) {
            CString key, value;
            if (named && SplitKeyLine(m_lines.GetAt(line), key, value))
                text += key + "=" + value + "\n";
        }
    }
    return WriteTextFile(fileName, text);
}
