// The speech kit on the development corpus (tools/speech-corpus): every recording of one
// half is fed to an engine the way the program's capture hands it over (buffers of 220
// samples at 11,025 Hz, live end-pointing), against four lists: six words with the right
// one, six words without it, the right word alone and a wrong word alone. A result counts
// as the program counts it: the first hypothesis that is no rejection marker and names a
// word of the list gives the index and the note, a result of markers only lets listening
// go on, and a right answer needs its own word at note 11 or more.
//
// The tuning half is what the kit was tuned on: words and voices of its tuning side. The
// held-out half is every other recording, reported as "word never tuned on" (a held-out
// word said by a tuning voice) and "voice never tuned on" (any word said by a held-out
// voice).
//
//     bench_speechkit_corpus [--corpus DIR] [--half held|tune] [--jobs N] [--every N]
//                            [--dump FILE] [--no-table] [google benchmark options]
//
// --every N measures every Nth recording only; --dump writes one line per recording;
// SPEECH_BENCH_TRACE=1 names each recording on standard error before it is heard.
// --features FILE writes, instead of the table, how every word of a recording's lists fits
// each utterance in it (the tuning data of tools/speech-corpus/fit_calibration.py).
//
// Prints the table per kind of row, condition and accent, the curves (acceptance of the
// right word against refusal of the wrong list as the line moves over the raw scores,
// with the equal-error point), the order check (a word with one phone replaced scores
// below the clean word), and the time from the end of speech to the result against the
// acoustic pass alone; then runs the registered benchmarks.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "speechkit/Engine.h"
#include "speechkit/Recognizer.h"
#include "speechkit/Resampler.h"

using namespace speechkit;

namespace {

constexpr int16_t kPassAbove = 6220;  // note 11 or more on the classic scale
// Where the classic scale's notes start (raw score above each), for the curves.
constexpr int kNoteLines[] = {100, 3000, 5400, 6220, 7040, 7860, 8680, 9500};
constexpr int kNoteOf[] = {3, 5, 7, 11, 13, 15, 17, 19};

// The samples, and their rate in 'rate' when asked.
std::vector<int16_t> ReadWave(const std::string& path, unsigned* rate = nullptr)
{
    std::vector<int16_t> samples;
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t pos = 12;
    while (pos + 8 <= data.size()) {
        uint32_t size;
        memcpy(&size, data.data() + pos + 4, 4);
        if (rate && data.compare(pos, 4, "fmt ") == 0 && pos + 16 <= data.size())
            memcpy(rate, data.data() + pos + 12, 4);
        if (data.compare(pos, 4, "data") == 0) {
            samples.resize(std::min<size_t>(size, data.size() - pos - 8) / 2);
            memcpy(samples.data(), data.data() + pos + 8, samples.size() * 2);
            break;
        }
        pos += 8 + size + (size & 1);
    }
    return samples;
}

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep))
        out.push_back(cur);
    if (!s.empty() && s.back() == sep)
        out.push_back("");
    return out;
}

std::vector<std::map<std::string, std::string>> ReadTable(const std::string& path)
{
    std::vector<std::map<std::string, std::string>> rows;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line))
        return rows;
    const std::vector<std::string> head = Split(line, '\t');
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Split(line, '\t');
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < head.size() && i < f.size(); ++i)
            row[head[i]] = f[i];
        rows.push_back(row);
    }
    return rows;
}

// What one listening turn gave.
struct Turn {
    int index = -1;        // into the list; -1 none
    int16_t score = 0;     // raw score of the hypothesis that was taken
    double latencyMs = 0;  // the feeding call that delivered the first result
    bool result = false;
};

struct Listener {
    std::vector<std::string> words;
    std::vector<std::vector<Hypothesis>> results;
};

int32_t OnNotify(ASR_HANDLE, void*, uint16_t, int32_t, int32_t)
{
    return 0;
}

// The engine's notifications carry records; the bench reads them back from the data the
// engine publishes.
struct Harness {
    std::unique_ptr<CKitEngine> engine;
    std::vector<std::shared_ptr<CResultData>> published;
};

int16_t Le16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

