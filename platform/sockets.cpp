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

struct Sock {
    int fd = -1;
    Hwnd window = 0;
    uint32_t message = 0;
    bool connecting = true;
    bool failed = false;
    bool readPosted = false;
    bool closePosted = false;
    std::string out; // bytes the kernel has not taken yet
};

std::map<SocketId, Sock> s_sockets;
SocketId s_nextId = 1;

Sock *Find(SocketId id) {
    auto it = s_sockets.find(id);
    return it == s_sockets.end() ? nullptr : &it->second;
}

void Post(SocketId id, Sock &s, uint32_t event, int error) {
    const auto lparam = static_cast<LParam>((static_cast<uint32_t>(error & 0xFFFF) << 16) | event);
    PostMessage(s.window, s.message, id, lparam);
}

void PostClose(SocketId id, Sock &s, int error) {
    if (s.closePosted) return;
    s.closePosted = true;
    s.failed = true;
    Post(id, s, kSocketClose, error);
}

void Flush(SocketId id, Sock &s) {
    while (!s.out.empty() && !s.failed) {
        const ssize_t n = ::send(s.fd, s.out.data(), s.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            s.out.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        PostClose(id, s, n < 0 ? errno : 0);
    }
}

// One poll round over every open socket; returns the events posted.
int PollRound(int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<SocketId> ids;
    for (auto &[id, s] : s_sockets) {
        if (s.closePosted && s.out.empty()) continue;
        short want = 0;
        if (s.connecting || !s.out.empty()) want |= POLLOUT;
        if (!s.connecting && !s.readPosted && !s.closePosted) want |= POLLIN;
        if (want == 0) continue;
        fds.push_back(pollfd{s.fd, want, 0});
        ids.push_back(id);
    }
    if (fds.empty()) {
        if (timeoutMs > 0) ::poll(nullptr, 0, timeoutMs);
        return 0;
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return 0;
    int posted = 0;
    for (size_t i = 0; i < fds.size(); ++i) {
        Sock *s = Find(ids[i]);
        const short got = fds[i].revents;
        if (s == nullptr || got == 0) continue;
        if (s->connecting) {
            if ((got & (POLLOUT | POLLERR | POLLHUP)) == 0) continue;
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
            const ssize_t n = ::recv(s->fd, &peek, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n > 0) {
                s->readPosted = true;
                Post(ids[i], *s, kSocketRead, 0);
                ++posted;
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                PostClose(ids[i], *s, n == 0 ? 0 : errno);
                ++posted;
            }
        }
    }
    return posted;
}

} // namespace

SocketId TcpConnect(const char *ipv4, uint16_t port, Hwnd window, uint32_t message, int *error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (ipv4 == nullptr || ::inet_pton(AF_INET, ipv4, &addr.sin_addr) != 1) {
        if (error) *error = EINVAL;
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = errno;
        return 0;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const SocketId id = s_nextId++;
    Sock &s = s_sockets[id];
    s.fd = fd;
    s.window = window;
    s.message = message;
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

bool SocketSend(SocketId id, const void *data, size_t size) {
    Sock *s = Find(id);
    if (s == nullptr || s->failed) return false;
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
    return -1;
}

void SocketClose(SocketId id) {
    auto it = s_sockets.find(id);
    if (it == s_sockets.end()) return;
    ::close(it->second.fd);
    s_sockets.erase(it);
}

bool SocketIsOpen(SocketId id) { return Find(id) != nullptr; }

size_t SocketPending(SocketId id) {
    const Sock *s = Find(id);
    return s == nullptr ? 0 : s->out.size();
}

void SocketsPump() {
    if (!s_sockets.empty()) PollRound(0);
}

int SocketsWait(int timeoutMs) { return PollRound(timeoutMs < 0 ? 0 : timeoutMs); }

} // namespace plat
