#include "report/ConfigApp.h"

#include "Communs/Classes/FileHelpers.h"
#include "Communs/Classes/Registry.h"
#include "platform/win/Kernel.h"
#include "platform/win/Module.h"
#include "platform/win/Path.h"
#include "report/ConfigDlg.h"
#include "report/MailMessage.h"

namespace {

// A report named on the command line as a host path reaches the program in Windows form.
CString ReportArgument(const CString& argument)
{
    if (!argument.IsEmpty() && argument[0] == '/')
        return CString(WinPathFromHost(LPCSTR(argument)).c_str());
    return argument;
}

}  // namespace

CConfigApp::CConfigApp() : CWinApp(nullptr) {}

bool CConfigApp::IsFirstInstance(LPCSTR mutexName)
{
    HANDLE mutex = CreateMutexA(nullptr, TRUE, mutexName);
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    // The handle stays open for the program's life: the mutex goes with the process.
    return true;
}

BOOL CConfigApp::InitInstance()
{
    LoadMailDefaults(GetModuleDirectory(nullptr) + "zelk.ini");
    InitMailSettings();
    if (!IsFirstInstance(kMutexName))
        return FALSE;
    Enable3dControlsStatic();
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    char program[260] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    // Rewritten at every start; a store that refuses it changes nothing for the dialog.
    RegisterFileType(kReportExtension, program, kReportTypeName, true);
    {
        CConfigDlg dialog(nullptr, ReportArgument(commandLine.m_strFileName));
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
    }
    return FALSE;
}
