// The class library's blocking socket. Its calls block the calling thread as far as the
// caller can tell, but they wait in short slices; between two slices the thread's queue is
// looked at through the layer's message wait (which also handles messages sent to the
// thread from others and the dialog layer's toolkit events) and, when a message waits
// there, OnMessagePending decides what to do with it. The class's own
// OnMessagePending dispatches paint messages only: input and everything else stays queued
// for the caller's message loop. CancelBlockingCall, from OnMessagePending, makes the call
// fail with WSAEINTR.
#pragma once

#include <atomic>

#include "platform/mfc/Object.h"
#include "platform/sys/WinSock.h"

#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20

// Starts the socket library for the process (once, version 1.1); FALSE when it cannot.
BOOL AfxSocketInit(WSADATA* data = nullptr);

class CSocket : public CObject {
    DECLARE_DYNAMIC(CSocket)

public:
    CSocket();
    ~CSocket() override;
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    // A stream socket bound to the port (0: any) of the address (null: any). The socket's
    // events are always all of them here.
    BOOL Create(UINT port = 0, int type = SOCK_STREAM,
                long events = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
                LPCSTR address = nullptr);
    // The host is a dotted address or a name to look up.
    virtual BOOL Connect(LPCSTR host, UINT port);
    // Returns once every byte is sent, or SOCKET_ERROR.
    virtual int Send(const void* data, int length, int flags = 0);
    // Returns what arrived (at least one byte), 0 when the peer closed, or SOCKET_ERROR;
    // the socket's receive time-out (SO_RCVTIMEO) bounds the wait.
    virtual int Receive(void* data, int length, int flags = 0);
    virtual void Close();

    BOOL SetSockOpt(int option, const void* value, int length, int level = SOL_SOCKET);
    BOOL GetSockOpt(int option, void* value, int* length, int level = SOL_SOCKET);

    BOOL IsBlocking() const { return m_blocking ? TRUE : FALSE; }
    void CancelBlockingCall();
    static int GetLastError() { return WSAGetLastError(); }

    SOCKET m_hSocket;

protected:
    // The result asks for idle processing, which this layer has none of.
    virtual BOOL OnMessagePending();

private:
    BOOL WaitReady(bool forReading, DWORD timeOut);

    std::atomic<bool> m_blocking;
    std::atomic<bool> m_cancelled;
};
