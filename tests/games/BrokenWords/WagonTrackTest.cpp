#include "games/BrokenWords/WagonTrack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A straight segment from start to end at height y; next numbers past start and end
// with their switches. Unlisted segments are dead ends far away.
struct SegmentLine {
    int number;
    int startX, endX, y, frame;
    int startSwitch, startNext, startNextSwitched;
    int endSwitch, endNext, endNextSwitched;
};

// Parking 1 runs back over entrance 29 to word track 32, or with switch 1 thrown over
// entrance 30 to word track 33. Parking 2 leads forward into parking 6; parking 3 is a
// dead end both ways; 4 is a diagonal.
const SegmentLine kTrack[] = {
    {1, 100, 200, 100, 0, 1, 29, 30, 0, 6, 6},
    {2, 300, 400, 300, 1, 0, 2, 2, 0, 2, 2},
    {3, 300, 400, 400, 0, 0, 3, 3, 0, 3, 3},
    {4, 300, 330, 500, 2, 0, 4, 4, 0, 4, 4},
    {6, 200, 300, 100, 0, 0, 1, 1, 0, 6, 6},
    {29, 50, 100, 100, 0, 0, 32, 32, 0, 1, 1},
    {30, 50, 100, 200, 0, 0, 33, 33, 0, 1, 1},
    {32, 0, 50, 100, 0, 0, 32, 32, 0, 29, 29},
    {33, 0, 50, 200, 0, 0, 33, 33, 0, 30, 30},
};

std::vector<std::unique_ptr<TrackSegment>> MakeTrack()
{
    std::vector<std::unique_ptr<TrackSegment>> segments;
    for (int n = 1; n <= kTrackSegmentCount; ++n) {
        auto s = std::make_unique<TrackSegment>();
        s->number = n;
        s->start = CPoint(1000, 1000 + n);
        s->end = CPoint(1010, 1000 + n);
        s->startNext = s->startNextSwitched = s->endNext = s->endNextSwitched = n;
        for (const auto& line : kTrack) {
            if (line.number != n)
                continue;
            s->start = CPoint(line.startX, line.y);
            s->end = CPoint(line.endX, line.y);
            s->frame = line.frame;
            s->startSwitch = line.startSwitch;
            s->startNext = line.startNext;
            s->startNextSwitched = line.startNextSwitched;
            s->endSwitch = line.endSwitch;
            s->endNext = line.endNext;
            s->endNextSwitched = line.endNextSwitched;
        }
        segments.push_back(std::move(s));
    }
    return segments;
}

struct Recorder : IWagonStepEvents {
    std::string log;
    void OnEnterWordTrack(int word) override { log += "enter" + std::to_string(word) + " "; }
    void OnArrive(int wagon, int word) override
    {
        log += "arrive" + std::to_string(wagon) + "/" + std::to_string(word) + " ";
    }
    void OnWordComplete(int word) override { log += "complete" + std::to_string(word) + " "; }
    void OnWagonMoved() override {}
};

class WagonTrackTest : public ::testing::Test {
protected:
    void SetUp() override { track.SetSegments(MakeTrack()); }
    // Starts the wagon that way and steps it n times.
    void Drive(int wagon, int direction, int steps)
    {
        track.m_nSelectedWagon = wagon;
        track.StartWagon(wagon, direction);
        Steps(steps);
    }
    void Steps(int steps)
    {
        for (int i = 0; i < steps; ++i)
            track.StepWagon(events);
    }
    CWagonTrack track;
    Recorder events;
};

TEST_F(WagonTrackTest, NewRoundParksEveryWagonAtItsSegmentsEnd)
{
    track.StartRound({2, 2, 2}, {1, 2, 3, 4, 6, 15});
    for (int i = 0; i < track.GetWagonCount(); ++i) {
        const TrackSegment* parking = track.GetSegment(track.m_usedSegments[i]);
        EXPECT_EQ(track.m_wagonStates[i], WAGON_PARKED);
        EXPECT_EQ(track.m_wagonDirections[i], WAGON_TOWARD_START);
        EXPECT_EQ(track.m_wagonPositions[i].x, parking->end.x);
        EXPECT_EQ(track.m_wagonPositions[i].y, parking->end.y);
        EXPECT_TRUE(parking->occupied);
    }
    EXPECT_FALSE(track.GetSegment(5)->occupied);
}

