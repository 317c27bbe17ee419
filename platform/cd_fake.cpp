/*
 * Carries out the fake drive's commands. Each command adds a word to the log, even when it fails,
 * and then checks the fake's open, refusal and track-range state. Play marks a track as playing
 * from its start, and FinishTrack turns that into the end notice through CdNotifyEnd, so a stopped
 * or closed drive sends no notice.
 */
#include "platform/cd_fake.h"

namespace plat {

void FakeCdDrive::FinishTrack() {
    if (!playing_) return;
    playing_ = false;
    log_.push_back("end");
    CdNotifyEnd();
}

bool FakeCdDrive::Open(bool shareable) {
    // The shared and exclusive opens fail on their own flags, and a failed open leaves the drive
    // closed.
    const bool ok = shareable ? !refuseShared : !refuseExclusive;
    log_.push_back(std::string(shareable ? "open shared" : "open") + (ok ? "" : " refused"));
    open_ = ok;
    return ok;
}

bool FakeCdDrive::SetTimeFormatTmsf() {
    log_.push_back("tmsf");
    return open_;
}

bool FakeCdDrive::TrackLength(int track, int *minute, int *second) {
    log_.push_back("length " + std::to_string(track));
    // Tracks count from 1: with three tracks, 0 and 4 fail and track 2 reads tracks_[1].
    if (!open_ || track < 1 || track > static_cast<int>(tracks_.size())) return false;
    *minute = tracks_[static_cast<size_t>(track) - 1].first;
    *second = tracks_[static_cast<size_t>(track) - 1].second;
    return true;
}

bool FakeCdDrive::Play(int track) {
    log_.push_back("play " + std::to_string(track));
    if (!open_ || refusePlay || track < 1 || track > static_cast<int>(tracks_.size())) return false;
    position_ = CdPosition{track, 0, 0, 0};
    playing_ = true;
    return true;
}

bool FakeCdDrive::Position(CdPosition *out) {
    log_.push_back("position");
    if (!open_) return false;
    *out = position_;
    return true;
}

void FakeCdDrive::Stop() {
    log_.push_back("stop");
    playing_ = false;
}

void FakeCdDrive::Close() {
    log_.push_back("close");
    open_ = false;
    playing_ = false;
}

} // namespace plat
