// The LAN session: copies of the game on one network find each other without a server. A copy that
// opens a table announces it by UDP broadcast every 2 s; the others keep the announced tables in a list
// of 120 and join one over TCP; the table's host registers its members in login order, starts the
// match server and hands every member its launch text. Lines (chat, status lines and the commands
// "CmdLogin" and "CmdLeave <table> <name>") travel over both.
//
// Everything runs on the main thread: socket events arrive as window messages (the program routes
// them here by socket id, LanOwnsSocket) and the lobby calls LanTick every frame for the
// announcements and the time-outs. What the screen shows is reached through LanView, so the session
// runs without a screen (tests).
//
// Beyond the plain protocol (docs/netplay.md, "LAN play"): every received datagram and message is
// checked and taken only in the state and from the peer that may send it; members are numbered in
// login order and only logged-in members count; a connection that does not log in within 10 s is
// dropped; tables age out after three missed announcements; a failed open or join goes back to
// browsing with working sockets; each member's launch text names the address it reached the host on.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "netplay/lan_protocol.h"
#include "platform/default_ports.h"
#include "platform/messages.h"
#include "platform/sockets.h"

enum LanState { kLanOff = 0, kLanHost = 1, kLanMember = 2, kLanBrowsing = 3 };

// A table as its last announcement told it (an empty address: a free table).
struct LanTable : lanproto::Announcement {
    uint32_t seenMs = 0; // when its last announcement came
};

struct LanMemberEntry {
    int index = 0;
    std::string name;
    int role = 0;
};

struct LanMember {
    plat::SocketId socket = 0;
    int index = 0; // 2..4 once logged in (0: the host node of a member; -1: not logged in yet)
    std::string name;
    int role = 0;
    uint32_t acceptedMs = 0;
    lanproto::Framer framer;
};

// Where and how the session talks (the program fills it from plat::Config).
struct LanConfig {
    std::string broadcast = "255.255.255.255";
    std::string address; // own address; "" = the first non-loopback interface's
    uint16_t tcpPort = plat::kDefaultLanTcpPort;
    uint16_t udpPort = plat::kDefaultLanUdpPort;
};

// What the screen does for the session; every entry may be null.
struct LanView {
    void (*line)(const std::string &text) = nullptr;   // a line for the chat list
    void (*status)(const std::string &text) = nullptr; // the status text beside the chat edit
    void (*seatView)(bool open) = nullptr;             // the own table's view opens or closes
    void (*frame)() = nullptr;                         // one frame while the session waits
    bool (*startServer)() = nullptr;                   // starts the match server; false when it cannot
};

struct LanSession {
    LanConfig config;
    LanView view;
    plat::Hwnd window = 0;
    uint32_t message = 0; // the message socket events arrive as
    plat::SocketId tcp = 0;
    plat::SocketId udpSend = 0;
    plat::SocketId udpReceive = 0;
    LanTable tables[lanproto::kTables];
    LanMemberEntry members[5]; // entries 1..4 used: 1 the host, 2..4 members in login order
    int memberCount = 0;       // logged-in players with the host (1 alone; 0 when not hosting)
    std::list<LanMember> nodes;
    LanState state = kLanOff;
    std::string launchText;
    std::string ownAddress;
    std::string playerName; // as typed
    std::string lanName;    // unique among the announced hosts, no blanks
    std::string tableHostName;
    int ownTable = -1;
    int role = 0;
    int ruleSet = 0;
    bool goPlay = false;
    bool tableClosedSeen = false;
    uint32_t lastAnnounceMs = 0;
};

extern LanSession g_lan;

constexpr uint32_t kLanAnnounceMs = 2000;
constexpr uint32_t kLanTableAgeMs = 7000; // three missed announcements
constexpr uint32_t kLanLoginLimitMs = 10000;

// Resets the session and opens the UDP sockets (browsing). False when they cannot be opened.
bool LanSessionStart(const LanConfig &config, const LanView &view, plat::Hwnd window, uint32_t message);
// Closes every socket and forgets everything (state off).
void LanSessionEnd();
// Player data the session announces and sends.
void LanSetPlayer(const std::string &name, int role, int ruleSet);

// True when the socket is one of the session's (its events belong to LanSocketEvent).
bool LanOwnsSocket(plat::SocketId socket);
void LanSocketEvent(uintptr_t wparam, intptr_t lparam);
// Every frame: the announcement every 2 s while hosting, logins overdue, tables aged out.
void LanTick();

// Opening a free table as its host; false (still browsing, sockets working) when it cannot be opened.
bool LanOpenTable(int table);
// Joining the table; false (still browsing) when it has no host or the connect fails at once.
bool LanJoinTable(int table);
// Standing up from the own table (host or member); back to browsing.
void LanStandUp();
// Host: starts the match server and sends every member its launch text; false when the server cannot
// be started or fewer than two players are logged in.
bool LanStartMatch();
// Leaving the lobby: the farewell line and what the state needs (table closed, CmdLeave).
void LanLeaveLobby(bool startingMatch);

void LanChatBroadcast(const std::string &text);
// Formats a line (into 256 bytes) and broadcasts it; the line encoder cuts it to a line's 123 bytes at
// whole characters.
void LanChatPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void LanChatSubmit(const std::string &text); // "<player name>><text>"
void LanAnnounce();
void LanBackToBrowsing();

// What the session does with one datagram received on the LAN port, and with one whole 128-byte message
// from a table connection (at a host: from that member's connection; at a member: from its host). The
// socket readers call these; so does the protocol's fuzz target, which feeds them without sockets.
void LanTakeDatagram(const uint8_t *data, size_t size);
void LanTakeMessage(plat::SocketId from, const uint8_t *message);

// The own LAN name: the player name, with "%02d" appended until no announced host has it, blanks made
// '_'; at most 19 bytes, cut on a character boundary.
std::string LanUniqueName(const std::string &playerName);
// The launch text of seat s for the current member table.
std::string LanLaunchText(const std::string &serverAddress, int seat);
