#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sys/Machine.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/KernelObject.h"

namespace {

const BYTE kSidRevision = 1;
const BYTE kMaxSubAuthorities = 15;

// A SID as Windows lays it out: revision, count, 6-byte authority (big-endian), then
// the sub-authorities.
std::vector<BYTE> MakeSid(const BYTE authority[6], const std::vector<DWORD>& subAuthorities)
{
    std::vector<BYTE> sid(8 + 4 * subAuthorities.size());
    sid[0] = kSidRevision;
    sid[1] = BYTE(subAuthorities.size());
    std::memcpy(&sid[2], authority, 6);
    for (size_t i = 0; i < subAuthorities.size(); ++i)
        std::memcpy(&sid[8 + 4 * i], &subAuthorities[i], 4);
    return sid;
}

size_t SidLength(PSID sid)
{
    return 8 + 4 * size_t(static_cast<const BYTE*>(sid)[1]);
}

// The groups, fixed when the token is opened.
class CTokenObject : public winkernel::CKernelObject {
public:
    explicit CTokenObject(bool administrator) : CKernelObject(winkernel::ObjectKind::Token)
    {
        const BYTE world[6] = {0, 0, 0, 0, 0, 1};
        const BYTE nt[6] = {0, 0, 0, 0, 0, 5};
        m_groups.push_back(MakeSid(world, {SECURITY_WORLD_RID}));
        m_groups.push_back(MakeSid(nt, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS}));
        if (administrator)
            m_groups.push_back(MakeSid(nt, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}));
    }
    const std::vector<std::vector<BYTE>>& Groups() const { return m_groups; }

private:
    std::vector<std::vector<BYTE>> m_groups;
};

}  // namespace

BOOL OpenProcessToken(HANDLE process, DWORD, HANDLE* token)
{
    if (!token) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *token = nullptr;
    if (process != GetCurrentProcess()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    *token = winkernel::AddHandle(std::make_shared<CTokenObject>(sys::Machine().IsAdministrator()));
    return TRUE;
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind, LPVOID buffer, DWORD size, PDWORD needed)
{
    auto object = winkernel::LookupHandleAs<CTokenObject>(token, winkernel::ObjectKind::Token);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (kind != TokenGroups) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto& groups = object->Groups();
    size_t header = offsetof(TOKEN_GROUPS, Groups) + groups.size() * sizeof(SID_AND_ATTRIBUTES);
    size_t total = header;
    for (const auto& sid : groups)
        total += sid.size();
    if (needed)
        *needed = DWORD(total);
    if (!buffer || size < total) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    BYTE* bytes = static_cast<BYTE*>(buffer);
    auto* list = static_cast<TOKEN_GROUPS*>(buffer);
    list->GroupCount = DWORD(groups.size());
    size_t at = header;
    SID_AND_ATTRIBUTES* entries = list->Groups;
    for (size_t i = 0; i < groups.size(); ++i) {
        std::memcpy(bytes + at, groups[i].data(), groups[i].size());
        entries[i].Sid = bytes + at;
        entries[i].Attributes = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;
        at += groups[i].size();
    }
    return TRUE;
}

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount, DWORD sub0, DWORD sub1,
                              DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid)
{
    if (!authority || !sid || subAuthorityCount > 8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD all[8] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
    std::vector<DWORD> subs(all, all + subAuthorityCount);
    std::vector<BYTE> bytes = MakeSid(authority->Value, subs);
    BYTE* copy = new BYTE[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    *sid = copy;
    return TRUE;
}

PVOID FreeSid(PSID sid)
{
    delete[] static_cast<BYTE*>(sid);
    return nullptr;
}

BOOL IsValidSid(PSID sid)
{
    if (!sid)
        return FALSE;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return bytes[0] == kSidRevision && bytes[1] <= kMaxSubAuthorities;
}

BOOL EqualSid(PSID a, PSID b)
{
    if (!IsValidSid(a) || !IsValidSid(b)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    size_t length = SidLength(a);
    return length == SidLength(b) && std::memcmp(a, b, length) == 0;
}
