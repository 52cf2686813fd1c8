// CSyntheseNumber: speaks a whole number from 0 to 1000 in the teacher's voice. Numbers
// with a recording of their own play as they are; the others are joined from two or
// three recorded pieces with short fades at hand-measured times, written to a scratch
// WAVE file and played.
#pragma once

#include "platform/audio/MMTypes.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CImageButton;

// The accent of the teacher's recordings: 0 British, 1 American. The vocabulary fills
// this in at start-up; without it the British pieces are used.
typedef int (*PFN_GETACCENT)();
void SetNumberAccentSource(PFN_GETACCENT source);

class CSyntheseNumber : public CObject {
    DECLARE_DYNAMIC(CSyntheseNumber)
public:
    // 'outputFile' is the scratch file (in the child's recordings); the pieces are
    // decoded to 'format' (PCM, mono, 16 bits).
    CSyntheseNumber(CString outputFile, const WAVEFORMATEX* format);
    ~CSyntheseNumber() override;
    CSyntheseNumber(const CSyntheseNumber&) = delete;
    CSyntheseNumber& operator=(const CSyntheseNumber&) = delete;

    // Returns when the speech has finished; the button (or null) shows pressed meanwhile.
    // FALSE, and nothing played, for a number that cannot be spoken.
    BOOL Say(short number, CImageButton* button);

    CString GetPieceFolder() const { return m_pieceFolder; }
    CString GetExtension() const { return m_extension; }
    CString GetAccentSuffix() const { return m_accentSuffix; }

private:
    CString PlayWhole(short number, BOOL* played, CImageButton* button);
    void SplitNumber(short number, CString& hundreds, CString& tens, CString& units);
    BOOL Assemble(CImageButton* button);
    BOOL CutPiece(const CString& piece, int cutMs);
    BOOL JoinTwo(const CString& first, const CString& second, int firstCutMs, int secondStartMs);
    BOOL JoinHundredsAndTens(bool tensIsLast);
    BOOL JoinThree();
    void ApplyJoinWindows(short* first, int firstCount, short* second, int secondCount, int cut, int start);
    int Samples(int ms) const;
    BOOL Write(const short* samples, int count);

    CStringArray m_pieceFiles;
    short m_hundredsValues[10];
    short m_tensValues[11];
    CString m_hundredsNames[9];
    CString m_tensNames[11];
    CString m_hundredsPiece;
    CString m_tensPiece;
    CString m_unitsPiece;
    short m_hundredsIndex = 0;
    short m_tensIndex = 0;
    short m_unitsValue = 0;
    short m_hundredsCut[10];
    short m_tensCut[10];
    short m_tensStart[10];
    short m_unitsStart[21];
    CString m_pieceFolder;
    CString m_outputFile;
    WAVEFORMAT m_outputFormat;
    float m_window[1024];
    CString m_accentSuffix;
    CString m_extension;
};
