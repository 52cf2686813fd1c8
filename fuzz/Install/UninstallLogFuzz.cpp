// An uninstall log of any bytes, loaded as the installer stores it.
#include <cstdint>

#include "Install/InstallLog.h"
#include "fuzz/Install/FuzzFolder.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = FuzzFolder("aui");
    static const std::string path = folder + "/UnSetup.aui";
    WriteFuzzFile(path, data, size);
    CFile file;
    if (!file.Open(WinPathFromHost(path).c_str(), CFile::modeRead))
        return 0;
    CInstallLog log;
    {
        CArchive archive(&file, CArchive::load);
        log.Serialize(archive);
    }
    file.Close();
    if (log.LastSerializationOk())
        (void)log.GetFiles().GetCount();
    return 0;
}
