// CTimeStretch: lengthens 16-bit mono speech by a ratio from 1 to 2 without changing its
// pitch (waveform-similarity overlap-add). Output samples are read from the input at
// 1 / ratio; every fade length a new read position is chosen near the ideal one, where a
// short stretch of input best matches what is playing, and the two read heads are
// cross-faded.
#pragma once

#include <vector>

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

struct TIMESTRETCH_SETTINGS {
    WORD rate = 22050;
    WORD fadeLength = 512;
    WORD blockSize = 4096;
    WORD searchRange = 441;  // rate / lowest pitch
    WORD differenceStep = 16;
    WORD lowestPitch = 50;
    double ratio = 1.0;
    double largestRatio = 2.0;
};

class CTimeStretch {
public:
    CTimeStretch();
    explicit CTimeStretch(double ratio);
    explicit CTimeStretch(const TIMESTRETCH_SETTINGS& settings);
    virtual ~CTimeStretch() = default;

    // Ratios above the largest become the largest, below 1 become 1; FALSE then.
    bool SetRatio(double ratio);
    double GetRatio() const { return m_settings.ratio; }
    // Samples to allocate for the output of Process.
    int GetOutputLength(int inputSamples) const;
    // Returns the samples written. With flush, the tail still held comes out too.
    int Process(const short* in, short* out, int count, bool flush);
    int ProcessWithRatio(const short* in, short* out, int count, bool flush, double ratio);
    // A 44-byte-header WAVE file stretched into another.
    bool StretchFile(CString inputFile, CString outputFile);
    bool SetFadeLength(int samples);
    bool SetDifferenceStep(int step);
    bool HasBuffers() const { return !m_window.empty(); }

    static int AverageDifference(const short* a, const short* b, int length, int step);
    static int FindBestLag(const short* reference, const short* candidates, int range, int length, int step);

private:
    void SetDefaults();
    void Allocate();
    int ProcessBlock(const short* source, int n, short* out);
    int Clamp(int index) const;

    TIMESTRETCH_SETTINGS m_settings;
    std::vector<short> m_window;  // [previous block | current block]
    std::vector<short> m_output;
    // The read heads and the fade position belong to each stretch, so that two sounds
    // do not share them.
    int m_newHead = 0;
    int m_oldHead = 0;
    int m_fade = 0;
    int m_blocks = 0;
};
