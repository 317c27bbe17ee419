/*
 * Turns the layout's TilePlace values into engine displays and runs the table's timed animations.
 * A tile sprite composes its image through TileImageFor, which shares one image slot among every
 * display with an equal TileKey and counts references. s_displayTile maps each display back to its
 * slot, so TileSpriteFree releases the image with the display. Tile displays are stored in
 * TableScreen as display + 1, while Extras holds action handles that TableScreen has no field for.
 * TableSpritesInit must run before any sprite is made, and TilePalettesMake must run before shaded
 * palettes are used. The wall build, the draw and river flights, the dice and the title each
 * advance one frame per PlayWait(1).
 */
#include "mahjong/table_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/sound_manager.h"
#include "engine/sprite_effect.h"
#include "engine/tile_image.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/table_layout.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_view_screen.h"
#include "resources/layout.h"
#include "resources/table_layers.h"

// Art groups and palettes the sprites read; TilePalettesMake fills the tile palette and its shaded
// levels.
TableArt g_tableArt;

namespace {

namespace mj = layout::mj;

namespace lp = layout::play;

namespace tl = layout::table_layer;

// The shown discard by side.
constexpr layout::Point kDiscardPoint[4] = {{372, 392}, {620, 255}, {370, 192}, {115, 272}};
// The concealed-ready marker by side, at the base layer of that seat's row.
constexpr int kConcealedReadyLayer[4] = {tl::kBottomRow, tl::kRightConcealedReady, tl::kTopRow, tl::kSideRow};
// RiverAdd draws frames 0-5 of a discard's flight, then sets the exact place, so the tile never
// stops one step short.
constexpr int kRiverFlightFrames = 6;

// State of the table's own linear congruential generator; until TableRandomSeed is called, the
// sequence from 1 is fixed.
uint32_t s_tableRandom = 1;

// ---- Shared tile images ----

struct TileKey {
    // Every input that changes a composed image; equal keys share one image slot, so anything
    // added to MjImgMake's inputs must be added here and to operator==.
    TileImageSet set;
    TileFaceSet face;
    // faceWidth and faceHeight stay 0 unless KeyOf scales a lying face.
    int view, kind, faceX, faceY, faceWidth, faceHeight;
    // Compared exactly with ==, so two places share an image only when their rate and slant are
    // the same double.
    double rate, slant;
    bool operator==(const TileKey &o) const {
        return set == o.set && face == o.face && view == o.view && kind == o.kind && faceX == o.faceX &&
               faceY == o.faceY && faceWidth == o.faceWidth && faceHeight == o.faceHeight && rate == o.rate &&
               slant == o.slant;
    }
};

// The index in s_share is the g_mjImgs slot; refs 0 marks the key as stale, and a stale key is
// never matched.
struct TileShare {
    TileKey key;
    int refs = 0;
};
TileShare s_share[kMjImgCount];
// The tile image slot of each display the table made (-1 none).
int s_displayTile[kDisplayCount];

// nullptr when the tile group, the action or the picture is missing.
const Image *Picture(int action, int picture) { return GroupImage(g_tableArt.mjGroup, action, picture); }

// View sets index by p.view, side backs are fixed pictures, and whole side tiles index by kind;
// kind -1 or a missing picture gives nullptr, and TileImageFor then draws nothing.
const Image *BodyOf(const TilePlace &p) {
    switch (p.set) {
    case TileImageSet::kUprightBody:
        return Picture(mj::kUprightBodies, p.view);
    case TileImageSet::kLyingFaceUp:
        return Picture(mj::kLyingBodies, p.view);
    case TileImageSet::kLyingFaceDown:
        return Picture(mj::kLyingBackBodies, p.view);
    case TileImageSet::kTopBack:
        return Picture(mj::kTopBacks, p.view);
    case TileImageSet::kSideBack:
        return Picture(mj::kSideBacks, mj::kSideUprightBack);
    case TileImageSet::kSideLyingBack:
        return Picture(mj::kSideBacks, mj::kSideLyingBack);
    case TileImageSet::kRightWhole:
        return Picture(mj::kRightLyingTiles, p.kind);
    case TileImageSet::kLeftWhole:
        return Picture(mj::kLeftLyingTiles, p.kind);
    case TileImageSet::kNone:
        break;
    }
    return nullptr;
}

// Indexed by kind; kNone, or kind -1 (rejected by GroupImage), gives nullptr, and the body is
// composed without a face.
const Image *FaceOf(const TilePlace &p) {
    switch (p.face) {
    case TileFaceSet::kUpright:
        return Picture(mj::kUprightFaces, p.kind);
    case TileFaceSet::kLying:
        return Picture(mj::kLyingFaces, p.kind);
    case TileFaceSet::kSmall:
        return Picture(mj::kSmallFaces, p.kind);
    case TileFaceSet::kNone:
        break;
    }
    return nullptr;
}

TileKey KeyOf(const TilePlace &p) {
    TileKey k{p.set, p.face, p.view, p.kind, p.faceX, p.faceY, 0, 0, p.rate, p.slant};
    // Example: at rate 0.5, a face offset of 17 becomes 8; the width and height are truncated but
    // kept at least 1, so a tiny tile still gets a face.
    if (p.face == TileFaceSet::kLying && p.rate != 1.0) {
        // A lying face on a smaller tile shrinks with it.
        k.faceX = static_cast<int>(p.faceX * p.rate);
        k.faceY = static_cast<int>(p.faceY * p.rate);
        k.faceWidth = std::max(1, static_cast<int>(mj::kLyingFaceWidth * p.rate));
        k.faceHeight = std::max(1, static_cast<int>(mj::kLyingFaceHeight * p.rate));
    }
    // Without a face, offsets and slant do not change the image, so zeroing them lets faceless
    // places that differ only there share a slot.
    if (p.face == TileFaceSet::kNone) k.faceX = k.faceY = 0, k.slant = 0;
    return k;
}

// A tile image composed for the place (shared with every sprite of the same tile); -1 when the tile
// file lacks the pictures or the pool is full.
int TileImageFor(const TilePlace &p) {
    // A live slot with the same key gains a reference instead of a new image.
    const TileKey key = KeyOf(p);
    for (int i = 0; i < kMjImgCount; ++i)
        if (s_share[i].refs > 0 && s_share[i].key == key) {
            ++s_share[i].refs;
            return i;
        }
    // The body is checked before a slot is taken, so a missing picture uses up no slot.
    const Image *body = BodyOf(p);
    if (body == nullptr) return -1;
    int slot = -1;
    // A free slot is found through the engine's used flag, not through refs.
    for (int i = 0; i < kMjImgCount; ++i)
        if (g_mjImgs[i].used == 0) {
            slot = i;
            break;
        }
    if (slot < 0) return -1;
    // Marked used before MjImgMake, so the slot is claimed even if composing reads the pool.
    g_mjImgs[slot].used = 1;
    const Image *face = FaceOf(p);
    // Face sizes are passed only with a face; 0 otherwise.
    MjImgMake(slot, key.rate, body, face, key.faceX, key.faceY, key.slant, face ? key.faceWidth : 0,
              face ? key.faceHeight : 0);
    // The key and one reference are recorded at the same index as the engine slot.
    s_share[slot].key = key;
    s_share[slot].refs = 1;
    return slot;
}

// Out of range or unreferenced slots are ignored, so releasing -1 twice is harmless; the last
// reference frees the engine image.
void TileImageRelease(int slot) {
    if (slot < 0 || slot >= kMjImgCount || s_share[slot].refs <= 0) return;
    if (--s_share[slot].refs == 0) MjImgFree(slot);
}

// Any level outside 0 to kPaletteLevels - 1, such as kOwnPalette, gives the tile palette itself;
// marked picks the copies WallBackMark builds.
const Palette *LevelPalette(int level, bool marked = false) {
    if (level < 0 || level >= kPaletteLevels) return g_tableArt.tilePalette;
    return marked ? &g_tableArt.markShaded[level] : &g_tableArt.shaded[level];
}

// A display of the composed tile at its place; returns display + 1, 0 when nothing can be drawn.
int TileSpriteMake(const TilePlace &p, bool marked = false) {
    // Nothing is drawn for kNone, a missing picture or a full pool; 0 then means no display.
    if (!p.Shown()) return 0;
    const int slot = TileImageFor(p);
    if (slot < 0) return 0;
    const int d = DisplayUse();
    // Recorded so TileSpriteFree can release this display's image.
    s_displayTile[d] = slot;
    // Drawn at display rate 1.0 because the image is already composed at p.rate; mirrored places
    // add the mirror flag to the key flag.
    DisplayActive(d, p.x, p.y, g_mjImgs[slot].image, kDrawKey | (p.mirrored ? kDrawMirror : 0u), p.priority,
                  LevelPalette(p.paletteLevel, marked), 1.0, 0);
    return d + 1;
}

void TileSpriteFree(int32_t &handle) {
    // 0, negative and too-large handles are only reset to 0.
    if (handle <= 0 || handle > kDisplayCount) {
        handle = 0;
        return;
    }
    const int d = handle - 1;
    DisplayFree(d);
    // The display is freed first, then its image reference, and the mapping is set to -1 so a
    // reused display cannot release a stale slot.
    TileImageRelease(s_displayTile[d]);
    s_displayTile[d] = -1;
    handle = 0;
}

int SideOf(int seat) { return ScreenSide(seat, g_play.localSeat); }

// A negative base means no sound set is loaded, and nothing is stopped.
void TableSoundStop(int n) {
    if (g_tableScreen.tableSoundBase >= 0) SoundStop(g_tableScreen.tableSoundBase + n);
}

// The sprites of this module that SeatScreen and TableScreen have no field for.
struct Extras {
    // The pointer over the shown discard.
    int pointer = -1;
    int dice[3] = {-1, -1, -1};
    int title[4] = {-1, -1, -1, -1};
    int cornerTitle = -1;
    int anim = -1;
    int winHint = -1;
    int turnMarker = -1;
    int thinking[kSeats] = {-1, -1, -1, -1};
    int ready[kSeats] = {-1, -1, -1, -1};
    int concealedReady[kSeats] = {-1, -1, -1, -1};
};
Extras s_extras;

} // namespace

