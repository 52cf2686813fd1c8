#include "app/services/DataPath.h"

#include <gtest/gtest.h>

#include "app/services/Globals.h"

namespace {

struct PathCase {
    int world;
    int area;
    const char* kind;
    const char* name;
    const char* expected;
};

const PathCase kPaths[] = {
    {1, 5, "_Image", "ChangeCD", "\\Common\\_Image\\ChangeCD"},
    {1, 5, "##", "ignored", "\\Common"},
    {1, 5, "", "", "\\Common\\"},
    {1, 5, "", "Common_fr.ini", "\\Common\\Common_fr.ini"},
    {1, 0, "_Sound", "x", "\\Lesson\\_Sound\\x"},
    {1, 1, "_Music", "x", "\\Karaoke\\_Music\\x"},
    {1, 3, "ColorMe", "ColorMe.ini", "\\Exercise\\ColorMe\\ColorMe.ini"},
    {1, 6, "_SpeechTeach", "cat", "\\Vocabulary\\_SpeechTeach\\cat"},
    {1, 7, "_Animation", "hello", "\\Mascot\\_Animation\\hello"},
    {1, 8, "_File", "ann.his", "\\Identification\\_File\\ann.his"},
    // The current world names area 2.
    {1, 2, "_Music", "m", "\\Home\\_Music\\m"},
    {2, 2, "garden", "_Image", "\\City\\garden\\_Image"},
    {3, 2, "##", "", "\\World"},
    {0, 2, "_Music", "m", "\\\\_Music\\m"},
    {4, 2, "_Music", "m", "\\\\_Music\\m"},
    // Areas without a folder word.
    {1, 4, "_Sound", "x", "\\\\_Sound\\x"},
    {1, 9, "_Sound", "x", "\\\\_Sound\\x"},
    {1, -1, "_Sound", "x", "\\\\_Sound\\x"},
    // Separators are taken as given.
    {1, 5, "_Sound", "\\x", "\\Common\\_Sound\\\\x"},
};

TEST(DataPath, BuildsRootRelativeNames)
{
    for (const auto& c : kPaths) {
        SetCurrentWorld(c.world);
        EXPECT_EQ(GetDataPath(c.area, c.kind, c.name), c.expected)
            << "world " << c.world << " area " << c.area << " kind " << c.kind;
    }
    SetCurrentWorld(1);
}

TEST(DataPath, WorldFolders)
{
    const char* const expected[] = {"", "Home", "City", "World", ""};
    for (int world = 0; world <= 4; ++world)
        EXPECT_EQ(GetWorldFolder(world), expected[world]) << world;
}

}  // namespace
