// A temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/win/Path.h"

class TempFolder {
public:
    TempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovi-test-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_host = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        // Read-only entries left by a test must not keep the folder alive.
        for (auto it = std::filesystem::recursive_directory_iterator(m_host, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_host, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Host form: "/tmp/tovi-test-abc/relative".
    std::string Host(const std::string& relative = "") const
    {
        return relative.empty() ? m_host : m_host + "/" + relative;
    }
    // Windows form of the same: "\tmp\tovi-test-abc\relative" (relative uses '\').
    std::string Win(const std::string& relative = "") const
    {
        std::string win = WinPathFromHost(m_host);
        return relative.empty() ? win : win + "\\" + relative;
    }

    void Write(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::path path(Host(ToHost(relative)));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Host(ToHost(relative)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& relative) const
    {
        return std::filesystem::exists(Host(ToHost(relative)));
    }
    void MakeDirectory(const std::string& relative) const
    {
        std::filesystem::create_directories(Host(ToHost(relative)));
    }

private:
    static std::string ToHost(std::string relative)
    {
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        return relative;
    }

    std::string m_host;
};
