#include "report/MapiMailer.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/sys/SystemInfo.h"
#include "platform/ui/User.h"
#include "platform/win/Module.h"
#include "platform/win/Resource.h"

namespace {

const UINT kIdsNoLibrary = 61840;
const UINT kIdsBadLibrary = 61841;
const UINT kIdsSendFailed = 61842;

std::mutex g_libraryLock;
HMODULE g_library = nullptr;
// Every instance that holds the library counts here: the last one to go frees it.
int g_libraryUsers = 0;
bool g_mapiAvailable = false;

// The program's string resource, or the same English text when no resource file is there.
void ShowResourceText(UINT id, LPCSTR fallback)
{
    char text[256];
    if (LoadStringA(nullptr, id, text, int(sizeof text)) <= 0)
        std::strcpy(text, fallback);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

template <typename T>
bool Grow(T*& array, ULONG count)
{
    void* grown = std::realloc(array, sizeof(T) * (size_t(count) + 1));
    if (!grown)
        return false;
    array = static_cast<T*>(grown);
    std::memset(&array[count], 0, sizeof(T));
    return true;
}

}  // namespace

bool IsMapiAvailable()
{
    if (g_mapiAvailable)
        return true;
    if (GetProfileIntA("MAIL", "MAPI", 0) == 0)
        return false;
    HMODULE library = LoadLibraryA("MAPI32.DLL");
    if (!library)
        return false;
    FreeLibrary(library);
    g_mapiAvailable = true;
    return true;
}

CString MapiErrorText(ULONG code)
{
    switch (code) {
    case 0: return "The call succeeded and the message was read.";
    case 2: return "One or more unspecified errors occurred while reading the message.";
    case 4: return "An attachment could not be written to a temporary file because there was not enough space on the disk.";
    case 5: return "There was insufficient memory to read the message.";
    case 9: return "There were too many file attacments in the message.";
    case 10: return "There were too many recipients of the message.";
    case 13: return "An attachment could not be written to a temporary file. Check directory permissions.";
    case 17: return "An invalid message identifier was passed in the lpszMessageID parameter.";
    case 19: return "An invalid session handle was passed in th lhSession parameter.";
    default: {
        CString text;
        text.Format("Unknown error code : %d", int(code));
        return text;
    }
    }
}

CMapiMailer::CMapiMailer()
    : m_error(MAPI_ERR_NONE),
      m_sendMail(nullptr),
      m_readMail(nullptr),
      m_findNext(nullptr),
      m_freeBuffer(nullptr),
      m_holdsLibrary(false)
{
    std::memset(&m_message, 0, sizeof m_message);
    std::memset(&m_originator, 0, sizeof m_originator);
    m_originator.ulRecipClass = MAPI_ORIG;
    m_message.lpOriginator = &m_originator;

    HMODULE library;
    {
        std::lock_guard<std::mutex> guard(g_libraryLock);
        if (!g_library)
            g_library = LoadLibraryA("MAPI32.DLL");
        library = g_library;
        if (library) {
            ++g_libraryUsers;
            m_holdsLibrary = true;
        }
    }
    if (!library) {
        m_error = MAPI_ERR_NO_LIBRARY;
        ShowResourceText(kIdsNoLibrary, "Unable to load mail system support.");
        return;
    }
    m_sendMail = reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(library, "MAPISendMail"));
    m_readMail = reinterpret_cast<LPMAPIREADMAIL>(GetProcAddress(library, "MAPIReadMail"));
    m_findNext = reinterpret_cast<LPMAPIFINDNEXT>(GetProcAddress(library, "MAPIFindNext"));
    m_freeBuffer = reinterpret_cast<LPMAPIFREEBUFFER>(GetProcAddress(library, "MAPIFreeBuffer"));
    if (!m_sendMail || !m_readMail || !m_findNext) {
        m_error = MAPI_ERR_BAD_LIBRARY;
        ShowResourceText(kIdsBadLibrary, "Mail system DLL is invalid.");
    }
}

