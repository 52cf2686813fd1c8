// The POSIX side of the sockets: IPv4 stream sockets on file descriptors. Only the
// Windows-shaped calls of WinSock.cpp and Socket.cpp use it; results that fail carry a
// Windows Sockets error number (WinSockErrors.h). Addresses and ports are in network order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sysnet {

// A blocking socket with close-on-exec, or -1.
int Create(int& error);
void Close(int fd);
bool Bind(int fd, uint32_t address, uint16_t port, int& error);
// 1 connected, 0 still under way (only when 'async': the attempt goes on while the caller
// waits for the socket to become writable, then FinishConnect tells the outcome), -1 failed.
int Connect(int fd, uint32_t address, uint16_t port, bool async, int& error);
bool FinishConnect(int fd, int& error);
// Byte counts, or -1. 'dontWait' makes this one call non-blocking (WSAEWOULDBLOCK).
long Send(int fd, const void* data, size_t size, bool dontWait, int& error);
long Receive(int fd, void* data, size_t size, bool peek, bool dontWait, int& error);
// Waits up to 'milliseconds' for the socket to become readable or writable (or to fail,
// which counts as ready so that the next call reports it). 1 ready, 0 not yet, -1 error.
int Wait(int fd, bool forReading, int milliseconds, int& error);
// The kernel's own receive time-out of a blocking socket; 0 waits for ever.
bool SetReceiveTimeOut(int fd, unsigned milliseconds, int& error);
// Small sends go out at once instead of waiting for the peer's acknowledgement.
bool SetNoDelay(int fd, bool on, int& error);
bool GetNoDelay(int fd, bool& on, int& error);

bool HostName(std::string& name, int& error);
// IPv4 addresses of a host name or of a dotted address, in the resolver's order.
bool Resolve(const std::string& name, std::string& canonicalName, std::vector<uint32_t>& addresses,
             int& error);

}  // namespace sysnet
