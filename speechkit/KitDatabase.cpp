#include "speechkit/KitDatabase.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "speechkit/AsrApi.h"

namespace speechkit {

namespace {

const char kHeader[] = "SPEECHKIT DATABASE 1";

std::atomic<uint64_t> g_nextContextId{1};

std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

bool Unescape(const std::string& s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default: return false;
        }
    }
    return true;
}

bool SplitFields(const std::string& line, std::vector<std::string>& fields)
{
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        std::string field;
        if (!Unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start),
                      field))
            return false;
        fields.push_back(field);
        if (tab == std::string::npos)
            return true;
        start = tab + 1;
    }
}

bool MakeFolders(const std::string& folder)
{
    std::string path;
    size_t pos = 0;
    while (pos <= folder.size()) {
        const size_t slash = folder.find('/', pos);
        path = folder.substr(0, slash == std::string::npos ? folder.size() : slash);
        if (!path.empty() && mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadFile(const std::string& path, std::string& text)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    const bool ok = !ferror(f);
    fclose(f);
    return ok;
}

const char kLockName[] = "speechkit.lock";
const char kSessionPrefix[] = "speechkit-";
const char kSessionSuffix[] = ".session";

// Session names become file names: only what the kit itself writes is taken.
bool IsSessionName(const std::string& s)
{
    if (s.empty() || s.size() > 64)
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
    });
}

std::string SessionFile(const std::string& folder, const std::string& session)
{
    return folder + "/" + kSessionPrefix + session + kSessionSuffix;
}

