#include "speechkit/Decoder.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fsg_model.h>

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

    // The aligning decoder needs a dictionary file; its words are added one by one.
    const std::string smallDict = m_workDir + "/words.dict";
    if (FILE* f = fopen(smallDict.c_str(), "w")) {
        fputs("a AH\n", f);
        fclose(f);
    }

    cmd_ln_t* loopConfig = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", kModelDir, "-dict",
                                       kDictionary, "-samprate", "16000", "-dither", "no",
                                       "-compallsen", "yes", "-allphone_ci", "yes", "-senlogdir",
                                       m_workDir.c_str(), nullptr);
    if (loopConfig) {
        m_loop = ps_init(loopConfig);
        cmd_ln_free_r(loopConfig);
    }
    cmd_ln_t* alignConfig = cmd_ln_init(
        nullptr, ps_args(), TRUE, "-hmm", kModelDir, "-dict", smallDict.c_str(), "-samprate",
        "16000", "-dither", "no", "-compallsen", "yes", "-fsgusefiller", "no", "-fsgusealtpron",
        "no", "-bestpath", "no", "-beam", "1e-80", "-pbeam", "1e-80", "-wbeam", "1e-60", nullptr);
    if (alignConfig) {
        m_align = ps_init(alignConfig);
        cmd_ln_free_r(alignConfig);
    }
    if (!m_loop || !m_align || ps_set_allphone_file(m_loop, kLoopSearch, nullptr) != 0 ||
        ps_set_search(m_loop, kLoopSearch) != 0) {
        if (message)
            *message = "the recognizer could not be initialised";
        return false;
    }
    return true;
}

CDecoder::~CDecoder()
{
    if (m_loop)
        ps_free(m_loop);
    if (m_align)
        ps_free(m_align);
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

std::string CDecoder::DictWord(const std::string& phones)
{
    auto it = m_dictWords.find(phones);
    if (it != m_dictWords.end())
        return it->second;
    const std::string name = "p" + std::to_string(m_dictWords.size());
    // Searches are built after their words are added, so none needs rebuilding here.
    if (ps_add_word(m_align, name.c_str(), phones.c_str(), FALSE) < 0)
        return {};
    m_dictWords.emplace(phones, name);
    return name;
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
    if (m_searches.count(key))
        return key;

    // States: 0 start, 1 end, and one between each two slots of a path. Silence may come
    // anywhere between the words.
    int states = 2;
    for (const auto& path : paths)
        if (!path.empty())
            states += static_cast<int>(path.size()) - 1;
    logmath_t* lmath = ps_get_logmath(m_align);
    const std::string name = "g" + std::to_string(m_nextSearch++);
    fsg_model_t* fsg = fsg_model_init(name.c_str(), lmath, 1.0f, states);
    fsg->start_state = 0;
    fsg->final_state = 1;
    int next = 2;
    bool any = false;
    for (const auto& path : paths) {
        bool complete = !path.empty();
        int from = 0;
        for (size_t i = 0; i < path.size() && complete; ++i) {
            const int to = i + 1 == path.size() ? 1 : next++;
            bool arc = false;
            for (const auto& phones : path[i].phones) {
                const std::string word = DictWord(phones);
                if (word.empty())
                    continue;
                fsg_model_trans_add(fsg, from, to, 0, fsg_model_word_add(fsg, word.c_str()));
                arc = true;
            }
            if (path[i].optional)
                fsg_model_null_trans_add(fsg, from, to, 0);
            else if (!arc)
                complete = false;
            from = to;
        }
        any = any || complete;
    }
    if (!any) {
        fsg_model_free(fsg);
        return {};
    }
    fsg_model_add_silence(fsg, "<sil>", -1, 0.1f);
    const int rv = ps_set_fsg(m_align, name.c_str(), fsg);
    fsg_model_free(fsg);
    if (rv != 0)
        return {};
    // A long session defines many vocabularies; old grammars go once there are many.
    if (m_searches.size() >= 256) {
        for (const auto& s : m_searches)
            ps_unset_search(m_align, s.second.c_str());
        m_searches.clear();
        return Prepare(paths);
    }
    m_searches.emplace(key, name);
    return key;
}

bool CDecoder::ReadSenoneLog(std::vector<char>& data)
{
    data.clear();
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
    bool ok = false;
    for (const auto& path : logs) {
        if (!ok) {
            if (FILE* f = fopen(path.c_str(), "rb")) {
                char chunk[65536];
                size_t n;
                while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
                    data.insert(data.end(), chunk, chunk + n);
                fclose(f);
                ok = !data.empty();
            }
        }
        unlink(path.c_str());
    }
    return ok;
}

bool CDecoder::Decode(const std::vector<int16_t>& audio, const std::vector<std::string>& keys,
                      LoopResult& loop, std::vector<Alignment>& alignments)
{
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
        if (!IsSilence(ps_seg_word(seg)))
            loop.speechFrames += ef - sf + 1;
    }
    std::vector<char> senones;
    if (!ReadSenoneLog(senones) || loop.frames <= 0)
        return false;

    for (size_t i = 0; i < keys.size(); ++i) {
        auto it = m_searches.find(keys[i]);
        if (it == m_searches.end() || ps_set_search(m_align, it->second.c_str()) != 0)
            continue;
        FILE* f = fmemopen(senones.data(), senones.size(), "rb");
        if (!f)
            return false;
        const int frames = ps_decode_senscr(m_align, f);
        fclose(f);
        int32 best = 0;
        const char* hyp = ps_get_hyp(m_align, &best);
        if (frames <= 0 || !hyp || !*hyp)
            continue;
        Alignment& a = alignments[i];
        a.aligned = true;
        a.firstFrame = -1;
        for (ps_seg_t* seg = ps_seg_iter(m_align); seg; seg = ps_seg_next(seg)) {
            int32 ascr = 0, lscr = 0, lback = 0;
            ps_seg_prob(seg, &ascr, &lscr, &lback);
            int sf = 0, ef = 0;
            ps_seg_frames(seg, &sf, &ef);
            a.score += ascr;
            if (!IsSilence(ps_seg_word(seg))) {
                a.speechFrames += ef - sf + 1;
                if (a.firstFrame < 0)
                    a.firstFrame = sf;
                a.lastFrame = ef;
            }
        }
        if (a.firstFrame < 0 || a.speechFrames <= 0) {
            a.aligned = false;
            continue;
        }
        a.distance = static_cast<double>(loop.score - a.score) / a.speechFrames;
    }
    return true;
}

}  // namespace speechkit
