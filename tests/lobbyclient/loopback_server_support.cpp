#include "loopback_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackServer::LoopbackServer(std::string greeting, Responder responder)
    : greeting_(std::move(greeting)), responder_(std::move(responder)) {
    // The address is value-initialised, so sin_port stays 0 and bind lets the system pick a free
    // port, which getsockname reads back below.
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(listenFd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // If the pipe cannot be made both ends stay -1; poll ignores negative descriptors and its 50
    // ms timeout still lets Run notice stop_.
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe_[0] = wakePipe_[1] = -1;
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    // The byte written to the pipe ends a pending poll at once, so join does not wait out the
    // timeout.
    stop_ = true;
    if (wakePipe_[1] >= 0) (void)!::write(wakePipe_[1], "x", 1);
    thread_.join();
    for (auto &c : conns_)
        if (c.fd >= 0) ::close(c.fd);
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

void LoopbackServer::SetResponder(Responder r) {
    std::lock_guard<std::mutex> lock(mutex_);
    responder_ = std::move(r);
}

void LoopbackServer::Write(int conn, const std::string &bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Out-of-range numbers and connections already closed are ignored. MSG_NOSIGNAL keeps a send
    // to a closed peer from raising SIGPIPE.
    if (conn < 0 || conn >= static_cast<int>(conns_.size()) || conns_[conn].fd < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(conns_[conn].fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

void LoopbackServer::Close(int conn, bool reset) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (conn < 0 || conn >= static_cast<int>(conns_.size()) || conns_[conn].fd < 0) return;
    if (reset) {
        // Linger on with a zero timeout makes close send a reset instead of a normal end.
        linger lg{1, 0};
        ::setsockopt(conns_[conn].fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    }
    ::close(conns_[conn].fd);
    conns_[conn].fd = -1;
}

std::vector<std::string> LoopbackServer::Lines(int conn) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (conn < 0 || conn >= static_cast<int>(conns_.size())) return {};
    return conns_[conn].lines;
}

bool LoopbackServer::WaitLines(int conn, size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Notified by Run after every received batch; after 5 s the predicate's own result is
    // returned, so false means the count never arrived.
    return cv_.wait_for(lock, std::chrono::seconds(5),
                        [&] { return conn < static_cast<int>(conns_.size()) && conns_[conn].lines.size() >= count; });
}

bool LoopbackServer::WaitConnections(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(5), [&] { return conns_.size() >= count; });
}

void LoopbackServer::Run() {
    while (!stop_) {
        // The poll set is rebuilt each round because accepts and Close change which connections
        // are open; index maps poll slot k to connection index[k - 2], past the listener and pipe
        // slots.
        std::vector<pollfd> fds;
        std::vector<int> index;
        fds.push_back({listenFd_, POLLIN, 0});
        fds.push_back({wakePipe_[0], POLLIN, 0});
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (size_t i = 0; i < conns_.size(); ++i)
                if (conns_[i].fd >= 0) {
                    fds.push_back({conns_[i].fd, POLLIN, 0});
                    index.push_back(static_cast<int>(i));
                }
        }
        if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                std::lock_guard<std::mutex> lock(mutex_);
                conns_.push_back(Conn{fd, {}, {}});
                // The greeting is sent while the lock is still held, so no Write from the test can
                // reach this connection ahead of it.
                if (!greeting_.empty()) (void)!::send(fd, greeting_.data(), greeting_.size(), MSG_NOSIGNAL);
                cv_.notify_all();
            }
        }
        if (fds[1].revents & POLLIN) {
            // Drained fully so the pipe does not stay readable and make poll return at once every
            // round.
            char b[16];
            while (::read(wakePipe_[0], b, sizeof b) > 0) {
            }
        }
        for (size_t k = 2; k < fds.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            int conn = index[k - 2];
            char buf[4096];
            ssize_t n = ::recv(fds[k].fd, buf, sizeof buf, 0);
            std::vector<std::string> got;
            Responder responder;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                Conn &c = conns_[conn];
                // The test may have closed this connection with Close after poll returned; the
                // data read is then dropped.
                if (c.fd != fds[k].fd) continue;
                // End of stream or error: the slot is kept with fd -1 so later connection numbers
                // do not shift.
                if (n <= 0) {
                    ::close(c.fd);
                    c.fd = -1;
                    continue;
                }
                c.in.append(buf, static_cast<size_t>(n));
                size_t lf;
                // Each complete line is taken out of the buffer and a trailing CR is removed; for
                // example "A\r\nB" yields line "A" and leaves "B" until more arrives.
                while ((lf = c.in.find('\n')) != std::string::npos) {
                    std::string line = c.in.substr(0, lf);
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    c.in.erase(0, lf + 1);
                    c.lines.push_back(line);
                    got.push_back(line);
                }
                // The responder is copied and run after the lock is released, because Write takes
                // mutex_ itself and a std::mutex cannot be locked twice by one thread.
                responder = responder_;
                cv_.notify_all();
            }
            for (const std::string &line : got) {
                if (!responder) continue;
                std::string out = responder(conn, line);
                if (!out.empty()) Write(conn, out);
            }
        }
    }
}