// 'audio' goes in buffers of 20 ms at 'rate', as the capture hands them over.
Turn Listen(Harness& h, const std::vector<int16_t>& audio, const std::vector<std::string>& words,
            const std::string& language, unsigned rate = 11025)
{
    const size_t step = rate / 50;
    CKitEngine::ActiveContext ctx;
    ctx.id = 1;
    ctx.language = language;
    for (const auto& w : words)
        ctx.words.push_back(CKitWord{"Word", w, ""});
    h.engine->Activate({ctx});
    h.published.clear();
    h.engine->Start();
    Turn turn;
    size_t seen = 0;
    auto take = [&]() {
        // The program's walk over the hypotheses of each new result.
        for (; seen < h.published.size(); ++seen) {
            const CResultData& d = *h.published[seen];
            if (d.header.size() < 6 || Le16(d.header, 0) != ASR_NOTIFY_RESULT)
                continue;
            turn.result = true;
            std::string text;
            int16_t score = 0;
            for (const auto& r : d.records) {
                const std::string t(reinterpret_cast<const char*>(r.data() + ASR_HYP_TEXT_OFFSET));
                if (t != ASR_REJECT_TEXT && t != ASR_NOSPEECH_TEXT) {
                    text = t;
                    score = Le16(r, ASR_HYP_SCORE_OFFSET);
                }
                auto it = std::find(words.begin(), words.end(), text);
                if (!text.empty() && it != words.end()) {
                    turn.index = static_cast<int>(it - words.begin());
                    turn.score = score;
                    return true;
                }
            }
            turn.score = score;
        }
        return false;
    };
    bool done = false;
    for (size_t off = 0; off < audio.size() && !done; off += step) {
        const size_t before = h.published.size();
        const auto t0 = std::chrono::steady_clock::now();
        h.engine->Feed(audio.data() + off, std::min<size_t>(step, audio.size() - off));
        if (h.published.size() > before && turn.latencyMs == 0)
            turn.latencyMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        done = take();
    }
    if (!done) {
        h.engine->EndOfAudio();
        take();
    }
    h.engine->Stop();
    return turn;
}

// The tuning side of a recording: its word's and its voice's (a corpus without voice
// halves has its voices on the tuning side).
bool TunedOn(const std::map<std::string, std::string>& r)
{
    auto v = r.find("voice_half");
    return r.at("half") == "tune" && (v == r.end() || v->second == "tune");
}

bool InHalf(const std::map<std::string, std::string>& r, const std::string& half)
{
    return TunedOn(r) == (half == "tune");
}

std::string KindOfRow(const std::map<std::string, std::string>& r)
{
    if (TunedOn(r))
        return "tuning";
    auto v = r.find("voice_half");
    return v != r.end() && v->second == "held" ? "voice never tuned on" : "word never tuned on";
}

// One recording's six-word turns, for the curves.
struct Scored {
    bool found = false;       // the right word taken from the list with it
    int right = 0;            // its raw score
    bool wrongFound = false;  // a word taken from the list without it
    int wrong = 0;
};

struct Curve {
    double accepted = 0, refused = 0;
};

Curve At(const std::vector<Scored>& v, int line)
{
    Curve c;
    for (const Scored& s : v) {
        c.accepted += s.found && s.right > line;
        c.refused += !(s.wrongFound && s.wrong > line);
    }
    if (!v.empty()) {
        c.accepted /= static_cast<double>(v.size());
        c.refused /= static_cast<double>(v.size());
    }
    return c;
}

// The line where acceptance and refusal meet; -1 when refusal is ahead at every line (the
// right word is not even ranked first as often as the wrong list is refused).
std::pair<int, double> EqualError(const std::vector<Scored>& v)
{
    if (At(v, 0).accepted < At(v, 0).refused)
        return {-1, 0};
    int best = 0;
    double gap = 2;
    for (int line = 0; line <= 10000; line += 10) {
        const Curve c = At(v, line);
        if (std::fabs(c.accepted - c.refused) < gap) {
            gap = std::fabs(c.accepted - c.refused);
            best = line;
        }
    }
    const Curve c = At(v, best);
    return {best, (c.accepted + c.refused) / 2};
}

struct Counts {
    int rightAccepted = 0, rightTotal = 0;    // six-word list with the right word
    int wrongRefused = 0, wrongTotal = 0;     // six-word list without it
    int oneAccepted = 0, oneTotal = 0;        // the right word alone
    int oneRefused = 0, oneWrongTotal = 0;    // a wrong word alone
    int found = 0;                            // right index in the six-word list
};

std::string Percent(int a, int n)
{
    char buf[32];
    if (n == 0)
        return "-";
    snprintf(buf, sizeof buf, "%.1f %% (%d/%d)", 100.0 * a / n, a, n);
    return buf;
}

