// The online lobby glue against the lobby server stand-in on loopback: the log-in road, desks built from
// the sessions, create / join / kick / stand up / leave / start with the events the other players see,
// chat, the launch text, a lost connection, a refused log-in and the log-out. The other players are
// plain lobby clients in the test process.
#include "netplay/online_session.h"

#include "lobby_support.h"
#include "lobbyclient/client.h"
#include "platform/text/big5.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using mjtext::Big5;

namespace {

std::string g_lastBox;
void RecordBox(const char *text, const char *) { g_lastBox = text; }
int g_buttonsShown = -1;
void RecordButtons(int open) { g_buttonsShown = open; }

void Prepare(LobbySession &s, int port, const char *name) {
    std::snprintf(s.playerName, sizeof s.playerName, "%s", name);
    std::snprintf(s.lobbyHost, sizeof s.lobbyHost, "127.0.0.1");
    s.port = port;
    s.hooks.messageBox = RecordBox;
    s.hooks.deskButtonsShow = RecordButtons;
    s.settings = {5, 1, 5500, 5200, 10};
}

bool HasLine(const LobbySession &s, const std::string &line) {
    for (const auto &l : s.ChatLines())
        if (l == line) return true;
    return false;
}

std::string Notice(const char *name, const char *whatUtf8) {
    return std::string("------------------->> ") + name + " " + Big5(whatUtf8);
}

// Applies queued events until `done` holds (the screen's frame loop does this once a pass).
bool ApplyUntil(LobbySession &s, const std::function<bool()> &done) {
    return WaitFor([&] {
        s.ApplyEvents();
        return done();
    });
}

} // namespace

TEST(OnlineSession, HostRoadDesksChatKickStartAndLogout) {
    TestLobby srv;
    LobbySession host;
    Prepare(host, srv.Port(), "alice");
    ASSERT_TRUE(host.LobbyConnect());
    EXPECT_EQ(host.ClientState(), lobby::S_JOINEDLOBBY);
    EXPECT_EQ(host.errorKind, kLobbyOk);
    for (const char *name : LobbySession::kEventNames)
        EXPECT_TRUE(host.Client()->HandlerFind(name)) << name;

    LobbyPlayer bob(srv.Port(), "bob");
    host.state = kLobbyHost;
    host.selectedDesk = 2;
    ASSERT_TRUE(host.DeskCreate());
    EXPECT_EQ(host.ownSeat, 0);
    EXPECT_EQ(host.desks[2].members, 1);
    host.DeskRefreshAll(true);
    EXPECT_STREQ(host.desks[2].names[0], "alice");
    EXPECT_EQ(host.desks[2].roles[0], 5);
    EXPECT_EQ(host.desks[2].mode, 1);
    // Stakes past a byte's range are kept whole.
    EXPECT_EQ(host.desks[2].basePoints, 5500);
    EXPECT_EQ(host.desks[2].pointsPerTai, 5200);
    EXPECT_EQ(host.desks[2].minimumTai, 10);

    // Alone at the desk: start is refused and the player stays host.
    EXPECT_FALSE(host.DeskStart());
    EXPECT_TRUE(HasLine(host, Big5("需兩人(含兩人)以上 才可以開桌")));
    EXPECT_EQ(host.state, kLobbyHost);

    // Bob joins: the new-member event waits in the queue until the frame loop applies it.
    ASSERT_EQ(bob.Join(host.desks[2].sessionId), 0);
    ASSERT_EQ(bob.client->PlayerSetProp("role", "9"), 0);
    ASSERT_TRUE(WaitFor([&] { return host.QueuedEvents() > 0; }));
    EXPECT_EQ(host.desks[2].names[1][0], '\0') << "nothing changes off the main thread";
    ASSERT_TRUE(ApplyUntil(host, [&] { return host.desks[2].names[1][0] != '\0'; }));
    EXPECT_STREQ(host.desks[2].names[1], "bob");
    host.DeskRefreshAll(true);
    EXPECT_EQ(host.desks[2].roles[1], 9);
    EXPECT_EQ(host.desks[2].members, 2);

    // Chat: the same text twice goes out once; another's chat becomes a line here.
    EXPECT_TRUE(host.OnlineChatSend("alice>hi"));
    const size_t chats = srv.Count("alice", "LOBBY.CHAT");
    EXPECT_FALSE(host.OnlineChatSend("alice>hi"));
    EXPECT_EQ(srv.Count("alice", "LOBBY.CHAT"), chats);
    // A seated player is reached by a line addressed to it (the relay's second line; a plain lobby line
    // passes desks by).
    ASSERT_EQ(bob.client->LobbyChatTo("alice", "bob>yo"), 0);
    ASSERT_TRUE(ApplyUntil(host, [&] { return HasLine(host, "bob>yo"); }));

    // Kick bob, who sees the kick; then he comes back and the host starts.
    host.desks[2].kickSeat = 1;
    ASSERT_TRUE(host.DeskKick());
    EXPECT_EQ(host.desks[2].kickSeat, 0);
    EXPECT_EQ(host.desks[2].names[1][0], '\0');
    ASSERT_TRUE(WaitFor([&] { return bob.client->GetClientState()->GetState() == lobby::S_JOINEDLOBBY; }));
    ASSERT_EQ(bob.Join(host.desks[2].sessionId), 0);
    ASSERT_TRUE(ApplyUntil(host, [&] { return host.desks[2].names[1][0] != '\0'; }));
    ASSERT_TRUE(host.DeskStart());
    EXPECT_EQ(host.state, kLobbyPlaying);
    EXPECT_EQ(host.deskDisplay[2], kDeskShowsPlaying);
    EXPECT_STREQ(host.launchText, "127.0.0.1 0 2 alice 200 bob 201");
    EXPECT_TRUE(HasLine(host, Notice("alice", "開戰")));
    ASSERT_TRUE(WaitFor([&] { return bob.client->GetClientState()->GetState() == lobby::S_PLAYING; }));

    // Back after the match: the desk is stopped and dismissed, then the log-out road.
    ASSERT_TRUE(host.DeskLeave());
    EXPECT_EQ(host.state, kLobbyInLobby);
    EXPECT_EQ(srv.Count("alice", "SESSION.STOP"), 1u);
    EXPECT_EQ(srv.Count("alice", "SESSION.DISMISS"), 1u);
    host.LobbyLogoutAll();
    EXPECT_EQ(host.Client(), nullptr);
    for (const char *line : {"LOBBY.LEAVE", "GAME.LEAVE", "TAVO.LEAVE"})
        EXPECT_EQ(srv.Count("alice", line), 1u) << line;
    // The log-out line is logged once the player is gone (without a name).
    EXPECT_EQ(srv.Count("alice", "LOGOUT") + srv.Count("", "LOGOUT"), 1u);
    for (const auto &line : host.ChatLines())
        EXPECT_EQ(line.find("fail"), std::string::npos) << line;
}

