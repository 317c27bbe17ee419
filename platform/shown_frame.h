// The picture a window last shows, kept as the game drew it, so a present sends only what changed:
// the rows that differ from the last picture, gathered into a few runs of rows for the window system.
// Internal to platform/.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

class ShownFrame {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    // At most this many runs come back; changed rows farther apart are joined into the last run.
    static constexpr int kMaxRuns = 8;
    // Unchanged rows up to this many between two changed ones are sent with them (one request, not two).
    static constexpr int kJoinGap = 16;

    struct Run {
        int first; // first row
        int count; // rows
        bool operator==(const Run &) const = default;
    };

    ShownFrame() : last_(kWidth * kHeight) {}

    // Compares a top-down 800 x 600 picture with the last one row by row, keeps each changed row and
    // hands it to changed(y, row) at once (while it is still in the cache), and returns how many runs
    // of rows it wrote into runs[] (0: nothing changed). The unchanged rows inside a run already show
    // the right pixels.
    template <typename Changed> int Take(const uint16_t *pixels, Run runs[kMaxRuns], Changed &&changed) {
        constexpr size_t kRowBytes = kWidth * sizeof(uint16_t);
        int count = 0;
        int lastChanged = -kJoinGap - 2;
        for (int y = 0; y < kHeight; ++y) {
            const uint16_t *row = pixels + y * kWidth;
            uint16_t *kept = last_.data() + y * kWidth;
            // A changed row usually differs early, so the comparison stops early.
            if (known_ && std::memcmp(row, kept, kRowBytes) == 0) continue;
            CopyRow(kept, row);
            changed(y, row);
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
    // The window no longer shows the picture (a new surface or texture): the next Take changes all.
    void Forget() { known_ = false; }

private:
    // A plain vector copy: the compiler's inline memcpy of a fixed 1,600 bytes is a string move, several
    // times slower on rows that are not in the cache.
    static void CopyRow(uint16_t *to, const uint16_t *from) {
#if defined(__SSE2__)
        for (int i = 0; i < kWidth; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i)));
#else
        std::memcpy(to, from, kWidth * sizeof(uint16_t));
#endif
    }

    std::vector<uint16_t> last_;
    bool known_ = false;
};

} // namespace plat
