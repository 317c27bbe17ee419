// The match client as the rules' match link, and the set-up of a network match's table.
//
// NetMatchLink carries the rules' sends to the wire, waits at their sync points, and carries out what
// arrived at the place of the hand where every client carries it out: the act of the turn after point
// 14 (then any ready declaration that came with it), a ready declared alone after point 15, the claims
// when all have come. Whatever arrives is checked against the table first (a discard of an empty slot,
// a kong of tiles not held, a claim the hand cannot make, a resolution nobody claimed); what fails is
// dropped the same way on every client.
#pragma once

#include "mahjong/core/match_link.h"
#include "netplay/protocol/match_protocol.h"

class NetMatchLink : public MatchLink {
public:
    void NetSendAction(int action, int a, int b, int c) override;
    void NetSendHand(int action, int seat, const Tile *hand) override;
    void NetSync(int point) override;
    void NetWaitClaims() override;
    Tile NetReceivedTile(Tile drawnHere) override;
    bool NetReceivedResolution(int *kind, int *seat) override;
    bool NetReceivedDice(int *faces, int count) override;
    bool NetReceivedHand(int seat, Tile *hand) override;
    int NetDepartedSeat() override;
};

// The settings this player brings to the match.
struct NetLocalSettings {
    uint8_t role = 0;
    uint8_t ruleSet = 1;
    int32_t basePoints = 1000;
    int32_t pointsPerTai = 500;
    int32_t minimumTai = 0;
};

// Exchanges the players' settings (type 0, then the ready wait) and sets the table up for the match:
// the game record becomes the match record, the local seat and screen sides follow the own seat, the
// player seats are human and the others computer seats with the highest free roles. false when the
// exchange did not finish (Cancel, the match ended, play stopped).
bool NetMatchPrepare(const NetLocalSettings &local, void (*frameFunction)());
// The computer seats' roles (steps of the set-up, for tests): players' roles are taken, as are 1-7.
void NetMatchAssignRoles();

// How the client in seat 0 stands in for a departed seat's pending act or claim: with ordinary messages
// (the game's way), filled in without a message (the way a peer built to the protocol alone may take;
// tests), or not at all (tests: a seat 0 that never does, so the others' waits run into their bound).
enum class NetStandIn { kWire, kLocal, kNone };
void NetSetStandIn(NetStandIn how);

// Called by the client when a seat's player left (every client): the seat becomes a computer seat, and
// the client in seat 0 stands in for its pending act or claim; seat 0 leaving ends the match.
void NetMatchDeparted(int seat);
// Whether the data the sync point stands for has arrived (dice, hand blocks, tile, act, resolution).
bool NetMatchStepDataArrived(int point);
