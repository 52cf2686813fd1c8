// CWaveTreatment: the toolbox for the child's recorded voice as 16-bit samples: a
// Butterworth filter, level normalisation, speech activity in overlapping windows, and
// saving as a WAVE file under the recordings quota.
#pragma once

#include <cmath>

#include "platform/audio/MMTypes.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CWaveTreatment : public CObject {
    DECLARE_DYNAMIC(CWaveTreatment)
public:
    CWaveTreatment() = default;
    explicit CWaveTreatment(const WAVEFORMATEX& format);
    void SetFormat(const WAVEFORMATEX& format);

    // High-pass when the pass edge f1 lies above the stop edge f2, else low-pass; gain
    // 0.8 at the pass edge, 0.2 at the stop edge. Into 'output' when given, else in place.
    void Filter(int sampleRate, int passEdge, int stopEdge, int count, short* samples, short* output);
    // Scales to percent of full scale, amplifying at most ten times. TRUE without change
    // for percent 0; FALSE for a silent signal.
    BOOL Normalize(short* samples, int count, int percent);

    void SetWindowCount(int count) { m_windowCount = count; }
    int GetWindowCount() const { return m_windowCount; }
    // Window w covers samples 100w-256 .. 100w+255. Each array has window-count entries:
    // speech flag, level in dB and zero crossings per window.
    void AnalyseWindows(const short* samples, int count, short* activity, float* level, short* crossings);

    // A 44-byte-header WAVE file of this object's format; the recordings total follows.
    BOOL SaveWave(CString fileName, const short* samples, int count);
    CString GetFileName() const { return m_fileName; }

    // Cleaning of an activity array in place, left to right.
    static void FillSingleGaps(short* a, int n);
    static void RemoveSingleSpikes(short* a, int n);
    static void RemoveDoubleSpikes(short* a, int n);
    static void RemoveTripleSpikes(short* a, int n);
    static void RemoveQuadrupleSpikes(short* a, int n);
    static void ClearEdges(short* a, int n, int k);

    // Order and normalised cut-off of the filter for the two edges (both divided by the
    // rate); FALSE when no filter follows from them.
    static BOOL DesignFilter(double w1, double w2, int* order, double* cutoff);

private:
    // 'noRoom' tells whether a failure was the disk's lack of room.
    BOOL WriteFile(const CString& fileName, const short* samples, int count, DWORD* length, bool* noRoom);

    WORD m_formatTag = 0;
    WORD m_channels = 0;
    DWORD m_samplesPerSec = 0;
    DWORD m_bytesPerSec = 0;
    WORD m_blockAlign = 0;
    int m_windowCount = 0;
    CString m_fileName;
};

// Sample values are kept inside the 16-bit range instead of wrapping round; NaN is 0.
// Inline: the filters call it once a sample.
inline short SaturateSample(double value)
{
    if (!(value == value))
        return 0;
    // Whatever lies at or beyond an end truncates to it or past it; inside, the conversion
    // truncates toward zero itself.
    if (value >= 32767.0)
        return 32767;
    if (value <= -32767.0)
        return -32767;
    return short(int(value));
}
