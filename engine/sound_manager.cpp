/*
 * Keeps up to kSoundSlots platform sound buffers in numbered slots, filled in load order from
 * sound archives or single wave files that pass one shared header check, and plays, pauses and
 * stops them by index. The live slots run from 0 to count - 1. A load mark records a count, and
 * SoundRelease stops, releases and cuts back everything loaded after it. When a sound that is
 * already playing is played again, a shared pool of duplicate voices carries the overlap. Every
 * per-index call goes through Slot, so with no device or a bad index nothing happens.
 */
#include "engine/sound_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/image_codec.h"
#include "platform/paths.h"
#include "platform/sound.h"

namespace {

using imgcodec::U16;
using imgcodec::U32;

// Volume for each level from 0 to 9. SoundLevelVolume clamps the level first, so -3 gives -10000
// and 12 gives 0.
constexpr int32_t kLevelVolume[10] = {-10000, -2400, -2000, -1800, -1600, -1400, -1200, -800, -400, 0};
constexpr uint32_t kWaveHeaderBytes = 44;

struct LoadMark {
    bool used = false;
    int count = 0;
};

struct SoundManager {
    int count = 0;
    bool device = false;
    plat::SoundBuffer slots[kSoundSlots] = {};
    // Position per slot that SoundPause remembers for SoundResume. It is zeroed on load, so a
    // resume with no pause before it starts at the beginning.
    uint32_t saved[kSoundSlots] = {};
    plat::SoundBuffer duplicates[kSoundDuplicates] = {};
    LoadMark marks[kSoundMarks];
    int effectsLevel = 9;
    int musicLevel = 9;
};

SoundManager s_sound;

// A slot that holds a sound; every operation on anything else does nothing.
plat::SoundBuffer Slot(int index) {
    // Returning 0 for no device or for an index outside 0..count-1 lets callers treat these the
    // same way as a slot whose sound failed to load.
    if (!s_sound.device || index < 0 || index >= s_sound.count) return 0;
    return s_sound.slots[index];
}

// Data paths are formed with backslashes and may differ in case from the files.
FILE *OpenData(const char *path) { return path == nullptr ? nullptr : plat::OpenGameFile(path, "rb"); }

long FileSize(FILE *f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return size;
}

// Checks a canonical 44-byte wave header whose samples must fit in `room` bytes; gives the format and
// the sample byte count.
bool ParseWaveHeader(const uint8_t *h, uint32_t room, plat::PcmFormat *format, uint32_t *dataBytes) {
    // Fixed offsets of the canonical layout: tags at 0, 8, 12 and 36; fmt size 16 at 16; format 1
    // (PCM) at 20; channels at 22; rate at 24; bits at 34; data size at 40.
    if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0) return false;
    if (std::memcmp(h + 12, "fmt ", 4) != 0 || U32(h + 16) != 16 || U16(h + 20) != 1) return false;
    if (std::memcmp(h + 36, "data", 4) != 0) return false;
    const int channels = U16(h + 22);
    const uint32_t rate = U32(h + 24);
    const int bits = U16(h + 34);
    const uint32_t size = U32(h + 40);
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return false;
    // Comparing the data size with `room` keeps the sample read inside the sound's own bytes.
    if (rate == 0 || rate > 1000000 || size == 0 || size > room) return false;
    *format = plat::PcmFormat{channels, static_cast<int>(rate), bits};
    *dataBytes = size;
    return true;
}

// Reads a wave header and its samples from the file's current place into a new buffer (0 on failure).
// `room` is the number of bytes from that place that belong to the sound.
plat::SoundBuffer LoadSound(FILE *f, uint32_t room) {
    uint8_t header[kWaveHeaderBytes];
    // A room under 44 bytes fails before anything is read. Otherwise the header check gets only
    // what follows the header, so a 1,000-byte chunk allows at most 956 sample bytes.
    if (room < kWaveHeaderBytes || std::fread(header, 1, kWaveHeaderBytes, f) != kWaveHeaderBytes) return 0;
    plat::PcmFormat format{};
    uint32_t bytes = 0;
    if (!ParseWaveHeader(header, room - kWaveHeaderBytes, &format, &bytes)) return 0;
    std::vector<uint8_t> data(bytes);
    if (std::fread(data.data(), 1, bytes, f) != bytes) return 0;
    const plat::SoundBuffer buf = plat::SoundBufferCreate(format, bytes);
    if (buf == 0) return 0;
    if (!plat::SoundBufferWrite(buf, data.data(), bytes)) {
        plat::SoundBufferRelease(buf);
        return 0;
    }
    plat::SoundBufferSetVolume(buf, 0);
    return buf;
}

