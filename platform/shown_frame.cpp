#include "platform/shown_frame.h"

#include <cstring>

namespace plat {

ShownFrame::ShownFrame() : last_(kWidth * kHeight), changed_(kHeight) {}

int ShownFrame::Take(const uint16_t *pixels, Run runs[kMaxRuns]) {
    constexpr size_t kRowBytes = kWidth * sizeof(uint16_t);
    int count = 0;
    int lastChanged = -kJoinGap - 2;
    for (int y = 0; y < kHeight; ++y) {
        const uint16_t *row = pixels + y * kWidth;
        uint16_t *kept = last_.data() + y * kWidth;
        // A changed row usually differs early, so the comparison stops early; the copy is then the
        // only full read of it besides the conversion.
        const bool changed = !known_ || std::memcmp(row, kept, kRowBytes) != 0;
        changed_[y] = changed ? 1 : 0;
        if (!changed) continue;
        std::memcpy(kept, row, kRowBytes);
        if (count > 0 && (y - lastChanged - 1 <= kJoinGap || count == kMaxRuns)) {
            runs[count - 1].count = y - runs[count - 1].first + 1;
        } else {
            runs[count++] = Run{y, 1};
        }
        lastChanged = y;
    }
    known_ = true;
    return count;
}

} // namespace plat
