// How the lobby server lays out the fields of its answer and event lines: what follows each code, in
// which order and form. Every such layout lives here, and docs/lobby-protocol.md describes the same list for people.
//
//   greeting  220 <major> <minor> :<banner>
//   110       110 <player> <player properties, paren form, "()" when none> GM=<game|NONE>,LB=<lobby>,SS=<session
//   id>,POS=<seat> <flag>
//             flag 1 while the player's session is playing, else 0; LB, SS and POS only where they apply
//   111/112   111 <game> <lobbies> / 112 <lobby> <sessions>
//   113       113 <sign><session name> <status> <session id> <members> <players, comma form> <properties, paren form>
//   :<text>
//             sign "-" when the session is playing or full (not open), else none;
//             status 0 waiting, 2 playing; properties "()" when none
//   114       114 <player> <seat position> <HOST|MEMBER>
//   211       211 <players in the service> <games> 0 :<text>
//   212       212 <players in the game> <lobbies> 0 :<game>
//   213       213 <players in the lobby> <sessions> <most sessions> 0 :<lobby>
//   214       214 <session name> <session id> <members> <properties> :<text>
//   215/218   <entries sent> <entries in all>
//   errors    <code> :<reason>
//   events    :<sender> <EVENT> ...  (always with the sender)
//
// Every line the server makes is at most kMaxLineBytes with its CR LF and holds no NUL, CR or LF
// (Sendable); the world refuses a request whose answer or relayed line could not keep to that.
#pragma once

#include <string>

namespace lobbyd::wire {

inline constexpr int kProtocolMajor = 1;
inline constexpr int kProtocolMinor = 0;
inline constexpr const char kBanner[] = "lobbyd ready";
// The sender named on events the server itself makes (padding notices, broadcasts from the API).
inline constexpr const char kServerSender[] = "lobbyd";

inline constexpr int kStatusWaiting = 0;
inline constexpr int kStatusPlaying = 2;
inline constexpr const char kHostWord[] = "HOST";
inline constexpr const char kMemberWord[] = "MEMBER";
inline constexpr const char kNoGame[] = "NONE";

// The longest line either side may send, CR LF included.
inline constexpr std::size_t kMaxLineBytes = 512;

// True when the line (without its CR LF) may go out as it is.
inline bool Sendable(const std::string &line) {
    return line.size() + 2 <= kMaxLineBytes && line.find_first_of(std::string("\0\r\n", 3)) == std::string::npos;
}

inline std::string Greeting() {
    return "220 " + std::to_string(kProtocolMajor) + " " + std::to_string(kProtocolMinor) + " :" + kBanner;
}

inline std::string Error(int code, const std::string &reason) { return std::to_string(code) + " :" + reason; }

inline std::string Ok(const std::string &text) { return "210 :" + text; }

inline std::string Event(const std::string &sender, const std::string &rest) { return ":" + sender + " " + rest; }

inline std::string Num(long long n) { return std::to_string(n); }

// 211, 212, 213: counts of the service, a game, a lobby.
inline std::string ServiceStatus(std::size_t players, std::size_t games, const std::string &text) {
    return "211 " + Num(players) + " " + Num(games) + " 0 :" + text;
}
inline std::string GameStatus(std::size_t players, std::size_t lobbies, const std::string &game) {
    return "212 " + Num(players) + " " + Num(lobbies) + " 0 :" + game;
}
inline std::string LobbyStatus(std::size_t players, std::size_t sessions, int most, const std::string &lobby) {
    return "213 " + Num(players) + " " + Num(sessions) + " " + Num(most) + " 0 :" + lobby;
}

inline std::string GameItem(const std::string &game, std::size_t lobbies) { return "111 " + game + " " + Num(lobbies); }
inline std::string LobbyItem(const std::string &lobby, std::size_t sessions) {
    return "112 " + lobby + " " + Num(sessions);
}
inline std::string EndOfGames() { return "216 :end of games"; }
inline std::string EndOfLobbies() { return "217 :end of lobbies"; }
inline std::string EndOfPlayers(std::size_t sent, std::size_t total) { return "215 " + Num(sent) + " " + Num(total); }
inline std::string EndOfSessions(std::size_t sent, std::size_t total) { return "218 " + Num(sent) + " " + Num(total); }

// 113: props and players already in their text forms ("()" for no properties).
inline std::string SessionItem(bool open, const std::string &name, bool playing, int id, std::size_t members,
                               const std::string &players, const std::string &props, const std::string &text) {
    return "113 " + std::string(open ? "" : "-") + name + " " + Num(playing ? kStatusPlaying : kStatusWaiting) + " " +
           Num(id) + " " + Num(members) + " " + players + " " + props + " :" + text;
}
inline std::string MemberItem(const std::string &player, int position, bool host) {
    return "114 " + player + " " + Num(position) + " " + (host ? kHostWord : kMemberWord);
}
inline std::string SessionStatus(const std::string &name, int id, std::size_t members, const std::string &props,
                                 const std::string &text) {
    return "214 " + name + " " + Num(id) + " " + Num(members) + " " + props + " :" + text;
}

// 110: game "" means not in a game; lobby "" not in a lobby; session 0 not in a session.
inline std::string PlayerItem(const std::string &player, const std::string &props, const std::string &game,
                              const std::string &lobby, int session, int position, bool playing) {
    std::string location = "GM=" + (game.empty() ? std::string(kNoGame) : game);
    if (!lobby.empty()) location += ",LB=" + lobby;
    if (session != 0) location += ",SS=" + Num(session) + ",POS=" + Num(position);
    return "110 " + player + " " + props + " " + location + " " + (playing ? "1" : "0");
}

} // namespace lobbyd::wire
