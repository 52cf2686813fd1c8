// A whole ini-style text file held in memory as lines, edited through a cursor so
// that keys read in file order are found at once. Comments and blank lines are kept.
#pragma once

#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CIniFile {
public:
    CIniFile();
    // Loads the file; throws a file exception (cause none, system error -1) when
    // it cannot be read.
    explicit CIniFile(CString fileName);
    virtual ~CIniFile();

    virtual bool FindSection(CString section);
    // The value of the key in the current section, or the not-found text.
    virtual CString FindKey(CString key);
    virtual CString GetString(CString section, CString key);
    virtual LONG GetLong(CString key);
    virtual LONG GetLong(CString section, CString key);
    virtual float GetFloat(CString key);
    virtual float GetFloat(CString section, CString key);
    // True only for the exact value "TRUE".
    virtual bool GetBool(CString key);
    virtual bool GetBool(CString section, CString key);
    virtual void GetSectionNames(CStringList& names);
    virtual bool GetKeyNames(CString section, CStringList& names);
    virtual void GetKeyNames(CStringList& names);
    // Writes only the sections and their key lines, each section after an empty line.
    virtual bool SaveValues(CString fileName);
    virtual void WrapCursor();
    virtual void WrapCursorToSection();
    virtual bool IsNotSectionLine(CString line);

    bool Load(CString fileName);
    bool AddSection(CString section);
    bool SetValue(CString key, CString value);
    bool SetString(CString section, CString key, CString value);
    // The number in decimal.
    bool SetLong(CString section, CString key, LONG number);
    bool DeleteSection(CString section);
    bool DeleteKey(CString key);
    bool DeleteKey(CString section, CString key);
    // Writes every line back, in text mode.
    bool Save(CString fileName);
    void MoveToSectionEnd();

    // The text that failed look-ups return; empty unless set.
    void SetEmptyValue(CString text) { m_emptyValue = text; }

private:
    // Finds the key's line in the current section and leaves the cursor on it.
    bool FindKeyLine(const CString& key, CString& value);
    bool IsHeader(int line) const;

    CString m_emptyValue;
    CStringArray m_lines;
    int m_lineCount;
    int m_sectionLine;
    int m_cursor;
    bool m_sectionFound;
};
