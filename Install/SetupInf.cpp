#include <algorithm>
#include <cstdlib>

#include "Communs/Classes/FileHelpers.h"
#include "Install/SetupApp.h"
#include "platform/win/Files.h"

namespace {

enum class Conversion { Text, Flag, Number };

struct MainKey {
    const char* key;
    int code;
    Conversion conversion;
};

// In reading order: the first one missing stops the reading.
const MainKey kMainKeys[] = {
    {"LAN_EXTENSION", 1003, Conversion::Text},   {"PRODUCT", 1005, Conversion::Text},
    {"SCREENWELCOME", 1012, Conversion::Flag},   {"SCREENTYPE", 1013, Conversion::Flag},
    {"SCREENRECAPITULATIF", 1016, Conversion::Flag}, {"SCREENCOPY", 1017, Conversion::Flag},
    {"SCREENPATCH", 1018, Conversion::Flag},     {"SCREENEND", 1019, Conversion::Flag},
    {"DEFAULTTYPE", 1020, Conversion::Number},   {"COPYDISK2", 29006, Conversion::Flag},
    {"SIZEDISK2", 29007, Conversion::Number},    {"COURSELAN", 29008, Conversion::Text},
    {"SELECTLANGUAGE", 1030, Conversion::Flag},  {"CDNUMBER", 29001, Conversion::Number},
    {"PATCHDXMEDIA", 1041, Conversion::Flag},    {"PATCHDIRECTX", 29002, Conversion::Flag},
    {"DIRECTXVERSIONMINI", 29009, Conversion::Number}, {"DIRECTXREVISIONMINI", 29010, Conversion::Number},
    {"DIRECTORY", 1050, Conversion::Text},       {"UNINSTALLKEY", 1051, Conversion::Text},
    {"REGISTRYKEY", 1052, Conversion::Text},     {"AUTOBOOTKEY", 1053, Conversion::Text},
    {"USERSPACEMINI", 29003, Conversion::Number}, {"USERSPACEDEFAULT", 29004, Conversion::Number},
    {"USERSPACEMAXI", 29005, Conversion::Number},
};

struct DeleteKey {
    const char* key;
    int code;
};

const DeleteKey kDeleteKeys[] = {{"FILES", 3019}, {"PATHS", 3020}, {"KEEPFILES", 3021}, {"KEEPPATHS", 3022}};

// The first file a search finds, by its name, or an empty text.
CString FirstMatch(const CString& pattern)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return CString();
    CString name;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            name = data.cFileName;
            break;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return name;
}

}  // namespace

