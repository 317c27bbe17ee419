/*
 * Runs the lobby protocol on one background thread. Start opens the listening socket and a wake
 * pipe, then Run loops on poll() over the pipe, the listener and every connection, holding mutex_
 * at all times except during poll itself. Complete lines go to LobbyWorld::Handle, and its answer
 * and events become timed Chunks in each connection's output queue. WriteTo sends those chunks in
 * order, honouring each chunk's gap. Test-side calls (faults, sends, waits) take mutex_ from other
 * threads; those that add output also write to the wake pipe so poll rebuilds its set. An armed
 * Fault reshapes only the answer chunks of one request or greeting.
 */
#include "tools/lobbyd/lobby_server.h"

#include "tools/lobbyd/wire_format.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lobbyd {
namespace {

// The longest request line taken, CR LF included; a longer one is answered with an error and dropped.
constexpr std::size_t kMaxLine = wire::kMaxLineBytes;
constexpr std::size_t kReadSize = 4096;
// The shortest notice event that padding can use: ":lobbyd TAVO.NOTICE :" and CR LF.
const std::string kPadHead = wire::Event(wire::kServerSender, "TAVO.NOTICE :");
// Longest padding line; a larger pad is split across several notice lines.
constexpr std::size_t kPadLineMax = 500;

void SetNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Notice lines whose bytes add up to exactly n (n == 0, or n at least one minimal line).
std::string Padding(std::size_t n) {
    const std::size_t min_line = kPadHead.size() + 2;
    std::string out;
    while (n > 0) {
        std::size_t line = std::min(n, kPadLineMax);
        // Keep the remainder either 0 or long enough for one more line.
        if (n - line != 0 && n - line < min_line) line = n - min_line;
        if (line < min_line) line = min_line; // n itself too small: the caller checks
        out += kPadHead + std::string(line - min_line, 'p') + "\r\n";
        n -= std::min(n, line);
    }
    return out;
}

} // namespace

// "210 :" is 5 bytes and CR LF adds 2, so length 10 gives "210 :xxx\r\n". Any length of 7 or less
// yields the bare 7-byte line.
Fault Fault::OverLong(std::size_t length) {
    std::string line = "210 :";
    if (length > line.size() + 2) line += std::string(length - line.size() - 2, 'x');
    return Replace(line + "\r\n");
}

// The explicit length keeps the embedded NUL, where a plain C-string constructor would stop.
Fault Fault::Garbage() { return Replace(std::string("\x01\xff garbage\0 \r bytes", 18)); }

// options_ is declared before world_, so it is already initialised (moved in) when world_ reads
// its world options.
LobbyServer::LobbyServer(ServerOptions options) : options_(std::move(options)), world_(options_.world) {}

LobbyServer::~LobbyServer() { Stop(); }

