#include "app/ScreenTable.h"

#include <map>

#include "platform/win/Crt.h"

namespace {

struct NoCaseLess {
    bool operator()(const CString& a, const CString& b) const { return _stricmp(a, b) < 0; }
};

std::map<CString, PFN_MAKESCREEN, NoCaseLess>& Makers()
{
    static std::map<CString, PFN_MAKESCREEN, NoCaseLess> makers;
    return makers;
}

ScreenClassHooks s_hooks = {};

}  // namespace

void RegisterScreenClass(CString key, PFN_MAKESCREEN maker)
{
    if (maker)
        Makers()[key] = maker;
    else
        Makers().erase(key);
}

PFN_MAKESCREEN FindScreenClass(CString key)
{
    const auto found = Makers().find(key);
    return found == Makers().end() ? nullptr : found->second;
}

CScreen* MakeScreen(CString key, CScreen* owner, int kind, CString name, CString text)
{
    const PFN_MAKESCREEN maker = FindScreenClass(key);
    return maker ? maker(owner, kind, name, text) : nullptr;
}

void SetScreenClassHooks(const ScreenClassHooks* hooks)
{
    s_hooks = hooks ? *hooks : ScreenClassHooks{};
}

const ScreenClassHooks& GetScreenClassHooks()
{
    return s_hooks;
}

void ClearScreenClasses()
{
    Makers().clear();
    s_hooks = ScreenClassHooks{};
}