TEST(OnlineSession, JoinedPlayerStartKickAndEventsDuringMatch) {
    TestLobby srv;
    LobbyPlayer carol(srv.Port(), "carol");
    const int id = carol.Reserve(3);
    ASSERT_EQ(carol.client->PlayerSetProp("role", "4"), 0);

    LobbySession guest;
    Prepare(guest, srv.Port(), "bob");
    ASSERT_TRUE(guest.LobbyConnect());
    EXPECT_EQ(guest.deskDisplay[3], kDeskOpen);
    EXPECT_EQ(guest.desks[3].sessionId, id);
    EXPECT_EQ(guest.desks[3].basePoints, 700);
    EXPECT_STREQ(guest.desks[3].names[0], "carol");
    EXPECT_FALSE(guest.DeskIsFull(3));
    guest.state = kLobbyJoined;
    guest.selectedDesk = 3;
    ASSERT_TRUE(guest.DeskJoin());
    EXPECT_EQ(guest.ownSeat, 1);
    EXPECT_EQ(guest.desks[3].members, 2);

    // A kick naming another player only refreshes and prints the line.
    LobbyPlayer dave(srv.Port(), "dave");
    ASSERT_EQ(dave.Join(id), 0);
    ASSERT_TRUE(ApplyUntil(guest, [&] { return guest.desks[3].names[2][0] != '\0'; }));
    ASSERT_EQ(carol.client->SessionKick("dave", ""), 0);
    ASSERT_TRUE(ApplyUntil(guest, [&] { return HasLine(guest, Notice("bob", "離桌")); }));
    EXPECT_EQ(guest.state, kLobbyJoined);
    EXPECT_EQ(guest.desks[3].names[2][0], '\0');

    // The host starts: go-play comes with the complete launch text, on the main thread.
    ASSERT_EQ(carol.client->SessionStart(), 0);
    ASSERT_TRUE(WaitFor([&] { return guest.QueuedEvents() > 0; }));
    EXPECT_EQ(guest.goPlay, 0);
    ASSERT_TRUE(ApplyUntil(guest, [&] { return guest.goPlay == 1; }));
    EXPECT_STREQ(guest.launchText, "127.0.0.1 1 3 carol 300 bob 301");

    // During the match events change nothing, except that a dismiss frees the desk.
    guest.goPlay = 0;
    ASSERT_TRUE(WaitFor([&] { return guest.ClientState() == lobby::S_PLAYING; }));
    const uint64_t lines = guest.ChatLinesAdded();
    ASSERT_EQ(carol.client->LobbyChatTo("bob", "carol>during"), 0);
    ASSERT_EQ(carol.client->SessionStop(), 0);
    ASSERT_EQ(carol.client->SessionDismiss(), 0);
    ASSERT_TRUE(ApplyUntil(guest, [&] { return guest.state == kLobbyInLobby; }));
    EXPECT_EQ(guest.deskDisplay[3], kDeskFree);
    EXPECT_FALSE(HasLine(guest, "carol>during"));
    EXPECT_EQ(guest.ChatLinesAdded(), lines);
    guest.LobbyLogoutAll();
}