// Ends with the thread started, after every descriptor it polls exists; every failure path closes
// the listener and leaves the server unstarted.
bool LobbyServer::Start() {
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) {
        error_ = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    int one = 1;
    // Lets a test rebind a port that still has connections in TIME_WAIT.
    setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(options_.port);
    if (inet_pton(AF_INET, options_.address.c_str(), &addr.sin_addr) != 1) {
        error_ = "not an IPv4 address: " + options_.address;
        close(listen_fd_);
        listen_fd_ = -1;
        return false;
    }
    if (bind(listen_fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(listen_fd_, 64) != 0) {
        error_ =
            "cannot listen on " + options_.address + ":" + std::to_string(options_.port) + ": " + std::strerror(errno);
        close(listen_fd_);
        listen_fd_ = -1;
        return false;
    }
    socklen_t len = sizeof addr;
    // With port 0 the kernel chose the port, and this is the only way to learn it for Port().
    getsockname(listen_fd_, reinterpret_cast<sockaddr *>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    SetNonBlocking(listen_fd_);
    // Non-blocking so that Wake never blocks on a full pipe and Run's drain loop ends.
    if (pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        close(listen_fd_);
        listen_fd_ = -1;
        return false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

// A thread that is not joinable means Start never succeeded or Stop already ran, so a second call
// is a no-op. Connections are closed here without world_.Disconnect, after the thread is gone and
// nothing else touches them.
void LobbyServer::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    Wake();
    thread_.join();
    for (auto &[id, c] : connections_)
        close(c.fd);
    connections_.clear();
    close(listen_fd_);
    close(wake_pipe_[0]);
    close(wake_pipe_[1]);
    listen_fd_ = wake_pipe_[0] = wake_pipe_[1] = -1;
    changed_.notify_all();
}

// A failed write means the pipe is already full, which keeps poll woken anyway.
void LobbyServer::Wake() {
    char b = 1;
    [[maybe_unused]] ssize_t n = write(wake_pipe_[1], &b, 1);
}

void LobbyServer::InjectFault(const std::string &command, const Fault &fault, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < times; ++i)
        faults_[command].push_back(fault);
}

void LobbyServer::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

// Called with mutex_ held. Faults for the exact key are used first, then those for "*", one per
// call, in arming order.
bool LobbyServer::TakeFault(const std::string &key, Fault &fault) {
    for (const std::string &k : {key, std::string(kAnyCommand)}) {
        if (key == kGreetingKey && k == kAnyCommand) break; // greetings only take their own faults
        auto it = faults_.find(k);
        if (it == faults_.end() || it->second.empty()) continue;
        fault = it->second.front();
        it->second.pop_front();
        return true;
    }
    return false;
}

// True only means a connection was found for the player; Wake makes Run poll for POLLOUT on it.
bool LobbyServer::SendToPlayer(const std::string &player, const std::string &bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    int id = world_.ConnectionOf(player);
    auto it = connections_.find(id);
    if (it == connections_.end()) return false;
    Enqueue(it->second, Chunk{bytes});
    Wake();
    return true;
}

void LobbyServer::SendToAll(const std::string &bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto &[id, c] : connections_)
        Enqueue(c, Chunk{bytes});
    Wake();
}

std::vector<LoggedRequest> LobbyServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

int LobbyServer::OpenConnections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(connections_.size());
}

bool LobbyServer::WaitForRequests(std::size_t n, int timeout_ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return log_.size() >= n; });
}

bool LobbyServer::WaitForConnections(int n, int timeout_ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                             [&] { return static_cast<int>(connections_.size()) >= n; });
}

void LobbyServer::Enqueue(Connection &c, Chunk chunk) {
    if (c.closing) return;
    c.output.push_back(std::move(chunk));
}

// duration_cast truncates, so one extra millisecond stops poll waking just before the due time
// (2.7 ms left gives 3). An overdue chunk gives 0, and no timed output gives -1, which blocks
// until fd activity.
int LobbyServer::NextTimeoutMs() const {
    int timeout = -1;
    auto now = Clock::now();
    for (const auto &[id, c] : connections_) {
        if (c.output.empty() || !c.head_timed) continue;
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(c.due - now).count();
        int wait = ms < 0 ? 0 : static_cast<int>(ms) + 1;
        if (timeout < 0 || wait < timeout) timeout = wait;
    }
    return timeout;
}

void LobbyServer::Run() {
    std::vector<pollfd> fds;
    std::vector<int> ids;
    for (;;) {
        int timeout = -1;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            // Start the clock of every new head chunk.
            auto now = Clock::now();
            for (auto &[id, c] : connections_) {
                if (!c.output.empty() && !c.head_timed) {
                    c.due = now + std::chrono::milliseconds(c.output.front().gap_ms);
                    c.head_timed = true;
                }
            }
            fds.clear();
            ids.clear();
            fds.push_back({wake_pipe_[0], POLLIN, 0});
            fds.push_back({listen_fd_, POLLIN, 0});
            for (auto &[id, c] : connections_) {
                short events = c.reading ? POLLIN : 0;
                if (!c.output.empty() && c.due <= now) events |= POLLOUT;
                fds.push_back({c.fd, events, 0});
                ids.push_back(id);
            }
            timeout = NextTimeoutMs();
        }
        // The lock is released during poll so test threads can arm faults or queue output.
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return;

        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        if (fds[0].revents & POLLIN) {
            char buf[64];
            // The pipe is drained fully, or it would stay readable and wake every poll.
            while (read(wake_pipe_[0], buf, sizeof buf) > 0) {
            }
        }
        // Connections accepted here are not in ids; their greeting is timed and written on the
        // next pass.
        if (fds[1].revents & POLLIN) Accept();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            auto it = connections_.find(ids[i]);
            if (it == connections_.end()) continue;
            short rev = fds[i + 2].revents;
            // poll reports POLLHUP and POLLERR even with events at 0, so a closed connection that
            // is no longer read would wake poll forever.
            if (!it->second.reading && (rev & (POLLHUP | POLLERR))) {
                CloseConnection(ids[i], false); // gone while we were not reading it
                continue;
            }
            if (rev & (POLLIN | POLLHUP | POLLERR)) ReadFrom(it->second);
            // ReadFrom may have closed and erased the connection, so it is looked up again before
            // writing.
            it = connections_.find(ids[i]);
            if (it == connections_.end()) continue;
            // WriteTo runs whatever revents reports: it checks due itself, and MSG_DONTWAIT
            // returns EAGAIN when the socket is full.
            WriteTo(it->second);
        }
        changed_.notify_all();
    }
}

