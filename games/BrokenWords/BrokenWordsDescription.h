// The records of the BrokenWords game and the reader of its description file: the word
// groups of the current place and the track of segments the wagons run on.
#pragma once

#include <memory>
#include <vector>

#include "games/RandomDraw.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

// One word cut into parts; one phonetic string per part, "" where the file gives none.
struct BrokenWord {
    CString picture;
    std::vector<CString> parts;
    std::vector<CString> phonetics;
};

// One "Group#%d" section of the current place. 'playable' lists the words a round can
// use (two or three parts: the trains and their texts exist for those counts only).
struct WordGroup {
    int difficulty = 0;
    std::vector<std::unique_ptr<BrokenWord>> words;
    std::vector<BrokenWord*> playable;
    // The playable words, for drawing; filled by the game.
    ShuffleBag<BrokenWord*> wordBag;
};

// One "Segment%d" line. A next number equal to 'number' is a dead end.
struct TrackSegment {
    CPoint end;
    CPoint start;
    int frame = 0;
    int startSwitch = 0;
    int startNext = 0;
    int startNextSwitched = 0;
    int endSwitch = 0;
    int endNext = 0;
    int endNextSwitched = 0;
    int number = 0;
    bool occupied = false;
};

// Fixed numbers of the track the game's layout is drawn for.
enum {
    kTrackSwitchCount = 10,
    kTrackSegmentCount = 34,  // 29..31 the word tracks' entrances, 32..34 the word tracks
    kWagonFrameCount = 6,
    kRoundWordCount = 3,
};

struct BrokenWordsDescription {
    std::vector<std::unique_ptr<WordGroup>> groups;  // file order
    std::vector<std::unique_ptr<TrackSegment>> segments;  // segment n at index n - 1
    int gameTime = 1;
};

// A word a round can carry.
bool IsPlayableWord(const BrokenWord& word);
// A group a round can be built from: three playable words at least.
bool IsPlayableGroup(const WordGroup& group);

// Reads the groups of the place (a lower-case place name) for the accent (0 British,
// 1 American), the track and [Timer] GameTime. FALSE when the file is missing, when no
// group of the place can make a round, or when the track is not one the wagons can run
// on (see CheckTrack); what was read stays in 'out'.
BOOL ReadBrokenWordsDescription(CString path, CString place, int accent, BrokenWordsDescription& out);

// Whether every segment line was complete and the track has every fixed segment, its
// next numbers naming segments of the track, its switches 1..10 and its pictures 0..5.
bool CheckTrack(const std::vector<std::unique_ptr<TrackSegment>>& segments, bool allLinesComplete);
