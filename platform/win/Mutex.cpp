// Mutexes. A named one lives in two lock files of the user's runtime folder:
// "<name>.lock" is held shared by every process that has the mutex open (taking it
// exclusively first tells whether anyone else does), "<name>.owner" exclusively by
// the process whose thread owns it. The system drops both when a process ends,
// however it ends.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/win/Kernel.h"
#include "platform/win/KernelObject.h"

using namespace winkernel;

namespace {

DWORD CallerThreadId()
{
    return DWORD(syscall(SYS_gettid));
}

class CMutexObject;

// Live mutexes, so that those of a thread that ends become abandoned. Under WaitLock().
std::vector<CMutexObject*>& LiveMutexes()
{
    static std::vector<CMutexObject*>* s_live = new std::vector<CMutexObject*>;
    return *s_live;
}

struct CNamedMutexes {
    std::mutex lock;
    std::unordered_map<std::string, std::weak_ptr<CMutexObject>> byName;
};

CNamedMutexes& NamedMutexes()
{
    static CNamedMutexes* s_named = new CNamedMutexes;
    return *s_named;
}

class CMutexObject : public CKernelObject {
public:
    CMutexObject(std::string name, int existFd, int ownerFd)
        : CKernelObject(ObjectKind::Mutex), m_name(std::move(name)), m_existFd(existFd), m_ownerFd(ownerFd)
    {
        std::lock_guard<std::mutex> guard(WaitLock());
        LiveMutexes().push_back(this);
    }
    ~CMutexObject() override
    {
        {
            std::lock_guard<std::mutex> guard(WaitLock());
            auto& live = LiveMutexes();
            for (size_t i = 0; i < live.size(); ++i)
                if (live[i] == this) {
                    live[i] = live.back();
                    live.pop_back();
                    break;
                }
        }
        // Closing the files drops this process's locks.
        if (m_ownerFd >= 0)
            close(m_ownerFd);
        if (m_existFd >= 0)
            close(m_existFd);
        if (!m_name.empty()) {
            CNamedMutexes& named = NamedMutexes();
            std::lock_guard<std::mutex> guard(named.lock);
            auto it = named.byName.find(m_name);
            if (it != named.byName.end() && it->second.expired())
                named.byName.erase(it);
        }
    }

    bool IsWaitable() const override { return true; }
    bool NeedsPolling() const override { return m_ownerFd >= 0; }

    bool TryAcquire(const WaitContext& wait, bool& abandoned) override
    {
        abandoned = false;
        if (m_count > 0) {
            if (m_owner != wait.threadId)
                return false;
            ++m_count;
            return true;
        }
        if (m_ownerFd >= 0 && flock(m_ownerFd, LOCK_EX | LOCK_NB) != 0)
            return false;
        m_owner = wait.threadId;
        m_count = 1;
        abandoned = m_abandoned;
        m_abandoned = false;
        return true;
    }
    void UndoAcquire(const WaitContext&) override
    {
        if (m_count > 0 && --m_count == 0)
            Disown();
    }

    // Under WaitLock().
    void Disown()
    {
        m_owner = 0;
        m_count = 0;
        if (m_ownerFd >= 0)
            flock(m_ownerFd, LOCK_UN);
    }

    std::string m_name;
    int m_existFd;
    int m_ownerFd;
    DWORD m_owner = 0;
    unsigned m_count = 0;
    bool m_abandoned = false;
};

bool IsPrivateFolder(const std::string& folder)
{
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// The user's own folder for lock files: under $XDG_RUNTIME_DIR, or else a folder
// of the temporary folder that only this user can enter (one planted by someone
// else is refused).
std::string LockFolder()
{
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        struct stat info;
        if (stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()) {
            std::string folder = std::string(runtime) + "/tovi";
            mkdir(folder.c_str(), 0700);
            if (IsPrivateFolder(folder))
                return folder;
        }
    }
    const char* temp = getenv("TMPDIR");
    std::string base = (temp && temp[0] == '/') ? temp : "/tmp";
    std::string folder = base + "/tovi-" + std::to_string(geteuid());
    mkdir(folder.c_str(), 0700);
    if (IsPrivateFolder(folder))
        return folder;
    return std::string();
}

// Mutex names may hold any character; file names keep the safe ones and code the rest.
std::string LockFileStem(const std::string& name)
{
    std::string stem = "mutex-";
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
            c == '.') {
            stem += char(c);
        } else {
            char code[4];
            snprintf(code, sizeof code, "%%%02X", c);
            stem += code;
        }
    }
    if (stem.size() > 180) {
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : name)
            hash = (hash ^ c) * 1099511628211ull;
        char tail[24];
        snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(hash));
        stem = stem.substr(0, 160) + tail;
    }
    return stem;
}

