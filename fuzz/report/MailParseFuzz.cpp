// CMailMessage::Parse on any text, its parts written to a folder of their own and removed.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/win/Path.h"
#include "report/MailMessage.h"

namespace {

struct Folder {
    std::string host;
    CString win;
    Folder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        host = pattern;
        win = WinPathFromHost(host).c_str();
    }
    ~Folder()
    {
        std::error_code error;
        std::filesystem::remove_all(host, error);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Folder folder;
    CString text(reinterpret_cast<const char*>(data), int(size));
    CMailMessage message;
    message.Parse(text, folder.win);
    // Every part stays inside the folder it was given.
    for (int i = 0; i < message.GetAttachmentCount(); ++i) {
        std::string path = HostPathFromWin(message.GetAttachment(i).GetString());
        if (path.rfind(folder.host + "/", 0) != 0 || path.find('/', folder.host.size() + 1) != std::string::npos)
            std::abort();
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.host, error))
        std::filesystem::remove(entry.path(), error);
    return 0;
}
