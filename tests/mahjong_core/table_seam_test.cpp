// The table seam: the seats' deciders answer with choices the turn code carries out, the view only
// hears what happened, and the match link is only used in a network match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_support.h"
#include "mahjong/core/match_link.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/seat_decider.h"

namespace {

// One decision as it was asked and answered.
struct Decision {
    int seat;
    int discarder; // -1 for a turn
    Tile tile;
    TurnChoice turn;
    ClaimChoice claim;
};

// The computer player, writing down every answer it gives.
class RecordingDecider : public ComputerDecider {
public:
    TurnChoice Turn(int seat) override {
        const TurnChoice c = ComputerDecider::Turn(seat);
        script.push_back({seat, -1, kNoTile, c, {}});
        return c;
    }
    ClaimChoice Claim(int seat, int discarder, Tile tile) override {
        const ClaimChoice c = ComputerDecider::Claim(seat, discarder, tile);
        script.push_back({seat, discarder, tile, {}, c});
        return c;
    }
    std::vector<Decision> script;
};

// Answers from a script alone, without the computer player; notes any question the script did not
// expect.
class ScriptedDecider : public SeatDecider {
public:
    explicit ScriptedDecider(std::vector<Decision> s) : script(std::move(s)) {}
    TurnChoice Turn(int seat) override {
        const Decision *d = Next(seat, -1, kNoTile);
        return d != nullptr ? d->turn : TurnChoice{};
    }
    ClaimChoice Claim(int seat, int discarder, Tile tile) override {
        const Decision *d = Next(seat, discarder, tile);
        return d != nullptr ? d->claim : ClaimChoice{};
    }
    std::vector<Decision> script;
    size_t next = 0;
    std::vector<std::string> errors;

private:
    const Decision *Next(int seat, int discarder, Tile tile) {
        if (next >= script.size() || script[next].seat != seat || script[next].discarder != discarder ||
            script[next].tile != tile) {
            if (errors.size() < 5)
                errors.push_back("unexpected question " + std::to_string(next) + " for seat " + std::to_string(seat));
            return nullptr;
        }
        return &script[next++];
    }
};

class DeciderScope {
public:
    DeciderScope() = default;
    ~DeciderScope() {
        for (int s = 0; s < kSeats; ++s)
            SeatDeciderSet(s, nullptr);
    }
};

// What a game leaves on the table: every seat's tiles and money and the deal.
std::vector<int32_t> TableState() {
    std::vector<int32_t> v = {g_play.round,    g_play.dealer,     g_play.continuationCount, g_play.dealerPasses,
                              g_play.gameOver, g_play.handResult, g_play.tilesLeft,         g_play.drawPosition};
    for (const Seat &s : g_seats) {
        v.push_back(s.money);
        v.push_back(s.riverCount);
        v.insert(v.end(), s.river, s.river + s.riverCount);
        v.insert(v.end(), s.hand, s.hand + kHandSlots);
        v.insert(v.end(), s.melds, s.melds + kMeldSlots);
        v.insert(v.end(), s.flowers, s.flowers + kFlowerSlots);
        v.push_back(s.ready);
    }
    return v;
}

TEST(SeatDeciders, ScriptedSeatsReplayTheComputersGameFromItsChoicesAlone) {
    struct Case {
        const char *what;
        bool scripted[4];
    };
    const Case cases[] = {
        {"every seat scripted", {true, true, true, true}},
        {"seat 1 alone", {false, true, false, false}},
        {"seats 0 and 3", {true, false, false, true}},
    };
    for (int rule = 0; rule < 2; ++rule) {
        for (uint32_t seed : {11u, 4242u}) {
            // The computer's game, each seat's answers written down.
            RecordingDecider recorders[4];
            CheckingView computer;
            {
                DeciderScope scope;
                for (int s = 0; s < kSeats; ++s)
                    SeatDeciderSet(s, &recorders[s]);
                ASSERT_EQ(RunComputerGame(rule, seed, computer, 1), 1);
            }
            const std::vector<int32_t> expected = TableState();
            ASSERT_GT(computer.hands, 0);
            for (const RecordingDecider &r : recorders)
                ASSERT_FALSE(r.script.empty());

            for (const Case &c : cases) {
                std::vector<ScriptedDecider> scripted;
                scripted.reserve(kSeats);
                for (int s = 0; s < kSeats; ++s)
                    scripted.emplace_back(recorders[s].script);
                CheckingView replay;
                {
                    DeciderScope scope;
                    for (int s = 0; s < kSeats; ++s)
                        if (c.scripted[s]) SeatDeciderSet(s, &scripted[s]);
                    ASSERT_EQ(RunComputerGame(rule, seed, replay, 1), 1) << c.what;
                }
                EXPECT_TRUE(replay.errors.empty()) << c.what << ": " << replay.errors.front();
                EXPECT_EQ(replay.log, computer.log) << c.what << ", rule " << rule << ", seed " << seed;
                EXPECT_EQ(TableState(), expected) << c.what;
                for (int s = 0; s < kSeats; ++s) {
                    if (!c.scripted[s]) continue;
                    EXPECT_TRUE(scripted[s].errors.empty()) << c.what << ": " << scripted[s].errors.front();
                    EXPECT_EQ(scripted[s].next, scripted[s].script.size()) << c.what << ", seat " << s;
                }
            }
        }
    }
}

TEST(TableViewSeam, TheViewChangesNoGameState) {
    // The null view and a view that is told everything leave the same table behind: the rivers, their
    // counts and every other field are the core's to change.
    for (int rule = 0; rule < 2; ++rule) {
        TableView nullView;
        RunComputerGame(rule, 77, nullView);
        const std::vector<int32_t> headless = TableState();
        CheckingView view;
        RunComputerGame(rule, 77, view);
        EXPECT_GT(view.checks, 0);
        EXPECT_EQ(TableState(), headless) << "rule " << rule;
    }
}

// Counts every call it gets.
class CountingLink : public MatchLink {
public:
    void NetSendAction(int, int, int, int) override { ++calls; }
    void NetSendHand(int, int, const Tile *) override { ++calls; }
    void NetSync(int) override { ++calls; }
    void NetWaitClaims() override { ++calls; }
    Tile NetReceivedTile(Tile t) override { return ++calls, t; }
    bool NetReceivedResolution(int *, int *) override { return ++calls, false; }
    bool NetReceivedDice(int *, int) override { return ++calls, false; }
    bool NetReceivedHand(int, Tile *) override { return ++calls, false; }
    int calls = 0;
};

TEST(MatchLinkSeam, AGameOutsideANetworkMatchNeverUsesTheLink) {
    for (int rule = 0; rule < 2; ++rule) {
        CountingLink link;
        MatchLinkSet(&link);
        CheckingView view;
        EXPECT_EQ(RunComputerGame(rule, 5, view, 1), 1);
        MatchLinkSet(nullptr);
        EXPECT_EQ(link.calls, 0);
        EXPECT_GT(view.hands, 0);
    }
}

} // namespace
