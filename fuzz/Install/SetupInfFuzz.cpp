// A set-up description of any bytes: every key read, the file sets parsed.
#include <cstdint>

#include "Install/SetupApp.h"
#include "fuzz/Install/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = FuzzFolder("setupinf");
    WriteFuzzFile(folder + "/Setup.Inf", data, size);
    CSetupApp app;
    app.m_sourceDirectory = CString(WinPathFromHost(folder).c_str()) + "\\";
    app.m_userLanguage = int(size % 66);
    if (app.ReadSetupInf()) {
        for (const FileSetItem& item : app.m_fileSet)
            (void)item.path.GetLength();
        app.m_installFolder = "C:\\Course\\Tovi_CD1\\";
        app.ExpandTargetDir(app.m_autobootTemplate);
        CIniFile ini;
        if (ini.Load(app.m_sourceDirectory + "Setup.Inf")) {
            CString value;
            app.GetLanguageValue(ini, "GRP", value, 5001);
        }
    }
    return 0;
}
