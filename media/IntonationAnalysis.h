// CIntonationAnalysis: turns a recorded utterance (16-bit mono PCM) into two display
// curves, a voicing-gated pitch contour and an amplitude envelope, each resampled to the
// number of points asked for and scaled to a maximum, one byte a point. On the way it
// finds the voiced frames and where the speech starts and ends.
#pragma once

#include <vector>

#include "platform/mfc/String.h"

class CIntonationAnalysis {
public:
    // With samples, prepares the signal and finds the voiced frames; the speech bounds go
    // to start and end (ten-thousandths of the analysed length) when both are given.
    CIntonationAnalysis(int rate, const short* samples, int count, int* start, int* end);
    virtual ~CIntonationAnalysis() = default;

    // The energy curve first: the pitch analysis overwrites the working data.
    bool GetEnergyCurve(unsigned char* out, int n, int scale);
    bool GetPitchCurve(unsigned char* out, int n, int scale);

    // The diagnostic files "Voise_fond.inf" and "val_fond.inf" go to this folder; none
    // are written while it is empty (the default).
    static void SetTraceFolder(CString folder) { s_traceFolder = folder; }

    int GetFrameCount() const { return m_frameCount; }
    int GetFramesFound() const { return m_framesFound; }
    int GetDecimation() const { return m_decimation; }
    int GetPitchWindow() const { return m_pitchWindow; }
    int GetFirstVoiced() const { return m_firstVoiced; }
    int GetLastVoiced() const { return m_lastVoiced; }
    const std::vector<int>& GetVoiced() const { return m_voiced; }

    static void MovingAverage(short* x, int n, int h);

private:
    void Prepare();
    void AnalyseVoicing();
    void SetSpeechBounds();
    bool AnalysePitch(int scale);
    void RemoveMean();
    static double Mean(const float* values, int n);
    static double Median(const float* values, int n);
    int ChooseCandidate(int frame, int neighbour, int k) const;
    void FollowCandidate(int frame, int neighbour, int k);
    void Filter(int passEdge, int stopEdge, short* samples, short* output);
    int PitchAt(int frame) const;

    int m_rate;
    std::vector<short> m_samples;
    std::vector<short> m_work;
    std::vector<short> m_lowPassed;
    int m_count;
    int m_SO;
    int m_windowLength = 512;
    int m_decimatedRate = 2000;
    int m_frameStep = 200;
    int m_pitchStep = 200;
    int m_decimation;
    int m_pitchWindow;
    int m_frameCount;  // m_NbF
    std::vector<int> m_voiced;
    int m_firstVoiced = 0;
    int m_lastVoiced = 0;
    int* m_pStart;
    int* m_pEnd;
    int m_framesFound = 0;
    int m_analysedFrames = 0;  // M: frames of the voicing analysis, less one
    std::vector<int> m_pitch;
    std::vector<int> m_candidates;  // four a frame

    static CString s_traceFolder;
};
