// The whole run of the installer.
#include <memory>

#include "Install/MessageDlgs.h"
#include "Install/SetupApp.h"
#include "Install/SetupDlg.h"
#include "Install/SetupResource.h"

BOOL CSetupApp::InitInstance()
{
    RegisterSetupTemplates();
    auto mainWindow = std::make_unique<CSetupDlg>();
    ResetErrorFile();
    Enable3dControlsStatic();
    if (CreateInstanceMutex()) {
        const BOOL described = SelectLanguageModule();
        if (RelaunchInstalledProgram())
            return TRUE;
        // The course could not start and another program took the mutex meanwhile: that
        // one runs, this one ends as a second copy does.
        if (!m_hInstanceMutex) {
            RunEndBlock();
            return FALSE;
        }
        if (!CheckAdministratorRights()) {
            CDlgNoRights().DoModal();
            return FALSE;
        }
        if (!CheckOperatingSystem()) {
            CDlgInstallFailed().DoModal();
            return FALSE;
        }
        if (described) {
            CInstallLog::CleanLeftKeptFolders(m_targetDirectory);
            m_pMainWnd = mainWindow.get();
            mainWindow->DoModal();
            m_pMainWnd = nullptr;
        } else {
            CDlgInstallFailed().DoModal();
        }
        ReleaseInstanceMutex();
    }
    RunEndBlock();
    return FALSE;
}
