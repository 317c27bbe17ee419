// One game client of a network match, for the loopback match tests: the rules core with a view that
// shows nothing, the match client, and the computer player answering for every seat this machine
// decides (the local player's seat as on auto-play). Writes one line per hand with a digest of the
// table, so the test can compare clients, and before it a "FLOWERS hand starts ends at-start
// left-in-hands in-rows" line: the flower replacement as the view was told of it in that hand.
//
//   match_player PORT SEAT PLAYERS RULESET SEED DIGEST_FILE [LEAVE_AT [AFTER_HANDS]] [standin=HOW] [stall=MS]
// LEAVE_AT makes the client vanish (the process ends without closing anything first): "ready" before
// the settings exchange, "draw" at a draw, "act" at its own turn, "claims" when it may claim, "end" at
// a hand's end; AFTER_HANDS hands are played first. standin=local|none: how seat 0 stands in for a
// departed seat (NetStandIn); stall=MS: the bound of every wait; slow=MS: real time it thinks before
// each of its acts; short: every seat's money is 1 from the first turn on, so the first won hand ends
// the match (every client of the match must be told); linger=MS: real time it stays at the match's
// final ranking before it leaves. The file also gets a "CHAT seat text"
// line per chat line shown, a "BOX caption|text" line per message box (UTF-8) and, before the END line,
// "LEFT mask": the seats (bit per seat) it had taken as departed by the end of the last hand it played.
//
//   match_player lobby LOBBY_PORT NAME host|join DESK PLAYERS RELAY_PORT RULESET SEED DIGEST_FILE [SEE]
// takes the launch text from the online lobby instead: it logs in to the lobby server stand-in, the host
// opens the desk and starts it once PLAYERS sit there, the others join it and wait for the start; after
// the match each goes back to the lobby (leaving the desk) and the END line tells the lobby state it
// reached ("LOBBY <state> <client>"). Back in the lobby each opens a desk of its own (desk DESK + 1 +
// its seat) and watches the desks through the lobby's two-second refresh from the poll task until it
// has seen SEE players' desks, its own among them (default PLAYERS; each named in the launch text) or
// 20 s have passed, then
// keeps its desk a few seconds more for the others to see; the END line ends with "DESKS <names>", the
// hosts of the desks it saw, sorted.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/table_view.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"
#include "netplay/net_match.h"
#include "netplay/online_session.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "tests/netplay/table_digest.h"