void ReleaseFinishedDuplicates() {
    for (plat::SoundBuffer &d : s_sound.duplicates) {
        if (d != 0 && (plat::SoundBufferStatus(d) & (plat::kSoundPlaying | plat::kSoundLooping)) == 0) {
            plat::SoundBufferRelease(d);
            d = 0;
        }
    }
}

void PlayAt(int index, int loop, int level) {
    const plat::SoundBuffer buf = Slot(index);
    if (buf == 0) return;
    const int32_t volume = SoundLevelVolume(level);
    if ((plat::SoundBufferStatus(buf) & plat::kSoundPlaying) == 0) {
        plat::SoundBufferSetVolume(buf, volume);
        plat::SoundBufferPlay(buf, loop != 0);
        return;
    }
    // Already playing: the same sound overlaps itself through a duplicate voice, when one is free.
    ReleaseFinishedDuplicates();
    for (plat::SoundBuffer &d : s_sound.duplicates) {
        if (d != 0) continue;
        d = plat::SoundBufferDuplicate(buf);
        // If every duplicate voice is busy, or duplicating fails, this play is dropped and nothing
        // is stopped to make room.
        if (d == 0) return;
        plat::SoundBufferSetVolume(d, volume);
        plat::SoundBufferPlay(d, loop != 0);
        return;
    }
}

void ReleaseSlots(int from) {
    // Clears the slots from `from` upward but leaves count alone. Each caller sets or resets the
    // count itself.
    for (int i = from; i < s_sound.count; ++i) {
        if (s_sound.slots[i] != 0) {
            plat::SoundBufferStop(s_sound.slots[i]);
            plat::SoundBufferRelease(s_sound.slots[i]);
        }
        s_sound.slots[i] = 0;
        s_sound.saved[i] = 0;
    }
}

} // namespace

int32_t SoundLevelVolume(int level) { return kLevelVolume[std::clamp(level, 0, 9)]; }

void SoundSetLevels(int effectsLevel, int musicLevel) {
    s_sound.effectsLevel = std::clamp(effectsLevel, 0, 9);
    s_sound.musicLevel = std::clamp(musicLevel, 0, 9);
}

int SoundInit(void *) {
    // Shutting down first means a second SoundInit starts with no sounds and no marks. The window
    // argument is not used.
    SoundShutdown();
    s_sound.device = plat::AudioOpen();
    return s_sound.device ? 1 : 0;
}

void SoundShutdown() {
    if (s_sound.device) {
        SoundStopAll();
        for (plat::SoundBuffer &d : s_sound.duplicates) {
            plat::SoundBufferRelease(d);
            d = 0;
        }
        ReleaseSlots(0);
        plat::AudioClose();
    }
    s_sound.count = 0;
    for (LoadMark &m : s_sound.marks)
        m = LoadMark{};
    s_sound.device = false;
}

int SoundLoadArchive(const char *path) {
    // With no device this returns the count, the index the archive would have started at, and the
    // file is never opened.
    if (!s_sound.device) return s_sound.count;
    FILE *f = OpenData(path);
    if (f == nullptr) return -1;
    const long size = FileSize(f);
    uint8_t head[12];
    // The 12-byte head is the 8-byte magic plus a 32-bit value that is never used.
    if (size < 12 || std::fread(head, 1, 12, f) != 12 || std::memcmp(head, "HOVROM01", 8) != 0) {
        std::fclose(f);
        return -1;
    }
    const int first = s_sound.count;
    // Offsets are 64-bit and grow only by a length no larger than what remains. So offset never
    // passes end, and end - offset cannot wrap.
    uint64_t offset = 12;
    const uint64_t end = static_cast<uint64_t>(size);
    // Stops when the slots are full or when fewer than 12 bytes remain for a chunk header.
    // Example: in a 100-byte file, a 40-byte chunk moves offset from 12 to 24 to 64, which leaves
    // 36, so another header is read.
    while (s_sound.count < kSoundSlots && end - offset >= 12) {
        uint8_t chunk[12];
        // Each chunk seeks to its own offset, so a sound whose read failed partway leaves nothing
        // behind for the next chunk.
        if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0 || std::fread(chunk, 1, 12, f) != 12) break;
        offset += 12;
        const uint32_t length = U32(chunk + 8);
        const uint64_t room = end - offset;
        if (std::memcmp(chunk, "FILE_END", 8) == 0) break;
        if (std::memcmp(chunk, "WAVEDATA", 8) == 0) {
            // The slot is taken whether or not the sound loads, so later sounds keep their indexes.
            const int slot = s_sound.count++;
            s_sound.slots[slot] = 0;
            s_sound.saved[slot] = 0;
            if (length > room) break; // cut short: the rest of the file is not a sound
            s_sound.slots[slot] = LoadSound(f, length);
        } else if (length > room) {
            break;
        }
        offset += length;
    }
    std::fclose(f);
    return first;
}

