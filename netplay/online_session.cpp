#include "netplay/online_session.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "lobbyclient/client.h"
#include "lobbyclient/property_map.h"
#include "lobbyclient/records.h"
#include "platform/sockets.h"
#include "platform/text/big5.h"

using mjtext::Big5;

namespace {
constexpr const char kNoticeHead[] = "------------------->> ";
} // namespace

class LobbySession::Queue {
public:
    void Push(QueuedEvent e) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A handler that is never drained (a stuck screen) must not grow without end.
        if (events_.size() < 4096) events_.push_back(std::move(e));
    }
    std::deque<QueuedEvent> TakeAll() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::deque<QueuedEvent> out;
        out.swap(events_);
        return out;
    }
    int Size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(events_.size());
    }

private:
    mutable std::mutex mutex_;
    std::deque<QueuedEvent> events_;
};

namespace {

// The connect worker's result, handed to the main thread that waits for it.
struct ConnectWait {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = -1;
};

// The connect worker: the library's blocking connect to the lobby service.
void LobbyConnectThread(ConnectWait &wait, lobby::TAVOClient *client, const std::string address, int port) {
    lobby::ServerInfo info;
    const int r = client->Connect(info, address, port);
    std::lock_guard<std::mutex> lock(wait.mutex);
    wait.result = r;
    wait.finished = true;
    wait.done.notify_all();
}

// The handler the library keeps (one clone per event name): it only queues; LobbySession::LobbyOnEvent
// acts on each event on the main thread.
class QueueingHandler : public lobby::EventHandler {
public:
    QueueingHandler(std::shared_ptr<LobbySession::Queue> queue, lobby::TAVOClient *client)
        : queue_(std::move(queue)), client_(client) {}
    // A handler of the same kind, sharing the queue, with no state of its own.
    QueueingHandler *LobbyHandlerClone() const { return new QueueingHandler(queue_, client_); }
    int Handle(lobby::Message *message) override {
        if (!message) return 0;
        LobbySession::QueuedEvent e;
        e.name = message->Name();
        if (auto *ev = dynamic_cast<lobby::EventMessage *>(message)) {
            e.sender = ev->Data().empty() ? ev->FirstString() : ev->Data();
            e.target = ev->Args().name;
            e.text = ev->Text();
        }
        // The dispatcher moves the client's state only after this returns, so a start event still
        // finds the client waiting; what is playing here was playing before the event came.
        lobby::ClientState *state = client_ ? client_->GetClientState() : nullptr;
        e.playingAtArrival = state && state->GetState() == lobby::S_PLAYING;
        queue_->Push(std::move(e));
        return 0;
    }
    lobby::EventHandler *Clone() const override { return LobbyHandlerClone(); }

private:
    std::shared_ptr<LobbySession::Queue> queue_;
    lobby::TAVOClient *client_;
};

} // namespace

const char *const LobbySession::kEventNames[14] = {"CLIENT.CONNECTIONCLOSE",
                                                   "TAVO.INFO",
                                                   "TAVO.NOTICE",
                                                   "SESSION.NEWMEMBER",
                                                   "SESSION.LEAVE",
                                                   "SESSION.DISMISS",
                                                   "SESSION.KICK",
                                                   "SESSION.START",
                                                   "SESSION.STOP",
                                                   "SESSION.BACK",
                                                   "TAVO.CHAT",
                                                   "SESSION.CHAT",
                                                   "LOBBY.CHAT",
                                                   "GAME.CHAT"};

int StrToInt(const char *text) { return text ? std::atoi(text) : 0; }

void CopyBounded(char *dst, std::size_t size, const std::string &src) {
    if (size == 0) return;
    std::string_view cut = mjtext::Big5Cut(src, size - 1);
    std::memcpy(dst, cut.data(), cut.size());
    dst[cut.size()] = '\0';
}

LobbySession::LobbySession() : queue_(std::make_shared<Queue>()) { DeskClearAll(); }

LobbySession::~LobbySession() {
    if (client_) {
        client_->ClearHandlers();
        client_->StopPollTask();
        client_->Uninitialize();
    }
}

int LobbySession::ClientState() const {
    lobby::ClientState *s = client_ ? client_->GetClientState() : nullptr;
    return s ? s->GetState() : 0;
}