namespace {

std::string s_leaveAt;
bool s_leftToMenu = false; // the match ended under this client (the server or seat 0 gone)
int s_dialogSteps = 0;
int s_leaveAfter = 0;
int s_hands = 0;
int s_slowActMs = 0;          // real time this player thinks before each of its acts
bool s_short = false;         // every seat's money 1 from the first turn on
int s_lingerMs = 0;           // real time it stays in the match once the match has ended
uint8_t s_departedInPlay = 0; // the seats this client took as departed by the end of a hand it played
FILE *s_digest = nullptr;

void Vanish(const char *where) {
    if (s_leaveAt == where && s_hands >= s_leaveAfter) {
        std::fprintf(stderr, "player %d leaves (%s, after %d hands)\n", g_net.ownSeat, where, s_hands);
        std::fflush(nullptr);
        _exit(0);
    }
}

// Flower tiles in the four seats' hands, or in their flower rows.
int FlowersIn(bool hands) {
    int n = 0;
    for (const Seat &st : g_seats) {
        for (Tile t : st.hand)
            n += hands && IsFlowerTile(t) ? 1 : 0;
        for (Tile t : st.flowers)
            n += !hands && IsFlowerTile(t) ? 1 : 0;
    }
    return n;
}

class PlayerView : public TableView {
public:
    bool InPlay() override { return !s_leftToMenu; }
    void DrawShown(int, int) override { Vanish("draw"); }
    void TurnMarker(int seat, bool shown) override {
        if (s_short && shown) {
            for (Seat &st : g_seats)
                st.money = 1;
            s_short = false;
        }
        if (shown && seat == g_net.ownSeat) {
            // Leaving at its own act: give seat 0 time to reach its wait for this act first, so the
            // act is owed when the departure comes in (else seat 0 plays the turn as a computer seat's
            // from the start and nothing is owed).
            if (s_leaveAt == "act" && s_hands >= s_leaveAfter)
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            Vanish("act");
            if (s_slowActMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(s_slowActMs));
        }
    }
    void ClaimPending(int seat, bool pending) override {
        if (pending && seat == g_net.ownSeat) Vanish("claims");
    }
    void HandResultShow(const HandPayment &) override { Vanish("end"); }
    // The flower replacement as this copy is told of it: how often it starts and ends in a hand, the
    // flowers standing in the hands when it starts, and those left in the hands and lying in the flower
    // rows when it ends.
    void FlowerReplacementStart() override {
        ++flowerStarts_;
        flowersAtStart_ = FlowersIn(true);
    }
    void FlowerReplacementEnd() override {
        ++flowerEnds_;
        flowersLeftInHands_ = FlowersIn(true);
        flowersInRows_ = FlowersIn(false);
    }
    // A player looking at the final ranking: the others see this seat still taken while it does.
    void ResultShow(const GameRanking &) override {
        if (s_lingerMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(s_lingerMs));
    }
    void HandEnded(int result) override {
        s_departedInPlay |= g_net.departed;
        if (g_net.ended) return; // a hand cut short where this client happened to be: nothing to compare
        ++s_hands;
        std::fprintf(s_digest, "FLOWERS %d %d %d %d %d %d\n", s_hands, flowerStarts_, flowerEnds_, flowersAtStart_,
                     flowersLeftInHands_, flowersInRows_);
        flowerStarts_ = flowerEnds_ = flowersAtStart_ = flowersLeftInHands_ = flowersInRows_ = 0;
        std::fprintf(s_digest, "%d %d %016llx\n", s_hands, result, static_cast<unsigned long long>(TableDigest()));
        std::fflush(s_digest);
        if (result <= 0) Vanish("end");
    }

private:
    int flowerStarts_ = 0, flowerEnds_ = 0, flowersAtStart_ = 0, flowersLeftInHands_ = 0, flowersInRows_ = 0;
};

plat::LResult Proc(plat::Hwnd, uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::kWmSocket) NetSocketEvent(w, l);
    return 0;
}

using Clock = std::chrono::steady_clock;

int NamesAt(const OnlineDesk &desk) {
    int n = 0;
    for (const auto &name : desk.names)
        n += name[0] != '\0';
    return n;
}

