/*
 * Runs the relay as a single poll loop. Each round, Loop polls the listening socket, a wake pipe
 * and every client, then accepts new connections and reads. It splits the bytes into 64-byte
 * messages and handles each one as a join or a relayed message, then flushes every client's queue.
 * Clients marked closing are dropped only at the end of the round, and then Idle decides whether
 * the loop ends. Stop and RequestEnd may come from another thread or a signal handler, so they
 * only set atomics and write one byte to the wake pipe. The counters sit behind a mutex because
 * GetStats reads them from other threads.
 */
#include "tools/matchrelay/relay.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "tools/matchrelay/wire.h"

namespace matchrelay {

using namespace wire;

namespace {

// Bytes read but not yet handled: at most one message less a byte is ever kept between reads.
struct InBuffer {
    // 4096 bytes hold 64 messages. Read handles every whole message after each recv and moves the
    // leftover bytes to the front.
    uint8_t bytes[4096];
    size_t used = 0;
};

struct Client {
    int fd = -1;
    // The buffer is held through a pointer, so moving a Client (as Drop does) moves no buffer
    // bytes.
    std::unique_ptr<InBuffer> in = std::make_unique<InBuffer>();
    std::string out;
    // Flush advances this and compacts `out`, so the unsent bytes are always out.substr(outStart).
    size_t outStart = 0; // bytes of `out` already written
    bool joined = false;
    int32_t game = 0;
    int32_t seat = 0;
    // Queue, Flush, Join, Handle and Read only set this flag. Loop erases the client after the
    // round's reads and flushes, so no map entry disappears while a loop is walking over clients.
    bool closing = false; // disconnect at the end of this round
};

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct Relay::Impl {
    Options options;
    int listenFd = -1;
    int wakeRead = -1, wakeWrite = -1;
    std::atomic<bool> stop{false};
    std::atomic<bool> endRequested{false};
    // Stays -1 until Idle first runs after RequestEnd; endGraceMs is counted from then.
    int64_t endMs = -1;            // when the loop saw the end requested
    std::map<int, Client> clients; // by fd, in accept order of fds (order does not matter for the relay)
    bool anyJoined = false;
    int64_t startMs = 0;
    mutable std::mutex statsMutex;
    Stats stats;

    // A closing client gets nothing more. The limit counts bytes not yet written. With the default
    // 1 << 20 bytes, that is 16384 unsent messages; the message that goes over is still appended,
    // but the client is then closing and Flush writes no more to it.
    void Queue(Client &c, const uint8_t *m) {
        if (c.closing) return;
        c.out.append(reinterpret_cast<const char *>(m), kMessageSize);
        if (c.out.size() - c.outStart > options.queueLimit) {
            c.closing = true;
            std::lock_guard<std::mutex> lock(statsMutex);
            ++stats.dropped;
        }
    }

    // Writes until the socket would block. MSG_NOSIGNAL turns a write to a closed peer into an
    // error instead of SIGPIPE. A zero return or any other error marks the client closing.
    void Flush(Client &c) {
        while (c.outStart < c.out.size() && !c.closing) {
            const ssize_t n = ::send(c.fd, c.out.data() + c.outStart, c.out.size() - c.outStart, MSG_NOSIGNAL);
            if (n > 0) {
                c.outStart += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
            c.closing = true;
        }
        // A fully written queue is cleared. A partly written one is compacted once more than 64
        // KiB of it has gone, so the string does not keep growing at the front.
        if (c.outStart == c.out.size()) {
            c.out.clear();
            c.outStart = 0;
        } else if (c.outStart > (1u << 16)) {
            c.out.erase(0, c.outStart);
            c.outStart = 0;
        }
    }

    // A join for a seat outside 0-3, or for a seat a connected client of that game already holds, is
    // refused: the connection is closed and nobody is told (it never joined, so its end is no departure).
    bool JoinRefused(const Client &c, int32_t game, int32_t seat) const {
        if (seat < 0 || seat > 3) return true;
        // The address comparison leaves out the joining client itself.
        for (const auto &[fd, other] : clients)
            if (&other != &c && other.joined && other.game == game && other.seat == seat) return true;
        return false;
    }

    // Game and seat are read again from the message only after the check passes. The joiner gets
    // one joined status for every joined client of its game, itself included, and each of the
    // others gets one. For example, the third joiner gets 3 and the first two get 1 each.
    void Join(Client &c, const uint8_t *m) {
        if (JoinRefused(c, JoinGame(m), JoinSeat(m))) {
            c.closing = true;
            std::lock_guard<std::mutex> lock(statsMutex);
            ++stats.refused;
            return;
        }
        c.joined = true;
        c.game = JoinGame(m);
        c.seat = JoinSeat(m);
        anyJoined = true;
        uint8_t joined[kMessageSize];
        Status(joined, kStatusJoined, 0);
        int count = 0;
        for (auto &[fd, other] : clients) {
            if (!other.joined || other.game != c.game) continue;
            ++count;
            if (&other != &c) Queue(other, joined);
        }
        for (int i = 0; i < count; ++i)
            Queue(c, joined);
    }

    // `m` points into the client's read buffer. Queue copies the 64 bytes, so the buffer can be
    // reused afterwards. The relay loop does not skip `c`, so the sender gets its own message
    // back.
    void Handle(Client &c, const uint8_t *m) {
        const int32_t code = GetI32(m);
        if (!c.joined) {
            if (code != kCodeJoin) {
                c.closing = true;
                return;
            }
            Join(c, m);
            return;
        }
        if (code != kCodeChat && code != kCodeAction) {
            std::lock_guard<std::mutex> lock(statsMutex);
            ++stats.skipped;
            return;
        }
        for (auto &[fd, other] : clients)
            if (other.joined && other.game == c.game) Queue(other, m);
        // Counted once per message, however many clients it went to.
        std::lock_guard<std::mutex> lock(statsMutex);
        ++stats.relayed;
    }

    void Read(Client &c) {
        // At most 8 reads per client per round, so one busy sender cannot hold up the others. poll
        // reports the rest again next round.
        for (int round = 0; round < 8 && !c.closing; ++round) {
            InBuffer &in = *c.in;
            const size_t room = sizeof in.bytes - in.used;
            const ssize_t n = ::recv(c.fd, in.bytes + in.used, room, MSG_DONTWAIT);
            if (n > 0) {
                in.used += static_cast<size_t>(n);
                size_t at = 0;
                // Handling stops as soon as a message closes the client, for example a refused
                // join. Later bytes from it are never acted on.
                for (; in.used - at >= kMessageSize && !c.closing; at += kMessageSize)
                    Handle(c, in.bytes + at);
                std::memmove(in.bytes, in.bytes + at, in.used - at);
                in.used -= at;
                // A short read means the socket gave all it had.
                if (static_cast<size_t>(n) < room) break; // all there was: no second read to hear "nothing"
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
            // A return of 0 is the peer's orderly close.
            c.closing = true; // the peer closed or the connection failed
        }
    }

    void Drop(int fd) {
        auto it = clients.find(fd);
        if (it == clients.end()) return;
        // The state is moved out before erase, so the left status can still use its game and seat.
        // Games have no state of their own: a game exists only through the game numbers of its
        // joined clients.
        const Client gone = std::move(it->second);
        ::close(fd);
        clients.erase(it);
        if (!gone.joined) return;
        uint8_t left[kMessageSize];
        Status(left, kStatusLeft, gone.seat);
        for (auto &[ofd, other] : clients)
            if (other.joined && other.game == gone.game) Queue(other, left);
    }

    void Accept() {
        // At most 16 accepts per round. New clients start unjoined with empty buffers and are
        // polled from the next round.
        for (int i = 0; i < 16; ++i) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            // TCP_NODELAY sends each small 64-byte message without waiting to coalesce.
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            clients[fd].fd = fd;
        }
    }

    // Checked once per round. Because poll times out after 200 ms, a time limit is noticed within
    // about that long even with no traffic.
    bool Idle() {
        if (endRequested.load()) {
            if (endMs < 0) endMs = NowMs();
            if (clients.empty() || NowMs() - endMs > options.endGraceMs) return true;
        }
        if (!options.exitWhenIdle) return false;
        // Once anyone has joined, only an empty client map ends the loop. Before that, with the
        // default idleStartMs of 60000, the loop ends about 60 s after Loop began.
        if (anyJoined) return clients.empty();
        return NowMs() - startMs > options.idleStartMs;
    }

    void Loop() {
        startMs = NowMs();
        std::vector<pollfd> fds;
        while (!stop.load()) {
            fds.clear();
            // The listening socket and the wake pipe always sit at indexes 0 and 1; clients start
            // at 2.
            fds.push_back(pollfd{listenFd, POLLIN, 0});
            fds.push_back(pollfd{wakeRead, POLLIN, 0});
            for (auto &[fd, c] : clients) {
                short want = POLLIN;
                // POLLOUT is asked for only while bytes are queued. Otherwise a writable socket
                // would wake poll every time.
                if (c.outStart < c.out.size()) want |= POLLOUT;
                fds.push_back(pollfd{fd, want, 0});
            }
            if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) break;
            if ((fds[0].revents & POLLIN) != 0) Accept();
            // The pipe is non-blocking, so draining stops when it is empty and the pipe does not
            // stay readable.
            if ((fds[1].revents & POLLIN) != 0) {
                char drain[16];
                while (::read(wakeRead, drain, sizeof drain) > 0) {
                }
            }
            for (size_t i = 2; i < fds.size(); ++i) {
                auto it = clients.find(fds[i].fd);
                if (it == clients.end()) continue;
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) Read(it->second);
            }
            // Every client is flushed, not only those poll found writable, so messages queued this
            // round go out at once.
            for (auto &[fd, c] : clients)
                Flush(c);
            // The fds are collected first because Drop erases entries and queues left statuses to
            // others. A client that Drop's Queue marks closing is dropped next round.
            std::vector<int> closing;
            for (auto &[fd, c] : clients)
                if (c.closing) closing.push_back(fd);
            for (int fd : closing)
                Drop(fd);
            if (Idle()) break;
        }
    }
};

Relay::Relay(const Options &options) : impl_(new Impl) { impl_->options = options; }

// The loop thread is stopped before any descriptor it polls is closed.
Relay::~Relay() {
    Stop();
    if (impl_->listenFd >= 0) ::close(impl_->listenFd);
    for (auto &[fd, c] : impl_->clients)
        ::close(fd);
    if (impl_->wakeRead >= 0) ::close(impl_->wakeRead);
    if (impl_->wakeWrite >= 0) ::close(impl_->wakeWrite);
    delete impl_;
}

bool Relay::Listen(std::string *error) {
    // Ignores SIGPIPE for the whole process, in addition to MSG_NOSIGNAL on each send.
    std::signal(SIGPIPE, SIG_IGN);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(impl_->options.port);
    // Only a dotted IPv4 address is accepted; host names are refused.
    if (::inet_pton(AF_INET, impl_->options.address.c_str(), &addr.sin_addr) != 1) {
        if (error) *error = "not a dotted IPv4 address: " + impl_->options.address;
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        if (error) *error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    // Reads back the bound port, which is the only way to learn it when the options asked for port
    // 0.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    impl_->listenFd = fd;
    int pipeFds[2];
    // The wake pipe is non-blocking, so the one-byte writes in Stop and RequestEnd never block,
    // even inside a signal handler.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    impl_->wakeRead = pipeFds[0];
    impl_->wakeWrite = pipeFds[1];
    return true;
}

void Relay::Run() { impl_->Loop(); }

void Relay::Start() {
    impl_->stop = false;
    thread_ = std::thread([this] { impl_->Loop(); });
}

// Stop sets stop and then wakes poll, so the loop sees the flag within one round.
void Relay::Stop() {
    impl_->stop = true;
    if (impl_->wakeWrite >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(impl_->wakeWrite, &c, 1);
    }
    // There is something to join only when Start made a thread. When Run is called from another
    // thread, its loop still ends, but nothing is joined here.
    if (thread_.joinable()) thread_.join();
}

// Only an atomic store and a write(2), both of which may be done in a signal handler.
void Relay::RequestEnd() {
    impl_->endRequested = true;
    if (impl_->wakeWrite >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(impl_->wakeWrite, &c, 1);
    }
}

Stats Relay::GetStats() const {
    std::lock_guard<std::mutex> lock(impl_->statsMutex);
    return impl_->stats;
}

// Port 0 lets the system choose the port; the result is read back with Port(). When Listen fails,
// the relay is destroyed and nullptr is returned.
std::unique_ptr<Relay> StartLoopbackRelay(size_t queueLimit, std::string *error) {
    Options options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.queueLimit = queueLimit;
    auto relay = std::make_unique<Relay>(options);
    if (!relay->Listen(error)) return nullptr;
    relay->Start();
    return relay;
}

} // namespace matchrelay
