// A temporary folder for one test, removed with everything in it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

class CTempFolder {
public:
    CTempFolder()
    {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-win-test-XXXXXX";
        char* made = mkdtemp(pattern.data());
        if (made)
            m_path = made;
    }
    ~CTempFolder()
    {
        if (m_path.empty())
            return;
        nftw(m_path.c_str(), Unlock, 16, FTW_PHYS);
        nftw(m_path.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Host(const std::string& relative) const { return m_path + "/" + relative; }
    // The same folder in the program's Windows form.
    std::string Win(const std::string& relative = std::string()) const
    {
        // Full host paths read as paths on Z:.
        std::string win = "Z:" + m_path;
        for (char& c : win)
            if (c == '/')
                c = '\\';
        return relative.empty() ? win : win + "\\" + relative;
    }

    void Write(const std::string& relative, const std::string& content) const
    {
        FILE* file = fopen(Host(relative).c_str(), "wb");
        if (!file)
            return;
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
    }
    std::string Read(const std::string& relative) const
    {
        std::string content;
        FILE* file = fopen(Host(relative).c_str(), "rb");
        if (!file)
            return content;
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
            content.append(chunk, n);
        fclose(file);
        return content;
    }
    void MakeFolder(const std::string& relative) const { mkdir(Host(relative).c_str(), 0755); }

private:
    // Read-only folders made by a test must still go.
    static int Unlock(const char* path, const struct stat* info, int, struct FTW*)
    {
        if (S_ISDIR(info->st_mode))
            chmod(path, 0700);
        return 0;
    }
    static int Remove(const char* path, const struct stat*, int, struct FTW*)
    {
        ::remove(path);
        return 0;
    }
    std::string m_path;
};
