// A process-wide timing table on the performance counter: six slots of fifteen levels,
// each slot timing one thing at a time. It stays disabled (every call returns at once)
// until Init; Report appends the times to a text file and starts over.
#pragma once

#include "platform/win/WinTypes.h"

class Profiler {
public:
    static const int kSlots = 6;
    static const int kLevels = 15;

    static void Init();
    // Ends the slot's running measurement and starts one for (slot, level). A label names
    // the entry the first time it is measured; a level of 15 or more only names the slot.
    static void Start(int slot, int level, const char* label);
    static void StartNext(int slot, const char* label);
    static void Stop(int slot);
    static void AddTitle(const char* text);
    static const char* GetLabel(int slot, int level);
    // Texts in static buffers, overwritten by the next call.
    static const char* FormatDuration(LONGLONG count);
    static const char* FormatLine(int slot, int level);
    static void Report(const char* fileName);
    static const char* GetDateText();

    static bool IsEnabled() { return s_enabled; }
    static LONGLONG GetTime(int slot, int level) { return s_time[slot][level]; }
    static DWORD GetHits(int slot, int level) { return s_hits[slot][level]; }
    static int GetRunningLevel(int slot) { return s_level[slot]; }

private:
    static LONGLONG Now();

    static bool s_enabled;
    static LONGLONG s_frequency;
    static LONGLONG s_time[kSlots][kLevels];
    static DWORD s_hits[kSlots][kLevels];
    static LONG s_startsDuring[kSlots][kLevels];
    static LONG s_stopsDuring[kSlots][kLevels];
    // Level 15 of each slot holds the slot's name.
    static char s_label[kSlots][kLevels + 1][80];
    static LONGLONG s_start[kSlots];
    static int s_level[kSlots];
    static LONGLONG s_total[kSlots];
    static LONGLONG s_startCost;
    static LONGLONG s_stopCost;
    static LONG s_startCount;
    static LONG s_stopCount;
    static char s_title[2048];
};
