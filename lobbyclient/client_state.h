// Client state machine: where the client stands in the service (connected, logged in, in the service, a
// game, a lobby, waiting in a session, playing) and which calls and server events are allowed there.
//
// Codes: the thousands digit is the depth (connected 2 ... in a session 7), the hundreds digit a state
// within that depth. Depth-free actions ((a mod 1000) div 100 == 0: lists, status, chat, properties) are
// allowed at their depth and deeper; every other action only in the one state sharing its first two
// digits, the host-only session actions also needing the host flag.
//
// The tracker is shared by the game thread, the session poll thread and the event thread, so every
// operation runs under one lock. A call keeps the action it was allowed for and commits its new state
// with that same action (`CommitState`), so the host flag follows each call's own action and never a
// "last action" recorded meanwhile by another thread.
#pragma once

#include <mutex>
#include <string>

namespace lobby {

// States.
constexpr int S_START = 100;
constexpr int S_IDLE = 1100;
constexpr int S_LINKING = 2000;
constexpr int S_CONNECT = 2500;
constexpr int S_AUTHORIZED = 3000;
constexpr int S_LOGINED = 3100;
constexpr int S_INTAVO = 4000;
constexpr int S_JOINEDTAVO = 4100;
constexpr int S_INGAME = 5000;
constexpr int S_JOINEDGAME = 5100;
constexpr int S_INLOBBY = 6000;
constexpr int S_JOINEDLOBBY = 6100;
constexpr int S_INSESSION = 7000;
constexpr int S_WAITING = 7500;
constexpr int S_PLAYING = 7700;

// Actions.
constexpr int A_INITIALIZE = 101;
constexpr int A_CONNECT = 1101;
constexpr int A_PLAYER_SETPROP = 2001;
constexpr int A_PLAYER_STATUS = 2002;
constexpr int A_DISCONNECT = 2501;
constexpr int A_LOGIN = 2502;
constexpr int A_LOGOUT = 3101;
constexpr int A_TAVO_JOIN = 3102;
constexpr int A_TAVO_LPLAYERS = 4001;
constexpr int A_TAVO_LFPLAYERS = 4002;
constexpr int A_TAVO_LGAMES = 4003;
constexpr int A_TAVO_STATUS = 4004;
constexpr int A_TAVO_CHAT = 6151;
constexpr int A_TAVO_INFO = 6152;
constexpr int A_TAVO_NOTICE = 6153;
constexpr int A_TAVO_LEAVE = 4101;
constexpr int A_GAME_JOIN = 4102;
constexpr int A_GAME_LPLAYERS = 5001;
constexpr int A_GAME_LFPLAYERS = 5002;
constexpr int A_GAME_LLOBBIES = 5003;
constexpr int A_GAME_STATUS = 5004;
constexpr int A_GAME_CHAT = 5005;
constexpr int A_GAME_LEAVE = 5101;
constexpr int A_LOBBY_JOIN = 5102;
constexpr int A_LOBBY_LPLAYERS = 6001;
constexpr int A_LOBBY_LFPLAYERS = 6002;
constexpr int A_LOBBY_LSESSIONS = 6003;
constexpr int A_LOBBY_LFSESSIONS = 6004;
constexpr int A_LOBBY_QSESSIONS = 6005;
constexpr int A_LOBBY_STATUS = 6006;
constexpr int A_LOBBY_CHAT = 6007;
constexpr int A_LOBBY_LEAVE = 6101;
constexpr int A_SESSION_JOIN = 6102;
constexpr int A_SESSION_CREATE = 6103;
constexpr int A_SESSION_LPLAYERS = 7001;
constexpr int A_SESSION_STATUS = 7002;
constexpr int A_SESSION_SETPROPS = 7003;
constexpr int A_SESSION_LEAVE = 7501;
constexpr int A_SESSION_DISMISS = 7502;
constexpr int A_SESSION_KICK = 7503;
constexpr int A_SESSION_INVITE = 7504;
constexpr int A_SESSION_START = 7505;
constexpr int A_SESSION_STOP = 7701;
constexpr int A_SESSION_BACK = 7702;

// The one table of (code, name) pairs, states first; `StateCodeName` looks a code up ("" when unknown).
struct StateCodeEntry {
    int code;
    const char *name;
};
extern const StateCodeEntry kStateCodeNames[58];
const char *StateCodeName(int code);

class ClientState {
public:
    ClientState() = default;
    ClientState(const ClientState &) = delete;
    ClientState &operator=(const ClientState &) = delete;

    // 1 when the current state allows the action, else 0; records the action as the last action always.
    int ClientStateAllows(int action);
    // 1 when the current state allows the server event, else 0; records nothing.
    int ClientEventAllows(int eventCode) const;

    // Moves to `state`, applying the host rules with the last action recorded (the game's own use).
    int SetState(int state);
    // Moves to `state` applying the host rules with the action of the call that succeeded: reserving
    // from 6100 sets the host flag; own dismiss from 7500, any arrival in 6100 and any arrival in 2500
    // clear it. Events commit with action 0.
    void CommitState(int action, int state);

    int GetState() const;
    int GetLastAction() const;
    void SetHost(int flag);
    int IsHost() const;
    void SetUserName(const std::string &name);
    std::string GetUserName() const;
    bool UserNameEquals(const std::string &name) const;

    // The pure rules, for one state and host flag (used by the checks above and by tests).
    static bool ActionAllowedIn(int action, int state, bool host);
    static bool EventAllowedIn(int eventCode, int state);

private:
    void CommitLocked(int action, int state);

    mutable std::mutex mutex_;
    int lastAction_ = 0;
    int state_ = S_START;
    int host_ = 0;
    std::string userName_;
};

} // namespace lobby
