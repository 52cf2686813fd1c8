// A loaded private copy of the kit with the steps every test needs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KitSession.h"

class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_loader.Load());
        m_api = std::make_unique<CKitApi>(m_loader);
        m_listener.api = m_api.get();
    }

    ASR_HANDLE OpenDatabase()
    {
        ASR_HANDLE db = 0;
        EXPECT_EQ(m_api->dbOpen(CKitLoader::kDatabaseName, &db), ASR_OK);
        return db;
    }

    ASR_HANDLE CreateEngine(ASR_HANDLE db, CKitListener& listener)
    {
        ASR_HANDLE engine = 0;
        EXPECT_EQ(m_api->create(db, "Win32", 0, &CKitListener::OnError, &CKitListener::OnState,
                                &CKitListener::OnNotify, &listener, &engine),
                  ASR_OK);
        return engine;
    }

    // The user with the language attached and selected, as the recognizer makes it.
    void MakeUser(ASR_HANDLE db, const char* user, const char* language)
    {
        EXPECT_EQ(m_api->userCreate(db, user), ASR_OK);
        EXPECT_EQ(m_api->attachLanguage(db, user, 0, language), ASR_OK);
        EXPECT_EQ(m_api->selectLanguage(db, user, language, 1), ASR_OK);
    }

    // A context defined as the recognizer defines a vocabulary; the handle opened for use.
    ASR_HANDLE MakeContext(ASR_HANDLE db, const char* user, const char* language, const char* name,
                           const std::vector<std::string>& words,
                           const std::vector<std::string>& transcriptions = {})
    {
        EXPECT_EQ(m_api->ctxCreate(db, user, language, "Isolated Words", name), ASR_OK);
        ASR_HANDLE edit = 0;
        EXPECT_EQ(m_api->ctxOpen(db, user, name, 1, &edit), ASR_OK);
        for (size_t i = 0; i < words.size(); ++i) {
            const std::string* t = i < transcriptions.size() ? &transcriptions[i] : nullptr;
            EXPECT_EQ(m_api->addWord(edit, 0, "Word", words[i].c_str(), 0, 0, t ? t->c_str() : nullptr,
                                     t ? static_cast<int32_t>(t->size() + 1) : 0),
                      ASR_OK);
        }
        EXPECT_EQ(m_api->ctxClose(edit, 1), ASR_OK);
        ASR_HANDLE use = 0;
        EXPECT_EQ(m_api->ctxOpen(db, user, name, 0, &use), ASR_OK);
        return use;
    }

    void Activate(ASR_HANDLE engine, ASR_HANDLE context)
    {
        ASR_CONTEXT_ENTRY entry{context, ""};
        EXPECT_EQ(m_api->activate(engine, &entry, 1, 0), ASR_OK);
    }

    void OpenAndStart(ASR_HANDLE engine, int32_t mode, int32_t source = 0)
    {
        const ASR_WAVE_FORMAT f = ProgramFormat();
        EXPECT_EQ(m_api->setMode(engine, mode, 0), ASR_OK);
        EXPECT_EQ(m_api->acqOpen(engine, &f, source), ASR_OK);
        EXPECT_EQ(m_api->start(engine, 0, 0), ASR_OK);
    }

    // Feeds in the program's 440-byte capture buffers.
    void Feed(ASR_HANDLE engine, const std::vector<int16_t>& audio, size_t samplesPerBuffer = 220)
    {
        for (size_t off = 0; off < audio.size(); off += samplesPerBuffer) {
            const size_t n = std::min(samplesPerBuffer, audio.size() - off);
            EXPECT_EQ(m_api->feed(engine, audio.data() + off, static_cast<uint32_t>(n * 2)), ASR_OK);
        }
    }

    CKitLoader m_loader;
    std::unique_ptr<CKitApi> m_api;
    CKitListener m_listener;
};
