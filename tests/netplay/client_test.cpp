// The match client on its own: the launch text, the computer seats' roles, what received messages do to
// the table and which are refused, departures, and the connection over a real loopback socket.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "mahjong/core/hand_notation.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"
#include "netplay/net_match.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "platform/window.h"
#include "tests/platform/scratch_directory.h"

using namespace matchproto;

namespace {

// A match of `players` with ids 1.. and this client in `seat`, nothing connected.
void Launch(int players, int seat) {
    std::string text = "127.0.0.1 " + std::to_string(seat) + " 1";
    for (int s = 0; s < players; ++s)
        text += " p" + std::to_string(s) + " " + std::to_string(s + 1);
    ASSERT_TRUE(NetLaunchParse(text.c_str()));
    g_play = PlayState{};
    for (Seat &s : g_seats)
        s = Seat{};
    g_play.mode = kModeNetwork;
    for (int s = 0; s < kSeats; ++s)
        g_seats[s].controller = s < players ? kControllerHuman : kControllerComputer;
}

void Receive(int type, int arg, int senderSeat, std::vector<uint8_t> payload = {}) {
    Message m;
    EncodeAction(m, type, 1, arg, senderSeat + 1, payload.data(), payload.size());
    NetHandleMessage(m);
}

void ReceiveStatus(int status, int seat) {
    Message m;
    EncodeStatus(m, status, seat);
    NetHandleMessage(m);
}

} // namespace

