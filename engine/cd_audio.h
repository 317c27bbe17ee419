// The CD audio player: plays one audio track of a music CD, optionally over and over.
//
// The frame update polls it about once a second and the shell passes it the drive's end-of-play
// notice; either one noticing the end of a looped track plays it again. Without a drive (the usual
// case here) CdAudioPlay returns 0 and polling does nothing.
#pragma once

#include <cstdint>

// Plays `track` from its start; returns 1 when the drive is open and playing, else 0.
int CdAudioPlay(int track, int loop);
// Checks the playing track (at most once a second) and restarts or stops it when it has ended.
void CdAudioPoll();
// The end-of-play notice: a looped track plays again, otherwise the player stops.
void CdAudioRepeat();
// Stops the track and closes the drive.
void CdAudioStop();
// 1 while a track is open.
int CdAudioIsOpen();