CMapiMailer::~CMapiMailer()
{
    if (m_holdsLibrary) {
        std::lock_guard<std::mutex> guard(g_libraryLock);
        if (--g_libraryUsers == 0 && g_library) {
            FreeLibrary(g_library);
            g_library = nullptr;
        }
    }
    std::free(m_message.lpRecips);
    std::free(m_message.lpFiles);
}

int CMapiMailer::GetError()
{
    int error = m_error;
    m_error = MAPI_ERR_NONE;
    return error;
}

void CMapiMailer::SetSubject(LPCSTR subject)
{
    m_message.lpszSubject = const_cast<LPSTR>(subject);
}

void CMapiMailer::SetNoteText(LPCSTR text)
{
    m_noteText = text ? text : "";
}

bool CMapiMailer::AddRecipient(ULONG recipientClass, LPCSTR address, int memoryError)
{
    if (!Grow(m_message.lpRecips, m_message.nRecipCount)) {
        m_error = memoryError;
        return false;
    }
    MapiRecipDesc& entry = m_message.lpRecips[m_message.nRecipCount];
    entry.ulRecipClass = recipientClass;
    entry.lpszName = const_cast<LPSTR>(address);
    ++m_message.nRecipCount;
    return true;
}

bool CMapiMailer::AddTo(LPCSTR address)
{
    return AddRecipient(MAPI_TO, address, MAPI_ERR_TO_MEMORY);
}

bool CMapiMailer::AddCc(LPCSTR address)
{
    return AddRecipient(MAPI_CC, address, MAPI_ERR_CC_MEMORY);
}

bool CMapiMailer::AddAttachment(LPCSTR path, LPCSTR name)
{
    if (!Grow(m_message.lpFiles, m_message.nFileCount)) {
        m_error = MAPI_ERR_FILE_MEMORY;
        return false;
    }
    MapiFileDesc& entry = m_message.lpFiles[m_message.nFileCount];
    entry.lpszPathName = const_cast<LPSTR>(path);
    entry.lpszFileName = const_cast<LPSTR>(name);
    ++m_message.nFileCount;
    return true;
}

bool CMapiMailer::Send(FLAGS flags)
{
    if (!m_sendMail || !m_readMail || !m_findNext)
        return false;

    // The mail program shows each attachment in place of one of these spaces.
    const ULONG length = ULONG(m_noteText.size());
    for (ULONG i = 0; i < m_message.nFileCount; ++i) {
        m_noteText += ' ';
        m_message.lpFiles[i].nPosition = length + i;
    }
    m_message.lpszNoteText = m_noteText.data();

    // The mail program's dialogs are modal to the application's window: it stays disabled
    // and holds the mouse while they are up, and gets the focus back afterwards.
    CWnd* mainWindow = AfxGetMainWnd();
    HWND owner = mainWindow ? mainWindow->GetSafeHwnd() : nullptr;
    while (owner && GetParent(owner))
        owner = GetParent(owner);
    if (owner) {
        EnableWindow(owner, FALSE);
        SetCapture(owner);
        SetFocus(nullptr);
    }

    ULONG result = m_sendMail(0, ULONG_PTR(owner), &m_message, flags | MAPI_LOGON_UI, 0);

    if (owner) {
        ReleaseCapture();
        EnableWindow(owner, TRUE);
        SetActiveWindow(nullptr);
        SetActiveWindow(owner);
        SetFocus(owner);
    }

    if (result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT || result == MAPI_E_LOGIN_FAILURE)
        return true;
    ShowResourceText(kIdsSendFailed, "Send Mail failed to send message.");
    return false;
}

bool CMapiMailer::ReadFirstMessage()
{
    if (!m_findNext || !m_readMail)
        return true;
    char messageId[512] = {0};
    ULONG result = m_findNext(0, 0, nullptr, nullptr, MAPI_GUARANTEE_FIFO, 0, messageId);
    if (result != SUCCESS_SUCCESS) {
        AfxMessageBox(MapiErrorText(result));
        return true;
    }
    MapiMessage* message = nullptr;
    result = m_readMail(0, 0, messageId, MAPI_BODY_AS_FILE, 0, &message);
    if (result != SUCCESS_SUCCESS)
        AfxMessageBox(MapiErrorText(result));
    if (message && m_freeBuffer)
        m_freeBuffer(message);
    return true;
}