void LobbySession::MessageBox(const char *textBig5, const char *captionBig5) {
    std::fprintf(stderr, "online lobby: %s\n", mjtext::Big5ToUtf8(textBig5).c_str());
    if (hooks.messageBox) hooks.messageBox(textBig5, captionBig5);
}

void LobbySession::DeskButtonsShow(int open) {
    if (hooks.deskButtonsShow) hooks.deskButtonsShow(open);
}

void LobbySession::OnlineChatMessage(const std::string &textBig5) {
    chat_.push_back(textBig5);
    ++chatAdded_;
    while (chat_.size() > kChatLinesKept)
        chat_.pop_front();
}

void LobbySession::ChatNotice(const char *whatBig5, const char *suffix) {
    char line[256];
    std::snprintf(line, sizeof line, "%s%s %s%s", kNoticeHead, playerName, whatBig5, suffix);
    OnlineChatSend(line);
}

bool LobbySession::LobbyResolveHost() {
    serverAddress[0] = '\0';
    if (lobbyHost[0] == '\0') return false;
    if (plat::IsDottedIpv4(lobbyHost)) {
        CopyBounded(serverAddress, sizeof serverAddress, lobbyHost);
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(lobbyHost, nullptr, &hints, &found) != 0 || !found) return false;
    char text[INET_ADDRSTRLEN] = {};
    const auto *sin = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    const bool ok = inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    if (ok) CopyBounded(serverAddress, sizeof serverAddress, text);
    return ok;
}

bool LobbySession::HostNameAsk() {
    if (!hooks.hostNameAsk) return false;
    char host[sizeof lobbyHost];
    std::memcpy(host, lobbyHost, sizeof host);
    if (hooks.hostNameAsk(host, static_cast<int>(sizeof host))) {
        host[sizeof host - 1] = '\0';
        std::memcpy(lobbyHost, host, sizeof host);
        LobbyResolveHost();
    }
    return serverAddress[0] != '\0';
}

bool LobbySession::LobbyConnect() {
    if (client_) {
        client_->ClearHandlers();
        client_->StopPollTask();
        client_->Uninitialize();
        client_.reset();
    }
    queue_->TakeAll();
    client_.reset(clientMaker != nullptr ? clientMaker() : lobby::TAVOClient::Create());
    errorKind = kLobbyOk;
    DeskClearAll();
    if (!client_ || client_->Initialize() != 0) {
        errorKind = kLobbyNothingToClose;
        OnlineChatMessage(Big5("程式啟始失敗"));
        return false;
    }
    if (!LobbyResolveHost() && !HostNameAsk()) {
        MessageBox(Big5("網路傳輸異常, 網址取得失敗"), Big5("錯誤"));
        errorKind = kLobbyNothingToClose;
        return false;
    }

    // The library's connect gives up by itself (its time-out stays under 20 s), so the worker always
    // ends and is always joined; the rounds only keep the window alive meanwhile.
    ConnectWait wait;
    std::thread worker(LobbyConnectThread, std::ref(wait), client_.get(), std::string(serverAddress), port);
    for (int round = 1;; ++round) {
        {
            std::unique_lock<std::mutex> lock(wait.mutex);
            if (wait.done.wait_for(lock, std::chrono::milliseconds(500), [&] { return wait.finished; })) break;
        }
        if (hooks.connectRound) hooks.connectRound(round);
    }
    worker.join();
    if (wait.result != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 連線失敗"));
        errorKind = kLobbyConnectFailed;
        return false;
    }
    client_->SetTimeout(5);
    std::string reply;
    if (client_->Login(reply, playerName, loginText) != 0) {
        MessageBox(Big5("網路傳輸異常, Login 失敗"), Big5("錯誤"));
        return false;
    }
    lobby::JoinInfo join;
    if (client_->TAVOJoin(join) != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 服務函式 Join 失敗"));
        return false;
    }
    if (client_->GameJoin(join, "RUZED") != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, Game Join 失敗"));
        return false;
    }
    lobby::LobbyInfo lobbyInfo;
    if (client_->LobbyJoin(lobbyInfo, "A") != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 區域加入失敗"));
        return false;
    }
    for (const char *name : kEventNames)
        client_->RegisterHandler(name, new QueueingHandler(queue_, client_.get()));
    // Already in area "A": only its desks are fetched.
    area = 0;
    DeskRefresh(true);
    return true;
}