// nullptr for an unloaded group or an action number out of range.
const ActionRecord *GroupAction(int group, int n) {
    if (!ActionGroupLoaded(group) || n < 0 || n >= g_actionGroups[group].actionCount) return nullptr;
    return g_actionGroups[group].actions[n];
}

const Image *GroupImage(int group, int action, int picture) {
    const ActionRecord *a = GroupAction(group, action);
    if (a == nullptr || picture < 0 || picture >= a->pictureCount) return nullptr;
    // The picture record gives the image's index in the group's image list.
    return g_actionGroups[group].images[a->pictures[picture].image];
}

const Palette *GroupPalette(int group, int n) {
    if (!ActionGroupLoaded(group) || n < 0 || n >= g_actionGroups[group].paletteCount) return nullptr;
    return g_actionGroups[group].palettes[n];
}

// Returns -1 without taking an action when the group lacks the action; callers keep -1 as none.
int GroupActionShow(int group, int number, int x, int y, int32_t priority, int endType, double rate, int mirror) {
    if (GroupAction(group, number) == nullptr) return -1;
    const int a = ActionUse();
    ActionActive(a, x, y, group, number, mirror, priority, endType, rate, 0);
    return a;
}

// Frees only an action that is still in use, and always leaves -1, so repeated releases are
// harmless.
void GroupActionRelease(int &action) {
    if (action >= 0 && action < kActionCount && g_actions[action].state != kActionFree) ActionFree(action);
    action = -1;
}

