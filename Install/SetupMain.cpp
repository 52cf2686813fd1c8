// The installer's program.
#include <cstdio>

#include "Install/SetupApp.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/win/Process.h"

CSetupApp theApp;

int main(int argc, char** argv)
{
    // Before any thread starts: a kill during the copy must roll it back.
    SetConsoleCtrlHandler(&CSetupApp::OnStopRequest, TRUE);
    if (!DialogsInit()) {
        std::fprintf(stderr, "setup: no display to show the window on\n");
        return 1;
    }
    const int code = AfxWinMain(argc, argv);
    DialogsShutdown();
    return code;
}
