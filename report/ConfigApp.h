// The report tool's application: one copy at a time, the "conf" association, and the main
// dialog run modally with the report named on the command line.
#pragma once

#include "platform/mfc/WinApp.h"

// Names the start-up uses.
inline constexpr char kReportExtension[] = "conf";
inline constexpr char kReportTypeName[] = "Zelk Configuration";
inline constexpr char kMutexName[] = "ZELK_APPLICATION";

class CConfigApp : public CWinApp {
public:
    CConfigApp();
    // Always FALSE: the program ends when the dialog closes.
    BOOL InitInstance() override;
    // False when another copy holds the mutex (the handle just made is closed then).
    bool IsFirstInstance(LPCSTR mutexName);
};
