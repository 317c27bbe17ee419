// Runs loopback matches for the tests: the match server stand-in in this process (or the `server`
// program), and each game client its own process (match_player), all bounded in time.
#pragma once

#include <string>
#include <vector>

struct PlayerPlan {
    std::string leaveAt; // "" plays to the end
    int leaveAfterHands = 0;
    std::string standIn;     // seat 0 standing in for a departed seat: "" on the wire, "local", "none"
    int stallMs = 0;         // the bound of every wait (0: the player's own default)
    int slowActMs = 0;       // real time the player thinks before each of its acts
    bool shortMatch = false; // every seat's money 1 from the first turn: the first won hand ends the match
    int lingerMs = 0;        // real time it stays at the final ranking before it leaves
};

struct PlayerOutcome {
    std::vector<std::string> digests; // "hand result digest" per hand
    // The flower replacement per hand as the copy's view was told of it: "hand starts ends at-start
    // left-in-hands in-rows" (match_player.cpp).
    std::vector<std::string> flowers;
    std::vector<std::string> chats; // "<seat> <text>" per chat line shown, UTF-8
    std::vector<size_t> chatHands;  // per chat line: the hands whose digests came before it
    int departed = -1;              // the seats (bit per seat) taken as departed by the last hand's end
    std::vector<std::string> boxes; // the message boxes shown, "caption|text", UTF-8
    std::string end;                // the END line ("" when the process vanished or was killed)
    int exitCode = -1;
    bool killed = false; // ran out of time
};

// Plays one match of `plans.size()` players at the given rule set; every process is waited for at most
// timeoutMs. port 0: a relay in this process; otherwise the clients use that port.
std::vector<PlayerOutcome> PlayMatch(int ruleSet, unsigned seed, const std::vector<PlayerPlan> &plans, int port = 0,
                                     int timeoutMs = 60000);

// Starts a match_player process for a seat; returns its pid (-1 on failure).
int StartPlayer(int port, int seat, int players, int ruleSet, unsigned seed, const std::string &digestFile,
                const PlayerPlan &plan);
// Starts a match_player process that finds its match through the online lobby (the lobby server stand-in
// at lobbyPort): the host opens the desk and starts it once `players` sit there, the others join it.
// Back in the lobby it opens a desk and waits to see `seeDesks` players' desks (-1: all the match's).
int StartLobbyPlayer(int lobbyPort, const std::string &name, bool host, int desk, int players, int relayPort,
                     int ruleSet, unsigned seed, const std::string &digestFile, int seeDesks = -1);
// Waits for the processes (killing those still running at the deadline) and reads their files.
std::vector<PlayerOutcome> CollectPlayers(const std::vector<int> &pids, const std::vector<std::string> &files,
                                          int timeoutMs);
