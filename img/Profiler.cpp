#include "img/Profiler.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/win/Files.h"
#include "platform/win/Kernel.h"

bool Profiler::s_enabled = false;
LONGLONG Profiler::s_frequency = 1;
LONGLONG Profiler::s_time[kSlots][kLevels];
DWORD Profiler::s_hits[kSlots][kLevels];
LONG Profiler::s_startsDuring[kSlots][kLevels];
LONG Profiler::s_stopsDuring[kSlots][kLevels];
char Profiler::s_label[kSlots][kLevels + 1][80];
LONGLONG Profiler::s_start[kSlots];
int Profiler::s_level[kSlots] = {-1, -1, -1, -1, -1, -1};
LONGLONG Profiler::s_total[kSlots];
LONGLONG Profiler::s_startCost;
LONGLONG Profiler::s_stopCost;
LONG Profiler::s_startCount;
LONG Profiler::s_stopCount;
char Profiler::s_title[2048];

namespace {

void CopyLabel(char* to, const char* from)
{
    std::snprintf(to, 80, "%s", from);
}

}  // namespace

LONGLONG Profiler::Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void Profiler::Start(int slot, int level, const char* label)
{
    if (!s_enabled)
        return;
    Stop(slot);
    LONGLONG now = Now();
    if (slot >= 0 && slot < kSlots && level >= 0 && level < kLevels) {
        if (label && s_time[slot][level] == 0)
            CopyLabel(s_label[slot][level], label);
        s_start[slot] = now;
        s_level[slot] = level;
        s_hits[slot][level] += 1;
        s_startsDuring[slot][level] -= s_startCount;
        s_stopsDuring[slot][level] -= s_stopCount;
        s_startCount += 1;
    } else if (slot >= 0 && slot < kSlots && level >= kLevels && label) {
        CopyLabel(s_label[slot][kLevels], label);
    }
}

void Profiler::StartNext(int slot, const char* label)
{
    if (slot < 0 || slot >= kSlots)
        return;
    Start(slot, s_level[slot] + 1, label);
}

void Profiler::Stop(int slot)
{
    if (!s_enabled || slot < 0 || slot >= kSlots || s_level[slot] == -1)
        return;
    LONGLONG now = Now();
    int level = s_level[slot];
    s_time[slot][level] += now - s_start[slot];
    s_startsDuring[slot][level] += s_startCount;
    s_stopsDuring[slot][level] += s_stopCount;
    s_stopCount += 1;
    s_level[slot] = -1;
}

void Profiler::Init()
{
    for (int s = 0; s < kSlots; ++s) {
        s_total[s] = 0;
        s_start[s] = 0;
        s_level[s] = -1;
        for (int l = 0; l < kLevels; ++l) {
            s_time[s][l] = 0;
            s_hits[s][l] = 0;
            s_startsDuring[s][l] = 0;
            s_stopsDuring[s][l] = 0;
        }
    }
    s_enabled = true;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    s_frequency = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
    s_title[0] = 0;

    // The profiler's own cost: the smallest of 3000 measurements of ten counter reads,
    // three starts and three stops.
    LONGLONG ten = 1000000000, startCost = 1000000000, stopCost = 1000000000;
    for (int round = 0; round < 3000; ++round) {
        LONGLONG t0 = Now(), t1 = t0;
        for (int i = 0; i < 10; ++i)
            t1 = Now();
        Start(0, 0, "Essai 1");
        Start(1, 0, "Essai 2");
        Start(2, 0, "Essai 3");
        LONGLONG t2 = Now();
        Stop(0);
        Stop(1);
        Stop(2);
        LONGLONG t3 = Now();
        if (t1 - t0 < ten)
            ten = t1 - t0;
        if (t2 - t1 < startCost)
            startCost = t2 - t1;
        if (t3 - t2 < stopCost)
            stopCost = t3 - t2;
    }
    LONGLONG one = ten / 10;
    startCost -= one;
    stopCost -= one;
    if (startCost / 3 < one)
        startCost = ten * 3 / 10;
    if (stopCost / 3 < one)
        stopCost = ten * 3 / 10;
    s_startCost = startCost;
    s_stopCost = stopCost;
    for (int s = 0; s < 3; ++s) {
        s_time[s][0] = 0;
        s_hits[s][0] = 0;
        s_startsDuring[s][0] = 0;
        s_stopsDuring[s][0] = 0;
    }
    std::snprintf(s_title, sizeof s_title, "(delta: %ld nS)  -  started at %s", long(ten * 100000000 / s_frequency),
                  GetDateText());
    std::memset(s_label, 0, sizeof s_label);
}

