// The song of a karaoke place: its description (section "PLACE#<place>" of Karaoke.ini),
// its sentences with their timing, and the timeline of 256-sample blocks at 11025 Hz on
// which the child's singing is aligned, muted between the sentences and cut into the
// stretches that are scored. Everything here works on plain buffers, without a window.
#pragma once

#include <functional>
#include <vector>

#include "media/SpeechKitApi.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

// Limits of a song the karaoke can run.
#define KARAOKE_MAX_SECONDS 600
#define KARAOKE_MAX_SENTENCES 99

class CRecognition;
class CRecognitionVocabulary;

class CKaraokeSong {
public:
    CKaraokeSong();

    // Reads the song keys of the place from <directory>\Karaoke.ini, then the sentence
    // files <directory>\Karaoke<place>.ini and Karaoke<place>_<loc>.ini. File names of
    // the keys are lower-cased and joined to their folders of the directory. The
    // timeline is sized and allocated; a song that cannot run (see IsPlayable) gets
    // no timeline.
    void ReadSong(CString directory, CString place, CString loc);
    // A section was found, its length is 1..600 s, it has 1..99 sentences and every
    // sentence lies within the song.
    BOOL IsPlayable() const { return m_bPlayable; }

    // The block of a time in milliseconds, within the timeline.
    int BlockOf(int milliseconds) const;
    // 256 samples at 11025 Hz from one block of 516 samples at 22050 Hz; the previous
    // block lends its last four samples as history.
    void Decimate(short* out, const short* previous, const short* current) const;
    // Marks the sentences on the timeline, finds where each starts and ends in the
    // child's singing, and silences the gaps in both buffers (ring at 11025 Hz, linear
    // at 22050 Hz, each of the timeline's length).
    void MuteBetweenSentences(short* samples11, short* samples22);

    // The song's note 0..20 from the child's singing at 11025 Hz (the timeline's length),
    // once the sentences were found: each sentence's stretch is handed to the engine at
    // once and scored on the recognizer's karaoke scale; 'wait' waits for that result.
    // The words (recognizer texts) and transcriptions are defined for the time of it.
    short ScoreSentences(CRecognition* recognizer, ASRHANDLE engine, const short* samples,
                         CRecognitionVocabulary& words, CRecognitionVocabulary& transcriptions,
                         const std::function<void()>& wait, int& asrResult) const;

    // Song description.
    CString m_strVideoFile;
    CString m_strSongFile;
    CString m_strFilteredSong;
    CString m_strMixedSong;
    CString m_strFilteredValue;  // the bare ORIGFIL22 value, the hard-disk copy's name
    int m_nSongSeconds;
    BYTE m_nSentenceCount;
    int m_nRealStart;

    // Sentences; the timing arrays carry the sentinel at index m_nSentenceCount.
    CStringArray m_astrEnglish;
    CStringArray m_astrPhon;
    CStringArray m_astrPhReco;
    CStringArray m_astrLoc;
    std::vector<int> m_pSentenceStart;
    std::vector<int> m_pSentenceEnd;
    BYTE m_abStartCode[100];
    BYTE m_abEndCode[100];
    std::vector<int> m_pFoundStart;
    std::vector<int> m_pFoundEnd;

    // Timeline.
    int m_nSongSamples;
    int m_nBlockCount;
    std::vector<BYTE> m_pBlockClass;

    // Analysis tables.
    int m_nFrameLength;
    int m_nFrameMask;
    int m_nHop;
    float m_afWindow[512];
    double m_adHalfBand[9];
    int m_nHalfBandHalf;
    int m_nHalfBandSpan;
    float m_fHalfBandGain;

private:
    void ReadSentences(CString file, CString localFile);
    BOOL CheckPlayable(BOOL sectionFound, int seconds, int sentences) const;
    void FillWindow(int length);

    BOOL m_bPlayable;
};