// False for -1 and out-of-range handles.
bool GroupActionRunning(int action) {
    return action >= 0 && action < kActionCount && g_actions[action].state == kActionActive;
}

void TableSound(int n, int loop) {
    if (g_tableScreen.tableSoundBase >= 0) SoundPlay(g_tableScreen.tableSoundBase + n, loop);
}

// Each channel of the 5-5-5 colour is scaled by 1 - level x 0.025 and truncated: level 8 scales by
// 0.8, so red 31 becomes 24.
void ShadedPalettesMake(const Palette &from, Palette to[kPaletteLevels]) {
    for (int level = 0; level < kPaletteLevels; ++level) {
        const double f = 1.0 - level * 0.2 / 8.0;
        for (int i = 0; i < 256; ++i) {
            const Colour c = from.entry[i];
            const int r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
            to[level].entry[i] = static_cast<Colour>((static_cast<int>(r * f) << 10) | (static_cast<int>(g * f) << 5) |
                                                     static_cast<int>(b * f));
        }
    }
}

void TableRandomSeed(uint32_t seed) { s_tableRandom = seed; }

// Keeps bits 16-30, so values run 0-32767; from seed 1 the first value is 41.
int TableRandom() {
    s_tableRandom = s_tableRandom * 214013u + 2531011u;
    return static_cast<int>((s_tableRandom >> 16) & 0x7FFF);
}

// Forgets every shared image and display mapping without freeing engine objects; it must come
// before any tile sprite is made.
void TableSpritesInit() {
    for (TileShare &s : s_share)
        s = TileShare{};
    std::fill(std::begin(s_displayTile), std::end(s_displayTile), -1);
    s_extras = Extras{};
}

