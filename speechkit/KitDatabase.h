// The kit's speech database: users, the languages attached to them, and their contexts
// (named lists of words with optional transcriptions).
//
// On disk a database is one folder (named in the kit's ini file) holding one text file,
// "speechkit.db", rewritten whole after every change (a temporary file, then renamed over
// the old one, so that a crash leaves the old or the new file, never half of one):
//
//     SPEECHKIT DATABASE 1
//     P <tab> session                                  (the records below are its own)
//     U <tab> user
//     L <tab> user <tab> language                      (attached)
//     S <tab> user <tab> language                      (selected)
//     C <tab> user <tab> context <tab> language <tab> type
//     W <tab> user <tab> context <tab> class <tab> word <tab> transcription
//
// One record a line, ended by LF. Inside a field a backslash, a tab, a CR and an LF are
// written as \\, \t, \r and \n. Names are kept byte for byte (Windows-1252); they never
// become file names. Lines that do not parse, and records whose user or context is not
// declared above them, are skipped on reading.
//
// Several processes may use one folder at once (the program and a tool), and a process may
// die in the middle of a turn. Each process is a session of its own: it sees and changes
// only its records, and it holds a lock on the file "speechkit-<session>.session" of the
// folder for as long as it runs. Every change is read, merged and written under the lock
// file "speechkit.lock", so that no session writes over another's records. Opening the
// database drops the records of sessions whose lock is free (their process is gone) and
// those before any P line (written by no session).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace speechkit {

struct CKitWord {
    std::string wordClass;
    std::string text;
    std::string transcription;
};

struct CKitContext {
    std::string owner;  // session
    uint64_t id = 0;  // unique for the life of the process; a recreated context gets a new one
    std::string user, name, language, type;
    std::vector<CKitWord> words;
};

struct CKitUser {
    std::string owner;  // session
    std::string name;
    std::vector<std::string> languages;
    std::string selected;
};

class CKitDatabase {
public:
    // The database in a folder, shared by every open of the same folder in the process.
    // Creates the folder when missing. Status ASR_* on failure.
    static std::shared_ptr<CKitDatabase> Open(const std::string& folder, int* status);

    // Text of the file to the records of every session, and back.
    bool Parse(const std::string& text);
    std::string Serialize() const;
    // The session whose records this database shows and changes ("" for none).
    const std::string& Session() const { return m_session; }

    int CreateUser(const std::string& user);
    int DeleteUser(const std::string& user);
    int AttachLanguage(const std::string& user, const std::string& language);
    int SelectLanguage(const std::string& user, const std::string& language);
    int CreateContext(const std::string& user, const std::string& language,
                      const std::string& type, const std::string& name);
    int DeleteContext(const std::string& user, const std::string& name);
    // Replaces the words of a context that still exists (same id).
    int SaveWords(uint64_t contextId, const std::vector<CKitWord>& words);

    const CKitUser* FindUser(const std::string& user) const;
    const CKitContext* FindContext(const std::string& user, const std::string& name) const;
    const CKitContext* FindContext(uint64_t id) const;

    // Names as the information call returns them: each NUL-terminated, then an empty one.
    std::string UserList() const;
    std::string ContextList() const;

    const std::string& Folder() const { return m_folder; }
    static bool IsSupportedLanguage(const std::string& language);
    static const char* FileName() { return "speechkit.db"; }

private:
    int Store();  // writes the file; ASR_OK or ASR_ERR_IO (the records keep the change)
    // Under the folder's lock: the file's records of other sessions, then this one's.
    int Merge(bool dropDead);
    std::string Records(const CKitUser& user) const;  // the user's lines and its contexts'

    std::string m_folder;
    std::string m_session;
    std::vector<CKitUser> m_users;
    std::vector<CKitContext> m_contexts;
};

}  // namespace speechkit
