// What the tests' own "MAPI32" library records of a call and how it is told to answer.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/Mapi.h"

struct FakeMapiRecipient {
    ULONG recipientClass;
    std::string name;
};

struct FakeMapiFile {
    std::string path;
    std::string name;
    ULONG position;
};

struct FakeMapiRecord {
    int sends = 0;
    ULONG_PTR window = 0;
    FLAGS flags = 0;
    std::string subject;
    std::string noteText;
    ULONG originatorClass = 99;
    std::vector<FakeMapiRecipient> recipients;
    std::vector<FakeMapiFile> files;
    int finds = 0;
    FLAGS findFlags = 0;
    int reads = 0;
    FLAGS readFlags = 0;
    std::string readId;
    int frees = 0;
};

// Looked up by name in the loaded library.
typedef FakeMapiRecord* (*PFN_FAKE_MAPI_RECORD)();
typedef void (*PFN_FAKE_MAPI_ANSWERS)(ULONG send, ULONG find, ULONG read);
// Runs inside MAPISendMail, while the mail program would show its dialogs.
typedef void (*PFN_FAKE_MAPI_DURING_SEND)(void (*during)());
