// The course level seen from the content: which places and exercises it covers. The
// level is the current world, which start-up fixes from the profile.
#pragma once

struct CourseRanges {
    int firstPlace;
    int lastPlace;
    int firstExercise;
    int lastExercise;
};

int GetCourseLevel();
// Level 1 places 1..7 and exercises 1..7, level 2 places 7..15 and exercises 1..14,
// level 3 places 16..23 and exercises 2..15, any other value places 1..7 and
// exercises 1..15.
CourseRanges GetCourseRanges();
CourseRanges GetCourseRanges(int level);
