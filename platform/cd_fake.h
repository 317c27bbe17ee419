// A fake CD drive for tests: a disc of tracks with given lengths, a position the test moves, and the
// end-of-play notice on demand. Every command is logged in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/cd.h"

namespace plat {

class FakeCdDrive : public CdDrive {
public:
    // Track lengths as (minutes, seconds); track 1 is the first.
    explicit FakeCdDrive(std::vector<std::pair<int, int>> tracks) : tracks_(std::move(tracks)) {}

    bool refuseExclusive = false; // the exclusive open fails (another program holds the drive)
    bool refuseShared = false;    // the shared open fails too
    bool refusePlay = false;

    // Moves the head (the player reads it on its next poll).
    void SetPosition(int track, int minute, int second) { position_ = CdPosition{track, minute, second, 0}; }
    // The playing track has reached its end: the drive sends its notice.
    void FinishTrack();

    const std::vector<std::string> &Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    bool IsOpen() const { return open_; }
    bool IsPlaying() const { return playing_; }
    int Track() const { return position_.track; }

    bool Open(bool shareable) override;
    bool SetTimeFormatTmsf() override;
    bool TrackLength(int track, int *minute, int *second) override;
    bool Play(int track) override;
    bool Position(CdPosition *out) override;
    void Stop() override;
    void Close() override;

private:
    std::vector<std::pair<int, int>> tracks_;
    std::vector<std::string> log_;
    CdPosition position_{1, 0, 0, 0};
    bool open_ = false;
    bool playing_ = false;
};

} // namespace plat
