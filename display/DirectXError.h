// CDirectXError: what the drawing layer throws when a DirectDraw call fails, and the
// report that shows it. The text is the symbolic name of the code and a line feed.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CDirectXError {
public:
    CDirectXError(HRESULT code, const char* file, int line);
    CDirectXError(const CDirectXError& other) = default;
    CDirectXError& operator=(const CDirectXError& other) = default;
    ~CDirectXError() = default;

    // "File %s\nLine %d\n%s\n" in an OK message box; returns when it is closed.
    void ReportError();

    // The name of a DirectDraw or DirectSound result, "Unknown Error" for any other.
    static CString GetErrorName(HRESULT code);

    HRESULT m_code;
    CString m_file;
    int m_line;
    CString m_text;
};
