// A temporary file of a fuzzing process, rewritten with each input and removed after it:
// libFuzzer may end the process without running destructors.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mfc/String.h"
#include "platform/win/Path.h"

class FuzzFile {
public:
    // 'extension' with its dot: the sound code decides by it.
    explicit FuzzFile(const char* extension)
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-fuzz-XXXXXX" + extension;
        const int fd = mkstemps(pattern.data(), int(std::string(extension).size()));
        if (fd < 0)
            std::abort();
        close(fd);
        unlink(pattern.c_str());
        m_host = pattern;
        m_win = WinPathFromHost(m_host).c_str();
    }
    // The Windows form of the file, now holding the data.
    const CString& Write(const uint8_t* data, size_t size)
    {
        FILE* out = std::fopen(m_host.c_str(), "wb");
        if (out) {
            if (size)
                std::fwrite(data, 1, size, out);
            std::fclose(out);
        }
        return m_win;
    }
    void Remove() { unlink(m_host.c_str()); }

private:
    std::string m_host;
    CString m_win;
};
