// A mail program's Simple MAPI library, for the tests: it keeps what it is handed and answers
// as the test says. Built once whole and once without MAPIFindNext, an invalid library.
#include "FakeMapi32.h"

namespace {

FakeMapiRecord g_record;
ULONG g_sendAnswer = SUCCESS_SUCCESS;
ULONG g_findAnswer = SUCCESS_SUCCESS;
ULONG g_readAnswer = SUCCESS_SUCCESS;
void (*g_during)() = nullptr;
MapiMessage g_readMessage;

}  // namespace

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT FakeMapiRecord* FakeMapiRecordOf()
{
    return &g_record;
}

FAKE_EXPORT void FakeMapiAnswers(ULONG send, ULONG find, ULONG read)
{
    g_sendAnswer = send;
    g_findAnswer = find;
    g_readAnswer = read;
    g_record = FakeMapiRecord();
}

FAKE_EXPORT void FakeMapiDuringSend(void (*during)())
{
    g_during = during;
}

FAKE_EXPORT ULONG MAPISendMail(LHANDLE, ULONG_PTR window, MapiMessage* message, FLAGS flags, ULONG)
{
    ++g_record.sends;
    g_record.window = window;
    g_record.flags = flags;
    g_record.subject = message->lpszSubject ? message->lpszSubject : "";
    g_record.noteText = message->lpszNoteText ? message->lpszNoteText : "";
    g_record.originatorClass = message->lpOriginator ? message->lpOriginator->ulRecipClass : 99;
    g_record.recipients.clear();
    for (ULONG i = 0; i < message->nRecipCount; ++i)
        g_record.recipients.push_back({message->lpRecips[i].ulRecipClass, message->lpRecips[i].lpszName});
    g_record.files.clear();
    for (ULONG i = 0; i < message->nFileCount; ++i)
        g_record.files.push_back(
            {message->lpFiles[i].lpszPathName, message->lpFiles[i].lpszFileName, message->lpFiles[i].nPosition});
    if (g_during)
        g_during();
    return g_sendAnswer;
}

FAKE_EXPORT ULONG MAPIReadMail(LHANDLE, ULONG_PTR, LPSTR messageId, FLAGS flags, ULONG, MapiMessage** message)
{
    ++g_record.reads;
    g_record.readFlags = flags;
    g_record.readId = messageId ? messageId : "";
    if (g_readAnswer != SUCCESS_SUCCESS)
        return g_readAnswer;
    *message = &g_readMessage;
    return SUCCESS_SUCCESS;
}

#ifndef FAKE_MAPI_WITHOUT_FIND
FAKE_EXPORT ULONG MAPIFindNext(LHANDLE, ULONG_PTR, LPSTR, LPSTR, FLAGS flags, ULONG, LPSTR messageId)
{
    ++g_record.finds;
    g_record.findFlags = flags;
    if (g_findAnswer != SUCCESS_SUCCESS)
        return g_findAnswer;
    messageId[0] = '4';
    messageId[1] = '2';
    messageId[2] = '\0';
    return SUCCESS_SUCCESS;
}
#endif

FAKE_EXPORT ULONG MAPIFreeBuffer(LPVOID buffer)
{
    if (buffer == &g_readMessage)
        ++g_record.frees;
    return SUCCESS_SUCCESS;
}
