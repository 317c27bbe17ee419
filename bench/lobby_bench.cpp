// A blocking lobby client call on loopback against the raw round trip of the same line.
//
//   BM_RawRoundTrip   baseline: one thread writes the request line on a plain blocking TCP socket and
//                     reads the reply line back
//   BM_ClientCall     TAVOClient::PlayerSetProp: state check, codec, the connection's send, the reactor
//                     thread's read and framing, the answer ledger, the decode and the result
//
// Both talk to the same in-process echo server, which answers every line with "210 :ok". The program
// prints the ratio of the two times at the end (target: the client call within 3x the raw round trip).
#include "bench/ratio_reporter.h"
#include "lobbyclient/client.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char kLine[] = "PLAYER.SETPROP role 1\r\n";

// Answers every received line with "210 :ok"; greets each connection with "220 1 0 :bench".
class EchoServer {
public:
    EchoServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(listen_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr *>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] {
            for (;;) {
                int fd = ::accept(listen_, nullptr, nullptr);
                if (fd < 0) return;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one_, sizeof one_);
                workers_.emplace_back([fd] { Serve(fd); });
            }
        });
    }
    ~EchoServer() {
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        acceptor_.join();
        for (auto &w : workers_)
            w.join();
    }
    int Port() const { return port_; }

private:
    static void Serve(int fd) {
        const char greeting[] = "220 1 0 :bench\r\n";
        (void)!::send(fd, greeting, sizeof greeting - 1, MSG_NOSIGNAL);
        const char reply[] = "210 :ok\r\n";
        std::string in;
        char buf[4096];
        for (;;) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, static_cast<size_t>(n));
            size_t lf;
            while ((lf = in.find('\n')) != std::string::npos) {
                in.erase(0, lf + 1);
                (void)!::send(fd, reply, sizeof reply - 1, MSG_NOSIGNAL);
            }
        }
        ::close(fd);
    }

    int listen_ = -1;
    int port_ = 0;
    int one_ = 1;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

EchoServer &Server() {
    static EchoServer server;
    return server;
}

void BM_RawRoundTrip(benchmark::State &state) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(Server().Port()));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    std::string in;
    char buf[4096];
    auto readLine = [&] {
        for (;;) {
            size_t lf = in.find('\n');
            if (lf != std::string::npos) {
                in.erase(0, lf + 1);
                return true;
            }
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            in.append(buf, static_cast<size_t>(n));
        }
    };
    readLine(); // greeting
    for (auto _ : state) {
        (void)!::send(fd, kLine, sizeof kLine - 1, MSG_NOSIGNAL);
        if (!readLine()) {
            state.SkipWithError("connection lost");
            break;
        }
    }
    ::close(fd);
}
BENCHMARK(BM_RawRoundTrip)->UseRealTime();

void BM_ClientCall(benchmark::State &state) {
    lobby::TAVOClient client;
    if (client.Initialize() != 0 || client.Connect("127.0.0.1", Server().Port()) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    for (auto _ : state) {
        if (client.PlayerSetProp("role", "1") != 0) {
            state.SkipWithError("call failed");
            break;
        }
    }
    client.Uninitialize();
}
BENCHMARK(BM_ClientCall)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    bench::RatioReporter reporter(bench::ConsoleOptions(argc, argv));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.Time("BM_RawRoundTrip/real_time"), call = reporter.Time("BM_ClientCall/real_time");
    if (raw > 0 && call > 0) std::printf("client call / raw round trip = %.2f (target <= 3.00)\n", call / raw);
    benchmark::Shutdown();
    return 0;
}
