// The kit's entry points and the table that exports them by ordinal.
//
// Every entry takes one process-wide lock (recursive: callbacks call back in) and checks
// its handles against the kit's tables; nothing that comes from the caller is trusted to
// be a live object. An engine released from inside one of its own callbacks is deleted
// once the outermost call into the kit returns.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/win/Module.h"
#include "speechkit/AsrApi.h"
#include "speechkit/Engine.h"
#include "speechkit/KitDatabase.h"
#include "speechkit/KitIni.h"
#include "speechkit/Recognizer.h"

using namespace speechkit;

namespace {

enum HandleKind : uint32_t { kDatabase = 1, kEngine = 2, kContext = 3, kResult = 4 };

struct ContextHandle {
    ASR_HANDLE database = 0;
    std::shared_ptr<CKitDatabase> db;
    uint64_t id = 0;
    bool edit = false;
    std::vector<CKitWord> words;  // working copy while open for editing
};

struct EngineEntry {
    std::unique_ptr<CKitEngine> engine;
    std::shared_ptr<CKitDatabase> db;
    bool released = false;
};

struct Kit {
    std::recursive_mutex lock;
    int depth = 0;
    uint32_t next = 1;
    std::map<ASR_HANDLE, std::shared_ptr<CKitDatabase>> databases;
    std::map<ASR_HANDLE, ContextHandle> contexts;
    std::map<ASR_HANDLE, std::unique_ptr<EngineEntry>> engines;
    std::map<ASR_HANDLE, std::shared_ptr<CResultData>> results;

