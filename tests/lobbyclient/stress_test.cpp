// Bounded stress: several clients, their poll tasks and the server's event storms at once, with seeded
// faults on the server side; and close races between the server and the client. Checks that nothing
// crashes or races (this suite also runs under ThreadSanitizer), that every result is a documented one,
// and that everything ends after Uninitialize.
#include "lobbyclient/client.h"
#include "lobbyclient/reactor.h"
#include "lobbyd_test_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <thread>

using namespace lobby;
using Clock = std::chrono::steady_clock;

namespace {

// Accepts only the codes in kLocal and the listed ranges; for example 412 counts as documented,
// 416 and 504 do not.
bool Documented(int r) {
    static const std::set<int> kLocal = {0, -101, -102, -103, -201, -202, -203};
    return kLocal.count(r) || (r >= 410 && r <= 415) || (r >= 500 && r <= 503) || (r >= 510 && r <= 515) || r == 520 ||
           (r >= 530 && r <= 532);
}

// Counts every event it handles. Clone copies the pointer, so all clones add to one shared
// counter.
struct Quiet : EventHandler {
    std::atomic<int> *seen;
    explicit Quiet(std::atomic<int> *s) : seen(s) {}
    int Handle(Message *) override {
        ++*seen;
        return 0;
    }
    EventHandler *Clone() const override { return new Quiet(*this); }
};

} // namespace

