// The report tool's program.
#include <cstdio>

#include "platform/dialogs/Dialogs.h"
#include "report/ConfigApp.h"

CConfigApp theApp;

int main(int argc, char** argv)
{
    if (!DialogsInit()) {
        std::fprintf(stderr, "zelk: no display to show the window on\n");
        return 1;
    }
    const int code = AfxWinMain(argc, argv);
    DialogsShutdown();
    return code;
}
