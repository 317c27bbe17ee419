// Sprite effects: three small effects built from the sprite pools and the common action group (the
// group of "system\common.rom" that the main flow loads once and hands over): the turn countdown (a
// clock sprite with a number above it), sparkles spawned at random places on the table, and the
// screen effect that action scripts raise (a shake of the table's background, a drop of the whole
// picture). The engine reads no game record: the caller hands in what the countdown's rule needs.
#pragma once

// The common action group the countdown and the sparkles draw from; -1 (the start) draws nothing.
void SpriteEffectUseGroup(int group);

// What the countdown's rule asks of the game, filled by the caller from the game record.
struct CountdownRule {
    int networkMatch; // non-zero in a network match
    int demoGame;     // non-zero in a demo game
    int autoPlay;     // non-zero while the auto-play option is on
};

// The countdown runs only in a network match or a demo game; in a demo game, or with the auto-play
// option on, it counts from 3 whatever was asked.
void CountdownStart(int x, int y, int count, int framesPerTick, const CountdownRule &rule);
// One frame: 1 once the count has fallen below 0 (one tick after the last number), else 0.
int CountdownStep();
void CountdownStop();

void SparkleStart(int on, double period);
void SparkleStep();
void SparkleStop();

// Bit 0: the table's background display moves 10 pixels down for one presented frame; bit 1: the
// picture drops in from 20 rows. Scripts raise it through their effect operation.
void ScreenEffect(int flags);
// The play screen hands over its background display (-1 when none is up) and its one-frame wait;
// until then, and whenever there is no background, the shake does nothing.
void ScreenEffectSetPlayHooks(int (*backgroundDisplay)(), void (*playWait)(int frames));
