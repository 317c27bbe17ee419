/*
 * Keeps non-blocking IPv4 TCP and UDP sockets in a table keyed by id and reports their readiness
 * to a window as posted messages, with the socket id in wparam. Data to send is appended to a
 * per-socket buffer and pushed to the kernel as far as it will take it, the rest on later rounds.
 * PollRound, run without waiting by SocketsPump or with a timeout by SocketsWait, polls each
 * socket that still wants something and posts connect, read, accept or close events. A read or
 * accept event is posted once and not again until the program calls the matching receive or
 * accept.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "platform/message_queue.h"

namespace plat {

namespace {

enum class Kind { kStream, kListener, kDatagram };

// connecting holds until a poll round reports the connect; failed stops all further sending;
// readPosted and closePosted stop the same event from being posted on every round.
struct Sock {
    int fd = -1;
    Kind kind = Kind::kStream;
    Hwnd window = 0;
    uint32_t message = 0;
    bool connecting = true;
    bool failed = false;
    bool readPosted = false;
    bool closePosted = false;
    int readLow = 1; // SO_RCVLOWAT
    std::string out; // bytes the kernel has not taken yet
};

std::map<SocketId, Sock> s_sockets;
// Ids start at 1 and only grow, so 0 is free to mean failure from every opener.
SocketId s_nextId = 1;
// A poll round's lists, kept from round to round for their storage (the socket table is used from the
// main thread only).
std::vector<pollfd> s_pollFds;
std::vector<SocketId> s_pollIds;

Sock *Find(SocketId id) {
    auto it = s_sockets.find(id);
    return it == s_sockets.end() ? nullptr : &it->second;
}

void Post(SocketId id, Sock &s, uint32_t event, int error) {
    // The error goes into the high 16 bits and the event into the low ones: error 111 with event e
    // gives (111 << 16) | e.
    const auto lparam = static_cast<LParam>((static_cast<uint32_t>(error & 0xFFFF) << 16) | event);
    PostMessage(s.window, s.message, id, lparam);
}

void PostClose(SocketId id, Sock &s, int error) {
    if (s.closePosted) return;
    // Only the first close is posted; marking the socket failed also stops Flush and SocketSend.
    s.closePosted = true;
    s.failed = true;
    Post(id, s, kSocketClose, error);
}

void Flush(SocketId id, Sock &s) {
    while (!s.out.empty() && !s.failed) {
        // MSG_NOSIGNAL turns a send to a reset peer into an EPIPE failure instead of a SIGPIPE.
        const ssize_t n = ::send(s.fd, s.out.data(), s.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            // After a partial send, the rest stays at the front of the buffer for the next
            // writable round.
            s.out.erase(0, static_cast<size_t>(n));
            continue;
        }
        // A full kernel buffer leaves the bytes queued, and POLLOUT in a later round resumes.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        // Any other failure closes with its errno, and a send that takes zero bytes closes with 0.
        PostClose(id, s, n < 0 ? errno : 0);
    }
}

// One poll round over every open socket; returns the events posted. Every message peek runs a round
// while a socket is open.
int PollRound(int timeoutMs) {
    std::vector<pollfd> &fds = s_pollFds;
    std::vector<SocketId> &ids = s_pollIds;
    fds.clear();
    ids.clear();
    for (auto &[id, s] : s_sockets) {
        // A socket that has posted its close and has nothing left to send drops out of the poll.
        if (s.closePosted && s.out.empty()) continue;
        short want = 0;
        // Listeners and datagram sockets want POLLIN until their event is posted; streams want
        // POLLOUT while connecting or holding unsent bytes, and POLLIN once connected until a read
        // or close is posted.
        if (s.kind != Kind::kStream) {
            if (!s.readPosted) want = POLLIN;
        } else if (s.connecting || !s.out.empty())
            want |= POLLOUT;
        if (!s.connecting && !s.readPosted && !s.closePosted) want |= POLLIN;
        if (want == 0) continue;
        fds.push_back(pollfd{s.fd, want, 0});
        ids.push_back(id);
    }
    if (fds.empty()) {
        // With nothing to poll, a poll on no descriptors serves as a plain sleep for the timeout.
        if (timeoutMs > 0) ::poll(nullptr, 0, timeoutMs);
        return 0;
    }
    // A timeout or a poll error posts nothing this round.
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return 0;
    int posted = 0;
    for (size_t i = 0; i < fds.size(); ++i) {
        Sock *s = Find(ids[i]);
        const short got = fds[i].revents;
        if (s == nullptr || got == 0) continue;
        if (s->kind != Kind::kStream) {
            if ((got & POLLIN) != 0 && !s->readPosted) {
                s->readPosted = true;
                Post(ids[i], *s, s->kind == Kind::kListener ? kSocketAccept : kSocketRead, 0);
                ++posted;
            }
            continue;
        }
        if (s->connecting) {
            if ((got & (POLLOUT | POLLERR | POLLHUP)) == 0) continue;
            // SO_ERROR holds the outcome of the non-blocking connect: 0 on success, otherwise the
            // errno it failed with.
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(s->fd, SOL_SOCKET, SO_ERROR, &err, &len);
            s->connecting = false;
            if (err != 0) s->failed = s->closePosted = true; // a failed connect is reported as such only
            Post(ids[i], *s, kSocketConnect, err);
            ++posted;
            continue;
        }
        if ((got & POLLOUT) != 0) Flush(ids[i], *s);
        if ((got & (POLLIN | POLLHUP | POLLERR)) != 0 && !s->readPosted && !s->closePosted) {
            char peek;
            // A one-byte MSG_PEEK tells waiting data (n > 0) from an orderly shutdown (n == 0)
            // without consuming anything, so the program's own receive still gets every byte.
            const ssize_t n = ::recv(s->fd, &peek, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n > 0) {
                s->readPosted = true;
                Post(ids[i], *s, kSocketRead, 0);
                ++posted;
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                // A shutdown or a hard error becomes a close event, but an interrupted or empty
                // peek waits for the next round.
                PostClose(ids[i], *s, n == 0 ? 0 : errno);
                ++posted;
            }
        }
    }
    return posted;
}

} // namespace

bool IsDottedIpv4(const char *text) {
    in_addr probe{};
    return text != nullptr && ::inet_pton(AF_INET, text, &probe) == 1;
}

SocketId TcpConnect(const char *ipv4, uint16_t port, Hwnd window, uint32_t message, int *error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Only dotted IPv4 text is accepted; anything else fails with EINVAL and no name is looked up.
    if (ipv4 == nullptr || ::inet_pton(AF_INET, ipv4, &addr.sin_addr) != 1) {
        if (error) *error = EINVAL;
        return 0;
    }
    // SIGPIPE is ignored for the whole process, so writes to a closed peer fail instead of killing
    // it.
    std::signal(SIGPIPE, SIG_IGN);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = errno;
        return 0;
    }
    // TCP_NODELAY sends small writes at once rather than holding them to combine with later ones.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const SocketId id = s_nextId++;
    Sock &s = s_sockets[id];
    s.fd = fd;
    s.window = window;
    s.message = message;
    // On a non-blocking socket connect normally gives EINPROGRESS; any other failure removes the
    // table entry and returns 0.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        const int err = errno;
        ::close(fd);
        s_sockets.erase(id);
        if (error) *error = err;
        return 0;
    }
    // Completion (at once or later) is reported by the next poll, as a connect event.
    if (error) *error = 0;
    return id;
}

namespace {

bool ParseAddress(const char *ipv4, uint16_t port, sockaddr_in *addr) {
    *addr = sockaddr_in{};
    addr->sin_family = AF_INET;
    addr->sin_port = htons(port);
    return ipv4 != nullptr && ::inet_pton(AF_INET, ipv4, &addr->sin_addr) == 1;
}

SocketId Adopt(int fd, Kind kind, bool connecting, Hwnd window, uint32_t message) {
    const SocketId id = s_nextId++;
    Sock &s = s_sockets[id];
    s.fd = fd;
    s.kind = kind;
    s.connecting = connecting;
    s.window = window;
    s.message = message;
    return id;
}

// A socket bound to the address; -1 with *error set when that fails.
int BoundSocket(int type, const char *ipv4, uint16_t port, int *error) {
    sockaddr_in addr;
    if (!ParseAddress(ipv4, port, &addr)) {
        if (error) *error = EINVAL;
        return -1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = errno;
        return -1;
    }
    // SO_REUSEADDR lets the port be bound again while an earlier socket on it lingers;
    // SO_BROADCAST lets datagrams go to broadcast addresses.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (type == SOCK_DGRAM) ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        if (error) *error = errno;
        ::close(fd);
        return -1;
    }
    if (error) *error = 0;
    return fd;
}

} // namespace

SocketId TcpListen(const char *ipv4, uint16_t port, int backlog, Hwnd window, uint32_t message, int *error) {
    const int fd = BoundSocket(SOCK_STREAM, ipv4, port, error);
    if (fd < 0) return 0;
    if (::listen(fd, backlog) != 0) {
        if (error) *error = errno;
        ::close(fd);
        return 0;
    }
    return Adopt(fd, Kind::kListener, false, window, message);
}

SocketId TcpAccept(SocketId listener, Hwnd window, uint32_t message) {
    Sock *l = Find(listener);
    if (l == nullptr || l->kind != Kind::kListener) return 0;
    // Cleared before accept4, so the next poll round posts a new accept event for any connection
    // still waiting, even when this accept fails.
    l->readPosted = false;
    const int fd = ::accept4(l->fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return 0;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return Adopt(fd, Kind::kStream, false, window, message);
}

SocketId UdpOpen(const char *ipv4, uint16_t port, Hwnd window, uint32_t message, int *error) {
    const int fd = BoundSocket(SOCK_DGRAM, ipv4, port, error);
    return fd < 0 ? 0 : Adopt(fd, Kind::kDatagram, false, window, message);
}

bool UdpSendTo(SocketId id, const char *ipv4, uint16_t port, const void *data, size_t size) {
    Sock *s = Find(id);
    sockaddr_in addr;
    if (s == nullptr || s->kind != Kind::kDatagram || !ParseAddress(ipv4, port, &addr)) return false;
    // Success means the whole datagram went out; with MSG_DONTWAIT, a datagram the kernel cannot
    // take at once is dropped and gives false.
    return ::sendto(s->fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<sockaddr *>(&addr), sizeof addr) ==
           static_cast<ssize_t>(size);
}

long UdpRecv(SocketId id, void *data, size_t size) {
    Sock *s = Find(id);
    if (s == nullptr || s->kind != Kind::kDatagram) return -1;
    s->readPosted = false;
    // MSG_TRUNC reports the datagram's real length, so a caller can tell an over-long one.
    const ssize_t n = ::recv(s->fd, data, size, MSG_DONTWAIT | MSG_TRUNC);
    // n can exceed size: a 1,200-byte datagram read into 512 bytes returns 1,200 with 512 stored.
    // An empty datagram also returns 0, the same as nothing waiting.
    if (n >= 0) return static_cast<long>(n);
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

bool SocketLocalAddress(SocketId id, char *ipv4, size_t size, uint16_t *port) {
    Sock *s = Find(id);
    if (s == nullptr) return false;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(s->fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) return false;
    if (ipv4 != nullptr && ::inet_ntop(AF_INET, &addr.sin_addr, ipv4, static_cast<socklen_t>(size)) == nullptr)
        return false;
    if (port != nullptr) *port = ntohs(addr.sin_port);
    return true;
}

bool SocketSend(SocketId id, const void *data, size_t size) {
    Sock *s = Find(id);
    if (s == nullptr || s->failed) return false;
    // The whole block is buffered first; while the connect is pending, it waits until a later poll
    // round flushes it.
    s->out.append(static_cast<const char *>(data), size);
    if (!s->connecting) Flush(id, *s);
    return !s->failed;
}

long SocketRecv(SocketId id, void *data, size_t size) {
    Sock *s = Find(id);
    if (s == nullptr) return -1;
    s->readPosted = false;
    if (s->connecting) return 0;
    if (size == 0) return 0;
    const ssize_t n = ::recv(s->fd, data, size, MSG_DONTWAIT);
    if (n > 0) return static_cast<long>(n);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    // An orderly shutdown (recv returning 0) also gives -1, so a 0 from here never means end of
    // stream.
    return -1;
}

void SocketClose(SocketId id) {
    auto it = s_sockets.find(id);
    if (it == s_sockets.end()) return;
    ::close(it->second.fd);
    // Unsent bytes are dropped. Messages already posted for the id stay queued, and later calls
    // with the id find no socket.
    s_sockets.erase(it);
}

bool SocketIsOpen(SocketId id) { return Find(id) != nullptr; }

size_t SocketPending(SocketId id) {
    const Sock *s = Find(id);
    return s == nullptr ? 0 : s->out.size();
}

bool SocketSetReadLow(SocketId id, size_t bytes) {
    Sock *s = Find(id);
    if (s == nullptr || s->kind != Kind::kStream) return false;
    // The value is clamped to 1 through 1 << 20: 0 becomes 1, and 5,000,000 becomes 1,048,576.
    const int low = bytes < 1 ? 1 : static_cast<int>(bytes < (1u << 20) ? bytes : (1u << 20));
    if (low == s->readLow) return true;
    s->readLow = low;
    return ::setsockopt(s->fd, SOL_SOCKET, SO_RCVLOWAT, &low, sizeof low) == 0;
}

void SocketsPump() {
    if (!s_sockets.empty()) PollRound(0);
}

// A negative timeout counts as 0, so this never waits without end; with no socket open it just
// sleeps for the timeout.
int SocketsWait(int timeoutMs) { return PollRound(timeoutMs < 0 ? 0 : timeoutMs); }

} // namespace plat
