#include "games/Dance/DanceMoves.h"

#include "app/services/Helpers.h"

namespace {

const DanceMove kMyb[] = {
    {"myb_Dance", "Dance", "Dance"},       {"myb_Jump", "Jump", "Jump"},    {"myb_Run", "Run", "Run"},
    {"myb_Walk", "Walk", "Move"},          {"myb_Hop", "Hop", "Jump"},      {"myb_Clap", "Clap", "Clap"},
    {"myb_Pull", "Pull", "Pull"},          {"myb_Push", "Push", "Push"},    {"myb_Sit_down", "Sit down", "Sit"},
    {"myb_Stand_up", "Stand up", "Up"},    {"myb_Fly", "Fly", "Fly"},
};

const DanceMove kWai[] = {
    {"wai_Jump_over_the_box", "Jump over the box", "JumpOver"},
    {"wai_Get_under_the_box", "Get under the box", "Down"},
    {"wai_Get_in_the_box", "Get in the box", "Jump"},
    {"wai_Get_out_of_the_box", "Get out of the box", "JumpOver"},
    {"wai_Move_left", "Move left", "Move"},
    {"wai_Move_right", "Move right", "Move"},
    {"wai_Lift_the_box_up", "Lift the box up", "Pull"},
    {"wai_Put_the_box_down", "Put the box down", "Fall"},
    {"wai_Get_on_the_box", "Get on the box", "Jump"},
    {"wai_Get_off_the_box", "Get off the box", "JumpOver"},
    {"wai_Move_forward", "Move forward", "Move"},
    {"wai_Move_back", "Move back", "Move"},
};

// Columns: course level 1, 2, 3.
const CPoint kButtonPositions[12][3] = {
    {{12, 189}, {12, 634}, {12, 182}},  {{91, 181}, {176, 646}, {98, 182}}, {{180, 90}, {284, 652}, {199, 86}},
    {{291, 157}, {372, 639}, {293, 150}}, {{355, 10}, {465, 623}, {355, 11}}, {{430, 0}, {748, 617}, {457, 1}},
    {{582, 0}, {652, 665}, {587, 5}},   {{622, 100}, {565, 631}, {652, 105}}, {{871, 35}, {889, 645}, {715, 2}},
    {{889, 173}, {800, 663}, {862, 117}}, {{716, 5}, {0, 0}, {906, 35}},      {{805, 123}, {0, 0}, {944, 168}},
};

const int kWorldOnly = 3;

}  // namespace

DanceMoveSet GetDanceMoveSet(int set, int world)
{
    DanceMoveSet result;
    const bool wide = world == kWorldOnly;
    if (set == 1) {
        result.entrance = "wai_Entrance";
        result.exit = "wai_Exit";
        result.moves.assign(kWai, kWai + (wide ? 12 : 10));
        result.linkedPairs = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}};
        if (wide)
            result.linkedPairs.push_back({10, 11});
    } else {
        result.entrance = "myb_Entrance";
        result.exit = "myb_Exit";
        result.moves.assign(kMyb, kMyb + (wide ? 11 : 10));
        result.linkedPairs = {{8, 9}};
    }
    return result;
}

CPoint GetDanceButtonPosition(int move, int courseLevel, int set, int world)
{
    if (move < 0 || move >= 12)
        return CPoint(0, 0);
    if (set == 1 && world == 2 && (move == 5 || move == 7))
        move = 12 - move;
    const int column = courseLevel >= 1 && courseLevel <= 3 ? courseLevel - 1 : 1;
    return kButtonPositions[move][column];
}

int GetDanceSeriesLength(int subLevel)
{
    return subLevel == 2 || subLevel == 3 ? 6 : 4;
}

std::vector<int> DrawDanceSeries(int length, int moveCount, const std::vector<std::pair<int, int>>& linkedPairs)
{
    std::vector<int> series;
    if (moveCount < 2 || length < 1)
        return series;
    int previous = -1;
    auto draw = [&]() {
        int move;
        do
            move = RandomInRange(0, moveCount - 1);
        while (move == previous);
        previous = move;
        return move;
    };
    auto pairOf = [&](int move, bool first) {
        for (const auto& pair : linkedPairs)
            if ((first ? pair.first : pair.second) == move)
                return true;
        return false;
    };
    bool anyFree = false;
    for (int move = 0; move < moveCount; ++move)
        anyFree = anyFree || (!pairOf(move, true) && !pairOf(move, false));
    while (int(series.size()) < length) {
        const int move = draw();
        bool inPair = false;
        for (const auto& pair : linkedPairs) {
            if (pair.first == move) {
                series.push_back(pair.first);
                series.push_back(pair.second);
                inPair = true;
                break;
            }
            if (pair.second == move)
                inPair = true;
        }
        if (!inPair)
            series.push_back(move);
    }
    if (int(series.size()) == length + 1) {
        // The last pair ran past the end. With no move outside the pairs the repair could
        // never end; a move that starts no pair keeps the rule that a pair stays whole.
        int move;
        do
            move = draw();
        while (anyFree ? (pairOf(move, true) || pairOf(move, false)) : pairOf(move, true));
        series[size_t(length) - 1] = move;
        series.pop_back();
    }
    return series;
}

int DanceTimeOutMistakes(int missed, int length)
{
    return length > 0 ? int(10.0 * missed / length) : 0;
}
