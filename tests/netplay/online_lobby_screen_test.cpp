// The online lobby as the running program shows it (screen harness, headless, the data set) against the
// lobby server stand-in on loopback: the name entry, the log-in, a desk another player opened, area B
// and back with the desks sliding, a stake slider, creating
// a desk, a second player (a plain lobby client in the test) joining it, the host's kick mark over that
// player's name, chat both ways, and the start that leads into the match's launch text.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/frame_step.h"
#include "lobby_support.h"
#include "mahjong/core/play_state.h"
#include "netplay/net_game.h"
#include "netplay/online_lobby.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "program/program.h"
#include "resources/layout.h"
#include "tests/harness/screen_harness.h"

namespace {

namespace L = layout::lan_lobby;
namespace O = layout::online;

constexpr int kEnter = 0x1C, kBackspace = 0x0E;

bool HasLine(const LobbySession &s, const std::string &line) {
    for (const auto &l : s.ChatLines())
        if (l == line) return true;
    return false;
}

int g_result = -1;
char g_host[81] = "127.0.0.1";
char g_login[81] = "";

} // namespace

TEST(OnlineLobbyScreen, LogInCreateADeskAPlayerJoinsChatAndStart) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    TestLobby srv;
    LobbyPlayer bob(srv.Port(), "bob");
    bob.Reserve(4);
    std::unique_ptr<LobbyPlayer> carol;
    LobbySession &lobby = OnlineLobbySession();
    h.Config().lobbyPort = srv.Port(); // MJ_LOBBY_PORT, as a copy beside another lobby would set it
    lobby.playerName[0] = '\0';

    int phase = 0;
    uint64_t since = 0;
    bool kickShown = false;
    const layout::Point carol1 = O::SeatBox(1, 1).Centre();
    const layout::Point desk1 = L::DeskCentre(1);
    // The base points slider moved 20 pixels from its start: 500 + 20 x 100.
    const L::Slider &base = L::kSliders[0];
    // The own desk (1) once opened, while carol joins: lit, but dimmed in the frame drawn before each
    // refresh that waits for the lobby server. Its top left corner, which no seat's name or picture covers.
    uint64_t deskLit = 0, deskDimmed = UINT64_MAX;
    bool dimKept = false;
    auto deskSum = [&] {
        const layout::Point c = L::DeskCentre(1);
        uint64_t sum = 0;
        for (int y = c.y - 28; y < c.y - 16; ++y)
            for (int x = c.x - 36; x < c.x - 20; ++x) {
                const uint32_t p = h.LastFrame()[y * 800 + x];
                sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            }
        return sum;
    };
    h.OnPass([&](uint64_t pass) {
        if ((phase == 4 || phase == 5) && lobby.state == kLobbyHost && h.LastFrame() != nullptr) {
            const uint64_t sum = deskSum();
            deskLit = std::max(deskLit, sum);
            deskDimmed = std::min(deskDimmed, sum);
            if (!dimKept && sum * 10 < deskLit * 8) dimKept = h.Keep("desks_dimmed_during_a_refresh");
        }
        switch (phase) {
        case 0: // the name entry is open: the user's name is replaced by ours
            if (plat::TextEntryPoll() == plat::EntryState::kEditing) {
                for (int i = 0; i < 20; ++i)
                    h.Key(kBackspace);
                h.Type("alice");
                phase = 1;
                since = pass;
            }
            break;
        case 1:
            if (pass == since + 5) {
                h.Keep("name_entry");
                h.Key(kEnter);
                phase = 20;
            }
            break;
        case 20: // logged in: to area B and back, the desks sliding each time
            if (lobby.Client() && lobby.state == kLobbyInLobby && lobby.deskDisplay[4] == kDeskOpen) {
                h.Click(L::AreaButton(1).Centre());
                phase = 21;
                since = pass;
            }
            break;
        case 21:
            if (pass == since + 12) h.Keep("desks_sliding_to_area_b");
            if (pass > since + 12 && lobby.area == 1 && lobby.deskDisplay[4] == kDeskFree && pass > since + 60) {
                h.Click(L::AreaButton(0).Centre());
                phase = 2;
            }
            break;
        case 2: // logged in, bob's desk shown: open desk 1
            if (lobby.Client() && lobby.state == kLobbyInLobby && lobby.deskDisplay[4] == kDeskOpen) {
                // A release whose press something else took (a message box's OK over area J) is no click.
                plat::InputMouseButton(0, false, L::AreaButton(9).Centre().x, L::AreaButton(9).Centre().y);
                h.Click(base.origin.x + L::kKnobWidth / 2 + 20, base.origin.y + 5);
                h.Move(L::DeskCentre(4).x, L::DeskCentre(4).y);
                phase = 3;
                since = pass;
            }
            break;
        case 3: // once the desks have slid back in
            if (pass == since + 60) {
                h.Keep("lobby_with_an_open_desk");
                h.Click(desk1.x, desk1.y);
                phase = 4;
            }
            break;
        case 4: // host of desk 1: carol joins it
            if (lobby.state == kLobbyHost && lobby.desks[1].sessionId != 0) {
                carol = std::make_unique<LobbyPlayer>(srv.Port(), "carol");
                EXPECT_EQ(carol->Join(lobby.desks[1].sessionId), 0);
                EXPECT_EQ(carol->client->PlayerSetProp("role", "7"), 0);
                phase = 5;
            }
            break;
        case 5: // her name arrives through the event queue: point at it for the kick mark
            if (std::strcmp(lobby.desks[1].names[1], "carol") == 0) {
                h.Move(carol1.x, carol1.y);
                phase = 6;
                since = pass;
            }
            break;
        case 6:
            if (pass == since + 3) {
                kickShown = lobby.desks[1].kickSeat == 1;
                h.Keep("own_desk_with_the_kick_mark");
                h.Click(L::kChatEdit.Centre()); // opens the chat edit
                phase = 61;
                since = pass;
            }
            break;
        case 61:
            if (pass == since + 3) {
                h.Type("hello");
                h.Key(kEnter);
                phase = 7;
            }
            break;
        case 7:
            if (HasLine(lobby, "alice>hello")) {
                // Addressed, as the relay reaches players seated at a desk.
                EXPECT_EQ(carol->client->LobbyChatTo("alice", "carol>hi alice"), 0);
                phase = 8;
            }
            break;
        case 8:
            if (HasLine(lobby, "carol>hi alice")) {
                phase = 9;
                since = pass;
            }
            break;
        case 9:
            if (pass == since + 3) {
                h.Keep("chat");
                h.Click(desk1.x + L::kStartAt.x, desk1.y + L::kStartAt.y + 10);
                phase = 10;
            }
            break;
        default:
            break;
        }
    });
    h.Run([] {
        OnlineLobbyParts parts;
        parts.loginText = g_login;
        parts.lobbyHost = g_host;
        parts.settings = {3, 1, 1000, 500, 0};
        g_result = OnlineLobby(0, parts);
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(phase, 10);
    EXPECT_TRUE(kickShown);
    EXPECT_LT(deskDimmed * 10, deskLit * 8) << "a desk is drawn dimmed while the desks are asked for";
    EXPECT_EQ(lobby.desks[1].basePoints, 2500);
    EXPECT_EQ(lobby.area, 0);
    EXPECT_EQ(g_result, 1);
    EXPECT_STREQ(g_netLaunchText, "127.0.0.1 0 1 alice 100 carol 101");
    EXPECT_EQ(lobby.state, kLobbyPlaying);
    ASSERT_TRUE(carol);
    EXPECT_TRUE(WaitFor([&] { return carol->client->GetClientState()->GetState() == lobby::S_PLAYING; }));
    lobby.LobbyLogoutAll();
}

// The player quits (closes the window) during a match: the lobby kept its client for the way back, so the
// program's own way out leaves the desk and logs out, before anything of the process is torn down.
TEST(OnlineLobbyScreen, QuittingDuringTheMatchLogsOutOnTheProgramsWayOut) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    TestLobby srv;
    LobbyPlayer bob(srv.Port(), "bob");
    bob.Reserve(0);
    LobbySession &lobby = OnlineLobbySession();
    h.Config().lobbyPort = srv.Port(); // MJ_LOBBY_PORT, as a copy beside another lobby would set it
    lobby.playerName[0] = '\0';
    int phase = 0;
    h.OnPass([&](uint64_t) {
        if (phase == 0 && plat::TextEntryPoll() == plat::EntryState::kEditing) {
            for (int i = 0; i < 20; ++i)
                h.Key(kBackspace);
            h.Type("alice");
            h.Key(kEnter);
            phase = 1;
        } else if (phase == 1 && lobby.state == kLobbyInLobby && lobby.deskDisplay[0] == kDeskOpen) {
            h.Click(layout::lan_lobby::DeskCentre(0));
            phase = 2;
        } else if (phase == 2 && lobby.state == kLobbyJoined && std::strcmp(lobby.desks[0].names[1], "alice") == 0) {
            EXPECT_EQ(bob.client->SessionStart(), 0);
            phase = 3;
        }
    });
    bool kept = false;
    h.Run([&] {
        OnlineLobbyParts parts;
        parts.loginText = g_login;
        parts.lobbyHost = g_host;
        g_result = OnlineLobby(0, parts);
        kept = lobby.Client() != nullptr;
        g_app.quit = 1; // the window closed during the match
        ProgramParts().gameMain();
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(phase, 3);
    EXPECT_EQ(g_result, 1);
    EXPECT_TRUE(kept);
    EXPECT_EQ(lobby.Client(), nullptr);
    EXPECT_EQ(srv.Count("alice", "SESSION.LEAVE"), 1u);
    EXPECT_EQ(srv.Count("alice", "TAVO.LEAVE"), 1u);
    EXPECT_EQ(srv.Count("", "LOGOUT"), 1u); // logged as nobody's: the log-out is done when it is logged
}

namespace {

using mjtext::Big5;

OnlineLobbyParts *g_parts = nullptr;

// The name entry at the start of a first visit: our name instead of the user's.
bool EnterName(harness::ScreenHarness &h, const char *name) {
    if (plat::TextEntryPoll() != plat::EntryState::kEditing) return false;
    for (int i = 0; i < 20; ++i)
        h.Key(kBackspace);
    h.Type(name);
    h.Key(kEnter);
    return true;
}

bool Seen(const LobbySession &lobby, int desk, const char *host) {
    return lobby.deskDisplay[desk] != kDeskFree && std::strcmp(lobby.desks[desk].names[0], host) == 0;
}

} // namespace

// The lobby's own clicks: the role arrows and the rule set, a full desk that cannot be joined, a desk
// another player opened that shows by the two-second refresh alone, a join the server refuses (its line),
// the host's kick control (never over its own seat) and its click, the stand-up and the leave controls.
TEST(OnlineLobbyScreen, RoleRuleSetFullDeskRefreshFailedJoinKickStandUpAndLeave) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    TestLobby srv;
    // Desk 4 is full: bob and three others.
    LobbyPlayer bob(srv.Port(), "bob");
    const int full = bob.Reserve(4);
    std::unique_ptr<LobbyPlayer> others[3];
    for (int i = 0; i < 3; ++i) {
        others[i] = std::make_unique<LobbyPlayer>(srv.Port(), std::string("o") + std::to_string(i));
        EXPECT_EQ(others[i]->Join(full), 0);
    }
    std::unique_ptr<LobbyPlayer> carol, erin;
    h.Config().lobbyPort = srv.Port();
    LobbySession &lobby = OnlineLobbySession();
    lobby.playerName[0] = '\0';

    int phase = 0;
    uint64_t since = 0;
    bool roleStepped = false, ruleSetChosen = false, fullRefused = false, refreshed = false, joinFailed = false;
    bool noKickOverSeat0 = false, kicked = false, stoodUp = false;
    std::chrono::steady_clock::time_point until{};
    const layout::Point seat0 = O::SeatBox(1, 0).Centre(), seat1 = O::SeatBox(1, 1).Centre();
    h.OnPass([&](uint64_t pass) {
        switch (phase) {
        case 0:
            if (EnterName(h, "alice")) phase = 1;
            break;
        case 1: // logged in with the full desk shown: the right arrow, one role on
            if (lobby.Client() && lobby.state == kLobbyInLobby && lobby.desks[4].members == 4) {
                h.Click(L::kArrowRight.Centre());
                phase = 2;
                since = pass;
            }
            break;
        case 2:
            if (pass == since + 40) {
                roleStepped = g_parts->settings.role == 4;
                h.Click(L::kRuleSet[0].Centre());
            }
            if (pass == since + 45) {
                ruleSetChosen = g_parts->settings.ruleSet == kRuleHongKong;
                h.Click(L::DeskCentre(4)); // full: nothing happens
            }
            if (pass == since + 60) {
                fullRefused = lobby.state == kLobbyInLobby && srv.Count("alice", "SESSION.JOIN") == 0;
                carol = std::make_unique<LobbyPlayer>(srv.Port(), "carol");
                carol->Reserve(2);
                phase = 3;
                since = pass;
            }
            break;
        case 3: // carol's desk shows (the lobby tells its players of a new desk)
            if (Seen(lobby, 2, "carol")) {
                // She leaves it, which reaches nobody outside the desk: clicked before the picture
                // changes, the join is refused.
                ASSERT_EQ(carol->client->SessionDismiss(), 0);
                h.Click(L::DeskCentre(2));
                phase = 4;
                since = pass;
            } else if (pass > since + 3000) {
                phase = 99;
            }
            break;
        case 4:
            if (HasLine(lobby, Big5("網路傳輸異常, 加入失敗"))) {
                joinFailed = lobby.state == kLobbyInLobby;
                phase = 5;
                since = pass;
            } else if (lobby.state == kLobbyHost) {
                // The refresh came first and the desk showed free: the click opened a desk. Again.
                lobby.DeskStandUp();
                carol->Reserve(2);
                phase = 3;
                since = pass;
            } else if (pass > since + 100) {
                phase = 99;
            }
            break;
        case 5: // the desk she left goes by the two-second refresh alone (within a few seconds)
            if (pass == since + 1) until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
            if (lobby.deskDisplay[2] == kDeskFree) {
                refreshed = true;
                h.Keep("desk_two_gone_by_the_refresh");
                h.Click(L::DeskCentre(1)); // a desk of our own
                phase = 6;
            } else if (pass > since + 1 && std::chrono::steady_clock::now() > until) {
                phase = 99;
            }
            break;
        case 6:
            if (lobby.state == kLobbyHost && lobby.desks[1].sessionId != 0) {
                erin = std::make_unique<LobbyPlayer>(srv.Port(), "erin");
                EXPECT_EQ(erin->Join(lobby.desks[1].sessionId), 0);
                phase = 7;
            }
            break;
        case 7: // erin arrives by her event: pointing at the host's own seat gives no kick control
            if (std::strcmp(lobby.desks[1].names[1], "erin") == 0) {
                h.Move(seat0.x, seat0.y);
                phase = 8;
                since = pass;
            }
            break;
        case 8:
            if (pass == since + 3) {
                noKickOverSeat0 = lobby.desks[1].kickSeat == 0;
                h.Move(seat1.x, seat1.y);
            }
            if (pass == since + 6 && lobby.desks[1].kickSeat == 1) {
                h.Keep("kick_control_below_erin");
                // The control lies just below her name: the pointer moves down onto it and clicks.
                const layout::Point kick = O::KickAt(1, 1, seat1.x);
                h.Move(kick.x, kick.y);
                h.Click(kick.x, kick.y);
                phase = 9;
            }
            break;
        case 9:
            if (srv.Count("alice", "SESSION.KICK") == 1 && lobby.desks[1].names[1][0] == '\0') {
                kicked = true;
                h.Click(L::ControlBox(1, L::kStandUpAt).Centre());
                phase = 10;
            }
            break;
        case 10:
            if (lobby.state == kLobbyInLobby && srv.Count("alice", "SESSION.DISMISS") == 1) {
                stoodUp = true;
                since = pass;
                phase = 11;
            }
            break;
        case 11:
            if (pass == since + 10) {
                h.Keep("back_in_the_lobby_before_leaving");
                h.Click(L::kLeave.Centre());
                phase = 12;
            }
            break;
        default:
            break;
        }
    });
    h.Run([] {
        OnlineLobbyParts parts;
        g_parts = &parts;
        parts.loginText = g_login;
        parts.lobbyHost = g_host;
        parts.settings = {3, 1, 1000, 500, 0};
        g_result = OnlineLobby(0, parts);
        g_parts = nullptr;
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(phase, 12);
    EXPECT_TRUE(roleStepped);
    EXPECT_TRUE(ruleSetChosen);
    EXPECT_TRUE(fullRefused);
    EXPECT_TRUE(refreshed);
    EXPECT_TRUE(joinFailed);
    EXPECT_TRUE(noKickOverSeat0);
    EXPECT_TRUE(kicked);
    EXPECT_TRUE(stoodUp);
    EXPECT_EQ(g_result, 0);
    EXPECT_EQ(lobby.Client(), nullptr);
    EXPECT_EQ(srv.Count("alice", "LOBBY.LEAVE"), 1u);
}

// Back after a match: the screen leaves the played desk and shows the lobby's desks again, a desk opened
// meanwhile too (it used to show none until the player left the lobby and came in again).
TEST(OnlineLobbyScreen, BackAfterAMatchTheDesksShowAgain) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    TestLobby srv;
    LobbyPlayer bob(srv.Port(), "bob");
    bob.Reserve(0);
    std::unique_ptr<LobbyPlayer> frank;
    h.Config().lobbyPort = srv.Port();
    LobbySession &lobby = OnlineLobbySession();
    lobby.playerName[0] = '\0';
    int phase = 0;
    uint64_t since = 0;
    bool backFramed = false;
    std::chrono::steady_clock::time_point until{};
    int results[2] = {-1, -1};
    static int *s_results = nullptr;
    s_results = results;
    h.OnPass([&](uint64_t pass) {
        switch (phase) {
        case 0:
            if (EnterName(h, "alice")) phase = 1;
            break;
        case 1:
            if (lobby.state == kLobbyInLobby && lobby.deskDisplay[0] == kDeskOpen) {
                h.Click(L::DeskCentre(0));
                phase = 2;
            }
            break;
        case 2:
            if (lobby.state == kLobbyJoined && std::strcmp(lobby.desks[0].names[1], "alice") == 0) {
                EXPECT_EQ(bob.client->SessionStart(), 0);
                phase = 3;
            }
            break;
        case 3: // the match is over (the screen came back): bob leaves the played desk, frank opens one
            if (results[0] == 1 && lobby.state == kLobbyInLobby && lobby.ClientState() == lobby::S_JOINEDLOBBY) {
                EXPECT_EQ(bob.client->SessionStop(), 0);
                EXPECT_EQ(bob.client->SessionDismiss(), 0);
                frank = std::make_unique<LobbyPlayer>(srv.Port(), "frank");
                frank->Reserve(5);
                phase = 4;
                since = pass;
            }
            break;
        case 4: // frank's desk shows by the refresh, and stays
            if (Seen(lobby, 5, "frank") && lobby.deskDisplay[0] == kDeskFree) {
                phase = 5;
                since = pass;
            } else if (pass > since + 3000) {
                phase = 99;
            }
            break;
        case 5: // several refreshes later, by the clock the poll task keeps
            if (pass == since + 1) until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            if (pass > since + 1 && std::chrono::steady_clock::now() > until) {
                backFramed = Seen(lobby, 5, "frank");
                h.Keep("back_after_a_match");
                h.Click(L::kLeave.Centre());
                phase = 6;
            }
            break;
        default:
            break;
        }
    });
    h.Run([] {
        OnlineLobbyParts parts;
        parts.loginText = g_login;
        parts.lobbyHost = g_host;
        s_results[0] = OnlineLobby(0, parts);
        if (s_results[0] == 1) s_results[1] = OnlineLobby(1, parts); // the match itself is not played here
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(phase, 6);
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 0);
    EXPECT_TRUE(backFramed);
    EXPECT_EQ(srv.Count("alice", "SESSION.BACK"), 1u);
    EXPECT_EQ(srv.Count("alice", "SESSION.LEAVE"), 1u);
    EXPECT_FALSE(HasLine(lobby, Big5("網路傳輸異常, 此區桌訊取得失敗")));
}

// A lobby client that cannot start: the line "程式啟始失敗" and the lobby ends as if left.
TEST(OnlineLobbyScreen, AClientThatCannotStartEndsTheLobbyWithItsLine) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    LobbySession &lobby = OnlineLobbySession();
    lobby.playerName[0] = '\0';
    // A client already started refuses a second start.
    lobby.clientMaker = [] {
        lobby::TAVOClient *c = lobby::TAVOClient::Create();
        c->Initialize();
        return c;
    };
    int phase = 0;
    bool framed = false;
    h.OnPass([&](uint64_t) {
        if (phase == 0 && EnterName(h, "alice")) phase = 1;
        if (phase == 1 && HasLine(lobby, Big5("程式啟始失敗")) && !framed) framed = h.Keep("start_failed");
    });
    h.Run([] {
        OnlineLobbyParts parts;
        parts.loginText = g_login;
        parts.lobbyHost = g_host;
        g_result = OnlineLobby(0, parts);
    });
    lobby.clientMaker = nullptr;
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_TRUE(framed);
    EXPECT_EQ(g_result, 0);
    EXPECT_EQ(lobby.Client(), nullptr);
    EXPECT_EQ(lobby.errorKind, kLobbyNothingToClose);
}

// A client of the lobby protocol that names its sessions otherwise reserves one on the host's desk index,
// and another player joins it: the host's desk looks as it did (its names, its table), through event and
// two-second refreshes alike. Then the lobby server ends: no desk stays on show as if it were live, the
// desk another player had open looks like a free one, and the player can leave.
TEST(OnlineLobbyScreen, AStrangersSessionOnTheOwnDeskIndexChangesNothingAndALostServerClearsTheDesks) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    TestLobby srv;
    LobbyPlayer dave(srv.Port(), "dave");
    dave.Reserve(2);
    std::unique_ptr<LobbyPlayer> mallory, trent;
    h.Config().lobbyPort = srv.Port();
    LobbySession &lobby = OnlineLobbySession();
    lobby.playerName[0] = '\0';

    // A sum over a box of the last frame, colours weighted by place, so a changed pixel shows.
    auto boxSum = [&](layout::Box b) {
        uint64_t sum = 0;
        for (int y = b.y; y < b.y + b.height; ++y)
            for (int x = b.x; x < b.x + b.width; ++x)
                sum += (h.LastFrame()[y * 800 + x] & 0xFFFFFF) * static_cast<uint64_t>(1 + (x * 7 + y * 13) % 31);
        return sum;
    };
    // The light of a box: a free desk is drawn dim, an open one lit (compared with the free desk beside it:
    // the hall's light changes from row to row).
    auto light = [&](layout::Box b) {
        uint64_t sum = 0;
        for (int y = b.y; y < b.y + b.height; ++y)
            for (int x = b.x; x < b.x + b.width; ++x) {
                const uint32_t c = h.LastFrame()[y * 800 + x];
                sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
            }
        return sum;
    };
    // The own desk with its seats' names and pictures.
    const layout::Box ownDesk = {L::kDeskBox(4).x - 70, L::kDeskBox(4).y - 40, L::kDeskBox(4).width + 140,
                                 L::kDeskBox(4).height + 80};
    int phase = 0;
    uint64_t since = 0, before = 0, after = 0;
    bool openLooked = false, freeLooked = false, launchOwn = false;
    h.OnPass([&](uint64_t pass) {
        switch (phase) {
        case 0:
            if (EnterName(h, "alice")) phase = 1;
            break;
        case 1: // dave's desk shown: open desk 4
            if (lobby.Client() && lobby.state == kLobbyInLobby && Seen(lobby, 2, "dave")) {
                h.Click(L::DeskCentre(4));
                h.Move(700, 150); // the pointer away from every desk
                phase = 2;
                since = pass;
            }
            break;
        case 2:
            if (lobby.state == kLobbyHost && lobby.ownSessionId != 0 && pass > since + 150) {
                h.Keep("own_desk");
                before = boxSum(ownDesk);
                mallory = std::make_unique<LobbyPlayer>(srv.Port(), "Mallory3");
                lobby::SessionEntry entry;
                lobby::SessionPlayer me;
                EXPECT_EQ(mallory->client->SessionReserve(entry, me, "M3", 4,
                                                          "(base=300)(mode=0)(starttai=0)(tai=300)(which=4)", "", ""),
                          0);
                trent = std::make_unique<LobbyPlayer>(srv.Port(), "Trent");
                EXPECT_EQ(trent->Join(entry.int1), 0);
                phase = 3;
                since = pass;
            }
            break;
        case 3: // the events' refreshes and two of the two-second ones
            if (pass == since + 300) {
                h.Keep("own_desk_with_a_strangers_session_on_its_index");
                after = boxSum(ownDesk);
                launchOwn = lobby.GameLaunchText() && std::strcmp(lobby.launchText, "127.0.0.1 0 4 alice 400") == 0;
                h.Click(L::ControlBox(4, L::kStandUpAt).Centre()); // back to the lobby, to see the others
                phase = 4;
                since = pass;
            }
            break;
        case 4:
            if (lobby.state == kLobbyInLobby && pass > since + 150) {
                h.Keep("lobby_with_an_open_desk");
                openLooked = light(L::kDeskBox(2)) * 10 > light(L::kDeskBox(3)) * 12;
                srv.server.Stop();
                phase = 5;
            }
            break;
        case 5:
            if (HasLine(lobby, Big5("網際網路 伺服器程式 服務中斷"))) {
                phase = 6;
                since = pass;
            }
            break;
        case 6: // through two-second refreshes too
            if (pass == since + 250) {
                h.Keep("lobby_server_gone");
                const uint64_t desk2 = light(L::kDeskBox(2)), desk3 = light(L::kDeskBox(3));
                freeLooked = (desk2 > desk3 ? desk2 - desk3 : desk3 - desk2) * 100 < desk3;
                h.Click(L::kLeave.Centre());
                phase = 7;
            }
            break;
        default:
            break;
        }
    });
    h.Run([] {
        OnlineLobbyParts parts;
        parts.loginText = g_login;
        parts.lobbyHost = g_host;
        parts.settings = {3, 1, 1000, 500, 0};
        g_result = OnlineLobby(0, parts);
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_EQ(phase, 7);
    EXPECT_NE(before, 0u);
    EXPECT_EQ(after, before) << "the host's desk is drawn as it was";
    EXPECT_TRUE(launchOwn) << lobby.launchText;
    EXPECT_TRUE(openLooked) << "dave's desk looked open";
    EXPECT_TRUE(freeLooked) << "with the server gone it looks like a free desk";
    for (int d = 0; d < LobbySession::kDesks; ++d)
        EXPECT_EQ(lobby.deskDisplay[d], kDeskFree) << d;
    EXPECT_EQ(g_result, 0);
    EXPECT_EQ(lobby.Client(), nullptr);
}
