// The program tovi: the application object and the entry that runs it.
#include "app/Tovi.h"
#include "tovi/ProgramHooks.h"

CTovi g_theApp;

int main(int argc, char** argv)
{
    InstallProgramHooks();
    return AfxWinMain(argc, argv);
}
