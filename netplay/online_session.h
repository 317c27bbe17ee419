// The game's side of the online lobby service: one lobby client (lobbyclient/client.h), the connect and
// log-in road, the fourteen server events the game listens to, the lobby's sessions turned into six
// desks per area, the desk operations (create, join, start, kick, stand up, leave), lobby chat, the
// launch text of an online match and the log-out.
//
// Threads. Every operation is a blocking library call made on the main thread (the lobby screen's frame
// loop). The library delivers events on its own event thread; the handler registered here only queues
// (event name, sender, kicked player, text) and notes whether the client was already playing when the
// event came. `ApplyEvents`, called by the frame loop, takes the queue and acts on each event
// (`LobbyOnEvent`) on the main thread, so the desks, the chat list, the go-play flag and the launch text
// are only ever touched there, and the launch text is complete before go-play is set.
//
// Failures end the operation with a line in the chat list (or a message box where the player must see
// it); a failure while leaving resets the client (`LobbyReset`), after which there is no client.
//
// A desk is its own session's. The lobby server names sessions as it likes and any client of its protocol
// may reserve a session whose "which" property names a desk index another session holds already. The
// desks are built so that no session shows on a desk it does not own: the own session (known by its id
// from the reserve or the join) always stands on the own desk, and of the other sessions that name one
// index only the first in the server's list is shown there; the rest are shown nowhere. A desk's names,
// table type and stakes, and so the launch text built from it, come from one session only.
//
// A lost lobby connection leaves no desk that looks live: the desks are cleared (a refresh without a
// connection clears them too) and a player seated at a desk is back in the lobby, since that desk is gone
// with the connection; the chat list carries the line that says the service is down.
//
// Choices: the lobby host is resolved when the lobby opens (`LobbyConnect`), never at program start, so a slow
// resolver cannot hold up the start; a dotted address is taken as it is without any lookup. The connect
// runs on a worker thread with the library's own connect time-out (under 20 s) and is always joined; no
// thread is ever killed. Stakes are kept as ints. Every text copied from a lobby reply into a fixed field
// is cut to the field on a Big5 character boundary.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/default_ports.h"

namespace lobby {
class TAVOClient;
}

// One desk of the shown area.
struct OnlineDesk {
    int members = 0;
    int sessionId = 0;
    int mode = 0; // the session's rule set
    char names[4][20] = {};
    int roles[4] = {};
    int basePoints = 0;
    int pointsPerTai = 0;
    int minimumTai = 0;
    char text[512] = {};
    int kickSeat = 0; // the seat picked for a kick, 0 = none
    bool playing = false;
};

// Where this player stands in the lobby: idle, host of a desk, joined at another's desk, in the lobby
// with no desk, the own desk's match has started.
enum LobbyState : int {
    kLobbyIdle = 0,
    kLobbyHost = 1,
    kLobbyJoined = 2,
    kLobbyInLobby = 3,
    kLobbyPlaying = 50,
};

// Desk display states of the screen.
enum : int {
    kDeskOwn = 1,
    kDeskOpen = 2,
    kDeskFree = 3,
    kDeskShowsPlaying = 50,
};

// How the last log-in ended, so the log-out closes only what was opened: logged in and joined; the
// client did not start or the lobby's address was not found (nothing to close); the connection failed
// (the client is only uninitialized).
enum LobbyErrorKind : int {
    kLobbyOk = 0,
    kLobbyNothingToClose = 1,
    kLobbyConnectFailed = 2,
};

// What the glue needs from the screen; null entries are skipped.
struct OnlineLobbyHooks {
    // A message box with an error icon (the screen shows it and waits for OK).
    void (*messageBox)(const char *textBig5, const char *captionBig5) = nullptr;
    // The desk list again (0) or the own desk's buttons (1).
    void (*deskButtonsShow)(int open) = nullptr;
    // Asks for the lobby host name (the in-window text entry, titled "登錄失敗! 請輸入網址 (Domain
    // Name)"); `host` holds the current name and takes the new one (at most bytes - 1 bytes). False
    // when the player closed the entry.
    bool (*hostNameAsk)(char *host, int bytes) = nullptr;
    // One round (about 500 ms) of the "建立連線中..." wait: shows the round number and runs a frame.
    void (*connectRound)(int round) = nullptr;
    // Desk displays dim (true) or light again (false) around a refresh that waits for the lobby server.
    void (*desksDim)(bool dim) = nullptr;
};

// The settings a desk is opened with.
struct OnlineDeskSettings {
    int role = 0;
    int ruleSet = 0;
    int basePoints = 1000;
    int pointsPerTai = 500;
    int minimumTai = 0;
};