// Parts of the round's words and the word each belongs to.
TEST_F(WagonTrackTest, PartsAreNumberedThroughTheWords)
{
    track.StartRound({3, 2, 2}, {1, 2, 3, 4, 6, 8, 10});
    const int words[] = {0, 0, 0, 1, 1, 2, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(track.GetWordOfPart(i), words[i]) << i;
}

// Straight segments move 5 units a step, diagonals 3 in x and 3 in y; the picture is even
// toward start and odd toward end.
TEST_F(WagonTrackTest, StepLengthAndPictureFollowTheSegment)
{
    struct Case {
        int wagon, direction, x, y, frame;
    };
    const Case cases[] = {
        {0, WAGON_TOWARD_START, 195, 100, 0},
        {1, WAGON_TOWARD_START, 395, 300, 0},  // frame 1 made even
        {3, WAGON_TOWARD_START, 327, 503, 2},
    };
    for (const auto& c : cases) {
        track.StartRound({2, 2, 2}, {1, 2, 3, 4, 6, 8});
        Drive(c.wagon, c.direction, 1);
        EXPECT_EQ(track.m_wagonPositions[c.wagon].x, c.x) << c.wagon;
        EXPECT_EQ(track.m_wagonPositions[c.wagon].y, c.y) << c.wagon;
        EXPECT_EQ(track.m_wagonFrames[c.wagon], c.frame) << c.wagon;
    }
    track.StartRound({2, 2, 2}, {1, 2, 3, 4, 6, 8});
    Drive(1, WAGON_TOWARD_END, 0);
    track.m_wagonPositions[1] = CPoint(350, 300);
    Steps(1);
    EXPECT_EQ(track.m_wagonPositions[1].x, 355);
    EXPECT_EQ(track.m_wagonFrames[1], 1);
}

// The switch past the start decides the next segment; the wagon stands at its end.
TEST_F(WagonTrackTest, JunctionFollowsTheSwitch)
{
    struct Case {
        bool thrown;
        int segment;
    };
    for (const Case c : {Case{false, 29}, Case{true, 30}}) {
        track.StartRound({2, 2, 2}, {1, 2, 3, 4, 6, 8});
        if (c.thrown)
            track.ThrowSwitch(0);
        Drive(0, WAGON_TOWARD_START, 20);  // 100 units at 5 a step reach the start
        EXPECT_EQ(track.m_wagonSegments[0], c.segment);
        EXPECT_EQ(track.m_wagonPositions[0].x, 100);
        EXPECT_EQ(track.m_wagonStates[0], WAGON_RUNNING);
    }
}

TEST_F(WagonTrackTest, FirstPartEntersAndArrivesInItsWordTrack)
{
    track.StartRound({2, 2, 2}, {1, 2, 3, 4, 6, 8});
    Drive(0, WAGON_TOWARD_START, 30);
    EXPECT_EQ(track.m_wagonStates[0], WAGON_ENTERING);
    EXPECT_EQ(track.m_wagonSegments[0], 32);
    EXPECT_EQ(track.m_partInTrack[0], 1);
    EXPECT_EQ(events.log, "enter0 ");
    Steps(10);
    EXPECT_EQ(track.m_wagonStates[0], WAGON_ARRIVED);
    EXPECT_EQ(track.m_wagonPositions[0].x, 0);
    EXPECT_EQ(events.log, "enter0 arrive0/0 ");
    // An arrived wagon never moves again, so its part counts once.
    const CPoint before = track.m_wagonPositions[0];
    Steps(20);
    EXPECT_EQ(track.m_wagonPositions[0].x, before.x);
    EXPECT_EQ(track.m_nWordsDone, 0);
    EXPECT_EQ(events.log, "enter0 arrive0/0 ");
}

// A part before an earlier part of its word, or at another word's entrance, waits at the
// entrance's start, stopped, and its part stays out.
TEST_F(WagonTrackTest, EntranceRefusesPartsOutOfTurnOrOfAnotherWord)
{
    struct Case {
        int wagon;
        bool throwSwitch;
    };
    const Case cases[] = {
        {1, false},  // second part of word 0 before the first
        {2, false},  // word 1 at word 0's entrance
        {0, true},   // word 0 at word 1's entrance
    };
    for (const auto& c : cases) {
        track.StartRound({2, 2, 2}, {2, 3, 4, 6, 8, 10});
        // Every wagon goes from parking 1 for the test's sake.
        track.GetSegment(track.m_usedSegments[c.wagon])->occupied = false;
        track.m_usedSegments[c.wagon] = 1;
        track.m_wagonPositions[c.wagon] = track.GetSegment(1)->end;
        if (c.throwSwitch)
            track.ThrowSwitch(0);
        events.log.clear();
        Drive(c.wagon, WAGON_TOWARD_START, 40);
        const int entrance = c.throwSwitch ? 30 : 29;
        EXPECT_EQ(track.m_wagonSegments[c.wagon], entrance) << c.wagon;
        EXPECT_EQ(track.m_wagonPositions[c.wagon].x, 50) << c.wagon;
        EXPECT_EQ(track.m_wagonStates[c.wagon], WAGON_STOPPED) << c.wagon;
        EXPECT_EQ(track.m_partInTrack[c.wagon], 0) << c.wagon;
        EXPECT_EQ(events.log, "") << c.wagon;
    }
}

// Forward from parking 2 ends at its own dead end; forward from parking 1 meets parking 6,
// where a wagon stands: both stop at the end of their own segment.
TEST_F(WagonTrackTest, DeadEndAndBlockedWayStopAtTheSegmentsEnd)
{
    struct Case {
        int wagon, segment, x;
    };
    const Case cases[] = {{1, 2, 400}, {0, 1, 200}};
    for (const auto& c : cases) {
        track.StartRound({2, 2, 2}, {1, 2, 3, 4, 6, 8});
        Drive(c.wagon, WAGON_TOWARD_END, 3);
        EXPECT_EQ(track.m_wagonStates[c.wagon], WAGON_STOPPED) << c.wagon;
        EXPECT_EQ(track.m_wagonSegments[c.wagon], c.segment) << c.wagon;
        EXPECT_EQ(track.m_wagonPositions[c.wagon].x, c.x) << c.wagon;
    }
    // With parking 6 empty the way is free.
    track.StartRound({2, 2, 2}, {1, 2, 3, 4, 5, 8});
    Drive(0, WAGON_TOWARD_END, 1);
    EXPECT_EQ(track.m_wagonSegments[0], 6);
    EXPECT_EQ(track.m_wagonStates[0], WAGON_RUNNING);
}

TEST_F(WagonTrackTest, LeavingAndReturningToParkingFreesAndMarksTheSegment)
{
    track.StartRound({2, 2, 2}, {1, 2, 3, 4, 6, 8});
    EXPECT_TRUE(track.StartWagon(4, WAGON_TOWARD_START));
    EXPECT_FALSE(track.GetSegment(6)->occupied);
    EXPECT_FALSE(track.StartWagon(4, WAGON_TOWARD_END));  // already out
    track.ReturnToParking(4);
    EXPECT_TRUE(track.GetSegment(6)->occupied);
    EXPECT_EQ(track.m_wagonStates[4], WAGON_PARKED);
    EXPECT_EQ(track.m_wagonDirections[4], WAGON_TOWARD_START);
    // A new round forgets the marks of the last one.
    track.StartRound({2, 2, 2}, {2, 3, 4, 8, 10, 12});
    EXPECT_FALSE(track.GetSegment(1)->occupied);
    EXPECT_FALSE(track.GetSegment(6)->occupied);
}

TEST_F(WagonTrackTest, WordCompletesWhenItsLastPartArrives)
{
    track.StartRound({2, 2, 2}, {1, 2, 3, 4, 6, 8});
    Drive(0, WAGON_TOWARD_START, 40);
    track.m_usedSegments[1] = 1;
    track.m_wagonPositions[1] = track.GetSegment(1)->end;
    track.GetSegment(2)->occupied = false;
    track.m_wagonStates[1] = WAGON_STOPPED;
    track.m_wagonSegments[1] = 1;
    events.log.clear();
    Drive(1, WAGON_TOWARD_START, 40);
    EXPECT_EQ(events.log, "enter0 arrive1/0 complete0 ");
    EXPECT_EQ(track.m_nWordsDone, 1);
    EXPECT_TRUE(track.IsWordComplete(0));
    EXPECT_FALSE(track.IsWordComplete(1));
}

}  // namespace
