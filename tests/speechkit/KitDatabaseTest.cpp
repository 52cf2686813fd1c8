// The kit's database of users and contexts: through the entry points, kept on disk across
// loads of the library, and its file read back as written.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "KitFixture.h"
#include "speechkit/AsrApi.h"
#include "speechkit/KitDatabase.h"

using speechkit::CKitDatabase;

namespace {

std::string DatabaseFile(const CKitLoader& loader)
{
    return CKitLoader::ReadFile(loader.DatabaseFolder() + "/speechkit.db");
}

// A database folder of its own, removed with what the test left in it.
class CTempFolder {
public:
    CTempFolder()
    {
        const char* tmp = getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kitdb-XXXXXX";
        m_path = mkdtemp(templ.data()) ? templ : "";
    }
    ~CTempFolder()
    {
        for (const auto& name : Files())
            unlink((m_path + "/" + name).c_str());
        rmdir(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(m_path.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }

private:
    std::string m_path;
};

// Runs 'body' in a child process that ends without closing anything, as a killed one does;
// the child's exit status is body's result.
int InChildProcess(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(KitDatabaseSessions, WhatADeadProcessLeftIsGoneAtTheNextOpen)
{
    CTempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // A run that died in the middle of an American turn.
    EXPECT_EQ(InChildProcess([&] {
                  int status = 0;
                  auto db = CKitDatabase::Open(folder.Path(), &status);
                  if (!db || db->CreateUser("GB") || db->AttachLanguage("GB", "British English") ||
                      db->CreateUser("US") || db->AttachLanguage("US", "American English") ||
                      db->CreateContext("US", "American English", "Isolated Words", "Animals"))
                      return 1;
                  return 0;
              }),
              0);
    const std::string left = CKitLoader::ReadFile(folder.Path() + "/speechkit.db");
    ASSERT_NE(left.find("C\tUS\tAnimals\t"), std::string::npos);

    int status = 0;
    auto db = CKitDatabase::Open(folder.Path(), &status);
    ASSERT_TRUE(db) << status;
    EXPECT_EQ(db->ContextList(), std::string("\0", 1));
    EXPECT_EQ(db->UserList(), std::string("\0", 1));
    // The next run defines the same vocabulary for its own user.
    EXPECT_EQ(db->CreateUser("GB"), ASR_OK);
    EXPECT_EQ(db->AttachLanguage("GB", "British English"), ASR_OK);
    EXPECT_EQ(db->CreateContext("GB", "British English", "Isolated Words", "Animals"), ASR_OK);
    const std::string now = CKitLoader::ReadFile(folder.Path() + "/speechkit.db");
    EXPECT_EQ(now.find("C\tUS\tAnimals\t"), std::string::npos);
    EXPECT_EQ(Count(now, "U\tGB\n"), 1u);
    // Only the live session's lock file remains beside the database and its lock.
    std::vector<std::string> files = folder.Files();
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], "speechkit-" + db->Session() + ".session");
    EXPECT_EQ(files[1], "speechkit.db");
    EXPECT_EQ(files[2], "speechkit.lock");
}

TEST(KitDatabaseSessions, TwoProcessesOnOneFolderKeepTheirOwnRecords)
{
    CTempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    int status = 0;
    auto db = CKitDatabase::Open(folder.Path(), &status);
    ASSERT_TRUE(db);
    ASSERT_EQ(db->CreateUser("GB"), ASR_OK);
    ASSERT_EQ(db->AttachLanguage("GB", "British English"), ASR_OK);
    ASSERT_EQ(db->CreateContext("GB", "British English", "Isolated Words", "Turn"), ASR_OK);

    // Another program on the same folder, changing its records while this one changes its own.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        int st = 0;
        auto other = CKitDatabase::Open(folder.Path(), &st);
        // It sees nothing of the first one's: same user and vocabulary names are its own.
        bool ok = other && other->Session() != db->Session() && other->ContextList() == std::string("\0", 1) &&
                  other->CreateUser("GB") == ASR_OK && other->AttachLanguage("GB", "British English") == ASR_OK &&
                  other->CreateContext("GB", "British English", "Isolated Words", "Turn") == ASR_OK;
        (void)!write(ready[1], "x", 1);
        for (int i = 0; ok && i < 40; ++i) {
            const std::string name = "child" + std::to_string(i);
            ok = other->CreateContext("GB", "British English", "Isolated Words", name) == ASR_OK &&
                 (i % 2 == 0 || other->DeleteContext("GB", name) == ASR_OK);
        }
        _exit(ok ? 0 : 1);
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "parent" + std::to_string(i);
        EXPECT_EQ(db->CreateContext("GB", "British English", "Isolated Words", name), ASR_OK);
        if (i % 2) {
            EXPECT_EQ(db->DeleteContext("GB", name), ASR_OK);
        }
    }
    int childStatus = 0;
    waitpid(pid, &childStatus, 0);
    ASSERT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0);