// The listener is non-blocking, so accept4 fails with EAGAIN once the backlog is drained. Ids only
// grow from 1 and are never reused.
void LobbyServer::Accept() {
    for (;;) {
        int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        int one = 1;
        // Without Nagle's delay, one-byte drips and split writes leave as separate, prompt
        // segments.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Connection &c = connections_[next_id_];
        c.fd = fd;
        c.id = next_id_++;
        world_.Connect(c.id);
        Fault fault;
        bool faulty = TakeFault(kGreetingKey, fault);
        QueueAnswer(c, wire::Greeting() + "\r\n", faulty ? &fault : nullptr);
    }
}

void LobbyServer::ReadFrom(Connection &c) {
    char buf[kReadSize];
    for (;;) {
        if (!c.reading) return;
        ssize_t n = recv(c.fd, buf, sizeof buf, 0);
        // After CloseConnection, c refers to an erased map entry, so the method returns at once.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            CloseConnection(c.id, false);
            return;
        }
        if (n < 0) return;
        c.input.append(buf, static_cast<std::size_t>(n));
        for (;;) {
            std::size_t lf = c.input.find('\n');
            if (lf == std::string::npos) {
                // With no LF yet, kMaxLine buffered bytes already exceed the limit once the LF
                // arrives. The buffer is then kept empty until that LF.
                if (!c.skipping && c.input.size() >= kMaxLine) {
                    // An over-long line: answer it once as a bad message and drop it up to its LF.
                    c.skipping = true;
                    ++c.requests;
                    QueueAnswer(c, wire::Error(501, "line too long") + "\r\n", nullptr);
                }
                if (c.skipping) c.input.clear();
                break;
            }
            std::string line = c.input.substr(0, lf);
            c.input.erase(0, lf + 1);
            // The text before this LF is the tail of an over-long line that was already answered.
            if (c.skipping) {
                c.skipping = false;
                continue;
            }
            // A line of kMaxLine - 1 bytes plus its LF is accepted, and one more byte is refused.
            // Refused lines are neither logged nor seen by the world.
            if (line.size() + 1 > kMaxLine) { // with its LF (and CR) past the limit
                ++c.requests;
                QueueAnswer(c, wire::Error(501, "line too long") + "\r\n", nullptr);
                continue;
            }
            if (!line.empty() && line.back() == '\r') line.pop_back();
            HandleLine(c, line);
            // A StopReading fault leaves any further buffered lines unhandled.
            if (!c.reading) return;
        }
    }
}

void LobbyServer::HandleLine(Connection &c, const std::string &line) {
    // PlayerOf is read after Handle, so the logged player reflects any change the line itself
    // made.
    Result result = world_.Handle(c.id, line);
    std::size_t space = line.find_first_not_of(' ');
    // "  JOIN room" gives "JOIN"; with no further space, the rest of the line is the command.
    std::string command = space == std::string::npos ? "" : line.substr(space, line.find(' ', space) - space);
    log_.push_back({c.id, world_.PlayerOf(c.id), line});
    // A blank line is still logged, but it does not advance the request count used by tags.
    if (result.answer.empty()) return; // a blank line: nothing to answer
    ++c.requests;
    if (options_.tag_answers) {
        std::string &last = result.answer.back();
        // "200 :ok" becomes "200 :ok #3", while "200 JOIN" gains a trailing parameter: "200 JOIN
        // :#3".
        last += last.find(" :") == std::string::npos ? " :#" : " #";
        last += std::to_string(c.requests);
    }
    std::string bytes;
    for (const auto &l : result.answer)
        bytes += l + "\r\n";
    Fault fault;
    bool faulty = TakeFault(command, fault);
    QueueAnswer(c, std::move(bytes), faulty ? &fault : nullptr);
    // Events are queued after the answer and are never faulted, so on the same connection they
    // follow it.
    QueueEvents(result.events);
}

