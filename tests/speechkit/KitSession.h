// The kit's entry points by ordinal, and a listener that records what the kit reports,
// reading each notification's data inside the callback as the program's recognizer does.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "KitLoader.h"

struct CKitApi {
    explicit CKitApi(const CKitLoader& k)
        : addWord(k.Fn<ASR_CTX_ADD_WORD_EX>(3)), ctxClose(k.Fn<ASR_CTX_CLOSE>(4)),
          ctxOpen(k.Fn<ASR_CTX_OPEN>(9)), dbInfo(k.Fn<ASR_DB_INFO>(11)),
          dbClose(k.Fn<ASR_DB_CLOSE>(15)), dbOpen(k.Fn<ASR_DB_OPEN>(21)),
          acqEnd(k.Fn<ASR_REC_ACQ_END>(22)), acqOpen(k.Fn<ASR_REC_ACQ_OPEN>(29)),
          stop(k.Fn<ASR_REC_STOP>(31)), release(k.Fn<ASR_REC_RELEASE>(35)),
          activate(k.Fn<ASR_REC_ACTIVATE>(36)), feed(k.Fn<ASR_REC_ACQ_WAVE_BUFFER>(39)),
          create(k.Fn<ASR_REC_CREATE>(42)), errorText(k.Fn<ASR_ERROR_TEXT>(48)),
          start(k.Fn<ASR_REC_START>(50)), endOfAudio(k.Fn<ASR_REC_END_OF_AUDIO>(55)),
          setActiveWords(k.Fn<ASR_REC_SET_ACTIVE_WORDS>(57)), setMode(k.Fn<ASR_REC_SET_MODE>(58)),
          setParam(k.Fn<ASR_REC_SET_PARAM>(59)), userCreate(k.Fn<ASR_USER_CREATE>(66)),
          ctxCreate(k.Fn<ASR_CTX_CREATE>(69)), ctxDelete(k.Fn<ASR_CTX_DELETE>(70)),
          userDelete(k.Fn<ASR_USER_DELETE>(76)), selectLanguage(k.Fn<ASR_USER_SELECT_LANGUAGE>(77)),
          attachLanguage(k.Fn<ASR_USER_ATTACH_LANGUAGE>(80)), resultFree(k.Fn<ASR_RESULT_FREE>(92)),
          resultData(k.Fn<ASR_RESULT_DATA>(93))
    {
    }
    ASR_CTX_ADD_WORD_EX addWord;
    ASR_CTX_CLOSE ctxClose;
    ASR_CTX_OPEN ctxOpen;
    ASR_DB_INFO dbInfo;
    ASR_DB_CLOSE dbClose;
    ASR_DB_OPEN dbOpen;
    ASR_REC_ACQ_END acqEnd;
    ASR_REC_ACQ_OPEN acqOpen;
    ASR_REC_STOP stop;
    ASR_REC_RELEASE release;
    ASR_REC_ACTIVATE activate;
    ASR_REC_ACQ_WAVE_BUFFER feed;
    ASR_REC_CREATE create;
    ASR_ERROR_TEXT errorText;
    ASR_REC_START start;
    ASR_REC_END_OF_AUDIO endOfAudio;
    ASR_REC_SET_ACTIVE_WORDS setActiveWords;
    ASR_REC_SET_MODE setMode;
    ASR_REC_SET_PARAM setParam;
    ASR_USER_CREATE userCreate;
    ASR_CTX_CREATE ctxCreate;
    ASR_CTX_DELETE ctxDelete;
    ASR_USER_DELETE userDelete;
    ASR_USER_SELECT_LANGUAGE selectLanguage;
    ASR_USER_ATTACH_LANGUAGE attachLanguage;
    ASR_RESULT_FREE resultFree;
    ASR_RESULT_DATA resultData;

