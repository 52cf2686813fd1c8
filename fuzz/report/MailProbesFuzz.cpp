// The mail programs' settings files read by the probes (Netscape's prefs.js, Pegasus's
// pmail.ini, Eudora's ini file): the input is each of them in turn.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win/Path.h"
#include "platform/win/Registry.h"
#include "report/MailSettings.h"

namespace {

void Set(const std::string& path, const char* name, const std::string& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        std::abort();
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
    RegCloseKey(key);
}

// A registry store and the three programs' folders, made once.
struct Setup {
    std::string host;
    Setup()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        host = pattern;
        setenv("TOVI_REGISTRY_ROOT", (host + "/registry").c_str(), 1);
        std::filesystem::create_directories(host + "/Users/ann/mail");
        const std::string win = WinPathFromHost(host);
        Set("Software\\Netscape\\Netscape Navigator\\biff", "CurrentUser", "ann");
        Set("Software\\Netscape\\Netscape Navigator\\biff\\users\\ann", "defaultServer", "pop");
        Set("Software\\Netscape\\Netscape Navigator\\biff\\users\\ann\\servers\\pop", "popstatePath",
            win + "\\Users\\ann\\mail\\popstate.dat");
        Set("Software\\Pegasus Mail\\Mailbox", "", win);
        Set("Software\\Qualcomm\\Eudora\\CommandLine", "Current", "eudora.exe " + win + "\\eudora.ini");
    }
    ~Setup()
    {
        std::error_code error;
        std::filesystem::remove_all(host, error);
    }
};

void Write(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    Write(setup.host + "/Users/ann/prefs.js", data, size);
    Write(setup.host + "/pmail.ini", data, size);
    Write(setup.host + "/eudora.ini", data, size);
    MailSettings settings;
    ProbeNetscape4(settings);
    ProbePegasus(settings);
    ProbeEudora(settings);
    return 0;
}