TEST(MatchClient, LaunchTextsAreReadOrRefused) {
    struct Case {
        const char *text;
        bool ok;
        int players = 0, seat = 0, game = 0;
    } cases[] = {
        {"192.168.0.5 1 1 Alice 1 Bob 2 Carol 3", true, 3, 1, 1},
        {"1.2.3.4 1 16 Ann 1601 Ben 1603", true, 2, 1, 16},
        {"10.0.0.1  0   1  Solo  1", true, 1, 0, 1}, // runs of blanks
        {"10.0.0.1 0 1 A 1 B 2 C 3 D 4", true, 4, 0, 1},
        {"10.0.0.1 0 1", false}, // no names
        {"", false},
        {"10.0.0.1 2 1 A 1 B 2", false}, // own seat is no player's
        {"10.0.0.1 -1 1 A 1", false},
        {"10.0.0.1 x 1 A 1", false},
        {"10.0.0.1 0 1 A one", false},               // id not a number
        {"10.0.0.1 0 1 A 1 B", false},               // a name without id
        {"10.0.0.1 0 1 A 1 B 1", false},             // two players with one id
        {"10.0.0.1 0 1 A 1 B 2 C 3 D 4 E 5", false}, // five names
        {"lobby.example 0 1 A 1", false},            // not a dotted address: no name lookup
        {"1.2.3 0 1 A 1", false},
        {"1.2.3.4.5.6.7.8 0 1 A 1", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NetLaunchParse(c.text), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(g_net.players, c.players) << c.text;
        EXPECT_EQ(g_net.ownSeat, c.seat) << c.text;
        EXPECT_EQ(g_net.game, c.game) << c.text;
    }
    ASSERT_TRUE(NetLaunchParse("1.2.3.4 1 16 Ann 1601 ABCDEFGHIJKLMNOPQRSTUVWXYZ 1603"));
    EXPECT_STREQ(g_net.seats[0].name, "Ann");
    EXPECT_EQ(g_net.seats[1].playerId, 1603);
    EXPECT_EQ(std::strlen(g_net.seats[1].name), 19u);
    EXPECT_EQ(NetSeatOfId(1601), 0);
    EXPECT_EQ(NetSeatOfId(1602), -1);
}

// The match's lines on standard error are for people: its Big5 texts come out as UTF-8.
TEST(MatchClient, TheMatchLogsItsTextsAsUtf8) {
    NetGameParts parts; // no screens: the texts and boxes go to standard error
    testing::internal::CaptureStderr();
    EXPECT_EQ(NetGamePlay("not a launch text", parts), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("match: 建立連線中...\n"), std::string::npos) << log;
    EXPECT_NE(log.find("match: 建立連線失敗 !!\n"), std::string::npos) << log;
}

TEST(MatchClient, ComputerSeatsTakeTheHighestFreeRolesAndNeverOneToSeven) {
    struct Case {
        int players;
        std::vector<uint8_t> playerRoles;
        std::vector<uint8_t> computerRoles;
    } cases[] = {
        {2, {0, 3}, {13, 12}},  {2, {13, 12}, {11, 10}}, {1, {12}, {13, 11, 10}},
        {3, {13, 9, 11}, {12}}, {2, {5, 6}, {13, 12}},
    };
    for (const Case &c : cases) {
        Launch(c.players, 0);
        for (int s = 0; s < c.players && s < kSeats; ++s)
            g_play.roles[s] = c.playerRoles[s];
        NetMatchAssignRoles();
        for (int s = c.players; s < kSeats; ++s) {
            EXPECT_EQ(g_play.roles[s], c.computerRoles[s - c.players]) << "players " << c.players << " seat " << s;
            EXPECT_EQ(g_seats[s].role, g_play.roles[s]);
        }
    }
}

// Seat 0's settings set the table, brought into range the same way on every client; another seat's
// settings change only its role.
TEST(MatchClient, SettingsFromTheNetworkAreBroughtIntoRange) {
    Launch(3, 1);
    MatchSettings ms;
    ms.venue = 99;
    ms.role = 12;
    ms.ruleSet = 0;
    ms.basePoints = 99999;
    ms.pointsPerTai = -5;
    ms.minimumTai = 50;
    ms.dealer = 2;
    std::vector<uint8_t> payload(kSettingsBytes);
    EncodeSettings(ms, payload.data());
    Receive(kActSettings, 0, 0, payload);
    EXPECT_EQ(g_play.venue, 4);
    EXPECT_EQ(g_play.ruleSet, 0);
    EXPECT_EQ(g_play.basePoints, 5500);
    EXPECT_EQ(g_play.pointsPerTai, 200);
    EXPECT_EQ(g_play.minimumTai, 10);
    EXPECT_EQ(g_play.dealer, 2);
    EXPECT_EQ(g_play.roundFirstDealer, 2);
    EXPECT_EQ(g_seats[0].role, 12);
    EXPECT_EQ(g_net.ready[0], 1);

    ms.venue = 6;
    ms.role = 9;
    ms.basePoints = 700;
    EncodeSettings(ms, payload.data());
    Receive(kActSettings, 2, 2, payload);
    EXPECT_EQ(g_seats[2].role, 9);
    EXPECT_EQ(g_play.basePoints, 5500);
    EXPECT_EQ(g_play.venue, 4);
    Receive(kActSettings, 0, 0, payload);
    EXPECT_EQ(g_play.venue, 6);
    EXPECT_EQ(g_play.basePoints, 700);

    // Settings claimed for another seat than the sender's are dropped.
    const int dropped = g_net.dropped;
    Receive(kActSettings, 1, 2, payload);
    EXPECT_EQ(g_net.dropped, dropped + 1);
    EXPECT_EQ(g_net.ready[1], 0);
}

// The match's table is set up from the host's settings, this copy's seat and the players still at the
// table: seen from seat 1 of three, seat 2 gone after it sent its settings, over another game's record.
TEST(MatchClient, TheTableIsSetUpFromTheHostsSettingsAndThisCopysSeat) {
    Launch(3, 1);
    std::memset(static_cast<void *>(&g_play), 0x5A, sizeof g_play);
    std::memset(static_cast<void *>(g_seats), 0x5A, sizeof g_seats);
    g_play.netKind = kNetLan;
    g_net.seats[2].left = 1;
    // The settings arrive while the exchange waits: the host's, this copy's own as the server echoes it,
    // the departed player's.
    static std::vector<uint8_t> host(kSettingsBytes), own(kSettingsBytes), gone(kSettingsBytes);
    MatchSettings ms;
    ms.venue = 6;
    ms.role = 12;
    ms.ruleSet = kRuleHongKong;
    ms.basePoints = 700;
    ms.pointsPerTai = 300;
    ms.minimumTai = 2;
    ms.dealer = 3;
    EncodeSettings(ms, host.data());
    ms.role = 9;
    ms.ruleSet = kRuleTaiwan;
    ms.dealer = 0;
    EncodeSettings(ms, own.data());
    ms.role = 5;
    EncodeSettings(ms, gone.data());
    static bool delivered = false;
    delivered = false;
    NetLocalSettings local;
    local.role = 9;
    ASSERT_TRUE(NetMatchPrepare(local, [] {
        if (delivered) return;
        delivered = true;
        Receive(kActSettings, 0, 0, host);
        Receive(kActSettings, 1, 1, own);
        Receive(kActSettings, 2, 2, gone);
    }));
    EXPECT_EQ(g_play.mode, kModeNetwork);
    EXPECT_EQ(g_play.netKind, kNetLan);
    EXPECT_EQ(g_play.venue, 6);
    EXPECT_EQ(g_play.ruleSet, kRuleHongKong);
    EXPECT_EQ(g_play.roleVariant, 1);
    EXPECT_EQ(g_play.level, 0);
    EXPECT_EQ(g_play.basePoints, 700);
    EXPECT_EQ(g_play.pointsPerTai, 300);
    EXPECT_EQ(g_play.minimumTai, 2);
    EXPECT_EQ(g_play.firstRound, 0);
    EXPECT_EQ(g_play.roundLimit, 4);
    EXPECT_EQ(g_play.roundFirstDealer, 3);
    EXPECT_EQ(g_play.dealer, 3);
    EXPECT_EQ(g_play.continuationCount, 0);
    EXPECT_EQ(g_play.localSeat, 1);
    EXPECT_STREQ(g_play.musicName, "");
    EXPECT_EQ(g_play.demoFlag, 0);
    const struct {
        uint8_t role;
        Controller controller;
        uint8_t side;
    } seats[kSeats] = {{12, kControllerHuman, 3},
                       {9, kControllerHuman, 0},
                       {5, kControllerComputer, 1}, // gone before the match: a computer seat from the start
                       {13, kControllerComputer, 2}};
    for (int s = 0; s < kSeats; ++s) {
        EXPECT_EQ(g_play.roles[s], seats[s].role) << "seat " << s;
        EXPECT_EQ(g_seats[s].role, seats[s].role) << "seat " << s;
        EXPECT_EQ(g_seats[s].controller, seats[s].controller) << "seat " << s;
        EXPECT_EQ(g_seats[s].screenSide, seats[s].side) << "seat " << s;
        EXPECT_EQ(g_seats[s].money, 30000) << "seat " << s;
    }
}

// Each kind of message counts only from the client that may send it.
TEST(MatchClient, MessagesFromAClientThatMayNotSendThemAreDropped) {
    struct Case {
        const char *what;
        int type, arg, sender;
        std::vector<uint8_t> payload;
        bool taken;
    } cases[] = {
        {"draw from seat 0", kActDraw, 0x05, 0, {}, true},
        {"draw from seat 1", kActDraw, 0x05, 1, {}, false},
        {"dice from seat 2", kActDice, 2, 2, {1, 2}, false},
        {"resolution from seat 1", kActResolved, 0, 1, {5, 1}, false},
        {"discard of seat 2 by seat 2", kActDiscard, 0, 2, {2, 4}, true},
        {"discard of seat 2 by seat 0", kActDiscard, 0, 0, {2, 4}, true},
        {"discard of seat 2 by seat 1", kActDiscard, 0, 1, {2, 4}, false},
        {"win of seat 3 (computer) by seat 1", kActWin, 3, 1, {0x01, 0}, false},
        {"claim of seat 1 by seat 2", kActClaim, 0, 2, {1, 5, 0}, false},
        {"ack for seat 2 by seat 1", kActAck, 13, 1, {2}, false},
        {"ready of seat 0 by seat 2", kActReady, 0, 2, {0}, false},
        {"ready request for seat 1 by seat 2", kActReadyRequest, 1, 2, {}, false},
        {"hand block from seat 1", kActHandA, 0, 1, {}, false},
    };
    for (const Case &c : cases) {
        Launch(3, 1);
        Receive(c.type, c.arg, c.sender, c.payload);
        EXPECT_EQ(g_net.dropped == 0, c.taken) << c.what;
    }
    // A sender id that is no player's.
    Launch(2, 0);
    Message m;
    EncodeAction(m, kActAck, 1, 3, 77, nullptr, 0);
    NetHandleMessage(m);
    EXPECT_EQ(g_net.dropped, 1);
    EXPECT_EQ(g_net.acks[3][0], 0);
}

TEST(MatchClient, ChatsAreMatchedToTheirSenderAndReadWithinTheirField) {
    static std::vector<std::pair<int, std::string>> lines;
    lines.clear();
    NetHooks hooks;
    hooks.chatLine = [](int seat, const char *text, const char *) { lines.emplace_back(seat, text); };
    NetSetHooks(hooks);
    Launch(2, 0);
    Message m;
    EncodeChat(m, 1, 2, 0, std::string(50, 'z').c_str());
    PutI32(m + 8, -7); // the length field is never used
    NetHandleMessage(m);
    EncodeChat(m, 1, 9, 0, "who");
    NetHandleMessage(m);
    NetSetHooks(NetHooks{});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 1);
    EXPECT_EQ(lines[0].second, std::string(42, 'z'));
}

