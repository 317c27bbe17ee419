/*
 * Implements the client's blocking calls on two helpers. SingleCall handles requests answered by
 * one reply. ListCall sends a request whose answer spans several lines and hands them to a
 * Collector that fills the caller's records. Both read the state and connection through atomic
 * pointers that Initialize publishes and Uninitialize clears, ask the state whether the action is
 * allowed, map replies with ReplyResult and commit the new state only if the connection's
 * generation did not change meanwhile. Handlers live in a map handed out as shared pointers, and
 * the session poll task starts with GameJoin and is stopped before a game leave, a disconnect or
 * teardown.
 */
#include "lobbyclient/client.h"

#include "lobbyclient/codec.h"
#include "lobbyclient/session_poll.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace lobby {

const char *const SdkName = "TAVO Client SDK";
const char *const SdkDate = "2002/01/22";
const char *const SdkNote = "";

namespace {

// Null when the message is not a ReplyMessage, which callers treat as no usable reply.
const ReplyMessage *AsReply(const LineMessage *m) { return dynamic_cast<const ReplyMessage *>(m); }

// Adapters to SingleCall's untyped Fill signature; each casts `out` back to its record type, so
// the out pointer and the function passed together must match.
void FillJoin(void *out, const ReplyMessage &r) { JoinInfoFill(*static_cast<JoinInfo *>(out), r); }
void FillLobby(void *out, const ReplyMessage &r) { LobbyInfoFill(*static_cast<LobbyInfo *>(out), r); }

// LobbyChat leaves `name` empty where LobbyChatTo puts its target; the other calls fill only the
// slots they need.
Request MakeRequest(const char *command, const std::string &name = "", const std::string &second = "") {
    RequestArgs args;
    args.name = name;
    args.second = second;
    return Request(command, std::move(args));
}

} // namespace

// Walks the messages of a list answer: end code first in `codes`, then the item codes.
struct TAVOClient::Collector {
    std::vector<int> codes;
    virtual ~Collector() = default;
    virtual void Item(int code, const ReplyMessage &reply) = 0;
    virtual void End(const ReplyMessage &reply) = 0;

    // The list answers several calls share.
    struct Players;
    template <class List, class Entry, void (*FillEntry)(Entry &, const ReplyMessage &)> struct Entries;

    int Walk(const std::vector<std::unique_ptr<LineMessage>> &messages) {
        if (messages.empty()) return -103;
        for (const auto &m : messages) {
            int result = ReplyResult(m.get());
            if (result != 0) return result;
            const ReplyMessage *reply = AsReply(m.get());
            if (!reply) return -103;
            int code = std::atoi(reply->Code().c_str());
            if (code == codes.front()) {
                End(*reply);
                return 0;
            }
            // Searching from the second entry keeps the end code from ever being taken as an item
            // code.
            if (std::find(codes.begin() + 1, codes.end(), code) == codes.end()) return -103;
            Item(code, *reply);
        }
        return -103;
    }
};

// A session's players one by one (114), then the session itself from the end line (214).
struct TAVOClient::Collector::Players : TAVOClient::Collector {
    SessionPlayerList *players;
    SessionInfo *info;
    Players(SessionPlayerList &playersOut, SessionInfo &infoOut) : players(&playersOut), info(&infoOut) {
        codes = {214, 114};
    }
    void Item(int, const ReplyMessage &r) override {
        SessionPlayer p;
        SessionPlayerFill(p, r);
        players->Add(p);
    }
    void End(const ReplyMessage &r) override { SessionInfoFill(*info, r); }
};

// Entries one by one, then the list's two integers from the end line.
template <class List, class Entry, void (*FillEntry)(Entry &, const ReplyMessage &)>
struct TAVOClient::Collector::Entries : TAVOClient::Collector {
    List *list;
    // Callers pass (218, 113) for session lists and (215, 110) for player status.
    Entries(List &listOut, int endCode, int itemCode) : list(&listOut) { codes = {endCode, itemCode}; }
    void Item(int, const ReplyMessage &r) override {
        Entry e;
        FillEntry(e, r);
        list->Add(e);
    }
    // Only the end line's first two integer parameters are read here; the entries were already
    // added by Item.
    void End(const ReplyMessage &r) override {
        list->int1 = r.IntParam(0);
        list->int2 = r.IntParam(1);
    }
};

TAVOClient *TAVOClient::Create() { return new (std::nothrow) TAVOClient(); }

TAVOClient::TAVOClient() = default;

TAVOClient::~TAVOClient() {
    if (stateOwner_ || communicatorOwner_) Uninitialize();
}

