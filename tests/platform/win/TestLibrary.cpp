// A library loaded by name in the module tests: one entry point exported by name,
// others only through the ordinal table.
#include "platform/win/Module.h"

extern "C" __attribute__((visibility("default"))) int TestAdd(int a, int b)
{
    return a + b;
}

// Through void (*)(), which converts to and from any function pointer without warning.
template <class F>
FARPROC AsProc(F function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

static int TestTimes(int a, int b)
{
    return a * b;
}

extern "C" __attribute__((visibility("default"))) const ORDINAL_EXPORT WinOrdinalExports[] = {
    {1, "TestAdd", AsProc(&TestAdd)},
    {5, "TestTimes", AsProc(&TestTimes)},
    {0, nullptr, nullptr},
};