void TableSpritesFree() {
    HandSpritesFree();
    WallFree();
    DiscardHide();
    // With remove true, DiceRoll only releases the dice.
    DiceRoll(0, 0, nullptr, 1.0, true);
    for (int &a : s_extras.title)
        GroupActionRelease(a);
    TitleCornerFree();
    TableAnimHide();
    GroupActionRelease(s_extras.winHint);
    GroupActionRelease(s_extras.turnMarker);
    for (int &a : s_extras.thinking)
        GroupActionRelease(a);
}

// Counts image slots with at least one reference; equal tiles count once.
int TableTileImagesInUse() {
    int n = 0;
    for (const TileShare &s : s_share)
        n += s.refs > 0;
    return n;
}

void TilePalettesMake(int index) {
    const Palette *base = GroupPalette(g_tableArt.mjGroup, index);
    // Falls back to palette 0; if neither exists, nothing changes.
    if (base == nullptr) base = GroupPalette(g_tableArt.mjGroup, 0);
    if (base == nullptr) return;
    g_tableArt.tilePalette = base;
    // Shaded copies are rebuilt and every composed image is repainted with the new base.
    ShadedPalettesMake(*base, g_tableArt.shaded);
    MjImgSetPaletteAll(base);
}

// ---- Hands ----

void HandSpritesClear(int seat) {
    // SeatMod lets any seat number index the four seats.
    SeatScreen &s = g_tableScreen.seats[SeatMod(seat)];
    for (int32_t &h : s.handSprites)
        TileSpriteFree(h);
    for (int32_t &h : s.flowerSprites)
        TileSpriteFree(h);
    for (int32_t &h : s.meldSprites)
        TileSpriteFree(h);
    // Meld sprites are appended, so the count restarts at 0 for the next redraw.
    s.meldSpriteCount = 0;
}

void HandRender(int seat) { HandRenderFrom(seat, g_seats[SeatMod(seat)]); }

// Redraws a seat from any Seat record; sprites are made in SeatTilePlaces order, so a later
// display of equal priority lies on top.
void HandRenderFrom(int seat, const Seat &record) {
    seat = SeatMod(seat);
    HandSpritesClear(seat);
    SeatTile tiles[kSeatTilesMax];
    const int n = SeatTilePlaces(SideOf(seat), record, tiles);
    SeatScreen &s = g_tableScreen.seats[seat];
    for (int i = 0; i < n; ++i) {
        const SeatTile &t = tiles[i];
        switch (t.role) {
        case SeatTileRole::kHand:
            if (t.slot >= 0 && t.slot < kHandSlots) s.handSprites[t.slot] = TileSpriteMake(t.place);
            break;
        case SeatTileRole::kFlower:
            // Flowers are drawn only under the Taiwan rules.
            if (g_play.ruleSet == kRuleTaiwan && t.slot >= 0 && t.slot < kFlowerSlots)
                s.flowerSprites[t.slot] = TileSpriteMake(t.place);
            break;
        case SeatTileRole::kMeld:
        case SeatTileRole::kKongFourth:
            // The meld sprites fill in drawing order up to 20; an index here does not name a meld
            // slot.
            if (s.meldSpriteCount < kMeldTileSprites) s.meldSprites[s.meldSpriteCount++] = TileSpriteMake(t.place);
            break;
        }
    }
}

// Also frees each seat's river displays and both ready markers.
void HandSpritesFree() {
    for (int seat = 0; seat < kSeats; ++seat) {
        HandSpritesClear(seat);
        SeatScreen &s = g_tableScreen.seats[seat];
        for (int i = 0; i < kRiverSlots; ++i)
            TileSpriteFree(s.riverDisplays[i]);
        GroupActionRelease(s_extras.ready[seat]);
        GroupActionRelease(s_extras.concealedReady[seat]);
        s.readyMarker = s.concealedReadyMarker = 0;
    }
}

// Replaces any earlier marker of the same kind; the picture is chosen by the seat's screen side.
void ReadyMarkerShow(int seat, bool concealed) {
    seat = SeatMod(seat);
    const int side = SideOf(seat);
    int &a = concealed ? s_extras.concealedReady[seat] : s_extras.ready[seat];
    GroupActionRelease(a);
    a = GroupActionShow(g_tableArt.playGroup, (concealed ? lp::kConcealedReadyFirst : lp::kReadyMarkFirst) + side,
                        lp::kReadyPoint[side].x, lp::kReadyPoint[side].y,
                        concealed ? kConcealedReadyLayer[side] : tl::kReadyMarks, kEndLoop, 1.0);
    (concealed ? g_tableScreen.seats[seat].concealedReadyMarker : g_tableScreen.seats[seat].readyMarker) = a + 1;
}