int TAVOClient::Initialize() {
    // A second Initialize would leak the first connection with its threads and socket.
    if (stateOwner_) return -102;
    // A new state sits in S_START (100), and A_INITIALIZE (101) is not depth-free, so it passes
    // because 101 / 100 equals 100 / 100.
    auto state = std::make_unique<ClientState>();
    if (!state->ClientStateAllows(A_INITIALIZE)) return -102;
    auto dispatcher = std::make_unique<EventDispatcher>(this);
    std::unique_ptr<MultiCommunicator> communicator = CommunicatorCreate();
    if (!communicator) return -102;
    communicator->AddListener(dispatcher.get());
    communicator->AddListener(new DisconnectHandler(this));
    {
        std::lock_guard<std::mutex> lock(infoMutex_);
        pollInterval_ = 2;
    }
    // SetState commits with the last action recorded, here A_INITIALIZE from the check above,
    // moving S_START to S_IDLE.
    state->SetState(S_IDLE);
    // Owners are filled and pointers published only after every step succeeded, comm_ last; each
    // call needs both pointers, so none proceeds before the connection is in place. An early
    // return drops the half-built objects.
    stateOwner_ = std::move(state);
    state_.store(stateOwner_.get());
    dispatcher_ = std::move(dispatcher);
    communicatorOwner_ = std::move(communicator);
    comm_.store(communicatorOwner_.get());
    return 0;
}

int TAVOClient::Uninitialize() {
    // From inside a handler this would join the very thread the handler runs on.
    MultiCommunicator *comm = comm_.load();
    if (comm && comm->OnLibraryThread()) return -102;
    // The poll thread calls into this client, so it is stopped first. Called without Initialize,
    // every step finds nothing and 0 is returned.
    StopPollTask();
    comm_.store(nullptr);       // later calls are refused
    communicatorOwner_.reset(); // disconnects first: the close notices still find the dispatcher and state
    dispatcher_.reset();
    ClearHandlers();
    // Cleared before the object is freed, so later loads see null and calls get -102.
    state_.store(nullptr);
    stateOwner_.reset();
    return 0;
}

void TAVOClient::SetTimeout(int seconds) {
    std::lock_guard<std::mutex> lock(infoMutex_);
    timeout_ = seconds;
}

int TAVOClient::GetTimeout() const {
    std::lock_guard<std::mutex> lock(infoMutex_);
    return timeout_;
}

// The notice code is matched before anything else, and success is judged on the first character
// alone, before the three-digit check. Examples: "411" gives 411, "404" and "52" give -103, and a
// notice named as time-out gives -201.
int TAVOClient::ReplyResult(const LineMessage *reply) {
    if (!reply || reply->Kind() != kKindReply || reply->Code().empty()) return -103;
    const std::string &code = reply->Code();
    if (code == kNotifyCode) {
        const std::string &name = reply->Name();
        if (name == kNotifyTimeout) return -201;
        if (name == kNotifyNoWait) return -202;
        if (name == kNotifySendError) return -203;
        return -103;
    }
    if (code[0] == '1' || code[0] == '2') return 0;
    if (code.size() != 3 || code.find_first_not_of("0123456789") != std::string::npos) return -103;
    int n = std::atoi(code.c_str());
    if (n >= 410 && n <= 415) return n;
    if ((n >= 500 && n <= 503) || (n >= 510 && n <= 515) || n == 520 || (n >= 530 && n <= 532)) return n;
    return -103;
}

// A newState of 0 leaves the state as it is. `fill` runs only when both it and `out` are given and
// the reply is a ReplyMessage. The reply text is copied for any successful reply. The action
// checked is the action committed, so the host flag follows this call even if another thread
// checked in between.
int TAVOClient::SingleCall(int action, const Request &request, int newState, void *out, Fill fill,
                           std::string *replyText) {
    ClientState *state = state_.load();
    MultiCommunicator *comm = comm_.load();
    if (!state || !comm || !state->ClientStateAllows(action)) return -102;
    uint64_t generation = comm->Generation();
    std::unique_ptr<LineMessage> reply = comm->Request(request, GetTimeout(), 1);
    int result = ReplyResult(reply.get());
    if (result != 0) return result;
    const ReplyMessage *r = AsReply(reply.get());
    // Outputs are written even when the commit below is skipped.
    if (fill && out && r) fill(out, *r);
    if (replyText) *replyText = reply->Text();
    // A success that raced a lost connection must not move a client that is idle again.
    if (newState != 0 && comm->Generation() == generation) state->CommitState(action, newState);
    return 0;
}