TEST(OnlineSession, OwnKickStandUpAndDesksFromProperties) {
    TestLobby srv;
    LobbyPlayer carol(srv.Port(), "carol");
    const int id = carol.Reserve(1);
    // Desks outside 0-5 or with an unreadable index are not shown.
    LobbyPlayer x(srv.Port(), "xavier");
    x.Reserve(6);
    LobbyPlayer y(srv.Port(), "yolanda");
    lobby::SessionEntry entry;
    lobby::SessionPlayer me;
    ASSERT_EQ(y.client->SessionReserve(entry, me, "odd", 4, "(which=a)", "", ""), 0);

    LobbySession guest;
    Prepare(guest, srv.Port(), "bob");
    ASSERT_TRUE(guest.LobbyConnect());
    int shown = 0;
    for (int d = 0; d < LobbySession::kDesks; ++d)
        shown += guest.deskDisplay[d] != kDeskFree;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(guest.desks[1].sessionId, id);

    guest.state = kLobbyJoined;
    guest.selectedDesk = 1;
    ASSERT_TRUE(guest.DeskJoin());
    g_buttonsShown = -1;
    ASSERT_EQ(carol.client->SessionKick("bob", ""), 0);
    ASSERT_TRUE(ApplyUntil(guest, [&] { return guest.state == kLobbyInLobby; }));
    EXPECT_EQ(g_buttonsShown, 0);
    EXPECT_EQ(guest.deskDisplay[1], kDeskOpen);

    // Join again and stand up.
    guest.state = kLobbyJoined;
    ASSERT_TRUE(guest.DeskJoin());
    ASSERT_TRUE(guest.DeskStandUp());
    EXPECT_EQ(guest.state, kLobbyInLobby);
    EXPECT_EQ(srv.Count("bob", "SESSION.LEAVE"), 1u);
    EXPECT_TRUE(HasLine(guest, Notice("bob", "離桌")));

    // Area change: another lobby, no desks there; an index out of range is refused.
    ASSERT_TRUE(guest.AreaChange(4, true));
    EXPECT_EQ(guest.area, 4);
    EXPECT_EQ(guest.deskDisplay[1], kDeskFree);
    EXPECT_FALSE(guest.AreaChange(12, true));
    EXPECT_TRUE(HasLine(guest, "Change table error, index error"));
    guest.LobbyLogoutAll();
}