void Profiler::AddTitle(const char* text)
{
    if (!s_enabled || !text)
        return;
    size_t used = std::strlen(s_title);
    std::snprintf(s_title + used, sizeof s_title - used, "%s\n", text);
}

const char* Profiler::GetLabel(int slot, int level)
{
    if (slot < 0 || slot >= kSlots || level < 0 || level >= kLevels)
        return "";
    return s_label[slot][level];
}

const char* Profiler::FormatDuration(LONGLONG count)
{
    static char text[64];
    double s = double(count) / double(s_frequency);
    if (s >= 9.9)
        std::snprintf(text, sizeof text, "%7.2f S", s);
    else if (s >= 0.0099)
        std::snprintf(text, sizeof text, "%7.2fmS", s * 1000);
    else if (s >= 0.0000099)
        std::snprintf(text, sizeof text, "%7.2f\xB5S", s * 1000000);
    else
        std::snprintf(text, sizeof text, "%7.2fnS", s * 1000000000);
    return text;
}

const char* Profiler::FormatLine(int slot, int level)
{
    static char text[512];
    if (slot < 0 || slot >= kSlots || level < 0 || level >= kLevels)
        return "";
    int width = 0;
    for (int s = 0; s < kSlots; ++s)
        for (int l = 0; l < kLevels; ++l) {
            int n = int(std::strlen(s_label[s][l]));
            if (n > width)
                width = n;
        }
    // A copy: FormatDuration's buffer is static too.
    char duration[64];
    std::snprintf(duration, sizeof duration, "%s", FormatDuration(s_time[slot][level]));
    double share = s_total[slot] != 0 ? 100.0 * double(s_time[slot][level]) / double(s_total[slot]) : 0.0;
    std::snprintf(text, sizeof text, "%-*.*s: %s (%6.3f%%) [%ld hits]\n", width, width, s_label[slot][level], duration,
                  share, long(s_hits[slot][level]));
    return text;
}

void Profiler::Report(const char* fileName)
{
    if (!s_enabled)
        return;
    for (int s = 0; s < kSlots; ++s)
        Stop(s);
    for (int s = 0; s < kSlots; ++s)
        for (int l = 0; l < kLevels; ++l) {
            s_time[s][l] -= LONGLONG(s_stopsDuring[s][l]) * s_stopCost / 3 +
                            LONGLONG(s_startsDuring[s][l]) * s_startCost / 3;
            s_total[s] += s_time[s][l];
        }
    if (FILE* file = WinFopen(fileName, "a")) {
        std::fprintf(file, ";%s", s_title);
        static const char kDashes[] = "-------------------------------------------------------------------------";
        for (int s = 0; s < kSlots; ++s) {
            if (s_total[s] == 0)
                continue;
            for (int l = 0; l < kLevels; ++l)
                if (s_label[s][l][0] && s_time[s][l] > 0)
                    std::fprintf(file, "\t%s", FormatLine(s, l));
            char total[256];
            if (s_label[s][kLevels][0])
                std::snprintf(total, sizeof total, "Total \"%s\" time: %s\n", s_label[s][kLevels],
                              FormatDuration(s_total[s]));
            else
                std::snprintf(total, sizeof total, "Total time: %s\n", FormatDuration(s_total[s]));
            std::fputs(total, file);
            int dashes = int(std::strlen(total)) - 2;
            std::fprintf(file, "%*.*s\n", dashes, dashes, kDashes);
        }
        std::fprintf(file, "******************************************************* %s\n", GetDateText());
        std::fclose(file);
    }
    Init();
}

const char* Profiler::GetDateText()
{
    static char text[64];
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    std::snprintf(text, sizeof text, "%s", local ? std::asctime(local) : "\n");
    return text;
}
