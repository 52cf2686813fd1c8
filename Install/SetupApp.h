// The installer's application object: every value of the set-up description, every
// choice of the wizard, the objects the installation steps share, and the steps
// themselves (start-up checks, the description, the language module, the copy jobs,
// the profile, the registration, the shortcuts, the uninstall log, the DirectX set-ups).
#pragma once

#include <atomic>

#include "Communs/Classes/IniFile.h"
#include "Install/FileCopyList.h"
#include "Install/InstallLog.h"
#include "Install/LanguageModule.h"
#include "Install/SystemTools.h"
#include "platform/gdi/GdiObject.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "platform/mfc/WinApp.h"

#define WM_SETUP_RUN 4896
#define WM_SETUP_ERROR 4897

// Codes of the error file.
enum {
    ERR_SETUPINF_UNREADABLE = 1001,
    ERR_NO_LANGUAGE_MODULE = 4001,
    ERR_LANGUAGE_MODULE_LOAD = 4002,
    ERR_NO_GROUP = 5001,
    ERR_NO_UNINSTALL_NAME = 5004,
    ERR_UNINSTALL_SHORTCUT = 6001,
    ERR_PROFILE_UNREADABLE = 7101,
    ERR_COPY_FILES = 8002,
    ERR_DXMEDIA_START = 8004,
    ERR_DXMEDIA_END = 8005,
    ERR_DXMEDIA_RESTART = 8006,
    ERR_AUTOBOOT = 9001,
    ERR_REGISTRATION = 9002,
    ERR_OS_VERSION = 10001,
    ERR_NO_PROGRAM_NAME = 29201,
    ERR_COPY_DISC = 29301,
    ERR_DIRECTX_START = 29804,
    ERR_DIRECTX_STARTED = 29805,
};

class CSetupApp : public CWinApp {
    DECLARE_DYNAMIC(CSetupApp)

public:
    CSetupApp();
    ~CSetupApp() override;

    BOOL InitInstance() override;

    // Start-up
    BOOL CreateInstanceMutex();
    void ReleaseInstanceMutex();
    BOOL RelaunchInstalledProgram();
    BOOL CheckAdministratorRights();
    BOOL CheckOperatingSystem();
    void ResetErrorFile();
    int LogError(int code, int detail);
    CString GetErrorFilePath();

    // The set-up description and the language module
    BOOL SelectLanguageModule();
    BOOL ReadSetupInf();
    void ParseFileSet(CString value);
    BOOL ParseFileSetItem(const CString& text, FileSetItem& item);
    BOOL GetLanguageValue(CIniFile& ini, LPCSTR key, CString& value, int errorCode);
    void PrepareTarget();
    void BuildCopyList();
    BOOL SetLanguageModulePath();
    void AddDiscCopyJob(CFileCopyList& list);

    // Texts: the language module's, with the product name where the text asks for it.
    CString GetString(UINT id) const { return m_languageModule.GetString(id); }
    CString GetProductString(UINT id) const;
    void CreateDialogFont(CWnd* dialog);
    void ApplyDialogFont(CWnd* dialog);

    // Outputs
    BOOL WriteProfile();
    BOOL RegisterUninstall();
    BOOL CreateShortcuts();
    // FALSE when the log could not be written whole (the partial file is removed).
    BOOL WriteUninstallLog();
    CString ExpandTargetDir(const CString& text) const;
    void ClearUninstallerListsAfterFailure(const CString& logPath);
    BOOL RunDxMediaSetup();
    BOOL RunDirectXSetup();

    // A stop asked from outside (a kill, Ctrl+C, the end of the session): the copy is
    // cancelled and rolled back, the wizard closed, and no box waits for an answer. TRUE when
    // taken; a second request is not, and ends the process at once.
    static BOOL WINAPI OnStopRequest(DWORD controlType);
    bool IsStopRequested() const { return m_stopRequested; }

    // The end of the run, guarded by the launch-at-end flag, which nothing sets.
    void RunEndBlock();
    void RegisterAutoLaunch();
    void LaunchInstalledProgram();

protected:
    // The folder the installer's own program lies in: the source of the installation.
    virtual CString GetInstallerDirectory();

public:

    int m_currentLanguage;
    CFileCopyList m_copyList;
    CLanguageModule m_languageModule;
    CSystemTools m_systemTools;
    CInstallLog m_installLog;
    CString m_targetDirectory;
    CString m_installFolder;
    CString m_languageModulePath;
    CString m_courseLanguage;
    CString m_startMenuGroup;
    int m_installType;
    UINT m_requiredSpace;   // KB
    UINT m_availableSpace;  // KB
    int m_recordingSpace;   // MB
    BYTE m_copyDisc;
    CString m_productName;
    CString m_moduleExtension;
    CString m_defaultModuleCode;
    CString m_mappedModuleCode;
    CString m_targetDrive;
    CString m_targetFolderPart;
    CString m_deleteFiles;
    CString m_deletePaths;
    CString m_keepFiles;
    CString m_keepPaths;
    CString m_uninstallKey;
    CString m_registryKey;
    CString m_autobootTemplate;
    BYTE m_screenWelcome;
    BYTE m_screenType;
    BYTE m_screenSummary;
    BYTE m_screenCopy;
    BYTE m_screenPatch;
    BYTE m_screenEnd;
    BYTE m_patchDxMedia;
    BYTE m_patchDirectX;
    BYTE m_selectLanguage;
    BYTE m_launchAtEnd;
    CFileSetItemArray m_fileSet;
    int m_cdNumber;
    int m_recordingSpaceMini;
    int m_recordingSpaceDefault;
    int m_recordingSpaceMaxi;
    int m_discCopySize;  // KB
    int m_directXVersionMini;
    int m_directXRevisionMini;
    CWordArray m_availableLanguages;
    int m_availableLanguageCount;
    CString m_sourceDirectory;
    int m_userLanguage;
    HWND m_hWizard;
    BYTE m_restartNeeded;
    HANDLE m_hInstanceMutex;
    CFont m_dialogFont;
    // The copy dialog while it runs: where a stop request goes.
    std::atomic<HWND> m_copyWindow{nullptr};
    std::atomic<bool> m_stopRequested{false};
};

// The one application object.
CSetupApp* GetSetupApp();
// The path with exactly one trailing backslash dropped.
CString PathWithoutBackslash(const CString& path);
