// The client object: the game's one handle on the online service. Every call is blocking: it asks the
// state machine whether its action is allowed (-102 and nothing sent when not), builds one request,
// hands it to the connection, turns the answer into an int result, copies what the caller asked for into
// a plain record and moves the state on. It also keeps the game's event handlers and the session poll
// task.
//
// Results: 0 (reply code 1xx/2xx); the server's code for 410-415, 500-503, 510-515, 520, 530-532
// (single-reply calls; list calls give -103); -101 connect/disconnect refused; -102 not allowed in this
// state (also before Initialize and after Uninitialize); -103 no usable reply; -201 time-out; -202
// replies not awaited; -203 the request was not queued (not connected, too long, or a text holding CR,
// LF or NUL, which would put a second request on the wire).
//
// Threads: calls come from the game thread, the game's connect worker and the session poll thread;
// the event thread and the thread that closes the connection use the handler map and the state. The
// map, the poll task and the state each have their own lock, and a handler is called without any lock
// held (a handler may register or clear handlers, or stop the poll task). Tearing the connection down
// from inside a handler (Uninitialize on the event or reactor thread) would join the thread it runs on,
// so it is refused with -102.
#pragma once

#include "lobbyclient/client_state.h"
#include "lobbyclient/connection.h"
#include "lobbyclient/event_handler.h"
#include "lobbyclient/records.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lobby {

class SessionPollTask;

// Identity texts of the library.
extern const char *const SdkName; // "TAVO Client SDK"
extern const char *const SdkDate; // "2002/01/22"
extern const char *const SdkNote; // ""

class TAVOClient {
public:
    // A new client, or none when memory runs out.
    static TAVOClient *Create();
    TAVOClient();
    // Uninitializes first when the game forgot to.
    virtual ~TAVOClient();
    TAVOClient(const TAVOClient &) = delete;
    TAVOClient &operator=(const TAVOClient &) = delete;

    int Initialize();
    int Uninitialize();
    void SetTimeout(int seconds);
    int GetTimeout() const;

    int Connect(ServerInfo &info, const std::string &host, int port);
    int Connect(const std::string &host, int port);
    int Disconnect();

    int Login(std::string &replyText, const std::string &user, const std::string &password);
    int Logout();
    int TAVOJoin(JoinInfo &info);
    int TAVOLeave();
    int GameJoin(JoinInfo &info, const std::string &game);
    int GameLeave();
    int LobbyJoin(LobbyInfo &info, const std::string &lobby);
    int LobbyLeave();
    int LobbyListSessions(SessionList &list, int first, int count);
    int LobbyChat(const std::string &text);
    int LobbyChatTo(const std::string &target, const std::string &text);
    int SessionReserve(SessionEntry &entry, SessionPlayer &player, const std::string &name, int limit,
                       const std::string &properties, const std::string &extra, const std::string &freeText);
    int SessionJoin(SessionPlayerList &players, SessionInfo &info, const std::string &name, const std::string &text);
    int SessionLeave();
    int SessionDismiss();
    int SessionKick(const std::string &player, const std::string &text);
    int SessionStart();
    int SessionStop();
    int SessionBack(SessionPlayerList &players, SessionInfo &info);
    int PlayerSetProp(const std::string &name, const std::string &value);
    int QueryPlayerStatus(PlayerStatusList &list, const std::string &names);

    // Takes the handler: stores its clone under the name (replacing the one held) and deletes it.
    void RegisterHandler(const std::string &name, EventHandler *handler);
    // The handler stored under the name, or none; never adds an entry.
    std::shared_ptr<EventHandler> HandlerFind(const std::string &name) const;
    void ClearHandlers();

    ClientState *GetClientState() const { return state_.load(); }
    MultiCommunicator *GetCommunicator() const { return comm_.load(); }

    void StartPollTask();
    void StopPollTask();
    // 1 without a poll task (outputs untouched), else the task's query.
    int GetPolledSessions(SessionList &out);
    int GetPolledPlayers(PlayerStatusList &out, const std::string &names);
    std::string GetPolledSummary();
    // When the round of the polled picture began (the epoch without a task or a picture): a caller that
    // asked the server itself since then has a newer picture than the poll's.
    std::chrono::steady_clock::time_point GetPolledRoundStart();
    // Chats to the lobby, then once more to the players of the polled summary when that is neither
    // empty nor this user alone.
    int LobbyChatRelay(const std::string &text);

    // Reply (or notice) to result, as described above.
    static int ReplyResult(const LineMessage *reply);

private:
    using Fill = void (*)(void *out, const ReplyMessage &reply);
    int SingleCall(int action, const Request &request, int newState, void *out = nullptr, Fill fill = nullptr,
                   std::string *replyText = nullptr);
    struct Collector;
    int ListCall(int action, const Request &request, Collector &collector, int newState);
    // The poll task, or none; the copy keeps it alive for the caller even if it is stopped meanwhile.
    std::shared_ptr<SessionPollTask> CurrentPollTask();

    // Owned here; the threads read them through the atomic pointers, which are cleared before the
    // objects go.
    std::unique_ptr<ClientState> stateOwner_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<MultiCommunicator> communicatorOwner_;
    std::atomic<ClientState *> state_{nullptr};
    std::atomic<MultiCommunicator *> comm_{nullptr};

    mutable std::mutex infoMutex_;
    int timeout_ = 10;
    std::string host_;
    int port_ = 0;
    int pollInterval_ = 2;
    std::string summary_;

    mutable std::mutex handlersMutex_;
    std::map<std::string, std::shared_ptr<EventHandler>> handlers_;

    std::mutex pollMutex_;     // guards pollTask_
    std::mutex pollStopMutex_; // one stop at a time, each waiting until the thread has ended
    std::shared_ptr<SessionPollTask> pollTask_;
};

} // namespace lobby
