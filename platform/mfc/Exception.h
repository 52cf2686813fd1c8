// The class library's exceptions. They are thrown as pointers to objects made with
// new and caught as pointers; the handler calls Delete, which frees the object unless
// it is a shared one.
#pragma once

#include "platform/mfc/Object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    ~CException() override = default;

    void Delete();

    BOOL m_bAutoDelete;
};

// Out of memory. There is one shared object: making a new one could fail too.
class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() : CException(FALSE) {}
};

[[noreturn]] void AfxThrowMemoryException();
