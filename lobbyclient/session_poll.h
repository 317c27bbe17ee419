// The session poll task: while the client is in a game of the service, a background thread keeps a
// fresh picture of the lobby. Every interval it lists all sessions, asks the status of every player
// seated in them, drops from each session the players that are really somewhere else, works out a
// summary name text (the players who sit where their session's host sits and are not busy), and
// publishes all of it under a lock for the game to copy out.
//
// The list call is refused by the state machine until the lobby is joined, so polling in effect starts
// with the lobby; a refused or failed round costs one interval and changes nothing published. The thread
// ends when it is stopped. While the client plays a match it asks nothing and withdraws its picture, and
// it polls again once the client is back from the match (the game starts the task as it leaves its desk,
// while the client still plays). Until a round has published a picture, the session and player queries
// answer 1 (nothing to show), never an empty lobby.
#pragma once

#include "lobbyclient/records.h"
#include "lobbyclient/task.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace lobby {

class TAVOClient;

// Filters each session's players text by the players' real location and returns the summary name text
// (comma form, "" when nobody qualifies). A player without a status counts as position 0 with an empty
// location; the reference location (that of the last position-0 player) carries over from one session
// to the next.
std::string BuildSummary(SessionList &sessions, const std::map<std::string, PlayerStatus> &players);

class SessionPollTask : public TAVOTask {
public:
    SessionPollTask(TAVOClient *client, int interval);
    ~SessionPollTask() override;

    // Clears the stop flag and starts the thread.
    int Start();
    // Asks the thread to stop, wakes its wait and waits until it has ended.
    int Stop() override;
    // Makes the next round start without waiting out the interval.
    void RefreshNow();

    // Queries of the published picture; 1 while busy or before a round has published one, else 0.
    int QuerySessions(SessionList &out);                               // type 0
    int QueryPlayers(const std::string &names, PlayerStatusList &out); // type 1
    int QuerySummary(std::string &out);                                // type 2
    // When the round whose picture is published began (its list was asked for); the epoch when none is.
    std::chrono::steady_clock::time_point PublishedRoundStart();

    int IsBusy() const { return busy_.load(); }
    void ClearBusy() { busy_.store(0); }
    void SetInterval(int seconds) { interval_.store(seconds); }
    int GetInterval() const { return interval_.load(); }
    void SetClient(TAVOClient *client) { client_ = client; }
    TAVOClient *GetClient() const { return client_; }

    int svc() override;

private:
    // Waits one interval, or less when a stop or refresh is asked.
    void WaitInterval();
    int State() const;
    // Empties the published picture; the queries answer 1 until the next round publishes.
    void Withdraw();

    TAVOClient *client_;
    std::atomic<int> interval_;
    std::atomic<int> busy_{0};
    std::atomic<int> refresh_{0};
    std::atomic<int> waiting_{0};

    std::recursive_mutex publishMutex_;
    SessionList published_;
    std::map<std::string, PlayerStatus> publishedPlayers_;
    std::string summary_;
    bool hasPicture_ = false; // a round has published since the start or the last match
    std::chrono::steady_clock::time_point publishedRoundStart_{};

    SessionList fresh_; // the thread's own
    std::map<std::string, PlayerStatus> freshPlayers_;

    std::mutex wakeMutex_;
    std::condition_variable wakeCv_;
};

} // namespace lobby
