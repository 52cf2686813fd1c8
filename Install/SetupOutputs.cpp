#include "Communs/Classes/FileHelpers.h"
#include "Install/SetupApp.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"
#include "platform/win/Files.h"

namespace {

const REGSAM kReadWrite = KEY_READ | KEY_WRITE;
const char kProductKeyBase[] = "Software\\Morvane\\";
const char kUninstallKeyBase[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The entries of a deletion list; separators in a row make no empty entry.
CStringArray* SplitList(const CString& value, CStringArray& entries)
{
    int start = 0;
    for (;;) {
        CString entry = value.Tokenize(":<>|;,\t\n", start);
        if (start < 0)
            break;
        entries.Add(entry);
    }
    return &entries;
}

}  // namespace

CString PathWithoutBackslash(const CString& path)
{
    CString withOne = AddTrailingBackslash(path);
    return withOne.Left(withOne.GetLength() - 1);
}

BOOL CSetupApp::WriteProfile()
{
    CString path = m_installFolder + "bin\\Tovi.ini";
    CIniFile profile;
    if (!profile.Load(path)) {
        LogError(ERR_PROFILE_UNREADABLE, 0);
        return FALSE;
    }
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(path, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));

    CString pathMain, pathLesson, level, storing;
    CString discParent = GetParentDirectory(m_sourceDirectory);
    pathMain.Format("%sCd%uStandard", m_copyDisc ? (LPCSTR)m_targetDirectory : (LPCSTR)discParent,
                    unsigned(m_cdNumber));
    pathLesson.Format("%sCd%uLesson", (LPCSTR)discParent, unsigned(m_cdNumber));
    level.Format("%u", unsigned(m_cdNumber));
    storing.Format("%u", unsigned(m_recordingSpace));
    struct Value {
        const char* section;
        const char* key;
        CString value;
        int code;
    };
    const Value values[] = {
        {"Main", "APPNAME", m_productName, 7111},
        {"Main", "StudentLang", GetLanguageCode(m_currentLanguage), 7106},
        {"Main", "PathHD", PathWithoutBackslash(m_installFolder), 29101},
        {"Main", "PathMain", pathMain, 29102},
        {"Main", "PathLesson", pathLesson, 29103},
        {"Main", "Level", level, 29104},
        {"Main", "StoringSize", storing, 29105},
        {"Speech", "Langage", m_courseLanguage.CompareNoCase("UK") == 0 ? "0" : "1", 29106},
    };
    for (const Value& value : values) {
        if (!profile.SetString(value.section, value.key, value.value)) {
            LogError(value.code, 0);
            return FALSE;
        }
    }
    return profile.Save(path) ? TRUE : FALSE;
}

CString CSetupApp::ExpandTargetDir(const CString& text) const
{
    int at = text.Find("$TARGETDIR$");
    if (at < 0)
        return text;
    return text.Left(at) + m_installFolder + text.Mid(at + 11);
}

BOOL CSetupApp::RegisterUninstall()
{
    CString productKey = CString(kProductKeyBase) + m_registryKey;
    CString uninstallKey = CString(kUninstallKeyBase) + m_uninstallKey;
    BOOL autoboot = m_systemTools.WriteRegistryString(productKey, "Autoboot", ExpandTargetDir(m_autobootTemplate),
                                                      HKEY_LOCAL_MACHINE, kReadWrite);
    if (!autoboot)
        LogError(ERR_AUTOBOOT, 0);
    BOOL installDir = m_systemTools.WriteRegistryString(productKey, "InstallDir", m_installFolder + "bin\\",
                                                        HKEY_LOCAL_MACHINE, kReadWrite);
    CString command = "\"" + m_installFolder + "bin\\unsetup.exe\" -file \"" + m_installFolder + "bin\\unsetup.aui\"";
    BOOL uninstallString = m_systemTools.WriteRegistryString(uninstallKey, "UninstallString", command,
                                                             HKEY_LOCAL_MACHINE, kReadWrite);
    BOOL displayName = m_systemTools.WriteRegistryString(uninstallKey, "DisplayName", m_productName,
                                                         HKEY_LOCAL_MACHINE, kReadWrite);
    if (autoboot && installDir && uninstallString && displayName)
        return TRUE;
    LogError(ERR_REGISTRATION, 0);
    return FALSE;
}