TEST(OnlineSession, LaunchTextsAndBoundedCopies) {
    LobbySession s;
    std::snprintf(s.serverAddress, sizeof s.serverAddress, "10.0.0.7");
    s.area = 11;
    s.selectedDesk = 5;
    std::snprintf(s.desks[5].names[1], 20, "ann");
    std::snprintf(s.desks[5].names[3], 20, "bob");
    struct Case {
        int ownSeat;
        const char *text;
    } cases[] = {{1, "10.0.0.7 0 71 ann 7101 bob 7103"}, {3, "10.0.0.7 1 71 ann 7101 bob 7103"}};
    for (const Case &c : cases) {
        s.ownSeat = c.ownSeat;
        ASSERT_TRUE(s.GameLaunchText());
        EXPECT_STREQ(s.launchText, c.text);
    }
    s.selectedDesk = 6;
    EXPECT_FALSE(s.GameLaunchText());
    EXPECT_STREQ(s.launchText, "");

    // A copy is cut to its field, never splitting a double-byte character.
    char name[20];
    const std::string big5 = std::string(18, 'a') + Big5("東");
    CopyBounded(name, sizeof name, big5);
    EXPECT_STREQ(name, std::string(18, 'a').c_str());
    CopyBounded(name, sizeof name, std::string(40, 'z'));
    EXPECT_EQ(std::strlen(name), 19u);
    EXPECT_EQ(StrToInt(nullptr), 0);
    EXPECT_EQ(StrToInt("5500"), 5500);
}

TEST(OnlineSession, FailedRoadsLostConnectionAndHostEntry) {
    // A refused log-in shows its message box and leaves the road.
    {
        lobbyd::WorldOptions world;
        world.accounts["alice"] = "secret";
        TestLobby srv(world);
        LobbySession s;
        Prepare(s, srv.Port(), "alice");
        std::snprintf(s.loginText, sizeof s.loginText, "wrong");
        g_lastBox.clear();
        EXPECT_FALSE(s.LobbyConnect());
        EXPECT_EQ(g_lastBox, Big5("網路傳輸異常, Login 失敗"));
        s.LobbyLogoutAll();
        EXPECT_EQ(s.Client(), nullptr);
        std::snprintf(s.loginText, sizeof s.loginText, "secret");
        EXPECT_TRUE(s.LobbyConnect());
        s.LobbyLogoutAll();
    }
    // Nobody listening: the connect fails by itself and is reported.
    {
        int port = 0;
        {
            TestLobby gone;
            port = gone.Port();
        }
        LobbySession s;
        Prepare(s, port, "alice");
        EXPECT_FALSE(s.LobbyConnect());
        EXPECT_EQ(s.errorKind, kLobbyConnectFailed);
        EXPECT_TRUE(HasLine(s, Big5("網路傳輸異常, 連線失敗")));
        s.LobbyLogoutAll();
        EXPECT_EQ(s.Client(), nullptr);
    }
    // No host name: the entry is asked; what it gives is kept within the host field.
    {
        TestLobby srv;
        LobbySession s;
        Prepare(s, srv.Port(), "alice");
        s.lobbyHost[0] = '\0';
        static int asked = 0;
        asked = 0;
        s.hooks.hostNameAsk = [](char *host, int bytes) {
            ++asked;
            std::memset(host, 'x', static_cast<size_t>(bytes)); // an entry that overfills its field
            std::snprintf(host, static_cast<size_t>(bytes), "127.0.0.1");
            return true;
        };
        ASSERT_TRUE(s.LobbyConnect());
        EXPECT_EQ(asked, 1);
        EXPECT_STREQ(s.serverAddress, "127.0.0.1");
        // The server goes away: the close event becomes a chat line on the main thread.
        srv.server.Stop();
        ASSERT_TRUE(ApplyUntil(s, [&] { return HasLine(s, Big5("網際網路 伺服器程式 服務中斷")); }));
        s.LobbyLogoutAll();
        EXPECT_EQ(s.Client(), nullptr);
    }
    // No host name and the entry closed: the message box, nothing to close.
    {
        LobbySession s;
        Prepare(s, 1, "alice");
        s.lobbyHost[0] = '\0';
        s.hooks.hostNameAsk = [](char *, int) { return false; };
        g_lastBox.clear();
        EXPECT_FALSE(s.LobbyConnect());
        EXPECT_EQ(s.errorKind, kLobbyNothingToClose);
        EXPECT_EQ(g_lastBox, Big5("網路傳輸異常, 網址取得失敗"));
        s.LobbyLogoutAll();
    }
}