    // The names of an information list.
    std::vector<std::string> Names(ASR_HANDLE db, int kind) const
    {
        uint32_t size = 0;
        std::vector<std::string> names;
        if (dbInfo(db, kind, nullptr, &size) != ASR_OK || size == 0)
            return names;
        std::vector<char> block(size, 0);
        if (dbInfo(db, kind, block.data(), &size) != ASR_OK)
            return names;
        for (size_t i = 0; i < size && block[i];) {
            names.emplace_back(&block[i]);
            i += names.back().size() + 1;
        }
        return names;
    }
};

struct KitHypothesis {
    std::string text;
    int16_t score = 0;
    uint16_t flags = 0;
};

struct KitNotification {
    uint16_t code = 0;
    std::vector<uint8_t> header;
    std::vector<KitHypothesis> hypotheses;
};

// What one engine reported. 'api' must be set before the engine is created.
struct CKitListener {
    const CKitApi* api = nullptr;
    std::vector<int> states;
    std::vector<KitNotification> notifications;
    std::vector<int> errors;
    bool freeData = true;

    static void OnState(ASR_HANDLE, int32_t state, void* user)
    {
        static_cast<CKitListener*>(user)->states.push_back(state);
    }
    static int32_t OnNotify(ASR_HANDLE data, void* user, uint16_t code, int32_t, int32_t)
    {
        auto* self = static_cast<CKitListener*>(user);
        KitNotification n;
        n.code = code;
        uint32_t size = 0;
        if (self->api->resultData(data, ASR_ITEM_HEADER, nullptr, 0, nullptr, &size) == ASR_OK) {
            n.header.assign(size, 0);
            self->api->resultData(data, ASR_ITEM_HEADER, nullptr, 0, n.header.data(), &size);
        }
        if (code == ASR_NOTIFY_RESULT && n.header.size() >= 6) {
            uint16_t count;
            memcpy(&count, n.header.data() + ASR_HEADER_COUNT_OFFSET, 2);
            for (uint16_t k = 0; k < count; ++k) {
                ASR_HYPOTHESIS_KEY key{k, 0, 0};
                uint32_t len = 0;
                if (self->api->resultData(data, ASR_ITEM_HYPOTHESIS, &key, sizeof key, nullptr, &len) != ASR_OK)
                    break;
                std::vector<uint8_t> rec(len, 0);
                self->api->resultData(data, ASR_ITEM_HYPOTHESIS, &key, sizeof key, rec.data(), &len);
                KitHypothesis h;
                memcpy(&h.flags, rec.data() + 2, 2);
                memcpy(&h.score, rec.data() + ASR_HYP_SCORE_OFFSET, 2);
                h.text = reinterpret_cast<const char*>(rec.data() + ASR_HYP_TEXT_OFFSET);
                n.hypotheses.push_back(h);
            }
        }
        self->notifications.push_back(n);
        if (self->freeData)
            self->api->resultFree(data);
        return 0;
    }
    static int32_t OnError(ASR_HANDLE, uint16_t code, int32_t)
    {
        // The error callback has no user data; the tests look at statuses instead.
        (void)code;
        return 0;
    }

    std::vector<KitNotification> Results() const
    {
        std::vector<KitNotification> out;
        for (const auto& n : notifications)
            if (n.code == ASR_NOTIFY_RESULT)
                out.push_back(n);
        return out;
    }
};

// The classic note of a raw score: 4 + the index of the first threshold the score does
// not pass, 0 above them all; a negative score counts as 0.
inline int ClassicNote(int score)
{
    static const int kThresholds[17] = {100,  100,  3000, 3000, 5400, 5400, 6220, 6220, 7040,
                                        7040, 7860, 7860, 8680, 8680, 9500, 9500, 10000};
    if (score < 0)
        score = 0;
    for (int i = 0; i < 17; ++i)
        if (score <= kThresholds[i])
            return 4 + i;
    return 0;
}

// The wave-in format the program gives the kit.
inline ASR_WAVE_FORMAT ProgramFormat()
{
    ASR_WAVE_FORMAT f;
    f.formatTag = 1;
    f.channels = 1;
    f.samplesPerSec = 11025;
    f.avgBytesPerSec = 22050;
    f.blockAlign = 2;
    return f;
}
