/*
 * Starts `match_player` processes, one per seat, turning each seat's plan into command-line words.
 * It then waits for them within a deadline and parses each seat's digest file into a
 * `PlayerOutcome`. `PlayMatch` runs the whole flow. With port 0 it starts a loopback relay, then
 * starts the players with one file per seat in a scratch directory. It collects them, and only
 * then stops the relay.
 */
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
#include <vector>

#include "tests/platform/scratch_directory.h"
#include "tools/matchrelay/relay.h"

namespace {

// Runs match_player with the arguments in a process of its own; its pid (-1 on failure).
int Spawn(const std::vector<std::string> &args) {
    const pid_t pid = ::fork();
    // `fork` gives 0 in the child. The parent gets the child's pid, or -1 when `fork` fails, and
    // returns it at once.
    if (pid != 0) return pid;
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(MJ_MATCH_PLAYER));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(MJ_MATCH_PLAYER, argv.data());
    // The child runs this only when `execv` fails, so it never returns into the test;
    // `CollectPlayers` then reports exit code 127.
    _exit(127);
}

} // namespace

int StartPlayer(int port, int seat, int players, int ruleSet, unsigned seed, const std::string &digestFile,
                const PlayerPlan &plan) {
    std::vector<std::string> args = {std::to_string(port),    std::to_string(seat), std::to_string(players),
                                     std::to_string(ruleSet), std::to_string(seed), digestFile};
    // The leave phase and its hand count are positional and always go together; the other options
    // follow as single words only when set.
    if (!plan.leaveAt.empty()) {
        args.push_back(plan.leaveAt);
        args.push_back(std::to_string(plan.leaveAfterHands));
    }
    if (!plan.standIn.empty()) args.push_back("standin=" + plan.standIn);
    if (plan.stallMs > 0) args.push_back("stall=" + std::to_string(plan.stallMs));
    if (plan.slowActMs > 0) args.push_back("slow=" + std::to_string(plan.slowActMs));
    if (plan.shortMatch) args.push_back("short");
    if (plan.lingerMs > 0) args.push_back("linger=" + std::to_string(plan.lingerMs));
    return Spawn(args);
}

int StartLobbyPlayer(int lobbyPort, const std::string &name, bool host, int desk, int players, int relayPort,
                     int ruleSet, unsigned seed, const std::string &digestFile, int seeDesks) {
    // A negative `seeDesks` becomes the player count, e.g. -1 with 4 players sends "4".
    return Spawn({"lobby", std::to_string(lobbyPort), name, host ? "host" : "join", std::to_string(desk),
                  std::to_string(players), std::to_string(relayPort), std::to_string(ruleSet), std::to_string(seed),
                  digestFile, std::to_string(seeDesks < 0 ? players : seeDesks)});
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
                // A process ended by a signal reports 128 plus the signal number, e.g. 137 for
                // `SIGKILL`.
                out[i].exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        if (left == 0) break;
        // At the deadline each process still running is killed and reaped, so none is left behind;
        // its `exitCode` stays -1 and `killed` marks it.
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
    // `files[i]` belongs to `pids[i]`. The files are read only once every process has ended or
    // been killed; a missing file leaves that outcome at its defaults.
    for (size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(files[i]);
        std::string line;
        while (std::getline(in, line)) {
            // `rfind` from position 0 tests a prefix; any line without a known prefix counts as a
            // hand digest.
            if (line.rfind("END", 0) == 0) {
                out[i].end = line;
            } else if (line.rfind("CHAT ", 0) == 0) {
                out[i].chats.push_back(line.substr(5));
                // Records how many digests came before the chat line, e.g. a chat after two hands
                // records 2.
                out[i].chatHands.push_back(out[i].digests.size());
            } else if (line.rfind("LEFT ", 0) == 0) {
                out[i].departed = std::atoi(line.c_str() + 5);
            } else if (line.rfind("BOX ", 0) == 0) {
                out[i].boxes.push_back(line.substr(4));
            } else if (line.rfind("FLOWERS ", 0) == 0) {
                out[i].flowers.push_back(line.substr(8));
            } else {
                out[i].digests.push_back(line);
            }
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
            // Callers get an empty vector on any setup failure, so a size check catches it.
            return {};
        }
        // With no port given, the clients connect to the relay's own port.
        port = relay->Port();
    }
    // The scratch directory stays until `PlayMatch` returns, after `CollectPlayers` has read the
    // digest files.
    const plattest::ScratchDirectory scratch("mj_match_");
    if (!scratch.ok()) {
        std::fprintf(stderr, "no scratch directory for the digests\n");
        return {};
    }
    const std::string &dir = scratch.path();
    std::vector<int> pids;
    std::vector<std::string> files;
    for (size_t s = 0; s < plans.size(); ++s) {
        files.push_back(dir + "/digest" + std::to_string(s));
        pids.push_back(StartPlayer(port, static_cast<int>(s), static_cast<int>(plans.size()), ruleSet, seed,
                                   files.back(), plans[s]));
    }
    auto out = CollectPlayers(pids, files, timeoutMs);
    // The relay is stopped only after collection, because the players talk through it until they
    // exit.
    if (relay) relay->Stop();
    return out;
}
