// A tiny line server on 127.0.0.1 for the connection tests: plain POSIX sockets and poll() on its own
// thread (never the library's code), a greeting on accept, a responder called per received line, and
// raw writes, closes and resets driven by the test.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    // Returns the bytes to write back for one received line (without its CR LF); "" writes nothing.
    using Responder = std::function<std::string(int conn, const std::string &line)>;

    explicit LoopbackServer(std::string greeting = "220 1 0 :hello\r\n", Responder responder = nullptr);
    ~LoopbackServer();

    int Port() const { return port_; }
    // Writes raw bytes to connection `conn` (0 = the first accepted).
    void Write(int conn, const std::string &bytes);
    // Closes connection `conn`; with reset, the peer sees a connection reset instead of an end.
    void Close(int conn, bool reset = false);
    // Lines received so far on a connection.
    std::vector<std::string> Lines(int conn);
    // Waits until `count` lines arrived on `conn` (false after 5 s).
    bool WaitLines(int conn, size_t count);
    bool WaitConnections(size_t count);
    void SetResponder(Responder r);

private:
    struct Conn {
        int fd = -1;
        std::string in;
        std::vector<std::string> lines;
    };
    void Run();

    std::string greeting_;
    Responder responder_;
    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Conn> conns_;
    std::thread thread_;
};
