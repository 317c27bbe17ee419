// Save slots of any content: the check must stay inside the slot, and a slot it accepts must restore
// without fault and save again into a slot that passes the same check.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mahjong/core/save_slot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    uint8_t slot[kSaveSlotSize] = {};
    std::memcpy(slot, data, size < sizeof slot ? size : sizeof slot);
    if (SaveSlotValidate(slot) != nullptr) return 0;
    SaveSlotRestoreGame(slot);
    SaveSlotRestoreRound(slot);
    SaveSlotRestoreHand(slot);
    if (SaveSlotMode(slot) == kModeStory) return 0;
    uint8_t again[kSaveSlotSize];
    std::memcpy(again, slot, sizeof again);
    SaveSlotStoreGame(again, SaveSlotTime(slot));
    if (SaveSlotValidate(again) != nullptr) __builtin_trap();
    return 0;
}
