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
//   BM_FourClientMatch  whole matches of four clients, each a process of its own playing every seat it
//                       decides with the computer player, through the relay on loopback, unpaced (the null
//                       table view); hands per CPU-second of every process (clients and relay), against the
//                       same games played in one process without the network (the baseline); and the
//                       messages the relay passed on per hand
//   BM_ProtocolFloor    after it: as many messages a hand as the match's, exchanged by four processes as
//                       bare barrier rounds through the same relay, nothing computed: the protocol's own
//                       cost, the most hands per CPU-second any client of it could reach here
//
// Round trips report the median and the 99th percentile in microseconds. At the end the program prints
// each figure with the target it is held to and whether this run met it: the match round trip within 3x
// the raw one, and the four-client match at 0.8 or more of the protocol floor's hands per CPU-second
// (the game adds at most a quarter to what the lockstep itself costs). The match's hands per CPU-second
// and the one-process games beside them are printed as measured, with no target. All threads of the
// round trips share one processor (see main); the relay's throughput therefore is that of one processor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/headless_game.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"
#include "netplay/protocol/match_protocol.h"
#include "platform/message_queue.h"
#include "tools/matchrelay/relay.h"

using namespace matchproto;

namespace {

using Clock = std::chrono::steady_clock;

cpu_set_t s_allProcessors; // the affinity the program started with (main pins itself to one processor)

std::map<std::string, std::pair<double, double>> s_latencies; // name -> median, p99 (us)

void Report(benchmark::State &state, std::vector<double> &us, const std::string &name) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2];
    const double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters[name + "_median_us"] = median;
    state.counters[name + "_p99_us"] = p99;
    s_latencies[name] = {median, p99};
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

// Counts the hands a client played.
class HandCounter : public TableView {
public:
    void HandEnded(int) override { ++hands; }
    int hands = 0;
};

long Switches(int who) {
    rusage u{};
    ::getrusage(who, &u);
    return u.ru_nvcsw + u.ru_nivcsw;
}

double CpuSeconds(int who) {
    rusage u{};
    ::getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One client of a four-player match in a process of its own; it writes the hands it played to `out`.
pid_t StartClient(uint16_t port, int seat, uint32_t seed, int out) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    sched_setaffinity(0, sizeof s_allProcessors, &s_allProcessors);
    NetSetPort(port);
    NetSetStallLimit(30000);
    RandomSeed(seed + static_cast<uint32_t>(seat));
    HandCounter view;
    TableViewSet(&view);
    NetGameParts parts;
    parts.window = plat::RegisterWindowProc(Proc);
    parts.settings.role = static_cast<uint8_t>(8 + seat);
    g_play.netKind = kNetLan;
    std::string launch = "127.0.0.1 " + std::to_string(seat) + " 1";
    for (int s = 0; s < 4; ++s)
        launch += " p" + std::to_string(s) + " " + std::to_string(s + 1);
    std::fclose(stderr); // dropped messages and endings are the tests' concern
    NetGamePlay(launch.c_str(), parts);
    const int32_t hands = view.hands;
    (void)!::write(out, &hands, sizeof hands);
    _exit(0);
}

// Plays one match; the hands seat 0 played (0 when it failed). *relayed: the messages the relay passed on.
int PlayFourClientMatch(uint32_t seed, uint64_t *relayed) {
    std::string error;
    const auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    if (relay == nullptr) return 0;
    int pipes[4][2];
    pid_t pids[4];
    for (int seat = 0; seat < 4; ++seat) {
        if (::pipe(pipes[seat]) != 0) return 0;
        pids[seat] = StartClient(relay->Port(), seat, seed, pipes[seat][1]);
        ::close(pipes[seat][1]);
    }
    const auto deadline = Clock::now() + std::chrono::seconds(300);
    int hands[4] = {};
    for (int seat = 0; seat < 4; ++seat) {
        int status = 0;
        while (::waitpid(pids[seat], &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) ::kill(pids[seat], SIGKILL);
            ::usleep(1000);
        }
        if (::read(pipes[seat][0], &hands[seat], sizeof hands[seat]) != sizeof hands[seat]) hands[seat] = 0;
        ::close(pipes[seat][0]);
    }
    relay->Stop();
    *relayed = relay->GetStats().relayed;
    return hands[0];
}

