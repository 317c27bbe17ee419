// The picture a window last shows, kept as the game drew it, so a present sends only what changed:
// the rows that differ from the last picture, gathered into a few runs of rows for the window system.
// Internal to platform/.
#pragma once

#include <cstdint>
#include <vector>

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
    };

    ShownFrame();

    // Compares a top-down 800 x 600 picture with the last one, keeps its changed rows and returns how
    // many runs of rows it sent into runs[] (0: nothing changed). Every row inside a run that
    // RowChanged says is unchanged already shows the right pixels.
    int Take(const uint16_t *pixels, Run runs[kMaxRuns]);
    // Whether row y changed in the last Take.
    bool RowChanged(int y) const { return changed_[y] != 0; }
    // The window no longer shows the picture (a new surface or texture): the next Take changes all.
    void Forget() { known_ = false; }

private:
    std::vector<uint16_t> last_;
    std::vector<uint8_t> changed_;
    bool known_ = false;
};

} // namespace plat