// ---- The wall ----

namespace {

int WallCount() { return WallSize(g_play.ruleSet); }

// Remakes one wall position at its layout place, shifted by (dx, dy) for the build animations.
void WallStackMake(int position, int dx = 0, int dy = 0) {
    int32_t &h = g_tableScreen.wallDisplays[position];
    TileSpriteFree(h);
    TilePlace p = WallPlace(g_play.ruleSet, position);
    p.x += dx;
    p.y += dy;
    h = TileSpriteMake(p);
}

} // namespace

void WallFree() {
    for (int32_t &h : g_tableScreen.wallDisplays)
        TileSpriteFree(h);
}

void WallShowAll() {
    WallFree();
    for (int p = 0; p < WallCount(); ++p)
        WallStackMake(p);
}

// style & 3 picks the animation: 0 in order, 1 shuffled, 2 dropped, 3 slid in by side.
void WallBuild(int style) {
    WallFree();
    const int count = WallCount();
    const int perSide = WallTilesPerSide(g_play.ruleSet);
    switch (style & 3) {
    case 0:
    case 1: {
        // Stacks appear one by one, in wall order or in a random order, four stacks a frame.
        int stacks[kWallPositions / 2];
        // Positions come in pairs of one stack: 144 positions make 72 stacks and 18 frames at four
        // stacks a frame.
        const int n = count / 2;
        for (int i = 0; i < n; ++i)
            stacks[i] = i;
        if ((style & 3) == 1) {
            // A Fisher-Yates shuffle driven by TableRandom, so a seeded table builds in the same
            // order.
            for (int i = n - 1; i > 0; --i)
                std::swap(stacks[i], stacks[TableRandom() % (i + 1)]);
        }
        // Started with loop value 1 and stopped after the last stack.
        TableSound(layout::table_sound::kClack, 1);
        for (int i = 0; i < n; ++i) {
            WallStackMake(2 * stacks[i]);
            WallStackMake(2 * stacks[i] + 1);
            if (i % 4 == 3) PlayWait(1);
        }
        TableSoundStop(layout::table_sound::kClack);
        break;
    }
    case 2: {
        // Every stack 180 pixels too high, dropping 18 pixels a frame.
        for (int p = 0; p < count; ++p)
            WallStackMake(p, 0, -180);
        // 10 frames of 18 pixels undo the 180-pixel lift exactly.
        for (int f = 0; f < 10; ++f) {
            for (int p = 0; p < count; ++p)
                if (g_tableScreen.wallDisplays[p] > 0) DisplayMoveXY(g_tableScreen.wallDisplays[p] - 1, 0, 18);
            PlayWait(1);
        }
        CommonSoundPlay(CommonSound::kThud);
        ScreenEffect(1);
        break;
    }
    default: {
        // Each side slides in from its own screen edge (bottom, left, top, right), one after another.
        constexpr int kFrames = 8;
        // Start offsets: the bottom comes from 200 pixels below, the other sides from 260 pixels
        // off.
        const int from[4][2] = {{0, 200}, {-260, 0}, {0, -260}, {260, 0}};
        for (int side = 0; side < 4; ++side) {
            for (int p = side * perSide; p < (side + 1) * perSide; ++p)
                WallStackMake(p, from[side][0], from[side][1]);
            for (int f = 0; f < kFrames; ++f) {
                // Steps are truncated: 260 / 8 = 32 moves only 256 in 8 frames, 4 pixels short,
                // while 200 / 8 = 25 is exact.
                for (int p = side * perSide; p < (side + 1) * perSide; ++p)
                    if (g_tableScreen.wallDisplays[p] > 0)
                        DisplayMoveXY(g_tableScreen.wallDisplays[p] - 1, -from[side][0] / kFrames,
                                      -from[side][1] / kFrames);
                PlayWait(1);
            }
            // Remaking the side's stacks at their true places removes the truncation gap.
            for (int p = side * perSide; p < (side + 1) * perSide; ++p)
                WallStackMake(p);
        }
        break;
    }
    }
}

void WallStackRemove(int position) {
    // Positions outside the wall array are ignored.
    if (position < 0 || position >= kWallPositions) return;
    TileSpriteFree(g_tableScreen.wallDisplays[position]);
}