    // Both sessions' records are whole in the file: no write went over the other's.
    const std::string file = CKitLoader::ReadFile(folder.Path() + "/speechkit.db");
    EXPECT_EQ(Count(file, "C\tGB\tTurn\t"), 2u);
    EXPECT_EQ(Count(file, "C\tGB\tparent"), 20u);
    EXPECT_EQ(Count(file, "C\tGB\tchild"), 20u);
    EXPECT_EQ(Count(file, "P\t"), 2u);
    // This session still sees exactly its own.
    EXPECT_NE(db->FindContext("GB", "Turn"), nullptr);
    EXPECT_NE(db->FindContext("GB", "parent38"), nullptr);
    EXPECT_EQ(db->FindContext("GB", "child0"), nullptr);
    EXPECT_EQ(db->DeleteContext("GB", "Turn"), ASR_OK);
    EXPECT_EQ(Count(CKitLoader::ReadFile(folder.Path() + "/speechkit.db"), "C\tGB\tTurn\t"), 1u);
}

TEST_F(KitTest, UsersContextsAndWordsSurviveReloadingTheLibrary)
{
    ASR_HANDLE db = OpenDatabase();
    struct stat st;
    EXPECT_EQ(stat(m_loader.DatabaseFolder().c_str(), &st), 0);  // made on first open
    MakeUser(db, "GB", "British English");
    MakeUser(db, "US", "American English");
    EXPECT_EQ(m_api->ctxClose(MakeContext(db, "GB", "British English", "Colours", {"red", "green"},
                                          {"R EH D"}),
                              0),
              ASR_OK);
    EXPECT_EQ(m_api->ctxClose(MakeContext(db, "US", "American English", "Numbers", {"25"}), 0), ASR_OK);
    EXPECT_EQ(m_api->Names(db, ASR_INFO_USERS), (std::vector<std::string>{"GB", "US"}));
    EXPECT_EQ(m_api->Names(db, ASR_INFO_CONTEXTS), (std::vector<std::string>{"Colours", "Numbers"}));
    EXPECT_EQ(m_api->dbClose(db), ASR_OK);

    m_loader.Unload();
    ASSERT_TRUE(m_loader.Load());
    m_api = std::make_unique<CKitApi>(m_loader);
    db = OpenDatabase();
    EXPECT_EQ(m_api->Names(db, ASR_INFO_USERS), (std::vector<std::string>{"GB", "US"}));
    EXPECT_EQ(m_api->Names(db, ASR_INFO_CONTEXTS), (std::vector<std::string>{"Colours", "Numbers"}));
    // The words came back: adding one again says it is there already.
    ASR_HANDLE edit = 0;
    ASSERT_EQ(m_api->ctxOpen(db, "GB", "Colours", 1, &edit), ASR_OK);
    EXPECT_EQ(m_api->addWord(edit, 0, "Word", "green", 0, 0, nullptr, 0), ASR_WORD_EXISTS);
    EXPECT_EQ(m_api->addWord(edit, 0, "Word", "blue", 0, 0, nullptr, 0), ASR_OK);
    EXPECT_EQ(m_api->ctxClose(edit, 0), ASR_OK);
    // The attached languages came back too.
    EXPECT_EQ(m_api->ctxCreate(db, "US", "American English", "Isolated Words", "Pets"), ASR_OK);

    const std::string file = DatabaseFile(m_loader);
    EXPECT_EQ(file.rfind("SPEECHKIT DATABASE 1\nP\t", 0), 0u);
    EXPECT_NE(file.find("U\tGB\nL\tGB\tBritish English\nS\tGB\tBritish English\n"), std::string::npos);
    EXPECT_NE(file.find("C\tGB\tColours\tBritish English\tIsolated Words\n"), std::string::npos);
    EXPECT_NE(file.find("W\tGB\tColours\tWord\tred\tR EH D\n"), std::string::npos);
    EXPECT_NE(file.find("W\tGB\tColours\tWord\tgreen\t\n"), std::string::npos);
    EXPECT_EQ(file.find("blue"), std::string::npos);  // closed without saving
    m_api->dbClose(db);
}

