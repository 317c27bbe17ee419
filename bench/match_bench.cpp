// The match server stand-in and the match client on loopback, against raw TCP in the same run.
//
//   BM_RoundTrips       per iteration, alternately:
//                       raw: a plain blocking socket sends 64 bytes to an echo thread and reads them back
//                       (the baseline);
//                       match: the match client's sync point in a one-player match: its acknowledgement
//                       goes through the socket layer to the relay and back, is framed, checked and
//                       recorded, and the wait sees it (send to applied echo)
//   BM_RelayThroughput  four clients each send a burst of 64-byte actions; every client reads all of
//                       them (messages relayed a second, each counted once; deliveries are four times that)
//
// Round trips report the median and the 99th percentile in microseconds; the program prints the ratios
// of the match round trip to the raw one at the end (target: within 3x). All threads share one
// processor (see main); the throughput therefore is that of one processor too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "netplay/net_client.h"
#include "netplay/protocol/match_protocol.h"
#include "platform/message_queue.h"
#include "tools/matchrelay/relay.h"

using namespace matchproto;

namespace {

using Clock = std::chrono::steady_clock;

std::map<std::string, std::pair<double, double>> g_latencies; // name -> median, p99 (us)

void Report(benchmark::State &state, std::vector<double> &us, const std::string &name) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2];
    const double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters[name + "_median_us"] = median;
    state.counters[name + "_p99_us"] = p99;
    g_latencies[name] = {median, p99};
}

int Connect(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadAll(int fd, void *p, size_t n) {
    auto *b = static_cast<uint8_t *>(p);
    while (n > 0) {
        const ssize_t got = ::recv(fd, b, n, 0);
        if (got <= 0) return false;
        b += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// The baseline's far end: a thread that sends every 64 bytes it reads straight back.
class EchoPeer {
public:
    EchoPeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(listener_, 1);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &len);
        thread_ = std::thread([this] {
            const int fd = ::accept(listener_, nullptr, nullptr);
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            uint8_t m[kMessageSize];
            while (ReadAll(fd, m, sizeof m))
                if (::send(fd, m, sizeof m, MSG_NOSIGNAL) != kMessageSize) break;
            ::close(fd);
        });
        fd_ = Connect(ntohs(a.sin_port));
    }
    ~EchoPeer() {
        ::close(fd_);
        thread_.join();
        ::close(listener_);
    }
    bool PingPong() {
        uint8_t m[kMessageSize] = {};
        return ::send(fd_, m, sizeof m, MSG_NOSIGNAL) == kMessageSize && ReadAll(fd_, m, sizeof m);
    }

private:
    int listener_ = -1, fd_ = -1;
    std::thread thread_;
};

plat::LResult Proc(plat::Hwnd, uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::kWmSocket) NetSocketEvent(w, l);
    return 0;
}

double Us(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Each iteration times one raw ping-pong and then one match round trip, so both see the same load on
// a shared machine.
void BM_RoundTrips(benchmark::State &state) {
    EchoPeer echo;
    std::string error;
    const auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    if (relay == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    NetSetTarget(plat::RegisterWindowProc(Proc), plat::kWmSocket);
    NetSetPort(relay->Port());
    if (!NetLaunchParse("127.0.0.1 0 1 bench 1") || !NetConnect() || !NetJoin() || !NetWaitFor(NetAllJoined, false)) {
        state.SkipWithError("no match connection");
        return;
    }
    std::vector<double> raw, match;
    // Points that stand for no data of their own (the others also wait for the dice, a tile, an act...).
    const int points[] = {1, 12, 15, 22};
    int point = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool echoed = echo.PingPong();
        const auto t1 = Clock::now();
        const bool reached = NetWaitAll(points[point]);
        const auto t2 = Clock::now();
        if (!echoed || !reached) {
            state.SkipWithError("a round trip failed");
            break;
        }
        raw.push_back(Us(t0, t1));
        match.push_back(Us(t1, t2));
        point = (point + 1) % 4;
    }
    NetDisconnect();
    Report(state, raw, "raw");
    Report(state, match, "match");
}
BENCHMARK(BM_RoundTrips)->UseRealTime()->Iterations(20000);

void BM_RelayThroughput(benchmark::State &state) {
    constexpr int kClients = 4, kBurst = 2000;
    std::string error;
    const auto started = matchrelay::StartLoopbackRelay(64u << 20, &error);
    if (started == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    matchrelay::Relay &relay = *started;
    int fds[kClients];
    for (int c = 0; c < kClients; ++c) {
        fds[c] = Connect(relay.Port());
        Message m;
        EncodeJoin(m, 1, c, "bench", c + 1);
        (void)!::send(fds[c], m, sizeof m, MSG_NOSIGNAL);
    }
    // Joined statuses: client c hears c + 1 at its join and one for each later client.
    for (int c = 0; c < kClients; ++c) {
        std::vector<uint8_t> skip(static_cast<size_t>(kClients) * kMessageSize);
        ReadAll(fds[c], skip.data(), skip.size());
    }
    std::vector<uint8_t> burst(static_cast<size_t>(kBurst) * kMessageSize);
    for (int i = 0; i < kBurst; ++i)
        EncodeAction(burst.data() + static_cast<size_t>(i) * kMessageSize, kActAck, 1, i % kSyncPoints, 1, nullptr, 0);
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int c = 0; c < kClients; ++c) {
            threads.emplace_back([&, c] { (void)!::send(fds[c], burst.data(), burst.size(), MSG_NOSIGNAL); });
            threads.emplace_back([&, c] {
                std::vector<uint8_t> in(burst.size() * kClients);
                ReadAll(fds[c], in.data(), in.size());
            });
        }
        for (auto &t : threads)
            t.join();
    }
    state.SetItemsProcessed(state.iterations() * kClients * kBurst);
    for (int fd : fds)
        ::close(fd);
    relay.Stop();
}
BENCHMARK(BM_RelayThroughput)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // Every thread (the program's, the echo thread, the relay's) on one processor: both round trips
    // then cost two thread switches there, and neither depends on how soon an idle processor of a shared
    // machine wakes up, which varies by tens of microseconds from run to run.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    benchmark::RunSpecifiedBenchmarks();
    const auto raw = g_latencies.find("raw"), match = g_latencies.find("match");
    if (raw != g_latencies.end() && match != g_latencies.end() && raw->second.first > 0 && raw->second.second > 0) {
        std::printf("match round trip / raw TCP ping-pong: median %.2f, p99 %.2f (target <= 3.00)\n",
                    match->second.first / raw->second.first, match->second.second / raw->second.second);
    }
    benchmark::Shutdown();
    return 0;
}