// The folder's lock, held while a change is read, merged and written.
class CFolderLock {
public:
    explicit CFolderLock(const std::string& folder)
        : m_fd(open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~CFolderLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// This process's session in a folder, with its lock held until the process ends. A
// forked child is a process of its own and gets its own session.
struct ProcessSession {
    pid_t pid = 0;
    std::string name;
    int fd = -1;
};

std::string SessionFor(const std::string& folder, bool create)
{
    static std::map<std::string, ProcessSession> s_sessions;
    ProcessSession& s = s_sessions[folder];
    if (s.pid == getpid() && !s.name.empty())
        return s.name;
    if (!create)
        return {};
    // What a parent process held is its own; the copy of its descriptor is let go.
    if (s.fd >= 0)
        close(s.fd);
    s = ProcessSession();
    // Made under the folder's lock, so that no opener takes it for a dead one's meanwhile.
    CFolderLock lock(folder);
    if (!lock.Held())
        return {};
    std::random_device random;
    char name[48];
    snprintf(name, sizeof name, "%d-%08x%08x", static_cast<int>(getpid()), random(), random());
    const int fd = open(SessionFile(folder, name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0)
            close(fd);
        return {};
    }
    s.pid = getpid();
    s.name = name;
    s.fd = fd;
    return s.name;
}

// True while the session's process runs: it holds the lock of its session file.
bool SessionAlive(const std::string& folder, const std::string& session)
{
    if (!IsSessionName(session))
        return false;
    const int fd = open(SessionFile(folder, session).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

}  // namespace

bool CKitDatabase::IsSupportedLanguage(const std::string& language)
{
    return language == "British English" || language == "American English";
}

std::shared_ptr<CKitDatabase> CKitDatabase::Open(const std::string& folder, int* status)
{
    // Open databases by folder; they live as long as someone holds them.
    static std::map<std::string, std::weak_ptr<CKitDatabase>> s_open;
    if (auto it = s_open.find(folder); it != s_open.end())
        if (auto db = it->second.lock(); db && db->m_session == SessionFor(folder, false)) {
            *status = ASR_OK;
            return db;
        }
    if (folder.empty() || !MakeFolders(folder)) {
        *status = ASR_ERR_IO;
        return nullptr;
    }
    auto db = std::make_shared<CKitDatabase>();
    db->m_folder = folder;
    db->m_session = SessionFor(folder, true);
    // The records of processes that are gone go now; this session's stay.
    if (db->m_session.empty() || db->Merge(true) != ASR_OK) {
        *status = ASR_ERR_IO;
        return nullptr;
    }
    s_open[folder] = db;
    *status = ASR_OK;
    return db;
}

bool CKitDatabase::Parse(const std::string& text)
{
    m_users.clear();
    m_contexts.clear();
    size_t pos = 0;
    bool first = true;
    std::string owner;
    std::vector<std::string> f;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first) {
            // Another file by the same name is not ours to read.
            if (line != kHeader)
                return false;
            first = false;
            continue;
        }
        if (line.empty() || !SplitFields(line, f) || f[0].size() != 1)
            continue;
        auto ownUser = [&](const CKitUser& u) { return u.owner == owner && u.name == f[1]; };
        auto ownContext = [&](const CKitContext& c) {
            return c.owner == owner && c.user == f[1] && c.name == f[2];
        };
        switch (f[0][0]) {
        case 'P':
            if (f.size() == 2)
                owner = f[1];
            break;
        case 'U':
            if (f.size() == 2 && !f[1].empty() && std::none_of(m_users.begin(), m_users.end(), ownUser))
                m_users.push_back(CKitUser{owner, f[1], {}, {}});
            break;
        case 'L':
        case 'S':
            if (f.size() == 3) {
                auto it = std::find_if(m_users.begin(), m_users.end(), ownUser);
                if (it == m_users.end() || !IsSupportedLanguage(f[2]))
                    break;
                if (f[0][0] == 'L') {
                    if (std::find(it->languages.begin(), it->languages.end(), f[2]) ==
                        it->languages.end())
                        it->languages.push_back(f[2]);
                } else if (std::find(it->languages.begin(), it->languages.end(), f[2]) !=
                           it->languages.end()) {
                    it->selected = f[2];
                }
            }
            break;
        case 'C':
            if (f.size() == 5 && std::any_of(m_users.begin(), m_users.end(), ownUser) && !f[2].empty() &&
                std::none_of(m_contexts.begin(), m_contexts.end(), ownContext)) {
                CKitContext c;
                c.owner = owner;
                c.id = g_nextContextId++;
                c.user = f[1];
                c.name = f[2];
                c.language = f[3];
                c.type = f[4];
                m_contexts.push_back(c);
            }
            break;
        case 'W':
            if (f.size() == 6 && !f[4].empty()) {
                auto it = std::find_if(m_contexts.begin(), m_contexts.end(), ownContext);
                if (it == m_contexts.end())
                    break;
                const bool dup = std::any_of(it->words.begin(), it->words.end(),
                                             [&](const CKitWord& w) { return w.text == f[4]; });
                if (!dup)
                    it->words.push_back(CKitWord{f[3], f[4], f[5]});
            }
            break;
        default:
            break;
        }
    }
    return !first || text.empty();
}

std::string CKitDatabase::Serialize() const
{
    std::string out = std::string(kHeader) + "\n";
    // Records of no session first (they need no P line), then each session's.
    std::vector<std::string> owners{""};
    for (const auto& u : m_users)
        if (std::find(owners.begin(), owners.end(), u.owner) == owners.end())
            owners.push_back(u.owner);
    for (const auto& owner : owners) {
        if (!owner.empty())
            out += "P\t" + Escape(owner) + "\n";
        for (const auto& u : m_users)
            if (u.owner == owner)
                out += Records(u);
    }
    return out;
}

std::string CKitDatabase::Records(const CKitUser& u) const
{
    std::string out = "U\t" + Escape(u.name) + "\n";
    for (const auto& l : u.languages)
        out += "L\t" + Escape(u.name) + "\t" + Escape(l) + "\n";
    if (!u.selected.empty())
        out += "S\t" + Escape(u.name) + "\t" + Escape(u.selected) + "\n";
    for (const auto& c : m_contexts) {
        if (c.owner != u.owner || c.user != u.name)
            continue;
        out += "C\t" + Escape(c.user) + "\t" + Escape(c.name) + "\t" + Escape(c.language) + "\t" +
               Escape(c.type) + "\n";
        for (const auto& w : c.words)
            out += "W\t" + Escape(c.user) + "\t" + Escape(c.name) + "\t" + Escape(w.wordClass) +
                   "\t" + Escape(w.text) + "\t" + Escape(w.transcription) + "\n";
    }
    return out;
}

int CKitDatabase::Store()
{
    if (m_folder.empty())
        return ASR_ERR_IO;
    return Merge(false);
}

int CKitDatabase::Merge(bool dropDead)
{
    CFolderLock lock(m_folder);
    if (!lock.Held())
        return ASR_ERR_IO;
    const std::string path = m_folder + "/" + FileName();
    CKitDatabase disk;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        std::string text;
        if (!ReadFile(path, text) || !disk.Parse(text))
            return ASR_ERR_IO;
    }
    CKitDatabase merged;
    bool changed = !dropDead;
    if (dropDead) {
        // Opening: this session's records come back, those of live sessions stay, the rest go.
        std::map<std::string, bool> alive{{m_session, true}};
        auto live = [&](const std::string& owner) {
            auto it = alive.find(owner);
            if (it == alive.end())
                it = alive.emplace(owner, SessionAlive(m_folder, owner)).first;
            return it->second;
        };
        m_users.clear();
        m_contexts.clear();
        for (const auto& u : disk.m_users) {
            if (u.owner == m_session)
                m_users.push_back(u);
            else if (live(u.owner))
                merged.m_users.push_back(u);
            else
                changed = true;
        }
        for (const auto& c : disk.m_contexts) {
            if (c.owner == m_session)
                m_contexts.push_back(c);
            else if (live(c.owner))
                merged.m_contexts.push_back(c);
        }
        // Lock files of processes that are gone.
        if (DIR* d = opendir(m_folder.c_str())) {
            const size_t pre = strlen(kSessionPrefix), post = strlen(kSessionSuffix);
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name.size() <= pre + post || name.compare(0, pre, kSessionPrefix) != 0 ||
                    name.compare(name.size() - post, post, kSessionSuffix) != 0)
                    continue;
                const std::string session = name.substr(pre, name.size() - pre - post);
                if (IsSessionName(session) && !live(session))
                    unlink(SessionFile(m_folder, session).c_str());
            }
            closedir(d);
        }
    } else {
        for (const auto& u : disk.m_users)
            if (u.owner != m_session)
                merged.m_users.push_back(u);
        for (const auto& c : disk.m_contexts)
            if (c.owner != m_session)
                merged.m_contexts.push_back(c);
    }
    if (!changed)
        return ASR_OK;
    merged.m_users.insert(merged.m_users.end(), m_users.begin(), m_users.end());
    merged.m_contexts.insert(merged.m_contexts.end(), m_contexts.begin(), m_contexts.end());

    const std::string temp = path + "." + m_session + ".tmp";
    const std::string text = merged.Serialize();
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return ASR_ERR_IO;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            close(fd);
            unlink(temp.c_str());
            return ASR_ERR_IO;
        }
        done += static_cast<size_t>(n);
    }
    const bool synced = fsync(fd) == 0;
    if (close(fd) != 0 || !synced || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return ASR_ERR_IO;
    }
    return ASR_OK;
}

