// The class library's exceptions. They are thrown as pointers to objects made with
// new and caught as pointers; the handler calls Delete, which frees the object unless
// it is a shared one.
#pragma once

#include "platform/mfc/Object.h"
#include "platform/ui/MessageBox.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    ~CException() override = default;

    void Delete();

    // The exception's message into the buffer (cut to its size); FALSE when it has none.
    virtual BOOL GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const;
    // Shows the message (or a general one) in the application's message box of that type
    // and gives the box's result.
    virtual int ReportError(UINT type = MB_OK, UINT messageId = 0) const;

    BOOL m_bAutoDelete;
};

// Out of memory. There is one shared object: making a new one could fail too.
class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() : CException(FALSE) {}
};

[[noreturn]] void AfxThrowMemoryException();