TEST_F(KitTest, DeletingAUserTakesItsContextsAlong)
{
    ASR_HANDLE db = OpenDatabase();
    MakeUser(db, "GB", "British English");
    MakeUser(db, "US", "American English");
    m_api->ctxClose(MakeContext(db, "GB", "British English", "A", {"one"}), 0);
    m_api->ctxClose(MakeContext(db, "GB", "British English", "B", {"two"}), 0);
    m_api->ctxClose(MakeContext(db, "US", "American English", "C", {"three"}), 0);

    EXPECT_EQ(m_api->ctxDelete(db, "GB", "A"), ASR_OK);
    EXPECT_EQ(m_api->ctxDelete(db, "GB", "A"), ASR_ERR_NOT_FOUND);
    EXPECT_EQ(m_api->ctxDelete(db, "US", "B"), ASR_ERR_NOT_FOUND);  // another user's
    EXPECT_EQ(m_api->userDelete(db, "GB"), ASR_OK);
    EXPECT_EQ(m_api->userDelete(db, "GB"), ASR_ERR_NOT_FOUND);
    EXPECT_EQ(m_api->Names(db, ASR_INFO_USERS), (std::vector<std::string>{"US"}));
    EXPECT_EQ(m_api->Names(db, ASR_INFO_CONTEXTS), (std::vector<std::string>{"C"}));
    m_api->dbClose(db);

    m_loader.Unload();
    ASSERT_TRUE(m_loader.Load());
    m_api = std::make_unique<CKitApi>(m_loader);
    db = OpenDatabase();
    EXPECT_EQ(m_api->Names(db, ASR_INFO_USERS), (std::vector<std::string>{"US"}));
    EXPECT_EQ(m_api->Names(db, ASR_INFO_CONTEXTS), (std::vector<std::string>{"C"}));
    EXPECT_EQ(DatabaseFile(m_loader).find("\tone\t"), std::string::npos);
    m_api->dbClose(db);
}

TEST_F(KitTest, InformationSizeIsAskedFirst)
{
    const ASR_HANDLE db = OpenDatabase();
    uint32_t size = 0;
    // An empty list is the empty name alone.
    ASSERT_EQ(m_api->dbInfo(db, ASR_INFO_USERS, nullptr, &size), ASR_OK);
    EXPECT_EQ(size, 1u);
    MakeUser(db, "GB", "British English");
    MakeUser(db, "US", "American English");
    ASSERT_EQ(m_api->dbInfo(db, ASR_INFO_USERS, nullptr, &size), ASR_OK);
    EXPECT_EQ(size, 7u);  // "GB\0US\0\0"
    char block[7];
    uint32_t small = 6;
    EXPECT_EQ(m_api->dbInfo(db, ASR_INFO_USERS, block, &small), ASR_ERR_BUFFER_SIZE);
    EXPECT_EQ(small, 7u);
    ASSERT_EQ(m_api->dbInfo(db, ASR_INFO_USERS, block, &size), ASR_OK);
    EXPECT_EQ(std::string(block, 7), std::string("GB\0US\0\0", 7));
    m_api->dbClose(db);
}