void Worker(const std::vector<std::map<std::string, std::string>>& rows,
            const std::vector<std::map<std::string, std::string>>& order, const std::string& dir,
            int shard, int shards, const std::string& out)
{
    std::string message;
    Harness h;
    CEngineCallbacks cb;
    cb.onNotify = &OnNotify;
    cb.publish = [&h](std::shared_ptr<CResultData> d) -> ASR_HANDLE {
        h.published.push_back(std::move(d));
        return static_cast<ASR_HANDLE>(h.published.size());
    };
    std::unique_ptr<CRecognizer> recognizer = TakeRecognizer(&message);
    if (!recognizer) {
        fprintf(stderr, "no recognizer: %s\n", message.c_str());
        _exit(1);
    }
    h.engine = std::make_unique<CKitEngine>(1, std::move(recognizer), cb);
    ASR_WAVE_FORMAT f{1, 1, 11025, 22050, 2};
    h.engine->OpenAcquisition(f, 0);
    FILE* o = fopen(out.c_str(), "w");
    if (!o)
        _exit(1);
    for (size_t i = static_cast<size_t>(shard); i < rows.size(); i += static_cast<size_t>(shards)) {
        const auto& r = rows[i];
        if (getenv("SPEECH_BENCH_TRACE"))
            fprintf(stderr, "recording %s\n", r.at("id").c_str());
        unsigned rate = 11025;
        const std::vector<int16_t> audio = ReadWave(dir + "/wav/" + r.at("id") + ".wav", &rate);
        const std::string language = r.at("accent") == "gb" ? "British English" : "American English";
        const std::string text = r.at("text");
        if (rate != 11025) {
            ASR_WAVE_FORMAT at{1, 1, rate, rate * 2, 2};
            h.engine->OpenAcquisition(at, 0);
        }
        const std::vector<std::string> right = Split(r.at("right"), '|');
        const std::vector<std::string> wrong = Split(r.at("wrong"), '|');
        // Each recording is a new speaker, heard first against the six words with the right
        // one; the next three turns are that speaker's next turns.
        h.engine->ForgetSpeaker();
        const Turn a = Listen(h, audio, right, language, rate);
        const Turn b = Listen(h, audio, wrong, language, rate);
        const Turn c = Listen(h, audio, {text}, language, rate);
        const Turn d = Listen(h, audio, {r.at("wrong_one")}, language, rate);
        const int target = static_cast<int>(std::find(right.begin(), right.end(), text) - right.begin());
        // Acoustic pass alone over the same sound, for the latency's reference.
        const auto t0 = std::chrono::steady_clock::now();
        {
            const size_t lead = rate / 2, tail = rate * 8 / 10;
            const size_t n = audio.size() > lead + tail ? audio.size() - lead - tail : audio.size();
            const std::vector<int16_t> a16 = ResampleToModel(audio.data() + (audio.size() > lead + tail ? lead : 0), n, rate, 0.5f);
            LoopResult loop;
            std::vector<Alignment> none;
            h.engine->Recognizer().Decoder().Decode(a16, {}, loop, none);
        }
        const double passMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        fprintf(o, "R\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%.2f\t%.2f\t%d\n", r.at("id").c_str(),
                a.index == target, a.index == target && a.score > kPassAbove,
                b.index >= 0 && b.score > kPassAbove, c.index == 0 && c.score > kPassAbove,
                d.index == 0 && d.score > kPassAbove, a.score, b.score, c.score, a.latencyMs, passMs,
                b.index >= 0);
        fflush(o);
    }
    for (size_t i = static_cast<size_t>(shard); i < order.size(); i += static_cast<size_t>(shards)) {
        const auto& r = order[i];
        const std::string language = r.at("accent") == "gb" ? "British English" : "American English";
        h.engine->ForgetSpeaker();
        const Turn clean = Listen(h, ReadWave(dir + "/wav/" + r.at("id") + "-clean.wav"), {r.at("text")}, language);
        h.engine->ForgetSpeaker();
        const Turn changed = Listen(h, ReadWave(dir + "/wav/" + r.at("id") + "-changed.wav"), {r.at("text")}, language);
        fprintf(o, "O\t%s\t%d\t%d\n", r.at("id").c_str(), clean.score, changed.score);
        fflush(o);
    }
    fclose(o);
    GiveBackRecognizer(h.engine->TakeRecognizer());
    _exit(0);
}

