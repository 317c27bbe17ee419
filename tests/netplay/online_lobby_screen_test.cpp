// The online lobby as the running program shows it (screen harness, headless, the data set) against the
// lobby server stand-in on loopback: the name entry, the log-in, a desk another player opened, creating
// a desk, a second player (a plain lobby client in the test) joining it, the host's kick mark over that
// player's name, chat both ways, and the start that leads into the match's launch text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lobby_support.h"
#include "netplay/net_game.h"
#include "netplay/online_lobby.h"
#include "platform/dialog.h"
#include "platform/text/big5.h"
#include "resources/online_layout.h"
#include "tests/harness/screen_harness.h"

namespace {

namespace L = layout::online;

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
    lobby.port = srv.Port();
    lobby.playerName[0] = '\0';

    int phase = 0;
    uint64_t since = 0;
    bool kickShown = false;
    const layout::Box carolName = {L::kDeskAt[1].x + L::kNameDx, L::kDeskAt[1].y + L::kNameDy + L::kNameRow,
                                   L::kNameWidth, L::kNameRow};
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
                phase = 2;
            }
            break;
        case 2: // logged in, bob's desk shown: open desk 1
            if (lobby.Client() && lobby.state == kLobbyInLobby && lobby.deskDisplay[4] == kDeskOpen) {
                h.Move(L::kDeskAt[4].x + 10, L::kDeskAt[4].y + 10);
                phase = 3;
                since = pass;
            }
            break;
        case 3:
            if (pass == since + 3) {
                h.Keep("lobby_with_an_open_desk");
                h.Click(L::kDeskAt[1].x + 20, L::kDeskAt[1].y + 20);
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
                h.Move(carolName.x + 30, carolName.y + 8);
                phase = 6;
                since = pass;
            }
            break;
        case 6:
            if (pass == since + 3) {
                kickShown = lobby.desks[1].kickSeat == 1;
                h.Keep("own_desk_with_the_kick_mark");
                h.Move(700, 200);
                h.Type("hello");
                h.Key(kEnter);
                phase = 7;
            }
            break;
        case 7:
            if (HasLine(lobby, "alice>hello")) {
                EXPECT_EQ(carol->client->LobbyChat("carol>hi alice"), 0);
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
                h.Click(L::kDeskAt[1].x + L::kStartAt.x + 10, L::kDeskAt[1].y + L::kStartAt.y + 10);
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
    EXPECT_EQ(g_result, 1);
    EXPECT_STREQ(g_netLaunchText, "127.0.0.1 0 1 alice 100 carol 101");
    EXPECT_EQ(lobby.state, kLobbyPlaying);
    ASSERT_TRUE(carol);
    EXPECT_TRUE(WaitFor([&] { return carol->client->GetClientState()->GetState() == lobby::S_PLAYING; }));
    lobby.LogoutAll();
}