// Builds the marked shades from group palette index, then repaints positions from `from` up to but
// not including `to`, wrapping; equal ends mark nothing.
void WallBackMark(int from, int to, int index) {
    const int count = WallCount();
    if (count <= 0 || g_tableArt.mjGroup < 0) return;
    const Palette *mark = GroupPalette(g_tableArt.mjGroup, index);
    if (mark == nullptr) return;
    ShadedPalettesMake(*mark, g_tableArt.markShaded);
    // True modulo: with 144 positions, -1 becomes 143.
    from = ((from % count) + count) % count;
    to = ((to % count) + count) % count;
    // n bounds the walk to one lap of the wall.
    for (int p = from, n = 0; p != to && n < count; p = (p + 1) % count, ++n) {
        const int32_t h = g_tableScreen.wallDisplays[p];
        if (h <= 0) continue;
        const TilePlace place = WallPlace(g_play.ruleSet, p);
        // Each stack keeps its own shade level, now taken from the marked copies.
        DisplayPalette(h - 1, LevelPalette(place.paletteLevel, true));
    }
}

// The wall display itself flies and stays at the target, still held in wallDisplays.
void DrawFly(int position, int side) {
    if (position < 0 || position >= kWallPositions) return;
    const int32_t h = g_tableScreen.wallDisplays[position];
    if (h <= 0) return;
    const int d = h - 1;
    const TilePlace place = WallPlace(g_play.ruleSet, position);
    // Raised above the table for the flight.
    DisplayPriority(d, tl::kFlights);
    const FlightTarget start{place.x, place.y, place.rate};
    const FlightTarget target = DrawFlightTarget(g_play.ruleSet, position, side);
    for (int f = 1; f <= kDrawFlightFrames; ++f) {
        const FlightTarget at = DrawFlightFrame(start, target, f);
        DisplayXY(d, at.x, at.y);
        // The image is composed at place.rate, so the display rate is relative: a 0.5 stack flying
        // to rate 1.0 ends at display rate 2.0.
        DisplayRate(d, place.rate > 0 ? at.rate / place.rate : 1.0);
        PlayWait(1);
    }
}

// ---- The shown discard and the rivers ----

void DiscardShow(int seat, Tile tile) {
    // Only one shown discard exists at a time.
    DiscardHide();
    const int side = SideOf(seat);
    TilePlace p;
    p.set = TileImageSet::kLyingFaceUp;
    // View 8 has lying slant 0, so the face is pasted straight.
    p.view = 8;
    // Damaged tiles get kind -1 and show a lying body without a face.
    p.kind = IsPlayingTile(tile) || IsFlowerTile(tile) ? TileToIndex(tile) : -1;
    if (p.kind >= 0) {
        p.face = TileFaceSet::kLying;
        p.faceX = kViewRows[8].lyingFaceX;
        p.faceY = mj::kLyingFaceY;
        p.slant = kViewRows[8].lyingSlant;
    }
    p.x = kDiscardPoint[side].x;
    p.y = kDiscardPoint[side].y;
    p.priority = tl::kShownDiscard;
    g_tableScreen.shownDiscard = TileSpriteMake(p);
    namespace lc = layout::common;
    // The pointer stands at a fixed offset from the discard, on the same layer.
    s_extras.pointer =
        GroupActionShow(g_tableArt.commonGroup, lc::kDiscardPointer, p.x + lc::kDiscardPointerAt.x,
                        p.y + lc::kDiscardPointerAt.y, tl::kShownDiscard, kEndLoop, lc::kDiscardPointerRate);
}

void DiscardHide() {
    TileSpriteFree(g_tableScreen.shownDiscard);
    GroupActionRelease(s_extras.pointer);
}

// Redraws one river tile at its place, without a flight.
void RiverTileShow(int seat, int index) {
    seat = SeatMod(seat);
    // Indices outside the river slots are ignored.
    if (index < 0 || index >= kRiverSlots) return;
    SeatScreen &s = g_tableScreen.seats[seat];
    TileSpriteFree(s.riverDisplays[index]);
    s.riverDisplays[index] = TileSpriteMake(RiverPlace(SideOf(seat), index, g_seats[seat].river[index]));
}

