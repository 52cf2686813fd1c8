// Hands a message to the user's mail program through Simple MAPI ("MAPI32.DLL", loaded by
// name at run time, so the tool works without it). One object per message: construct, set
// subject and text, add recipients and attachments, send.
#pragma once

#include <string>

#include "platform/mfc/String.h"
#include "platform/sys/Mapi.h"

// True when win.ini's [MAIL] MAPI is a non-zero number and the library can be found; a
// positive answer is remembered.
bool IsMapiAvailable();
// The text for a Simple MAPI error code of a read.
CString MapiErrorText(ULONG code);

// Error codes of CMapiMailer::GetError.
enum {
    MAPI_ERR_NONE = 0,
    MAPI_ERR_NO_LIBRARY = 1,
    MAPI_ERR_BAD_LIBRARY = 2,  // an entry point is missing
    MAPI_ERR_TO_MEMORY = 3,
    MAPI_ERR_CC_MEMORY = 4,
    MAPI_ERR_FILE_MEMORY = 5,
};

class CMapiMailer {
public:
    // Loads the library (shared by all instances) and binds its entry points; a failure is
    // shown in a message box and kept as the error.
    CMapiMailer();
    ~CMapiMailer();
    CMapiMailer(const CMapiMailer&) = delete;
    CMapiMailer& operator=(const CMapiMailer&) = delete;

    // Returns the error and clears it.
    int GetError();
    // The subject, addresses, paths and names are referred to, not copied: they must stay
    // unchanged until Send has returned.
    void SetSubject(LPCSTR subject);
    void SetNoteText(LPCSTR text);
    bool AddTo(LPCSTR address);
    bool AddCc(LPCSTR address);
    bool AddAttachment(LPCSTR path, LPCSTR name);
    // MAPI_LOGON_UI is always added. A user's abort or a failed logon counts as success.
    bool Send(FLAGS flags);
    bool ReadFirstMessage();

    const MapiMessage& GetMessage() const { return m_message; }
    const std::string& GetNoteText() const { return m_noteText; }

private:
    bool AddRecipient(ULONG recipientClass, LPCSTR address, int memoryError);

    MapiMessage m_message;
    MapiRecipDesc m_originator;
    int m_error;
    std::string m_noteText;
    LPMAPISENDMAIL m_sendMail;
    LPMAPIREADMAIL m_readMail;
    LPMAPIFINDNEXT m_findNext;
    LPMAPIFREEBUFFER m_freeBuffer;  // optional: frees what a read returns
    bool m_holdsLibrary;
};
