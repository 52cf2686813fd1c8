#include "activities/KaraokeSong.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/services/IniReader.h"
#include "media/Recognition.h"
#include "media/WaveTreatment.h"

namespace {

const double kHalfBandRight[4] = {0.4899808, 0.06942827, -0.07065183, 0.00938715};
const float kPi = 3.14159f;

// Blocks of 256 samples at 11025 Hz.
int MillisecondsToBlock(int milliseconds)
{
    return int(milliseconds * 11.025 / 256);
}

}  // namespace

CKaraokeSong::CKaraokeSong()
    : m_nSongSeconds(0),
      m_nSentenceCount(0),
      m_nRealStart(0),
      m_abStartCode(),
      m_abEndCode(),
      m_nSongSamples(0),
      m_nBlockCount(0),
      m_nFrameLength(512),
      m_nFrameMask(511),
      m_nHop(256),
      m_afWindow(),
      m_adHalfBand(),
      m_nHalfBandHalf(4),
      m_nHalfBandSpan(5),
      m_fHalfBandGain(0),
      m_bPlayable(FALSE)
{
    m_adHalfBand[4] = 1.0;
    for (int k = 0; k < 4; ++k) {
        m_adHalfBand[5 + k] = kHalfBandRight[k];
        m_adHalfBand[3 - k] = kHalfBandRight[k];
    }
    for (double tap : m_adHalfBand)
        m_fHalfBandGain += float(tap);
    FillWindow(512);
}

void CKaraokeSong::FillWindow(int length)
{
    const int half = length / 2;
    for (int i = 0; i < half; ++i) {
        const float w = std::sqrt(2.0f) * std::sin((i + 0.5f) * kPi / float(length));
        m_afWindow[i] = w;
        m_afWindow[length - 1 - i] = w;
    }
}

void CKaraokeSong::ReadSong(CString directory, CString place, CString loc)
{
    const CString section = "PLACE#" + place;
    CIniReader ini(directory + "\\Karaoke.ini");
    BOOL found = FALSE;
    int sentences = 0;
    if (ini.Exists()) {
        CString value;
        ini.ReadString(section, "FILE", value, "", 1);
        m_strVideoFile = directory + "\\_Animation\\" + value;
        found |= !value.IsEmpty();
        ini.ReadString(section, "ORIG22", value, "", 1);
        m_strSongFile = directory + "\\_SpeechTeach\\" + value;
        found |= !value.IsEmpty();
        ini.ReadString(section, "ORIGFIL22", m_strFilteredValue, "", 1);
        m_strFilteredSong = directory + "\\_Sound\\" + m_strFilteredValue;
        found |= !m_strFilteredValue.IsEmpty();
        ini.ReadString(section, "ORIGREMIX22", value, "", 1);
        m_strMixedSong = directory + "\\_Sound\\" + value;
        found |= !value.IsEmpty();
        found |= ini.ReadInt(section, "LONGFIL11", m_nSongSeconds, 0);
        found |= ini.ReadInt(section, "NBSTROPHES", sentences, 0);
        m_nSentenceCount = BYTE(sentences);
        found |= ini.ReadInt(section, "DEBREEL", m_nRealStart, 0);
    }
    // The sentence count sizes 100-byte code arrays and divides the song's note: a song
    // outside these limits gets no timeline and is refused by every command.
    m_bPlayable = found && m_nSongSeconds >= 1 && m_nSongSeconds <= KARAOKE_MAX_SECONDS && sentences >= 1 &&
                  sentences <= KARAOKE_MAX_SENTENCES;
    if (!m_bPlayable) {
        m_nSentenceCount = 0;
        m_nSongSamples = 0;
        m_nBlockCount = 0;
        return;
    }
    m_nSongSamples = m_nSongSeconds * 11025;
    m_nBlockCount = m_nSongSamples / 256 - 1;
    m_pBlockClass.assign(size_t(m_nBlockCount), 0);
    const size_t n = size_t(m_nSentenceCount) + 1;
    m_pSentenceStart.assign(n, 0);
    m_pSentenceEnd.assign(n, 0);
    m_pFoundStart.assign(n, 0);
    m_pFoundEnd.assign(n, 0);
    m_nRealStart = std::max(0, std::min(m_nRealStart, m_nBlockCount));
    ReadSentences(directory + "\\Karaoke" + place + ".ini", directory + "\\Karaoke" + place + "_" + loc + ".ini");

    const int songMs = m_nSongSeconds * 1000;
    for (int i = 0; i < m_nSentenceCount; ++i) {
        if (m_pSentenceStart[size_t(i)] < 0 || m_pSentenceEnd[size_t(i)] < m_pSentenceStart[size_t(i)] ||
            m_pSentenceEnd[size_t(i)] > songMs)
            m_bPlayable = FALSE;
    }
}

