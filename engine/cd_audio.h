// The CD audio track player.
#pragma once

// Checks the playing track once a frame tick and restarts it when it has moved on.
void CdAudioPoll();
// The end-of-track notice: plays the track again.
void CdAudioRepeat();
