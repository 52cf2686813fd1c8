#include "speechkit/Decoder.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/err.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

// Declared by the library but missing from its public header.
extern "C" int ps_set_allphone_file(ps_decoder_t* ps, const char* name, const char* path);

namespace speechkit {

namespace {

const char kModelDir[] = "/usr/share/pocketsphinx/model/en-us/en-us";
const char kDictionary[] = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
const char kLoopSearch[] = "loop";
const char kLogPipe[] = "scores";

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

// Appends what the pipe holds now; false once every writer has closed it.
bool ReadAvailable(int fd, std::vector<char>& out)
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            out.insert(out.end(), chunk, chunk + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && errno == EAGAIN;
    }
}

// What the library writes to the log pipe, until it closes the log or 'stop' can be read
// (the utterance is over: everything written is in the pipe by then).
void DrainLog(int fd, int stop, std::vector<char>& out)
{
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
        // Given up, the library would wait on a full pipe for ever: a failed wait is tried again.
        if (poll(p, 2, -1) < 0)
            continue;
        if (!ReadAvailable(fd, out) || (p[1].revents & POLLIN))
            return;
    }
}

// The name the library gives the log of its utterance 'n'.
std::string LogName(const std::string& dir, unsigned n)
{
    char id[32];
    snprintf(id, sizeof id, "/%09u.sen", n);
    return dir + id;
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
    const std::string pipe = m_workDir + "/" + kLogPipe;
    // Opened for reading at once and kept: the library's writes always find a reader.
    if (mkfifo(pipe.c_str(), 0600) != 0 ||
        (m_logReader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (message)
            *message = "cannot create the recognizer's score pipe";
        return false;
    }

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
    if (m_logReader >= 0)
        close(m_logReader);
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

void CDecoder::Resynchronise()
{
    // Files the library made instead of the pipe go, and the count follows its names.
    DIR* d = opendir(m_workDir.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        unsigned n = 0;
        char tail[8] = "";
        if (sscanf(e->d_name, "%9u%7s", &n, tail) == 2 && strcmp(tail, ".sen") == 0) {
            m_utterances = std::max(m_utterances, n + 1);
            unlink((m_workDir + "/" + e->d_name).c_str());
        }
    }
    closedir(d);
}

bool CDecoder::ParseSenoneLog(const std::vector<char>& data, SenoneScores& scores) const
{
    scores = SenoneScores();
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

bool CDecoder::StartUtterance(std::vector<char>& log)
{
    // Tried twice: a first miss of the library's name puts the count right for the second.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The log of this utterance is the pipe under the name the library will open.
        const std::string name = LogName(m_workDir, m_utterances);
        unlink(name.c_str());
        if (link((m_workDir + "/" + kLogPipe).c_str(), name.c_str()) != 0)
            return false;
        log.clear();
        ReadAvailable(m_logReader, log);
        log.clear();
        const int started = ps_start_utt(m_loop);
        ++m_utterances;
        unlink(name.c_str());
        if (started < 0) {
            // A start that failed half-way leaves the utterance open: the next one could not start.
            ps_end_utt(m_loop);
            return false;
        }
        // A pipe nobody writes to reads as ended: the library logs under another name.
        if (ReadAvailable(m_logReader, log))
            return true;
        ps_end_utt(m_loop);
        Resynchronise();
    }
    return false;
}

bool CDecoder::Decode(const std::vector<int16_t>& audio, const std::vector<std::string>& keys,
                      LoopResult& loop, std::vector<Alignment>& alignments, const CDecoder* networks)
{
    const auto& nets = (networks ? networks : this)->m_networks;
    loop = LoopResult();
    alignments.assign(keys.size(), Alignment());
    if (audio.empty() || m_logReader < 0)
        return false;
    std::vector<char> log;
    if (!StartUtterance(log))
        return false;
    int stop[2];
    if (pipe2(stop, O_CLOEXEC) != 0) {
        ps_end_utt(m_loop);
        return false;
    }
    try {
        std::thread reader(DrainLog, m_logReader, stop[0], std::ref(log));
        ps_process_raw(m_loop, audio.data(), audio.size(), FALSE, TRUE);
        ps_end_utt(m_loop);
        while (write(stop[1], "", 1) < 0 && errno == EINTR) {
        }
        reader.join();
    } catch (const std::system_error&) {
        // No thread to drain the pipe: the utterance ends before a frame is scored.
        ps_end_utt(m_loop);
        log.clear();
    }
    close(stop[0]);
    close(stop[1]);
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
    if (!ParseSenoneLog(log, senones) || loop.frames <= 0)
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
