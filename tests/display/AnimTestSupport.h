// Helpers of the animation tests: temporary folders, byte files, file-exception causes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/File.h"

// A fresh folder under the temporary folder, removed with everything in it.
class AnimTempDir {
public:
    AnimTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "animtest-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        if (mkdtemp(buffer.data()))
            m_path = buffer.data();
    }
    ~AnimTempDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    AnimTempDir(const AnimTempDir&) = delete;
    AnimTempDir& operator=(const AnimTempDir&) = delete;
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::vector<BYTE> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::vector<BYTE>& bytes, size_t count = size_t(-1))
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (count > bytes.size())
        count = bytes.size();
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(count));
}

// The cause of the CFileException the action throws; none when it throws nothing.
inline int FileCauseOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (CFileException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CFileException::none;
}

// Little-endian fields appended to a byte list.
inline void PutLE(std::vector<BYTE>& out, unsigned long long value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(BYTE(value >> (8 * i)));
}
