// The online lobby as the running program shows it (screen harness, headless, the data set) against the
// lobby server stand-in on loopback: the name entry, the log-in, a desk another player opened, area B
// and back with the desks sliding, a stake slider, creating
// a desk, a second player (a plain lobby client in the test) joining it, the host's kick mark over that
// player's name, chat both ways, and the start that leads into the match's launch text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/frame_step.h"
#include "lobby_support.h"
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
    h.OnPass([&](uint64_t pass) {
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
