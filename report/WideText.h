// A small wide-text value: a zero-terminated buffer of 16-bit characters and its capacity.
// Without a buffer of its own it points at a shared empty text.
#pragma once

#include "platform/sys/Nls.h"
#include "platform/win/WinTypes.h"

class CWideText {
public:
    CWideText();
    // The multibyte text converted from that code page (see SetFromMultiByte).
    CWideText(LPCSTR text, UINT codePage);
    CWideText(const CWideText& other);
    virtual ~CWideText();

    CWideText& operator=(const CWideText& other);

    // Empty for an empty text or one holding bytes that form no character of the code page.
    void SetFromMultiByte(LPCSTR text, UINT codePage);
    // 0 gives the empty value; below the capacity the text ends there in place; otherwise a
    // new buffer of count + 1 characters whose contents are not kept, ended by a 0.
    void SetLength(int count);
    // SetLength, then the characters copied.
    void Assign(const WCHAR* characters, int count);

    const WCHAR* GetText() const { return m_text; }
    // Characters up to the terminator.
    int GetLength() const;
    bool IsEmpty() const { return m_text[0] == 0; }

private:
    void Release();

    WCHAR* m_text;
    int m_capacity;  // -1: no buffer of its own
};

// The empty value of code page 1252.
extern CWideText g_emptyWideText;