void RiverAdd(int seat, int index) {
    seat = SeatMod(seat);
    if (index < 0 || index >= kRiverSlots) return;
    const int32_t shown = g_tableScreen.shownDiscard;
    int x0 = 0, y0 = 0;
    double z0 = 1.0;
    // The flight starts from the shown discard; without one, the tile just appears.
    if (shown > 0) {
        DisplayGetXY(shown - 1, &x0, &y0);
        z0 = DisplayGetRate(shown - 1);
    }
    const TilePlace place = RiverPlace(SideOf(seat), index, g_seats[seat].river[index]);
    SeatScreen &s = g_tableScreen.seats[seat];
    TileSpriteFree(s.riverDisplays[index]);
    s.riverDisplays[index] = TileSpriteMake(place);
    const int32_t h = s.riverDisplays[index];
    if (h > 0 && shown > 0) {
        // Fly from the shown discard (drawn at full size) to the place, in equal steps.
        const int d = h - 1;
        // The image is composed at place.rate, so z0 / place.rate starts it at the discard's size:
        // 1.0 / 0.48 is about 2.08.
        const double r0 = z0 / place.rate, r1 = 1.0;
        DisplayPriority(d, tl::kFlights);
        for (int f = 0; f < kRiverFlightFrames; ++f) {
            // Frames 0-5 never reach the end; the exact place and rate follow the loop.
            const int x = x0 + (place.x - x0) * f / kRiverFlightFrames;
            const int y = y0 + (place.y - y0) * f / kRiverFlightFrames;
            DisplayXY(d, x, y);
            DisplayRate(d, r0 + (r1 - r0) * f / kRiverFlightFrames);
            PlayWait(1);
        }
        DisplayXY(d, place.x, place.y);
        DisplayRate(d, 1.0);
        // The layered priority comes back only after landing, so the flight stays above other
        // tiles.
        DisplayPriority(d, place.priority);
    }
    TableSound(layout::table_sound::kClack);
    // The shown discard goes only once the river tile has landed.
    DiscardHide();
}

// ---- Dice, title, animations ----

void DiceRoll(int side, int count, const int *faces, double zoom, bool remove) {
    // Earlier dice are always released; remove or null faces stops there.
    for (int &a : s_extras.dice)
        GroupActionRelease(a);
    if (remove || faces == nullptr) return;
    side = SeatMod(side);
    // At most three dice, matching the landing points.
    count = std::clamp(count, 0, 3);
    int sx[3], sy[3], lx[3], ly[3], tumble[3];
    for (int i = 0; i < count; ++i) {
        // The random calls come in a fixed order, so a seeded table rolls the same way.
        sx[i] = kDiceStart[side].x + TableRandom() % kDiceStartSpread;
        sy[i] = kDiceStart[side].y + TableRandom() % kDiceStartSpread;
        lx[i] = kDiceLanding[i].x + TableRandom() % kDiceLandingSpread;
        ly[i] = kDiceLanding[i].y + TableRandom() % kDiceLandingSpread;
        tumble[i] = TableRandom() % kDiceTumbleFrames;
        s_extras.dice[i] =
            GroupActionShow(g_tableArt.playGroup, lp::kDieTumbling, sx[i], sy[i], tl::kFlights, kEndLoop, 4 * zoom);
    }
    TableSound(layout::table_sound::kDice);
    // Step 8 lands each die exactly on its landing point.
    for (int step = 1; step <= kDiceSteps; ++step) {
        for (int i = 0; i < count; ++i)
            if (s_extras.dice[i] >= 0)
                ActionSetXY(s_extras.dice[i], sx[i] + (lx[i] - sx[i]) * step / kDiceSteps,
                            sy[i] + (ly[i] - sy[i]) * step / kDiceSteps);
        PlayWait(1);
    }
    // Each die settles on its own random frame 0-29; the wait lasts until the latest one.
    const int longest = count > 0 ? *std::max_element(tumble, tumble + count) : 0;
    for (int f = 0; f <= longest; ++f) {
        for (int i = 0; i < count; ++i)
            if (f == tumble[i] && s_extras.dice[i] >= 0)
                ActionChangeAction(s_extras.dice[i], g_tableArt.playGroup,
                                   kDiceFacePicture + std::clamp(faces[i], 1, 6));
        PlayWait(1);
    }
}