    ASR_HANDLE NewHandle(HandleKind kind)
    {
        // 28 bits of counter under the kind, never 0, not reused for a long while.
        for (;;) {
            const uint32_t n = next++ & 0x0FFFFFFF;
            if (n == 0)
                continue;
            const ASR_HANDLE h = (static_cast<uint32_t>(kind) << 28) | n;
            if (!databases.count(h) && !contexts.count(h) && !engines.count(h) && !results.count(h))
                return h;
        }
    }
};

Kit& K()
{
    static Kit s_kit;
    return s_kit;
}

// Holds the lock for one entry and tidies up when the outermost entry ends.
class Entry {
public:
    Entry() : m_guard(K().lock) { ++K().depth; }
    ~Entry()
    {
        if (--K().depth == 0) {
            for (auto it = K().engines.begin(); it != K().engines.end();) {
                if (it->second->released) {
                    ReleaseEngine(it->first, *it->second);
                    it = K().engines.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
    static void ReleaseEngine(ASR_HANDLE handle, EngineEntry& e)
    {
        for (auto it = K().results.begin(); it != K().results.end();)
            it = it->second->engine == handle ? K().results.erase(it) : std::next(it);
        if (e.engine)
            GiveBackRecognizer(e.engine->TakeRecognizer());
        e.engine.reset();
    }

private:
    std::lock_guard<std::recursive_mutex> m_guard;
};

std::shared_ptr<CKitDatabase> Database(ASR_HANDLE h)
{
    auto it = K().databases.find(h);
    return it == K().databases.end() ? nullptr : it->second;
}

ContextHandle* Context(ASR_HANDLE h)
{
    auto it = K().contexts.find(h);
    return it == K().contexts.end() ? nullptr : &it->second;
}

CKitEngine* Engine(ASR_HANDLE h)
{
    auto it = K().engines.find(h);
    if (it == K().engines.end() || it->second->released || !it->second->engine)
        return nullptr;
    return it->second->engine.get();
}

bool ValidName(const char* s)
{
    return s && *s && strlen(s) < 1024;
}

// Copies a block out under the kit's size rules.
int32_t CopyOut(const void* data, size_t bytes, void* buffer, uint32_t* size)
{
    if (!size)
        return ASR_ERR_ARGUMENT;
    if (!buffer) {
        *size = static_cast<uint32_t>(bytes);
        return ASR_OK;
    }
    if (*size < bytes) {
        *size = static_cast<uint32_t>(bytes);
        return ASR_ERR_BUFFER_SIZE;
    }
    memcpy(buffer, data, bytes);
    *size = static_cast<uint32_t>(bytes);
    return ASR_OK;
}

template <typename F>
int32_t Guarded(F&& body)
{
    try {
        Entry entry;
        return body();
    } catch (const std::bad_alloc&) {
        return ASR_ERR_FAILED;
    } catch (...) {
        return ASR_ERR_FAILED;
    }
}

// --- the entry points -------------------------------------------------------------------

int32_t DbOpen(const char* name, ASR_HANDLE* database)
{
    return Guarded([&]() -> int32_t {
        if (!ValidName(name) || !database)
            return ASR_ERR_ARGUMENT;
        *database = 0;
        const std::string folder = DatabaseFolder(KitIniPath(ThisLibraryPath()), name);
        if (folder.empty())
            return ASR_ERR_NOT_FOUND;
        int status = ASR_OK;
        auto db = CKitDatabase::Open(folder, &status);
        if (!db)
            return status;
        const ASR_HANDLE h = K().NewHandle(kDatabase);
        K().databases[h] = db;
        *database = h;
        return ASR_OK;
    });
}

int32_t DbClose(ASR_HANDLE database)
{
    return Guarded([&]() -> int32_t {
        if (!K().databases.erase(database))
            return ASR_ERR_HANDLE;
        for (auto it = K().contexts.begin(); it != K().contexts.end();)
            it = it->second.database == database ? K().contexts.erase(it) : std::next(it);
        return ASR_OK;
    });
}

int32_t DbInfo(ASR_HANDLE database, int32_t kind, char* buffer, uint32_t* size)
{
    return Guarded([&]() -> int32_t {
        auto db = Database(database);
        if (!db)
            return ASR_ERR_HANDLE;
        std::string list;
        if (kind == ASR_INFO_USERS)
            list = db->UserList();
        else if (kind == ASR_INFO_CONTEXTS)
            list = db->ContextList();
        else
            return ASR_ERR_ARGUMENT;
        return CopyOut(list.data(), list.size(), buffer, size);
    });
}

int32_t UserCreate(ASR_HANDLE database, const char* user)
{
    return Guarded([&]() -> int32_t {
        auto db = Database(database);
        if (!db)
            return ASR_ERR_HANDLE;
        if (!ValidName(user))
            return ASR_ERR_ARGUMENT;
        return db->CreateUser(user);
    });
}

int32_t UserDelete(ASR_HANDLE database, const char* user)
{
    return Guarded([&]() -> int32_t {
        auto db = Database(database);
        if (!db)
            return ASR_ERR_HANDLE;
        if (!ValidName(user))
            return ASR_ERR_ARGUMENT;
        return db->DeleteUser(user);
    });
}

int32_t UserAttachLanguage(ASR_HANDLE database, const char* user, int32_t, const char* language)
{
    return Guarded([&]() -> int32_t {
        auto db = Database(database);
        if (!db)
            return ASR_ERR_HANDLE;
        if (!ValidName(user) || !ValidName(language))
            return ASR_ERR_ARGUMENT;
        return db->AttachLanguage(user, language);
    });
}

int32_t UserSelectLanguage(ASR_HANDLE database, const char* user, const char* language, int32_t)
{
    return Guarded([&]() -> int32_t {
        auto db = Database(database);
        if (!db)
            return ASR_ERR_HANDLE;
        if (!ValidName(user) || !ValidName(language))
            return ASR_ERR_ARGUMENT;
        return db->SelectLanguage(user, language);
    });
}

int32_t CtxCreate(ASR_HANDLE database, const char* user, const char* language, const char* type,
                  const char* name)
{
    return Guarded([&]() -> int32_t {
        auto db = Database(database);
        if (!db)
            return ASR_ERR_HANDLE;
        if (!ValidName(user) || !ValidName(language) || !ValidName(type) || !ValidName(name))
            return ASR_ERR_ARGUMENT;
        return db->CreateContext(user, language, type, name);
    });
}

int32_t CtxDelete(ASR_HANDLE database, const char* user, const char* name)
{
    return Guarded([&]() -> int32_t {
        auto db = Database(database);
        if (!db)
            return ASR_ERR_HANDLE;
        if (!ValidName(user) || !ValidName(name))
            return ASR_ERR_ARGUMENT;
        return db->DeleteContext(user, name);
    });
}

int32_t CtxOpen(ASR_HANDLE database, const char* user, const char* name, int32_t edit,
                ASR_HANDLE* context)
{
    return Guarded([&]() -> int32_t {
        auto db = Database(database);
        if (!db)
            return ASR_ERR_HANDLE;
        if (!ValidName(user) || !ValidName(name) || !context)
            return ASR_ERR_ARGUMENT;
        *context = 0;
        const CKitContext* c = db->FindContext(user, name);
        if (!c)
            return ASR_ERR_NOT_FOUND;
        ContextHandle h;
        h.database = database;
        h.db = db;
        h.id = c->id;
        h.edit = edit != 0;
        h.words = c->words;
        const ASR_HANDLE handle = K().NewHandle(kContext);
        K().contexts[handle] = std::move(h);
        *context = handle;
        return ASR_OK;
    });
}

int32_t CtxAddWordEx(ASR_HANDLE context, int32_t, const char* wordClass, const char* word, int32_t,
                     int32_t, const char* transcription, int32_t transcriptionSize)
{
    return Guarded([&]() -> int32_t {
        ContextHandle* c = Context(context);
        if (!c)
            return ASR_ERR_HANDLE;
        if (!c->edit)
            return ASR_ERR_STATE;
        if (!word || strlen(word) > 1000)
            return ASR_ERR_ARGUMENT;
        const std::string text(word);
        // A word needs something that can be said.
        if (!std::any_of(text.begin(), text.end(), [](char ch) {
                const unsigned char u = static_cast<unsigned char>(ch);
                return isalnum(u) || u >= 0xC0;
            }))
            return ASR_ERR_UNKNOWN_WORD;
        std::string trans;
        if (transcription) {
            // The size counts the terminator; never read past it.
            const size_t limit = transcriptionSize > 0 ? static_cast<size_t>(transcriptionSize) : 4096;
            trans.assign(transcription, strnlen(transcription, limit));
        }
        for (const auto& w : c->words)
            if (w.text == text)
                return ASR_WORD_EXISTS;
        c->words.push_back(CKitWord{wordClass ? wordClass : "Word", text, trans});
        return ASR_OK;
    });
}

int32_t CtxClose(ASR_HANDLE context, int32_t save)
{
    return Guarded([&]() -> int32_t {
        auto it = K().contexts.find(context);
        if (it == K().contexts.end())
            return ASR_ERR_HANDLE;
        ContextHandle c = std::move(it->second);
        K().contexts.erase(it);
        if (c.edit && save)
            return c.db->SaveWords(c.id, c.words);
        return ASR_OK;
    });
}

int32_t RecCreate(ASR_HANDLE database, const char* platform, int32_t, ASR_ERROR_CALLBACK onError,
                  ASR_STATE_CALLBACK onState, ASR_NOTIFY_CALLBACK onNotify, void* userData,
                  ASR_HANDLE* engine)
{
    return Guarded([&]() -> int32_t {
        auto db = Database(database);
        if (!db)
            return ASR_ERR_HANDLE;
        if (!platform || !engine)
            return ASR_ERR_ARGUMENT;
        *engine = 0;
        std::string message;
        std::unique_ptr<CRecognizer> recognizer = TakeRecognizer(&message);
        if (!recognizer)
            return ASR_ERR_ENGINE;
        const ASR_HANDLE h = K().NewHandle(kEngine);
        auto entry = std::make_unique<EngineEntry>();
        entry->db = db;
        EngineEntry* raw = entry.get();
        CEngineCallbacks cb;
        cb.onError = onError;
        cb.onState = onState;
        cb.onNotify = onNotify;
        cb.userData = userData;
        cb.publish = [](std::shared_ptr<CResultData> data) -> ASR_HANDLE {
            // Results nobody frees are dropped oldest first.
            if (K().results.size() >= 256)
                K().results.erase(K().results.begin());
            const ASR_HANDLE r = K().NewHandle(kResult);
            K().results[r] = std::move(data);
            return r;
        };
        cb.released = [raw]() { return raw->released; };
        entry->engine = std::make_unique<CKitEngine>(h, std::move(recognizer), std::move(cb));
        K().engines[h] = std::move(entry);
        *engine = h;
        return ASR_OK;
    });
}

int32_t RecRelease(ASR_HANDLE engine)
{
    return Guarded([&]() -> int32_t {
        auto it = K().engines.find(engine);
        if (it == K().engines.end() || it->second->released)
            return ASR_ERR_HANDLE;
        // Deleted when the outermost call ends: a callback may be running on it.
        it->second->released = true;
        return ASR_OK;
    });
}

int32_t RecSetParam(ASR_HANDLE engine, int32_t id, const void* value, int32_t size)
{
    return Guarded([&]() -> int32_t {
        CKitEngine* e = Engine(engine);
        if (!e)
            return ASR_ERR_HANDLE;
        if (!value || size != 4)
            return ASR_ERR_ARGUMENT;
        int32_t v;
        memcpy(&v, value, 4);
        return e->SetParameter(id, v);
    });
}

int32_t RecActivate(ASR_HANDLE engine, const ASR_CONTEXT_ENTRY* entries, int32_t count, int32_t)
{
    return Guarded([&]() -> int32_t {
        CKitEngine* e = Engine(engine);
        if (!e)
            return ASR_ERR_HANDLE;
        std::vector<CKitEngine::ActiveContext> active;
        if (entries) {
            if (count < 0 || count > 64)
                return ASR_ERR_ARGUMENT;
            for (int32_t i = 0; i < count; ++i) {
                ContextHandle* c = Context(entries[i].context);
                if (!c)
                    return ASR_ERR_HANDLE;
                const CKitContext* ctx = c->db->FindContext(c->id);
                if (!ctx)
                    return ASR_ERR_NOT_FOUND;
                CKitEngine::ActiveContext a;
                a.id = ctx->id;
                a.language = ctx->language;
                a.words = ctx->words;
                active.push_back(std::move(a));
            }
        }
        e->Activate(std::move(active));
        return ASR_OK;
    });
}

int32_t RecSetActiveWords(ASR_HANDLE engine, ASR_HANDLE context, int32_t, int32_t, const char* text)
{
    return Guarded([&]() -> int32_t {
        CKitEngine* e = Engine(engine);
        if (!e)
            return ASR_ERR_HANDLE;
        ContextHandle* c = Context(context);
        if (!c)
            return ASR_ERR_HANDLE;
        return e->SetActiveWords(c->id, text ? text : "");
    });
}

int32_t RecSetMode(ASR_HANDLE engine, int32_t mode, int32_t)
{
    return Guarded([&]() -> int32_t {
        CKitEngine* e = Engine(engine);
        return e ? e->SetMode(mode) : ASR_ERR_HANDLE;
    });
}

int32_t RecAcqOpen(ASR_HANDLE engine, const void* waveFormat, int32_t source)
{
    return Guarded([&]() -> int32_t {
        CKitEngine* e = Engine(engine);
        if (!e)
            return ASR_ERR_HANDLE;
        if (!waveFormat)
            return ASR_ERR_ARGUMENT;
        // Only the leading fields are read: a 14-byte wave format is enough.
        ASR_WAVE_FORMAT f;
        const auto* b = static_cast<const uint8_t*>(waveFormat);
        memcpy(&f.formatTag, b, 2);
        memcpy(&f.channels, b + 2, 2);
        memcpy(&f.samplesPerSec, b + 4, 4);
        memcpy(&f.avgBytesPerSec, b + 8, 4);
        memcpy(&f.blockAlign, b + 12, 2);
        return e->OpenAcquisition(f, source);
    });
}

int32_t RecAcqEnd(ASR_HANDLE engine)
{
    return Guarded([&]() -> int32_t {
        CKitEngine* e = Engine(engine);
        return e ? e->EndAcquisition() : ASR_ERR_HANDLE;
    });
}

int32_t RecStart(ASR_HANDLE engine, int32_t, int32_t)
{
    return Guarded([&]() -> int32_t {
        CKitEngine* e = Engine(engine);
        return e ? e->Start() : ASR_ERR_HANDLE;
    });
}

int32_t RecStop(ASR_HANDLE engine)
{
    return Guarded([&]() -> int32_t {
        CKitEngine* e = Engine(engine);
        return e ? e->Stop() : ASR_ERR_HANDLE;
    });
}

int32_t RecAcqWaveBuffer(ASR_HANDLE engine, const void* samples, uint32_t bytes)
{
    return Guarded([&]() -> int32_t {
        CKitEngine* e = Engine(engine);
        if (!e)
            return ASR_ERR_HANDLE;
        if (!samples && bytes)
            return ASR_ERR_ARGUMENT;
        // The caller's buffer may be unaligned and is reused once the call returns.
        std::vector<int16_t> copy(bytes / 2);
        if (!copy.empty())
            memcpy(copy.data(), samples, copy.size() * 2);
        return e->Feed(copy.data(), copy.size());
    });
}

int32_t RecEndOfAudio(ASR_HANDLE engine)
{
    return Guarded([&]() -> int32_t {
        CKitEngine* e = Engine(engine);
        return e ? e->EndOfAudio() : ASR_ERR_HANDLE;
    });
}

int32_t ResultData(ASR_HANDLE data, int32_t item, const void* key, uint32_t keySize, void* buffer,
                   uint32_t* size)
{
    return Guarded([&]() -> int32_t {
        auto it = K().results.find(data);
        if (it == K().results.end())
            return ASR_ERR_HANDLE;
        const CResultData& r = *it->second;
        if (item == ASR_ITEM_HEADER)
            return CopyOut(r.header.data(), r.header.size(), buffer, size);
        if (item != ASR_ITEM_HYPOTHESIS)
            return ASR_ERR_ARGUMENT;
        if (!key || keySize < 2)
            return ASR_ERR_ARGUMENT;
        uint16_t index;
        memcpy(&index, key, 2);
        if (index >= r.records.size())
            return ASR_ERR_NOT_FOUND;
        return CopyOut(r.records[index].data(), r.records[index].size(), buffer, size);
    });
}

int32_t ResultFree(ASR_HANDLE data)
{
    return Guarded([&]() -> int32_t { return K().results.erase(data) ? ASR_OK : ASR_ERR_HANDLE; });
}

const char* StatusText(int32_t code)
{
    switch (code) {
    case ASR_OK: return "No error";
    case ASR_ERR_FAILED: return "The operation failed";
    case ASR_ERR_HANDLE: return "Invalid handle";
    case ASR_ERR_ARGUMENT: return "Invalid argument";
    case ASR_ERR_BUFFER_SIZE: return "Buffer too small";
    case ASR_ERR_NOT_FOUND: return "Not found";
    case ASR_ERR_EXISTS: return "Already exists";
    case ASR_ERR_UNKNOWN_WORD: return "Unknown word";
    case ASR_ERR_STATE: return "Not possible in the current state";
    case ASR_ERR_ENGINE: return "Recognizer failure";
    case ASR_ERR_FORMAT: return "Unsupported audio format";
    case ASR_ERR_LANGUAGE: return "Language not available";
    case ASR_ERR_IO: return "Database read or write error";
    case ASR_ERR_UNSUPPORTED: return "Operation not supported";
    case ASR_ERR_OVERFLOW: return "Too much audio; the rest was dropped";
    case ASR_ACQ_ALREADY_OPEN: return "Acquisition already open";
    case ASR_WORD_EXISTS: return "Word already in the context";
    default: return nullptr;
    }
}

int32_t ErrorText(ASR_HANDLE handle, int32_t code, int32_t parameter, char* buffer, uint32_t* size)
{
    return Guarded([&]() -> int32_t {
        if (handle && !K().databases.count(handle) && !K().engines.count(handle) &&
            !K().contexts.count(handle) && !K().results.count(handle))
            return ASR_ERR_HANDLE;
        const char* known = StatusText(code);
        std::string text = known ? known : "Unknown error " + std::to_string(code);
        if (parameter)
            text += " (" + std::to_string(parameter) + ")";
        return CopyOut(text.c_str(), text.size() + 1, buffer, size);
    });
}

INT_PTR Unsupported()
{
    return ASR_ERR_UNSUPPORTED;
}

template <typename F>
FARPROC Proc(F* f)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

}  // namespace

extern "C" {

// Every ordinal the library has: 1..25, 28..99 and 110..119, then the end marker.
__attribute__((visibility("default"))) extern const ORDINAL_EXPORT WinOrdinalExports[];

const ORDINAL_EXPORT WinOrdinalExports[] = {
    {1, nullptr, Proc(Unsupported)},
    {2, nullptr, Proc(Unsupported)},
    {3, "AsrCtxAddWordEx", Proc(CtxAddWordEx)},
    {4, "asrCtxClose", Proc(CtxClose)},
    {5, nullptr, Proc(Unsupported)},
    {6, nullptr, Proc(Unsupported)},
    {7, nullptr, Proc(Unsupported)},
    {8, nullptr, Proc(Unsupported)},
    {9, "asrCtxOpen", Proc(CtxOpen)},
    {10, nullptr, Proc(Unsupported)},
    {11, "asrDbInfo", Proc(DbInfo)},
    {12, nullptr, Proc(Unsupported)},
    {13, nullptr, Proc(Unsupported)},
    {14, nullptr, Proc(Unsupported)},
    {15, "asrDbClose", Proc(DbClose)},
    {16, nullptr, Proc(Unsupported)},
    {17, nullptr, Proc(Unsupported)},
    {18, nullptr, Proc(Unsupported)},
    {19, nullptr, Proc(Unsupported)},
    {20, nullptr, Proc(Unsupported)},
    {21, "asrDbOpen", Proc(DbOpen)},
    {22, "asrRecAcqEnd", Proc(RecAcqEnd)},
    {23, nullptr, Proc(Unsupported)},
    {24, nullptr, Proc(Unsupported)},
    {25, nullptr, Proc(Unsupported)},
    {28, nullptr, Proc(Unsupported)},
    {29, "asrRecAcqOpen", Proc(RecAcqOpen)},
    {30, nullptr, Proc(Unsupported)},
    {31, "asrRecStop", Proc(RecStop)},
    {32, nullptr, Proc(Unsupported)},
    {33, nullptr, Proc(Unsupported)},
    {34, nullptr, Proc(Unsupported)},
    {35, "asrRecRelease", Proc(RecRelease)},
    {36, "asrRecActivateContexts", Proc(RecActivate)},
    {37, nullptr, Proc(Unsupported)},
    {38, nullptr, Proc(Unsupported)},
    {39, "asrRecAcqWaveBuffer", Proc(RecAcqWaveBuffer)},
    {40, nullptr, Proc(Unsupported)},
    {41, nullptr, Proc(Unsupported)},
    {42, "asrRecCreate", Proc(RecCreate)},
    {43, nullptr, Proc(Unsupported)},
    {44, nullptr, Proc(Unsupported)},
    {45, nullptr, Proc(Unsupported)},
    {46, nullptr, Proc(Unsupported)},
    {47, nullptr, Proc(Unsupported)},
    {48, "asrErrorText", Proc(ErrorText)},
    {49, nullptr, Proc(Unsupported)},
    {50, "asrRecStart", Proc(RecStart)},
    {51, nullptr, Proc(Unsupported)},
    {52, nullptr, Proc(Unsupported)},
    {53, nullptr, Proc(Unsupported)},
    {54, nullptr, Proc(Unsupported)},
    {55, "asrRecAcqEndOfAudio", Proc(RecEndOfAudio)},
    {56, nullptr, Proc(Unsupported)},
    {57, "asrRecSetActiveWords", Proc(RecSetActiveWords)},
    {58, "asrRecSetMode", Proc(RecSetMode)},
    {59, "asrRecSetParam", Proc(RecSetParam)},
    {60, nullptr, Proc(Unsupported)},
    {61, nullptr, Proc(Unsupported)},
    {62, nullptr, Proc(Unsupported)},
    {63, nullptr, Proc(Unsupported)},
    {64, nullptr, Proc(Unsupported)},
    {65, nullptr, Proc(Unsupported)},
    {66, "asrUserCreate", Proc(UserCreate)},
    {67, nullptr, Proc(Unsupported)},
    {68, nullptr, Proc(Unsupported)},
    {69, "asrCtxCreate", Proc(CtxCreate)},
    {70, "asrCtxDelete", Proc(CtxDelete)},
    {71, nullptr, Proc(Unsupported)},
    {72, nullptr, Proc(Unsupported)},
    {73, nullptr, Proc(Unsupported)},
    {74, nullptr, Proc(Unsupported)},
    {75, nullptr, Proc(Unsupported)},
    {76, "asrUserDelete", Proc(UserDelete)},
    {77, "asrUserSelectLanguage", Proc(UserSelectLanguage)},
    {78, nullptr, Proc(Unsupported)},
    {79, nullptr, Proc(Unsupported)},
    {80, "asrUserAttachLanguage", Proc(UserAttachLanguage)},
    {81, nullptr, Proc(Unsupported)},
    {82, nullptr, Proc(Unsupported)},
    {83, nullptr, Proc(Unsupported)},
    {84, nullptr, Proc(Unsupported)},
    {85, nullptr, Proc(Unsupported)},
    {86, nullptr, Proc(Unsupported)},
    {87, nullptr, Proc(Unsupported)},
    {88, nullptr, Proc(Unsupported)},
    {89, nullptr, Proc(Unsupported)},
    {90, nullptr, Proc(Unsupported)},
    {91, nullptr, Proc(Unsupported)},
    {92, "asrResultFree", Proc(ResultFree)},
    {93, "asrResultData", Proc(ResultData)},
    {94, nullptr, Proc(Unsupported)},
    {95, nullptr, Proc(Unsupported)},
    {96, nullptr, Proc(Unsupported)},
    {97, nullptr, Proc(Unsupported)},
    {98, nullptr, Proc(Unsupported)},
    {99, nullptr, Proc(Unsupported)},
    {110, nullptr, Proc(Unsupported)},
    {111, nullptr, Proc(Unsupported)},
    {112, nullptr, Proc(Unsupported)},
    {113, nullptr, Proc(Unsupported)},
    {114, nullptr, Proc(Unsupported)},
    {115, nullptr, Proc(Unsupported)},
    {116, nullptr, Proc(Unsupported)},
    {117, nullptr, Proc(Unsupported)},
    {118, nullptr, Proc(Unsupported)},
    {119, nullptr, Proc(Unsupported)},
    {0, nullptr, nullptr},
};

}  // extern "C"
