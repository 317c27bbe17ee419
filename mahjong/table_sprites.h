// The table's sprites: the tiles of the four hands, their melds and flowers, the wall stacks, the
// rivers and the shown discard, the dice, the hand title, the ready markers and the small table
// animations. Where each tile goes is table_layout's arithmetic; this module turns a place into a
// composed tile image and a display, moves them about and frees them.
//
// Handles live in the table screen's record (g_tableScreen): a display handle + 1 (0 none) for every
// hand, flower, meld, wall, river and shown-discard sprite. Tile images are shared: two sprites that
// compose the same tile (same body, view, face and rate) use one image of the engine's pool of 300,
// counted by reference, so a full table (144 wall positions, four hands with melds and flowers,
// rivers of 25) stays well inside the pool. Freeing a sprite frees its display and drops its image's
// reference.
//
// Choices made for the tiles' look and the table's motion:
// - The 17 shaded palettes darken the tile palette by 1 - level x 0.2 / 8 (level 0 unshaded, level
//   16 at 60 %): the farther a tile, the darker, and the bottom wall (level 0) looks like the hand.
// - A lying face on a tile drawn below full size (rivers) is scaled with the tile: face place and
//   face size times the rate.
// - The shown discard lies face up in the straight view (8) at full size.
// - The wall's back marking draws the marked stacks through shaded copies of the mark palette.
// - Wall build style 3 slides each side in from its own screen edge over 8 frames.
// - Everything random here (wall build style and order, dice scatter and tumble) draws from the
//   table's own presentation stream (TableRandom), never the game's generator.
#pragma once

#include "engine/image.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/tile.h"

constexpr int kPaletteLevels = 17;

// The art of a play session: the action groups it loaded (-1 when missing: whatever draws from a
// missing group draws nothing) and the tile palettes.
struct TableArt {
    int mjGroup = -1;
    int playGroup = -1;
    int effectGroup = -1;
    int commonGroup = -1; // the main flow's common action group (the discard pointer, role names)
    const Palette *tilePalette = nullptr;
    Palette shaded[kPaletteLevels];
    Palette markShaded[kPaletteLevels];
};
extern TableArt g_tableArt;

// Pieces of a loaded action group, or null when the group is missing or lacks them (never fatal:
// whatever a missing file would show is left out).
struct ActionRecord;
const ActionRecord *GroupAction(int group, int n);
const Image *GroupImage(int group, int action, int picture);
const Palette *GroupPalette(int group, int n);
// Starts action `number` of `group` at (x, y): the new action, or -1 when the group lacks it (nothing
// shows). Releasing frees a live action and sets the handle to -1; running is true while it plays.
int GroupActionShow(int group, int number, int x, int y, int32_t priority, int endType, double rate = 1.0,
                    int mirror = 0);
void GroupActionRelease(int &action);
bool GroupActionRunning(int action);
// Plays table sound `n` of the session's table sound bank (nothing when it is missing).
void TableSound(int n, int loop = 0);

// The table's presentation stream (the game's formula on a state of its own).
void TableRandomSeed(uint32_t seed);
int TableRandom();

// After the tile file is loaded: the tile image pool and its share table start empty.
void TableSpritesInit();
// Frees every sprite this module made (the session ends).
void TableSpritesFree();

// The 17 shaded copies of a palette: level L darkens every colour to 1 - L x 0.2 / 8 of itself.
void ShadedPalettesMake(const Palette &from, Palette to[kPaletteLevels]);
// Rebuilds the 17 shaded palettes from the tile file's palette `index` (the tile-back palette).
void TilePalettesMake(int index);

// One seat's hand, meld and flower sprites rebuilt from its Seat record.
void HandRender(int seat);
inline void SeatRender(int seat) { HandRender(seat); }
// The same from another record of the seat (the deal shows the hands filling up).
void HandRenderFrom(int seat, const Seat &record);
void HandSpritesClear(int seat);
// Every seat's hand, flower, meld and river sprites and ready markers (each hand's end).
void HandSpritesFree();

// The wall: every stack of the rule set stands (resume) or is built with one of four styles (0-3).
void WallShowAll();
void WallBuild(int style);
void WallStackRemove(int position);
// Recolours the stacks from `from` up to (not including) `to` with shaded copies of palette `index`.
void WallBackMark(int from, int to, int index);
void WallFree();

// The discard lying in the middle, with its pointer.
void DiscardShow(int seat, Tile tile);
void DiscardHide();
// River tile `index` of the seat: flown from the shown discard (then removed), or laid at once.
void RiverAdd(int seat, int index);
void RiverTileShow(int seat, int index);

// The dice from a screen side (faces 1-6, count 1-3); remove frees them.
void DiceRoll(int side, int count, const int *faces, double zoom, bool remove);
// The hand title flies in; with corner set it gives way to the small corner title.
void HandTitleShow(bool corner);
void TitleCornerFree();
// The drawn wall tile flies to the seat on `side`.
void DrawFly(int position, int side);
// Plays table animation `animation` to its end, over the whole play (the table animations' layer).
void TableAnimPlay(int animation);
void WinHintShow(int seat);
void ReadyMarkerShow(int seat, bool concealed);
// The flower-replacement animation (shown until TableAnimHide).
void TableAnimShow(int animation);
void TableAnimHide();
// A seat's thinking bubble while its claim on a network discard is awaited.
void ThinkingShow(int seat, bool shown);
// The turn marker at a seat's panel, or hidden (seat -1).
void TurnMarkerShow(int seat);

// A tile sprite of the table's shared tile images at a place of the caller's (the result panel's large
// hand): the display + 1, 0 when nothing can be drawn; Release frees it and zeroes the handle.
struct TilePlace;
int TileSpriteAt(const TilePlace &place);
void TileSpriteRelease(int32_t &handle);

// Sprites in use, for tests: tile images referenced and displays held by the table.
int TableTileImagesInUse();
