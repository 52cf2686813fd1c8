// What the decoder under the kit must survive: a disk with no room left (the child's own
// recordings fill it).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "KitLoader.h"
#include "SpokenWords.h"
#include "speechkit/Recognizer.h"

using namespace speechkit;

namespace {

class Decoder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string message;
        m_recognizer = TakeRecognizer(&message);
        ASSERT_NE(m_recognizer, nullptr) << message;
        const char* tmp = getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/decoder-XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_folder = templ;
    }
    void TearDown() override
    {
        GiveBackRecognizer(std::move(m_recognizer));
        unlink((m_folder + "/say.wav").c_str());
        unlink((m_folder + "/say11.wav").c_str());
        rmdir(m_folder.c_str());
    }

    std::vector<Candidate> Words(const std::vector<std::string>& words)
    {
        std::vector<Candidate> out;
        for (const auto& w : words)
            out.push_back(Candidate{w, "", Accent::American, ""});
        m_recognizer->Prepare(out);
        return out;
    }

    // 'speaker': the warp factor of a speaker heard before (0: none).
    UtteranceResult Hear(const std::vector<int16_t>& audio, const std::vector<Candidate>& words,
                         double speaker = 0)
    {
        return m_recognizer->Recognize(audio.data(), audio.size(), 11025, words, 150, &speaker);
    }

    std::unique_ptr<CRecognizer> m_recognizer;
    std::string m_folder;
};

}  // namespace

TEST_F(Decoder, HearsWhenNoFileCanGrow)
{
    const std::vector<int16_t> cat = Padded(Speak(m_folder, "en-us", "cat"), 2756, 2756);
    ASSERT_GT(cat.size(), 11025u);
    const std::vector<Candidate> words = Words({"cat", "dog", "fish"});
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As on a full disk: no file may grow by a single byte.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
        int heard = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const UtteranceResult r = Hear(cat, words);
            heard += !r.decodeFailed && r.hypotheses.front().text == "cat";
        }
        _exit(heard);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the turn ended the program, signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
