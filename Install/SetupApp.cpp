#include "Install/SetupApp.h"

#include <cstdio>

#include "Communs/Classes/FileHelpers.h"
#include "Communs/Classes/Registry.h"
#include "Install/SetupResource.h"
#include "platform/dialogs/Controls.h"
#include "platform/ui/Window.h"
#include "platform/win/Files.h"
#include "platform/win/Kernel.h"
#include "platform/win/Process.h"

IMPLEMENT_DYNAMIC(CSetupApp, CWinApp)

namespace {

const char kMutexName[] = "Tovi";
const char kMakerKey[] = "Software\\Morvane\\";
const REGSAM kReadWrite = KEY_READ | KEY_WRITE;

}  // namespace

CSetupApp* GetSetupApp()
{
    return static_cast<CSetupApp*>(AfxGetApp());
}

BOOL WINAPI CSetupApp::OnStopRequest(DWORD)
{
    CSetupApp* app = GetSetupApp();
    if (app->m_stopRequested.exchange(true))
        return FALSE;
    if (HWND copy = app->m_copyWindow.load()) {
        PostMessageA(copy, WM_COMMAND, MAKEWPARAM(IDC_CANCEL_COPY, BN_CLICKED), 0);
        return TRUE;
    }
    // Before or after the copy: the window in front closes as its close box would.
    if (HWND active = GetActiveWindow()) {
        PostMessageA(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    return FALSE;
}

CSetupApp::CSetupApp()
    : m_currentLanguage(0),
      m_installType(0),
      m_requiredSpace(0),
      m_availableSpace(0),
      m_recordingSpace(0),
      m_copyDisc(0),
      m_screenWelcome(0),
      m_screenType(0),
      m_screenSummary(0),
      m_screenCopy(0),
      m_screenPatch(0),
      m_screenEnd(0),
      m_patchDxMedia(0),
      m_patchDirectX(0),
      m_selectLanguage(0),
      m_launchAtEnd(0),
      m_cdNumber(0),
      m_recordingSpaceMini(0),
      m_recordingSpaceDefault(0),
      m_recordingSpaceMaxi(0),
      m_discCopySize(0),
      m_directXVersionMini(0),
      m_directXRevisionMini(0),
      m_availableLanguageCount(0),
      m_userLanguage(0),
      m_hWizard(nullptr),
      m_restartNeeded(0),
      m_hInstanceMutex(nullptr)
{
    m_installLog.SetVersion(3);
    m_installLog.SetRecording(true);
    m_systemTools.SetAllUsers(1);
}

CSetupApp::~CSetupApp()
{
    m_languageModule.Free();
    m_dialogFont.DeleteObject();
    if (m_hInstanceMutex)
        CloseHandle(m_hInstanceMutex);
}

CString CSetupApp::GetInstallerDirectory()
{
    return GetModuleDirectory(nullptr);
}

BOOL CSetupApp::CreateInstanceMutex()
{
    HANDLE mutex = CreateMutexA(nullptr, TRUE, kMutexName);
    if (!mutex)
        return FALSE;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return FALSE;
    }
    m_hInstanceMutex = mutex;
    return TRUE;
}

void CSetupApp::ReleaseInstanceMutex()
{
    // The handle goes too: while it is open the mutex exists, and the course, which
    // makes a mutex of the same name, would take itself for a second copy.
    if (!m_hInstanceMutex)
        return;
    ReleaseMutex(m_hInstanceMutex);
    CloseHandle(m_hInstanceMutex);
    m_hInstanceMutex = nullptr;
}

BOOL CSetupApp::RelaunchInstalledProgram()
{
    CRegistry product;
    if (!product.Open(HKEY_LOCAL_MACHINE, CString(kMakerKey) + m_registryKey, KEY_READ))
        return FALSE;
    CString command;
    if (!product.QueryString("Autoboot", command) || command.IsEmpty() || !FileExists(command))
        return FALSE;
    ReleaseInstanceMutex();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The course reads its profile in its current folder: it starts in its own.
    CString folder = GetFileDirectory(command);
    CString line = command;
    BOOL started = CreateProcessA(nullptr, line.GetBuffer(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                                  folder, &startup, &process);
    line.ReleaseBuffer();
    if (started) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return TRUE;
    }
    // A moved or damaged installation: install again, as if nothing were recorded.
    CreateInstanceMutex();
    return FALSE;
}

BOOL CSetupApp::CheckAdministratorRights()
{
    CString keyPath = CString(kMakerKey) + "TestRights";
    // What the test makes is noted on a log of its own, so that it can all be taken
    // away again: the maker's key included when the test made it.
    CInstallLog scratch;
    scratch.SetRecording(true);
    CInstallLog* attached = m_systemTools.GetLog();
    m_systemTools.SetLog(&scratch);
    BOOL written = m_systemTools.WriteRegistryString(keyPath, "TestRights", "TestRights", HKEY_LOCAL_MACHINE,
                                                     kReadWrite);
    m_systemTools.SetLog(attached);

    bool failed = false;
    if (written) {
        CRegistry test;
        if (!test.Open(HKEY_LOCAL_MACHINE, keyPath, kReadWrite))
            failed = true;
        else if (!test.DeleteValue("TestRights"))
            failed = true;
        test.Close();
        CRegistry maker;
        if (maker.Open(HKEY_LOCAL_MACHINE, kMakerKey, kReadWrite) && !maker.DeleteKey("TestRights"))
            failed = true;
    }
    const CLoggedRegKeyList& created = scratch.GetRegistryKeys();
    for (int i = created.GetCount() - 1; i >= 0; --i) {
        CRegistry key;
        if (!key.Open(HKEY_LOCAL_MACHINE, created.GetAt(i).m_keyPath, kReadWrite))
            continue;  // gone already
        CStringArray subKeys, values;
        if (!key.EnumSubKeys(subKeys) || !key.EnumValues(values) || subKeys.GetSize() || values.GetSize())
            continue;
        key.Close();
        CRegistry root;
        if (!root.Open(HKEY_LOCAL_MACHINE, "", kReadWrite) || !root.DeleteKey(created.GetAt(i).m_keyPath))
            failed = true;
    }
    return written && !failed;
}

BOOL CSetupApp::CheckOperatingSystem()
{
    int code = m_systemTools.GetOSVersion();
    LogError(ERR_OS_VERSION, code);
    return code != OS_NT4;
}

CString CSetupApp::GetErrorFilePath()
{
    return m_systemTools.GetWindowsFolder() + "err.txt";
}

void CSetupApp::ResetErrorFile()
{
    if (FILE* file = WinFopen(GetErrorFilePath(), "wt"))
        fclose(file);
}

int CSetupApp::LogError(int code, int detail)
{
    if (FILE* file = WinFopen(GetErrorFilePath(), "at")) {
        fprintf(file, "Error Code: %d - %d\n", code, detail);
        fclose(file);
    }
    return 0;
}

CString CSetupApp::GetProductString(UINT id) const
{
    return FormatProductText(GetString(id), m_productName);
}

void CSetupApp::CreateDialogFont(CWnd* dialog)
{
    LOGFONTA font{};
    HFONT current = dialog && dialog->m_hWnd ? reinterpret_cast<HFONT>(dialog->SendMessage(WM_GETFONT)) : nullptr;
    if (current)
        GetObjectA(current, sizeof font, &font);
    snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
    font.lfWeight = FW_NORMAL;
    int row = m_currentLanguage >= 0 && m_currentLanguage < kLanguageCount ? m_currentLanguage : 0;
    font.lfCharSet = g_languageTable[row].charset;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfClipPrecision = 0;
    font.lfQuality = 0;
    font.lfPitchAndFamily = 0;
    m_dialogFont.DeleteObject();
    m_dialogFont.CreateFontIndirect(&font);
}

void CSetupApp::ApplyDialogFont(CWnd* dialog)
{
    if (!dialog || !dialog->m_hWnd)
        return;
    WPARAM font = reinterpret_cast<WPARAM>(m_dialogFont.GetSafeHandle());
    for (HWND child = GetWindow(dialog->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, WM_SETFONT, font, TRUE);
    dialog->Invalidate(TRUE);
}

BOOL CSetupApp::RunDxMediaSetup()
{
    CString command = m_sourceDirectory + "Bin\\" + "DxMedia.exe -id:morvane";
    int os = m_systemTools.GetOSVersion();
    LogError(ERR_DXMEDIA_START, os);
    DWORD exitCode = m_systemTools.RunAndWait(command, FALSE, 300000);
    if (exitCode == 3010)
        m_restartNeeded = 1;
    LogError(ERR_DXMEDIA_END, int(exitCode));
    LogError(ERR_DXMEDIA_RESTART, m_restartNeeded);
    if (os == OS_WIN95 || os == OS_WIN98 || os == OS_NT4)
        return exitCode == 0 || exitCode == 3010;
    return TRUE;
}

BOOL CSetupApp::RunDirectXSetup()
{
    CString command = m_sourceDirectory + "dx7\\redist\\directx7\\dxsetup.exe";
    int os = m_systemTools.GetOSVersion();
    LogError(ERR_DIRECTX_START, os);
    UINT result = WinExec(command, SW_SHOW);
    m_restartNeeded = 1;
    LogError(ERR_DIRECTX_STARTED, int(result));
    return TRUE;
}

void CSetupApp::RunEndBlock()
{
    if (!m_launchAtEnd)
        return;
    if (m_restartNeeded) {
        RegisterAutoLaunch();
        return;
    }
    for (int round = 0; round < 25 && m_hInstanceMutex; ++round)
        Sleep(500);
    LaunchInstalledProgram();
}

void CSetupApp::RegisterAutoLaunch()
{
    CRegistry product;
    if (!product.Open(HKEY_LOCAL_MACHINE, CString(kMakerKey) + m_registryKey, KEY_READ))
        return;
    CString command;
    product.QueryString("Autoboot", command);
    CInstallLog* attached = m_systemTools.GetLog();
    m_systemTools.SetLog(nullptr);
    m_systemTools.WriteRegistryString("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "autolaunch", command,
                                      HKEY_CURRENT_USER, kReadWrite);
    m_systemTools.SetLog(attached);
}

void CSetupApp::LaunchInstalledProgram()
{
    CRegistry product;
    CString command;
    if (product.Open(HKEY_LOCAL_MACHINE, CString(kMakerKey) + m_registryKey, KEY_READ))
        product.QueryString("Autoboot", command);
    if (command.IsEmpty())
        return;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    CString line = command;
    if (CreateProcessA(nullptr, line.GetBuffer(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                       GetFileDirectory(command), &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    line.ReleaseBuffer();
}
