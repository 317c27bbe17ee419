// End to end: three copies of the game (match_player processes) log in to the lobby server stand-in,
// sit at one desk, the host starts it, all play the match through the match server stand-in with the
// same table after every hand, and go back to the online lobby, leaving the desk; there each opens a desk
// and sees every other's.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "lobby_support.h"
#include "match_support.h"
#include "tests/platform/scratch_directory.h"
#include "tools/matchrelay/relay.h"

TEST(OnlineMatch, ThreePlayersMeetAtADeskPlayTheMatchAlikeAndComeBackToTheLobby) {
    TestLobby lobby;
    std::string error;
    auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    ASSERT_NE(relay, nullptr) << error;
    const plattest::ScratchDirectory scratch("mj_match_");
    ASSERT_TRUE(scratch.ok());
    const std::string &dir = scratch.path();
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
        EXPECT_NE(out[i].end.find(" LOBBY 3 1 "), std::string::npos)
            << "back in the lobby with the client: " << out[i].end;
        // Back in the lobby every player sees every player's desk (its own too) through the lobby's
        // two-second refresh.
        EXPECT_NE(out[i].end.find(" DESKS ann,ben,cat"), std::string::npos) << out[i].end;
        EXPECT_FALSE(out[i].digests.empty());
        EXPECT_EQ(out[i].digests, out[0].digests);
    }
    // Each left the desk the lobby's way: the host stopped and dismissed it, the others left it (the
    // desks opened afterwards are dismissed on the way out).
    EXPECT_EQ(lobby.Count("ann", "SESSION.START"), 1u);
    EXPECT_EQ(lobby.Count("ann", "SESSION.STOP"), 1u);
    EXPECT_EQ(lobby.Count("ann", "SESSION.DISMISS"), 2u);
    for (const char *joined : {"ben", "cat"})
        EXPECT_EQ(lobby.Count(joined, "SESSION.LEAVE"), 1u) << joined;
}

// The host's copy vanishes after the first hand: the match server tells the other copy that seat 0 left
// while the lobby server dismisses the desk, in whatever order they come; the other copy's match ends and
// it is back in the lobby, logged in.
TEST(OnlineMatch, HostVanishingMidMatchLeavesTheOtherPlayerInTheLobby) {
    TestLobby lobby;
    std::string error;
    auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    ASSERT_NE(relay, nullptr) << error;
    const plattest::ScratchDirectory scratch("mj_match_");
    ASSERT_TRUE(scratch.ok());
    const std::string &dir = scratch.path();
    const std::string hostFile = dir + "/hal", otherFile = dir + "/ivy";
    const int host = StartLobbyPlayer(lobby.Port(), "hal", true, 0, 2, relay->Port(), 1, 17, hostFile);
    ASSERT_GT(host, 0);
    const int other = StartLobbyPlayer(lobby.Port(), "ivy", false, 0, 2, relay->Port(), 1, 17, otherFile, 1);
    ASSERT_GT(other, 0);
    auto handsIn = [](const std::string &file) {
        std::ifstream in(file);
        std::string line;
        int n = 0;
        while (std::getline(in, line))
            n += !line.empty() && line.rfind("END", 0) != 0;
        return n;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (handsIn(hostFile) < 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(handsIn(hostFile), 1) << "the first hand never ended";
    ::kill(host, SIGKILL);
    ::waitpid(host, nullptr, 0);
    const auto out = CollectPlayers({other}, {otherFile}, 60000);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].killed);
    EXPECT_EQ(out[0].end.rfind("END ended", 0), 0u) << out[0].end;
    EXPECT_NE(out[0].end.find(" LOBBY 3 1 "), std::string::npos) << "back in the lobby with the client: " << out[0].end;
    // The lobby shows the desks again: its own, opened after the match (the host's may still show for a
    // moment, until the lobby server has noticed it gone).
    const size_t desks = out[0].end.find(" DESKS ");
    ASSERT_NE(desks, std::string::npos) << out[0].end;
    EXPECT_NE(out[0].end.find("ivy", desks), std::string::npos) << out[0].end;
}
