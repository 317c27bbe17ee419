// The lobby server stand-in: serves the lobby protocol on TCP with plain POSIX sockets and poll(), on a
// thread of its own, so tests can run it in-process (port 0: the system picks one) and the program
// lobbyd runs it on the default lobby port (platform/default_ports.h). It shares no code with the client library.
//
// Besides the world model (lobby_world.h) it has a fault layer for tests: a fault is armed for the next
// request(s) of one command word (or of any command) and changes how that request's answer goes out.
// See docs/lobby-protocol.md for the list and examples.
#pragma once

#include "tools/lobbyd/lobby_world.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/default_ports.h"

namespace lobbyd {

struct ServerOptions {
    std::string address = "127.0.0.1";
    uint16_t port = plat::kDefaultLobbyPort; // 0: the system picks a free port (see Port())
    WorldOptions world;
    // Append " #<n>" to the last line of every answer (n counts the requests of the connection from 1),
    // so a test can tell which request an answer belongs to.
    bool tag_answers = false;
};

// How the answer to one request (or one greeting) goes out.
struct Fault {
    enum Kind {
        kNone,        // the answer as it is (after delay_ms, padded to pad_to)
        kDrop,        // no answer at all
        kDrip,        // one byte at a time, pause_ms apart
        kSplit,       // two writes: the first `at` bytes, then after pause_ms the rest
        kReplace,     // `bytes` go out in place of the answer (garbage, an over-long line, a wrong code)
        kClose,       // the first `at` bytes of the answer, then the connection is closed
        kReset,       // the first `at` bytes of the answer, then the connection is reset (RST)
        kStopReading, // the answer goes out, then the server never reads this connection again
    };
    Kind kind = kNone;
    int delay_ms = 0;       // wait before the first byte of the answer
    int pause_ms = 0;       // kDrip: between bytes; kSplit: between the two writes
    std::size_t at = 0;     // kSplit, kClose, kReset: a byte offset into the (padded) answer
    std::size_t pad_to = 0; // put notice events in front so the answer's bytes are exactly this many
    std::string bytes;      // kReplace

    static Fault Drop() { return Of(kDrop); }
    static Fault Delay(int ms) {
        Fault f = Of(kNone);
        f.delay_ms = ms;
        return f;
    }
    static Fault Drip(int pause_ms) {
        Fault f = Of(kDrip);
        f.pause_ms = pause_ms;
        return f;
    }
    static Fault Split(std::size_t at, int pause_ms, std::size_t pad_to = 0) {
        Fault f = Of(kSplit);
        f.at = at;
        f.pause_ms = pause_ms;
        f.pad_to = pad_to;
        return f;
    }
    static Fault Pad(std::size_t pad_to) {
        Fault f = Of(kNone);
        f.pad_to = pad_to;
        return f;
    }
    static Fault Replace(std::string bytes) {
        Fault f = Of(kReplace);
        f.bytes = std::move(bytes);
        return f;
    }
    // A reply line of `length` bytes, CR LF included.
    static Fault OverLong(std::size_t length);
    // Bytes that are no protocol line: binary junk with a NUL, a bare CR, and no line end.
    static Fault Garbage();
    static Fault Close(std::size_t after) {
        Fault f = Of(kClose);
        f.at = after;
        return f;
    }
    static Fault Reset(std::size_t after) {
        Fault f = Of(kReset);
        f.at = after;
        return f;
    }
    static Fault StopReading() { return Of(kStopReading); }
    static Fault Of(Kind kind) {
        Fault f;
        f.kind = kind;
        return f;
    }
};

// The key under which a fault applies to the greeting of the next connection.
inline constexpr const char kGreetingKey[] = "@GREETING";
// The key under which a fault applies to the next request of any command.
inline constexpr const char kAnyCommand[] = "*";

struct LoggedRequest {
    int connection;
    std::string player; // who sent it ("" before the log-in)
    std::string line;   // without CR LF
};

class LobbyServer {
public:
    explicit LobbyServer(ServerOptions options = {});
    ~LobbyServer();
    LobbyServer(const LobbyServer &) = delete;
    LobbyServer &operator=(const LobbyServer &) = delete;

    // Binds, listens and starts the thread; false (with a reason in Error()) when the port is taken.
    bool Start();
    // Closes every connection and joins the thread. Also done by the destructor.
    void Stop();
    uint16_t Port() const { return port_; }
    const std::string &Error() const { return error_; }

    // Arms a fault for the next `times` requests whose command word is `command` (kAnyCommand: any
    // request; kGreetingKey: the next greetings). Faults armed for a command are used before those for
    // any command.
    void InjectFault(const std::string &command, const Fault &fault, int times = 1);
    void ClearFaults();

    // Sends raw bytes (CR LF is not added) to one player, or to every open connection.
    bool SendToPlayer(const std::string &player, const std::string &bytes);
    void SendToAll(const std::string &bytes);

    std::vector<LoggedRequest> Requests() const;
    int OpenConnections() const;
    // Wait until at least n requests have been logged / n connections are open; false on time-out.
    bool WaitForRequests(std::size_t n, int timeout_ms) const;
    bool WaitForConnections(int n, int timeout_ms) const;

private:
    using Clock = std::chrono::steady_clock;

    // One piece of output; it may go out once the piece before it is written and `gap_ms` has passed.
    struct Chunk {
        std::string bytes;
        int gap_ms = 0;
        enum After { kNothing, kClose, kReset, kStopReading } after = kNothing;
    };
    struct Connection {
        int fd = -1;
        int id = 0;
        std::string input;
        bool skipping = false; // inside an over-long line: drop bytes until its LF
        bool reading = true;
        int requests = 0;
        std::deque<Chunk> output;
        std::size_t written = 0; // bytes of output.front() already written
        Clock::time_point due{}; // when output.front() may start
        bool head_timed = false; // due is set for the current front
        bool closing = false;
    };

    void Run();
    void Accept();
    void ReadFrom(Connection &c);
    void WriteTo(Connection &c);
    void HandleLine(Connection &c, const std::string &line);
    void QueueAnswer(Connection &c, std::string bytes, const Fault *fault);
    void QueueEvents(const std::vector<Outgoing> &events);
    void Enqueue(Connection &c, Chunk chunk);
    void CloseConnection(int id, bool reset);
    bool TakeFault(const std::string &key, Fault &fault);
    void Wake();
    int NextTimeoutMs() const;

    ServerOptions options_;
    LobbyWorld world_;
    uint16_t port_ = 0;
    std::string error_;
    int listen_fd_ = -1;
    int wake_pipe_[2] = {-1, -1};
    bool stopping_ = false;
    std::thread thread_;
    int next_id_ = 1;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<int, Connection> connections_;
    std::map<std::string, std::deque<Fault>> faults_;
    std::vector<LoggedRequest> log_;
};

} // namespace lobbyd