double s_matchHandsPerCpuSecond = 0, s_oneProcessHandsPerCpuSecond = 0, s_floorHandsPerCpuSecond = 0;
double s_messagesPerHand = 0;

void BM_FourClientMatch(benchmark::State &state) {
    // The clients and the relay may use every processor, as they would on a player's machine.
    cpu_set_t pinned;
    sched_getaffinity(0, sizeof pinned, &pinned);
    sched_setaffinity(0, sizeof s_allProcessors, &s_allProcessors);
    int hands = 0;
    double cpu = 0;
    long switches = 0;
    uint64_t messages = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        const double before = CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN);
        const long switchesBefore = Switches(RUSAGE_SELF) + Switches(RUSAGE_CHILDREN);
        uint64_t relayed = 0;
        const int played = PlayFourClientMatch(seed++, &relayed);
        messages += relayed;
        cpu += CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN) - before;
        switches += Switches(RUSAGE_SELF) + Switches(RUSAGE_CHILDREN) - switchesBefore;
        if (played == 0) {
            state.SkipWithError("a match did not finish");
            break;
        }
        hands += played;
    }
    sched_setaffinity(0, sizeof pinned, &pinned);
    // The baseline: the same number of games, four computer seats in this one process.
    HandCounter view;
    TableViewSet(&view);
    const double before = CpuSeconds(RUSAGE_SELF);
    for (uint32_t s = 1; s < seed; ++s) {
        SetUpGame(1, s, 0);
        benchmark::DoNotOptimize(GameRun());
    }
    const double alone = CpuSeconds(RUSAGE_SELF) - before;
    TableViewSet(nullptr);
    if (hands == 0 || cpu <= 0 || alone <= 0) return; // a failed match measured nothing
    s_matchHandsPerCpuSecond = hands / cpu;
    s_messagesPerHand = static_cast<double>(messages) / hands;
    state.counters["messages_per_hand"] = s_messagesPerHand;
    s_oneProcessHandsPerCpuSecond = view.hands / alone;
    state.counters["hands"] = hands;
    state.counters["cpu_s"] = cpu;
    state.counters["switches_per_hand"] = static_cast<double>(switches) / hands;
    state.counters["hands_per_cpu_s"] = s_matchHandsPerCpuSecond;
    state.counters["one_process_hands_per_cpu_s"] = s_oneProcessHandsPerCpuSecond;
}
BENCHMARK(BM_FourClientMatch)->UseRealTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// One process of the floor: joins, waits until all four have, then plays `rounds` bare barriers (its
// acknowledgement sent, then a blocking read woken when the round's four messages are in) and exits.
pid_t StartFloorClient(uint16_t port, int seat, long rounds) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    sched_setaffinity(0, sizeof s_allProcessors, &s_allProcessors);
    const int fd = Connect(port);
    if (fd < 0) _exit(1);
    // As the game's client: when a frame's time passes without the round, read whatever is there.
    const timeval frame{0, 16000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &frame, sizeof frame);
    Message m;
    EncodeJoin(m, 1, seat, "floor", seat + 1);
    if (::send(fd, m, sizeof m, MSG_NOSIGNAL) != kMessageSize) _exit(1);
    uint8_t in[16 * kMessageSize];
    long joined = 0, got = 0; // statuses, then action messages of the rounds, in bytes / 64
    size_t partial = 0;
    auto take = [&](long *count, long want) {
        bool waited = false;
        while (*count < want) {
            // Woken once the round is in, not once a message (the socket's low-water mark).
            const int low = waited ? 1 : static_cast<int>((want - *count) * kMessageSize - static_cast<long>(partial));
            ::setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &low, sizeof low);
            const ssize_t n = ::recv(fd, in + partial, sizeof in - partial, 0);
            waited = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            if (waited) continue;
            if (n <= 0) _exit(1);
            partial += static_cast<size_t>(n);
            *count += static_cast<long>(partial / kMessageSize);
            partial %= kMessageSize;
        }
    };
    take(&joined, 4);
    got = joined - 4; // messages of the first round already read with the statuses
    EncodeAction(m, kActAck, 1, 0, seat + 1, nullptr, 0);
    for (long r = 1; r <= rounds; ++r) {
        if (::send(fd, m, sizeof m, MSG_NOSIGNAL) != kMessageSize) _exit(1);
        take(&got, 4 * r);
    }
    ::close(fd);
    _exit(0);
}

