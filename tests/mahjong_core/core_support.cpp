/*
 * Prepares the shared global table (g_play and g_seats) for the rules tests: it clears it, resets
 * it under a rule set, loads hands from the text notation and scores them. ResetTable wipes every
 * seat, so it must run before SetSeatHand. ScoreOf does both itself before scoring.
 */
#include "core_support.h"

#include <gtest/gtest.h>

#include "mahjong/core/hand_tests.h"
#include "mahjong/core/wall.h"

// Value-initialised records put every field back to its default; the wall is left as it was.
void ClearTable() {
    g_play = PlayState{};
    for (Seat &s : g_seats)
        s = Seat{};
}

void ResetTable(int ruleSet) {
    ClearTable();
    g_play.ruleSet = static_cast<RuleSet>(ruleSet);
    g_play.tilesLeft = 60;
    g_play.lastDiscard = kNoTile;
    // The wall's rule is set before the wall is refilled.
    WallSetRule(ruleSet);
    WallReset();
    for (int i = 0; i < kSeats; ++i) {
        g_seats[i].windNumber = static_cast<uint8_t>(i);
        g_seats[i].lastPong = kNoMeld;
    }
}

HandSpec ParseOrFail(const std::string &text) {
    HandSpec parsed;
    std::string error;
    // EXPECT rather than ASSERT: a bad text is recorded as a failure, but the test runs on with
    // whatever was parsed.
    EXPECT_TRUE(ParseHand(text, parsed, &error)) << text << ": " << error;
    return parsed;
}

void SetSeatHand(int seat, const std::string &text) {
    std::string error;
    EXPECT_TRUE(LoadSeatHand(seat, ParseOrFail(text), &error)) << text << ": " << error;
}

std::vector<Tile> TilesOf(const std::string &text) {
    std::vector<Tile> tiles;
    std::string error;
    EXPECT_TRUE(ParseTiles(text, tiles, &error)) << text << ": " << error;
    return tiles;
}

std::vector<Tile> ListedTiles() {
    std::vector<Tile> out;
    for (Tile t : HandTileList) {
        // The list ends at the first kNoTile, and any entries after it are ignored.
        if (t == kNoTile) break;
        out.push_back(t);
    }
    return out;
}

#include "mahjong/core/scoring.h"

std::map<int, int> ScoreOf(const std::string &hand, const ScoreContext &ctx) {
    ResetTable(ctx.rule);
    SetSeatHand(ctx.winner, hand);
    Seat &s = g_seats[ctx.winner];
    if (ctx.wind >= 0) s.windNumber = static_cast<uint8_t>(ctx.wind);
    s.ready = ctx.ready;
    s.earlyReady = ctx.earlyReady;
    // The result is the winner's seat plus one, so seat 1 winning gives 2.
    g_play.handResult = ctx.winner + 1;
    g_play.currentSeat = ctx.self ? ctx.winner : ctx.discarder;
    g_play.dealer = static_cast<uint8_t>(ctx.dealer);
    g_play.continuationCount = static_cast<uint8_t>(ctx.continuation);
    g_play.round = static_cast<uint8_t>(ctx.round);
    g_play.tilesLeft = ctx.tilesLeft;
    g_play.replacementDraw = ctx.replacement;
    g_play.firstGoRound = ctx.firstGoRound;
    ScoreHand();
    std::map<int, int> flags;
    for (int i = 0; i < kPatternFlagCount; ++i)
        if (PatternFlags[i] != 0) flags[i] = PatternFlags[i];
    return flags;
}

std::string FlagsText(const std::map<int, int> &flags) {
    std::string s;
    for (auto [i, v] : flags) {
        if (!s.empty()) s += ' ';
        s += std::to_string(i);
        // For example, {2:1, 5:2} gives "2 5=2".
        if (v != 1) s.append("=").append(std::to_string(v));
    }
    return s;
}

void ExpectScore(const ScoreCase &c) {
    EXPECT_EQ(FlagsText(ScoreOf(c.hand, c.ctx)), FlagsText(c.flags)) << c.what << ": " << c.hand;
    EXPECT_EQ(ScoreTotal(), c.total) << c.what << ": " << c.hand;
}
