#include "speechkit/Decoder.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/err.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

// Declared by the library but missing from its public header.
extern "C" int ps_set_allphone_file(ps_decoder_t* ps, const char* name, const char* path);

namespace speechkit {

namespace {

const char kModelDir[] = "/usr/share/pocketsphinx/model/en-us/en-us";
const char kDictionary[] = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
const char kLoopSearch[] = "loop";

bool IsSilence(const char* word)
{
    return strcmp(word, "<sil>") == 0 || strcmp(word, "SIL") == 0 || strcmp(word, "<s>") == 0 ||
           strcmp(word, "</s>") == 0 || strcmp(word, "(NULL)") == 0;
}

void RemoveTree(const std::string& dir)
{
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))
                unlink((dir + "/" + e->d_name).c_str());
        }
        closedir(d);
    }
    rmdir(dir.c_str());
}

}  // namespace

std::unique_ptr<CDecoder> CDecoder::Create(std::string* message)
{
    std::unique_ptr<CDecoder> decoder(new CDecoder());
    if (!decoder->Init(message))
        return nullptr;
    return decoder;
}

bool CDecoder::Init(std::string* message)
{
    // The library logs to stderr by default; the kit reports through its own statuses.
    err_set_logfp(nullptr);
    struct stat st;
    if (stat(kModelDir, &st) != 0 || stat(kDictionary, &st) != 0) {
        if (message)
            *message = std::string("acoustic model not found under ") + kModelDir;
        return false;
    }
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/speechkit-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        if (message)
            *message = "cannot create a work folder";
        return false;
    }
    m_workDir = buf.data();

    cmd_ln_t* loopConfig = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", kModelDir, "-dict",
                                       kDictionary, "-samprate", "16000", "-dither", "no",
                                       "-compallsen", "yes", "-allphone_ci", "yes", "-senlogdir",
                                       m_workDir.c_str(), nullptr);
    if (loopConfig) {
        m_loop = ps_init(loopConfig);
        cmd_ln_free_r(loopConfig);
    }
    if (!m_loop || ps_set_allphone_file(m_loop, kLoopSearch, nullptr) != 0 ||
        ps_set_search(m_loop, kLoopSearch) != 0) {
        if (message)
            *message = "the recognizer could not be initialised";
        return false;
    }
    return m_model.Load(kModelDir, message);
}

CDecoder::~CDecoder()
{
    if (m_loop)
        ps_free(m_loop);
    if (!m_workDir.empty())
        RemoveTree(m_workDir);
}

std::vector<std::string> CDecoder::Lookup(const std::string& word)
{
    std::vector<std::string> out;
    if (word.empty() || word.size() > 100)
        return out;
    for (int variant = 1; variant <= 8; ++variant) {
        const std::string key = variant == 1 ? word : word + "(" + std::to_string(variant) + ")";
        char* phones = ps_lookup_word(m_loop, key.c_str());
        if (!phones)
            break;
        out.push_back(phones);
        ckd_free(phones);
    }
    return out;
}

std::string CDecoder::Prepare(const std::vector<PronPath>& paths)
{
    std::string key;
    for (const auto& path : paths) {
        key += '{';
        for (const auto& slot : path) {
            key += slot.optional ? '?' : '[';
            for (const auto& p : slot.phones)
                key += p + '|';
            key += ']';
        }
        key += '}';
    }
    if (key.empty())
        return {};
    if (m_networks.count(key))
        return key;
    std::unique_ptr<CPhoneNetwork> network = CPhoneNetwork::Build(m_model, paths);
    if (!network)
        return {};
    // A long session defines many vocabularies; old networks go once there are many.
    if (m_networks.size() >= 256)
        m_networks.clear();
    m_networks.emplace(key, std::move(network));
    return key;
}

bool CDecoder::ReadSenoneLog(SenoneScores& scores)
{
    scores = SenoneScores();
    DIR* d = opendir(m_workDir.c_str());
    if (!d)
        return false;
    std::vector<std::string> logs;
    while (dirent* e = readdir(d)) {
        const size_t n = strlen(e->d_name);
        if (n > 4 && strcmp(e->d_name + n - 4, ".sen") == 0)
            logs.push_back(m_workDir + "/" + e->d_name);
    }
    closedir(d);
    std::vector<char> data;
    for (const auto& path : logs) {
        if (data.empty()) {
            if (FILE* f = fopen(path.c_str(), "rb")) {
                char chunk[65536];
                size_t n;
                while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
                    data.insert(data.end(), chunk, chunk + n);
                fclose(f);
            }
        }
        unlink(path.c_str());
    }
    // A text header ended by "endhdr\n", a byte-order mark, then per frame the count of
    // scores (all of them: every senone is computed) and the scores.
    static const char kEnd[] = "endhdr\n";
    auto it = std::search(data.begin(), data.end(), kEnd, kEnd + 7);
    if (it == data.end())
        return false;
    size_t pos = static_cast<size_t>(it - data.begin()) + 7 + 4;
    const size_t senones = m_model.SenoneCount();
    while (pos + 2 <= data.size()) {
        int16_t count;
        memcpy(&count, data.data() + pos, 2);
        pos += 2;
        if (static_cast<size_t>(static_cast<uint16_t>(count)) != senones || pos + senones * 2 > data.size())
            break;
        const size_t at = scores.values.size();
        scores.values.resize(at + senones);
        memcpy(scores.values.data() + at, data.data() + pos, senones * 2);
        pos += senones * 2;
        ++scores.frames;
    }
    scores.senones = senones;
    return scores.frames > 0;
}