bool LobbySession::AreaChange(int newArea, bool animate) {
    if (newArea == area && animate) return true;
    if (newArea < 0 || newArea >= kAreas) {
        OnlineChatMessage("Change table error, index error");
        return false;
    }
    if (!client_) return false;
    if (client_->LobbyLeave() != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 區域離開失敗"));
        return false;
    }
    lobby::LobbyInfo info;
    const std::string letter(1, static_cast<char>('A' + newArea));
    if (client_->LobbyJoin(info, letter) != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 區域加入失敗"));
        return false;
    }
    areaChangeRunning_ = true;
    area = newArea;
    DeskRefresh(true);
    areaChangeRunning_ = false;
    return true;
}

void LobbySession::DeskClearAll() {
    for (int d = 0; d < kDesks; ++d) {
        desks[d] = OnlineDesk();
        deskDisplay[d] = kDeskFree;
    }
}

bool LobbySession::DeskIsFull(int desk) const { return desk >= 0 && desk < kDesks && desks[desk].members >= 4; }

void LobbySession::DeskRefresh(bool direct) {
    if (refreshRunning_ || !client_) return;
    refreshRunning_ = true;
    lobby::SessionList sessions;
    const auto asked = std::chrono::steady_clock::now();
    // Read before the picture: a picture published in between is only newer.
    const auto polledRound = direct ? asked : client_->GetPolledRoundStart();
    const int r = direct ? client_->LobbyListSessions(sessions, 0, 0) : client_->GetPolledSessions(sessions);
    // The poll task has no picture yet (just started, or back from a match), or only one older than the
    // desks asked for directly (an event's refresh): nothing newer to show, which is no failure and no
    // empty lobby, so the desks stay as they are (a desk just opened must not vanish for a round).
    if (!direct && (r == 1 || (r == 0 && polledRound < lastDirect_))) {
        refreshRunning_ = false;
        return;
    }
    if (direct && r == 0) lastDirect_ = asked;
    DeskClearAll();
    // Without a connection whatever the poll task kept is history: no desk is shown as if live.
    if (ConnectionLost(0)) {
        refreshRunning_ = false;
        return;
    }
    if (r != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 此區桌訊取得失敗"));
        refreshRunning_ = false;
        return;
    }
    auto names = lobby::NameSet::Create(1);
    for (int i = 0; i < sessions.Size(); ++i)
        names->Parse(sessions.Item(i)->players);
    lobby::PlayerStatusList players;
    if (names->Count() > 0) {
        const int pr = direct ? client_->QueryPlayerStatus(players, names->Format())
                              : client_->GetPolledPlayers(players, names->Format());
        if (pr != 0 && (direct || pr != 1)) OnlineChatMessage(Big5("網路傳輸異常, 玩家資訊取得失敗"));
    }
    // The own session stands on the own desk whatever index it names; any other session takes the
    // index it names unless a session is there already (the own one, or one earlier in the list).
    const bool seated = state == kLobbyHost || state == kLobbyJoined || state == kLobbyPlaying;
    const int own = seated && ownSessionId != 0 && selectedDesk >= 0 && selectedDesk < kDesks ? selectedDesk : -1;
    bool taken[kDesks] = {};
    std::vector<std::pair<int, const lobby::SessionEntry *>> placed; // (desk, session)
    for (int i = 0; i < sessions.Size(); ++i) {
        const lobby::SessionEntry &s = *sessions.Item(i);
        if (own >= 0 && s.int1 == ownSessionId) {
            placed.insert(placed.begin(), {own, &s});
            taken[own] = true;
        }
    }
    for (int i = 0; i < sessions.Size(); ++i) {
        const lobby::SessionEntry &s = *sessions.Item(i);
        if (own >= 0 && s.int1 == ownSessionId) continue;
        if (s.properties.empty()) continue;
        auto props = lobby::PropertyMap::Create(0);
        props->Parse(s.properties);
        const std::string which = props->Get("which");
        if (which.empty() || which.find_first_not_of("0123456789") != std::string::npos || which.size() > 1) continue;
        const int d = which[0] - '0';
        if (d < 0 || d >= kDesks || taken[d] || d == own) continue;
        taken[d] = true;
        placed.push_back({d, &s});
    }
    for (const auto &[d, session] : placed) {
        const lobby::SessionEntry &s = *session;
        auto props = lobby::PropertyMap::Create(0);
        props->Parse(s.properties);
        OnlineDesk &desk = desks[d];
        desk.sessionId = s.int1;
        desk.members = std::clamp(s.int2, 0, 4);
        desk.mode = StrToInt(props->Get("mode").c_str()) == 1 ? 1 : 0;
        desk.basePoints = StrToInt(props->Get("base").c_str());
        desk.pointsPerTai = StrToInt(props->Get("tai").c_str());
        desk.minimumTai = StrToInt(props->Get("starttai").c_str());
        CopyBounded(desk.text, sizeof desk.text, s.text);
        desk.playing = s.second == "2";
        auto members = lobby::NameSet::Create(1);
        members->Parse(s.players);
        for (int p = 0; p < players.Size(); ++p) {
            const lobby::PlayerStatus &st = *players.Item(p);
            if (!members->Contains(st.name)) continue;
            if (st.position < 0 || st.position > 3) continue;
            CopyBounded(desk.names[st.position], sizeof desk.names[st.position], st.name);
            auto prop = lobby::PropertyMap::Create(0);
            prop->Parse(st.second);
            desk.roles[st.position] = std::clamp(StrToInt(prop->Get("role").c_str()), 0, 13);
        }
        deskDisplay[d] = desk.playing ? kDeskShowsPlaying : (state == kLobbyHost && d == own ? kDeskOwn : kDeskOpen);
    }
    refreshRunning_ = false;
}

