// The end of a karaoke recording against the bare speech kit. A 60-s song of 12 sentences
// spoken by espeak-ng; the kit connected through the program's recognizer as the speech
// tests connect it. BareKit hands each sentence's stretch to the engine and reads its
// note, nothing else; RecordingEnd is what the karaoke does once the ring is full: the
// muting between the sentences, the same scoring through the song's own loop, and the
// recording written twice. Goal: RecordingEnd at most 1.3 times BareKit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/media/speech/SpeechTestSupport.h"
#include "activities/KaraokeSong.h"
#include "media/CtrlStoringFile.h"
#include "media/WaveTreatment.h"

namespace {

const int kSeconds = 60;
const int kSentences = 12;
const char* const kTexts[kSentences] = {
    "come and sing with me", "we are in the garden", "clap your hands and smile", "sing it one more time",
    "the sun is shining bright", "my friend is here today", "we can jump and we can run", "the birds are in the tree",
    "look at the big blue sky", "a cat is on the mat", "we love to sing a song", "good night and sleep well"};

// The recognizer, connected once for the whole run.
class CKit : public speechtest::CConnectedRecognizerTest {
public:
    void TestBody() override {}
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    CRecognition* Recognizer() { return m_recognizer.get(); }
};

struct Song {
    std::unique_ptr<CKit> kit;
    ASRHANDLE engine = 0;
    CKaraokeSong song;
    std::vector<short> samples11, samples22;
    std::string folder;
};

Song& TheSong()
{
    static Song* s = [] {
        Song* song = new Song;
        song->kit.reset(new CKit);
        song->kit->Open();
        song->kit->Recognizer()->GetEngineHandle(song->engine);
        const WAVEFORMATEX format{1, 1, 11025, 22050, 2, 16, 0};
        AsrRecSetMode(song->engine, ASRMODE_WHOLE_AUDIO, 0);
        AsrRecAcqOpen(song->engine, &format, 1);
        char pattern[] = "/tmp/bench-karaoke-XXXXXX";
        song->folder = mkdtemp(pattern);
        std::string description = "[PLACE#garden]\r\nLONGFIL11=60\r\nNBSTROPHES=12\r\n", sentences;
        song->samples11.assign(size_t(kSeconds) * 11025, 0);
        for (int i = 0; i < kSentences; ++i) {
            const std::vector<int16_t> said = speechtest::Speak(song->folder, "en-gb", kTexts[i]);
            const int start = 500 + 5000 * i;
            const int length = int(std::min<size_t>(said.size(), 4000 * 11025 / 1000));
            const size_t at = size_t(start) * 11025 / 1000;
            std::copy(said.begin(), said.begin() + length, song->samples11.begin() + long(at));
            sentences += "[Sentence#" + std::to_string(i + 1) + "]\r\nPhReco=" + kTexts[i] + "\r\nPhon=\r\nStart=" +
                         std::to_string(start) + "\r\nEnd=" + std::to_string(start + length * 1000 / 11025) +
                         "\r\nCdStart=2\r\nCdEnd=2\r\n";
        }
        std::ofstream(song->folder + "/Karaoke.ini", std::ios::binary) << description;
        std::ofstream(song->folder + "/Karaokegarden.ini", std::ios::binary) << sentences;
        song->song.ReadSong(song->folder.c_str(), "garden", "fr");
        song->samples22.resize(song->samples11.size() * 2);
        for (size_t i = 0; i < song->samples22.size(); ++i)
            song->samples22[i] = song->samples11[i / 2];
        // Marks the sentences and finds them once; the runs below score the same blocks.
        std::vector<short> a = song->samples11, b = song->samples22;
        song->song.MuteBetweenSentences(a.data(), b.data());
        g_speechQuota = 1ULL << 40;
        return song;
    }();
    return *s;
}

void BareKit(benchmark::State& state)
{
    Song& s = TheSong();
    CRecognition* recognizer = s.kit->Recognizer();
    CRecognitionVocabulary words("Song");
    for (const char* text : kTexts)
        words.Add(text);
    for (auto _ : state) {
        recognizer->Define(&words, nullptr);
        recognizer->Enable(&words);
        int notes = 0;
        for (int i = 0; i < kSentences; ++i) {
            recognizer->SetKaraokeMode(TRUE);
            recognizer->SetActiveWords(kTexts[i]);
            const int start = s.song.m_pFoundStart[size_t(i)] * 256;
            const int length = (s.song.m_pFoundEnd[size_t(i)] - s.song.m_pFoundStart[size_t(i)] + 1) * 256;
            AsrRecStart(s.engine, 0, 0);
            AsrRecAcqWaveBuffer(s.engine, s.samples11.data() + start, DWORD(length) * 2);
            AsrRecAcqEnd(s.engine);
            notes += recognizer->GetNote();
            AsrStopRecognizer(s.engine);
        }
        recognizer->Undefine(&words);
        benchmark::DoNotOptimize(notes);
    }
}
BENCHMARK(BareKit)->Unit(benchmark::kMillisecond);

void RecordingEnd(benchmark::State& state)
{
    Song& s = TheSong();
    CRecognitionVocabulary words("Song"), transcriptions("SongTranscriptions");
    const WAVEFORMATEX format{1, 1, 22050, 44100, 2, 16, 0};
    const CString file = (s.folder + "/gardenKara_Ann000.wav").c_str();
    short note = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<short> ring = s.samples11, raw = s.samples22;
        state.ResumeTiming();
        CWaveTreatment wave(format);
        wave.SaveWave(file, raw.data(), int(raw.size()));
        s.song.MuteBetweenSentences(ring.data(), raw.data());
        int status = 0;
        note = s.song.ScoreSentences(s.kit->Recognizer(), s.engine, ring.data(), words, transcriptions, [] {}, status);
        wave.SaveWave(file, raw.data(), int(raw.size()));
    }
    state.counters["note"] = note;
}
BENCHMARK(RecordingEnd)->Unit(benchmark::kMillisecond);

}  // namespace
