// The rules of the wagons on the BrokenWords track, apart from any drawing: where one step
// takes the selected wagon, which way a junction gives, when a word track lets a part in,
// when a word is complete. The screen draws and sounds what a step reports.
#pragma once

#include <memory>
#include <vector>

#include "games/BrokenWords/BrokenWordsDescription.h"

// Wagon states.
enum {
    WAGON_PARKED = -1,
    WAGON_STOPPED = 0,
    WAGON_RUNNING = 1,
    WAGON_ENTERING = 2,
    WAGON_ARRIVED = 3,
};

// Directions: toward a segment's start (the Backward button), toward its end.
enum { WAGON_TOWARD_START = 1, WAGON_TOWARD_END = -1 };

// What a step tells the screen, in the order the step meets it.
class IWagonStepEvents {
public:
    virtual ~IWagonStepEvents() = default;
    // The selected wagon passes its word track's entrance (its part is already in).
    virtual void OnEnterWordTrack(int word) = 0;
    // The selected wagon reached the end of its word track and is now arrived.
    virtual void OnArrive(int wagon, int word) = 0;
    // The last part of the word arrived (the count of complete words includes it).
    virtual void OnWordComplete(int word) = 0;
    // The selected wagon's position and picture changed: draw it.
    virtual void OnWagonMoved() = 0;
};

class CWagonTrack {
public:
    CWagonTrack();

    // The track of the description file; segment n at index n - 1.
    void SetSegments(std::vector<std::unique_ptr<TrackSegment>> segments);
    // Segment n, null outside the track.
    TrackSegment* GetSegment(int number) const;
    int GetSegmentCount() const { return int(m_segments.size()); }

    // A new round: the part counts of its three words and one parking segment per part.
    // Every wagon parked at its segment's end, toward start, picture 0; switches off.
    void StartRound(const std::vector<int>& wordPartCounts, const std::vector<int>& parkingSegments);
    int GetWagonCount() const { return int(m_wagonStates.size()); }

    int GetWordOfPart(int part) const;
    // The first part of the word and the number of its parts.
    int GetFirstPartOfWord(int word) const;
    int GetPartCountOfWord(int word) const;
    bool CanEnterWordTrack(int entrance, int word, int part) const;
    bool IsWordComplete(int word) const;
    bool AreAllWordsDone() const { return m_nWordsDone == kRoundWordCount; }

    // Starts the wagon running that way. A parked wagon leaves its parking segment,
    // which is free again; true then, so that the screen drops its button.
    bool StartWagon(int wagon, int direction);
    // Back to the parking place: state, direction, picture and place of a new round.
    void ReturnToParking(int wagon);
    void ThrowSwitch(int index) { m_switchStates[index] = 1 - m_switchStates[index]; }

    // One step of the selected wagon: 5 design units on a straight segment, then the
    // junction, the word-track entrance and the arrival rules. Nothing unless the wagon
    // is running or entering. True when it moved.
    bool StepWagon(IWagonStepEvents& events);

    // Members, as the game knows them.
    std::vector<std::unique_ptr<TrackSegment>> m_segments;
    float m_directionCos[3];
    float m_directionSin[3];
    std::vector<int> m_switchStates;
    std::vector<int> m_wordPartCounts;
    std::vector<CPoint> m_wagonPositions;
    std::vector<int> m_wagonStates;
    std::vector<int> m_wagonDirections;
    std::vector<int> m_wagonFrames;
    std::vector<int> m_wagonSegments;
    std::vector<int> m_usedSegments;
    std::vector<int> m_partInTrack;
    int m_nSelectedWagon;
    TrackSegment* m_pCurrentSegment;
    int m_nFrame;
    int m_nPreviousWagon;
    int m_nPreviousFrame;
    int m_nWordsDone;

private:
    // The segment past the start point, with the word-track entrance rule.
    TrackSegment* PastStart(TrackSegment& segment, int wagon, IWagonStepEvents& events);
    TrackSegment* PastEnd(TrackSegment& segment) const;
    bool IsThrown(int switchNumber) const;
};

// The entrance of word track w (29, 30, 31) and the word track itself (32, 33, 34).
inline int GetEntranceSegment(int word) { return 29 + word; }
inline int GetWordTrackSegment(int word) { return 32 + word; }