void LobbySession::DeskRefreshAll(bool direct) {
    if (areaChangeRunning_) return;
    // The desks dim while the lobby server is asked; the poll task's picture is at hand at once, so a dim
    // around it would only flicker every two seconds.
    const bool dim = direct && hooks.desksDim != nullptr;
    if (dim) hooks.desksDim(true);
    DeskRefresh(direct);
    if (dim) hooks.desksDim(false);
}

bool LobbySession::DeskCreate() {
    if (selectedDesk < 0 || selectedDesk >= kDesks) {
        OnlineChatMessage("Create table error, index error");
        return false;
    }
    if (!client_) return false;
    auto props = lobby::PropertyMap::Create(0);
    props->Set("which", std::to_string(selectedDesk));
    props->Set("mode", std::to_string(settings.ruleSet));
    props->Set("base", std::to_string(settings.basePoints));
    props->Set("tai", std::to_string(settings.pointsPerTai));
    props->Set("starttai", std::to_string(settings.minimumTai));
    lobby::SessionEntry entry;
    lobby::SessionPlayer me;
    if (client_->SessionReserve(entry, me, std::to_string(selectedDesk), 4, props->Format(), "", "") != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 開桌失敗"));
        return false;
    }
    if (client_->PlayerSetProp("role", std::to_string(settings.role)) != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 玩家資訊傳送失敗"));
        return false;
    }
    ownSeat = std::clamp(me.number, 0, 3);
    ownSessionId = entry.int1;
    desks[selectedDesk].members = 1;
    return true;
}

bool LobbySession::DeskJoin() {
    if (selectedDesk < 0 || selectedDesk >= kDesks) {
        OnlineChatMessage("Join table error, index error");
        return false;
    }
    if (!client_) return false;
    lobby::SessionPlayerList players;
    lobby::SessionInfo info;
    if (client_->SessionJoin(players, info, std::to_string(desks[selectedDesk].sessionId), "") != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 加入失敗"));
        return false;
    }
    if (client_->PlayerSetProp("role", std::to_string(settings.role)) != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 玩家資訊傳送失敗"));
        return false;
    }
    OnlineDesk &desk = desks[selectedDesk];
    ownSessionId = desk.sessionId;
    desk.members = std::min(desk.members + 1, 4);
    for (int i = 0; i < players.Size(); ++i)
        if (players.Item(i)->name == playerName) ownSeat = std::clamp(players.Item(i)->number, 0, 3);
    return true;
}