void CKaraokeSong::ReadSentences(CString file, CString localFile)
{
    m_astrEnglish.RemoveAll();
    m_astrPhon.RemoveAll();
    m_astrPhReco.RemoveAll();
    m_astrLoc.RemoveAll();
    CIniReader sentences(file);
    for (int i = 1; i <= m_nSentenceCount; ++i) {
        CString section;
        section.Format("Sentence#%d", i);
        CString text;
        sentences.ReadString(section, "English", text, "", 0);
        m_astrEnglish.Add(text);
        sentences.ReadString(section, "Phon", text, "", 0);
        m_astrPhon.Add(text);
        sentences.ReadString(section, "PhReco", text, "", 0);
        m_astrPhReco.Add(text);
        int value = 0;
        sentences.ReadInt(section, "Start", value, 0);
        m_pSentenceStart[size_t(i - 1)] = value;
        sentences.ReadInt(section, "End", value, 0);
        m_pSentenceEnd[size_t(i - 1)] = value;
        sentences.ReadInt(section, "CdStart", value, 0);
        m_abStartCode[i - 1] = BYTE(value);
        sentences.ReadInt(section, "CdEnd", value, 0);
        m_abEndCode[i - 1] = BYTE(value);
    }
    const int last = m_pSentenceEnd[size_t(m_nSentenceCount) - 1] + 46;
    m_pSentenceStart[m_nSentenceCount] = last;
    m_pSentenceEnd[m_nSentenceCount] = last;
    m_abStartCode[m_nSentenceCount] = 0;
    m_abEndCode[m_nSentenceCount] = 0;

    CIniReader local(localFile);
    for (int i = 1; i <= m_nSentenceCount; ++i) {
        CString section;
        section.Format("Sentence#%d", i);
        CString text;
        local.ReadString(section, "Loc", text, "", 0);
        m_astrLoc.Add(text);
    }
}

int CKaraokeSong::BlockOf(int milliseconds) const
{
    if (m_nBlockCount <= 0)
        return 0;
    return std::max(0, std::min(MillisecondsToBlock(milliseconds), m_nBlockCount - 1));
}

void CKaraokeSong::Decimate(short* out, const short* previous, const short* current) const
{
    auto x = [previous, current](int i) { return i >= 0 ? current[i] : previous[516 + i]; };
    for (int k = 0; k < 256; ++k) {
        const int i = 2 * k;
        double acc = 0;
        for (int t = 0; t <= 4; ++t)
            acc += x(i + t) * m_adHalfBand[4 + t];
        for (int t = -1; t >= -4; --t)
            acc += x(i + t) * m_adHalfBand[4 + t];
        acc /= m_fHalfBandGain;
        if (acc >= 32767)
            acc = 32767;
        else if (acc < -32768)
            acc = -32768;
        out[k] = short(acc);
    }
}

