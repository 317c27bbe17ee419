#include "engine/cd_audio.h"

#include "platform/cd.h"
#include "platform/clock.h"

namespace {

constexpr int32_t kPollIntervalMs = 1000;

struct CdAudio {
    bool open = false;
    int track = 0;
    int loop = 0;
    plat::CdDevice device = 0;
    uint32_t lastPoll = 0;
    int lengthMinute = 0;
    int lengthSecond = 0;
};

CdAudio s_cd;

} // namespace

int CdAudioPlay(int track, int loop) {
    CdAudioStop();
    s_cd.track = track;
    s_cd.loop = loop;
    // Another program may hold the drive: a shared open is tried after the exclusive one.
    s_cd.device = plat::CdOpen(false);
    if (s_cd.device == 0) s_cd.device = plat::CdOpen(true);
    if (s_cd.device == 0) return 0;
    s_cd.open = true;
    s_cd.lastPoll = plat::TickMs();
    if (!plat::CdSetTimeFormatTmsf(s_cd.device) ||
        !plat::CdTrackLength(s_cd.device, track, &s_cd.lengthMinute, &s_cd.lengthSecond) ||
        !plat::CdPlayTrack(s_cd.device, track)) {
        CdAudioStop();
        return 0;
    }
    return 1;
}

void CdAudioPoll() {
    if (!s_cd.open) return;
    const uint32_t now = plat::TickMs();
    if (static_cast<int32_t>(now - s_cd.lastPoll) <= kPollIntervalMs) return;
    s_cd.lastPoll = now;
    plat::CdPosition at{};
    if (!plat::CdGetPosition(s_cd.device, &at)) return;
    // The drive may have run on into the next track before its end notice arrives; the reported
    // length is in whole seconds, so the last second of the track counts as its end.
    const bool otherTrack = at.track != s_cd.track;
    const bool atEnd = at.minute == s_cd.lengthMinute && at.second >= s_cd.lengthSecond;
    if (otherTrack || atEnd) CdAudioRepeat();
}

void CdAudioRepeat() {
    if (!s_cd.open) return;
    if (s_cd.loop)
        CdAudioPlay(s_cd.track, s_cd.loop);
    else
        CdAudioStop();
}

void CdAudioStop() {
    if (!s_cd.open) return;
    plat::CdStop(s_cd.device);
    plat::CdClose(s_cd.device);
    s_cd.open = false;
    s_cd.device = 0;
}

int CdAudioIsOpen() { return s_cd.open ? 1 : 0; }