class LobbySession {
public:
    static constexpr int kDesks = 6;
    static constexpr int kAreas = 12;
    static constexpr int kChatLinesKept = 200;

    LobbySession();
    ~LobbySession();
    LobbySession(const LobbySession &) = delete;
    LobbySession &operator=(const LobbySession &) = delete;

    // --- The screen record's part that the glue reads and writes (main thread) ---
    char playerName[20] = {};
    char loginText[81] = {};
    char lobbyHost[81] = {};
    int port = plat::kDefaultLobbyPort; // the lobby service's port (tests use the one the system gave the stand-in)
    int area = 0;
    int deskDisplay[kDesks] = {kDeskFree, kDeskFree, kDeskFree, kDeskFree, kDeskFree, kDeskFree};
    int selectedDesk = 0;
    int ownSeat = 0;
    int goPlay = 0;
    OnlineDeskSettings settings;
    OnlineLobbyHooks hooks;
    // Makes the lobby client (null: TAVOClient::Create); tests give one whose start fails.
    lobby::TAVOClient *(*clientMaker)() = nullptr;

    OnlineDesk desks[kDesks];
    LobbyState state = kLobbyIdle;
    int ownSessionId = 0; // the session of the own desk while seated (0 = none)
    LobbyErrorKind errorKind = kLobbyOk;
    char serverAddress[256] = {};
    char launchText[128] = {};

    // --- Operations (main thread) ---
    // Empties the resolved address, then resolves lobbyHost (dotted text taken as it is).
    bool LobbyResolveHost();
    // Asks for another host name and resolves it; true when an address is known.
    bool HostNameAsk();
    // The connect and log-in road; true when in lobby area "A" with the handlers registered.
    bool LobbyConnect();
    bool AreaChange(int newArea, bool animate);
    void DeskRefresh(bool direct);
    void DeskRefreshAll(bool direct);
    void DeskClearAll();
    bool DeskIsFull(int desk) const;
    bool DeskCreate();
    bool DeskJoin();
    bool DeskStart();
    bool DeskKick();
    bool DeskStandUp();
    bool DeskLeave();
    bool GameLaunchText();
    bool OnlineChatSend(const std::string &textBig5);
    void LobbyReset();
    void LobbyLogoutAll();

    // Takes the events queued by the event thread and acts on them; the number applied.
    int ApplyEvents();
    // Events waiting (tests).
    int QueuedEvents() const;

    // The chat list (Big5 lines, oldest first) and how many lines were ever added.
    const std::deque<std::string> &ChatLines() const { return chat_; }
    uint64_t ChatLinesAdded() const { return chatAdded_; }
    // A line of the chat list (the failure lines too).
    void OnlineChatMessage(const std::string &textBig5);
    // The next chat text goes out even when it equals the last one sent.
    void ChatForgetLast() { lastChat_.clear(); }
    // "------------------->> <name> <what>" through OnlineChatSend.
    void ChatNotice(const char *whatBig5, const char *suffix = "");

    lobby::TAVOClient *Client() const { return client_.get(); }
    int ClientState() const;

    // The events the game registers, in order.
    static const char *const kEventNames[14];

    struct QueuedEvent {
        std::string name;
        std::string sender;
        std::string target; // the kicked player of SESSION.KICK
        std::string text;
        bool playingAtArrival = false;
    };
    class Queue;

private:
    void MessageBox(const char *textBig5, const char *captionBig5);
    // After a failed call while leaving a desk: true when this player is out of the desk all the same
    // (it was dismissed under it); a lost connection gets its message box and the client is dropped;
    // else the failure line and a reset.
    bool LeaveCallFailed(int result, const char *lineBig5);
    bool ConnectionLost(int waitMs); // the connection is gone (waiting up to waitMs for its close to land)
    bool DeskGoneUnder();
    void Drop(); // the client goes without any call to the server
    void LobbyOnEvent(const QueuedEvent &e);
    void DeskButtonsShow(int open);

    std::unique_ptr<lobby::TAVOClient> client_;
    std::shared_ptr<Queue> queue_;
    std::string lastChat_;
    bool refreshRunning_ = false;
    std::chrono::steady_clock::time_point lastDirect_{}; // when the desks were last asked for directly
    bool areaChangeRunning_ = false;
    std::deque<std::string> chat_;
    uint64_t chatAdded_ = 0;
};

// The decimal value of a text; an absent text reads as empty (0).
int StrToInt(const char *text);

// Copies a reply text into a fixed field, cut on a Big5 character boundary and always terminated.
void CopyBounded(char *dst, std::size_t size, const std::string &src);