void HandTitleShow(bool corner) {
    // Story mode shows no hand title.
    if (g_play.mode == kModeStory) return;
    for (int &a : s_extras.title)
        GroupActionRelease(a);
    if (corner) {
        TitleCornerFree();
        // The small title is one picture of the corner title action: 4 x round + hand number.
        const int picture = std::clamp(4 * (g_play.round % 4) + g_play.dealerPasses % 4, 0, 15);
        const ActionRecord *rec = GroupAction(g_tableArt.playGroup, lp::kCornerTitle);
        if (rec != nullptr && picture < rec->pictureCount) {
            const ActionPicture &pic = rec->pictures[picture];
            const int d = DisplayUse();
            // The picture's offsets are subtracted so its anchor lands on the corner point.
            DisplayActive(d, kTitleCorner.x - pic.xOffset, kTitleCorner.y - pic.yOffset,
                          GroupImage(g_tableArt.playGroup, lp::kCornerTitle, picture), kDrawKey, tl::kCornerTitle,
                          GroupPalette(g_tableArt.playGroup, lp::kPaletteGold), 1.0, 0);
            // A raw display index, not + 1; TitleCornerFree frees it.
            s_extras.cornerTitle = d;
        }
        return;
    }
    if (g_tableScreen.voiceSetBase >= 0)
        SoundPlay(g_tableScreen.voiceSetBase + HandTitleVoice(g_play.round, g_play.dealerPasses % 4), 0);
    const auto pictures = HandTitlePictures(g_play.round % 4, g_play.dealerPasses % 4);
    for (int i = 0; i < 4; ++i) {
        // Frame 0 starts each picture off screen at x 900.
        const TitleFrame f = HandTitleFrame(i, 0);
        s_extras.title[i] =
            GroupActionShow(g_tableArt.playGroup, pictures[i], f.x, f.y, tl::kHandTitle, kEndHold, f.zoom);
    }
    for (int frame = 1; frame <= kTitleFrames; ++frame) {
        for (int i = 0; i < 4; ++i) {
            if (s_extras.title[i] < 0) continue;
            const TitleFrame f = HandTitleFrame(i, frame);
            // The zoom first: the place puts the picture's centre at (x, y) at the picture's zoom.
            ActionRate(s_extras.title[i], f.zoom);
            ActionSetXY(s_extras.title[i], f.x, f.y);
        }
        PlayWait(1);
    }
}

void TitleCornerFree() {
    // Does nothing in story mode, matching HandTitleShow.
    if (g_play.mode == kModeStory) return;
    if (s_extras.cornerTitle >= 0) DisplayFree(s_extras.cornerTitle);
    s_extras.cornerTitle = -1;
}

void TableAnimShow(int animation) {
    TableAnimHide();
    // Centred at (400, 300) and held until TableAnimHide.
    s_extras.anim = GroupActionShow(g_tableArt.playGroup, animation, 400, 300, tl::kTableAnimation, kEndHold, 1.0);
}

void TableAnimHide() { GroupActionRelease(s_extras.anim); }

void TableAnimPlay(int animation) {
    // Hidden at its end and freed here: a freed handle could meanwhile name another sprite.
    int a = GroupActionShow(g_tableArt.playGroup, animation, 400, 300, tl::kTableAnimation, kEndHide, 1.0);
    // Bounded: a looping script would otherwise hold the table for ever.
    for (int n = 0; n < 600 && GroupActionRunning(a) && TableViewInPlay(); ++n)
        PlayWait(1);
    GroupActionRelease(a);
}

// Drawn at the claim word point of the seat's side.
void WinHintShow(int seat) {
    const int side = SideOf(seat);
    GroupActionRelease(s_extras.winHint);
    s_extras.winHint = GroupActionShow(g_tableArt.playGroup, lp::kWinHint, kClaimWordPoints[side].x,
                                       kClaimWordPoints[side].y, tl::kWinHint, kEndHide, 1.0);
}

void TurnMarkerShow(int seat) {
    GroupActionRelease(s_extras.turnMarker);
    // A negative seat only removes the marker.
    if (seat < 0) return;
    const int side = SideOf(seat);
    s_extras.turnMarker = GroupActionShow(g_tableArt.playGroup, lp::kTurnMarker, lp::kPanelOrigin[side].x,
                                          lp::kPanelOrigin[side].y, tl::kTurnMarker, kEndLoop, 1.0);
}

// shown false only removes the seat's thinking sprite.
void ThinkingShow(int seat, bool shown) {
    seat = SeatMod(seat);
    GroupActionRelease(s_extras.thinking[seat]);
    if (!shown) return;
    const int side = SideOf(seat);
    s_extras.thinking[seat] = GroupActionShow(g_tableArt.effectGroup, layout::effect::kThinkingFirst + side,
                                              layout::effect::kThinkingPoint[side].x,
                                              layout::effect::kThinkingPoint[side].y, tl::kThinking, kEndLoop, 1.0);
}

// Public form of TileSpriteMake: returns display + 1, or 0 when nothing is drawn.
int TileSpriteAt(const TilePlace &place) { return TileSpriteMake(place); }

// Frees the display and its image reference and sets the handle to 0.
void TileSpriteRelease(int32_t &handle) { TileSpriteFree(handle); }
