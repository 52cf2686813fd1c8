#include "display/FrameSequence.h"

#include <cstring>

#include "platform/win/Crt.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of digits; false (and nothing consumed) when there is none. The value stops
// growing far above any frame number or count, so long runs cannot overflow.
bool ReadNumber(const char*& cursor, DWORD* value)
{
    if (!IsDigit(*cursor))
        return false;
    DWORD v = 0;
    while (IsDigit(*cursor)) {
        if (v < 100000000)
            v = v * 10 + DWORD(*cursor - '0');
        ++cursor;
    }
    *value = v;
    return true;
}

// A frame number of the text as a 0-based frame; false outside 1 to 32767 (0 would
// wrap to 0xFFFF).
bool ToFrame(DWORD number, WORD* frame)
{
    if (number < 1 || number > DWORD(CFrameSequence::kMaxFrameNumber))
        return false;
    *frame = WORD(number - 1);
    return true;
}

// The optional number after an ending letter, as a 0-based frame; false when there is
// none or it is not a frame number (then the letter counts as given without one).
bool ReadEndingFrame(const char*& cursor, WORD* frame)
{
    DWORD number;
    return ReadNumber(cursor, &number) && ToFrame(number, frame);
}

}  // namespace

CFrameSequence::CFrameSequence() = default;

CFrameSequence::CFrameSequence(const char* text)
{
    SetText(text);
}

CFrameSequence::~CFrameSequence() = default;

int CFrameSequence::SetText(const char* text)
{
    if (!text)
        text = "";
    size_t length = std::strlen(text);
    std::unique_ptr<char[]> cleaned(new char[length + 1]);
    size_t n = 0;
    for (size_t i = 0; i < length; ++i)
        if (text[i] != ' ' && text[i] != '\t')
            cleaned[n++] = text[i];
    cleaned[n] = '\0';
    m_text = std::move(cleaned);
    Parse();
    return int(n);
}

void CFrameSequence::Parse()
{
    m_frames.clear();
    m_loopPoint = -1;
    m_position = 0;
    m_frame = 0;
    m_walkBackTarget = 0;
    m_holdFrame = 0;
    m_endingMode = kEndNone;
    m_random = 0;
    m_mainPhase = 0;
    const char* cursor = m_text ? m_text.get() : "";
    // A syntax error keeps what was appended before it and ignores the rest.
    ParseList(cursor, 0);
    // A loop whose group added nothing (or broke off) has no entry to go back to.
    if (m_loopPoint >= GetLength())
        m_loopPoint = -1;
    m_frame = m_frames.empty() ? 0 : m_frames[0];
}

bool CFrameSequence::ParseList(const char*& p, int depth)
{
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        if (*p == '*') {
            if (p[1] != '(')
                return false;
            p += 2;
            m_loopPoint = GetLength();
            if (!ParseList(p, depth + 1) || *p != ')')
                return false;
            ++p;
            // Goes on with the ending letters at once: the comma before them is optional.
        }
        char c = *p;
        if (c == 'R' || c == 'r') {
            ++p;
            WORD frame;
            m_endingMode = kEndWalkBack;
            m_walkBackTarget = ReadEndingFrame(p, &frame) ? IndexOf(frame) : 0;
            return true;
        }
        if (c == 'Z' || c == 'z') {
            ++p;
            WORD frame;
            m_endingMode = kEndHold;
            m_holdFrame = ReadEndingFrame(p, &frame) ? frame : 0;
            return true;
        }
        if (c == 'P' || c == 'p') {
            ++p;
            WORD frame;
            m_endingMode = kEndPlayToEnd;
            m_jumpFrame = ReadEndingFrame(p, &frame) ? int(frame) : -1;
            return true;
        }
        if (IsDigit(c) && !ParseNumberItem(p, depth))
            return false;
        // Anything else, an empty item for instance, appends nothing.
        if (*p != ',')
            return true;
        ++p;
    }
}