bool LobbySession::GameLaunchText() {
    launchText[0] = '\0';
    if (selectedDesk < 0 || selectedDesk >= kDesks) {
        MessageBox("Game server parameter error, index error", "");
        return false;
    }
    const OnlineDesk &desk = desks[selectedDesk];
    int emptyBefore = 0;
    for (int p = 0; p < ownSeat && p < 4; ++p)
        emptyBefore += desk.names[p][0] == '\0';
    const int game = area * kDesks + selectedDesk;
    std::string text =
        std::string(serverAddress) + ' ' + std::to_string(ownSeat - emptyBefore) + ' ' + std::to_string(game);
    for (int p = 0; p < 4; ++p) {
        if (desk.names[p][0] == '\0') continue;
        text += ' ';
        text += desk.names[p];
        text += ' ';
        text += std::to_string(game * 100 + p);
    }
    // Lobby names are single words of at most 19 bytes and the address is dotted IPv4, so the text
    // always fits; a text that would not is refused rather than cut (a cut text names other players).
    if (text.size() >= sizeof launchText) {
        MessageBox("Game server parameter error, index error", "");
        return false;
    }
    std::memcpy(launchText, text.c_str(), text.size() + 1);
    return true;
}

bool LobbySession::DeskStart() {
    if (!client_ || client_->SessionStart() != 0) {
        launchText[0] = '\0';
        OnlineChatMessage(Big5("需兩人(含兩人)以上 才可以開桌"));
        return false;
    }
    // Who sits at the desk is settled once its match has started (nobody joins a playing desk): the
    // launch text is built from the server's list of that moment, not from a view that a player who
    // has just sat down may not have reached yet (that player would be left out of the match).
    if (selectedDesk >= 0 && selectedDesk < kDesks) {
        const OnlineDesk seen = desks[selectedDesk];
        DeskRefresh(true);
        if (desks[selectedDesk].names[ownSeat][0] == '\0') desks[selectedDesk] = seen; // the list failed
    }
    GameLaunchText();
    state = kLobbyPlaying;
    if (selectedDesk >= 0 && selectedDesk < kDesks) deskDisplay[selectedDesk] = kDeskShowsPlaying;
    client_->StopPollTask();
    ChatNotice(Big5("開戰"));
    return true;
}

bool LobbySession::DeskKick() {
    if (selectedDesk < 0 || selectedDesk >= kDesks || !client_) return false;
    OnlineDesk &desk = desks[selectedDesk];
    if (desk.kickSeat <= 0 || desk.kickSeat > 3 || desk.names[desk.kickSeat][0] == '\0') return false;
    if (client_->SessionKick(desk.names[desk.kickSeat], "") != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 踢人失敗"));
        return false;
    }
    desk.kickSeat = 0;
    DeskRefreshAll(true);
    return true;
}

bool LobbySession::DeskStandUp() {
    if (!client_) return false;
    bool ok = true;
    if (state == kLobbyHost) {
        if (client_->SessionDismiss() != 0) {
            OnlineChatMessage(Big5("網路傳輸異常, 桌長取消失敗"));
            ok = false;
        } else {
            ChatNotice(Big5("解散"));
        }
    } else if (state == kLobbyJoined) {
        if (client_->SessionLeave() != 0) {
            OnlineChatMessage(Big5("網路傳輸異常, 加入取消失敗"));
            ok = false;
        } else {
            ChatNotice(Big5("離桌"));
        }
    }
    state = kLobbyInLobby;
    ownSessionId = 0;
    if (selectedDesk >= 0 && selectedDesk < kDesks) deskDisplay[selectedDesk] = kDeskFree;
    DeskRefreshAll(true);
    return ok;
}

