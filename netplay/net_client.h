// The match client: the one connection to the match server during a network match, LAN and online
// alike. It parses the launch text a lobby leaves, connects and joins, frames the server's byte stream
// into 64-byte messages (netplay/protocol/match_protocol.h), checks every field before using it, records
// what arrives (acknowledgements, the settings, dice, hand blocks, the drawn tile, the last act, the
// claims, the resolution) and waits at the numbered sync points. The rules reach it through the match
// link (net_match.h); the game's frame step polls it and its socket's events reach NetSocketEvent.
//
// Safeguards on top of the protocol (docs/netplay.md):
// - A received message whose fields are out of range, or that speaks for a seat its sender does not
//   play, is dropped and logged; every client checks the same stream the same way, so they stay alike.
// - Departures are a set (several may come at once) kept from the join on; every client makes a departed
//   seat a computer seat when it handles the notice, and only the client in seat 0 stands in for it,
//   with ordinary messages, where the seat's act or claim of the current step has not come. A seat 0
//   that fills those in without a message (as a peer built to the protocol alone may) is followed once
//   it has gone on. The waits count departed seats as done and also need the step's data, so no stale
//   act is used.
// - Every wait is bounded (kNetStallMs): nothing it needs for that long ends the match with a box.
// - Seat 0 leaving ends the match on every client, as the server closing does.
// - A client never takes its own seat as departed: a "left" notice naming it arrives through its own
//   open connection, so it is dropped (a server that let a stranger join with this seat says so when the
//   stranger goes).
// - A ready declaration is carried out where the act it follows is (after sync point 14), or at point
//   15 when declared alone, so every client carries it out at the same place of the hand.
#pragma once

#include <cstdint>

#include "netplay/protocol/match_protocol.h"
#include "platform/messages.h"
#include "platform/sockets.h"

// What a received act of the seat to act is: a discard, a concealed or added kong, a self-drawn win.
enum NetActedKind : int { kActedDiscard = 3, kActedKong = 6, kActedWin = 8 };

struct NetSeat {
    int32_t claim;     // -1: not yet on this discard
    int32_t lastClaim; // the claim of the last claim round
    uint8_t claimExtra;
    int32_t playerId;
    char name[20];
    uint8_t left;
};

struct NetClient {
    int joined;
    char serverAddress[16];
    int32_t game;
    plat::SocketId socket;
    int connected;
    matchproto::Framer buffer;
    int joinedCount;
    int players;
    int ownSeat;
    NetSeat seats[4];
    uint16_t diceCount;
    uint8_t dice[4];
    uint16_t handA[4][17];
    uint16_t handB[4][17];
    uint16_t tile;    // the drawn tile (type 13)
    uint16_t actTile; // the tile of a win or kong (types 17, 18): kept apart, as the next draw may
                      // arrive before the act is carried out
    NetActedKind actionKind;
    int actor; // -1: none
    int value; // the hand slot of a discard
    int ready[4];
    int resolvedKind; // -1: none
    int resolvedSeat;
    uint8_t acks[matchproto::kSyncPoints][4];

    // What has arrived for the step in hand (each cleared when it is used).
    bool diceReceived, tileReceived, actReceived, resolvedReceived;
    bool handAReceived[4], handBReceived[4];
    uint8_t readyPending;  // seats whose ready declaration is to be carried out
    uint8_t departed;      // seats that left (bit per seat), kept for the in-play menu
    bool actSentHere;      // this client sent the act of the current turn
    bool claimSentHere[4]; // this client sent the claim of the seat on the current discard
    int connectError;      // the error of a failed connect (0 none)
    bool hostGone;         // seat 0 left: the next wait that needs more from it ends the match
    bool ended;            // the match is over for this client (server gone, seat 0 gone, stalled)
    int dropped;           // received messages dropped as invalid (this match; kept after it ends)
    int lastPoint;         // the sync point waited at last
};

extern NetClient g_net;

// The "Net Game" dialog's text items: what happens now, and the count (players joined, connect rounds).
constexpr int kNetDialogWhat = 1026;
constexpr int kNetDialogCount = 1027;