int SoundLoadWav(const char *path) {
    // A caller can tell failure from success by the result. A loaded sound's index is one less
    // than the new count, while a failure returns the count itself.
    if (!s_sound.device || s_sound.count >= kSoundSlots) return s_sound.count;
    FILE *f = OpenData(path);
    if (f == nullptr) return s_sound.count;
    const long size = FileSize(f);
    plat::SoundBuffer buf = 0;
    if (size > 0 && static_cast<uint64_t>(size) <= UINT32_MAX) buf = LoadSound(f, static_cast<uint32_t>(size));
    std::fclose(f);
    if (buf == 0) return s_sound.count;
    const int slot = s_sound.count++;
    s_sound.slots[slot] = buf;
    s_sound.saved[slot] = 0;
    return slot;
}

void SoundPlay(int index, int loop) { PlayAt(index, loop, s_sound.effectsLevel); }

void MusicPlay(int index, int loop) { PlayAt(index, loop, s_sound.musicLevel); }

void SoundRestart(int index, int loop) {
    const plat::SoundBuffer buf = Slot(index);
    if (buf == 0) return;
    // Unlike SoundPlay, a playing sound is cut off and started again from the beginning instead of
    // overlapping, and it always plays at the effects level.
    if (plat::SoundBufferStatus(buf) & plat::kSoundPlaying) plat::SoundBufferStop(buf);
    plat::SoundBufferSetPosition(buf, 0);
    plat::SoundBufferSetVolume(buf, SoundLevelVolume(s_sound.effectsLevel));
    plat::SoundBufferPlay(buf, loop != 0);
}

int SoundIsPlaying(int index) {
    const plat::SoundBuffer buf = Slot(index);
    return buf != 0 && (plat::SoundBufferStatus(buf) & plat::kSoundPlaying) ? 1 : 0;
}

void SoundSetVolume(int index, int level) {
    // Only the slot's own buffer changes. Duplicates already playing keep their volume, and the
    // next SoundPlay sets the level again.
    if (const plat::SoundBuffer buf = Slot(index)) plat::SoundBufferSetVolume(buf, SoundLevelVolume(level));
}

void SoundStop(int index) {
    if (const plat::SoundBuffer buf = Slot(index)) {
        plat::SoundBufferStop(buf);
        plat::SoundBufferSetPosition(buf, 0);
    }
}

void SoundStopAll() {
    if (!s_sound.device) return;
    for (int i = 0; i < s_sound.count; ++i)
        if (s_sound.slots[i] != 0 && (plat::SoundBufferStatus(s_sound.slots[i]) & plat::kSoundPlaying))
            plat::SoundBufferStop(s_sound.slots[i]);
    for (plat::SoundBuffer d : s_sound.duplicates)
        if (d != 0 && (plat::SoundBufferStatus(d) & plat::kSoundPlaying)) plat::SoundBufferStop(d);
}

void SoundPause(int index) {
    if (const plat::SoundBuffer buf = Slot(index)) {
        // The position is read before the stop, so SoundResume can seek back to it. The slot is
        // rewound, so a plain SoundPlay afterwards starts over.
        s_sound.saved[index] = plat::SoundBufferGetPosition(buf);
        plat::SoundBufferStop(buf);
        plat::SoundBufferSetPosition(buf, 0);
    }
}

void SoundResume(int index, int loop) {
    if (const plat::SoundBuffer buf = Slot(index)) {
        plat::SoundBufferSetPosition(buf, s_sound.saved[index]);
        plat::SoundBufferSetVolume(buf, SoundLevelVolume(s_sound.effectsLevel));
        plat::SoundBufferPlay(buf, loop != 0);
    }
}

int SoundMark() {
    for (int m = 0; m < kSoundMarks; ++m) {
        if (!s_sound.marks[m].used) {
            // The mark stores the current count, so every sound loaded later gets an index at or
            // above it.
            s_sound.marks[m] = LoadMark{true, s_sound.count};
            return m;
        }
    }
    return -1;
}

void SoundRelease(int mark) {
    if (mark < 0 || mark >= kSoundMarks || !s_sound.marks[mark].used) return;
    const int to = s_sound.marks[mark].count;
    s_sound.marks[mark].used = false;
    // A mark released after an earlier one has already gone below it frees nothing more, and never
    // brings released slots back into the count.
    if (to >= s_sound.count) return;
    ReleaseSlots(to);
    s_sound.count = to;
}

int SoundCount() { return s_sound.count; }

int32_t SoundBufferOf(int index) { return Slot(index); }