BOOL CSetupApp::ReadSetupInf()
{
    CIniFile ini;
    if (!ini.Load(m_sourceDirectory + "Setup.Inf")) {
        LogError(ERR_SETUPINF_UNREADABLE, 0);
        return FALSE;
    }

    // Sizes below nothing read as nothing: they would wrap round in the space sums.
    for (const MainKey& entry : kMainKeys) {
        CString value = ini.GetString("MAIN", entry.key);
        if (value.IsEmpty()) {
            LogError(entry.code, 0);
            return FALSE;
        }
        int number = atoi(value);
        BYTE flag = number != 0 ? 1 : 0;
        CString key = entry.key;
        if (key == "LAN_EXTENSION") m_moduleExtension = value;
        else if (key == "PRODUCT") m_productName = value;
        else if (key == "SCREENWELCOME") m_screenWelcome = flag;
        else if (key == "SCREENTYPE") m_screenType = flag;
        else if (key == "SCREENRECAPITULATIF") m_screenSummary = flag;
        else if (key == "SCREENCOPY") m_screenCopy = flag;
        else if (key == "SCREENPATCH") m_screenPatch = flag;
        else if (key == "SCREENEND") m_screenEnd = flag;
        else if (key == "DEFAULTTYPE") m_installType = number;
        else if (key == "COPYDISK2") m_copyDisc = flag;
        else if (key == "SIZEDISK2") m_discCopySize = std::max(number, 0);
        else if (key == "COURSELAN") m_courseLanguage = value;
        else if (key == "SELECTLANGUAGE") m_selectLanguage = flag;
        else if (key == "CDNUMBER") m_cdNumber = number;
        else if (key == "PATCHDXMEDIA") m_patchDxMedia = flag;
        else if (key == "PATCHDIRECTX") m_patchDirectX = flag;
        else if (key == "DIRECTXVERSIONMINI") m_directXVersionMini = number;
        else if (key == "DIRECTXREVISIONMINI") m_directXRevisionMini = number;
        else if (key == "DIRECTORY") {
            m_targetDirectory = AddTrailingBackslash(value);
            CString name, extension;
            SplitPath(m_targetDirectory, m_targetDrive, m_targetFolderPart, name, extension);
        }
        else if (key == "UNINSTALLKEY") m_uninstallKey = value;
        else if (key == "REGISTRYKEY") m_registryKey = value;
        else if (key == "AUTOBOOTKEY") m_autobootTemplate = value;
        else if (key == "USERSPACEMINI") m_recordingSpaceMini = std::max(number, 0);
        else if (key == "USERSPACEDEFAULT") m_recordingSpaceDefault = std::max(number, 0);
        else if (key == "USERSPACEMAXI") m_recordingSpaceMaxi = std::max(number, 0);
    }

    CString code = ini.GetString("LAN", "DEFAULT");
    if (code.IsEmpty()) {
        LogError(2001, 0);
        return FALSE;
    }
    m_defaultModuleCode = code.Left(3);
    CString userCode = GetLanguageCode(m_userLanguage);
    code = ini.GetString("LAN", userCode);
    m_mappedModuleCode = code.IsEmpty() ? userCode : code.Left(3);

    CString fileSet = ini.GetString("DECOMP", "FILESET");
    if (fileSet.IsEmpty()) {
        LogError(3016, 0);
        return FALSE;
    }
    int hash = fileSet.Find('#');
    if (hash >= 0) {
        CString number;
        number.Format("%u", unsigned(m_cdNumber));
        fileSet = fileSet.Left(hash) + number + fileSet.Mid(hash + 1);
    }
    ParseFileSet(fileSet);

    CString* lists[] = {&m_deleteFiles, &m_deletePaths, &m_keepFiles, &m_keepPaths};
    for (int i = 0; i < 4; ++i) {
        CString value = ini.GetString("DELETE", kDeleteKeys[i].key);
        if (value.IsEmpty()) {
            LogError(kDeleteKeys[i].code, 0);
            return FALSE;
        }
        *lists[i] = value;
    }
    return TRUE;
}

void CSetupApp::ParseFileSet(CString value)
{
    while (!value.IsEmpty()) {
        int bar = value.Find('|');
        CString text = bar < 0 ? value : value.Left(bar);
        FileSetItem item;
        ParseFileSetItem(text, item);
        m_fileSet.push_back(item);
        value = bar < 0 ? CString() : value.Mid(bar + 1);
    }
}

BOOL CSetupApp::ParseFileSetItem(const CString& text, FileSetItem& item)
{
    int question = text.Find('?');
    item.path = question < 0 ? text : text.Left(question);
    CString letters = question < 0 ? CString() : text.Mid(question + 1);
    letters.MakeUpper();
    item.d = letters.Find('D') >= 0 ? 1 : 0;
    item.v = letters.Find('V') >= 0 ? 1 : 0;
    item.s = letters.Find('S') >= 0 ? 1 : 0;
    return TRUE;
}