// Same checks and generation rule as SingleCall. The answer is every line the communicator gathers
// for the collector's codes, with the time-out passed twice, and Walk decides the result.
int TAVOClient::ListCall(int action, const Request &request, Collector &collector, int newState) {
    ClientState *state = state_.load();
    MultiCommunicator *comm = comm_.load();
    if (!state || !comm || !state->ClientStateAllows(action)) return -102;
    uint64_t generation = comm->Generation();
    int timeout = GetTimeout();
    std::vector<std::unique_ptr<LineMessage>> messages = comm->RequestMulti(request, collector.codes, timeout, timeout);
    int result = collector.Walk(messages);
    if (result == 0 && newState != 0 && comm->Generation() == generation) state->CommitState(action, newState);
    return result;
}

// Host and port are stored before trying, so they hold the last attempt even when it fails.
// Success needs the socket to open (else -101) and a greeting ReplyResult accepts; only then are
// the server info filled and the state moved to S_CONNECT, with no generation check.
int TAVOClient::Connect(ServerInfo &info, const std::string &host, int port) {
    ClientState *state = state_.load();
    MultiCommunicator *comm = comm_.load();
    if (!state || !comm || !state->ClientStateAllows(A_CONNECT)) return -102;
    int timeout = GetTimeout();
    {
        std::lock_guard<std::mutex> lock(infoMutex_);
        host_ = host;
        port_ = port;
    }
    comm->SetSyncWait(true);
    comm->SetConnectTimeout(timeout);
    if (!comm->Connect(host, port)) return -101;
    std::unique_ptr<LineMessage> greeting = comm->Receive(timeout);
    int result = ReplyResult(greeting.get());
    if (result != 0) {
        // Left open, the socket would make every retry fail with -101.
        comm->Abort();
        return result;
    }
    if (const ReplyMessage *r = AsReply(greeting.get())) ServerInfoFill(info, *r);
    state->CommitState(A_CONNECT, S_CONNECT);
    return 0;
}

// The greeting's info is filled into a local and dropped.
int TAVOClient::Connect(const std::string &host, int port) {
    ServerInfo unused;
    return Connect(unused, host, port);
}

// Allowed only in S_CONNECT: 2501 is not depth-free, so the state's first two digits must be 25,
// and a logged-in client (3100) gets -102. A refused disconnect gives -101 with the state
// unchanged, though polling is already stopped.
int TAVOClient::Disconnect() {
    ClientState *state = state_.load();
    MultiCommunicator *comm = comm_.load();
    if (!state || !comm || !state->ClientStateAllows(A_DISCONNECT)) return -102;
    StopPollTask();
    if (!comm->Disconnect()) return -101;
    state->CommitState(A_DISCONNECT, S_IDLE);
    return 0;
}

// Allowed only in S_CONNECT, like Disconnect. replyText is written only on success, and the stored
// user name is what LobbyChatRelay compares against.
int TAVOClient::Login(std::string &replyText, const std::string &user, const std::string &password) {
    std::string text;
    int result = SingleCall(A_LOGIN, MakeRequest(cmd::kLogin, user, password), S_LOGINED, nullptr, nullptr, &text);
    if (result == 0) {
        replyText = text;
        if (ClientState *state = state_.load()) state->SetUserName(user);
    }
    return result;
}

int TAVOClient::Logout() {
    // Arriving in S_CONNECT also clears the host flag in the state.
    int result = SingleCall(A_LOGOUT, MakeRequest(cmd::kLogout), S_CONNECT);
    if (result == 0) {
        if (ClientState *state = state_.load()) state->SetUserName("");
    }
    return result;
}

int TAVOClient::TAVOJoin(JoinInfo &info) {
    return SingleCall(A_TAVO_JOIN, MakeRequest(cmd::kTavoJoin), S_JOINEDTAVO, &info, FillJoin);
}

int TAVOClient::TAVOLeave() { return SingleCall(A_TAVO_LEAVE, MakeRequest(cmd::kTavoLeave), S_LOGINED); }

int TAVOClient::GameJoin(JoinInfo &info, const std::string &game) {
    int result = SingleCall(A_GAME_JOIN, MakeRequest(cmd::kGameJoin, game), S_JOINEDGAME, &info, FillJoin);
    // Polling starts only after a successful join; StartPollTask keeps a task that is still
    // running.
    if (result == 0) StartPollTask();
    return result;
}

int TAVOClient::GameLeave() {
    // Checked here because polling is stopped before the request; a leave that is then refused or
    // fails still leaves polling stopped.
    if (!state_.load() || !comm_.load()) return -102;
    StopPollTask();
    return SingleCall(A_GAME_LEAVE, MakeRequest(cmd::kGameLeave), S_JOINEDTAVO);
}