// What the game around the client provides; every entry may be null.
struct NetHooks {
    bool (*inPlay)() = nullptr; // false once play must stop (flow state left in-play, quit)
    void (*tick)() = nullptr;   // one frame of the waiting screen; null: NetPumpOnce
    // The match ended under the player (the server or seat 0 gone: "桌長離線 !!"; a wait timed out):
    // the box with the Big5 text, then back to the lobby.
    void (*matchLost)(const char *text) = nullptr;
    void (*dialogText)(int item, const char *) = nullptr; // a "Net Game" dialog item (kNetDialogWhat...)
    void (*chatLine)(int seat, const char *text, const char *name) = nullptr;
    bool (*cancelled)() = nullptr; // the "Net Game" dialog's Cancel
    void (*handEnded)() = nullptr; // at every hand's end (the chat overlay clears its lines)
};
void NetSetHooks(const NetHooks &hooks);
const NetHooks &NetGetHooks();
// Every wait of a match is bounded: when nothing it needs has arrived for this long (ms of real time),
// the match ends with kNetStallText in a box and the player goes back to the lobby. The wait at a hand's
// end holds for the slowest player reading the result panel, which waits for a click, so it gets longer.
constexpr int kNetStallMs = 30000;
constexpr int kNetResultStallMs = 180000;
constexpr const char *kNetStallText = "牌友連線逾時 !!"; // UTF-8; shown in Big5
// The departure notice each remaining client chats: "<name of the seat that left> " and these words
// (UTF-8; sent in Big5).
constexpr const char *kNetDepartedWords = "離線了!!";
// Tests: one limit for every wait instead (0: the constants above).
void NetSetStallLimit(int ms);
// Where the socket's events go (the main window, or a test's own window) and the port to use.
void NetSetTarget(plat::Hwnd window, uint32_t message);
void NetSetPort(uint16_t port);

void NetClientReset();
// Reads the launch text: "<server> <own seat> <game> <name> <id> [<name> <id> ...]" separated by
// blanks. false (and nothing to connect to) for a text with no names, a bad address, an own seat that
// is no player's, a game or id that is not a number, or two players with one id.
bool NetLaunchParse(const char *text);
// Starts connecting to the server; false when the address or the socket cannot be used.
bool NetConnect();
// Waits until connected (a refused connect is tried again for up to 10 s of real time, or until
// Cancel), then sends the join; false when there is no connection or the send fails.
bool NetJoin();
void NetSocketEvent(uintptr_t wparam, intptr_t lparam);
// Appends what the socket has (fromSocket) and handles every whole message buffered, in order.
void NetReceive(bool fromSocket);
// First in every frame update: handles buffered messages once joined, and collects a match server this
// copy started that has ended (NetServerReap).
void NetPoll();
// One round of waiting for the network when no frame step is installed: polls the sockets for up to
// 5 ms, dispatches what arrived and handles it.
void NetPumpOnce();

// Sends one action message; the payload is copied (types 0: 24 bytes, 3: the dice, 4-11: 34 bytes...).
bool NetSendActionMessage(int type, int argument, const void *payload, size_t payloadBytes);
bool NetSendChat(const char *text, int value);
bool NetSendAck(int point);

// The waits. Each ends early (false) when the match ended or play stopped.
bool NetWaitAll(int point);
bool NetWaitReady(void (*frameFunction)());
bool NetAllJoined();
// Runs ticks until `done` holds; false when the match ended, play stopped, nothing arrived within the
// stall limit, or (cancellable) Cancel was pressed. `needed` (may be null) tells how many messages the
// wait still needs, so a client with no frame step sleeps on its socket until they could be there.
bool NetWaitFor(bool (*done)(), bool cancellable, int (*needed)() = nullptr);
void NetDisconnect();

// The seat of a player id among the players, -1 when none.
int NetSeatOfId(int32_t id);
// One departed seat (seat + 1) not yet taken by the in-play menu, 0 when none; each is given once.
int NetDepartedTake();
// Handles one 64-byte message as if it had arrived (tests).
void NetHandleMessage(const uint8_t *message);