// Two players leaving at once are both kept: each becomes a computer seat and the in-play menu is
// given each once; their acknowledgements are no longer waited for.
TEST(MatchClient, DeparturesAreKeptAsASetAndCountAsReady) {
    Launch(4, 3);
    ReceiveStatus(kStatusLeft, 1);
    ReceiveStatus(kStatusLeft, 2);
    ReceiveStatus(kStatusLeft, 2);
    EXPECT_EQ(g_seats[1].controller, 0);
    EXPECT_EQ(g_seats[2].controller, 0);
    EXPECT_EQ(NetDepartedTake(), 2);
    EXPECT_EQ(NetDepartedTake(), 3);
    EXPECT_EQ(NetDepartedTake(), 0);
    // Seats 0 and 3 ready: the ready wait is over without the departed seats.
    g_net.ready[0] = 1;
    g_net.ready[3] = 1;
    EXPECT_TRUE(NetWaitReady(nullptr));
    // A sync point needs only the seats still here (and the step's data).
    Receive(kActAck, 12, 0, {0});
    Receive(kActAck, 12, 3, {3});
    EXPECT_TRUE(NetWaitAll(12));
}

// A "left" notice naming the client's own seat came through its own open connection: it is dropped.
// The seat stays the player's, no wait stops counting it, and the host's own copy does not end its match.
TEST(MatchClient, ANoticeThatTheOwnSeatLeftIsDropped) {
    static int lost = 0;
    NetHooks hooks;
    hooks.matchLost = [](const char *) { ++lost; };
    NetSetHooks(hooks);
    for (int seat : {0, 2}) {
        lost = 0;
        Launch(3, seat);
        const int dropped = g_net.dropped;
        ReceiveStatus(kStatusLeft, seat);
        EXPECT_EQ(g_net.dropped, dropped + 1) << "seat " << seat;
        EXPECT_EQ(g_net.seats[seat].left, 0) << "seat " << seat;
        EXPECT_EQ(g_net.departed, 0) << "seat " << seat;
        EXPECT_EQ(NetDepartedTake(), 0) << "seat " << seat;
        EXPECT_EQ(g_seats[seat].controller, kControllerHuman) << "seat " << seat;
        EXPECT_FALSE(g_net.hostGone) << "seat " << seat;
        // A sync point still needs the own acknowledgement.
        for (int s = 0; s < 3; ++s)
            if (s != seat) Receive(kActAck, 12, s, {static_cast<uint8_t>(s)});
        NetSetStallLimit(200);
        EXPECT_FALSE(NetWaitAll(12)) << "seat " << seat;
        NetSetStallLimit(0);
        EXPECT_EQ(lost, 1) << "seat " << seat << ": the wait ends only at its bound";
    }
    NetSetHooks(NetHooks{});
}

// Seat 0 leaving: whatever it sent before still counts, and the next wait that needs more ends the match.
TEST(MatchClient, SeatZeroLeavingEndsTheMatchAtTheNextWaitItWouldHoldUp) {
    static int hostLost = 0;
    hostLost = 0;
    NetHooks hooks;
    hooks.matchLost = [](const char *) { ++hostLost; };
    NetSetHooks(hooks);
    Launch(2, 1);
    Receive(kActAck, 12, 0, {0});
    Receive(kActAck, 12, 1, {1});
    ReceiveStatus(kStatusLeft, 0);
    EXPECT_FALSE(g_net.ended);
    EXPECT_TRUE(NetWaitAll(12));
    EXPECT_FALSE(NetWaitAll(13)); // the drawn tile will never come
    EXPECT_TRUE(g_net.ended);
    EXPECT_EQ(hostLost, 1);
    EXPECT_FALSE(NetWaitAll(14));
    EXPECT_EQ(hostLost, 1);
    NetSetHooks(NetHooks{});
}

