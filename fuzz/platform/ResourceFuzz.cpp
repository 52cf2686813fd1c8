// Resource files of any bytes: the directory, string blocks, bitmaps and icon groups.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/dialogs/Icons.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Resource.h"

namespace {

std::string Folder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-fuzz-res-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = Folder() + "/fuzz.res";
    winres::IsValidResourceImage(data, size);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    SetProgramResourceFile(path);
    char text[256];
    // Ids from the directory's first entries, and a few fixed ones.
    for (unsigned id : {0u, 1u, 15u, 16u, 128u, 163u, 164u, 61840u, 61842u}) {
        LoadStringA(nullptr, id, text, sizeof text);
        if (HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(id)))
            DeleteObject(bitmap);
        for (int size : {16, 32})
            if (HICON icon = HICON(LoadImageA(nullptr, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0)))
                DestroyIcon(icon);
    }
    for (size_t i = 0; i + 12 <= size && i < 8 + 12 * 16; i += 12) {
        if (i < 8)
            continue;
        const unsigned type = data[i] | (data[i + 1] << 8);
        const unsigned id = data[i + 2] | (data[i + 3] << 8);
        HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
        if (found)
            LockResource(LoadResource(nullptr, found));
        if (type == 6)
            LoadStringA(nullptr, (id - 1) * 16 + 3, text, sizeof text);
        if (type == 2)
            if (HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(id)))
                DeleteObject(bitmap);
        if (type == 14)
            if (HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(id)))
                DestroyIcon(icon);
    }
    return 0;
}
