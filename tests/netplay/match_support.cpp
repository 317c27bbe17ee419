#include "match_support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tools/matchrelay/relay.h"

std::string ScratchDir() {
    char tmpl[] = "/tmp/mj_match_XXXXXX";
    const char *dir = ::mkdtemp(tmpl);
    return dir != nullptr ? dir : "/tmp";
}

int StartPlayer(int port, int seat, int players, int ruleSet, unsigned seed, const std::string &digestFile,
                const PlayerPlan &plan) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const std::string args[] = {std::to_string(port),
                                std::to_string(seat),
                                std::to_string(players),
                                std::to_string(ruleSet),
                                std::to_string(seed),
                                digestFile,
                                plan.leaveAt,
                                std::to_string(plan.leaveAfterHands)};
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(MJ_MATCH_PLAYER));
    const size_t count = plan.leaveAt.empty() ? 6 : 8;
    for (size_t i = 0; i < count; ++i)
        argv.push_back(const_cast<char *>(args[i].c_str()));
    argv.push_back(nullptr);
    ::execv(MJ_MATCH_PLAYER, argv.data());
    _exit(127);
}

std::vector<PlayerOutcome> CollectPlayers(const std::vector<int> &pids, const std::vector<std::string> &files,
                                          int timeoutMs) {
    std::vector<PlayerOutcome> out(pids.size());
    std::vector<bool> done(pids.size(), false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t left = pids.size();
    while (left > 0) {
        for (size_t i = 0; i < pids.size(); ++i) {
            if (done[i]) continue;
            int status = 0;
            if (::waitpid(pids[i], &status, WNOHANG) == pids[i]) {
                done[i] = true;
                --left;
                out[i].exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        if (left == 0) break;
        if (std::chrono::steady_clock::now() > deadline) {
            for (size_t i = 0; i < pids.size(); ++i) {
                if (done[i]) continue;
                ::kill(pids[i], SIGKILL);
                ::waitpid(pids[i], nullptr, 0);
                out[i].killed = true;
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(files[i]);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("END", 0) == 0)
                out[i].end = line;
            else
                out[i].digests.push_back(line);
        }
    }
    return out;
}

std::vector<PlayerOutcome> PlayMatch(int ruleSet, unsigned seed, const std::vector<PlayerPlan> &plans, int port,
                                     int timeoutMs) {
    std::unique_ptr<matchrelay::Relay> relay;
    if (port == 0) {
        std::string error;
        relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
        if (relay == nullptr) {
            std::fprintf(stderr, "relay: %s\n", error.c_str());
            return {};
        }
        port = relay->Port();
    }
    const std::string dir = ScratchDir();
    std::vector<int> pids;
    std::vector<std::string> files;
    for (size_t s = 0; s < plans.size(); ++s) {
        files.push_back(dir + "/digest" + std::to_string(s));
        pids.push_back(StartPlayer(port, static_cast<int>(s), static_cast<int>(plans.size()), ruleSet, seed,
                                   files.back(), plans[s]));
    }
    auto out = CollectPlayers(pids, files, timeoutMs);
    if (relay) relay->Stop();
    for (const std::string &f : files)
        std::remove(f.c_str());
    ::rmdir(dir.c_str());
    return out;
}
