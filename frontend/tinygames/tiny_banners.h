// The two short banners the tiny games and the story share: the time-up banner that drops in from the
// top (TinyGameEndShow), and the zooming title shown when a game is over (TitleZoomShow). Both are
// actions of the common action group; without it they only play their sounds.
#pragma once

// The common buzzer; common action 4 drops in from (400, -30) until its script hands over to the
// standing banner; then it is freed. A banner whose script never hands over ends after ten seconds.
void TinyGameEndShow();
// A level cleared: the clear sign (common action) stands while the common fanfare plays, then the time
// left counts up into the score at perUnit points a unit (TinyCountUp); the sign is freed.
struct TinyHud;
void TinyLevelClearShow(TinyHud &hud, int &score, int &timeLeft, int perUnit);
// The screen freezes; the title's two halves (common actions 7 and 8) grow from rate 0.1 by 0.03 a
// frame for 30 frames (the common whoosh at the start, the crash at frame 20), stand at rate 1.0 for two seconds
// and are freed; the screen unfreezes.
void TitleZoomShow();
