#include "games/BrokenWords/WagonTrack.h"

#include <cmath>

namespace {

const double kDiagonal = 0.785398163375;
const float kStepLength = 5.0f;

bool SamePoint(const CPoint& a, const CPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

bool IsWordTrack(int number)
{
    return number >= GetWordTrackSegment(0) && number <= GetWordTrackSegment(kRoundWordCount - 1);
}

}  // namespace

CWagonTrack::CWagonTrack()
    : m_nSelectedWagon(0),
      m_pCurrentSegment(nullptr),
      m_nFrame(0),
      m_nPreviousWagon(0),
      m_nPreviousFrame(0),
      m_nWordsDone(0)
{
    // Computed in double, kept in single precision: the step truncates the float products.
    m_directionCos[0] = 1.0f;
    m_directionCos[1] = float(std::cos(kDiagonal));
    m_directionCos[2] = m_directionCos[1];
    m_directionSin[0] = 0.0f;
    m_directionSin[1] = float(std::sin(kDiagonal));
    m_directionSin[2] = -m_directionSin[1];
    m_switchStates.assign(kTrackSwitchCount, 0);
}

void CWagonTrack::SetSegments(std::vector<std::unique_ptr<TrackSegment>> segments)
{
    m_segments = std::move(segments);
}

TrackSegment* CWagonTrack::GetSegment(int number) const
{
    if (number < 1 || number > int(m_segments.size()))
        return nullptr;
    return m_segments[number - 1].get();
}

void CWagonTrack::StartRound(const std::vector<int>& wordPartCounts, const std::vector<int>& parkingSegments)
{
    m_wordPartCounts = wordPartCounts;
    m_wordPartCounts.resize(kRoundWordCount, 0);
    m_usedSegments = parkingSegments;
    const size_t count = parkingSegments.size();
    m_wagonStates.assign(count, WAGON_PARKED);
    m_wagonDirections.assign(count, WAGON_TOWARD_START);
    m_wagonFrames.assign(count, 0);
    m_wagonSegments.assign(count, 1);
    m_partInTrack.assign(count, 0);
    m_wagonPositions.assign(count, CPoint());
    m_switchStates.assign(kTrackSwitchCount, 0);
    // A wagon taken off the track at the last time-out leaves no mark on its segment.
    for (auto& segment : m_segments)
        segment->occupied = false;
    for (size_t i = 0; i < count; ++i) {
        if (TrackSegment* parking = GetSegment(parkingSegments[i])) {
            m_wagonPositions[i] = parking->end;
            parking->occupied = true;
        }
    }
    m_nSelectedWagon = m_nPreviousWagon = m_nFrame = m_nPreviousFrame = 0;
    m_nWordsDone = 0;
    m_pCurrentSegment = nullptr;
}

int CWagonTrack::GetWordOfPart(int part) const
{
    if (part < m_wordPartCounts[0])
        return 0;
    if (part < m_wordPartCounts[0] + m_wordPartCounts[1])
        return 1;
    return 2;
}

int CWagonTrack::GetFirstPartOfWord(int word) const
{
    int first = 0;
    for (int w = 0; w < word && w < kRoundWordCount; ++w)
        first += m_wordPartCounts[w];
    return first;
}

int CWagonTrack::GetPartCountOfWord(int word) const
{
    return word >= 0 && word < kRoundWordCount ? m_wordPartCounts[word] : 0;
}

bool CWagonTrack::CanEnterWordTrack(int entrance, int word, int part) const
{
    if (entrance != GetEntranceSegment(word))
        return false;
    for (int j = GetFirstPartOfWord(word); j < part; ++j) {
        if (!m_partInTrack[j])
            return false;
    }
    return true;
}

bool CWagonTrack::IsWordComplete(int word) const
{
    const int first = GetFirstPartOfWord(word);
    const int count = GetPartCountOfWord(word);
    for (int j = first; j < first + count; ++j) {
        if (!m_partInTrack[j])
            return false;
    }
    return count > 0;
}

bool CWagonTrack::StartWagon(int wagon, int direction)
{
    bool leftParking = false;
    if (m_wagonStates[wagon] == WAGON_PARKED) {
        m_wagonSegments[wagon] = m_usedSegments[wagon];
        if (TrackSegment* parking = GetSegment(m_usedSegments[wagon]))
            parking->occupied = false;
        leftParking = true;
    }
    m_wagonDirections[wagon] = direction;
    m_pCurrentSegment = GetSegment(m_wagonSegments[wagon]);
    m_wagonStates[wagon] = WAGON_RUNNING;
    return leftParking;
}

void CWagonTrack::ReturnToParking(int wagon)
{
    TrackSegment* parking = GetSegment(m_usedSegments[wagon]);
    if (parking) {
        parking->occupied = true;
        m_wagonPositions[wagon] = parking->end;
    }
    m_wagonFrames[wagon] = 0;
    m_wagonStates[wagon] = WAGON_PARKED;
    m_wagonDirections[wagon] = WAGON_TOWARD_START;
    m_wagonSegments[wagon] = m_usedSegments[wagon];
}

bool CWagonTrack::IsThrown(int switchNumber) const
{
    return switchNumber >= 1 && switchNumber <= kTrackSwitchCount && m_switchStates[switchNumber - 1] != 0;
}

TrackSegment* CWagonTrack::PastStart(TrackSegment& segment, int wagon, IWagonStepEvents& events)
{
    if (segment.startSwitch != 0)
        return GetSegment(IsThrown(segment.startSwitch) ? segment.startNextSwitched : segment.startNext);
    const int word = segment.number - GetEntranceSegment(0);
    if (word >= 0 && word < kRoundWordCount && segment.startNext == GetWordTrackSegment(word)) {
        const int partWord = GetWordOfPart(wagon);
        if (!CanEnterWordTrack(segment.number, partWord, wagon))
            return &segment;
        m_wagonStates[wagon] = WAGON_ENTERING;
        m_partInTrack[wagon] = 1;
        events.OnEnterWordTrack(partWord);
    }
    return GetSegment(segment.startNext);
}

TrackSegment* CWagonTrack::PastEnd(TrackSegment& segment) const
{
    return GetSegment(IsThrown(segment.endSwitch) ? segment.endNextSwitched : segment.endNext);
}

bool CWagonTrack::StepWagon(IWagonStepEvents& events)
{
    const int c = m_nSelectedWagon;
    if (c < 0 || c >= GetWagonCount())
        return false;
    if (m_wagonStates[c] != WAGON_RUNNING && m_wagonStates[c] != WAGON_ENTERING)
        return false;
    TrackSegment* S = m_pCurrentSegment ? m_pCurrentSegment : GetSegment(m_wagonSegments[c]);
    if (!S)
        return false;
    const int d = m_wagonDirections[c];
    int s = m_wagonSegments[c];
    CPoint p = m_wagonPositions[c];
    m_nFrame = S->frame;
    const int k = m_nFrame / 2;

    p.x += int(float(-d) * kStepLength * m_directionCos[k]);
    p.y += int(float(d) * kStepLength * m_directionSin[k]);
    // The track gives each segment's start the smaller x, so x alone says when it is passed.
    if ((p.x < S->start.x && d > 0) || (p.x > S->end.x && d < 0))
        p = d > 0 ? S->start : S->end;

    TrackSegment* N = nullptr;
    if (d > 0 && SamePoint(p, S->start))
        N = PastStart(*S, c, events);
    else if (d < 0 && SamePoint(p, S->end))
        N = PastEnd(*S);
    if (N || (d > 0 && SamePoint(p, S->start)) || (d < 0 && SamePoint(p, S->end))) {
        if (!N || N->occupied)
            N = S;
        if (d < 0) {
            if (N == S) {
                p = S->end;
                m_wagonStates[c] = WAGON_STOPPED;
            } else {
                p = N->start;
            }
        } else if (N == S) {
            p = S->start;
            if (IsWordTrack(S->number)) {
                const int word = GetWordOfPart(c);
                m_wagonStates[c] = WAGON_ARRIVED;
                events.OnArrive(c, word);
                if (IsWordComplete(word)) {
                    m_nWordsDone += 1;
                    events.OnWordComplete(word);
                }
            } else {
                m_wagonStates[c] = WAGON_STOPPED;
            }
        } else {
            p = N->end;
        }
        m_pCurrentSegment = N;
        m_nFrame = N->frame;
        s = N->number;
    }

    m_wagonPositions[c] = p;
    if (m_nPreviousWagon >= 0 && m_nPreviousWagon < GetWagonCount())
        m_nPreviousFrame = m_wagonFrames[m_nPreviousWagon];
    if (d > 0 && m_nFrame % 2 == 1)
        m_nFrame -= 1;
    if (d < 0 && m_nFrame % 2 == 0)
        m_nFrame += 1;
    m_wagonFrames[c] = m_nFrame;
    m_wagonSegments[c] = s;
    events.OnWagonMoved();
    m_nPreviousWagon = c;
    m_nPreviousFrame = m_nFrame;
    return true;
}
