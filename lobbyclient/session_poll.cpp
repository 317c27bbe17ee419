#include "lobbyclient/session_poll.h"

#include "lobbyclient/client.h"
#include "lobbyclient/property_map.h"

#include <chrono>

namespace lobby {

std::string BuildSummary(SessionList &sessions, const std::map<std::string, PlayerStatus> &players) {
    auto sessionSet = NameSet::Create(1);
    auto summarySet = NameSet::Create(1);
    std::string refGame, refLobby, refSession;
    PlayerStatus unknown;
    unknown.position = 0;
    auto statusOf = [&](const std::string &name) -> const PlayerStatus & {
        auto it = players.find(name);
        return it == players.end() ? unknown : it->second;
    };
    for (int i = 0; i < sessions.Size(); ++i) {
        SessionEntry *entry = sessions.Item(i);
        sessionSet->Clear();
        sessionSet->Parse(entry->players);
        std::vector<std::string> names;
        sessionSet->Enumerate(names);
        for (const std::string &name : names) {
            const PlayerStatus &s = statusOf(name);
            if (s.position == 0) {
                refGame = s.game;
                refLobby = s.lobby;
                refSession = s.session;
            }
        }
        for (const std::string &name : names) {
            const PlayerStatus &s = statusOf(name);
            if (s.game != refGame || s.lobby != refLobby || s.session != refSession)
                sessionSet->Remove(name);
            else if (s.flag == 0)
                summarySet->Add(name);
        }
        entry->players = sessionSet->Format();
    }
    return summarySet->Count() > 0 ? summarySet->Format() : std::string();
}

SessionPollTask::SessionPollTask(TAVOClient *client, int interval) : client_(client), interval_(interval) {
    stop_.store(1);
}

SessionPollTask::~SessionPollTask() {
    if (thr_count() > 0) Stop();
}

int SessionPollTask::Start() { return open(); }

int SessionPollTask::Stop() {
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        stop_.store(1);
    }
    wakeCv_.notify_all();
    wait();
    return 0;
}

void SessionPollTask::RefreshNow() {
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        refresh_.store(1);
    }
    wakeCv_.notify_all();
}

void SessionPollTask::WaitInterval() {
    std::unique_lock<std::mutex> lock(wakeMutex_);
    waiting_.store(1);
    // The flags are read under the wake-up lock, so a stop asked just before the wait is not lost.
    wakeCv_.wait_for(lock, std::chrono::seconds(interval_.load()),
                     [this] { return stop_.load() != 0 || refresh_.load() != 0; });
    waiting_.store(0);
}

int SessionPollTask::State() const {
    ClientState *state = client_ ? client_->GetClientState() : nullptr;
    return state ? state->GetState() : 0;
}

int SessionPollTask::svc() {
    if (!client_) return 1;
    while (State() < S_JOINEDGAME) {
        if (IsStopping()) return 0;
        WaitInterval();
    }
    auto nameSet = NameSet::Create(1);
    while (!IsStopping()) {
        if (State() >= S_PLAYING) {
            // A match is on: nothing is asked meanwhile (the lobby picture is of no use during a match and
            // its requests would only slow the game's), and the picture from before it is withdrawn, so
            // the game keeps what it shows until a round after the match has published a fresh one. The
            // thread stays: a task started while the client still plays (the game leaving its desk)
            // polls again as soon as the client is back.
            Withdraw();
            WaitInterval();
            refresh_.store(0);
            continue;
        }
        fresh_.Clear();
        const auto roundStart = std::chrono::steady_clock::now();
        if (client_->LobbyListSessions(fresh_, 0, 0) != 0) {
            WaitInterval();
            refresh_.store(0);
            continue;
        }
        if (refresh_.exchange(0) != 0) continue;
        if (IsStopping()) break;
        if (fresh_.Size() > 0) {
            for (int i = 0; i < fresh_.Size(); ++i)
                nameSet->Parse(fresh_.Item(i)->players);
            std::string names = nameSet->Format();
            nameSet->Clear();
            PlayerStatusList statuses;
            if (client_->QueryPlayerStatus(statuses, names) != 0) {
                WaitInterval();
                refresh_.store(0);
                continue;
            }
            if (refresh_.exchange(0) != 0) continue;
            if (IsStopping()) break;
            freshPlayers_.clear();
            for (int i = 0; i < statuses.Size(); ++i)
                freshPlayers_[statuses.Item(i)->name] = *statuses.Item(i);
            std::string summary = BuildSummary(fresh_, freshPlayers_);
            std::lock_guard<std::recursive_mutex> lock(publishMutex_);
            published_ = fresh_;
            publishedPlayers_ = freshPlayers_;
            summary_ = summary;
            hasPicture_ = true;
            publishedRoundStart_ = roundStart;
        } else {
            // No sessions left: the summary goes with them, or a relayed chat would still reach the
            // players of a session that no longer exists.
            std::lock_guard<std::recursive_mutex> lock(publishMutex_);
            if (published_.Size() > 0) {
                published_.Clear();
                publishedPlayers_.clear();
                freshPlayers_.clear();
            }
            summary_.clear();
            hasPicture_ = true;
            publishedRoundStart_ = roundStart;
        }
        if (!IsStopping()) {
            WaitInterval();
            refresh_.store(0);
        }
    }
    fresh_.Clear();
    freshPlayers_.clear();
    return 0;
}

void SessionPollTask::Withdraw() {
    std::lock_guard<std::recursive_mutex> lock(publishMutex_);
    published_.Clear();
    publishedPlayers_.clear();
    summary_.clear();
    hasPicture_ = false;
}

int SessionPollTask::QuerySessions(SessionList &out) {
    if (busy_.load()) return 1;
    std::lock_guard<std::recursive_mutex> lock(publishMutex_);
    // No round has published yet: an empty list here would read as an empty lobby.
    if (!hasPicture_) return 1;
    out = published_;
    return 0;
}

int SessionPollTask::QueryPlayers(const std::string &names, PlayerStatusList &out) {
    if (busy_.load()) return 1;
    auto set = NameSet::Create(1);
    set->Parse(names);
    std::vector<std::string> list;
    set->Enumerate(list);
    std::lock_guard<std::recursive_mutex> lock(publishMutex_);
    if (!hasPicture_) return 1;
    int added = 0;
    for (const std::string &name : list) {
        auto it = publishedPlayers_.find(name);
        if (it == publishedPlayers_.end() || it->second.name.empty()) continue;
        out.Add(it->second);
        ++added;
    }
    out.int1 = 0;
    out.int2 = added;
    return 0;
}

std::chrono::steady_clock::time_point SessionPollTask::PublishedRoundStart() {
    std::lock_guard<std::recursive_mutex> lock(publishMutex_);
    return hasPicture_ ? publishedRoundStart_ : std::chrono::steady_clock::time_point{};
}

int SessionPollTask::QuerySummary(std::string &out) {
    if (busy_.load()) return 1;
    std::lock_guard<std::recursive_mutex> lock(publishMutex_);
    out = summary_;
    return 0;
}

} // namespace lobby