bool CDecoder::Decode(const std::vector<int16_t>& audio, const std::vector<std::string>& keys,
                      LoopResult& loop, std::vector<Alignment>& alignments, const CDecoder* networks)
{
    const auto& nets = (networks ? networks : this)->m_networks;
    loop = LoopResult();
    alignments.assign(keys.size(), Alignment());
    if (audio.empty())
        return false;
    if (ps_start_utt(m_loop) < 0)
        return false;
    ps_process_raw(m_loop, audio.data(), audio.size(), FALSE, TRUE);
    ps_end_utt(m_loop);
    loop.frames = ps_get_n_frames(m_loop);
    for (ps_seg_t* seg = ps_seg_iter(m_loop); seg; seg = ps_seg_next(seg)) {
        int32 ascr = 0, lscr = 0, lback = 0;
        ps_seg_prob(seg, &ascr, &lscr, &lback);
        int sf = 0, ef = 0;
        ps_seg_frames(seg, &sf, &ef);
        loop.score += ascr;
        const char* word = ps_seg_word(seg);
        AlignedPhone p;
        p.phone = m_model.PhoneId(word);
        p.silence = IsSilence(word) || p.phone < 0 || m_model.IsFiller(p.phone);
        if (p.phone < 0)
            p.phone = m_model.Silence();
        p.first = sf;
        p.last = ef;
        p.cost = -ascr;
        loop.phones.push_back(p);
        if (!p.silence)
            loop.speechFrames += ef - sf + 1;
    }
    SenoneScores senones;
    if (!ReadSenoneLog(senones) || loop.frames <= 0)
        return false;
    // What the loop spent on each frame, its phones' costs spread evenly over their frames.
    std::vector<double> loopFrame(static_cast<size_t>(senones.frames), 0.0);
    for (const AlignedPhone& p : loop.phones) {
        const int first = std::max(p.first, 0), last = std::min(p.last, senones.frames - 1);
        for (int t = first; t <= last; ++t)
            loopFrame[static_cast<size_t>(t)] = static_cast<double>(p.cost) / (p.last - p.first + 1);
    }

    for (size_t i = 0; i < keys.size(); ++i) {
        auto it = nets.find(keys[i]);
        if (it == nets.end())
            continue;
        AlignResult r = it->second->Align(senones);
        if (!r.aligned)
            continue;
        Alignment& a = alignments[i];
        a.aligned = true;
        a.score = -static_cast<long>(r.cost);
        a.firstFrame = -1;
        int spoken = 0;
        for (const AlignedPhone& p : r.phones) {
            if (p.silence)
                continue;
            double loopCost = 0;
            for (int t = p.first; t <= p.last; ++t)
                loopCost += loopFrame[static_cast<size_t>(t)];
            const double behind = (static_cast<double>(p.cost) - loopCost) / (p.last - p.first + 1);
            a.worstPhone = std::max(a.worstPhone, behind);
            a.meanPhone += std::max(0.0, behind);
            ++spoken;
            a.speechFrames += p.last - p.first + 1;
            if (a.firstFrame < 0)
                a.firstFrame = p.first;
            a.lastFrame = p.last;
        }
        a.phones = std::move(r.phones);
        if (spoken > 0)
            a.meanPhone /= spoken;
        if (a.firstFrame < 0 || a.speechFrames <= 0) {
            a.aligned = false;
            continue;
        }
        a.distance = static_cast<double>(loop.score - a.score) / a.speechFrames;
        double spanCost = 0, spanLoop = 0;
        for (const AlignedPhone& p : a.phones)
            if (p.first >= a.firstFrame && p.last <= a.lastFrame)
                spanCost += static_cast<double>(p.cost);
        for (int t = a.firstFrame; t <= a.lastFrame; ++t)
            spanLoop += loopFrame[static_cast<size_t>(t)];
        a.spanDistance = (spanCost - spanLoop) / (a.lastFrame - a.firstFrame + 1);
    }
    return true;
}

}  // namespace speechkit
