// A recorded voice as the studios draw it: decoded at the studio's rate, normalised and
// cleaned of rumble, and, for the child's voice, cut to its speech with a margin of 33
// analysis windows (100 samples each) on both sides.
#pragma once

#include <vector>

#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

struct VoiceTrace {
    std::vector<short> samples;
    // The line goes through samples[first + i x step] for i = 0 .. points - 1.
    int first = 0;
    int step = 1;
    int points = 0;
    int durationMs = 0;
};

// Windows of margin kept around the child's speech.
const int kVoiceMargin = 33;

// The child's windows to draw, from the activity of every window: from the first active
// window to the last, widened by the margin and kept within 0..windows. Without speech the
// start lies past the end and nothing is drawn.
void FindVoiceBounds(const short* activity, int windows, int& start, int& end);

// Prepares the trace of the prepared samples: the model (child FALSE) every second
// sample over its whole length, the child between its speech bounds.
void TraceVoice(VoiceTrace& trace, DWORD rate, BOOL child);

// Decodes the file (the name as given, else with ".mp3" in place of its extension) and
// traces it. FALSE, the trace empty, for a missing or empty voice.
BOOL LoadVoiceTrace(CString file, DWORD rate, BOOL child, VoiceTrace& trace);

// Draws the trace into the area of the drawing target: the height of a sample is the
// area's middle minus sample x scale, at most up to the area's top.
void DrawVoiceTrace(const VoiceTrace& trace, CRect area, float scale, COLORREF colour);