// The launch text through the lobby: the host opens the desk and starts it when `players` sit there;
// the others join it and wait for the start. Empty after 30 s without a start.
std::string LaunchFromLobby(LobbySession &s, int port, const char *name, bool host, int desk, int players,
                            int ruleSet) {
    s.port = port;
    std::snprintf(s.playerName, sizeof s.playerName, "%s", name);
    std::snprintf(s.lobbyHost, sizeof s.lobbyHost, "127.0.0.1");
    s.settings.ruleSet = ruleSet;
    if (!s.LobbyConnect()) return "";
    s.state = kLobbyInLobby;
    s.selectedDesk = desk;
    const auto until = Clock::now() + std::chrono::seconds(30);
    if (host) {
        s.state = kLobbyHost;
        if (!s.DeskCreate()) return "";
        while (Clock::now() < until) {
            s.ApplyEvents();
            s.DeskRefreshAll(true);
            if (NamesAt(s.desks[desk]) >= players && s.DeskStart()) return s.launchText;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }
    while (Clock::now() < until && s.state != kLobbyJoined) {
        s.DeskRefreshAll(true);
        if (s.deskDisplay[desk] == kDeskOpen && !s.DeskIsFull(desk)) {
            s.state = kLobbyJoined;
            if (!s.DeskJoin()) s.state = kLobbyInLobby;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    while (Clock::now() < until && !s.goPlay) {
        s.ApplyEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return s.goPlay ? s.launchText : "";
}

// Back in the lobby after the match: a desk of its own, then the desks of the match's players seen through
// the screen's refresh path (the poll task's picture). Returns the hosts of the desks seen, sorted.
std::string DesksAfterTheMatch(LobbySession &s, const std::string &launch, int desk, int see) {
    if (s.Client() == nullptr || s.state != kLobbyInLobby) return "";
    // The launch text: address, own seat, game, then name and id per player.
    std::vector<std::string> tokens;
    for (size_t at = 0; at < launch.size();) {
        const size_t blank = launch.find(' ', at);
        tokens.push_back(launch.substr(at, blank == std::string::npos ? std::string::npos : blank - at));
        at = blank == std::string::npos ? launch.size() : blank + 1;
    }
    std::set<std::string> names;
    for (size_t i = 3; i + 1 < tokens.size(); i += 2)
        names.insert(tokens[i]);
    // As the lobby screen does when it comes back: the desks as they are now, asked directly.
    s.DeskRefreshAll(true);
    s.selectedDesk = desk;
    s.state = kLobbyHost;
    if (!s.DeskCreate()) {
        s.state = kLobbyInLobby;
        return "";
    }
    std::set<std::string> seen;
    auto look = [&] {
        s.DeskRefreshAll(false);
        for (const OnlineDesk &d : s.desks)
            if (names.count(d.names[0]) > 0) seen.insert(d.names[0]);
    };
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < until && (static_cast<int>(seen.size()) < see || seen.count(s.playerName) == 0)) {
        look();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The others may come back later than this copy: its desk stays for three more poll rounds.
    const auto linger = Clock::now() + std::chrono::seconds(6);
    while (Clock::now() < linger) {
        look();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::string out;
    for (const std::string &n : seen)
        out += (out.empty() ? "" : ",") + n;
    return out;
}

} // namespace

int main(int argc, char **argv) {
    LobbySession lobby;
    const bool viaLobby = argc >= 11 && std::strcmp(argv[1], "lobby") == 0;
    if (!viaLobby && argc < 7) {
        std::fprintf(stderr, "usage: match_player PORT SEAT PLAYERS RULESET SEED DIGEST_FILE [LEAVE_AT [HANDS]]\n"
                             "       match_player lobby LOBBY_PORT NAME host|join DESK PLAYERS RELAY_PORT RULESET SEED "
                             "DIGEST_FILE\n");
        return 2;
    }
    // In the lobby form the seat is the launch text's own seat.
    const int port = std::atoi(viaLobby ? argv[7] : argv[1]), players = std::atoi(viaLobby ? argv[6] : argv[3]);
    const int ruleSet = std::atoi(viaLobby ? argv[8] : argv[4]);
    const auto seed = static_cast<uint32_t>(std::strtoul(viaLobby ? argv[9] : argv[5], nullptr, 10));
    s_digest = std::fopen(viaLobby ? argv[10] : argv[6], "w");
    if (s_digest == nullptr) return 2;
    const bool lobbyHost = viaLobby && std::strcmp(argv[4], "host") == 0;
    std::string launch;
    int seat = 0;
    int stallMs = 60000;
    if (viaLobby) {
        launch = LaunchFromLobby(lobby, std::atoi(argv[2]), argv[3], lobbyHost, std::atoi(argv[5]), players, ruleSet);
        const size_t blank = launch.find(' ');
        seat = blank == std::string::npos ? 0 : std::atoi(launch.c_str() + blank + 1);
    } else {
        seat = std::atoi(argv[2]);
        int positional = 0;
        for (int i = 7; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg.rfind("standin=", 0) == 0)
                NetSetStandIn(arg == "standin=local" ? NetStandIn::kLocal : NetStandIn::kNone);
            else if (arg.rfind("stall=", 0) == 0)
                stallMs = std::atoi(arg.c_str() + 6);
            else if (arg.rfind("slow=", 0) == 0)
                s_slowActMs = std::atoi(arg.c_str() + 5);
            else if (arg == "short")
                s_short = true;
            else if (arg.rfind("linger=", 0) == 0)
                s_lingerMs = std::atoi(arg.c_str() + 7);
            else if (positional++ == 0)
                s_leaveAt = arg;
            else
                s_leaveAfter = std::atoi(arg.c_str());
        }
    }

    if (!viaLobby) {
        launch = "127.0.0.1 " + std::to_string(seat) + " 1";
        for (int s = 0; s < players; ++s)
            launch += " player" + std::to_string(s) + " " + std::to_string(s + 1);
    }
    NetSetPort(static_cast<uint16_t>(port));
    // A test player gives up on a silent match only after a minute: a sanitizer build on a loaded
    // machine can leave the other side quiet for many seconds without anything being wrong.
    NetSetStallLimit(stallMs);
    RandomSeed(seed + static_cast<uint32_t>(seat));

    // The whole match as the game plays it, with this program's screens.
    NetGameParts parts;
    parts.window = plat::RegisterWindowProc(Proc);
    parts.inPlay = [] { return !s_leftToMenu; };
    parts.leaveToMenu = [] { s_leftToMenu = true; };
    parts.messageBox = [](const char *text, const char *caption, bool) {
        std::fprintf(s_digest, "BOX %s|%s\n", mjtext::Big5ToUtf8(caption).c_str(), mjtext::Big5ToUtf8(text).c_str());
        std::fflush(s_digest);
    };
    parts.chatLine = [](int from, const char *text, const char *) {
        std::fprintf(s_digest, "CHAT %d %s\n", from, mjtext::Big5ToUtf8(text).c_str());
        std::fflush(s_digest);
    };
    parts.dialogText = [](int item, const char *) {
        if (item == kNetDialogWhat && ++s_dialogSteps == 4) Vanish("ready"); // the settings exchange is next
    };
    parts.settings.ruleSet = static_cast<uint8_t>(ruleSet);
    parts.settings.role = static_cast<uint8_t>(8 + seat);
    parts.speed = 9;
    PlayerView view;
    TableViewSet(&view);
    g_play.netKind = viaLobby ? kNetOnline : kNetLan;
    const int ran = launch.empty() ? 0 : NetGamePlay(launch.c_str(), parts);
    std::string lobbyEnd;
    if (viaLobby) {
        // Back in the lobby: the host lets the others leave the desk first, then stops and dismisses it.
        if (lobbyHost) std::this_thread::sleep_for(std::chrono::seconds(1));
        lobby.ApplyEvents();
        lobby.DeskLeave();
        lobbyEnd = " LOBBY " + std::to_string(lobby.state) + " " + (lobby.Client() ? "1" : "0");
        const int see = argc > 11 ? std::atoi(argv[11]) : players;
        lobbyEnd += " DESKS " + DesksAfterTheMatch(lobby, launch, (std::atoi(argv[5]) + 1 + seat) % 6, see);
        lobby.LobbyLogoutAll();
    }
    std::fprintf(stderr, "player %d: %d hands, %s, %d dropped\n", seat, s_hands,
                 s_leftToMenu ? "ended" : (ran ? "finished" : "not started"), g_net.dropped);
    std::fprintf(s_digest, "LEFT %d\n", s_departedInPlay);
    std::fprintf(s_digest, "END %s %d %d%s\n", s_leftToMenu ? "ended" : (ran ? "finished" : "not started"), s_hands,
                 g_net.dropped, lobbyEnd.c_str());
    std::fclose(s_digest);
    return 0;
}
