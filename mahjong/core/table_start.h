// A table's set-up, in one place: every game starter (the single game, the attract demo, a king ladder
// stage, the story, a network match) describes its table in a TableDescription, and TableStart fills
// the game record and the four seats from it before the driver runs. The kind of table decides what no
// starter chooses for itself:
//
//   kind            venue        role-picture variant          level   rounds  humans          first dealer
//   single game     mode 0-3     Hong Kong 1, Taiwan 0         mode    4       seat 0          drawn
//   attract demo    mode 0-3     as a single game (its rule    mode    1       none            drawn
//                                set drawn)
//   king stage s    7 + s        the stage row's               row's   1       seat 0          drawn
//   story           13           player's own rule set Hong    0       1       seat 0          seat 0
//                                Kong 1, else 0 or 2 drawn
//   network match   the host's   Hong Kong 1, Taiwan 0         0       4       the players'    the host's
//
// Every seat starts with 100 x points per tai unless the TableDescription names its money (the story),
// and sits at screen side (seat - local seat) mod 4; the local seat is 0 but in a network match (the
// copy's own). Single games and the demo play their mode's music (ModeMusic), a king stage and the story
// the music their TableDescription names, a network match none. Only the demo sets the demo flag. The
// game stream's draws come in this order, each only for the kinds that make it: the demo's rule set
// (Random() % 2), the story's variant (Random() % 2: 0 gives variant 0, else 2), the first dealer
// (Random() % 4). A network copy draws its venue and dealer before the settings exchange
// (NetworkVenueDraw, then Random() % 4), and the match takes the host's.
#pragma once

#include <cstdint>

#include "mahjong/core/play_state.h"
#include "mahjong/core/venue.h"

enum class TableKind : uint8_t { kSingleGame, kDemo, kKingStage, kStory, kNetworkMatch };

struct TableDescription {
    TableKind kind = TableKind::kSingleGame;
    int32_t mode = kModeSingleGame; // single game and demo: the venue 0-3, which is also the game mode
    int32_t stage = 0;              // king ladder: the stage 0-5
    RuleSet ruleSet = kRuleTaiwan;  // every kind but the demo, which draws its own
    int32_t basePoints = 1000;
    int32_t pointsPerTai = 500;
    int32_t minimumTai = 0;
    uint8_t roles[kSeats] = {0, 1, 2, 3}; // every kind but the demo, which has its own four
    int32_t startMoney = 0;               // each seat's money at the start; 0: 100 x points per tai
    int32_t stageLevel = 0;               // king ladder: the stage row's level
    int32_t stageVariant = 0;             // king ladder: the stage row's role-picture variant
    RuleSet playerRuleSet = kRuleTaiwan;  // story: the rule set of the player's settings
    const char *music = nullptr;          // king ladder and story: the music under music/ (single games and
                                          // the demo play their mode's, a network match none)
    // A network match: what the host's settings message brought, this copy's seat and the seats of the
    // players still at the table (one bit a seat).
    int32_t venue = kNetworkVenueFirst;
    uint8_t dealer = 0;
    int32_t localSeat = 0;
    uint8_t humanSeats = 0;
};

// Fills the game record and the seats for a new game at the described table (see the table above).
// Leaves the network kind of a network match as its lobby set it; every other kind plays off the network.
void TableStart(const TableDescription &table);
// The part of the set-up that a game resumed from a save slot takes from its kind, not from the slot:
// the network kind, the round limit, the local seat and the music.
void TableSession(const TableDescription &table);
