// TCP sockets whose events arrive as window messages, the way the game's network code expects the
// window system to deliver them: non-blocking, close-on-exec, no SIGPIPE. PeekMessage polls every open
// socket (never blocking) and posts its events to the socket's window as the socket's message, with
// the socket's id in wparam and the event (low word) and an error number (high word) in lparam.
//
// - Connect: posted once when a connect completes, also when it fails (the error then says why).
// - Read: posted while data waits, at most one at a time; the next comes after SocketRecv was called.
// - Close: posted once when the peer closed the connection or it failed.
// - Sends are never partial for the caller: what the kernel does not take at once is kept and written
//   as the socket allows.
// Socket ids are never reused within a run, so an event still queued for a closed socket names no open
// socket and its handler can drop it; closing a socket drops nothing else.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/messages.h"

namespace plat {

constexpr uint32_t kSocketRead = 1;
constexpr uint32_t kSocketWrite = 2;
constexpr uint32_t kSocketAccept = 8;
constexpr uint32_t kSocketConnect = 16;
constexpr uint32_t kSocketClose = 32;

using SocketId = uint32_t; // 0: none

// Starts a connect to a dotted IPv4 address (no name lookup). 0 when the address is not dotted IPv4 or
// no socket could be made (*error: the errno, or EINVAL for a bad address).
SocketId TcpConnect(const char *ipv4, uint16_t port, Hwnd window, uint32_t message, int *error);
// Queues all of `data`; false when the socket is not open or has failed.
bool SocketSend(SocketId socket, const void *data, size_t size);
// Reads what is there without waiting: the count read, 0 when nothing is there now (or size is 0), -1
// when the connection ended or failed. Allows the next read event.
long SocketRecv(SocketId socket, void *data, size_t size);
// Closes the socket; its events still queued are dropped by their handler (the id names no open socket).
void SocketClose(SocketId socket);
bool SocketIsOpen(SocketId socket);
// Bytes kept for sending that the kernel has not taken yet.
size_t SocketPending(SocketId socket);
// A connection's read event (and the kernel's wake-up of a waiting poll) comes only once at least
// `bytes` wait, or the connection ended; 1 is the usual. A reader that knows how much it still needs
// sleeps through the pieces before. false when the socket is not open.
bool SocketSetReadLow(SocketId socket, size_t bytes);

// True for a dotted IPv4 address ("127.0.0.2"); never a name lookup.
bool IsDottedIpv4(const char *text);

// Polls every open socket once without waiting and posts their events (PeekMessage calls it).
void SocketsPump();
// The same, waiting up to timeoutMs (real time) for an event when none is ready; returns the number of
// events posted.
int SocketsWait(int timeoutMs);

// A TCP listener bound to a dotted IPv4 address ("0.0.0.0": any) and port, with SO_REUSEADDR and the
// given backlog. An accept event is posted while a connection waits (one at a time; the next after
// TcpAccept). 0 with *error when the address is bad or bind or listen fails.
SocketId TcpListen(const char *ipv4, uint16_t port, int backlog, Hwnd window, uint32_t message, int *error);
// Takes one waiting connection of a listener: a connected socket whose events go to `window` as
// `message`, or 0 when none waits.
SocketId TcpAccept(SocketId listener, Hwnd window, uint32_t message);

// A UDP socket bound to a dotted IPv4 address and port (port 0: none chosen yet, for a send-only
// socket; SO_REUSEADDR so several copies on one machine share a port; broadcasting allowed). A read
// event is posted while a datagram waits (one at a time; the next after UdpRecv).
SocketId UdpOpen(const char *ipv4, uint16_t port, Hwnd window, uint32_t message, int *error);
// Sends one datagram; false when it could not be sent.
bool UdpSendTo(SocketId socket, const char *ipv4, uint16_t port, const void *data, size_t size);
// Reads one queued datagram without waiting: its full length (it may be longer than `size`; only
// `size` bytes are kept), 0 when none waits (or it was empty), -1 on error. Allows the next read event.
long UdpRecv(SocketId socket, void *data, size_t size);

// The local address and port a socket is bound to (a connection: the address the peer reached us
// on), as dotted text; false when the socket is not open.
bool SocketLocalAddress(SocketId socket, char *ipv4, size_t size, uint16_t *port);

// Extracts the parts of a socket message's lparam.
constexpr uint32_t SocketEvent(LParam l) { return static_cast<uint32_t>(l) & 0xFFFF; }
constexpr int SocketError(LParam l) { return static_cast<int>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }

} // namespace plat
