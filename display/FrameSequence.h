// CFrameSequence: the frame-sequence language of the animations. A text such as
// "1-3,5(4-10),4-7" or "*(1-3),P3" becomes a list of 0-based frame numbers, walked one
// entry per animation tick, with an optional loop and one of three endings: walk back
// (R), hold (Z) or play to the last frame of the picture (P).
#pragma once

#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"

class CFrameSequence {
public:
    // Frame numbers of the text run from 1 to kMaxFrameNumber.
    static constexpr int kMaxFrameNumber = 32767;
    // Repeats multiply the list; content never needs more entries than this.
    static constexpr int kMaxLength = 65536;
    // Groups nested deeper than this are refused.
    static constexpr int kMaxDepth = 32;

    CFrameSequence();
    explicit CFrameSequence(const char* text);
    ~CFrameSequence();
    CFrameSequence(const CFrameSequence&) = delete;
    CFrameSequence& operator=(const CFrameSequence&) = delete;

    // Keeps a copy without blanks and tabs, parses it; the cleaned length.
    int SetText(const char* text);
    // Parses again when the text draws random counts; enters the main phase.
    void Restart();
    // One tick: FALSE when the sequence is over.
    BOOL Step();
    // Position 0 and frame 0 of the picture; leaves the main phase.
    void Rewind();
    void StartEnding(BOOL continueToEnd);

    WORD GetFrame() const { return m_frame; }
    void SetFrameCount(int count) { m_frameCount = count; }
    int GetLength() const { return int(m_frames.size()); }
    // List position of the frame's first occurrence, 0 when it does not occur.
    int IndexOf(WORD frame) const;

    enum { kEndNone = 0, kEndWalkBack = 1, kEndHold = 2, kEndPlayToEnd = 3 };

private:
    void Parse();
    bool ParseList(const char*& cursor, int depth);
    bool ParseNumberItem(const char*& cursor, int depth);
    bool Append(WORD frame);
    // Adds copies of the list's tail from start until the group occurs count times.
    bool Repeat(size_t start, DWORD count);

    std::vector<WORD> m_frames;
    std::unique_ptr<char[]> m_text;
    int m_loopPoint = -1;
    int m_position = 0;
    WORD m_frame = 0;
    int m_walkBackTarget = 0;
    WORD m_holdFrame = 0;
    int m_frameCount = 0;
    int m_jumpFrame = -1;
    BYTE m_continueToEnd = 0;
    BYTE m_reachedLast = 0;
    int m_endingMode = kEndNone;
    BYTE m_mainPhase = 0;
    BYTE m_random = 0;
};