int TAVOClient::LobbyJoin(LobbyInfo &info, const std::string &lobby) {
    return SingleCall(A_LOBBY_JOIN, MakeRequest(cmd::kLobbyJoin, lobby), S_JOINEDLOBBY, &info, FillLobby);
}

int TAVOClient::LobbyLeave() { return SingleCall(A_LOBBY_LEAVE, MakeRequest(cmd::kLobbyLeave), S_JOINEDGAME); }

// Depth-free action 6003: allowed from S_JOINEDLOBBY down to S_PLAYING, and it never changes the
// state. `first` and `count` are sent as given.
int TAVOClient::LobbyListSessions(SessionList &list, int first, int count) {
    Collector::Entries<SessionList, SessionEntry, SessionEntryFill> c(list, 218, 113);
    Request request(cmd::kLobbyLSessions);
    request.Args().first = first;
    request.Args().count = count;
    return ListCall(A_LOBBY_LSESSIONS, request, c, 0);
}

// Depth-free action 6007, so chat works from the lobby down to playing.
int TAVOClient::LobbyChat(const std::string &text) {
    return SingleCall(A_LOBBY_CHAT, MakeRequest(cmd::kLobbyChat, "", text), 0);
}

int TAVOClient::LobbyChatTo(const std::string &target, const std::string &text) {
    return SingleCall(A_LOBBY_CHAT, MakeRequest(cmd::kLobbyChat, target, text), 0);
}

int TAVOClient::SessionReserve(SessionEntry &entry, SessionPlayer &player, const std::string &name, int limit,
                               const std::string &properties, const std::string &extra, const std::string &freeText) {
    struct Reserve : Collector {
        SessionEntry *entry;
        SessionPlayer *player;
        void Item(int code, const ReplyMessage &r) override {
            if (code == 113)
                SessionEntryFill(*entry, r);
            else
                SessionPlayerFill(*player, r);
        }
        void End(const ReplyMessage &) override {}
    } c;
    c.codes = {215, 113, 114};
    // Filled into copies first: a failed answer fills nothing.
    SessionEntry e = entry;
    SessionPlayer p = player;
    c.entry = &e;
    c.player = &p;
    Request request(cmd::kSessionReserve, RequestArgs{name, properties, extra, freeText, limit, 0});
    int result = ListCall(A_SESSION_CREATE, request, c, S_WAITING);
    if (result == 0) {
        entry = e;
        player = p;
    }
    return result;
}

// Joining commits A_SESSION_JOIN, which never sets the host flag, and the flag was cleared on
// arriving in the lobby.
int TAVOClient::SessionJoin(SessionPlayerList &players, SessionInfo &info, const std::string &name,
                            const std::string &text) {
    Collector::Players c(players, info);
    return ListCall(A_SESSION_JOIN, MakeRequest(cmd::kSessionJoin, name, text), c, S_WAITING);
}

// Leave and back are refused to the host, while dismiss, kick, start and stop need the host flag
// (see ActionAllowedIn).
int TAVOClient::SessionLeave() { return SingleCall(A_SESSION_LEAVE, MakeRequest(cmd::kSessionLeave), S_JOINEDLOBBY); }

int TAVOClient::SessionDismiss() {
    return SingleCall(A_SESSION_DISMISS, MakeRequest(cmd::kSessionDismiss), S_JOINEDLOBBY);
}

int TAVOClient::SessionKick(const std::string &player, const std::string &text) {
    return SingleCall(A_SESSION_KICK, MakeRequest(cmd::kSessionKick, player, text), 0);
}

// Start needs S_WAITING and the host flag; stop needs S_PLAYING and the host flag.
int TAVOClient::SessionStart() { return SingleCall(A_SESSION_START, MakeRequest(cmd::kSessionStart), S_PLAYING); }

int TAVOClient::SessionStop() { return SingleCall(A_SESSION_STOP, MakeRequest(cmd::kSessionStop), S_WAITING); }

int TAVOClient::SessionBack(SessionPlayerList &players, SessionInfo &info) {
    Collector::Players c(players, info);
    return ListCall(A_SESSION_BACK, MakeRequest(cmd::kSessionBack), c, S_WAITING);
}

int TAVOClient::PlayerSetProp(const std::string &name, const std::string &value) {
    return SingleCall(A_PLAYER_SETPROP, MakeRequest(cmd::kPlayerSetProp, name, value), 0);
}

// Depth-free action 2002: allowed in every state of thousands 2 or more, without changing the
// state.
int TAVOClient::QueryPlayerStatus(PlayerStatusList &list, const std::string &names) {
    Collector::Entries<PlayerStatusList, PlayerStatus, PlayerStatusFill> c(list, 215, 110);
    return ListCall(A_PLAYER_STATUS, MakeRequest(cmd::kPlayerStatus, names), c, 0);
}

