// The AMS reader on any file: open read-only (header, CRC, directory), read the
// report entry's header and extract it, then the other identifiers of the directory.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/win/Path.h"
#include "report/AmsArchive.h"
#include "report/WideText.h"

namespace {

struct Files {
    std::string folder;
    std::string input, output;
    CString winInput, winOutput;

    Files()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-fuzz-ams-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        input = folder + "/in.ams";
        output = folder + "/out.tmp";
        winInput = WinPathFromHost(input).c_str();
        winOutput = WinPathFromHost(output).c_str();
    }
    ~Files()
    {
        unlink(input.c_str());
        unlink(output.c_str());
        rmdir(folder.c_str());
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Files& files = TheFiles();
    FILE* out = std::fopen(files.input.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    CAmsArchive archive;
    if (!archive.Open(files.winInput, true, false))
        return 0;
    CWideText name;
    DWORD dataSize = 0;
    archive.ReadEntryHeader(300, &name, &dataSize);
    archive.ExtractEntry(300, files.winOutput, true);
    AmsDirectory& directory = archive.GetDirectory();
    if (directory.m_current) {
        for (int i = 0; i < directory.m_current->GetCount() && i < 8; ++i) {
            WORD id = WORD(directory.m_current->GetKey(i) & 0xFFFF);
            archive.ReadEntryHeader(id, &name, &dataSize);
            archive.ExtractEntry(id, files.winOutput, true);
        }
    }
    archive.Close();
    unlink(files.output.c_str());
    return 0;
}
