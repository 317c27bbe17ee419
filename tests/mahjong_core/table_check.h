// A table view for tests: shows nothing, but checks the table after every change it is told about
// (every tile exactly once, money moving only by the payments, no discard left shown) and records a
// log of what happened, so two runs can be compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/core/table_view.h"

// Every kind's copies, counted over the wall, the hands, the melds, the flowers, the rivers and the
// discard shown in the middle. Empty when they add up, else a description of the first mismatch.
std::string TileConservationError();

class CheckingView : public TableView {
public:
    void HandChanged(int seat) override;
    void RiverAdded(int seat, int index, bool fromShown) override;
    void DiscardShown(int seat, Tile tile) override;
    void HandResultShow(const HandPayment &payment) override;
    void HandEnded(int result) override;
    void SessionOpen() override { ++sessionsOpen; }
    void SessionClose() override { --sessionsOpen; }
    int SaveGame() override;

    // Called by SaveGame when set (the in-play menu's save request).
    void (*onSave)() = nullptr;

    std::vector<std::string> errors;
    std::vector<int32_t> log; // hand results, discards and money, in order
    int sessionsOpen = 0;
    int hands = 0;
    int wins = 0;
    int checks = 0;

private:
    void Check(const char *where);
    int32_t moneyBefore_[4] = {};
    HandPayment pending_;
    bool paymentPending_ = false;
};
