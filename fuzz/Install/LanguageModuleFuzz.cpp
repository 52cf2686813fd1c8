// A language module of any bytes: the string blocks walked for every id they may hold.
#include <cstdint>

#include "Install/LanguageModule.h"
#include "fuzz/Install/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = FuzzFolder("lan");
    static const std::string path = folder + "/FRA.lan";
    WriteFuzzFile(path, data, size);
    CLanguageModule module;
    if (!module.Load(WinPathFromHost(path).c_str()))
        return 0;
    // The blocks named in the directory, each id of them, and the installer's own ids.
    for (size_t i = 8; i + 12 <= size && i < 8 + 12 * 32; i += 12) {
        const unsigned type = data[i] | (data[i + 1] << 8);
        const unsigned block = data[i + 2] | (data[i + 3] << 8);
        if (type == 6 && block > 0)
            for (unsigned k = 0; k < 16; ++k)
                module.GetString((block - 1) * 16 + k);
    }
    for (unsigned id : {0u, 4786u, 10503u, 10545u, 29034u, 65535u})
        module.GetString(id);
    module.Free();
    return 0;
}
