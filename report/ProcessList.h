// The running processes: from the process object of the performance data on Windows NT,
// from a Toolhelp snapshot on Windows 95/98. A failure keeps its reason in the object.
#pragma once

#include "platform/mfc/List.h"
#include "platform/mfc/String.h"
#include "platform/win/Kernel.h"
#include "platform/win/WinTypes.h"

// The Toolhelp record of one process (296 bytes), for the functions bound by name.
struct PROCESSENTRY32 {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    DWORD th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    CHAR szExeFile[MAX_PATH];
};
static_assert(sizeof(PROCESSENTRY32) == 296, "the Toolhelp record is 296 bytes");
#define TH32CS_SNAPPROCESS 0x00000002

class CProcessList {
public:
    CProcessList();
    virtual ~CProcessList();

    bool Init();
    bool Collect();
    const CStringList* GetList() const { return &m_lines; }
    const CString& GetLastError() const { return m_lastError; }

    // The name after the last backslash, cut before its last ".", in lower case.
    static CString GetBaseName(const CString& path);

protected:
    bool CollectFromPerfData();
    bool CollectFromToolhelp();
    bool Fail(const char* reason);

    typedef HANDLE(WINAPI* SnapshotFunction)(DWORD flags, DWORD processId);
    typedef BOOL(WINAPI* WalkFunction)(HANDLE snapshot, PROCESSENTRY32* entry);

    CStringList m_lines;
    bool m_windowsNt;
    SnapshotFunction m_createSnapshot;
    WalkFunction m_processFirst;
    WalkFunction m_processNext;
    CString m_lastError;
};
