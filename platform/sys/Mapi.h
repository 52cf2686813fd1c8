// Simple MAPI as a mail program's library offers it ("MAPI32.DLL", loaded by name): the
// records of a message and the entry points the report tool binds.
#pragma once

#include "platform/win/WinTypes.h"

typedef ULONG FLAGS;
typedef ULONG_PTR LHANDLE;

#define MAPI_ORIG 0
#define MAPI_TO 1
#define MAPI_CC 2
#define MAPI_BCC 3

#define MAPI_LOGON_UI 0x00000001
#define MAPI_DIALOG 0x00000008
#define MAPI_GUARANTEE_FIFO 0x00000100
#define MAPI_BODY_AS_FILE 0x00000200

#define SUCCESS_SUCCESS 0
#define MAPI_USER_ABORT 1
#define MAPI_E_FAILURE 2
#define MAPI_E_LOGIN_FAILURE 3
#define MAPI_E_INSUFFICIENT_MEMORY 5

struct MapiFileDesc {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;  // the character of the note text the attachment stands in for
    LPSTR lpszPathName;
    LPSTR lpszFileName;
    LPVOID lpFileType;
};

struct MapiRecipDesc {
    ULONG ulReserved;
    ULONG ulRecipClass;
    LPSTR lpszName;
    LPSTR lpszAddress;
    ULONG ulEIDSize;
    LPVOID lpEntryID;
};

struct MapiMessage {
    ULONG ulReserved;
    LPSTR lpszSubject;
    LPSTR lpszNoteText;
    LPSTR lpszMessageType;
    LPSTR lpszDateReceived;
    LPSTR lpszConversationID;
    FLAGS flFlags;
    MapiRecipDesc* lpOriginator;
    ULONG nRecipCount;
    MapiRecipDesc* lpRecips;
    ULONG nFileCount;
    MapiFileDesc* lpFiles;
};

typedef ULONG (*LPMAPISENDMAIL)(LHANDLE session, ULONG_PTR window, MapiMessage* message, FLAGS flags,
                                ULONG reserved);
typedef ULONG (*LPMAPIREADMAIL)(LHANDLE session, ULONG_PTR window, LPSTR messageId, FLAGS flags, ULONG reserved,
                                MapiMessage** message);
typedef ULONG (*LPMAPIFINDNEXT)(LHANDLE session, ULONG_PTR window, LPSTR messageType, LPSTR seedMessageId,
                                FLAGS flags, ULONG reserved, LPSTR messageId);
typedef ULONG (*LPMAPIFREEBUFFER)(LPVOID buffer);
