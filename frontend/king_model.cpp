/*
 * The ladder's rules, kept apart from any screen, over the shared stage table and run record. Rank
 * orders a finished stage's seats by money, PlayerRank finds seat 0's place in that order, and
 * Passed and Advance use the place to decide the stage and to carry an opponent forward.
 * DistinctRoles repairs a row's duplicate roles. SlotWrite and SlotRead move the run's fields to
 * and from a save slot, and SlotRead checks the slot with SlotValid before it copies anything.
 */
#include "frontend/king_model.h"

#include <cstring>

#include "mahjong/core/save_slot.h"

namespace king {

const Stage kStagesDefault[kStages] = {
    {1, 0, 1, 500, 200, 0, {8, 0, 13, 8}, "taipei.wav"},   {2, 2, 1, 500, 200, 1, {8, 8, 12, 9}, "ks.wav"},
    {3, 1, 0, 500, 200, 1, {8, 8, 10, 11}, "newyear.wav"}, {4, 1, 0, 500, 200, 2, {8, 8, 2, 5}, "dragon.wav"},
    {4, 1, 1, 500, 200, 2, {8, 8, 6, 1}, "shenhei.wav"},   {4, 0, 1, 500, 200, 3, {8, 8, 4, 7}, "empire.wav"},
};

Stage g_stages[kStages] = {kStagesDefault[0], kStagesDefault[1], kStagesDefault[2],
                           kStagesDefault[3], kStagesDefault[4], kStagesDefault[5]};
Run g_run;

namespace {

// Little-endian: p[0] is the lowest byte. The value is built as unsigned so that a shift into bit
// 31 cannot overflow; four 0xFF bytes give -1.
int32_t ReadI32(const uint8_t *p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

void Rank(const int32_t money[4], int order[4]) {
    for (int i = 0; i < 4; ++i)
        order[i] = i;
    // Each later seat with money at least as high is swapped forward. With money {100, 100, 50,
    // 0}, i=0 and j=1 swap on the tie, which gives the order {1, 0, 2, 3}.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (money[order[j]] >= money[order[i]]) {
                const int t = order[i];
                order[i] = order[j];
                order[j] = t;
            }
}

int PlayerRank(const int order[4]) {
    for (int i = 0; i < 4; ++i)
        if (order[i] == 0) return i + 1;
    return 4;
}

// With a stage outside 0-4, only first place passes; stage 5 with rank 2 fails.
bool Passed(int stage, int rank) { return rank == 1 || (rank == 2 && stage >= 0 && stage < kStages - 1); }

void Advance(Stage stages[kStages], int stage, const int order[4]) {
    // The last stage has no next stage to fill.
    if (stage < 0 || stage >= kStages - 1) return;
    const int rank = PlayerRank(order);
    if (rank > 2) return;
    // If the player is first, the opponent is order[1]; if the player is second, it is order[0],
    // the winner.
    const int other = order[rank == 1 ? 1 : 0];
    stages[stage + 1].roles[1] = stages[stage].roles[other];
}

void DistinctRoles(uint8_t roles[4]) {
    for (int s = 1; s < 4; ++s) {
        auto taken = [&](int role) {
            for (int other = 0; other < 4; ++other)
                if (other != s && roles[other] == role) return true;
            return false;
        };
        // Seat 0 is never moved. The step bound stops the search after one full round of roles.
        // With {8, 8, 12, 9}, seat 1 goes 8 → 9 (taken by seat 3) → 10, which gives {8, 10, 12,
        // 9}.
        for (int step = 0; step < roles::kRoleCount && taken(roles[s]); ++step)
            roles[s] = static_cast<uint8_t>((roles[s] + 1) % roles::kRoleCount);
    }
}

void SlotWrite(uint8_t *slot, const Stage stages[kStages], const Run &run) {
    // Copied into one contiguous block, stage-major, in the form SaveSlotStoreKing takes.
    uint8_t roles[kStages][4];
    for (int s = 0; s < kStages; ++s)
        std::memcpy(roles[s], stages[s].roles, 4);
    SaveSlotStoreKing(slot, roles, run.stage, run.total);
}

bool SlotValid(const uint8_t *slot) {
    const int32_t stage = ReadI32(slot + slot_offset::kKingStage);
    if (stage < 0 || stage >= kStages) return false;
    // Roles are stored stage-major: stage s, seat i sits at kKingRoles + 4*s + i, the same layout
    // SlotRead copies from.
    for (int i = 0; i < 4 * kStages; ++i)
        if (slot[slot_offset::kKingRoles + i] >= roles::kRoleCount) return false;
    return true;
}

bool SlotRead(const uint8_t *slot, Stage stages[kStages], Run &run) {
    if (!SlotValid(slot)) return false;
    for (int s = 0; s < kStages; ++s)
        std::memcpy(stages[s].roles, slot + slot_offset::kKingRoles + 4 * s, 4);
    run.stage = ReadI32(slot + slot_offset::kKingStage);
    // The total is not range-checked, so any int32 is taken, negative ones included.
    run.total = ReadI32(slot + slot_offset::kKingTotal);
    return true;
}

} // namespace king