bool OpenLockFiles(const std::string& name, int& existFd, int& ownerFd)
{
    existFd = ownerFd = -1;
    std::string folder = LockFolder();
    if (folder.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    std::string stem = folder + "/" + LockFileStem(name);
    existFd = open((stem + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (existFd >= 0)
        ownerFd = open((stem + ".owner").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (existFd < 0 || ownerFd < 0) {
        SetLastError(ErrorFromErrno(errno));
        if (existFd >= 0)
            close(existFd);
        existFd = -1;
        return false;
    }
    return true;
}

// Another process holds the presence lock exclusively only while it creates the
// mutex; wait a little for it to step down to shared.
void TakePresence(int existFd)
{
    for (int attempt = 0; attempt < 2000; ++attempt) {
        if (flock(existFd, LOCK_SH | LOCK_NB) == 0)
            return;
        usleep(1000);
    }
}

std::shared_ptr<CMutexObject> MutexFromHandle(HANDLE handle)
{
    return LookupHandleAs<CMutexObject>(handle, ObjectKind::Mutex);
}

}  // namespace

void winkernel::AbandonMutexesOf(DWORD threadId)
{
    for (CMutexObject* mutex : LiveMutexes())
        if (mutex->m_count > 0 && mutex->m_owner == threadId) {
            mutex->Disown();
            mutex->m_abandoned = true;
        }
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name)
{
    if (!name || !*name) {
        auto mutex = std::make_shared<CMutexObject>(std::string(), -1, -1);
        if (initialOwner) {
            std::lock_guard<std::mutex> guard(WaitLock());
            mutex->m_owner = CallerThreadId();
            mutex->m_count = 1;
        }
        SetLastError(ERROR_SUCCESS);
        return AddHandle(mutex);
    }

    CNamedMutexes& named = NamedMutexes();
    std::lock_guard<std::mutex> guard(named.lock);
    // Opened before in this process: the same mutex, and it existed. The initial
    // owner is then ignored, as on Windows.
    if (std::shared_ptr<CMutexObject> existing = named.byName[name].lock()) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return AddHandle(existing);
    }
    int existFd, ownerFd;
    if (!OpenLockFiles(name, existFd, ownerFd))
        return nullptr;
    bool existed = true;
    bool owned = false;
    if (flock(existFd, LOCK_EX | LOCK_NB) == 0) {
        // Nobody else has it open; while the presence lock is exclusive nobody can
        // own it either.
        existed = false;
        if (initialOwner)
            owned = flock(ownerFd, LOCK_EX | LOCK_NB) == 0;
        flock(existFd, LOCK_SH);
    } else {
        TakePresence(existFd);
    }
    auto mutex = std::make_shared<CMutexObject>(name, existFd, ownerFd);
    if (owned) {
        std::lock_guard<std::mutex> waitGuard(WaitLock());
        mutex->m_owner = CallerThreadId();
        mutex->m_count = 1;
    }
    named.byName[name] = mutex;
    HANDLE handle = AddHandle(mutex);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CNamedMutexes& named = NamedMutexes();
    std::lock_guard<std::mutex> guard(named.lock);
    if (std::shared_ptr<CMutexObject> existing = named.byName[name].lock())
        return AddHandle(existing);
    int existFd, ownerFd;
    if (!OpenLockFiles(name, existFd, ownerFd))
        return nullptr;
    if (flock(existFd, LOCK_EX | LOCK_NB) == 0) {
        // Nobody has it open: it does not exist.
        close(ownerFd);
        close(existFd);
        named.byName.erase(name);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    TakePresence(existFd);
    auto mutex = std::make_shared<CMutexObject>(name, existFd, ownerFd);
    named.byName[name] = mutex;
    return AddHandle(mutex);
}

BOOL ReleaseMutex(HANDLE handle)
{
    std::shared_ptr<CMutexObject> mutex = MutexFromHandle(handle);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(WaitLock());
    if (mutex->m_count == 0 || mutex->m_owner != CallerThreadId()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--mutex->m_count == 0)
        mutex->Disown();
    WaitChanged().notify_all();
    return TRUE;
}