// The protocol's floor: the match's messages, and nothing else, through the same relay: four processes
// exchanging bare barrier rounds of one 64-byte message each (as many rounds as the match's messages
// per hand over four, for as many hands), each blocking on its socket until the round is in. Its hands
// per CPU-second is the most any client of this protocol could reach on this machine, whatever it
// computes; the match's ratio to it is what the game itself adds.
void BM_ProtocolFloor(benchmark::State &state) {
    if (s_messagesPerHand <= 0) {
        state.SkipWithError("run with BM_FourClientMatch");
        return;
    }
    cpu_set_t pinned;
    sched_getaffinity(0, sizeof pinned, &pinned);
    sched_setaffinity(0, sizeof s_allProcessors, &s_allProcessors);
    constexpr int kHands = 20;
    const long rounds = static_cast<long>(s_messagesPerHand * kHands / 4);
    double cpu = 0;
    int hands = 0;
    for (auto _ : state) {
        std::string error;
        const auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
        if (relay == nullptr) {
            state.SkipWithError(error.c_str());
            break;
        }
        const double before = CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN);
        pid_t pids[4];
        for (int seat = 0; seat < 4; ++seat)
            pids[seat] = StartFloorClient(relay->Port(), seat, rounds);
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        bool ok = true;
        for (const pid_t pid : pids) {
            int status = 0;
            while (::waitpid(pid, &status, WNOHANG) == 0) {
                if (Clock::now() > deadline) ::kill(pid, SIGKILL);
                ::usleep(1000);
            }
            ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        relay->Stop();
        cpu += CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN) - before;
        if (!ok) {
            state.SkipWithError("a floor client failed");
            break;
        }
        hands += kHands;
    }
    sched_setaffinity(0, sizeof pinned, &pinned);
    if (cpu <= 0) return;
    s_floorHandsPerCpuSecond = hands / cpu;
    state.counters["rounds_per_hand"] = static_cast<double>(rounds) / kHands;
    state.counters["hands_per_cpu_s"] = s_floorHandsPerCpuSecond;
}
BENCHMARK(BM_ProtocolFloor)->UseRealTime()->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // Every thread (the program's, the echo thread, the relay's) on one processor: both round trips
    // then cost two thread switches there, and neither depends on how soon an idle processor of a shared
    // machine wakes up, which varies by tens of microseconds from run to run.
    sched_getaffinity(0, sizeof s_allProcessors, &s_allProcessors);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    benchmark::RunSpecifiedBenchmarks();
    const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
    const auto raw = s_latencies.find("raw"), match = s_latencies.find("match");
    if (raw != s_latencies.end() && match != s_latencies.end() && raw->second.first > 0 && raw->second.second > 0) {
        const double median = match->second.first / raw->second.first;
        const double p99 = match->second.second / raw->second.second;
        std::printf("match round trip / raw TCP ping-pong: median %.2f, p99 %.2f (target <= 3.00: %s)\n", median, p99,
                    verdict(median <= 3.0 && p99 <= 3.0));
    }
    if (s_matchHandsPerCpuSecond > 0) {
        std::printf("four-client match: %.0f hands per CPU-second of all processes; one process without the "
                    "network: %.0f; ratio %.3f\n",
                    s_matchHandsPerCpuSecond, s_oneProcessHandsPerCpuSecond,
                    s_matchHandsPerCpuSecond / s_oneProcessHandsPerCpuSecond);
        std::printf("  %.0f messages relayed a hand, each delivered to all four clients\n", s_messagesPerHand);
    }
    if (s_floorHandsPerCpuSecond > 0) {
        const double ratio = s_matchHandsPerCpuSecond / s_floorHandsPerCpuSecond;
        std::printf("protocol floor (those messages as bare barrier rounds, nothing computed): %.0f hands per "
                    "CPU-second\n",
                    s_floorHandsPerCpuSecond);
        std::printf("four-client match / protocol floor, hands per CPU-second: %.2f (target >= 0.80: %s)\n", ratio,
                    verdict(ratio >= 0.8));
    }
    benchmark::Shutdown();
    return 0;
}
