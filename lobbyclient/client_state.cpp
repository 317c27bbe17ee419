/*
 * Keeps the client's state, host flag, last checked action and user name under one mutex. It
 * decides from the numeric codes alone whether an action or server event fits the current state.
 * Callers check with ClientStateAllows, do their work, then commit with CommitState passing the
 * same action, so the host flag is set and cleared by that action rather than by whatever was
 * checked last.
 */
#include "lobbyclient/client_state.h"

namespace lobby {

// Fifteen states then the actions, 58 in all; A_INITIALIZE is not listed, so its lookup gets the
// unknown result.
const StateCodeEntry kStateCodeNames[58] = {
    {100, "S_START"},
    {1100, "S_IDLE"},
    {2000, "S_LINKING"},
    {2500, "S_CONNECT"},
    {3000, "S_AUTHORIZED"},
    {3100, "S_LOGINED"},
    {4000, "S_INTAVO"},
    {4100, "S_JOINEDTAVO"},
    {5000, "S_INGAME"},
    {5100, "S_JOINEDGAME"},
    {6000, "S_INLOBBY"},
    {6100, "S_JOINEDLOBBY"},
    {7000, "S_INSESSION"},
    {7500, "S_WAITING"},
    {7700, "S_PLAYING"},
    {1101, "A_CONNECT"},
    {2001, "A_PLAYER_SETPROP"},
    {2002, "A_PLAYER_STATUS"},
    {2501, "A_DISCONNECT"},
    {2502, "A_LOGIN"},
    {3101, "A_LOGOUT"},
    {3102, "A_TAVO_JOIN"},
    {4001, "A_TAVO_LPLAYERS"},
    {4002, "A_TAVO_LFPLAYERS"},
    {4003, "A_TAVO_LGAMES"},
    {4004, "A_TAVO_STATUS"},
    {6151, "A_TAVO_CHAT"},
    {6152, "A_TAVO_INFO"},
    {6153, "A_TAVO_NOTICE"},
    {4101, "A_TAVO_LEAVE"},
    {4102, "A_GAME_JOIN"},
    {5001, "A_GAME_LPLAYERS"},
    {5002, "A_GAME_LFPLAYERS"},
    {5003, "A_GAME_LLOBBIES"},
    {5004, "A_GAME_STATUS"},
    {5005, "A_GAME_CHAT"},
    {5101, "A_GAME_LEAVE"},
    {5102, "A_LOBBY_JOIN"},
    {6001, "A_LOBBY_LPLAYERS"},
    {6002, "A_LOBBY_LFPLAYERS"},
    {6003, "A_LOBBY_LSESSIONS"},
    {6004, "A_LOBBY_LFSESSIONS"},
    {6005, "A_LOBBY_QSESSIONS"},
    {6006, "A_LOBBY_STATUS"},
    {6007, "A_LOBBY_CHAT"},
    {6101, "A_LOBBY_LEAVE"},
    {6102, "A_SESSION_JOIN"},
    {6103, "A_SESSION_CREATE"},
    {7001, "A_SESSION_LPLAYERS"},
    {7002, "A_SESSION_STATUS"},
    {7003, "A_SESSION_SETPROPS"},
    {7501, "A_SESSION_LEAVE"},
    {7502, "A_SESSION_DISMISS"},
    {7503, "A_SESSION_KICK"},
    {7504, "A_SESSION_INVITE"},
    {7505, "A_SESSION_START"},
    {7701, "A_SESSION_STOP"},
    {7702, "A_SESSION_BACK"},
};

// Linear scan returning the first matching entry.
const char *StateCodeName(int code) {
    for (const auto &e : kStateCodeNames)
        if (e.code == code) return e.name;
    return "";
}

// Depth-free example: A_LOBBY_CHAT 6007 has hundreds digit 0, so S_WAITING 7500 passes (7 >= 6)
// and S_JOINEDGAME 5100 does not. Otherwise the first two digits must match: A_TAVO_CHAT 6151
// needs 61, so only S_JOINEDLOBBY. The host checks run before the digit test, so a host in
// S_WAITING gets false for A_SESSION_LEAVE.
bool ClientState::ActionAllowedIn(int action, int state, bool host) {
    if ((action % 1000) / 100 == 0) return state / 1000 >= action / 1000;
    switch (action) {
    case A_SESSION_DISMISS:
    case A_SESSION_KICK:
    case A_SESSION_INVITE:
    case A_SESSION_START:
    case A_SESSION_STOP:
        if (!host) return false;
        break;
    case A_SESSION_LEAVE:
    case A_SESSION_BACK:
        if (host) return false;
        break;
    default:
        break;
    }
    return state / 100 == action / 100;
}

bool ClientState::EventAllowedIn(int eventCode, int state) {
    // Events 7551 and 7751 are accepted in both session states, not only in the one matching their
    // digits.
    if (eventCode == 7551 || eventCode == 7751) return state == S_WAITING || state == S_PLAYING;
    if ((eventCode % 1000) / 100 == 0) return state / 1000 >= eventCode / 1000;
    return state / 100 == eventCode / 100;
}

int ClientState::ClientStateAllows(int action) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded even when refused, so a SetState after a refused check commits with the refused
    // action.
    lastAction_ = action;
    return ActionAllowedIn(action, state_, host_ != 0) ? 1 : 0;
}

int ClientState::ClientEventAllows(int eventCode) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return EventAllowedIn(eventCode, state_) ? 1 : 0;
}

int ClientState::SetState(int state) {
    std::lock_guard<std::mutex> lock(mutex_);
    CommitLocked(lastAction_, state);
    return 0;
}

void ClientState::CommitState(int action, int state) {
    std::lock_guard<std::mutex> lock(mutex_);
    CommitLocked(action, state);
}

// The host tests look at the state before the move and the final clear at the state after it.
// Example: reserving from 6100 to 7500 sets the flag to 1, and dismissing from 7500 to 6100 clears
// it by both rules.
void ClientState::CommitLocked(int action, int state) {
    if (state_ == S_JOINEDLOBBY && action == A_SESSION_CREATE) host_ = 1;
    if (state_ == S_WAITING && action == A_SESSION_DISMISS) host_ = 0;
    state_ = state;
    // Back in the lobby nobody hosts anything, however the session ended (own dismiss, a dismiss or kick
    // event, a leave): a host flag kept here would make the next joined session refuse its leave.
    if (state == S_CONNECT || state == S_JOINEDLOBBY) host_ = 0;
}

int ClientState::GetState() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

int ClientState::GetLastAction() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastAction_;
}

void ClientState::SetHost(int flag) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Any nonzero flag is stored as 1.
    host_ = flag ? 1 : 0;
}

int ClientState::IsHost() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return host_;
}

void ClientState::SetUserName(const std::string &name) {
    std::lock_guard<std::mutex> lock(mutex_);
    userName_ = name;
}

std::string ClientState::GetUserName() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return userName_;
}

// Compares under the lock without copying the name out.
bool ClientState::UserNameEquals(const std::string &name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return userName_ == name;
}

} // namespace lobby
