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

CdAudio g_cd;

} // namespace

int CdAudioPlay(int track, int loop) {
    CdAudioStop();
    g_cd.track = track;
    g_cd.loop = loop;
    // Another program may hold the drive: a shared open is tried after the exclusive one.
    g_cd.device = plat::CdOpen(false);
    if (g_cd.device == 0) g_cd.device = plat::CdOpen(true);
    if (g_cd.device == 0) return 0;
    g_cd.open = true;
    g_cd.lastPoll = plat::TickMs();
    if (!plat::CdSetTimeFormatTmsf(g_cd.device) ||
        !plat::CdTrackLength(g_cd.device, track, &g_cd.lengthMinute, &g_cd.lengthSecond) ||
        !plat::CdPlayTrack(g_cd.device, track)) {
        CdAudioStop();
        return 0;
    }
    return 1;
}

void CdAudioPoll() {
    if (!g_cd.open) return;
    const uint32_t now = plat::TickMs();
    if (static_cast<int32_t>(now - g_cd.lastPoll) <= kPollIntervalMs) return;
    g_cd.lastPoll = now;
    plat::CdPosition at{};
    if (!plat::CdGetPosition(g_cd.device, &at)) return;
    // The drive may have run on into the next track before its end notice arrives; the reported
    // length is in whole seconds, so the last second of the track counts as its end.
    const bool otherTrack = at.track != g_cd.track;
    const bool atEnd = at.minute == g_cd.lengthMinute && at.second >= g_cd.lengthSecond;
    if (otherTrack || atEnd) CdAudioRepeat();
}

void CdAudioRepeat() {
    if (!g_cd.open) return;
    if (g_cd.loop)
        CdAudioPlay(g_cd.track, g_cd.loop);
    else
        CdAudioStop();
}

void CdAudioStop() {
    if (!g_cd.open) return;
    plat::CdStop(g_cd.device);
    plat::CdClose(g_cd.device);
    g_cd.open = false;
    g_cd.device = 0;
}

int CdAudioIsOpen() { return g_cd.open ? 1 : 0; }
