#include "raw_line_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawLineClient::~RawLineClient() {
    if (fd_ >= 0) close(fd_);
}

bool RawLineClient::Connect(unsigned short port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return connect(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
}

bool RawLineClient::SendRaw(const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool RawLineClient::Fill(int timeout_ms) {
    if (closed_) return false;
    pollfd p{fd_, POLLIN, 0};
    // A time-out or poll error returns false without setting closed_, so Line reports "<timeout>"
    // rather than "<closed>".
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[4096];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
        closed_ = true;
        // An orderly close (recv gives 0) leaves reset_ false; only a failing recv with ECONNRESET
        // sets it.
        reset_ = n < 0 && errno == ECONNRESET;
        return false;
    }
    buffer_.append(buf, static_cast<std::size_t>(n));
    return true;
}

std::string RawLineClient::Line(int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        std::size_t lf = buffer_.find('\n');
        if (lf != std::string::npos) {
            std::string line = buffer_.substr(0, lf);
            buffer_.erase(0, lf + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // With 0 ms or less remaining, or when Fill fails, bytes already buffered that form no
        // complete line stay for the next call.
        if (left.count() <= 0 || !Fill(static_cast<int>(left.count()))) return closed_ ? "<closed>" : "<timeout>";
    }
}

std::string RawLineClient::Bytes(std::size_t n, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (buffer_.size() < n) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Fill(static_cast<int>(left.count()))) break;
    }
    // substr clamps to the buffer, so after an early end or time-out fewer than n bytes come back.
    std::string out = buffer_.substr(0, n);
    buffer_.erase(0, out.size());
    return out;
}

std::string RawLineClient::UntilClosed(bool *reset, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!closed_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Fill(static_cast<int>(left.count()))) break;
    }
    if (reset) *reset = reset_;
    std::string out;
    // Swap hands over everything buffered and leaves buffer_ empty.
    out.swap(buffer_);
    return out;
}