const CKitUser* CKitDatabase::FindUser(const std::string& user) const
{
    for (const auto& u : m_users)
        if (u.owner == m_session && u.name == user)
            return &u;
    return nullptr;
}

const CKitContext* CKitDatabase::FindContext(const std::string& user, const std::string& name) const
{
    for (const auto& c : m_contexts)
        if (c.owner == m_session && c.user == user && c.name == name)
            return &c;
    return nullptr;
}

const CKitContext* CKitDatabase::FindContext(uint64_t id) const
{
    for (const auto& c : m_contexts)
        if (c.owner == m_session && c.id == id)
            return &c;
    return nullptr;
}

int CKitDatabase::CreateUser(const std::string& user)
{
    if (user.empty())
        return ASR_ERR_ARGUMENT;
    if (FindUser(user))
        return ASR_ERR_EXISTS;
    m_users.push_back(CKitUser{m_session, user, {}, {}});
    return Store();
}

int CKitDatabase::DeleteUser(const std::string& user)
{
    auto it = std::find_if(m_users.begin(), m_users.end(),
                           [&](const CKitUser& u) { return u.owner == m_session && u.name == user; });
    if (it == m_users.end())
        return ASR_ERR_NOT_FOUND;
    m_users.erase(it);
    m_contexts.erase(std::remove_if(m_contexts.begin(), m_contexts.end(),
                                    [&](const CKitContext& c) { return c.owner == m_session && c.user == user; }),
                     m_contexts.end());
    return Store();
}