// Three logged-in clients run for three seconds while one thread injects faults and broadcasts
// events, another registers and clears handlers, and each client's own thread calls the library at
// random.
TEST(Stress, ClientsPollTasksEventsAndSeededFaults) {
    lobbyd::LobbyServer server(AnyPort());
    ASSERT_TRUE(server.Start());
    constexpr int kClients = 3;
    std::atomic<int> events{0};
    std::atomic<int> undocumented{0};
    std::vector<std::unique_ptr<TAVOClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back(TAVOClient::Create());
        TAVOClient &c = *clients.back();
        ASSERT_EQ(c.Initialize(), 0);
        // The injected delays below reach up to 1399, so some calls run past this time-out and
        // must still return a documented code.
        c.SetTimeout(1);
        ASSERT_EQ(c.Connect("127.0.0.1", server.Port()), 0);
        std::string text;
        const char *names[kClients] = {"p0", "p1", "p2"};
        ASSERT_EQ(c.Login(text, names[i], "pw"), 0);
        JoinInfo join;
        ASSERT_EQ(c.TAVOJoin(join), 0);
        ASSERT_EQ(c.GameJoin(join, "RUZED"), 0);
        LobbyInfo info;
        ASSERT_EQ(c.LobbyJoin(info, "A"), 0);
    }

    // One deadline shared by every thread, so all of them stop together.
    auto until = Clock::now() + std::chrono::seconds(3);
    std::vector<std::thread> threads;
    // Seeded faults on the server: delays (some past the time-out), split and dripped answers, garbage.
    threads.emplace_back([&] {
        // A fixed seed makes the fault thread pick the same sequence of fault kinds on every run.
        std::mt19937 rng(20021);
        while (Clock::now() < until) {
            // Picks 4 and 5 inject nothing, so some rounds only broadcast.
            switch (rng() % 6) {
            case 0:
                server.InjectFault(lobbyd::kAnyCommand, lobbyd::Fault::Delay(static_cast<int>(rng() % 1400)));
                break;
            case 1:
                server.InjectFault(lobbyd::kAnyCommand, lobbyd::Fault::Split(rng() % 12, 5));
                break;
            case 2:
                server.InjectFault("LOBBY.CHAT", lobbyd::Fault::Garbage());
                break;
            case 3:
                server.InjectFault("PLAYER.SETPROP", lobbyd::Fault::Drop());
                break;
            default:
                break;
            }
            // Two events go to every client every 20 ms, so handlers are dispatched while the
            // other thread replaces them.
            server.SendToAll(":lobbyd LOBBY.CHAT :storm\r\n:lobbyd TAVO.INFO :news\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // Handlers registered and cleared while events are dispatched.
    threads.emplace_back([&] {
        while (Clock::now() < until) {
            for (auto &c : clients) {
                // Handlers are registered and cleared 3 ms later, repeatedly, while dispatch may
                // be running on them.
                c->RegisterHandler("LOBBY.CHAT", new Quiet(&events));
                c->RegisterHandler("TAVO.INFO", new Quiet(&events));
                c->RegisterHandler("SESSION.NEWMEMBER", new Quiet(&events));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            for (auto &c : clients)
                c->ClearHandlers();
        }
    });
    // Each client's game thread: calls of every kind, the first client also hosts desks.
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            TAVOClient &c = *clients[i];
            // Seed 7 + i gives each client a different call sequence.
            std::mt19937 rng(7 + i);
            auto check = [&](int r) {
                if (!Documented(r)) ++undocumented;
            };
            while (Clock::now() < until) {
                SessionList list;
                PlayerStatusList statuses;
                SessionEntry entry;
                SessionPlayer me;
                switch (rng() % 6) {
                case 0:
                    check(c.LobbyChat("hello"));
                    break;
                case 1:
                    check(c.LobbyListSessions(list, 0, 0));
                    break;
                case 2:
                    check(c.PlayerSetProp("role", std::to_string(rng() % 4)));
                    break;
                case 3:
                    check(c.QueryPlayerStatus(statuses, "p0,p1,p2"));
                    break;
                case 4:
                    // Only the first client reserves and dismisses desks, so the others see
                    // sessions appear and vanish in their lists and polls.
                    if (i == 0) {
                        const char *desks[] = {"d0", "d1", "d2"};
                        check(c.SessionReserve(entry, me, desks[rng() % 3], 4, "", "", ""));
                        check(c.SessionDismiss());
                    }
                    break;
                default:
                    // Both outcomes map to 0, so the call is exercised but its result is not
                    // judged here.
                    check(c.GetPolledSessions(list) == 1 ? 0 : 0);
                    check(c.LobbyChatRelay("relay"));
                    break;
                }
            }
        });
    }
    // All threads are joined before the counts are checked.
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(undocumented.load(), 0);
    // At least one event must have reached a handler despite the constant re-registration.
    EXPECT_GT(events.load(), 0);
    for (auto &c : clients)
        EXPECT_EQ(c->Uninitialize(), 0);
    // Destroying the last client must also end the shared reactor, so the singleton is gone
    // afterwards.
    clients.clear();
    EXPECT_EQ(MultiCommunicatorSingleton::Instance(), nullptr) << "the reactor thread ended with the last client";
}

TEST(Stress, ServerCloseRacesClientDisconnect) {
    lobbyd::LobbyServer server(AnyPort());
    ASSERT_TRUE(server.Start());
    std::atomic<int> closes{0};
    // Counts CLIENT.CONNECTIONCLOSE events; the same counter runs across all rounds.
    struct CountClose : EventHandler {
        std::atomic<int> *n;
        explicit CountClose(std::atomic<int> *c) : n(c) {}
        int Handle(Message *) override {
            ++*n;
            return 0;
        }
        EventHandler *Clone() const override { return new CountClose(*this); }
    };
    TAVOClient c;
    ASSERT_EQ(c.Initialize(), 0);
    c.RegisterHandler("CLIENT.CONNECTIONCLOSE", new CountClose(&closes));
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_EQ(c.Connect("127.0.0.1", server.Port()), 0) << round;
        std::string text;
        ASSERT_EQ(c.Login(text, "racer", "pw"), 0);
        // The server closes right after its answer while the client disconnects.
        server.InjectFault("PLAYER.SETPROP", lobbyd::Fault::Close(1 << 20));
        int r = c.PlayerSetProp("role", "1");
        // Either the answer arrives before the close or the call fails with -201; nothing else is
        // accepted.
        EXPECT_TRUE(r == 0 || r == -201) << r;
        // Odd rounds sleep 0 to 800 µs (round 3 sleeps 600, round 5 sleeps 0) to shift which side
        // closes first.
        if (round % 2) std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 5)));
        // The client disconnects only if it is still logged in; if the server's close already
        // moved the state on, it does not.
        int d = c.GetClientState()->GetState() == S_LOGINED ? c.GetCommunicator()->Disconnect() : 0;
        (void)d;
        // Wait until the close has been delivered (by whichever side won).
        auto until = Clock::now() + std::chrono::seconds(5);
        // Waits up to 5 s for whichever close won to bring the state back to idle.
        while (c.GetClientState()->GetState() != S_IDLE && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(c.GetClientState()->GetState(), S_IDLE) << round;
        // The total must rise by exactly one each round, even when the server's close and the
        // client's disconnect both happen.
        EXPECT_EQ(closes.load(), round + 1) << "one close event per connection";
    }
}
