// The kit through the program's own loader: the library file names of the engine versions
// beside the program, entry points by ordinal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/Module.h"
#include "speechkit/AsrApi.h"

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

template <typename F>
F Entry(HMODULE module, int ordinal)
{
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
}

}  // namespace

TEST(Binding, EveryEngineVersionsFileLoadsAndAnswersByOrdinal)
{
    for (const char* name : {"asr32313.dll", "asrapi.dll", "Asr1602\\asr3234.dll"}) {
        HMODULE module = LoadLibraryA((ProgramFolder() + name).c_str());
        ASSERT_NE(module, nullptr) << name;
        auto errorText = Entry<ASR_ERROR_TEXT>(module, ASR_ORD_ERROR_TEXT);
        ASSERT_NE(errorText, nullptr) << name;
        char text[64];
        uint32_t size = sizeof text;
        EXPECT_EQ(errorText(0, ASR_ERR_STATE, 0, text, &size), ASR_OK);
        EXPECT_STREQ(text, "Not possible in the current state");
        auto dbClose = Entry<ASR_DB_CLOSE>(module, ASR_ORD_DB_CLOSE);
        ASSERT_NE(dbClose, nullptr);
        EXPECT_EQ(dbClose(12345), ASR_ERR_HANDLE);
        // Ordinals outside the library's ranges are not there at all.
        EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(26)), nullptr);
        EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(100)), nullptr);
        EXPECT_TRUE(FreeLibrary(module));
    }
}