// Tuning data: each recording heard once against every word of its lists, and how each
// word fits every utterance found in it.
void FeatureWorker(const std::vector<std::map<std::string, std::string>>& rows, const std::string& dir,
                   int shard, int shards, const std::string& out)
{
    std::string message;
    Harness h;
    CEngineCallbacks cb;
    cb.onNotify = &OnNotify;
    cb.publish = [&h](std::shared_ptr<CResultData> d) -> ASR_HANDLE {
        h.published.push_back(std::move(d));
        return static_cast<ASR_HANDLE>(h.published.size());
    };
    std::unique_ptr<CRecognizer> recognizer = TakeRecognizer(&message);
    if (!recognizer)
        _exit(1);
    h.engine = std::make_unique<CKitEngine>(1, std::move(recognizer), cb);
    ASR_WAVE_FORMAT f{1, 1, 11025, 22050, 2};
    h.engine->OpenAcquisition(f, 0);
    FILE* o = fopen(out.c_str(), "w");
    if (!o)
        _exit(1);
    std::string id;
    int utterance = 0;
    h.engine->SetObserver([&](const std::vector<Candidate>& candidates, const UtteranceResult& r) {
        for (const auto& [warp, fits] : r.trials)
            for (size_t k = 0; k < candidates.size() && k < fits.size(); ++k) {
                const CandidateFit& x = fits[k];
                fprintf(o, "F\t%s\t%d\t%.2f\t%s\t%d\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\t%.3f\n", id.c_str(),
                        utterance, warp, candidates[k].text.c_str(), x.aligned, x.distance, x.worstPhone,
                        x.meanPhone, x.perFrame, x.spanDistance, x.frames, x.speechFrames, x.loopPerFrame);
            }
        ++utterance;
    });
    for (size_t i = static_cast<size_t>(shard); i < rows.size(); i += static_cast<size_t>(shards)) {
        const auto& r = rows[i];
        id = r.at("id");
        utterance = 0;
        std::vector<std::string> words = Split(r.at("right"), '|');
        for (const auto& w : Split(r.at("wrong"), '|'))
            if (std::find(words.begin(), words.end(), w) == words.end())
                words.push_back(w);
        if (std::find(words.begin(), words.end(), r.at("wrong_one")) == words.end())
            words.push_back(r.at("wrong_one"));
        const std::string language = r.at("accent") == "gb" ? "British English" : "American English";
        h.engine->ForgetSpeaker();
        // Every utterance of the recording, not only up to the first word heard.
        const std::vector<int16_t> audio = ReadWave(dir + "/wav/" + id + ".wav");
        CKitEngine::ActiveContext ctx;
        ctx.id = 1;
        ctx.language = language;
        for (const auto& w : words)
            ctx.words.push_back(CKitWord{"Word", w, ""});
        h.engine->Activate({ctx});
        h.engine->Start();
        for (size_t off = 0; off < audio.size(); off += 220)
            h.engine->Feed(audio.data() + off, std::min<size_t>(220, audio.size() - off));
        h.engine->EndOfAudio();
        h.engine->Stop();
        fflush(o);
    }
    fclose(o);
    _exit(0);
}

