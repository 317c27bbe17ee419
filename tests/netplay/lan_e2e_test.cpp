// The LAN path end to end, each copy its own process on loopback: a host and two members find the
// table by its announcements, sit, chat and start; the host starts the match server; every copy plays
// the match to its end with the same table digests and comes back to the LAN lobby, where the copies
// hear each other again; the server then exits by itself. The host has its own loopback address and
// every port is chosen by the system, so runs in parallel never meet; each process is waited for at
// most 150 s, then killed by its pid.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/netplay/loopback.h"
#include "tests/netplay/match_support.h"
#include "tests/platform/scratch_directory.h"

extern char **environ;

namespace {

pid_t Spawn(const std::vector<std::string> &args, const std::vector<std::string> &env) {
    std::vector<std::string> envText;
    for (char **e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("MJ_", 0) != 0) envText.emplace_back(*e);
    for (const std::string &e : env)
        envText.push_back(e);
    envText.emplace_back("MJ_HEADLESS=1");
    std::vector<char *> argv, envp;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string &e : envText)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

std::vector<std::string> Lines(const std::string &file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool Refused(const std::string &address, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0;
    ::close(fd);
    return refused;
}

} // namespace

TEST(LanEndToEnd, AHostAndTwoMembersMeetPlayAndComeBack) {
    const plattest::ScratchDirectory scratch("mj_match_");
    ASSERT_TRUE(scratch.ok());
    const std::string &dir = scratch.path();
    // The host's own address in 127/8, from this process's id, so parallel runs differ.
    const int p = static_cast<int>(::getpid());
    const std::string hostAddress = "127." + std::to_string(1 + p % 200) + "." + std::to_string((p / 200) % 250) + "." +
                                    std::to_string(2 + p % 250);
    const uint16_t udp = FreePort(SOCK_DGRAM), tcp = FreePort(SOCK_STREAM), match = FreePort(SOCK_STREAM);
    const std::vector<std::string> common = {
        "MJ_LAN_BROADCAST=127.255.255.255", "MJ_LAN_UDP_PORT=" + std::to_string(udp),
        "MJ_LAN_TCP_PORT=" + std::to_string(tcp), "MJ_MATCH_PORT=" + std::to_string(match)};
    std::string serverDir = MJ_MATCH_SERVER;
    serverDir = serverDir.substr(0, serverDir.rfind('/') + 1);
    const int table = 7;
    const char *names[3] = {"host", "amy", "bob"};
    std::vector<pid_t> pids;
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(dir + "/" + names[i] + ".txt");
        std::vector<std::string> env = common;
        env.push_back("MJ_LAN_ADDRESS=" + (i == 0 ? hostAddress : "127.0.0.1"));
        pids.push_back(Spawn(
            {MJ_LAN_PLAYER, i == 0 ? "host" : "member", names[i], std::to_string(table), "3", serverDir, files.back()},
            env));
        ASSERT_GT(pids.back(), 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    std::vector<int> exitCodes(3, -1);
    for (size_t i = 0; i < pids.size(); ++i) {
        while (true) {
            int status = 0;
            if (::waitpid(pids[i], &status, WNOHANG) == pids[i]) {
                exitCodes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pids[i], SIGKILL);
                ::waitpid(pids[i], nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::vector<std::vector<std::string>> out;
    for (const std::string &f : files)
        out.push_back(Lines(f));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(exitCodes[i], 0) << names[i];
        ASSERT_GE(out[i].size(), 3u) << names[i];
        EXPECT_EQ(out[i][out[i].size() - 2].rfind("END finished", 0), 0u)
            << names[i] << ": " << out[i][out[i].size() - 2];
        EXPECT_EQ(out[i].back(), "BACK 3") << names[i];
    }
    // The same hands with the same tables on every copy.
    std::vector<std::string> hands(out[0].begin(), out[0].end() - 2);
    EXPECT_FALSE(hands.empty());
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(std::vector<std::string>(out[i].begin(), out[i].end() - 2), hands) << names[i];
    // The match server the host started ends once its players have gone.
    bool gone = false;
    for (int i = 0; i < 200 && !(gone = Refused(hostAddress, match)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(gone);
}
