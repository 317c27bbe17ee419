// The game driver: one game at the table, from the play session's set-up through rounds of hands (each
// run turn phase by turn phase until it ends) to the final ranking, with the deal moving on between
// hands and the payments of every won hand. Entered by the single game and its save-slot resume
// (GameStart), the attract demo (DemoGameStart), the king ladder and network play (GameRun after their
// TableStart) and, hand by hand, the story (PlayInit, RoundStart, HandStart, the turn phases, HandEnd).
//
// Everything shown, loaded, played or waited for goes through the table view, every seat's decision
// through its decider and every network exchange through the match link, so the driver runs headless
// with the defaults (null view, computer deciders, no link). Randomness that decides the game (dice, the first dealer,
// the demo's rule set, the deal and every draw) comes from the game stream; palettes, which only change the look, from
// the presentation stream, so a game plays the same with or without a screen.
//
// Choices made:
// - Stakes, roles and levels are brought into their ranges before a game starts, and a save slot is
//   checked whole before a resume; a slot that fails starts nothing.
// - A Taiwan self-drawn win by a non-dealer lowers the other losers' payment by the dealer row's tai
//   only when that row is flagged.
// - Outside a network match a turn phase the driver cannot continue ends the hand as "other end"
//   instead of spinning.
// - A save asked for during a draw that ended the hand (the wall ran out, or the last tile went to a
//   kong's replacement) is written at the next hand's first draw: the ended hand has nothing to resume,
//   and its counters (tiles left below 0) would make a slot no load accepts.
// - A won hand is scored with the winner's own "no discard yet" as the first go-round, as the win test's
//   trial scored it (ScoreFirstGoRound).
#pragma once

#include <cstdint>

#include "mahjong/core/table_view.h"

// The single-game table settings a game starts from.
struct TableSetup {
    int32_t ruleSet = 1;
    int32_t basePoints = 1000;
    int32_t pointsPerTai = 500;
    int32_t minimumTai = 0;
    uint8_t roles[4] = {0, 1, 2, 3};
    int32_t speed = 9;
};

// Brings every field into the range the game relies on.
void TableSetupClamp(TableSetup &setup);

// A single game at venue g_play.mode (0-3): new from the setup, or, when g_play.resumeFlag is set, from
// the slot's bytes (which must stay valid for the whole game). Returns GameRun's result; 0 without
// playing when the mode or the slot cannot be used (the resume flag is then cleared).
int GameStart(const TableSetup &setup, const uint8_t *slot);
// Checks a table slot (single game or king ladder) and restores the game start's part of it; the next
// round start and hand start restore the rest. The slot's bytes must stay valid for the whole game.
// 1 when the slot can be resumed; 0 (nothing restored) when it cannot.
int GameResumeFrom(const uint8_t *slot);
// The attract demo at venue `mode` (0-3): four computer seats, one wind round.
int DemoGameStart(const TableSetup &setup, int mode);
// 1 when the game ran to its end while still in play, else 0.
int GameRun();

void PlayInit();
void PlayFree();
void SeatsSetup();
void RoundStart();
void HandStart();
// The turn phases of the hand until it has a result or play is left; a save asked for during a draw is
// written (through the view) once the draw is done.
void HandTurns();
void HandEnd();

// The story's preset pattern for the next hand of a story game (mode 5).
void GameSetStoryPattern(int pattern);

// What a won hand pays (after ScoreHand): by the rule set, the stakes, the dealer and who won from whom.
HandPayment HandPaymentsCompute();
// Applies a payment: each seat's money changes by its share; money below 0 becomes 0.
void HandPaymentsApply(const HandPayment &payment);
// The seats by money, best first; on equal money the later seat ranks first.
GameRanking ResultRanking();
// Called with the final ranking whenever a game the driver runs ends, demo games included (nullptr:
// nobody listens). The program installs its ranking print here when MJ_PRINT_RANKING=1.
using GameEndHook = void (*)(const GameRanking &ranking);
void GameSetEndHook(GameEndHook hook);
