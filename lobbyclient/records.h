// Reply records and lists: the plain records the client's calls copy out of reply messages, so a caller
// never holds a message. A fill overwrites the fields it names and leaves the others; a list owns copies
// of its entries, appends (two calls without a clear concatenate) and hands out entries that stay valid
// until the list is cleared or destroyed (entries live in a deque, which never moves them on append).
#pragma once

#include "lobbyclient/message.h"

#include <cstdint>
#include <deque>
#include <string>

namespace lobby {

// The greeting (220 RPL_PROTOCOL): first and second integer parameters and the free text.
struct ServerInfo {
    int32_t int1 = 0;
    int32_t int2 = 0;
    std::string text;
    void Init() { *this = ServerInfo(); }
};
void ServerInfoFill(ServerInfo &out, const ReplyMessage &reply);

// 211 (TAVO.JOIN) or 212 (GAME.JOIN): first three integer parameters and the free text.
struct JoinInfo {
    int32_t int1 = 0;
    int32_t int2 = 0;
    int32_t int3 = 0;
    std::string text;
    void Init() { *this = JoinInfo(); }
};
void JoinInfoFill(JoinInfo &out, const ReplyMessage &reply);

// 213 (LOBBY.JOIN): four integer parameters and the free text.
struct LobbyInfo {
    int32_t int1 = 0;
    int32_t int2 = 0;
    int32_t int3 = 0;
    int32_t int4 = 0;
    std::string text;
    void Init() { *this = LobbyInfo(); }
};
void LobbyInfoFill(LobbyInfo &out, const ReplyMessage &reply);

// One 113 RPL_SESSION: open = the sign flag (a name written "-name" is not open), the name without its
// sign, second word, two numbers, the players (comma name text), the property text and the free text.
struct SessionEntry {
    int32_t open = 1;
    std::string name;
    std::string second;
    int32_t int1 = 0;
    int32_t int2 = 0;
    std::string players;
    std::string properties;
    std::string text;
    void Init() { *this = SessionEntry(); }
};
void SessionEntryFill(SessionEntry &out, const ReplyMessage &reply);

// The 214 RPL_SESSION_STATUS ending a session join or back: first number, name, second number, property
// text, in this order (the line has the name first); its free text is not kept.
struct SessionInfo {
    int32_t int1 = 0;
    std::string text1;
    int32_t int2 = 0;
    std::string text2;
    void Init() { *this = SessionInfo(); }
};
void SessionInfoFill(SessionInfo &out, const ReplyMessage &reply);

// One 114 RPL_SESSION_PLAYER_STATUS: name, second text (never filled by a 114 line), number, third word.
struct SessionPlayer {
    std::string name;
    std::string second;
    int32_t number = 0;
    std::string text;
    void Init() { *this = SessionPlayer(); }
};
void SessionPlayerFill(SessionPlayer &out, const ReplyMessage &reply);

// One 110 RPL_PLAYER: name, second text, location GM/LB/SS, POS (-1 absent), in game (GM != "NONE")
// and the flag (the line's last number == 1).
struct PlayerStatus {
    std::string name;
    std::string second;
    std::string game;
    std::string lobby;
    std::string session;
    int32_t position = -1;
    int32_t inGame = 0;
    int32_t flag = 0;
    void Init() { *this = PlayerStatus(); }
    void Copy(const PlayerStatus &other) { *this = other; }
};
void PlayerStatusFill(PlayerStatus &out, const ReplyMessage &reply);

// A list owning copies of its entries.
template <class T> class RecordList {
public:
    void Add(const T &entry) { items_.push_back(entry); }
    int Size() const { return static_cast<int>(items_.size()); }
    // The entry at index i, or none at or past the end (or below 0).
    const T *Item(int i) const { return i >= 0 && i < Size() ? &items_[static_cast<size_t>(i)] : nullptr; }
    T *Item(int i) { return i >= 0 && i < Size() ? &items_[static_cast<size_t>(i)] : nullptr; }
    void Destroy() { items_ = std::deque<T>(); }

protected:
    std::deque<T> items_;
};

// Items 113 of LOBBY.LSESSIONS; the two integers from the 218 end line.
class SessionList : public RecordList<SessionEntry> {
public:
    int32_t int1 = 0;
    int32_t int2 = 0;
    // Deletes every entry and resets the two integers.
    void Clear() {
        items_.clear();
        int1 = int2 = 0;
    }
    void Destroy() {
        Clear();
        RecordList::Destroy();
    }
};
inline void SessionListAdd(SessionList &list, const SessionEntry &e) { list.Add(e); }
inline void SessionListClear(SessionList &list) { list.Clear(); }

// Items 114 of SESSION.JOIN / SESSION.BACK.
class SessionPlayerList : public RecordList<SessionPlayer> {
public:
    void Clear() { items_.clear(); }
};

// Items 110 of PLAYER.STATUS; the two integers from the 215 end line (the poll task's player query sets
// them to 0 and the number of entries).
class PlayerStatusList : public RecordList<PlayerStatus> {
public:
    int32_t int1 = 0;
    int32_t int2 = 0;
    // Deletes every entry; the two integers stay.
    void Clear() { items_.clear(); }
};
inline void PlayerStatusListAdd(PlayerStatusList &list, const PlayerStatus &s) { list.Add(s); }

} // namespace lobby