BOOL CSetupApp::CreateShortcuts()
{
    CIniFile ini;
    if (!ini.Load(m_sourceDirectory + "Setup.Inf")) {
        LogError(ERR_SETUPINF_UNREADABLE, 0);
        return FALSE;
    }
    CString group, programName, uninstallName;
    if (!GetLanguageValue(ini, "GRP", group, ERR_NO_GROUP) ||
        !GetLanguageValue(ini, "TXTTOVI", programName, ERR_NO_PROGRAM_NAME) ||
        !GetLanguageValue(ini, "TXTUNINSTALL", uninstallName, ERR_NO_UNINSTALL_NAME))
        return FALSE;
    m_startMenuGroup = group;
    CString program = m_installFolder + "bin\\tovi.exe";
    m_systemTools.CreateProgramsShortcut(program, programName, group, 0, "");
    m_systemTools.CreateDesktopShortcut(program, programName, "", 0, "");
    CString arguments = "-file \"" + m_installFolder + "bin\\unsetup.aui\"";
    if (m_systemTools.CreateProgramsShortcut(m_installFolder + "bin\\unsetup.exe", uninstallName, group, 0, arguments))
        return TRUE;
    LogError(ERR_UNINSTALL_SHORTCUT, 0);
    return FALSE;
}

BOOL CSetupApp::WriteUninstallLog()
{
    CString path = m_installFolder + "bin\\UnSetup.aui";
    m_installLog.KeepOldFile(path);
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) {
        ClearUninstallerListsAfterFailure(path);
        return FALSE;
    }
    // The uninstaller deletes only inside the installation folder: an entry that leaves it
    // is dropped.
    CStringArray entries;
    SplitList(m_deletePaths, entries);
    for (int i = 0; i < entries.GetSize(); ++i)
        if (StaysBelow(entries[i]))
            m_installLog.AddDeleteFolder(m_installFolder + entries[i]);
    entries.RemoveAll();
    SplitList(m_deleteFiles, entries);
    for (int i = 0; i < entries.GetSize(); ++i)
        if (StaysBelow(entries[i]))
            m_installLog.AddDeleteFile(m_installFolder + entries[i]);
    entries.RemoveAll();
    SplitList(m_keepPaths, entries);
    for (int i = 0; i < entries.GetSize(); ++i)
        m_installLog.AddKeepFolder(ExpandTargetDir(entries[i]));
    entries.RemoveAll();
    SplitList(m_keepFiles, entries);
    for (int i = 0; i < entries.GetSize(); ++i)
        m_installLog.AddKeepFile(m_installFolder + ExpandTargetDir(entries[i]));
    m_installLog.SetProductName(m_productName);

    bool written = false;
    try {
        CArchive archive(&file, CArchive::store, 4096);
        m_installLog.Serialize(archive);
        if (m_installLog.LastSerializationOk()) {
            archive.Close();
            file.Close();
            written = true;
        } else {
            archive.Abort();
        }
    } catch (CException* e) {
        e->Delete();
    }
    if (written)
        return TRUE;
    // A log the uninstaller cannot read leaves a product nobody can remove: the
    // installation fails instead, and the log's own lists must not take part in the
    // rollback (they name folders of the child's recordings).
    file.Abort();
    ClearUninstallerListsAfterFailure(path);
    return FALSE;
}

void CSetupApp::ClearUninstallerListsAfterFailure(const CString& logPath)
{
    m_installLog.ClearUninstallerLists();
    DWORD attributes = GetFileAttributesA(logPath);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileA(logPath);
}