TEST_F(KitTest, AFileThatIsNotTheKitsIsLeftAlone)
{
    ASSERT_EQ(mkdir((m_loader.Root() + "/Asr1600/Mic1600").c_str(), 0755), 0);
    const std::string path = m_loader.DatabaseFolder() + "/speechkit.db";
    CKitLoader::WriteFile(path, "something else\n");
    ASR_HANDLE db = 0;
    EXPECT_EQ(m_api->dbOpen(CKitLoader::kDatabaseName, &db), ASR_ERR_IO);
    EXPECT_EQ(CKitLoader::ReadFile(path), "something else\n");
}

TEST(KitDatabase, NamesKeepEveryByteThroughTheFile)
{
    CKitDatabase db;
    ASSERT_TRUE(db.Parse(""));
    const std::string odd = "a\tb\\c\nd\re \xE9";  // separators and escapes inside a name
    // Store() has no folder to write to; the records keep the change all the same.
    db.CreateUser(odd);
    db.AttachLanguage(odd, "British English");
    db.CreateContext(odd, "British English", "Isolated Words", odd);
    const speechkit::CKitContext* c = db.FindContext(odd, odd);
    ASSERT_NE(c, nullptr);
    db.SaveWords(c->id, {{"Word", odd, "([L=Eng,C=GB,T=\"Pm(L&H+)\"]r E d)"}});

    CKitDatabase copy;
    ASSERT_TRUE(copy.Parse(db.Serialize()));
    const speechkit::CKitContext* back = copy.FindContext(odd, odd);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->words.size(), 1u);
    EXPECT_EQ(back->words[0].text, odd);
    EXPECT_EQ(back->words[0].transcription, "([L=Eng,C=GB,T=\"Pm(L&H+)\"]r E d)");
    EXPECT_EQ(copy.UserList(), odd + std::string("\0\0", 2));
}

TEST(KitDatabase, ReadingSkipsWhatDoesNotBelong)
{
    struct Case {
        const char* text;
        const char* users;     // UserList without the final terminator, '|' between names
        const char* contexts;
        size_t words;          // of context "Ctx" of user "GB", when it exists
    };
    const Case cases[] = {
        // Records of an undeclared user or context, and broken lines, are dropped.
        {"SPEECHKIT DATABASE 1\nC\tXX\tCtx\tBritish English\tIsolated Words\nU\tGB\n"
         "C\tGB\tCtx\tBritish English\tIsolated Words\nW\tGB\tNone\tWord\tred\t\n"
         "W\tGB\tCtx\tWord\tred\t\nW\tGB\tCtx\tWord\tred\t\nW\tGB\tCtx\tWord\tbad\\q\t\nZ\tx\n\n",
         "GB", "Ctx", 1},
        // Windows line ends and an unknown language.
        {"SPEECHKIT DATABASE 1\r\nU\tGB\r\nL\tGB\tKlingon\r\nC\tGB\tCtx\tBritish English\tIsolated Words\r\n",
         "GB", "Ctx", 0},
        {"SPEECHKIT DATABASE 1\nU\tGB\nU\tGB\nU\t\n", "GB", "", 0},
    };
    for (const auto& c : cases) {
        CKitDatabase db;
        ASSERT_TRUE(db.Parse(c.text)) << c.text;
        std::string users = db.UserList(), contexts = db.ContextList();
        for (std::string* s : {&users, &contexts}) {
            s->pop_back();
            if (!s->empty())
                s->pop_back();
            for (auto& ch : *s)
                if (ch == '\0')
                    ch = '|';
        }
        EXPECT_EQ(users, c.users) << c.text;
        EXPECT_EQ(contexts, c.contexts) << c.text;
        if (const auto* ctx = db.FindContext("GB", "Ctx")) {
            EXPECT_EQ(ctx->words.size(), c.words) << c.text;
        }
        const speechkit::CKitUser* u = db.FindUser("GB");
        ASSERT_NE(u, nullptr);
        EXPECT_TRUE(u->languages.empty() || u->languages[0] == "British English");
    }
    CKitDatabase db;
    EXPECT_FALSE(db.Parse("another file\nU\tGB\n"));
}
