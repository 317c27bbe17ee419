// Whole network matches over loopback: the match server stand-in and two to four game clients, each its
// own process, every seat played by the computer. Every client must end with the same table after every
// hand; departures at each phase and seat 0 leaving must let the others finish or end cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "match_support.h"

namespace {

constexpr int kTimeoutMs = 90000;

// Every client that played a hand agrees on its digest with every other client that played it.
void ExpectSameDigests(const std::vector<PlayerOutcome> &out, const std::string &what) {
    for (size_t a = 0; a < out.size(); ++a) {
        for (size_t b = a + 1; b < out.size(); ++b) {
            const size_t n = std::min(out[a].digests.size(), out[b].digests.size());
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(out[a].digests[i], out[b].digests[i]) << what << ": clients " << a << " and " << b;
        }
    }
}

int Hands(const PlayerOutcome &o) { return static_cast<int>(o.digests.size()); }

} // namespace

TEST(LoopbackMatch, TwoThreeAndFourClientsAgreeAfterEveryHandInBothRuleSets) {
    int matches = 0, hands = 0, clients = 0;
    for (int rule = 0; rule < 2; ++rule) {
        for (int players = 2; players <= 4; ++players) {
            const std::string what = "rule set " + std::to_string(rule) + ", " + std::to_string(players) + " clients";
            const auto out = PlayMatch(rule, 100 + players, std::vector<PlayerPlan>(players), 0, kTimeoutMs);
            ASSERT_EQ(out.size(), static_cast<size_t>(players)) << what;
            for (const PlayerOutcome &o : out) {
                EXPECT_FALSE(o.killed) << what;
                EXPECT_EQ(o.exitCode, 0) << what;
                EXPECT_EQ(o.end.rfind("END finished", 0), 0u) << what << ": " << o.end;
                EXPECT_GE(Hands(o), 4) << what;
                EXPECT_EQ(Hands(o), Hands(out[0])) << what;
            }
            ExpectSameDigests(out, what);
            ++matches;
            hands += Hands(out[0]);
            clients += players;
        }
    }
    std::printf("digest check: %d matches, %d hands, %d clients\n", matches, hands, clients);
}

// A player vanishes at a phase of a hand: the others make the seat a computer seat and finish with the
// same tables.
TEST(LoopbackMatch, APlayerLeavingAtAnyPhaseLetsTheOthersFinishAlike) {
    struct Case {
        int players, leaver, rule;
        const char *phase;
        int afterHands;
    } cases[] = {
        {3, 2, 1, "ready", 0}, {3, 1, 0, "draw", 1}, {4, 3, 1, "act", 2},    {4, 1, 0, "claims", 1},
        {3, 2, 1, "end", 1},   {2, 1, 0, "act", 0},  {4, 2, 1, "claims", 3}, {3, 1, 1, "end", 0},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.phase) + " after " + std::to_string(c.afterHands) + " hands, seat " +
                                 std::to_string(c.leaver) + " of " + std::to_string(c.players);
        std::vector<PlayerPlan> plans(c.players);
        plans[c.leaver] = PlayerPlan{c.phase, c.afterHands};
        const auto out = PlayMatch(c.rule, 7 + c.afterHands, plans, 0, kTimeoutMs);
        ASSERT_EQ(out.size(), plans.size()) << what;
        for (int s = 0; s < c.players; ++s) {
            EXPECT_FALSE(out[s].killed) << what << ": seat " << s;
            if (s == c.leaver) continue;
            EXPECT_EQ(out[s].end.rfind("END finished", 0), 0u) << what << ": seat " << s << " " << out[s].end;
            EXPECT_EQ(Hands(out[s]), Hands(out[(c.leaver + 1) % c.players])) << what;
        }
        EXPECT_TRUE(out[c.leaver].end.empty()) << what << ": the leaver vanished";
        ExpectSameDigests(out, what);
    }
}

// Nobody else deals or draws: when seat 0 goes, every other client ends the match cleanly.
TEST(LoopbackMatch, SeatZeroLeavingEndsTheMatchCleanlyEverywhere) {
    for (const char *phase : {"ready", "draw", "claims", "end"}) {
        std::vector<PlayerPlan> plans(3);
        plans[0] = PlayerPlan{phase, phase[0] == 'r' ? 0 : 1};
        const auto out = PlayMatch(1, 3, plans, 0, kTimeoutMs);
        ASSERT_EQ(out.size(), 3u);
        for (int s = 1; s < 3; ++s) {
            EXPECT_FALSE(out[s].killed) << phase;
            EXPECT_EQ(out[s].exitCode, 0) << phase;
            EXPECT_EQ(out[s].end.rfind("END ended", 0), 0u) << phase << ": " << out[s].end;
        }
        ExpectSameDigests(out, phase);
    }
}

// The `server` program as the game starts it: a free port, exit once the last client has left.
TEST(LoopbackMatch, TheServerProgramServesAMatchAndExitsWhenIdle) {
    const std::string dir = ScratchDir();
    const std::string portFile = dir + "/port";
    const pid_t server = ::fork();
    if (server == 0) {
        ::execl(MJ_MATCH_SERVER, MJ_MATCH_SERVER, "--port", "0", "--address", "127.0.0.1", "--exit-when-idle",
                "--port-file", portFile.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int port = 0;
    for (int i = 0; i < 500 && port == 0; ++i) {
        std::ifstream in(portFile);
        in >> port;
        if (port == 0) ::usleep(10000);
    }
    ASSERT_GT(port, 0);
    const auto out = PlayMatch(0, 5, std::vector<PlayerPlan>(2), port, kTimeoutMs);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].end.rfind("END finished", 0), 0u) << out[0].end;
    ExpectSameDigests(out, "server program");
    int status = -1;
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(server, &status, WNOHANG) == server) break;
        ::usleep(10000);
    }
    if (!WIFEXITED(status)) {
        ::kill(server, SIGKILL);
        ::waitpid(server, &status, 0);
        ADD_FAILURE() << "the server did not exit once idle";
    } else {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    std::remove(portFile.c_str());
    ::rmdir(dir.c_str());
}
