#include "media/SyntheseNumber.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/services/Helpers.h"
#include "display/Medium.h"
#include "media/CtrlStoringFile.h"
#include "media/Sound.h"
#include "media/SoundChannels.h"
#include "media/WaveTreatment.h"
#include "platform/win/Files.h"

IMPLEMENT_DYNAMIC(CSyntheseNumber, CObject)

namespace {

PFN_GETACCENT s_accentSource = nullptr;

const char* const kPieces[55] = {
    "0",   "1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",   "10",  "11",  "12",  "13",
    "14",  "15",  "16",  "17",  "18",  "19",  "20",  "22",  "30",  "32",  "40",  "42",  "50",  "52",
    "60",  "62",  "70",  "72",  "80",  "82",  "90",  "92",  "100", "102", "200", "202", "300", "302",
    "400", "402", "500", "502", "600", "602", "700", "702", "800", "802", "900", "902", "1000"};

// Times in ms, measured on the product's recordings (WAVE pieces; MP3 pieces start 48 ms later).
const short kHundredsCutUK[10] = {0, 1295, 1472, 1660, 1533, 1399, 1454, 1550, 1457, 1431};
const short kHundredsCutUS[10] = {0, 1025, 932, 1000, 909, 871, 978, 1065, 874, 1109};
const short kTensCutUK[10] = {0, 0, 639, 626, 673, 775, 848, 955, 647, 856};
const short kTensCutUS[10] = {0, 0, 639, 525, 550, 659, 636, 794, 564, 705};
const short kTensStartUK[10] = {0, 0, 167, 0, 15, 122, 154, 168, 192, 189};
const short kTensStartUS[10] = {0, 0, 183, 64, 96, 107, 151, 163, 196, 195};
const short kUnitsStartUK[21] = {192, 183, 186, 44, 106, 81, 171, 151, 193, 193, 181,
                                 190, 180, 67, 138, 116, 180, 186, 200, 190, 183};
const short kUnitsStartUS[21] = {177, 120, 185, 15, 145, 183, 91, 177, 201, 193, 186,
                                 199, 106, 61, 89, 113, 165, 107, 193, 195, 179};

ULONGLONG FileSize(const CString& path)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path, &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(find);
    return ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

// A piece decoded into the output's format; freed with the object.
class CPiece {
public:
    CPiece(const CString& path, DWORD rate, WORD channels)
    {
        m_sound.SetDecodeFormat(rate, channels);
        m_sound.DecodeFile(path);
    }
    ~CPiece() { m_sound.FreeBuffers(); }
    short* Data() { return reinterpret_cast<short*>(m_sound.GetPcmData()); }
    int Count() const { return int(m_sound.GetPcmSize() / 2); }
    bool Empty() const { return Count() == 0; }

private:
    CSound m_sound;
};

}  // namespace

void SetNumberAccentSource(PFN_GETACCENT source)
{
    s_accentSource = source;
}

