// How the recognizer reads the kit's ranked hypotheses, against a stand-in kit whose
// results are written by the test: rejection markers are never words, a result of markers
// alone leaves the turn listening, and a word after a marker is the word heard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/LernoutHauspie.h"
#include "media/SpeechKitApi.h"

namespace {

struct StandInHypothesis {
    const char* text;
    short score;
};

// What the stand-in kit hands out for the next result.
std::vector<StandInHypothesis> g_hypotheses;
int g_freed = 0;

void Put16(BYTE* at, WORD v)
{
    at[0] = BYTE(v & 0xFF);
    at[1] = BYTE(v >> 8);
}

ASRRESULT StandInResultData(ASRHANDLE, INT32 item, const void* key, DWORD, void* buffer, DWORD* size)
{
    std::vector<BYTE> block;
    if (item == ASRITEM_HEADER) {
        block.assign(ASRHEADER_SIZE, 0);
        Put16(block.data(), 1);
        Put16(block.data() + ASRHEADER_COUNT_OFFSET, WORD(g_hypotheses.size()));
    } else if (item == ASRITEM_HYPOTHESIS && key) {
        ASRHYPOTHESISKEY k;
        memcpy(&k, key, sizeof k);
        if (k.index >= g_hypotheses.size())
            return 5;
        const StandInHypothesis& h = g_hypotheses[k.index];
        block.assign(ASRHYPOTHESIS_TEXT_OFFSET + strlen(h.text) + 1, 0);
        Put16(block.data(), k.index);
        Put16(block.data() + ASRHYPOTHESIS_SCORE_OFFSET, WORD(h.score));
        memcpy(block.data() + ASRHYPOTHESIS_TEXT_OFFSET, h.text, strlen(h.text));
    } else {
        return 3;
    }
    if (!buffer) {
        *size = DWORD(block.size());
        return 0;
    }
    if (*size < block.size())
        return 4;
    memcpy(buffer, block.data(), block.size());
    *size = DWORD(block.size());
    return 0;
}

ASRRESULT StandInResultFree(ASRHANDLE)
{
    ++g_freed;
    return 0;
}

// Defining a vocabulary: no context exists, every step succeeds.
ASRRESULT StandInDbInfo(ASRHANDLE, INT32, char* buffer, DWORD* size)
{
    if (!buffer)
        *size = 1;
    else if (*size >= 1)
        buffer[0] = '\0';
    return 0;
}
ASRRESULT StandInCtxCreate(ASRHANDLE, LPCSTR, LPCSTR, LPCSTR, LPCSTR) { return 0; }
ASRRESULT StandInCtxOpen(ASRHANDLE, LPCSTR, LPCSTR, INT32, ASRHANDLE* context)
{
    *context = 7;
    return 0;
}
ASRRESULT StandInAddWord(ASRHANDLE, INT32, LPCSTR, LPCSTR, INT32, INT32, LPCSTR, INT32) { return 0; }
ASRRESULT StandInCtxClose(ASRHANDLE, INT32) { return 0; }

class RejectionMarkers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = g_asrApi;
        memset(&g_asrApi, 0, sizeof g_asrApi);
        // Any non-null module reads as bound; nothing is ever freed through it.
        g_asrApi.module = reinterpret_cast<HMODULE>(&m_saved);
        g_asrApi.entries[93] = reinterpret_cast<FARPROC>(&StandInResultData);
        g_asrApi.entries[92] = reinterpret_cast<FARPROC>(&StandInResultFree);
        g_asrApi.entries[11] = reinterpret_cast<FARPROC>(&StandInDbInfo);
        g_asrApi.entries[69] = reinterpret_cast<FARPROC>(&StandInCtxCreate);
        g_asrApi.entries[9] = reinterpret_cast<FARPROC>(&StandInCtxOpen);
        g_asrApi.entries[3] = reinterpret_cast<FARPROC>(&StandInAddWord);
        g_asrApi.entries[4] = reinterpret_cast<FARPROC>(&StandInCtxClose);
        g_freed = 0;
    }
    void TearDown() override { g_asrApi = m_saved; }

    ASRAPI m_saved;
};

}  // namespace

TEST_F(RejectionMarkers, MarkersAreNeverWordsAndAloneLeaveTheTurnListening)
{
    struct Case {
        std::vector<StandInHypothesis> hypotheses;
        WORD index;
        bool heard;  // the word-recognized flag the turn's wait stops on
        short note;
    };
    const Case cases[] = {
        // A rejected utterance: markers only, scored from a raw 0.
        {{{"###", 0}}, 0xFFFF, false, 4},
        {{{"###", 0}, {"---", 0}}, 0xFFFF, false, 4},
        {{{"---", 0}}, 0xFFFF, false, 4},
        // A marker, then a word: the word, with its own score.
        {{{"###", 0}, {"cat", 9000}}, 0, true, 18},
        {{{"---", 0}, {"###", 0}, {"dog", 7000}}, 1, true, 12},
        // The kit's order decides; a text of no active word is passed over.
        {{{"dog", 6500}, {"cat", 9900}}, 1, true, 12},
        {{{"horse", 8000}, {"###", 0}}, 0xFFFF, false, 16},
    };
    for (const Case& c : cases) {
        CLernoutHauspie recognizer;
        CRecognitionVocabulary words("Pets");
        words.Add("cat");
        words.Add("dog");
        ASSERT_TRUE(recognizer.Define(&words, nullptr));
        g_hypotheses = c.hypotheses;
        g_freed = 0;
        CLernoutHauspie::EngineNotifyCallback(1, nullptr, ASRNOTIFY_RESULT, 0, 0);
        EXPECT_EQ(recognizer.GetWordIndex(), c.index) << c.hypotheses.front().text << " " << c.hypotheses.size();
        EXPECT_EQ(bool(recognizer.HasResult()), c.heard) << c.hypotheses.front().text << " " << c.hypotheses.size();
        EXPECT_EQ(recognizer.GetNote(), c.note) << c.hypotheses.front().text << " " << c.hypotheses.size();
        EXPECT_EQ(g_freed, 1);
    }
}