BOOL CSetupApp::SelectLanguageModule()
{
    m_sourceDirectory = AddTrailingBackslash(GetInstallerDirectory());
    m_userLanguage = UserLanguageIndex();
    CString languages = m_sourceDirectory + "Lan\\";

    if (ReadSetupInf()) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(languages + "???" + m_moduleExtension, &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    m_availableLanguages.Add(WORD(LanguageIndexFromCode(CString(data.cFileName).Left(3))));
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        m_availableLanguageCount = m_availableLanguages.GetSize();
        if (m_availableLanguageCount == 0) {
            LogError(ERR_NO_LANGUAGE_MODULE, 0);
            return FALSE;
        }
        CString path;
        bool found = false;
        if (m_selectLanguage) {
            path = languages + GetLanguageCode(m_userLanguage) + m_moduleExtension;
            m_currentLanguage = m_userLanguage;
            found = FileExists(path);
        }
        if (!m_selectLanguage || !found) {
            path = languages + m_mappedModuleCode + m_moduleExtension;
            m_currentLanguage = LanguageIndexFromCode(m_mappedModuleCode);
            found = FileExists(path);
        }
        if (!m_selectLanguage || !found) {
            path = languages + m_defaultModuleCode + m_moduleExtension;
            m_currentLanguage = LanguageIndexFromCode(m_defaultModuleCode);
        }
        if (m_languageModule.Load(path))
            return TRUE;
        LogError(ERR_LANGUAGE_MODULE_LOAD, m_currentLanguage);
        return FALSE;
    }

    // Without a description the module only gives the failure dialog its texts.
    CString name = FirstMatch(languages + GetLanguageCode(m_userLanguage) + "*.lan");
    if (name.IsEmpty())
        name = FirstMatch(languages + "ang*.lan");
    if (name.IsEmpty()) {
        LogError(ERR_NO_LANGUAGE_MODULE, 0);
        return FALSE;
    }
    if (!m_languageModule.Load(languages + name))
        LogError(ERR_LANGUAGE_MODULE_LOAD, -1);
    return FALSE;
}

BOOL CSetupApp::GetLanguageValue(CIniFile& ini, LPCSTR key, CString& value, int errorCode)
{
    value = ini.GetString(GetLanguageCode(m_currentLanguage), key);
    if (!value.IsEmpty())
        return TRUE;
    value = ini.GetString("DEFAULT", key);
    if (!value.IsEmpty())
        return TRUE;
    LogError(errorCode, 0);
    return FALSE;
}

void CSetupApp::PrepareTarget()
{
    m_installFolder.Format("%sTovi_CD%u\\", (LPCSTR)m_targetDirectory, unsigned(m_cdNumber));
    BuildCopyList();
}

void CSetupApp::BuildCopyList()
{
    m_copyList.Clear();
    // The items of the set-up description copy from below the source folder, nothing else.
    for (const FileSetItem& item : m_fileSet)
        if (StaysBelow(item.path))
            m_copyList.AddTree(m_sourceDirectory, item.path, m_installFolder, TRUE);
    m_copyList.AddTree(m_sourceDirectory, "UnSetup.exe", m_installFolder + "bin\\", FALSE);
    if (StaysBelow(m_languageModulePath))
        m_copyList.AddTree(m_sourceDirectory, m_languageModulePath, m_installFolder + "bin\\", FALSE);
    m_requiredSpace = UINT(m_copyList.GetTotalSize() >> 10);
    if (m_copyDisc)
        m_requiredSpace += UINT(m_discCopySize);
}

BOOL CSetupApp::SetLanguageModulePath()
{
    m_languageModulePath = "Lan\\" + GetLanguageCode(m_currentLanguage) + m_moduleExtension;
    return TRUE;
}

void CSetupApp::AddDiscCopyJob(CFileCopyList& list)
{
    if (!m_copyDisc)
        return;
    list.Clear();
    CString item, destination;
    item.Format("..\\CD%uStandard\\*.*", unsigned(m_cdNumber));
    destination.Format("%sCD%uStandard\\", (LPCSTR)m_targetDirectory, unsigned(m_cdNumber));
    list.AddTree(m_sourceDirectory, item, destination, FALSE);
}