CSyntheseNumber::CSyntheseNumber(CString outputFile, const WAVEFORMATEX* format) : m_outputFile(outputFile)
{
    if (IsFile(m_outputFile)) {
        const DWORD attributes = GetFileAttributesA(m_outputFile);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesA(m_outputFile, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
        CCtrlStoringFile().SubtractStoredSize(FileSize(m_outputFile));
        DeleteFileA(m_outputFile);
    }
    m_pieceFolder = CMedium::MakeMainPath("\\Vocabulary\\_SpeechTeach\\");

    m_outputFormat = {};
    if (format) {
        m_outputFormat.wFormatTag = format->wFormatTag;
        m_outputFormat.nChannels = format->nChannels;
        m_outputFormat.nSamplesPerSec = format->nSamplesPerSec;
        m_outputFormat.nAvgBytesPerSec = format->nAvgBytesPerSec;
        m_outputFormat.nBlockAlign = format->nBlockAlign;
    }

    const int accent = s_accentSource ? s_accentSource() : 0;
    if (accent == 0)
        m_accentSuffix = "_UK";
    else if (accent == 1)
        m_accentSuffix = "_US";

    m_extension = ".mp3";
    int offset = 48;
    if (!IsFile(m_pieceFolder + "0" + m_accentSuffix + ".mp3")) {
        m_extension = ".wav";
        offset = 0;
    }

    for (const char* piece : kPieces)
        m_pieceFiles.Add(CString(piece) + m_accentSuffix + m_extension);
    // "22" is twenty as it sounds when more follows, up to "102" for a hundred; 0 and
    // 10 have none.
    for (int t = 0; t <= 10; ++t) {
        m_tensValues[t] = short(10 * t);
        if (t >= 2)
            m_tensNames[t].Format("%d2%s", t, (LPCSTR)m_accentSuffix);
    }
    for (int h = 0; h < 10; ++h)
        m_hundredsValues[h] = short(100 * (h + 1));
    for (int h = 0; h < 9; ++h) {
        m_hundredsNames[h].Format("%d02", h + 1);
        m_hundredsNames[h] += m_accentSuffix;
    }

    const bool uk = m_accentSuffix == "_UK";
    for (int i = 0; i < 10; ++i) {
        m_hundredsCut[i] = short((uk ? kHundredsCutUK : kHundredsCutUS)[i] + offset);
        m_tensCut[i] = short((uk ? kTensCutUK : kTensCutUS)[i] + offset);
        m_tensStart[i] = short((uk ? kTensStartUK : kTensStartUS)[i] + offset);
    }
    for (int i = 0; i < 21; ++i)
        m_unitsStart[i] = short((uk ? kUnitsStartUK : kUnitsStartUS)[i] + offset);

    for (int i = 0; i < 512; ++i) {
        const double w = std::sqrt(2.0) * std::sin((i + 0.5) * 3.14159 / 1024.0);
        m_window[i] = float(w);
        m_window[1023 - i] = float(w);
    }
}

CSyntheseNumber::~CSyntheseNumber()
{
    if (IsFile(m_outputFile)) {
        CCtrlStoringFile().SubtractStoredSize(FileSize(m_outputFile));
        DeleteFileA(m_outputFile);
    }
}

int CSyntheseNumber::Samples(int ms) const
{
    return int(m_outputFormat.nSamplesPerSec / 1000) * ms;
}

BOOL CSyntheseNumber::Say(short number, CImageButton* button)
{
    BOOL played = FALSE;
    PlayWhole(number, &played, button);
    m_hundredsPiece.Empty();
    m_tensPiece.Empty();
    m_unitsPiece.Empty();
    if (played)
        return TRUE;
    // The pieces cover 0 to 1000 only.
    if (number < 0 || number > 1000)
        return FALSE;
    SplitNumber(number, m_hundredsPiece, m_tensPiece, m_unitsPiece);
    return Assemble(button);
}

CString CSyntheseNumber::PlayWhole(short number, BOOL* played, CImageButton* button)
{
    CString name;
    name.Format("%d%s%s", int(number), (LPCSTR)m_accentSuffix, (LPCSTR)m_extension);
    *played = FALSE;
    for (int i = 0; i < m_pieceFiles.GetSize(); ++i)
        if (m_pieceFiles[i] == name) {
            PlaySpeechAndWait(m_pieceFolder + name, button);
            *played = TRUE;
            break;
        }
    return name;
}

void CSyntheseNumber::SplitNumber(short number, CString& hundreds, CString& tens, CString& units)
{
    const int n = number;
    if (n < 100) {
        for (int t = 2; t <= 9; ++t)
            if (m_tensValues[t] <= n && n < m_tensValues[t + 1]) {
                const int u = n - 10 * t;
                tens = m_tensNames[t] + m_extension;
                m_tensIndex = short(t);
                if (u != 0) {
                    units.Format("%d%s%s", u, (LPCSTR)m_accentSuffix, (LPCSTR)m_extension);
                    m_unitsValue = short(u);
                }
                break;
            }
        return;
    }
    for (int h = 0; h <= 8; ++h) {
        if (!(m_hundredsValues[h] <= n && n < m_hundredsValues[h + 1]))
            continue;
        const int r = n - m_hundredsValues[h];
        hundreds = m_hundredsNames[h] + m_extension;
        m_hundredsIndex = short(h);
        if (r <= 20) {
            if (r != 0) {
                units.Format("%d%s%s", r, (LPCSTR)m_accentSuffix, (LPCSTR)m_extension);
                m_unitsValue = short(r);
            }
        } else {
            const int t = r / 10;
            const int u = r - 10 * t;
            m_tensIndex = short(t);
            if (u != 0) {
                tens = m_tensNames[t] + m_extension;
                units.Format("%d%s%s", u, (LPCSTR)m_accentSuffix, (LPCSTR)m_extension);
                m_unitsValue = short(u);
            } else {
                tens.Format("%d%s%s", 10 * t, (LPCSTR)m_accentSuffix, (LPCSTR)m_extension);
            }
        }
        break;
    }
}

BOOL CSyntheseNumber::Assemble(CImageButton* button)
{
    int length = m_hundredsPiece.GetLength() + m_tensPiece.GetLength() + m_unitsPiece.GetLength();
    if (length == 19 && m_tensPiece.IsEmpty())
        length = 18;
    if (length > 27)
        length = 27;
    BOOL written = FALSE;
    switch (length) {
    case 9:
        written = CutPiece(m_tensPiece, m_tensCut[m_tensIndex]);
        break;
    case 17:
        written = JoinTwo(m_tensPiece, m_unitsPiece, m_tensCut[m_tensIndex], m_unitsStart[m_unitsValue]);
        break;
    case 18:
        written = JoinTwo(m_hundredsPiece, m_unitsPiece, m_hundredsCut[m_hundredsIndex + 1],
                          m_unitsStart[m_unitsValue]);
        break;
    case 19:
        written = JoinHundredsAndTens(true);
        break;
    case 27:
        written = JoinThree();
        break;
    default:
        break;
    }
    // What is in the scratch file then belongs to another number, or to none.
    if (!written)
        return FALSE;
    PlaySpeechAndWait(m_outputFile, button);
    return TRUE;
}

void CSyntheseNumber::ApplyJoinWindows(short* first, int firstCount, short* second, int secondCount, int cut,
                                       int start)
{
    // Pieces shorter than the measured times lose the part of the fade outside them.
    for (int i = 0; i < 512; ++i) {
        const int a = cut - i;
        if (first && a >= 0 && a < firstCount)
            first[a] = SaturateSample(double(first[a]) * double(m_window[1023 - i]));
        const int b = start + i;
        if (second && b >= 0 && b < secondCount)
            second[b] = SaturateSample(double(second[b]) * double(m_window[i]));
    }
}

BOOL CSyntheseNumber::Write(const short* samples, int count)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = m_outputFormat.wFormatTag;
    format.nChannels = m_outputFormat.nChannels;
    format.nSamplesPerSec = m_outputFormat.nSamplesPerSec;
    format.nAvgBytesPerSec = m_outputFormat.nAvgBytesPerSec;
    format.nBlockAlign = m_outputFormat.nBlockAlign;
    // Every write of the scratch file goes through the one writer that keeps the
    // recordings total.
    MakeRecordingsFolderFor(m_outputFile);
    CWaveTreatment writer(format);
    return writer.SaveWave(m_outputFile, samples, count);
}

