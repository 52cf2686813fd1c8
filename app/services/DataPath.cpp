#include "app/services/DataPath.h"

#include "app/services/Globals.h"

CString GetWorldFolder(int world)
{
    switch (world) {
    case 1:
        return "Home";
    case 2:
        return "City";
    case 3:
        return "World";
    default:
        return "";
    }
}

CString GetAreaFolder(int area)
{
    switch (area) {
    case AREA_LESSON:
        return "Lesson";
    case AREA_KARAOKE:
        return "Karaoke";
    case AREA_WORLD:
        return GetWorldFolder(GetCurrentWorld());
    case AREA_EXERCISE:
        return "Exercise";
    case AREA_COMMON:
        return "Common";
    case AREA_VOCABULARY:
        return "Vocabulary";
    case AREA_MASCOT:
        return "Mascot";
    case AREA_IDENTIFICATION:
        return "Identification";
    default:
        return "";
    }
}

CString GetDataPath(int area, CString kind, CString name)
{
    CString folder = GetAreaFolder(area);
    if (kind == "##")
        return "\\" + folder;
    if (kind.IsEmpty())
        return "\\" + folder + "\\" + name;
    return "\\" + folder + "\\" + kind + "\\" + name;
}