void CKaraokeSong::MuteBetweenSentences(short* samples11, short* samples22)
{
    const int n = m_nSentenceCount;
    const int blocks = m_nBlockCount;
    if (!m_bPlayable || blocks <= 0 || !samples11 || !samples22)
        return;
    const int q = m_nHop / 4;
    BYTE* cls = m_pBlockClass.data();
    // The blocks before the first sentence are read by the searches: clear every class.
    std::fill(m_pBlockClass.begin(), m_pBlockClass.end(), BYTE(0));
    std::vector<int> startBlock(size_t(n) + 1), endBlock(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        startBlock[size_t(i)] = BlockOf(m_pSentenceStart[size_t(i)]);
        endBlock[size_t(i)] = BlockOf(m_pSentenceEnd[size_t(i)]);
    }
    for (int i = 0; i < n; ++i)
        for (int b = startBlock[size_t(i)]; b < endBlock[size_t(i)]; ++b)
            cls[b] = 2;
    std::fill(m_pFoundStart.begin(), m_pFoundStart.end(), 0);
    std::fill(m_pFoundEnd.begin(), m_pFoundEnd.end(), 0);

    for (int i = 1; i <= n; ++i) {
        for (int b = startBlock[size_t(i)]; b > 0; --b) {
            if (cls[b] == m_abEndCode[i - 1]) {
                m_pFoundEnd[size_t(i - 1)] = b;
                break;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        int b = std::max(0, startBlock[size_t(i)] - 5);
        if (i > 0)
            b = std::max(b, m_pFoundEnd[size_t(i - 1)]);
        for (; b < blocks; ++b) {
            if (cls[b] == m_abStartCode[i]) {
                m_pFoundStart[size_t(i)] = b;
                break;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        if (m_pFoundEnd[size_t(i)] < m_pFoundStart[size_t(i)])
            m_pFoundStart[size_t(i)] = m_pFoundEnd[size_t(i)];

    // Runs of silent blocks; a run still open at the last block stays as sung.
    std::vector<int> runs;
    if (cls[0] == 0)
        runs.push_back(0);
    for (int b = 1; b < blocks; ++b) {
        if (cls[b] != 0)
            continue;
        if (cls[b - 1] != 0)
            runs.push_back(b);
        if (b + 1 < blocks && cls[b + 1] != 0)
            runs.push_back(b + 1);
    }

    FillWindow(128);
    auto mute = [this, q](short* s, int length) {
        for (int j = 0; j < q && j < length; ++j)
            s[j] = SaturateSample(double(int(s[j] * m_afWindow[q + j])));
        for (int j = q; j < length - q; ++j)
            s[j] = 0;
        for (int j = std::max(0, length - q); j < length; ++j)
            s[j] = SaturateSample(double(int(s[j] * m_afWindow[j - (length - q)])));
    };
    for (size_t p = 0; p + 1 < runs.size(); p += 2) {
        const int a = runs[p], e = runs[p + 1];
        mute(samples11 + 256 * a, (e - a) * 256);
        mute(samples22 + 512 * a, (e - a) * 512);
    }
    FillWindow(512);
}

short CKaraokeSong::ScoreSentences(CRecognition* recognizer, ASRHANDLE engine, const short* samples,
                                   CRecognitionVocabulary& words, CRecognitionVocabulary& transcriptions,
                                   const std::function<void()>& wait, int& asrResult) const
{
    const int n = m_nSentenceCount;
    if (!recognizer || !engine || n == 0 || !samples)
        return 0;
    words.RemoveAll();
    transcriptions.RemoveAll();
    for (int i = 0; i < n; ++i) {
        words.Add(m_astrPhReco[i]);
        transcriptions.Add(m_astrPhon[i]);
    }
    recognizer->Define(&words, &transcriptions);
    recognizer->Enable(&words);
    const int total = m_nSongSamples;
    WORD sum = 0;
    for (int i = 0; i < n; ++i) {
        recognizer->SetKaraokeMode(TRUE);
        recognizer->SetActiveWords(m_astrPhReco[i]);
        int length = std::max(0, (m_pFoundEnd[size_t(i)] - m_pFoundStart[size_t(i)] + 1) * 256);
        const int start = std::min(total, std::max(0, m_pFoundStart[size_t(i)] * 256));
        // A sentence found at the very end of the ring gets what is left, never less than nothing.
        if (start + length > total)
            length = std::max(0, total - start);
        asrResult = AsrRecStart(engine, 0, 0);
        asrResult = AsrRecAcqWaveBuffer(engine, samples + start, DWORD(length) * 2);
        asrResult = AsrRecAcqEnd(engine);
        wait();
        sum = WORD(sum + recognizer->GetNote());
        asrResult = AsrStopRecognizer(engine);
    }
    recognizer->SetKaraokeMode(FALSE);
    recognizer->Undefine(&words);
    return short(short(sum) / n);
}