BOOL CSyntheseNumber::CutPiece(const CString& piece, int cutMs)
{
    CPiece sound(m_pieceFolder + piece, m_outputFormat.nSamplesPerSec, m_outputFormat.nChannels);
    if (sound.Empty())
        return FALSE;
    const int cut = std::min(Samples(cutMs), sound.Count());
    ApplyJoinWindows(sound.Data(), sound.Count(), nullptr, 0, cut, 0);
    return Write(sound.Data(), cut);
}

BOOL CSyntheseNumber::JoinTwo(const CString& first, const CString& second, int firstCutMs, int secondStartMs)
{
    CPiece a(m_pieceFolder + first, m_outputFormat.nSamplesPerSec, m_outputFormat.nChannels);
    CPiece b(m_pieceFolder + second, m_outputFormat.nSamplesPerSec, m_outputFormat.nChannels);
    if (a.Empty() || b.Empty())
        return FALSE;
    const int cut = std::min(Samples(firstCutMs), a.Count());
    const int start = std::min(Samples(secondStartMs), b.Count());
    const int rest = b.Count() - start;
    ApplyJoinWindows(a.Data(), a.Count(), b.Data(), b.Count(), cut, start);
    std::vector<short> joined(a.Data(), a.Data() + cut);
    joined.insert(joined.end(), b.Data() + start, b.Data() + start + rest);
    return Write(joined.data(), int(joined.size()));
}

BOOL CSyntheseNumber::JoinHundredsAndTens(bool tensIsLast)
{
    CPiece a(m_pieceFolder + m_hundredsPiece, m_outputFormat.nSamplesPerSec, m_outputFormat.nChannels);
    CPiece b(m_pieceFolder + m_tensPiece, m_outputFormat.nSamplesPerSec, m_outputFormat.nChannels);
    if (a.Empty() || b.Empty())
        return FALSE;
    const int cut = std::min(Samples(m_hundredsCut[m_hundredsIndex + 1]), a.Count());
    const int start = std::min(Samples(m_tensStart[m_tensIndex]), b.Count());
    int tensLength = b.Count() - start;
    if (!tensIsLast) {
        // Product first, then the division: 639 ms at 22,050 Hz end at sample 14,089.
        const int end = int((long long)m_tensCut[m_tensIndex] * m_outputFormat.nSamplesPerSec / 1000);
        tensLength = std::clamp(end - start, 0, b.Count() - start);
    }
    ApplyJoinWindows(a.Data(), a.Count(), b.Data(), b.Count(), cut, start);
    std::vector<short> joined(a.Data(), a.Data() + cut);
    joined.insert(joined.end(), b.Data() + start, b.Data() + start + tensLength);
    return Write(joined.data(), int(joined.size()));
}

BOOL CSyntheseNumber::JoinThree()
{
    if (!JoinHundredsAndTens(false))
        return FALSE;
    CPiece a(m_outputFile, m_outputFormat.nSamplesPerSec, m_outputFormat.nChannels);
    CPiece b(m_pieceFolder + m_unitsPiece, m_outputFormat.nSamplesPerSec, m_outputFormat.nChannels);
    if (a.Empty() || b.Empty())
        return FALSE;
    const int cut = a.Count();
    const int start = std::min(Samples(m_unitsStart[m_unitsValue]), b.Count());
    ApplyJoinWindows(a.Data(), a.Count(), b.Data(), b.Count(), cut, start);
    std::vector<short> joined(a.Data(), a.Data() + cut);
    joined.insert(joined.end(), b.Data() + start, b.Data() + b.Count());
    return Write(joined.data(), int(joined.size()));
}
