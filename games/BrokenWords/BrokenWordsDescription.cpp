#include "games/BrokenWords/BrokenWordsDescription.h"

#include <cstdio>

#include "app/services/Helpers.h"
#include "app/services/IniReader.h"

namespace {

enum { kExactCase = 0, kLowerCase = 1 };

// The ending of a word's picture and part keys for its Language value, and of its
// phonetic keys; false when the value names no keys.
bool GetWordKeys(const CString& language, int accent, CString& keySuffix, CString& phoneticSuffix)
{
    phoneticSuffix = accent == 1 ? "_US" : "_UK";
    if (language == "UK+US") {
        keySuffix = "";
        return true;
    }
    if (language == "UK_US" && (accent == 0 || accent == 1)) {
        keySuffix = phoneticSuffix;
        return true;
    }
    return false;
}

// The words of one group; stops at the first missing Language or picture.
void ReadWords(CIniReader& ini, const CString& section, int accent, WordGroup& group)
{
    for (int m = 1;; ++m) {
        CString key;
        CString language;
        key.Format("Word#%d_Language", m);
        if (!ini.ReadString(section, key, language, "", kExactCase))
            return;
        auto word = std::make_unique<BrokenWord>();
        CString keySuffix, suffix;
        if (GetWordKeys(language, accent, keySuffix, suffix)) {
            key.Format("Word#%d_WordPNG%s", m, static_cast<LPCSTR>(keySuffix));
            if (!ini.ReadString(section, key, word->picture, "", kExactCase))
                return;
            for (int p = 1;; ++p) {
                CString part;
                key.Format("Word#%d_Part#%d%s", m, p, static_cast<LPCSTR>(keySuffix));
                if (!ini.ReadString(section, key, part, "", kExactCase))
                    break;
                CString phonetics;
                key.Format("Word#%d_Part#%dPHON%s", m, p, static_cast<LPCSTR>(suffix));
                ini.ReadString(section, key, phonetics, "", kExactCase);
                word->parts.push_back(part);
                word->phonetics.push_back(phonetics);
            }
        }
        if (IsPlayableWord(*word))
            group.playable.push_back(word.get());
        group.words.push_back(std::move(word));
    }
}

// One segment line; false when it holds fewer than the eleven numbers that matter.
bool ParseSegment(const CString& line, TrackSegment& segment)
{
    int discarded = 0;
    const int count = std::sscanf(line, "(%d,%d) (%d,%d) %d %d(%d,%d) %d(%d,%d) %d", &segment.start.x,
                                  &segment.start.y, &segment.end.x, &segment.end.y, &segment.frame,
                                  &segment.startSwitch, &segment.startNext, &segment.startNextSwitched,
                                  &segment.endSwitch, &segment.endNext, &segment.endNextSwitched, &discarded);
    return count >= 11;
}

bool IsSegmentNumber(int number, int count)
{
    return number >= 1 && number <= count;
}

bool IsSwitchNumber(int number)
{
    return number >= 0 && number <= kTrackSwitchCount;
}

}  // namespace

bool IsPlayableWord(const BrokenWord& word)
{
    return word.parts.size() == 2 || word.parts.size() == 3;
}

bool IsPlayableGroup(const WordGroup& group)
{
    return group.playable.size() >= kRoundWordCount;
}

bool CheckTrack(const std::vector<std::unique_ptr<TrackSegment>>& segments, bool allLinesComplete)
{
    // Wagons index the segment list, the direction tables and their six pictures with
    // these numbers; one out of range would read past them.
    if (!allLinesComplete || segments.size() < kTrackSegmentCount)
        return false;
    const int count = int(segments.size());
    for (const auto& s : segments) {
        if (s->frame < 0 || s->frame >= kWagonFrameCount)
            return false;
        if (!IsSwitchNumber(s->startSwitch) || !IsSwitchNumber(s->endSwitch))
            return false;
        if (!IsSegmentNumber(s->startNext, count) || !IsSegmentNumber(s->startNextSwitched, count) ||
            !IsSegmentNumber(s->endNext, count) || !IsSegmentNumber(s->endNextSwitched, count))
            return false;
    }
    return true;
}

BOOL ReadBrokenWordsDescription(CString path, CString place, int accent, BrokenWordsDescription& out)
{
    if (!IsFile(path))
        return FALSE;
    CIniReader ini(path);
    bool anyPlayable = false;
    for (int n = 1;; ++n) {
        CString section;
        section.Format("Group#%d", n);
        CString area;
        if (!ini.ReadString(section, "Area", area, "", kLowerCase))
            break;
        if (area != place || place.IsEmpty())
            continue;
        int difficulty = 0;
        if (!ini.ReadInt(section, "Difficulty", difficulty, 0))
            break;
        auto group = std::make_unique<WordGroup>();
        group->difficulty = difficulty;
        ReadWords(ini, section, accent, *group);
        anyPlayable = anyPlayable || IsPlayableGroup(*group);
        out.groups.push_back(std::move(group));
    }
    // A round drawn from groups that cannot give three words of two or three parts
    // would never end its drawing.
    if (!anyPlayable)
        return FALSE;

    bool allLinesComplete = true;
    for (int n = 1;; ++n) {
        CString key;
        key.Format("Segment%d", n);
        CString line;
        if (!ini.ReadString("Segments", key, line, "", kExactCase))
            break;
        auto segment = std::make_unique<TrackSegment>();
        allLinesComplete = ParseSegment(line, *segment) && allLinesComplete;
        segment->number = n;
        out.segments.push_back(std::move(segment));
    }
    ini.ReadInt("Timer", "GameTime", out.gameTime, out.gameTime);
    return CheckTrack(out.segments, allLinesComplete) ? TRUE : FALSE;
}
