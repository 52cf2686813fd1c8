#include "platform/mfc/Exception.h"

#include <vector>

#include "platform/mfc/WinApp.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)

void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(char* buffer, UINT size, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    if (buffer && size > 0)
        buffer[0] = 0;
    return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) const
{
    (void)messageId;
    std::vector<char> text(512, 0);
    if (!GetErrorMessage(text.data(), UINT(text.size())) || text[0] == 0)
        return AfxMessageBox("An unexpected error occurred.", type);
    return AfxMessageBox(text.data(), type);
}

void AfxThrowMemoryException()
{
    static CMemoryException s_memoryException;
    throw &s_memoryException;
}
