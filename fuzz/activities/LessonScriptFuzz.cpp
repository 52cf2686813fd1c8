// Any bytes as a lesson video's script and as the credits' script: every character and
// line read must be whole (a speaker of the script, names of the fixed form), and the
// lesson screen's record of every video stays within the world's 45 records.
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "activities/LessonMenu.h"
#include "content/CourseLevel.h"
#include "content/Lesson.h"
#include "content/Tables.h"
#include "platform/win/Path.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckLesson(const CLesson& lesson)
{
    Check(lesson.GetActiveCharacterCount() <= lesson.GetCharacterCount());
    for (int i = 0; i < lesson.GetCueCount(); ++i) {
        CCue* cue = lesson.GetCue(i);
        Check(cue != nullptr && cue->GetSpeaker() != nullptr);
        bool known = false;
        for (int c = 0; c < lesson.GetCharacterCount(); ++c)
            known = known || lesson.GetCharacter(c) == cue->GetSpeaker();
        Check(known);
        Check(cue->GetSoundName().GetLength() >= 7 && cue->GetSoundName()[0] == 'S');
        Check(cue->GetStartFrame() >= 0);
    }
    Check(lesson.GetCue(lesson.GetCueCount()) == nullptr && lesson.GetCharacter(-1) == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/tovi-fuzz-lesson-XXXXXX";
        if (!mkdtemp(pattern))
            return 0;
        folder = std::string(pattern) + "/kitchen";
        mkdir(folder.c_str(), 0700);
        mkdir((folder + "/1").c_str(), 0700);
        const int row = GetPlaceIndex("kitchen") - GetCourseRanges().firstPlace;
        if (row >= 0 && row < 9)
            g_lessonVideos[row][0] = "kitchen1";
    }
    if (size > 100000)
        return 0;
    for (const char* name : {"/1/kitchen1.ini", "/credit.ini"}) {
        FILE* out = std::fopen((folder + name).c_str(), "wb");
        if (!out)
            return 0;
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    const CString win = WinPathFromHost(folder).c_str();
    CLesson lesson(1, win, FALSE);
    CheckLesson(lesson);
    CLesson credits(0, win, TRUE);
    CheckLesson(credits);
    for (int world = 1; world <= 3; ++world)
        for (int video = -1; video < 8; ++video) {
            const int record = CLessonMenu::GetLessonIndex(world, "kitchen", video);
            Check(record >= -1 && record < 45);
        }
    return 0;
}
