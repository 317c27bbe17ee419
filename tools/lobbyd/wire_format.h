// How the lobby server lays out the answer and event lines whose fields the protocol leaves open.
// Every such choice lives here, and docs/lobby-protocol.md describes the same list for people.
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

inline std::string Greeting() {
    return "220 " + std::to_string(kProtocolMajor) + " " + std::to_string(kProtocolMinor) + " :" + kBanner;
}

inline std::string Error(int code, const std::string &reason) { return std::to_string(code) + " :" + reason; }

inline std::string Ok(const std::string &text) { return "210 :" + text; }

inline std::string Event(const std::string &sender, const std::string &rest) { return ":" + sender + " " + rest; }

} // namespace lobbyd::wire
