/*
 * Turns a TableDescription into the starting game record and seats. TableStart derives the mode,
 * rule set, variant, level and venue through small per-kind switches, copies the scoring settings,
 * calls TableSession for the fields a resumed game also needs, then fills each seat and draws or
 * takes the first dealer. Random() is drawn in a fixed order within one call, so a given kind
 * always consumes the game stream the same way.
 */
#include "mahjong/core/table_start.h"

#include <cstdio>

#include "mahjong/core/random.h"

namespace {

constexpr uint8_t kDemoRoles[kSeats] = {8, 10, 13, 9};

GameMode ModeOf(const TableDescription &t) {
    switch (t.kind) {
    case TableKind::kSingleGame:
    case TableKind::kDemo:
        return SingleGameMode(t.mode);
    case TableKind::kKingStage:
        return kModeKingLadder;
    case TableKind::kStory:
        return kModeStory;
    case TableKind::kNetworkMatch:
        return kModeNetwork;
    }
    // Reached only for a value outside the enum.
    return kModeSingleGame;
}

int32_t VenueOf(const TableDescription &t) {
    switch (t.kind) {
    case TableKind::kSingleGame:
    case TableKind::kDemo:
        return kSingleGameVenueFirst + t.mode;
    case TableKind::kKingStage:
        return KingStageVenue(t.stage);
    case TableKind::kStory:
        return kStoryVenue;
    case TableKind::kNetworkMatch:
        return t.venue;
    }
    return 0;
}

// The role-picture variant (after the demo drew its rule set). The story draws when the player's own
// rule set is Taiwan's.
int32_t VariantOf(const TableDescription &t, RuleSet ruleSet) {
    switch (t.kind) {
    case TableKind::kKingStage:
        return t.stageVariant;
    case TableKind::kStory:
        // Draws only when the player's rule set is not Hong Kong's: an even Random() gives variant
        // 0, an odd one 2.
        return t.playerRuleSet == kRuleHongKong ? 1 : (Random() % 2 == 0 ? 0 : 2);
    default:
        return ruleSet == kRuleHongKong ? 1 : 0;
    }
}

int32_t LevelOf(const TableDescription &t) {
    switch (t.kind) {
    case TableKind::kSingleGame:
    case TableKind::kDemo:
        return t.mode;
    case TableKind::kKingStage:
        return t.stageLevel;
    default:
        return 0;
    }
}

bool IsHuman(const TableDescription &t, int seat) {
    switch (t.kind) {
    case TableKind::kDemo:
        return false;
    case TableKind::kNetworkMatch:
        // One bit a seat: humanSeats 5 (binary 0101) makes seats 0 and 2 human.
        return (t.humanSeats >> seat & 1) != 0;
    default:
        return seat == 0;
    }
}

} // namespace

void TableSession(const TableDescription &t) {
    // A network match keeps the network kind its lobby set.
    if (t.kind != TableKind::kNetworkMatch) g_play.netKind = kNetNone;
    const bool fourRounds = t.kind == TableKind::kSingleGame || t.kind == TableKind::kNetworkMatch;
    g_play.roundLimit = fourRounds ? 4 : 1;
    g_play.localSeat = t.kind == TableKind::kNetworkMatch ? t.localSeat : 0;
    const char *music = "";
    if (t.kind == TableKind::kSingleGame || t.kind == TableKind::kDemo)
        music = ModeMusic(t.mode);
    else if ((t.kind == TableKind::kKingStage || t.kind == TableKind::kStory) && t.music != nullptr)
        music = t.music;
    // Copied with truncation into the fixed buffer; the name stays empty when no music applies.
    std::snprintf(g_play.musicName, sizeof g_play.musicName, "%s", music);
}

void TableStart(const TableDescription &t) {
    PlayState &p = g_play;
    p.mode = ModeOf(t);
    // Decided before VariantOf, which reads it for the demo's variant.
    p.ruleSet = t.kind == TableKind::kDemo ? static_cast<RuleSet>(Random() % 2) : t.ruleSet;
    p.roleVariant = VariantOf(t, p.ruleSet);
    p.level = LevelOf(t);
    p.venue = VenueOf(t);
    p.basePoints = t.basePoints;
    p.pointsPerTai = t.pointsPerTai;
    p.minimumTai = t.minimumTai;
    p.firstRound = p.round = 0;
    p.demoFlag = t.kind == TableKind::kDemo ? 1 : 0;
    // Runs before the seat loop, which needs the local seat it sets to place each screen side.
    TableSession(t);
    const uint8_t *roles = t.kind == TableKind::kDemo ? kDemoRoles : t.roles;
    for (int s = 0; s < kSeats; ++s) {
        p.roles[s] = roles[s];
        Seat &st = g_seats[s];
        st.role = roles[s];
        st.controller = IsHuman(t, s) ? kControllerHuman : kControllerComputer;
        // With local seat 1, seat 3 sits at side 2 and seat 1 itself at side 0.
        st.screenSide = static_cast<uint8_t>(SeatMod(s - p.localSeat));
        // With 500 points per tai and no start money, each seat starts with 50000.
        st.money = t.startMoney > 0 ? t.startMoney : p.pointsPerTai * 100;
    }
    switch (t.kind) {
    case TableKind::kStory:
        p.roundFirstDealer = 0;
        break;
    case TableKind::kNetworkMatch:
        p.roundFirstDealer = t.dealer;
        break;
    default:
        // The last draw of the set-up, after the demo's rule set and the story's variant.
        p.roundFirstDealer = static_cast<uint8_t>(Random() % 4);
        break;
    }
    // The first hand is dealt by the round's first dealer, with no continuations yet.
    p.dealer = p.roundFirstDealer;
    p.continuationCount = 0;
}
