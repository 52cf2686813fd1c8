#include "activities/VoiceTrace.h"

#include <algorithm>

#include "display/DirectDraw.h"
#include "display/DirectDrawSurface.h"
#include "media/Sound.h"
#include "media/WaveTreatment.h"
#include "platform/gdi/Gdi.h"

namespace {

const int kWindowSamples = 100;
const int kNormalizeLevel = 80;
const int kPassEdge = 80;
const int kStopEdge = 70;

}  // namespace

void FindVoiceBounds(const short* activity, int windows, int& start, int& end)
{
    start = windows;
    end = 0;
    for (int i = 0; i < windows; ++i)
        if (activity[i] != 0) {
            start = i;
            break;
        }
    for (int i = windows - 1; i > 0; --i)
        if (activity[i] != 0) {
            end = i;
            break;
        }
    start -= kVoiceMargin;
    end += kVoiceMargin;
    if (end >= windows)
        end = windows;
    if (start < 0)
        start = 0;
}

void TraceVoice(VoiceTrace& trace, DWORD rate, BOOL child)
{
    const int n = int(trace.samples.size());
    trace.first = 0;
    trace.points = 0;
    trace.step = child ? 1 : 2;
    if (n == 0)
        return;
    CWaveTreatment treatment;
    treatment.Normalize(trace.samples.data(), n, kNormalizeLevel);
    treatment.Filter(int(rate), kPassEdge, kStopEdge, n, trace.samples.data(), nullptr);
    const int windows = int(double(n) / double(kWindowSamples));
    if (!child) {
        trace.points = n / 2;
        return;
    }
    if (windows <= 0)
        return;
    treatment.SetWindowCount(windows);
    std::vector<short> activity(size_t(windows), 0);
    std::vector<float> level(size_t(windows), 0.0f);
    std::vector<short> crossings(size_t(windows), 0);
    treatment.AnalyseWindows(trace.samples.data(), n, activity.data(), level.data(), crossings.data());
    int start = 0, end = 0;
    FindVoiceBounds(activity.data(), windows, start, end);
    trace.first = start * kWindowSamples;
    trace.points = std::max(0, (end - start) * kWindowSamples);
}

BOOL LoadVoiceTrace(CString file, DWORD rate, BOOL child, VoiceTrace& trace)
{
    trace = VoiceTrace();
    CSound sound;
    sound.SetDecodeFormat(rate, 1);
    sound.DecodeFile(file);
    const BYTE* pcm = sound.GetPcmData();
    const int n = int(sound.GetPcmSize() / 2);
    if (!pcm || n <= 0)
        return FALSE;
    trace.samples.assign(reinterpret_cast<const short*>(pcm), reinterpret_cast<const short*>(pcm) + n);
    trace.durationMs = sound.GetDuration();
    if (trace.durationMs <= 0)
        trace.durationMs = int(ULONGLONG(n) * 1000 / (rate ? rate : 1));
    sound.FreeBuffers();
    TraceVoice(trace, rate, child);
    return TRUE;
}

void DrawVoiceTrace(const VoiceTrace& trace, CRect area, float scale, COLORREF colour)
{
    if (trace.samples.empty())
        return;
    CDirectDrawSurface* target = GetTargetSurface();
    if (!target)
        return;
    HDC dc = target->GetDC();
    if (!dc)
        return;
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ previous = ::SelectObject(dc, pen);
    const int middle = area.top + (area.bottom - area.top) / 2;
    const int last = int(trace.samples.size()) - 1;
    auto height = [&](int index) {
        const int y = int(float(middle) - float(trace.samples[size_t(std::min(index, last))]) * scale);
        return std::max(y, int(area.top));
    };
    ::MoveToEx(dc, area.left, height(trace.first), nullptr);
    if (trace.points > 0) {
        const float xStep = float(area.Width()) / float(trace.points);
        for (int i = 1; i < trace.points; ++i)
            ::LineTo(dc, area.left + int(float(i) * xStep), height(trace.first + i * trace.step));
    }
    ::SelectObject(dc, previous);
    ::DeleteObject(pen);
    target->ReleaseDC(dc);
}
