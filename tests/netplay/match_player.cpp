// One game client of a network match, for the loopback match tests: the rules core with a view that
// shows nothing, the match client, and the computer player answering for every seat this machine
// decides (the local player's seat as on auto-play). Writes one line per hand with a digest of the
// table, so the test can compare clients.
//
//   match_player PORT SEAT PLAYERS RULESET SEED DIGEST_FILE [LEAVE_AT [AFTER_HANDS]]
// LEAVE_AT makes the client vanish (the process ends without closing anything first): "ready" before
// the settings exchange, "draw" at a draw, "act" at its own turn, "claims" when it may claim, "end" at
// a hand's end; AFTER_HANDS hands are played first.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/table_view.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"
#include "netplay/net_match.h"
#include "platform/message_queue.h"

namespace {

std::string g_leaveAt;
bool g_leftToMenu = false; // the match ended under this client (the server or seat 0 gone)
int g_dialogSteps = 0;
int g_leaveAfter = 0;
int g_hands = 0;
FILE *g_digest = nullptr;

uint64_t Fnv(uint64_t h, const void *data, size_t n) {
    const auto *p = static_cast<const uint8_t *>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// What every client must agree on after a hand: the seats' tiles, melds, flowers, rivers, money and
// ready flags, and the deal's standing. (Screen sides, the local seat and the wall position relative to
// the screen differ by design.)
uint64_t TableDigest() {
    uint64_t h = 1469598103934665603ull;
    for (const Seat &s : g_seats) {
        h = Fnv(h, s.hand, sizeof s.hand);
        h = Fnv(h, s.melds, sizeof s.melds);
        h = Fnv(h, s.flowers, sizeof s.flowers);
        h = Fnv(h, &s.riverCount, sizeof s.riverCount);
        h = Fnv(h, s.river, sizeof(Tile) * s.riverCount);
        h = Fnv(h, &s.money, sizeof s.money);
        h = Fnv(h, &s.ready, sizeof s.ready);
    }
    const int32_t play[] = {g_play.round,     g_play.dealer,     g_play.continuationCount, g_play.handResult,
                            g_play.tilesLeft, g_play.gameOver,   g_play.dealerPasses,      g_play.ruleSet,
                            g_play.venue,     g_play.basePoints, g_play.pointsPerTai};
    return Fnv(h, play, sizeof play);
}

void Vanish(const char *where) {
    if (g_leaveAt == where && g_hands >= g_leaveAfter) {
        std::fprintf(stderr, "player %d leaves (%s, after %d hands)\n", g_net.ownSeat, where, g_hands);
        std::fflush(nullptr);
        _exit(0);
    }
}

class PlayerView : public TableView {
public:
    bool InPlay() override { return !g_leftToMenu; }
    void DrawShown(int, int) override { Vanish("draw"); }
    void TurnMarker(int seat, bool shown) override {
        if (shown && seat == g_net.ownSeat) Vanish("act");
    }
    void ClaimPending(int seat, bool pending) override {
        if (pending && seat == g_net.ownSeat) Vanish("claims");
    }
    void HandResultShow(const HandPayment &) override { Vanish("end"); }
    void HandEnded(int result) override {
        if (g_net.ended) return; // a hand cut short where this client happened to be: nothing to compare
        ++g_hands;
        std::fprintf(g_digest, "%d %d %016llx\n", g_hands, result, static_cast<unsigned long long>(TableDigest()));
        std::fflush(g_digest);
        if (result <= 0) Vanish("end");
    }
};

plat::LResult Proc(plat::Hwnd, uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == kNetSocketMessage) NetSocketEvent(w, l);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: match_player PORT SEAT PLAYERS RULESET SEED DIGEST_FILE [LEAVE_AT [HANDS]]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]), seat = std::atoi(argv[2]), players = std::atoi(argv[3]);
    const int ruleSet = std::atoi(argv[4]);
    const auto seed = static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 10));
    g_digest = std::fopen(argv[6], "w");
    if (g_digest == nullptr) return 2;
    if (argc > 7) g_leaveAt = argv[7];
    if (argc > 8) g_leaveAfter = std::atoi(argv[8]);

    std::string launch = "127.0.0.1 " + std::to_string(seat) + " 1";
    for (int s = 0; s < players; ++s)
        launch += " player" + std::to_string(s) + " " + std::to_string(s + 1);
    NetSetPort(static_cast<uint16_t>(port));
    // A test player gives up on a silent match only after a minute: a sanitizer build on a loaded
    // machine can leave the other side quiet for many seconds without anything being wrong.
    NetSetStallLimit(60000);
    RandomSeed(seed + static_cast<uint32_t>(seat));

    // The whole match as the game plays it, with this program's screens.
    NetGameParts parts;
    parts.window = plat::RegisterWindowProc(Proc);
    parts.inPlay = [] { return !g_leftToMenu; };
    parts.leaveToMenu = [] { g_leftToMenu = true; };
    parts.dialogText = [](int item, const char *) {
        if (item == 1026 && ++g_dialogSteps == 4) Vanish("ready"); // the settings exchange is next
    };
    parts.settings.ruleSet = static_cast<uint8_t>(ruleSet);
    parts.settings.role = static_cast<uint8_t>(8 + seat);
    parts.speed = 9;
    PlayerView view;
    TableViewSet(&view);
    g_play.netKind = 1;
    const int ran = NetGamePlay(launch.c_str(), parts);
    std::fprintf(stderr, "player %d: %d hands, %s, %d dropped\n", seat, g_hands,
                 g_leftToMenu ? "ended" : (ran ? "finished" : "not started"), g_net.dropped);
    std::fprintf(g_digest, "END %s %d %d\n", g_leftToMenu ? "ended" : (ran ? "finished" : "not started"), g_hands,
                 g_net.dropped);
    std::fclose(g_digest);
    return 0;
}