bool CFrameSequence::ParseNumberItem(const char*& p, int depth)
{
    DWORD a = 0;
    ReadNumber(p, &a);
    if (*p == '-') {
        ++p;
        DWORD b;
        WORD from, to;
        if (!ReadNumber(p, &b) || !ToFrame(a, &from) || !ToFrame(b, &to))
            return false;
        if (to <= from) {
            for (int f = from; f >= to; --f)
                if (!Append(WORD(f)))
                    return false;
        } else {
            for (int f = from; f <= to; ++f)
                if (!Append(WORD(f)))
                    return false;
        }
        return true;
    }
    if (*p == '(') {
        ++p;
        size_t start = m_frames.size();
        if (!ParseList(p, depth + 1) || *p != ')')
            return false;
        ++p;
        return Repeat(start, a);
    }
    if (*p == '?') {
        ++p;
        DWORD b;
        if (!ReadNumber(p, &b) || *p != '(')
            return false;
        // An upper bound below the lower one leaves no count to draw from.
        if (b < a)
            return false;
        ++p;
        m_random = 1;
        size_t start = m_frames.size();
        if (!ParseList(p, depth + 1) || *p != ')')
            return false;
        ++p;
        DWORD r = DWORD(rand());
        DWORD total = a + r % (b - a + 1);
        return Repeat(start, total);
    }
    WORD frame;
    return ToFrame(a, &frame) && Append(frame);
}

bool CFrameSequence::Append(WORD frame)
{
    if (m_frames.size() >= size_t(kMaxLength))
        return false;
    m_frames.push_back(frame);
    return true;
}

bool CFrameSequence::Repeat(size_t start, DWORD count)
{
    size_t tail = m_frames.size() - start;
    if (tail == 0 || count <= 1)
        return true;
    // Copies that would pass the cap are refused like a syntax error; those that fit stay.
    std::vector<WORD> group(m_frames.begin() + long(start), m_frames.end());
    for (DWORD i = 1; i < count; ++i) {
        if (m_frames.size() + tail > size_t(kMaxLength))
            return false;
        m_frames.insert(m_frames.end(), group.begin(), group.end());
    }
    return true;
}

void CFrameSequence::Restart()
{
    if (m_random)
        Parse();
    m_mainPhase = 1;
    m_reachedLast = 0;
}

BOOL CFrameSequence::Step()
{
    int length = GetLength();
    if (m_mainPhase) {
        if (m_position < length - 1) {
            ++m_position;
            m_frame = m_frames[size_t(m_position)];
            return TRUE;
        }
        if (m_loopPoint >= 0 && m_loopPoint < length) {
            m_position = m_loopPoint;
            m_frame = m_frames[size_t(m_position)];
            return TRUE;
        }
        // Walking back later starts from the last entry.
        if (m_endingMode != kEndWalkBack)
            m_position = 0;
        return FALSE;
    }
    switch (m_endingMode) {
    case kEndWalkBack:
        if (m_position == m_walkBackTarget)
            return FALSE;
        if (m_walkBackTarget <= m_position)
            --m_position;
        else
            ++m_position;
        if (m_position >= 0 && m_position < length)
            m_frame = m_frames[size_t(m_position)];
        return TRUE;
    case kEndHold:
        if (m_frame != m_holdFrame) {
            m_position = 0;
            m_frame = m_holdFrame;
            return TRUE;
        }
        return FALSE;
    case kEndPlayToEnd:
        if (!m_continueToEnd || m_reachedLast)
            return FALSE;
        // At or past the picture's last frame: counting on would only wrap round.
        if (int(m_frame) >= m_frameCount - 1) {
            m_reachedLast = 1;
            return TRUE;
        }
        if (m_jumpFrame >= 0 && int(m_frame) < m_jumpFrame)
            m_frame = WORD(m_jumpFrame);
        else
            ++m_frame;
        return TRUE;
    default:
        return FALSE;
    }
}

void CFrameSequence::Rewind()
{
    m_position = 0;
    m_frame = 0;
    m_mainPhase = 0;
}

void CFrameSequence::StartEnding(BOOL continueToEnd)
{
    m_continueToEnd = continueToEnd ? 1 : 0;
    m_mainPhase = 0;
}

int CFrameSequence::IndexOf(WORD frame) const
{
    for (size_t i = 0; i < m_frames.size(); ++i)
        if (m_frames[i] == frame)
            return int(i);
    return 0;
}