// The clone is made and the caller's object deleted before the lock is taken. `old` is declared
// before the guard, so it is destroyed after it: the replaced handler is released with the lock
// already free. A thread that found it earlier keeps its own reference.
void TAVOClient::RegisterHandler(const std::string &name, EventHandler *handler) {
    if (!handler) return;
    std::shared_ptr<EventHandler> clone(handler->Clone());
    delete handler;
    std::shared_ptr<EventHandler> old;
    std::lock_guard<std::mutex> lock(handlersMutex_);
    old = std::move(handlers_[name]);
    handlers_[name] = std::move(clone);
}

// The returned copy keeps the handler alive for the caller through a later replace or clear.
std::shared_ptr<EventHandler> TAVOClient::HandlerFind(const std::string &name) const {
    std::lock_guard<std::mutex> lock(handlersMutex_);
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : it->second;
}

void TAVOClient::ClearHandlers() {
    // Destroyed at the end of the function, after the lock below is released.
    std::map<std::string, std::shared_ptr<EventHandler>> old;
    {
        std::lock_guard<std::mutex> lock(handlersMutex_);
        old.swap(handlers_);
    }
    // Handlers still running on another thread keep their own reference and end normally.
}

// Locks pollStopMutex_ before pollMutex_, the same order as StopPollTask, so it waits for a stop
// in progress. If the new task fails to start, no task is kept, since the ended one was already
// dropped.
void TAVOClient::StartPollTask() {
    std::lock_guard<std::mutex> stopLock(pollStopMutex_);
    std::lock_guard<std::mutex> lock(pollMutex_);
    // A task whose thread has ended is replaced; a running one stays (it pauses during a match by itself).
    if (pollTask_ && pollTask_->thr_count() > 0) return;
    if (pollTask_) {
        pollTask_->Stop();
        pollTask_.reset();
    }
    int interval;
    {
        std::lock_guard<std::mutex> info(infoMutex_);
        interval = pollInterval_;
    }
    auto task = std::make_shared<SessionPollTask>(this, interval);
    if (task->Start() != 0) return;
    pollTask_ = std::move(task);
}

// The task is taken out under pollMutex_ and stopped outside it, so CurrentPollTask does not block
// while Stop waits. pollStopMutex_ stays held, so StartPollTask cannot begin a new task before the
// old thread has ended.
void TAVOClient::StopPollTask() {
    std::lock_guard<std::mutex> stopLock(pollStopMutex_);
    std::shared_ptr<SessionPollTask> task;
    {
        std::lock_guard<std::mutex> lock(pollMutex_);
        task.swap(pollTask_);
    }
    if (task) task->Stop();
}

std::shared_ptr<SessionPollTask> TAVOClient::CurrentPollTask() {
    std::lock_guard<std::mutex> lock(pollMutex_);
    return pollTask_;
}

int TAVOClient::GetPolledSessions(SessionList &out) {
    std::shared_ptr<SessionPollTask> task = CurrentPollTask();
    return task ? task->QuerySessions(out) : 1;
}

int TAVOClient::GetPolledPlayers(PlayerStatusList &out, const std::string &names) {
    std::shared_ptr<SessionPollTask> task = CurrentPollTask();
    return task ? task->QueryPlayers(names, out) : 1;
}

std::chrono::steady_clock::time_point TAVOClient::GetPolledRoundStart() {
    std::shared_ptr<SessionPollTask> task = CurrentPollTask();
    return task ? task->PublishedRoundStart() : std::chrono::steady_clock::time_point{};
}

// Empty without a task; the result also overwrites summary_ under the info lock.
std::string TAVOClient::GetPolledSummary() {
    std::shared_ptr<SessionPollTask> task = CurrentPollTask();
    std::string summary;
    if (task) task->QuerySummary(summary);
    std::lock_guard<std::mutex> lock(infoMutex_);
    summary_ = summary;
    return summary;
}

// A failed lobby chat is returned without relaying. Otherwise the summary becomes the relay target
// unless it is empty, the state is gone or it equals this user's name, and the relay's result is
// returned. Example: user "a" with summary "a" chats once.
int TAVOClient::LobbyChatRelay(const std::string &text) {
    int result = LobbyChat(text);
    if (result != 0) return result;
    std::string summary = GetPolledSummary();
    ClientState *state = state_.load();
    if (summary.empty() || !state || state->UserNameEquals(summary)) return 0;
    return LobbyChatTo(summary, text);
}

} // namespace lobby