void LobbyServer::QueueEvents(const std::vector<Outgoing> &events) {
    for (const auto &e : events) {
        auto it = connections_.find(e.connection);
        if (it != connections_.end()) Enqueue(it->second, Chunk{e.line + "\r\n"});
    }
}

void LobbyServer::QueueAnswer(Connection &c, std::string bytes, const Fault *fault) {
    if (fault == nullptr) {
        Enqueue(c, Chunk{std::move(bytes)});
        return;
    }
    const Fault &f = *fault;
    // A dropped answer has still counted as a request, so later tags skip its number.
    if (f.kind == Fault::kDrop) return;
    if (f.kind == Fault::kReplace) bytes = f.bytes;
    // The answer is padded only when the gap can hold at least one minimal notice line; smaller
    // gaps leave it unpadded. Replacement comes first, so pad_to counts the replaced bytes.
    if (f.pad_to > bytes.size() && f.pad_to - bytes.size() >= kPadHead.size() + 2)
        bytes = Padding(f.pad_to - bytes.size()) + bytes;
    switch (f.kind) {
    case Fault::kDrip:
        for (std::size_t i = 0; i < bytes.size(); ++i)
            Enqueue(c, Chunk{bytes.substr(i, 1), i == 0 ? f.delay_ms : f.pause_ms});
        break;
    case Fault::kSplit: {
        // An at of 0 queues an empty first chunk that only holds the delay.
        std::size_t at = std::min(f.at, bytes.size());
        Enqueue(c, Chunk{bytes.substr(0, at), f.delay_ms});
        Enqueue(c, Chunk{bytes.substr(at), f.pause_ms});
        break;
    }
    case Fault::kClose:
    case Fault::kReset:
        Enqueue(c, Chunk{bytes.substr(0, std::min(f.at, bytes.size())), f.delay_ms,
                         f.kind == Fault::kClose ? Chunk::kClose : Chunk::kReset});
        // Bytes after the at offset are discarded, and closing also stops later events from being
        // queued.
        c.closing = true; // nothing more goes out on this connection
        break;
    case Fault::kStopReading:
        // Reading stops at once, but the answer still goes out.
        c.reading = false;
        Enqueue(c, Chunk{std::move(bytes), f.delay_ms});
        break;
    default:
        Enqueue(c, Chunk{std::move(bytes), f.delay_ms});
        break;
    }
}

// written persists across calls, so a chunk cut short by EAGAIN resumes where it stopped. A popped
// head's successor is timed from now.
void LobbyServer::WriteTo(Connection &c) {
    while (!c.output.empty()) {
        auto now = Clock::now();
        if (!c.head_timed) {
            c.due = now + std::chrono::milliseconds(c.output.front().gap_ms);
            c.head_timed = true;
        }
        if (c.due > now) return;
        Chunk &chunk = c.output.front();
        while (c.written < chunk.bytes.size()) {
            ssize_t n =
                send(c.fd, chunk.bytes.data() + c.written, chunk.bytes.size() - c.written, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
                CloseConnection(c.id, false);
                return;
            }
            c.written += static_cast<std::size_t>(n);
        }
        Chunk::After after = chunk.after;
        c.output.pop_front();
        c.written = 0;
        c.head_timed = false;
        if (after == Chunk::kClose || after == Chunk::kReset) {
            // c is erased by CloseConnection, so the method must return.
            CloseConnection(c.id, after == Chunk::kReset);
            return;
        }
    }
}

void LobbyServer::CloseConnection(int id, bool reset) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    if (reset) {
        // Linger on with a zero timeout makes close() send RST and discard unsent data.
        linger lg{1, 0};
        setsockopt(it->second.fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    }
    close(it->second.fd);
    // Erasing first means the disconnect events find no entry for the departed connection and are
    // dropped.
    connections_.erase(it);
    QueueEvents(world_.Disconnect(id));
}

} // namespace lobbyd
