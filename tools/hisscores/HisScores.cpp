// hisscores: prints what a child's progress file holds of the speaking activities: who
// the child is, each lesson's part scores and each place's karaoke scores, the records
// that were never scored left out. For the tests and by hand.
//
//   hisscores <file.his> [course level 1..3, default 1]
//
// Lines:  child <name> <body> <head> <accessory>
//         lesson <record> <part 0> .. <part 5> mark <mark>
//         karaoke <place> last <score> mark <mark>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/services/Globals.h"
#include "content/CourseLevel.h"
#include "content/History.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: hisscores <file.his> [course level 1..3]\n");
        return 2;
    }
    const int level = argc == 3 ? std::atoi(argv[2]) : 1;
    if (level < 1 || level > 3) {
        std::fprintf(stderr, "hisscores: the course level is 1, 2 or 3, not '%s'\n", argv[2]);
        return 2;
    }
    // The file's length and its records depend on the course level.
    SetCurrentWorld(level);
    CString name = argv[1];
    if (name.GetLength() > 4 && name.Right(4).CompareNoCase(".his") == 0)
        name = name.Left(name.GetLength() - 4);
    CHistory history;
    if (!history.Read(name)) {
        std::fprintf(stderr, "hisscores: '%s' is not a progress file of course level %d\n", argv[1], level);
        return 1;
    }
    const CChildProfile child = history.GetChild();
    std::printf("child %s %d %d %d\n", LPCSTR(child.m_name), child.m_body, child.m_head, child.m_accessory);
    for (int lesson = 0; lesson < 45; ++lesson) {
        int parts[6];
        bool scored = false;
        for (int part = 0; part < 6; ++part) {
            parts[part] = history.GetLessonPartScore(lesson, part);
            scored = scored || parts[part] != 0;
        }
        if (!scored)
            continue;
        std::printf("lesson %d", lesson);
        for (int score : parts)
            std::printf(" %d", score);
        std::printf(" mark %d\n", history.GetLessonScore(lesson));
    }
    const CourseRanges ranges = GetCourseRanges(level);
    for (int place = ranges.firstPlace; place <= ranges.lastPlace; ++place) {
        const int last = history.GetKaraokeLastScore(place);
        if (last != 0)
            std::printf("karaoke %d last %d mark %d\n", place, last, history.GetKaraokeScore(place));
    }
    return 0;
}