bool LobbySession::ConnectionLost(int waitMs) {
    if (!client_) return true;
    auto idle = [this] {
        const int st = ClientState();
        return st == 0 || st == lobby::S_IDLE;
    };
    // A closing connection wakes a waiting call before the library marks the client idle: give the
    // close a moment to land.
    for (int waited = 0; waited < waitMs && !idle(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return idle();
}

bool LobbySession::DeskGoneUnder() {
    if (!client_) return false;
    const int st = ClientState();
    // A dismiss or kick already brought the client back to the lobby.
    if (st == lobby::S_JOINEDLOBBY) return true;
    if (st < lobby::S_JOINEDLOBBY) return false;
    // The library takes no dismiss while playing, so a desk dismissed during the match (its host
    // vanished) still looks like a desk to it: ask the server whether this player sits anywhere.
    lobby::SessionList sessions;
    if (client_->LobbyListSessions(sessions, 0, 0) != 0) return false;
    for (int i = 0; i < sessions.Size(); ++i) {
        auto members = lobby::NameSet::Create(1);
        members->Parse(sessions.Item(i)->players);
        if (members->Contains(playerName)) return false;
    }
    if (lobby::ClientState *s = client_->GetClientState()) s->CommitState(0, lobby::S_JOINEDLOBBY);
    return true;
}

void LobbySession::Drop() {
    if (!client_) return;
    client_->ClearHandlers();
    client_->Uninitialize();
    client_.reset();
    queue_->TakeAll();
}

bool LobbySession::LeaveCallFailed(int result, const char *lineBig5) {
    // A refusal from the server (a positive code) came over a working connection; a call that got no
    // answer may have met a closing one.
    bool lost = ConnectionLost(result < 0 ? 100 : 0);
    if (!lost) {
        // The desk went away under this player (its host vanished, the dismiss crossed this leave): it
        // is out all the same and stays logged in, whichever came first.
        if (DeskGoneUnder()) return true;
        lost = ConnectionLost(1000);
    }
    if (lost) {
        // Nothing left to leave or log out of: say so once, plainly, and let the client go.
        MessageBox(Big5("網際網路 伺服器程式 服務中斷"), Big5("錯誤"));
        Drop();
        return false;
    }
    OnlineChatMessage(lineBig5);
    LobbyReset();
    return false;
}

bool LobbySession::DeskLeave() {
    if (state == kLobbyIdle) return true;
    // The lobby is polled again from here, also when a dismiss during the match has already put this
    // player back in the lobby (the match stopped the poll task; a task started while the client still
    // plays waits for the match to be left, then polls).
    if (client_) client_->StartPollTask();
    if (state == kLobbyInLobby) {
        // The library takes no dismiss while playing: a client still at the desk there is settled as a
        // desk gone under it.
        if (!client_ || ClientState() <= lobby::S_JOINEDLOBBY) return true;
        if (DeskGoneUnder()) return true;
        state = kLobbyJoined; // the server still seats this player: leave as a joined player does
    }
    if (!client_) return false;
    bool gone = false; // the desk is gone already: nothing more to leave
    auto call = [&](int result, const char *failureBig5) {
        if (result == 0) return true;
        if (!LeaveCallFailed(result, failureBig5)) return false;
        gone = true;
        return true;
    };
    if (state == kLobbyPlaying && !call(client_->SessionStop(), Big5("網路傳輸異常, 桌長停止失敗"))) return false;
    if (!gone && (state == kLobbyPlaying || state == kLobbyHost)) {
        if (!call(client_->SessionDismiss(), Big5("網路傳輸異常, 桌長取消失敗"))) return false;
        if (!gone) ChatNotice(Big5("解散"));
    } else if (!gone && state == kLobbyJoined) {
        if (ClientState() == lobby::S_PLAYING) {
            lobby::SessionPlayerList players;
            lobby::SessionInfo info;
            if (!call(client_->SessionBack(players, info), Big5("網路傳輸異常, 加入者返回失敗"))) return false;
        }
        if (!gone) {
            if (!call(client_->SessionLeave(), Big5("網路傳輸異常, 加入取消失敗"))) return false;
            if (!gone) ChatNotice(Big5("離桌"));
        }
    }
    if (selectedDesk >= 0 && selectedDesk < kDesks) deskDisplay[selectedDesk] = kDeskFree;
    state = kLobbyInLobby;
    ownSessionId = 0;
    return true;
}

bool LobbySession::OnlineChatSend(const std::string &textBig5) {
    if (textBig5 == lastChat_) return false;
    lastChat_ = textBig5;
    if (!client_ || client_->LobbyChatRelay(textBig5) != 0) {
        OnlineChatMessage(Big5("網路傳輸異常, 字串傳送失敗"));
        return false;
    }
    OnlineChatMessage(textBig5);
    return true;
}

void LobbySession::LobbyReset() {
    if (!client_) return;
    client_->StopPollTask();
    if (client_->Disconnect() == 0) return;
    // Nothing to disconnect: the connection was lost before (the close was already said in the chat).
    if (ClientState() == lobby::S_IDLE) return;
    char text[160];
    std::snprintf(text, sizeof text, "%s, TAVOClient disconnect fail, TAVO Reset", Big5("網路傳輸異常"));
    MessageBox(text, Big5("錯誤"));
    client_->ClearHandlers();
    client_->Uninitialize();
    client_.reset();
}

void LobbySession::LobbyLogoutAll() {
    if (!client_ || errorKind == kLobbyNothingToClose) {
        if (client_) {
            client_->Uninitialize();
            client_.reset();
        }
        return;
    }
    ChatNotice(Big5("離開大廳"));
    if (errorKind == kLobbyOk) {
        client_->ClearHandlers();
        if (DeskLeave() && client_) {
            struct Step {
                int (lobby::TAVOClient::*call)();
                const char *failure;
            };
            const Step steps[] = {{&lobby::TAVOClient::LobbyLeave, "TAVOClient lobby leave fail"},
                                  {&lobby::TAVOClient::GameLeave, "TAVOClient game leave fail"},
                                  {&lobby::TAVOClient::TAVOLeave, "TAVOClient tavo leave fail"},
                                  {&lobby::TAVOClient::Logout, "TAVOClient logout fail"}};
            for (const Step &s : steps) {
                if ((client_.get()->*s.call)() != 0) {
                    OnlineChatMessage(s.failure);
                    break;
                }
            }
            LobbyReset();
        }
    }
    if (client_) {
        client_->ClearHandlers();
        if (client_->Uninitialize() != 0) OnlineChatMessage("TAVOClient uninitialize fail");
        client_.reset();
    }
    queue_->TakeAll();
    state = kLobbyIdle;
}

int LobbySession::QueuedEvents() const { return queue_->Size(); }

int LobbySession::ApplyEvents() {
    std::deque<QueuedEvent> events = queue_->TakeAll();
    for (const QueuedEvent &e : events)
        LobbyOnEvent(e);
    return static_cast<int>(events.size());
}

void LobbySession::LobbyOnEvent(const QueuedEvent &e) {
    const bool dismiss = e.name == "SESSION.DISMISS";
    if (dismiss) {
        state = kLobbyInLobby;
        ownSessionId = 0;
        if (selectedDesk >= 0 && selectedDesk < kDesks) deskDisplay[selectedDesk] = kDeskFree;
    }
    if (e.playingAtArrival || goPlay) return;
    if (e.name == "SESSION.START") {
        if (state == kLobbyJoined) {
            DeskRefreshAll(true);
            GameLaunchText();
            if (client_) client_->StopPollTask();
            // Last: the screen leaves for the match as soon as it sees this, with the text complete.
            goPlay = 1;
        }
    } else if (e.name == "CLIENT.CONNECTIONCLOSE") {
        OnlineChatMessage(Big5("網際網路 伺服器程式 服務中斷"));
        // The desks went with the connection: none stays on show as if it were live, and a player
        // seated at one is back in the lobby (where the leave control is).
        DeskClearAll();
        if (state == kLobbyHost || state == kLobbyJoined) {
            state = kLobbyInLobby;
            ownSessionId = 0;
        }
    } else if (e.name == "TAVO.CHAT" || e.name == "LOBBY.CHAT" || e.name == "SESSION.CHAT") {
        OnlineChatMessage(e.text);
    } else if (e.name == "SESSION.NEWMEMBER") {
        DeskRefreshAll(true);
    } else if (dismiss) {
        DeskButtonsShow(0);
        DeskRefreshAll(true);
    } else if (e.name == "SESSION.KICK") {
        if (state == kLobbyJoined && e.target == playerName) {
            state = kLobbyInLobby;
            ownSessionId = 0;
            if (selectedDesk >= 0 && selectedDesk < kDesks) deskDisplay[selectedDesk] = kDeskFree;
            DeskButtonsShow(0);
        }
        DeskRefreshAll(true);
        char line[256];
        std::snprintf(line, sizeof line, "%s%s %s", kNoticeHead, playerName, Big5("離桌"));
        OnlineChatMessage(line);
    }
}
