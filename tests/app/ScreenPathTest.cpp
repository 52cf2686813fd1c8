// The data directory by screen kind, and the paths inside a screen's folder and the
// current place's folder.
#include <gtest/gtest.h>

#include "app/Screen.h"
#include "app/services/Globals.h"
#include "content/CurrentPlace.h"
#include "display/Medium.h"

namespace {

class ScreenPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMedium::SetHardDiskPath("C:\\Content");
        CMedium::SetMainPath("D:");
        CMedium::SetLessonPath("E:");
    }
    void TearDown() override
    {
        CMedium::SetHardDiskPath("");
        CMedium::SetMainPath("");
        CMedium::SetLessonPath("");
        SetCurrentWorld(1);
        g_currentPlace = 0;
    }
};

struct KindCase {
    int world;
    int kind;
    const char* name;
    const char* directory;
};

const KindCase kKinds[] = {
    {2, 0, "City", "C:\\Content\\City"},
    {1, 0, "City", "C:\\Content\\Home\\City"},
    {1, 0, "Home", "C:\\Content\\Home"},
    // The world's name is compared with its case.
    {1, 0, "home", "C:\\Content\\Home\\home"},
    {1, 1, "garden", "C:\\Content\\Home\\garden"},
    {3, 1, "jungle", "C:\\Content\\World\\jungle"},
    {0, 1, "garden", "C:\\Content\\\\garden"},
    {1, 2, "exercise", "D:\\Exercise"},
    {1, 3, "ColorMe", "D:\\Exercise\\ColorMe"},
    {1, 4, "lesson", "E:\\Lesson"},
    {1, 5, "karaoke", "D:\\Karaoke"},
    {1, 6, "Credits", ""},
    {1, 7, "identification", "C:\\Content\\Identification"},
    {1, 8, "introduction", "C:\\Content\\Introduction"},
    {1, 9, "summary", "D:\\Summary"},
    {1, 10, "dictionnaryindex", "D:\\Dictionnary"},
    {1, 11, "dictionnary", "D:\\Dictionnary"},
    {1, 12, "dictionnarystudio", "D:\\Dictionnary"},
    {1, 13, "Jauge", "D:\\Exercise"},
    {1, 14, "x", ""},
    {1, -1, "x", ""},
};

TEST_F(ScreenPath, KindAndWorldChooseTheDataDirectory)
{
    for (const KindCase& c : kKinds) {
        SetCurrentWorld(c.world);
        EXPECT_STREQ(CScreen::GetScreenDirectory(c.kind, c.name), c.directory) << c.kind << " " << c.name;
    }
}

TEST_F(ScreenPath, OnlyTheLessonLiesUnderTheLessonRoot)
{
    for (int kind = 0; kind <= 13; ++kind) {
        const CString directory = CScreen::GetScreenDirectory(kind, "x");
        EXPECT_EQ(directory.Left(2) == "E:", kind == 4) << kind;
    }
}

struct PlaceCase {
    const char* root;
    int world;
    int place;
    const char* kind;
    const char* name;
    const char* path;
};

const PlaceCase kPlaces[] = {
    {"C:\\Content", 1, 4, "##", "ignored", "C:\\Content\\Home\\garden"},
    {"C:\\Content", 1, 4, "_Image", "tree", "C:\\Content\\Home\\garden\\_Image\\tree"},
    {"C:\\Content\\", 1, 4, "##", "", "C:\\Content\\\\Home\\garden"},
    {"C:\\Content", 2, 3, "_Sound", "x", "C:\\Content\\City\\bedroom\\_Sound\\x"},
    // No place open and no world: the words are empty, the separators stay.
    {"C:\\Content", 1, 0, "##", "", "C:\\Content\\Home\\"},
    {"C:\\Content", 0, 4, "##", "", "C:\\Content\\\\garden"},
};

TEST_F(ScreenPath, PlacePathIsTheCurrentPlaceOnTheHardDiskCopy)
{
    for (const PlaceCase& c : kPlaces) {
        CMedium::SetHardDiskPath(c.root);
        SetCurrentWorld(c.world);
        g_currentPlace = c.place;
        EXPECT_STREQ(CScreen::GetPlacePath(c.kind, c.name), c.path) << c.root << " " << c.place << " " << c.kind;
    }
}

}  // namespace
