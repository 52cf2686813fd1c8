#include <cmath>
#include <cstring>

#include "Communs/Classes/FileHelpers.h"
#include "app/ScreenWait.h"
#include "content/Vocabulary.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/Medium.h"
#include "games/MagicSpell/MagicSpell.h"
#include "media/CtrlStoringFile.h"
#include "media/Sound.h"
#include "media/SoundChannels.h"
#include "media/WaveTreatment.h"

MonsterVoice GetMonsterVoice(int world, int kind)
{
    struct Entry {
        int world, kind, rate;
        bool echo;
    };
    static const Entry kVoices[] = {
        {3, 0, 17000, true}, {3, 1, 18000, false}, {3, 2, 22050, true}, {3, 3, 24000, false},
        {2, 0, 17000, true}, {2, 1, 18000, false}, {2, 2, 24000, false},
        {1, 0, 24000, false}, {1, 1, 18000, false},
    };
    for (const Entry& e : kVoices) {
        if (e.world == world && e.kind == kind)
            return MonsterVoice{e.rate, e.echo};
    }
    return MonsterVoice{magicspell::kRate, false};
}

namespace magicspell {

namespace {

// 5 ms at the synthesis rate, as the single-precision product gives it.
int EnvelopeLength(int count)
{
    const int length = int(float(kRate) * 0.005f);
    return length < count ? length : count;
}

}  // namespace

void FadeOutEnd(short* samples, int count)
{
    if (count <= 0)
        return;
    const int length = EnvelopeLength(count);
    const double quarter = double(length) / 4.0;
    for (int k = 0; k < length; ++k) {
        short& s = samples[count - length + k];
        s = short(double(s) * std::exp(-double(k) / quarter));
    }
}

void FadeInStart(short* samples, int count)
{
    if (count <= 0)
        return;
    const int length = EnvelopeLength(count);
    const double quarter = double(length) / 4.0;
    for (int k = 0; k < length; ++k)
        samples[k] = short(double(samples[k]) * std::exp(double(k - length) / quarter));
}

void TrimLeadingSilence(short* samples, int* count, bool voicedStart)
{
    const int n = *count;
    if (n <= 0)
        return;
    std::vector<float> power(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        power[size_t(i)] = float(samples[i]) * float(samples[i]);
    const int fullWindow = int(float(kRate) * 0.02f) < n ? int(float(kRate) * 0.02f) : n;
    const int fullHop = int(float(fullWindow) * (1.0f - 0.75f));
    int onset = -1;
    for (int level = 55; level >= 11 && onset < 0; --level) {
        const float threshold = std::pow(10.0f, float(level) / 10.0f);
        int position = 0;
        int window = fullWindow;
        int hop = fullHop > 0 ? fullHop : 1;
        while (position < n) {
            bool last = false;
            if (position + window >= n) {
                window = n - position;
                hop = window;
                last = true;
            }
            if (last)
                break;
            float sum = 0.0f;
            int changes = 0;
            for (int i = position; i < position + window; ++i) {
                sum += power[size_t(i)];
                if (i + 1 < position + window && int(samples[i]) * int(samples[i + 1]) < 0)
                    ++changes;
            }
            if (sum / float(window) >= threshold && changes <= 100) {
                onset = position;
                break;
            }
            position += hop;
        }
    }
    if (onset < 0)
        return;
    if (!voicedStart) {
        onset -= int(float(kRate) * 0.2f);
        if (onset < 0)
            onset = 0;
    }
    std::memmove(samples, samples + onset, sizeof(short) * size_t(n - onset));
    *count = n - onset;
}

void ApplyEcho(short* samples, int count)
{
    for (int k = kEchoDelay; k < count; ++k) {
        const int value = int(samples[k]) + int(samples[k - kEchoDelay]) / 2;
        samples[k] = short(value > 32767 ? 32767 : (value < -32768 ? -32768 : value));
    }
}

bool IsVoicedStart(const CString& wordKey)
{
    static const char* const kUnvoiced[6] = {"c", "f", "h", "j", "s", "x"};
    const CString first = wordKey.Left(1);
    for (const char* initial : kUnvoiced) {
        if (first == initial)
            return false;
    }
    return true;
}

CString CarrierFileName(const CString& carrier, const CString& article, int accent)
{
    return carrier + (article == "1" ? "_(ze)" : "_(zi)") + (accent == 0 ? "_UK.wav" : "_US.wav");
}

std::vector<short> DecodeSamples(const CString& path)
{
    CSound sound;
    sound.SetDecodeFormat(magicspell::kRate, 1);
    sound.DecodeFile(path);
    std::vector<short> samples;
    if (const BYTE* pcm = sound.GetPcmData()) {
        samples.resize(sound.GetPcmSize() / 2);
        std::memcpy(samples.data(), pcm, samples.size() * sizeof(short));
    }
    sound.FreeBuffers();
    return samples;
}

std::vector<short> JoinVoice(std::vector<short>& carrier, std::vector<short>& word, bool voicedStart, bool echo)
{
    CWaveTreatment treatment;
    if (!carrier.empty()) {
        treatment.Normalize(carrier.data(), int(carrier.size()), 50);
        treatment.Filter(kRate, 100, 70, int(carrier.size()), carrier.data(), nullptr);
    }
    int wordCount = int(word.size());
    if (wordCount > 0) {
        treatment.Normalize(word.data(), wordCount, 50);
        treatment.Filter(kRate, 100, 70, wordCount, word.data(), nullptr);
    }
    FadeOutEnd(carrier.data(), int(carrier.size()));
    TrimLeadingSilence(word.data(), &wordCount, voicedStart);
    FadeInStart(word.data(), wordCount);
    std::vector<short> joined(carrier);
    joined.insert(joined.end(), word.begin(), word.begin() + wordCount);
    if (echo)
        ApplyEcho(joined.data(), int(joined.size()));
    return joined;
}

}  // namespace magicspell

CString CMagicSpell::CarrierPath(const CString& carrier, int monster) const
{
    return GetScreenPath("_SpeechTeach",
                         magicspell::CarrierFileName(carrier, m_articles[monster], g_vocabulary.GetAccent()));
}

void CMagicSpell::SaySentence(int monster, int kind, bool wait)
{
    SpeakWithWord(monster, CarrierPath(m_description.sentences[kind], monster), wait, true);
}

void CMagicSpell::AskQuestion(int monster, int kind, bool wait, bool force)
{
    CCursor::Hide();
    CDirectDraw::SelectBackBuffer();
    const CPoint bubbleAt = m_bubbleImage.GetPosition(true);
    m_bubbleImage.SetPosition(bubbleAt.x, bubbleAt.y, true, true);
    m_bubbleImage.Draw(-1, -1, 0);
    CImage* inside = m_level == 2 ? &m_questionMarkImage : m_wordPictures[size_t(m_nCurrentMonster)].get();
    const CSize size = inside->GetSize(true);
    int raise = 10;
    CMedium::ScaleYInPlace(&raise);
    const CPoint centre = m_bubbleImage.GetRect(true).CenterPoint();
    const CPoint wordWas = inside->GetPosition(true);
    inside->SetPosition(centre.x - size.cx / 2, centre.y - (size.cy / 2 + raise), true, true);
    // The bubble's own saved background stays whole: what the word covers lies inside it.
    inside->Draw(-1, -1, 0);
    const CRect bubble = m_bubbleImage.GetRect(true);
    CDirectDraw::SelectPrimary();
    CDirectDraw::TransitionRect(8, 100, &bubble);
    if (m_level != 3 || force)
        SpeakWithWord(monster, CarrierPath(m_description.questions[kind], monster), wait, false);
    ScreenSleep(1000);
    CDirectDraw::SelectBackBuffer();
    m_bubbleImage.RestoreBackground();
    // The travelling word copy goes back to its place for the animations.
    inside->SetPosition(wordWas.x, wordWas.y, true, true);
    CDirectDraw::SelectPrimary();
    CDirectDraw::TransitionRect(8, 100, &bubble);
    CCursor::Show();
}

void CMagicSpell::SpeakWithWord(int monster, const CString& carrierPath, bool wait, bool voice)
{
    const CString wordPath =
        CMedium::FindMediaFile(CMedium::MakeMainPath(g_vocabulary.GetSpeechPath(m_wordKeys[monster]) + ".wav"));
    std::vector<short> carrier = magicspell::DecodeSamples(carrierPath);
    std::vector<short> word = magicspell::DecodeSamples(wordPath);
    JoinAndSpeak(carrier, word, magicspell::IsVoicedStart(m_wordKeys[monster]), wait, voice);
}

void CMagicSpell::JoinAndSpeak(std::vector<short>& carrier, std::vector<short>& word, bool voicedStart, bool wait,
                               bool voice)
{
    int rate = magicspell::kRate;
    bool echo = false;
    if (voice) {
        const MonsterVoice v = GetMonsterVoice(m_nWorld, m_nLastKindDrawn);
        rate = v.rate;
        echo = v.echo;
    }
    WriteAndPlay(magicspell::JoinVoice(carrier, word, voicedStart, echo), rate, wait);
}

void CMagicSpell::WriteAndPlay(const std::vector<short>& samples, int rate, bool wait)
{
    WAVEFORMATEX format = m_synthesisFormat;
    format.nSamplesPerSec = DWORD(rate);
    format.nAvgBytesPerSec = DWORD(2 * rate);
    // A hard-disk copy without its recordings folder yet gets it now, or nothing is heard.
    CreateDirectoryTree(GetRecordingsFolder());
    CWaveTreatment writer(format);
    writer.SaveWave(m_synthesisPath, samples.data(), int(samples.size()));
    if (wait)
        PlaySpeechAndWait(m_synthesisPath, nullptr);
    else
        PlaySpeech(m_synthesisPath, FALSE);
}
