// The installer's program.
#include <cstdio>

#include "Install/SetupApp.h"
#include "platform/dialogs/Dialogs.h"

CSetupApp theApp;

int main(int argc, char** argv)
{
    if (!DialogsInit()) {
        std::fprintf(stderr, "setup: no display to show the window on\n");
        return 1;
    }
    const int code = AfxWinMain(argc, argv);
    DialogsShutdown();
    return code;
}
