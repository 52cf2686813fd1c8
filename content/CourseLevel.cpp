#include "content/CourseLevel.h"

#include "app/services/Globals.h"

int GetCourseLevel()
{
    return GetCurrentWorld();
}

CourseRanges GetCourseRanges()
{
    return GetCourseRanges(GetCourseLevel());
}

CourseRanges GetCourseRanges(int level)
{
    switch (level) {
    case 1:
        return {1, 7, 1, 7};
    case 2:
        return {7, 15, 1, 14};
    case 3:
        return {16, 23, 2, 15};
    default:
        return {1, 7, 1, 15};
    }
}