namespace {

std::vector<std::string> s_boxes; // the texts the match ended with (Big5)
std::vector<std::vector<uint8_t>> s_injected;

// Hooks whose first tick hands the client the queued messages, as if they had arrived while it waited.
void InjectOnFirstTick(std::vector<std::vector<uint8_t>> messages) {
    s_boxes.clear();
    s_injected = std::move(messages);
    NetHooks hooks;
    hooks.matchLost = [](const char *text) { s_boxes.emplace_back(text); };
    hooks.tick = [] {
        auto queued = std::move(s_injected);
        s_injected.clear();
        for (const auto &m : queued)
            NetHandleMessage(m.data());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    NetSetHooks(hooks);
}

std::vector<uint8_t> Action(int type, int arg, int senderSeat, std::vector<uint8_t> payload = {}) {
    std::vector<uint8_t> m(kMessageSize);
    EncodeAction(m.data(), type, 1, arg, senderSeat + 1, payload.data(), payload.size());
    return m;
}

std::vector<uint8_t> Status(int status, int seat) {
    std::vector<uint8_t> m(kMessageSize);
    EncodeStatus(m.data(), status, seat);
    return m;
}

// Seat `seat` holds 17 tiles and is about to act.
void SeatToAct(int seat) {
    for (int i = 0; i <= kDrawnSlot; ++i)
        g_seats[seat].hand[i] = IndexToTile(i % 9);
    g_play.currentSeat = seat;
    g_play.turnPhase = kPhaseAct;
}

} // namespace

// Every wait is bounded: a step's data refused on arrival (or never sent) ends the match within the
// bound with the time-out box, never a wait for ever. A "no claim" resolution naming no seat is no
// refusal: its seat byte is whatever a peer put there.
TEST(MatchClient, AWaitWhoseDataIsRefusedEndsWithinItsBound) {
    struct Case {
        const char *what;
        int point;
        std::vector<uint8_t> data; // seat 0's message for the step
        bool reached;
    } cases[] = {
        {"a discard of slot 30", kSyncAct, Action(kActDiscard, 0, 0, {0, 30}), false},
        {"dice showing 9", kSyncDice, Action(kActDice, 3, 0, {1, 9, 2}), false},
        {"a draw that is no tile", kSyncDrawnTile, Action(kActDraw, 0x7777, 0), false},
        {"a resolution of kind 9", kSyncResolution, Action(kActResolved, 0, 0, {9, 1}), false},
        {"nothing at all", kSyncDrawnTile, {}, false},
        {"no claim, seat byte 7", kSyncResolution, Action(kActResolved, 0, 0, {0, 7}), true},
        {"no claim, seat byte 0xFF", kSyncResolution, Action(kActResolved, 0, 0, {0, 0xFF}), true},
        {"a discard of slot 16", kSyncAct, Action(kActDiscard, 0, 0, {0, 16}), true},
    };
    NetSetStallLimit(300);
    for (const Case &c : cases) {
        Launch(2, 1);
        SeatToAct(0);
        std::vector<std::vector<uint8_t>> arriving = {Action(kActAck, c.point, 0, {0}),
                                                      Action(kActAck, c.point, 1, {1})};
        if (!c.data.empty()) arriving.insert(arriving.begin(), c.data);
        InjectOnFirstTick(arriving);
        const auto start = std::chrono::steady_clock::now();
        NetMatchLink link;
        link.NetSync(c.point);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_EQ(g_net.ended, !c.reached) << c.what;
        if (c.reached) {
            EXPECT_TRUE(s_boxes.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(s_boxes.size(), 1u) << c.what;
        EXPECT_EQ(s_boxes[0], mjtext::Big5(kNetStallText)) << c.what;
        EXPECT_LT(ms.count(), 3000) << c.what;
    }
    NetSetStallLimit(0);
    NetSetHooks(NetHooks{});
}

// A self-drawn win that arrives is checked as a local one is: right after a draw, with the drawn tile, a
// complete hand that reaches the minimum tai. A refused win is dropped on every client alike and changes
// nothing: the seat still holds its tiles and is still to act. Seat 2 (a computer seat, sent by seat 0)
// holds chows waiting on 5p/8p and draws 8p: concealed self-drawn 3 tai and the dealer row's 1.
TEST(MatchClient, ASelfDrawnWinIsCheckedAsALocalOne) {
    struct Case {
        const char *what;
        const char *drawn;
        const char *won; // the tile the win names
        LastStep lastStep;
        int minimum;
        bool taken;
    } cases[] = {
        {"a win at the minimum", "8p", "8p", kStepDrew, 4, true},
        {"a win below the minimum", "8p", "8p", kStepDrew, 5, false},
        {"no complete hand", "9p", "9p", kStepDrew, 0, false},
        {"a held tile that is not the drawn one", "9p", "5p", kStepDrew, 0, false},
        {"the tile a pong left in slot 16", "8p", "8p", kStepPonged, 0, false},
    };
    for (const Case &c : cases) {
        Launch(2, 1);
        g_play.ruleSet = kRuleTaiwan;
        g_play.minimumTai = c.minimum;
        g_play.tilesLeft = 40;
        HandSpec hand;
        ASSERT_TRUE(ParseHand(std::string("123m 456m 789m 55p 67p 123s | win ") + c.drawn, hand));
        ASSERT_TRUE(LoadSeatHand(2, hand));
        g_seats[2].lastStep = c.lastStep;
        g_play.currentSeat = 2;
        g_play.turnPhase = kPhaseAct;
        Tile before[kHandSlots];
        std::memcpy(before, g_seats[2].hand, sizeof before);
        std::vector<Tile> won;
        ASSERT_TRUE(ParseTiles(c.won, won));
        InjectOnFirstTick({Action(kActWin, 2, 0, {static_cast<uint8_t>(won[0] & 0xFF), 0}),
                           Action(kActAck, kSyncAct, 0, {0}), Action(kActAck, kSyncAct, 1, {1})});
        NetMatchLink link;
        link.NetSync(kSyncAct);
        EXPECT_FALSE(g_net.ended) << c.what;
        EXPECT_EQ(g_net.dropped, c.taken ? 0 : 1) << c.what;
        EXPECT_EQ(g_play.handResult, c.taken ? 3 : kHandRunning) << c.what;
        EXPECT_EQ(g_play.turnPhase, c.taken ? kPhaseWin : kPhaseAct) << c.what;
        if (!c.taken) {
            EXPECT_EQ(std::memcmp(before, g_seats[2].hand, sizeof before), 0) << c.what;
        }
    }
    NetSetHooks(NetHooks{});
}

// A departed seat's pending act or claim, by the two ways a seat 0 may settle it: sent as an ordinary
// message (this game's client in seat 0), or filled in there without a message (a peer built to the
// protocol alone may): the other clients take the same discard of the drawn tile, or no claim, once
// seat 0 has gone on (its acknowledgement of the turn's end, its resolution).
TEST(MatchClient, ADepartedSeatsActIsTakenWhetherSeatZeroSendsItOrNot) {
    for (const bool sent : {true, false}) {
        const std::string what = sent ? "sent" : "filled in at seat 0";
        Launch(3, 1);
        SeatToAct(2);
        const Tile drawn = g_seats[2].hand[kDrawnSlot];
        std::vector<std::vector<uint8_t>> arriving = {Action(kActAck, kSyncAct, 1, {1}),
                                                      Action(kActAck, kSyncAct, 0, {0}), Status(kStatusLeft, 2)};
        if (sent)
            arriving.push_back(Action(kActDiscard, 0, 0, {2, kDrawnSlot}));
        else
            arriving.push_back(Action(kActAck, kSyncReady, 0, {0})); // seat 0 went on
        InjectOnFirstTick(arriving);
        NetMatchLink link;
        link.NetSync(kSyncAct);
        EXPECT_FALSE(g_net.ended) << what;
        EXPECT_EQ(g_play.lastDiscard, drawn) << what;
        EXPECT_EQ(g_play.turnPhase, kPhaseClaims) << what;

        // Its claim on the next discard: seat 2 could pong.
        Launch(3, 1);
        ReceiveStatus(kStatusLeft, 2);
        g_play.currentSeat = 0;
        g_play.lastDiscard = IndexToTile(4);
        for (int i = 0; i < 16; ++i)
            g_seats[2].hand[i] = IndexToTile(i < 3 ? 4 : 10 + i);
        g_seats[2].hand[kDrawnSlot] = kNoTile;
        arriving = {Action(kActClaim, 0, 1, {1, 0, 0})};
        if (sent) arriving.push_back(Action(kActClaim, 0, 0, {2, 0, 0}));
        arriving.push_back(Action(kActResolved, 0, 0, {0, 0}));
        InjectOnFirstTick(arriving);
        link.NetWaitClaims();
        EXPECT_FALSE(g_net.ended) << what;
        EXPECT_EQ(g_net.seats[2].lastClaim, kClaimNone) << what;
    }
    NetSetHooks(NetHooks{});
}

TEST(MatchClient, CancelEndsTheReadyWait) {
    static int ticks = 0;
    ticks = 0;
    NetHooks hooks;
    hooks.cancelled = [] { return ticks >= 3; };
    NetSetHooks(hooks);
    Launch(2, 0);
    EXPECT_FALSE(NetWaitReady([] { ++ticks; }));
    EXPECT_EQ(ticks, 3);
    NetSetHooks(NetHooks{});
}

namespace {

plat::LResult SocketProc(plat::Hwnd, uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::kWmSocket) NetSocketEvent(w, l);
    return 0;
}

int Listener(uint16_t *port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

// The client connected and joined to a plain loopback socket standing for the server: the server's end
// (and its listener in *listener), or -1.
int JoinFakeServer(const char *launch, int *listener) {
    uint16_t port = 0;
    *listener = Listener(&port);
    NetSetPort(port);
    NetSetTarget(plat::RegisterWindowProc(SocketProc), plat::kWmSocket);
    if (!NetLaunchParse(launch) || !NetConnect() || !NetJoin()) return -1;
    return ::accept(*listener, nullptr, nullptr);
}

} // namespace

// Over a real socket: the join goes out once connected; statuses that come in one write, or split
// across writes, are each handled once; the server closing ends the match.
TEST(MatchClient, TheConnectionJoinsFramesWhatArrivesAndEndsWhenTheServerCloses) {
    static int hostLost = 0;
    hostLost = 0;
    NetHooks hooks;
    hooks.matchLost = [](const char *) { ++hostLost; };
    NetSetHooks(hooks);
    int listener = -1;
    const int server = JoinFakeServer("127.0.0.1 1 5 a 1 b 2 c 3", &listener);
    ASSERT_GE(server, 0);
    uint8_t join[kMessageSize];
    ASSERT_EQ(::recv(server, join, sizeof join, MSG_WAITALL), kMessageSize);
    EXPECT_EQ(Code(join), kCodeJoin);
    EXPECT_EQ(DecodeJoin(join).game, 5);
    EXPECT_EQ(DecodeJoin(join).seat, 1);
    EXPECT_EQ(DecodeJoin(join).playerId, 2);

    Message joined;
    EncodeStatus(joined, kStatusJoined, 0);
    uint8_t two[2 * kMessageSize];
    std::memcpy(two, joined, kMessageSize);
    std::memcpy(two + kMessageSize, joined, kMessageSize);
    ::send(server, two, sizeof two, 0);
    ::send(server, joined, 10, 0);
    auto until = [](auto done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end)
            NetPumpOnce();
    };
    until([] { return g_net.joinedCount >= 2; });
    EXPECT_EQ(g_net.joinedCount, 2);
    EXPECT_FALSE(NetAllJoined());
    ::send(server, joined + 10, kMessageSize - 10, 0);
    until([] { return NetAllJoined(); });
    EXPECT_EQ(g_net.joinedCount, 3);
    ::close(server);
    until([] { return g_net.ended; });
    EXPECT_TRUE(g_net.ended);
    EXPECT_EQ(hostLost, 1);
    NetDisconnect();
    ::close(listener);
    NetSetHooks(NetHooks{});
}

// A typed line is only sent: the overlay shows the server's copy when it comes back (here the server
// hands back another text under the sender's id), never the line as typed.
TEST(MatchClient, ATypedLineShowsAsTheServersCopyNotTheLocalOne) {
    static std::vector<std::pair<int, std::string>> lines;
    lines.clear();
    NetHooks hooks;
    hooks.chatLine = [](int seat, const char *text, const char *) { lines.emplace_back(seat, text); };
    NetSetHooks(hooks);
    int listener = -1;
    const int server = JoinFakeServer("127.0.0.1 1 5 a 1 b 2", &listener);
    ASSERT_GE(server, 0);
    uint8_t in[kMessageSize];
    ASSERT_EQ(::recv(server, in, sizeof in, MSG_WAITALL), kMessageSize); // the join
    ASSERT_TRUE(NetSendChat("typed here", 0));
    NetPoll(); // what was sent leaves
    ASSERT_EQ(::recv(server, in, sizeof in, MSG_WAITALL), kMessageSize);
    EXPECT_EQ(Code(in), kCodeChat);
    EXPECT_EQ(ChatText(in), "typed here");
    EXPECT_TRUE(lines.empty()) << "nothing is shown before the server's copy";
    Message echo;
    EncodeChat(echo, 5, 2, 0, "the server's copy");
    ::send(server, echo, kMessageSize, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (lines.empty() && std::chrono::steady_clock::now() < end)
        NetPumpOnce();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 1);
    EXPECT_EQ(lines[0].second, "the server's copy");
    NetDisconnect();
    ::close(server);
    ::close(listener);
    NetSetHooks(NetHooks{});
}

namespace {

// 64 bytes, zero but for the runs given (offset, bytes), as the protocol's tables lay them out.
std::vector<uint8_t> Layout(std::initializer_list<std::pair<int, std::vector<uint8_t>>> runs) {
    std::vector<uint8_t> m(kMessageSize, 0);
    for (const auto &[offset, bytes] : runs)
        std::memcpy(m.data() + offset, bytes.data(), bytes.size());
    return m;
}

} // namespace

// What the client puts on the wire, field by field against the protocol's tables: the join, a chat, and
// every action as the rules send it through the match link. Game 5, own seat 1, player id 2 = 0x02.
TEST(MatchClient, OutgoingMessagesFollowTheProtocolsTablesByteForByte) {
    EXPECT_EQ(kDefaultPort, 6500);
    const plat::Config defaults;
    EXPECT_EQ(defaults.matchPort, 6500);
    EXPECT_EQ(defaults.lanTcpPort, 6050);
    EXPECT_EQ(defaults.lanUdpPort, 6051);
    EXPECT_EQ(defaults.lanBroadcast, "255.255.255.255");

    NetSetHooks(NetHooks{});
    int listener = -1;
    const int server = JoinFakeServer("127.0.0.1 1 5 Ann 1 Ben 2", &listener);
    ASSERT_GE(server, 0);
    timeval tv{5, 0};
    ::setsockopt(server, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    auto next = [server] {
        NetPoll(); // what was sent leaves
        std::vector<uint8_t> m(kMessageSize, 0);
        if (::recv(server, m.data(), m.size(), MSG_WAITALL) != kMessageSize) m.assign(kMessageSize, 0xAA);
        return m;
    };
    // Join: code, game, own seat, name[20], player id.
    EXPECT_EQ(next(), Layout({{0, {0xE9, 0x03}}, {4, {5}}, {8, {1}}, {12, {'B', 'e', 'n'}}, {32, {2}}}));
    // Chat: code, game, length with its NUL, sender id, value (a departure notice: own seat), text[42].
    NetSendChat("hi", 1);
    EXPECT_EQ(next(), Layout({{0, {0xEC, 0x03}}, {4, {5}}, {8, {3}}, {12, {2}}, {16, {1}}, {20, {'h', 'i'}}}));

    // Actions: code 1006, type, game, argument, sender id, 0, payload from byte 24.
    auto action = [](int type, int arg, std::vector<uint8_t> payload) {
        std::vector<uint8_t> m = Layout({{0, {0xEE, 0x03}}, {4, {static_cast<uint8_t>(type)}}, {8, {5}}, {16, {2}}});
        PutI32(m.data() + 12, arg);
        if (!payload.empty()) std::memcpy(m.data() + 24, payload.data(), payload.size());
        return m;
    };
    NetMatchLink link;
    NetSendAck(14);
    EXPECT_EQ(next(), action(2, 14, {1}));
    link.NetSendAction(kActDice, 6, 1, 4);
    EXPECT_EQ(next(), action(3, 3, {6, 1, 4}));
    link.NetSendAction(kActDraw, 0, 0x21, 0);
    EXPECT_EQ(next(), action(13, 0x21, {}));
    link.NetSendAction(kActDiscard, 1, 16, 0);
    EXPECT_EQ(next(), action(16, 0, {1, 16}));
    link.NetSendAction(kActWin, 1, 0x35, 0);
    EXPECT_EQ(next(), action(17, 1, {0x35, 0}));
    link.NetSendAction(kActKongSelf, 1, 0x12, 0);
    EXPECT_EQ(next(), action(18, 1, {0x12, 0}));
    link.NetSendAction(kActClaim, 1, 4, 2);
    EXPECT_EQ(next(), action(19, 0, {1, 4, 2}));
    link.NetSendAction(kActResolved, 5, 3, 0);
    EXPECT_EQ(next(), action(20, 0, {5, 3}));
    link.NetSendAction(kActResolved, 0, -1, 0); // none names no seat: 0
    EXPECT_EQ(next(), action(20, 0, {0, 0}));
    link.NetSendAction(kActReady, 1, 0, 0);
    EXPECT_EQ(next(), action(21, 0, {1}));
    NetSendActionMessage(kActReadyRequest, 1, nullptr, 0);
    EXPECT_EQ(next(), action(22, 1, {}));
    Tile hand[kHandSlots];
    std::vector<uint8_t> block;
    for (int i = 0; i < kHandSlots; ++i) {
        hand[i] = i < 16 ? IndexToTile(i) : kNoTile;
        block.push_back(static_cast<uint8_t>(hand[i] & 0xFF));
        block.push_back(static_cast<uint8_t>(hand[i] >> 8));
    }
    link.NetSendHand(kActHandB + 3, 3, hand);
    EXPECT_EQ(next(), action(11, 3, block));
    // Settings: venue int32, role, rule set, 2 unused, base, per tai, minimum tai, dealer, 3 unused.
    NetLocalSettings local;
    local.role = 12;
    local.ruleSet = 0;
    local.basePoints = 1000;
    local.pointsPerTai = 500;
    local.minimumTai = 2;
    RandomSeed(1);
    const int venue = Random() % 3 + 4, dealer = Random() % 4;
    RandomSeed(1);
    s_injected.clear();
    NetHooks hooks;
    hooks.cancelled = [] { return true; }; // the ready wait that follows ends at once
    NetSetHooks(hooks);
    NetMatchPrepare(local, nullptr);
    EXPECT_EQ(
        next(),
        action(0, 1, {static_cast<uint8_t>(venue), 0, 0, 0, 12, 0, 0, 0, 0xE8, 0x03, 0, 0, 0xF4, 0x01, 0, 0, 2, 0, 0, 0,
                      static_cast<uint8_t>(dealer)}));
    EXPECT_EQ(next(), action(22, 1, {})); // the ready request
    NetDisconnect();
    ::close(server);
    ::close(listener);
    NetSetHooks(NetHooks{});
}

// Nobody listening: a refused connect is tried again for a while, then the join fails.
TEST(MatchClient, ARefusedConnectIsRetriedThenTheJoinFails) {
    uint16_t port = 0;
    const int listener = Listener(&port);
    ::close(listener); // the port is free again and refuses
    NetSetPort(port);
    NetSetTarget(plat::RegisterWindowProc(SocketProc), plat::kWmSocket);
    static int cancelAfter = 0;
    cancelAfter = 0;
    NetHooks hooks;
    hooks.cancelled = [] { return ++cancelAfter > 200; }; // bounded: about a second of retries
    NetSetHooks(hooks);
    ASSERT_TRUE(NetLaunchParse("127.0.0.1 0 1 a 1"));
    ASSERT_TRUE(NetConnect());
    EXPECT_FALSE(NetJoin());
    EXPECT_EQ(g_net.joined, 0);
    NetDisconnect();
    EXPECT_EQ(g_net.socket, 0u);
    NetSetHooks(NetHooks{});
}

// The LAN host starts the match server from the game directory, "server.exe" first; a missing server or
// one that ends at once is a failed start the host is told of.
TEST(MatchClient, StartingTheServerReportsFailure) {
    const plattest::ScratchDirectory scratch("mj_server_");
    ASSERT_TRUE(scratch.ok());
    const std::string &dir = scratch.path();
    EXPECT_FALSE(NetServerStart(dir));
    auto script = [&](const char *name, const char *body) {
        const std::string path = dir + "/" + name;
        FILE *f = std::fopen(path.c_str(), "w");
        std::fprintf(f, "#!/bin/sh\n%s\n", body);
        std::fclose(f);
        ::chmod(path.c_str(), 0755);
        return path;
    };
    script("server", "exit 1");
    EXPECT_FALSE(NetServerStart(dir));
    const std::string marker = dir + "/started";
    script("server.exe", ("touch " + marker + "; exec sleep 1").c_str());
    EXPECT_TRUE(NetServerStart(dir + "/"));
    for (int i = 0; i < 100 && ::access(marker.c_str(), F_OK) != 0; ++i)
        ::usleep(10000);
    EXPECT_EQ(::access(marker.c_str(), F_OK), 0) << "server.exe is preferred";
}

// The LAN host's server may still be starting when the players connect: a refused connect is tried
// again, and the join goes out once the server listens.
TEST(MatchClient, AServerThatStartsLateIsStillReached) {
    uint16_t port = 0;
    ::close(Listener(&port)); // a free port, refusing for now
    NetSetPort(port);
    NetSetTarget(plat::RegisterWindowProc(SocketProc), plat::kWmSocket);
    NetSetHooks(NetHooks{});
    int late = -1;
    std::thread starter([&] {
        ::usleep(600000);
        late = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(late, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(late, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(late, 4);
    });
    ASSERT_TRUE(NetLaunchParse("127.0.0.1 0 1 a 1"));
    ASSERT_TRUE(NetConnect());
    const bool joined = NetJoin();
    starter.join();
    EXPECT_TRUE(joined);
    EXPECT_EQ(g_net.joined, 1);
    NetDisconnect();
    ::close(late);
}

namespace {

// This process's children as /proc shows them: pid and state ('Z' for one ended and not collected).
std::vector<std::pair<int, char>> Children() {
    std::vector<std::pair<int, char>> out;
    const std::string self = std::to_string(::getpid());
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        // "pid (comm) state ppid ...": the name may hold blanks, so read after its last ')'.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        std::string ppid;
        rest >> state >> ppid;
        if (ppid == self) out.emplace_back(std::stoi(name), state);
    }
    return out;
}

} // namespace

// A match server takes no arguments: under the default switches it gets none; only an own address or
// a port moved off 6500 (copies side by side on one machine) is handed on. The host ends it after the
// match (a plain program just ends on SIGTERM) and collects it.
TEST(MatchClient, TheServerGetsNoArgumentsUnderTheDefaultSwitches) {
    const plattest::ScratchDirectory scratch("mj_server_");
    ASSERT_TRUE(scratch.ok());
    const std::string &dir = scratch.path();
    const std::string args = dir + "/args";
    {
        FILE *f = std::fopen((dir + "/server.exe").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\necho \"$#:$*\" > %s.tmp; mv %s.tmp %s\nexec sleep 30\n", args.c_str(), args.c_str(),
                     args.c_str());
        std::fclose(f);
        ::chmod((dir + "/server.exe").c_str(), 0755);
    }
    struct Case {
        const char *address;
        int port;
        const char *expected;
    } cases[] = {{"", 0, "0:"},
                 {"", 6500, "0:"},
                 {"", 6600, "2:--port 6600"},
                 {"127.0.0.2", 6500, "2:--address 127.0.0.2"},
                 {"127.0.0.2", 6501, "4:--address 127.0.0.2 --port 6501"}};
    for (const Case &c : cases) {
        ::unlink(args.c_str());
        ASSERT_TRUE(NetServerStart(dir, c.address, c.port));
        std::string got;
        for (int i = 0; i < 300 && got.empty(); ++i) {
            std::ifstream in(args);
            std::getline(in, got);
            if (got.empty()) ::usleep(10000);
        }
        EXPECT_EQ(got, c.expected) << c.address << " " << c.port;
        NetServerEnd();
        for (int i = 0; i < 300 && NetServerReap() > 0; ++i)
            ::usleep(10000);
        EXPECT_EQ(NetServerReap(), 0) << "ended and collected";
    }
}

// The server a LAN host starts is asked to end once the host's match is over: the stand-in still serves
// the clients it has until they leave, then ends; the poll collects it, so no zombie stays behind for
// the rest of the program's run.
TEST(MatchClient, AStartedServerIsCollectedOnceTheMatchEnds) {
    const plattest::ScratchDirectory scratch("mj_server_");
    ASSERT_TRUE(scratch.ok());
    const std::string &dir = scratch.path();
    const std::string server = dir + "/server";
    ASSERT_EQ(::symlink(MJ_MATCH_SERVER, server.c_str()), 0);
    uint16_t port = 0;
    ::close(Listener(&port)); // a free port for the server
    ASSERT_TRUE(NetServerStart(dir, "127.0.0.1", port));
    auto running = [] {
        int n = 0;
        for (const auto &[pid, state] : Children())
            n += state != 'Z' ? 1 : 0;
        return n;
    };
    EXPECT_EQ(running(), 1);

    NetSetPort(port);
    NetSetTarget(plat::RegisterWindowProc(SocketProc), plat::kWmSocket);
    NetSetHooks(NetHooks{});
    ASSERT_TRUE(NetLaunchParse("127.0.0.1 0 1 a 1"));
    ASSERT_TRUE(NetConnect());
    ASSERT_TRUE(NetJoin());
    const auto start = std::chrono::steady_clock::now();
    auto within = [&](int seconds) { return std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds); };
    while (!NetAllJoined() && within(10))
        NetPumpOnce();
    EXPECT_TRUE(NetAllJoined());
    NetServerEnd(); // the host's match is over: the server stays while a client is there
    ASSERT_TRUE(NetSendChat("still here", 0));
    std::string echoed;
    NetHooks hooks;
    static std::string *s_echo = nullptr;
    s_echo = &echoed;
    hooks.chatLine = [](int, const char *text, const char *) { *s_echo = text; };
    NetSetHooks(hooks);
    while (echoed.empty() && within(10))
        NetPumpOnce();
    EXPECT_EQ(echoed, "still here");
    NetSetHooks(NetHooks{});
    NetDisconnect(); // the last client leaves: the server ends

    while (!Children().empty() && within(20))
        NetPumpOnce(); // the poll collects it
    EXPECT_TRUE(Children().empty()) << "no started server is left, running or as a zombie";
    EXPECT_EQ(NetServerReap(), 0);
}
