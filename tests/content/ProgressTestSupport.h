// Helpers of the progress tests: a content tree in a temporary folder and the layout
// of the ".his" file as its format states it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "app/services/Globals.h"
#include "display/Medium.h"
#include "tests/Communs/TempFolder.h"

// The hard-disk, main and lesson roots in one temporary folder, with the folder of the
// progress files; the course level set. Undone at the end.
class ContentTree {
public:
    explicit ContentTree(int level = 1)
    {
        SetCurrentWorld(level);
        CMedium::SetHardDiskPath(m_folder.Win().c_str());
        CMedium::SetMainPath(m_folder.Win("main").c_str());
        CMedium::SetLessonPath(m_folder.Win("lesson").c_str());
        m_folder.MakeDirectory("Identification/_File");
    }
    ~ContentTree()
    {
        CMedium::SetHardDiskPath("");
        CMedium::SetMainPath("");
        CMedium::SetLessonPath("");
        SetCurrentWorld(1);
    }
    const TempFolder& Folder() const { return m_folder; }
    // Host path of a progress file by its name with extension.
    std::string HisHost(const std::string& file) const { return m_folder.Host("Identification/_File/" + file); }
    std::string HisRelative(const std::string& file) const { return "Identification/_File/" + file; }
    // Windows form, without extension, as CHistory::Write and Read take it.
    std::string HisName(const std::string& baseName) const
    {
        return m_folder.Win("Identification\\_File\\" + baseName);
    }

private:
    TempFolder m_folder;
};

// Exercise records per course level, from the format's table.
inline size_t HisExerciseCount(int level)
{
    switch (level) {
    case 1:
        return 49;
    case 2:
        return 126;
    case 3:
        return 112;
    default:
        return 105;
    }
}

inline size_t HisExerciseOffset(size_t nameLength, size_t record)
{
    return 20 + nameLength + 72 * record;
}
inline size_t HisLessonOffset(int level, size_t nameLength, size_t lesson)
{
    return 20 + nameLength + 72 * HisExerciseCount(level) + 36 * lesson;
}
inline size_t HisKaraokeOffset(int level, size_t nameLength, size_t row)
{
    return 20 + nameLength + 72 * HisExerciseCount(level) + 1620 + 16 * row;
}

inline uint32_t GetU32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + size_t(i)));
    return value;
}
inline void PutU32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}
inline void PutDate(std::string& bytes, double value)
{
    char raw[8];
    std::memcpy(raw, &value, 8);
    bytes.append(raw, 8);
}
inline double GetDate(const std::string& bytes, size_t offset)
{
    double value;
    std::memcpy(&value, bytes.data() + offset, 8);
    return value;
}

// The never date, 1 January 100, as its bytes are stored.
inline const std::string kNeverBytes("\x00\x00\x00\x00\x34\x10\x24\xC1", 8);