// A joined player's desk goes away during the match (its host vanished, or quit and dismissed it): in
// whichever order the dismiss and the player's own leaving come, the player ends in the lobby, logged
// in, and can open a desk; only a lost lobby connection ends it, with its message.
TEST(OnlineSession, DeskGoneDuringTheMatchLeavesThePlayerInTheLobby) {
    enum How { kVanishSettled, kVanishAtOnce, kStopDismissCrossing, kStopDismissApplied, kServerGone };
    const struct {
        How how;
        const char *what;
    } cases[] = {{kVanishSettled, "host vanished, the server has dismissed the desk"},
                 {kVanishAtOnce, "host vanished, the player leaves at once"},
                 {kStopDismissCrossing, "host stopped and dismissed, crossing the player's leave"},
                 {kStopDismissApplied, "host stopped and dismissed, the dismiss applied first"},
                 {kServerGone, "the lobby server went away"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestLobby srv;
        auto host = std::make_unique<LobbyPlayer>(srv.Port(), "hank");
        LobbyPlayer watcher(srv.Port(), "wes");
        const int id = host->Reserve(2);
        LobbySession s;
        Prepare(s, srv.Port(), "mia");
        ASSERT_TRUE(s.LobbyConnect());
        s.state = kLobbyInLobby;
        s.DeskRefreshAll(true);
        ASSERT_EQ(s.desks[2].sessionId, id);
        s.selectedDesk = 2;
        s.state = kLobbyJoined;
        ASSERT_TRUE(s.DeskJoin());
        ASSERT_EQ(host->client->SessionStart(), 0);
        ASSERT_TRUE(ApplyUntil(s, [&] { return s.goPlay == 1; }));
        ASSERT_EQ(s.ClientState(), lobby::S_PLAYING);
        s.goPlay = 0; // back from the match, as the lobby screen comes back
        g_lastBox.clear();
        auto noSessions = [&] {
            lobby::SessionList list;
            return watcher.client->LobbyListSessions(list, 0, 0) == 0 && list.Size() == 0;
        };
        switch (c.how) {
        case kVanishSettled:
            host.reset();
            ASSERT_TRUE(WaitFor(noSessions));
            break;
        case kVanishAtOnce:
            host.reset();
            break;
        case kStopDismissCrossing:
            ASSERT_EQ(host->client->SessionStop(), 0);
            ASSERT_TRUE(WaitFor([&] { return s.ClientState() == lobby::S_WAITING; }));
            ASSERT_EQ(host->client->SessionDismiss(), 0);
            break;
        case kStopDismissApplied:
            ASSERT_EQ(host->client->SessionStop(), 0);
            ASSERT_EQ(host->client->SessionDismiss(), 0);
            ASSERT_TRUE(ApplyUntil(s, [&] { return s.state == kLobbyInLobby; }));
            break;
        case kServerGone:
            srv.server.Stop();
            break;
        }
        s.ApplyEvents();
        if (c.how == kServerGone) {
            EXPECT_FALSE(s.DeskLeave());
            EXPECT_EQ(s.Client(), nullptr);
            EXPECT_EQ(g_lastBox, Big5("網際網路 伺服器程式 服務中斷"));
            continue;
        }
        EXPECT_TRUE(s.DeskLeave());
        EXPECT_TRUE(g_lastBox.empty()) << mjtext::Big5ToUtf8(g_lastBox.c_str());
        EXPECT_EQ(s.state, kLobbyInLobby);
        ASSERT_NE(s.Client(), nullptr);
        EXPECT_EQ(s.ClientState(), lobby::S_JOINEDLOBBY);
        // Still logged in: a desk of its own opens.
        ASSERT_TRUE(WaitFor(noSessions));
        s.ApplyEvents();
        s.selectedDesk = 4;
        s.state = kLobbyHost;
        EXPECT_TRUE(s.DeskCreate());
        s.LobbyLogoutAll();
    }
}

// The host starts its desk before the event of a player who has just sat down reached its view: the
// launch text still names every player at the desk (a player left out would play a match of its own).
TEST(OnlineSession, TheStartNamesAPlayerTheHostsViewHasNotSeenYet) {
    TestLobby srv;
    LobbySession host;
    Prepare(host, srv.Port(), "alice");
    ASSERT_TRUE(host.LobbyConnect());
    host.state = kLobbyInLobby;
    host.selectedDesk = 3;
    host.state = kLobbyHost;
    ASSERT_TRUE(host.DeskCreate());
    host.DeskRefreshAll(true);
    ASSERT_NE(host.desks[3].sessionId, 0);
    LobbyPlayer bob(srv.Port(), "bob");
    ASSERT_EQ(bob.Join(host.desks[3].sessionId), 0);
    // No event applied: the host's view has alice alone.
    ASSERT_EQ(host.desks[3].names[1][0], '\0');
    ASSERT_TRUE(host.DeskStart());
    EXPECT_STREQ(host.launchText, "127.0.0.1 0 3 alice 300 bob 301");
    host.LobbyLogoutAll();
}

// After a match, left in any way, the lobby shows the desks again: every player back in the lobby opens a
// desk and sees, through the two-second refresh from the poll task (the screen's path), the desks of all
// the others and its own. (The poll task used to end for good when it was started while the client still
// played, and its empty picture then cleared the desks every refresh.)
TEST(OnlineSession, AfterAMatchLeftAnyWayEveryPlayerSeesEveryDesk) {
    enum How { kMembersFirst, kHostFirst, kHostVanished, kMemberVanished };
    const struct {
        How how;
        const char *what;
    } cases[] = {{kMembersFirst, "the members leave, then the host stops and dismisses"},
                 {kHostFirst, "the host stops and dismisses, crossing the members' leave"},
                 {kHostVanished, "the host vanished during the match"},
                 {kMemberVanished, "a member vanished during the match"}};
    const char *names[] = {"hana", "ivan", "jo"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestLobby srv;
        std::unique_ptr<LobbySession> players[3];
        for (int i = 0; i < 3; ++i) {
            players[i] = std::make_unique<LobbySession>();
            Prepare(*players[i], srv.Port(), names[i]);
            ASSERT_TRUE(players[i]->LobbyConnect());
            players[i]->state = kLobbyInLobby;
        }
        LobbySession &host = *players[0];
        host.selectedDesk = 4;
        host.state = kLobbyHost;
        ASSERT_TRUE(host.DeskCreate());
        host.DeskRefreshAll(true);
        for (int i = 1; i < 3; ++i) {
            LobbySession &p = *players[i];
            p.DeskRefreshAll(true);
            p.selectedDesk = 4;
            p.state = kLobbyJoined;
            ASSERT_TRUE(p.DeskJoin());
        }
        ASSERT_TRUE(ApplyUntil(host, [&] { return host.desks[4].names[2][0] != '\0'; }));
        ASSERT_TRUE(host.DeskStart());
        for (int i = 1; i < 3; ++i) {
            LobbySession &p = *players[i];
            ASSERT_TRUE(ApplyUntil(p, [&] { return p.goPlay == 1; }));
            ASSERT_TRUE(WaitFor([&] { return p.ClientState() == lobby::S_PLAYING; }));
            p.goPlay = 0; // back from the match, as the lobby screen comes back
        }
        host.goPlay = 0;

        auto leave = [&](int i) {
            players[i]->ApplyEvents();
            EXPECT_TRUE(players[i]->DeskLeave()) << names[i];
            EXPECT_EQ(players[i]->state, kLobbyInLobby) << names[i];
        };
        switch (c.how) {
        case kMembersFirst:
            leave(1);
            leave(2);
            leave(0);
            break;
        case kHostFirst:
            leave(0);
            leave(1);
            leave(2);
            break;
        case kHostVanished:
            players[0].reset();
            leave(1);
            leave(2);
            break;
        case kMemberVanished:
            players[2].reset();
            leave(1);
            leave(0);
            break;
        }

        // Every player left opens a desk of its own.
        std::vector<int> left;
        for (int i = 0; i < 3; ++i) {
            if (!players[i]) continue;
            LobbySession &p = *players[i];
            ASSERT_EQ(p.ClientState(), lobby::S_JOINEDLOBBY) << names[i];
            p.selectedDesk = i;
            p.state = kLobbyHost;
            ASSERT_TRUE(p.DeskCreate()) << names[i];
            left.push_back(i);
        }
        for (int i : left) {
            LobbySession &p = *players[i];
            // Only the poll task's picture: the events are left queued, so no direct refresh helps.
            auto seesAll = [&] {
                p.DeskRefreshAll(false);
                for (int j : left)
                    if (std::strcmp(p.desks[j].names[0], names[j]) != 0) return false;
                return p.deskDisplay[i] == kDeskOwn;
            };
            EXPECT_TRUE(WaitFor(seesAll, 10000)) << names[i] << " does not see every desk";
            EXPECT_FALSE(HasLine(p, Big5("網路傳輸異常, 此區桌訊取得失敗"))) << names[i];
        }
        for (int i : left)
            players[i]->LobbyLogoutAll();
    }
}

// The two-second refresh reads the poll task's picture, which can be older than the desks an event's
// refresh has just asked for: such a picture is passed over, so a desk just opened never vanishes for
// a round; the poll's next picture shows it as well.
TEST(OnlineSession, APolledPictureOlderThanTheDesksShownIsPassedOver) {
    TestLobby srv;
    LobbySession s;
    Prepare(s, srv.Port(), "mia");
    ASSERT_TRUE(s.LobbyConnect());
    s.state = kLobbyInLobby;
    // The poll task has a picture of the empty lobby.
    ASSERT_TRUE(WaitFor([&] {
        lobby::SessionList list;
        return s.Client()->GetPolledSessions(list) == 0;
    }));
    LobbyPlayer hank(srv.Port(), "hank");
    hank.Reserve(3);
    ASSERT_TRUE(ApplyUntil(s, [&] { return std::strcmp(s.desks[3].names[0], "hank") == 0; }));
    const auto shownAt = std::chrono::steady_clock::now();
    s.DeskRefreshAll(false);
    if (s.Client()->GetPolledRoundStart() < shownAt) {
        EXPECT_STREQ(s.desks[3].names[0], "hank");
    }
    ASSERT_TRUE(WaitFor([&] { return s.Client()->GetPolledRoundStart() > shownAt; }));
    s.DeskRefreshAll(false);
    EXPECT_STREQ(s.desks[3].names[0], "hank");
    s.LobbyLogoutAll();
}

// Any client of the lobby protocol may reserve a session, under a name of its own, that names a desk
// index a host's desk already has (or had first). A desk is its own session's: the host's desk keeps the
// host's players, table type and stakes, the start names only the players of the host's session, and
// another session on that index shows on no desk it does not own. Both orders of arrival.
TEST(OnlineSession, ADeskIsItsOwnSessionsWhateverIndexAStrangerNames) {
    for (const bool strangerFirst : {false, true}) {
        SCOPED_TRACE(strangerFirst ? "the stranger's session came first" : "the host's desk came first");
        TestLobby srv;
        LobbySession alice, bob, carol;
        Prepare(alice, srv.Port(), "alice"); // rule set 1, stakes 5500 / 5200 / 10
        Prepare(bob, srv.Port(), "bob");
        Prepare(carol, srv.Port(), "carol");
        for (LobbySession *s : {&alice, &bob, &carol}) {
            ASSERT_TRUE(s->LobbyConnect());
            s->state = kLobbyInLobby;
        }
        LobbyPlayer mallory(srv.Port(), "Mallory3"), trent(srv.Port(), "Trent");
        int strangers = 0;
        auto stranger = [&] {
            lobby::SessionEntry entry;
            lobby::SessionPlayer me;
            ASSERT_EQ(mallory.client->SessionReserve(entry, me, "M3", 4,
                                                     "(base=300)(mode=0)(starttai=0)(tai=300)(which=4)", "", ""),
                      0);
            strangers = entry.int1;
            ASSERT_EQ(trent.Join(strangers), 0);
        };
        if (strangerFirst) stranger();
        alice.selectedDesk = 4;
        alice.state = kLobbyHost;
        ASSERT_TRUE(alice.DeskCreate());
        ASSERT_NE(alice.ownSessionId, 0);
        if (!strangerFirst) stranger();
        ASSERT_NE(strangers, alice.ownSessionId);

        // A player in the lobby sees one session on desk 4, the first in the server's list, never a mix.
        carol.DeskRefreshAll(true);
        const OnlineDesk &seen = carol.desks[4];
        if (strangerFirst) {
            EXPECT_EQ(seen.sessionId, strangers);
            EXPECT_STREQ(seen.names[0], "Mallory3");
            EXPECT_STREQ(seen.names[1], "Trent");
            EXPECT_EQ(seen.mode, 0);
        } else {
            EXPECT_EQ(seen.sessionId, alice.ownSessionId);
            EXPECT_STREQ(seen.names[0], "alice");
            EXPECT_EQ(seen.names[1][0], '\0');
            EXPECT_EQ(seen.mode, 1);
        }
        for (int d = 0; d < LobbySession::kDesks; ++d)
            EXPECT_EQ(carol.deskDisplay[d], d == 4 ? kDeskOpen : kDeskFree) << "desk " << d;

        // Bob joins the host's session (seen before the stranger's came, or by its id).
        bob.DeskRefreshAll(true);
        bob.desks[4].sessionId = alice.ownSessionId;
        bob.selectedDesk = 4;
        bob.state = kLobbyJoined;
        ASSERT_TRUE(bob.DeskJoin());
        ASSERT_TRUE(ApplyUntil(alice, [&] { return alice.desks[4].names[1][0] != '\0'; }));

        // The host's desk and the joined player's: the host's session alone.
        for (LobbySession *s : {&alice, &bob}) {
            s->DeskRefreshAll(true);
            const OnlineDesk &desk = s->desks[4];
            EXPECT_EQ(desk.sessionId, alice.ownSessionId) << s->playerName;
            EXPECT_STREQ(desk.names[0], "alice") << s->playerName;
            EXPECT_STREQ(desk.names[1], "bob") << s->playerName;
            EXPECT_EQ(desk.names[2][0], '\0') << s->playerName;
            EXPECT_EQ(desk.mode, 1) << s->playerName;
            EXPECT_EQ(desk.basePoints, 5500) << s->playerName;
            EXPECT_EQ(desk.members, 2) << s->playerName;
            for (int d = 0; d < LobbySession::kDesks; ++d)
                EXPECT_NE(s->desks[d].sessionId, strangers) << s->playerName << " desk " << d;
        }
        EXPECT_EQ(alice.deskDisplay[4], kDeskOwn);

        // The start names the host's players only, on both sides.
        ASSERT_TRUE(alice.DeskStart());
        EXPECT_STREQ(alice.launchText, "127.0.0.1 0 4 alice 400 bob 401");
        ASSERT_TRUE(ApplyUntil(bob, [&] { return bob.goPlay == 1; }));
        EXPECT_STREQ(bob.launchText, "127.0.0.1 1 4 alice 400 bob 401");
        for (LobbySession *s : {&alice, &bob, &carol})
            s->LobbyLogoutAll();
    }
}

// The lobby server goes away: no desk stays on show as if it were live, for a player in the lobby and for
// a host seated at its desk (who is back in the lobby), and the two-second refresh from the poll task
// brings none back.
TEST(OnlineSession, ALostLobbyServerLeavesNoDeskOnShow) {
    TestLobby srv;
    LobbySession alice, carol;
    Prepare(alice, srv.Port(), "alice");
    Prepare(carol, srv.Port(), "carol");
    for (LobbySession *s : {&alice, &carol}) {
        ASSERT_TRUE(s->LobbyConnect());
        s->state = kLobbyInLobby;
    }
    LobbyPlayer dave(srv.Port(), "dave");
    dave.Reserve(2);
    alice.selectedDesk = 4;
    alice.state = kLobbyHost;
    ASSERT_TRUE(alice.DeskCreate());
    for (LobbySession *s : {&alice, &carol}) {
        s->DeskRefreshAll(true);
        EXPECT_NE(s->deskDisplay[4], kDeskFree) << s->playerName;
        // The poll task has a picture with the desks, which is what goes stale.
        ASSERT_TRUE(WaitFor([&] {
            lobby::SessionList list;
            return s->Client()->GetPolledSessions(list) == 0 && list.Size() == 2;
        }));
    }
    EXPECT_EQ(carol.deskDisplay[2], kDeskOpen);

    srv.server.Stop();
    for (LobbySession *s : {&alice, &carol}) {
        ASSERT_TRUE(ApplyUntil(*s, [&] { return HasLine(*s, Big5("網際網路 伺服器程式 服務中斷")); }));
        for (int round = 0; round < 2; ++round) {
            for (int d = 0; d < LobbySession::kDesks; ++d) {
                EXPECT_EQ(s->deskDisplay[d], kDeskFree) << s->playerName << " desk " << d;
                EXPECT_EQ(s->desks[d].names[0][0], '\0') << s->playerName << " desk " << d;
            }
            s->DeskRefreshAll(false); // the screen's two-second refresh
        }
        EXPECT_EQ(s->state, kLobbyInLobby) << s->playerName;
        s->LobbyLogoutAll();
        EXPECT_EQ(s->Client(), nullptr);
    }
}