int CKitDatabase::AttachLanguage(const std::string& user, const std::string& language)
{
    auto it = std::find_if(m_users.begin(), m_users.end(),
                           [&](const CKitUser& u) { return u.owner == m_session && u.name == user; });
    if (it == m_users.end())
        return ASR_ERR_NOT_FOUND;
    if (!IsSupportedLanguage(language))
        return ASR_ERR_LANGUAGE;
    if (std::find(it->languages.begin(), it->languages.end(), language) != it->languages.end())
        return ASR_OK;
    it->languages.push_back(language);
    return Store();
}

int CKitDatabase::SelectLanguage(const std::string& user, const std::string& language)
{
    auto it = std::find_if(m_users.begin(), m_users.end(),
                           [&](const CKitUser& u) { return u.owner == m_session && u.name == user; });
    if (it == m_users.end())
        return ASR_ERR_NOT_FOUND;
    if (std::find(it->languages.begin(), it->languages.end(), language) == it->languages.end())
        return ASR_ERR_LANGUAGE;
    it->selected = language;
    return Store();
}

int CKitDatabase::CreateContext(const std::string& user, const std::string& language,
                                const std::string& type, const std::string& name)
{
    const CKitUser* u = FindUser(user);
    if (!u)
        return ASR_ERR_NOT_FOUND;
    if (name.empty() || type != "Isolated Words")
        return ASR_ERR_ARGUMENT;
    if (std::find(u->languages.begin(), u->languages.end(), language) == u->languages.end())
        return ASR_ERR_LANGUAGE;
    if (FindContext(user, name))
        return ASR_ERR_EXISTS;
    CKitContext c;
    c.owner = m_session;
    c.id = g_nextContextId++;
    c.user = user;
    c.name = name;
    c.language = language;
    c.type = type;
    m_contexts.push_back(c);
    return Store();
}

int CKitDatabase::DeleteContext(const std::string& user, const std::string& name)
{
    auto it = std::find_if(m_contexts.begin(), m_contexts.end(), [&](const CKitContext& c) {
        return c.owner == m_session && c.user == user && c.name == name;
    });
    if (it == m_contexts.end())
        return ASR_ERR_NOT_FOUND;
    m_contexts.erase(it);
    return Store();
}

int CKitDatabase::SaveWords(uint64_t contextId, const std::vector<CKitWord>& words)
{
    for (auto& c : m_contexts) {
        if (c.owner == m_session && c.id == contextId) {
            c.words = words;
            return Store();
        }
    }
    return ASR_ERR_NOT_FOUND;
}

std::string CKitDatabase::UserList() const
{
    std::string out;
    for (const auto& u : m_users) {
        if (u.owner != m_session)
            continue;
        out += u.name;
        out += '\0';
    }
    out += '\0';
    return out;
}

std::string CKitDatabase::ContextList() const
{
    std::string out;
    for (const auto& c : m_contexts) {
        if (c.owner != m_session)
            continue;
        out += c.name;
        out += '\0';
    }
    out += '\0';
    return out;
}

}  // namespace speechkit
