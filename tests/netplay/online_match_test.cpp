// End to end: three copies of the game (match_player processes) log in to the lobby server stand-in,
// sit at one desk, the host starts it, all play the match through the match server stand-in with the
// same table after every hand, and go back to the online lobby, leaving the desk.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lobby_support.h"
#include "match_support.h"
#include "tools/matchrelay/relay.h"

TEST(OnlineMatch, ThreePlayersMeetAtADeskPlayTheMatchAlikeAndComeBackToTheLobby) {
    TestLobby lobby;
    std::string error;
    auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    ASSERT_NE(relay, nullptr) << error;
    const std::string dir = ScratchDir();
    const char *names[] = {"ann", "ben", "cat"};
    std::vector<int> pids;
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(dir + "/" + names[i]);
        pids.push_back(StartLobbyPlayer(lobby.Port(), names[i], i == 0, 2, 3, relay->Port(), 1, 11, files.back()));
        ASSERT_GT(pids.back(), 0);
    }
    const auto out = CollectPlayers(pids, files, 90000);
    ASSERT_EQ(out.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_FALSE(out[i].killed);
        EXPECT_EQ(out[i].exitCode, 0);
        EXPECT_EQ(out[i].end.rfind("END finished", 0), 0u) << out[i].end;
        const std::string back = " LOBBY 3 1";
        EXPECT_TRUE(out[i].end.size() > back.size() &&
                    out[i].end.compare(out[i].end.size() - back.size(), back.size(), back) == 0)
            << "back in the lobby with the client: " << out[i].end;
        EXPECT_FALSE(out[i].digests.empty());
        EXPECT_EQ(out[i].digests, out[0].digests);
    }
    // Each left the desk the lobby's way: the host stopped and dismissed it, the others left it.
    EXPECT_EQ(lobby.Count("ann", "SESSION.START"), 1u);
    EXPECT_EQ(lobby.Count("ann", "SESSION.STOP"), 1u);
    EXPECT_EQ(lobby.Count("ann", "SESSION.DISMISS"), 1u);
    for (const char *joined : {"ben", "cat"})
        EXPECT_EQ(lobby.Count(joined, "SESSION.LEAVE"), 1u) << joined;
    for (const auto &f : files)
        std::remove(f.c_str());
}
