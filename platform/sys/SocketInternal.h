// What the waiting socket class needs of the table of sockets behind WinSock.cpp.
#pragma once

#include "platform/sys/WinSock.h"

namespace sysnet {

// The descriptor behind a socket of the table, or -1 (WSAENOTSOCK set).
int DescriptorOf(SOCKET s);
// The receive time-out last set on the socket, in milliseconds; 0 when none.
DWORD ReceiveTimeOutOf(SOCKET s);
// WSANOTINITIALISED set and false when no WSAStartup is in force.
bool CheckStarted();

}  // namespace sysnet