int RunFeatures(const std::string& dir, const std::string& half, int jobs, int every, const std::string& path)
{
    std::vector<std::map<std::string, std::string>> rows;
    size_t n = 0;
    for (auto& r : ReadTable(dir + "/manifest.tsv"))
        if (InHalf(r, half) && n++ % static_cast<size_t>(every) == 0)
            rows.push_back(r);
    std::vector<pid_t> children;
    for (int k = 0; k < jobs; ++k) {
        const pid_t pid = fork();
        if (pid == 0)
            FeatureWorker(rows, dir, k, jobs, path + "." + std::to_string(k));
        children.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    FILE* o = fopen(path.c_str(), "w");
    if (!o)
        return 1;
    for (int k = 0; k < jobs; ++k) {
        const std::string part = path + "." + std::to_string(k);
        std::ifstream in(part);
        std::string line;
        while (std::getline(in, line))
            fprintf(o, "%s\n", line.c_str());
        unlink(part.c_str());
    }
    fclose(o);
    return ok ? 0 : 1;
}

double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

int RunCorpus(const std::string& dir, const std::string& half, int jobs, int every, const std::string& dump)
{
    std::vector<std::map<std::string, std::string>> rows, order;
    size_t n = 0;
    for (auto& r : ReadTable(dir + "/manifest.tsv"))
        if (InHalf(r, half) && n++ % static_cast<size_t>(every) == 0)
            rows.push_back(r);
    n = 0;
    for (auto& r : ReadTable(dir + "/order.tsv"))
        if (r["half"] == half && n++ % static_cast<size_t>(every) == 0)
            order.push_back(r);
    if (rows.empty()) {
        fprintf(stderr, "no recordings of the %s half in %s\n", half.c_str(), dir.c_str());
        return 1;
    }
    char folder[] = "/tmp/speechkit-corpus-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    std::vector<pid_t> children;
    for (int k = 0; k < jobs; ++k) {
        const pid_t pid = fork();
        if (pid == 0)
            Worker(rows, order, dir, k, jobs, std::string(folder) + "/" + std::to_string(k));
        children.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::map<std::string, std::vector<std::string>> byId;
    std::vector<std::pair<int, int>> orderScores;
    for (int k = 0; k < jobs; ++k) {
        const std::string path = std::string(folder) + "/" + std::to_string(k);
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            const auto f = Split(line, '\t');
            if (f[0] == "R" && f.size() >= 13)
                byId[f[1]] = f;
            else if (f[0] == "O" && f.size() >= 4)
                orderScores.emplace_back(std::stoi(f[2]), std::stoi(f[3]));
        }
        unlink(path.c_str());
    }
    rmdir(folder);
    if (!ok)
        fprintf(stderr, "a worker failed; the table counts what was measured\n");

    // kind of row -> condition -> accent -> counts; "all" rows too.
    std::map<std::string, std::map<std::string, std::map<std::string, Counts>>> table;
    std::map<std::string, std::map<std::string, std::vector<Scored>>> curves;
    std::vector<double> latency, pass;
    std::map<std::string, Counts> byKind, bySynth;
    FILE* d = dump.empty() ? nullptr : fopen(dump.c_str(), "w");
    for (const auto& r : rows) {
        auto it = byId.find(r.at("id"));
        if (it == byId.end())
            continue;
        const auto& f = it->second;
        const bool found = f[2] == "1", accepted = f[3] == "1", wrongPassed = f[4] == "1";
        const bool oneAccepted = f[5] == "1", oneWrongPassed = f[6] == "1";
        auto add = [&](Counts& c) {
            c.found += found;
            c.rightAccepted += accepted;
            ++c.rightTotal;
            c.wrongRefused += !wrongPassed;
            ++c.wrongTotal;
            c.oneAccepted += oneAccepted;
            ++c.oneTotal;
            c.oneRefused += !oneWrongPassed;
            ++c.oneWrongTotal;
        };
        const std::string accent = r.at("accent") == "gb" ? "British" : "American";
        const std::string rowKind = KindOfRow(r);
        add(table[rowKind][r.at("condition")][accent]);
        add(table[rowKind][r.at("condition")]["both"]);
        add(table[rowKind]["all"]["both"]);
        add(byKind[rowKind + ", " + r.at("kind")]);
        if (r.at("condition") == "adult" || r.at("condition") == "child") {
            auto family = r.find("family");
            add(bySynth[rowKind + ", " + r.at("condition") + ", " + r.at("synth") + " " +
                        (family != r.end() ? family->second : accent)]);
        }
        const Scored scored{found, std::stoi(f[7]), f[12] == "1", std::stoi(f[8])};
        curves[rowKind][r.at("condition")].push_back(scored);
        curves[rowKind]["all"].push_back(scored);
        latency.push_back(std::stod(f[10]));
        pass.push_back(std::stod(f[11]));
        if (d)
            fprintf(d, "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", r.at("id").c_str(),
                    r.at("condition").c_str(), r.at("accent").c_str(), r.at("synth").c_str(),
                    r.at("voice").c_str(), r.at("speed").c_str(), r.at("text").c_str(), f[3].c_str(),
                    f[4].c_str(), f[7].c_str(), f[8].c_str(), f[9].c_str());
    }
    if (d)
        fclose(d);

    printf("Table of the %s half (%zu recordings): note 11 or more accepts\n\n", half.c_str(), rows.size());
    printf("| rows | condition | accent | six words: right accepted | six words: wrong list refused | right index | one word: accepted | one word: wrong refused |\n");
    printf("|---|---|---|---|---|---|---|---|\n");
    const char* const conditions[] = {"adult", "child", "pink20", "babble20", "pink10", "babble10",
                                      "quiet", "clipped", "filler", "all"};
    for (const auto& [rowKind, byCondition] : table)
        for (const char* cond : conditions) {
            auto ct = byCondition.find(cond);
            if (ct == byCondition.end())
                continue;
            for (const char* accent : {"British", "American", "both"}) {
                auto c = ct->second.find(accent);
                if (c == ct->second.end())
                    continue;
                const Counts& n = c->second;
                printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", rowKind.c_str(), cond, accent,
                       Percent(n.rightAccepted, n.rightTotal).c_str(), Percent(n.wrongRefused, n.wrongTotal).c_str(),
                       Percent(n.found, n.rightTotal).c_str(), Percent(n.oneAccepted, n.oneTotal).c_str(),
                       Percent(n.oneRefused, n.oneWrongTotal).c_str());
            }
        }
    printf("\nCurves, six-word lists: right accepted / wrong list refused (%%) with the line above each note's"
           " start, and where they meet\n\n| rows | condition |");
    for (size_t i = 0; i < std::size(kNoteLines); ++i)
        printf(" note %d (> %d) |", kNoteOf[i], kNoteLines[i]);
    printf(" equal error (line) |\n|---|---|");
    for (size_t i = 0; i <= std::size(kNoteLines); ++i)
        printf("---|");
    printf("\n");
    for (const auto& [rowKind, byCondition] : curves)
        for (const char* cond : conditions) {
            auto ct = byCondition.find(cond);
            if (ct == byCondition.end())
                continue;
            printf("| %s | %s |", rowKind.c_str(), cond);
            for (int line : kNoteLines) {
                const Curve c = At(ct->second, line);
                printf(" %.1f / %.1f |", 100 * c.accepted, 100 * c.refused);
            }
            const auto [line, rate] = EqualError(ct->second);
            if (line < 0)
                printf(" none: refusal ahead at every line |\n");
            else
                printf(" %.1f (%d) |\n", 100 * rate, line);
        }
    printf("\n| kind, or voice family (adult and child) | six words: right accepted | six words: wrong list refused |\n|---|---|---|\n");
    for (const auto& [k, n] : byKind)
        printf("| %s | %s | %s |\n", k.c_str(), Percent(n.rightAccepted, n.rightTotal).c_str(),
               Percent(n.wrongRefused, n.wrongTotal).c_str());
    for (const auto& [k, n] : bySynth)
        printf("| %s | %s | %s |\n", k.c_str(), Percent(n.rightAccepted, n.rightTotal).c_str(),
               Percent(n.wrongRefused, n.wrongTotal).c_str());
    int below = 0;
    for (const auto& [clean, changed] : orderScores)
        below += changed < clean;
    printf("\nOrder check: one phone replaced scores below the clean word in %s of pairs\n",
           Percent(below, static_cast<int>(orderScores.size())).c_str());
    printf("Time from the end of speech to the result (six-word list): mean %.0f ms, 95th percentile %.0f ms;"
           " acoustic pass alone: mean %.0f ms, 95th percentile %.0f ms\n\n",
           latency.empty() ? 0.0 : std::accumulate(latency.begin(), latency.end(), 0.0) / latency.size(),
           Quantile(latency, 0.95), pass.empty() ? 0.0 : std::accumulate(pass.begin(), pass.end(), 0.0) / pass.size(),
           Quantile(pass, 0.95));
    fflush(stdout);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string corpus = std::string(TOVI_BINARY_DIR) + "/speech-corpus", half = "held", dump;
    int jobs = 6, every = 1;
    std::string features;
    std::vector<char*> rest{argv[0]};
    bool table = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--corpus" && i + 1 < argc)
            corpus = argv[++i];
        else if (a == "--half" && i + 1 < argc)
            half = argv[++i];
        else if (a == "--jobs" && i + 1 < argc)
            jobs = std::clamp(atoi(argv[++i]), 1, 6);
        else if (a == "--every" && i + 1 < argc)
            every = std::max(1, atoi(argv[++i]));
        else if (a == "--dump" && i + 1 < argc)
            dump = argv[++i];
        else if (a == "--features" && i + 1 < argc)
            features = argv[++i];
        else if (a == "--no-table")
            table = false;
        else
            rest.push_back(argv[i]);
    }
    // Recordings are shared out over processes; each scores its warp factors one by one,
    // unless a single process runs (the latency a child would feel).
    SetDecoderThreads(jobs == 1 ? 4 : 1);
    if (!features.empty())
        return RunFeatures(corpus, half, jobs, every, features);
    int status = 0;
    if (table) {
        if (access((corpus + "/manifest.tsv").c_str(), R_OK) != 0)
            fprintf(stderr, "no corpus in %s: make it with tools/speech-corpus/make_corpus.py\n", corpus.c_str());
        else
            status = RunCorpus(corpus, half, jobs, every, dump);
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return status;
}
