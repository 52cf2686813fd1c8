#include "platform/ddraw/Com.h"

namespace {

thread_local int t_comCount = 0;

}  // namespace

HRESULT CoInitialize(LPVOID)
{
    return t_comCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (t_comCount > 0)
        --t_comCount;
}
