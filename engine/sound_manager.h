// The sound manager: every sound effect, voice and piece of music plays through it.
//
// Sounds are loaded into numbered slots, many at once from a sound archive or one from a plain wave
// file, and released in groups by load marks: a screen takes a mark on entry and releases back to it
// on exit. The same sound played while it already plays overlaps itself through one of 8 shared
// duplicate voices. Without a sound device every operation does nothing and the loaders return the
// sound count, so the game runs silent.
//
// Sound archive (little-endian): "HOVROM01" and a 32-bit value, then chunks of an 8-byte tag, a
// 32-bit length and the body. "WAVEDATA" holds a 44-byte canonical wave header and the samples and
// becomes the next slot; "FILE_END" ends the archive; any other tag is skipped. Wave headers are
// checked ("RIFF", "WAVE", a 16-byte PCM "fmt ", 1 or 2 channels, 8 or 16 bits, a "data" size that
// the file holds); a sound that fails the check leaves its slot empty but counted, so the sounds
// after it keep their indexes. Nothing past the end of a file is ever read.
//
// Indexes below 0 (a missing archive's -1 plus an offset) and at or beyond the count are ignored.
#pragma once

#include <cstdint>

constexpr int kSoundSlots = 1024;
constexpr int kSoundDuplicates = 8;
constexpr int kSoundMarks = 20;

// Opens the sound device for the main window; 0 when there is none (every sound call then does nothing).
int SoundInit(void *window);
// Stops and releases everything: count 0, every mark unused, no device.
void SoundShutdown();

// Loads every sound of an archive into the next slots; returns the first one's index. -1 for a missing
// file or a wrong magic; the count (and nothing read) without a device.
int SoundLoadArchive(const char *path);
// Loads one plain wave file into the next slot and returns its index; without a device, for a missing
// or unusable file, returns the count and loads nothing.
int SoundLoadWav(const char *path);

void SoundPlay(int index, int loop); // at the effects volume; overlaps itself when already playing
void MusicPlay(int index, int loop); // the same at the music volume
void SoundRestart(int index, int loop);
int SoundIsPlaying(int index);
void SoundSetVolume(int index, int level); // level 0..9 of the volume table
void SoundStop(int index);                 // stops and rewinds to the start
void SoundStopAll();                       // every sound and every duplicate voice
void SoundPause(int index);                // remembers the position, stops and rewinds
void SoundResume(int index, int loop);     // from the remembered position, at the effects volume

// Load marks: the lowest free of the 20 remembering the count; -1 when all are taken.
int SoundMark();
// Stops and releases every sound loaded since the mark and frees the mark; a bad mark is ignored.
void SoundRelease(int mark);

// The settings' effects and music levels (0..9, 9 until the settings set them).
void SoundSetLevels(int effectsLevel, int musicLevel);
// Volume in hundredths of a decibel of a level: -10000 (silent) at 0 up to 0 (full) at 9.
int32_t SoundLevelVolume(int level);

// Number of slots filled (the next load takes this index).
int SoundCount();
// The platform buffer of a slot (0 when empty or out of range), for tests and diagnostics.
int32_t SoundBufferOf(int index);
