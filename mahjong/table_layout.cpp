/*
 * Works out where and how each tile of the table is drawn: hand slots, meld tiles, kongs' fourth
 * tiles, flowers, the wall, the river, a drawn tile's flight and the title picture's slide. Each
 * placer folds the side through SeatMod into 0 bottom, 1 right, 2 top, 3 left, fills a TilePlace
 * (image set, tile kind, face, position, scale rate, layer priority, palette level, mirroring),
 * and returns an empty TilePlace when nothing should be drawn. The low-level helpers Lying,
 * TopLying and SideTile build the tile body and face, and the public placers then set the position
 * and layer. SeatTilePlaces gathers one seat's placements by calling the hand, flower, meld and
 * kong placers in turn.
 */
#include "mahjong/table_layout.h"

#include <algorithm>

#include "resources/table_layers.h"

namespace {

namespace tl = layout::table_layer;

// Side numbers after SeatMod; WallPlace's plain "case 2" is the top and relies on kSideTop being
// 2.
constexpr int kSideBottom = 0;
constexpr int kSideRight = 1;
constexpr int kSideTop = 2;
constexpr int kSideLeft = 3;

// The top side's tiles are all drawn at 0.45 scale on palette level 15, and its faces sit at these
// small y offsets.
constexpr double kTopRate = 0.45;
constexpr int kTopPalette = 15;
constexpr int kUprightFaceY = 26;
constexpr int kLyingFaceY = 4;
constexpr int kTopFaceY = 2;

// Neither a tile nor an empty slot: what a chow whose run leaves its suit shows.
constexpr Tile kBadTile = 0xFF00;

// Only playing and flower tiles get a kind; kBadTile and other values give -1, which leaves a
// lying body without a face, or no tile at all in SideTile.
int KindOf(Tile tile) { return IsPlayingTile(tile) || IsFlowerTile(tile) ? TileToIndex(tile) : -1; }

// A lying tile with the face-up body and lying face of the view, or the face-down body for a back.
TilePlace Lying(int view, Tile tile) {
    // kNoTile becomes a face-down body; any other tile is face-up, and gets face fields only when
    // KindOf finds a kind.
    TilePlace p;
    p.view = view;
    if (tile == kNoTile) {
        p.set = TileImageSet::kLyingFaceDown;
        return p;
    }
    p.set = TileImageSet::kLyingFaceUp;
    p.kind = KindOf(tile);
    if (p.kind >= 0) {
        p.face = TileFaceSet::kLying;
        p.faceX = kViewRows[view].lyingFaceX;
        p.faceY = kLyingFaceY;
        p.slant = kViewRows[view].lyingSlant;
    }
    return p;
}

// The top side's lying tile: small faces at a face x scaled with the tile.
TilePlace TopLying(int view, Tile tile) {
    // Keeps Lying's body and swaps in the small face, with the face x scaled by the same rate as
    // the tile, e.g. a lyingFaceX of 20 gives 9.
    TilePlace p = Lying(view, tile);
    p.rate = kTopRate;
    p.paletteLevel = kTopPalette;
    if (p.face != TileFaceSet::kNone) {
        p.face = TileFaceSet::kSmall;
        p.faceX = static_cast<int>(kTopRate * kViewRows[view].lyingFaceX);
        p.faceY = kTopFaceY;
    }
    return p;
}

// A tile at a left or right record (or row place): an upright back, a face-down back (tile kNoTile) or
// the side's whole face-up tile. The right side mirrors the place, and its backs.
TilePlace SideTile(int side, const SideRecord &r, Tile tile, bool upright, int bodyWidth) {
    // Upright wins over the tile value, so an upright slot always shows a back; a face-up tile
    // with no kind returns an empty place.
    TilePlace p;
    p.rate = r.rate;
    p.y = r.y;
    if (upright) {
        p.set = TileImageSet::kSideBack;
    } else if (tile == kNoTile) {
        p.set = TileImageSet::kSideLyingBack;
    } else {
        p.kind = KindOf(tile);
        if (p.kind < 0) return TilePlace{};
        p.set = side == kSideRight ? TileImageSet::kRightWhole : TileImageSet::kLeftWhole;
    }
    // The right side measures from the screen's right edge, so its x is kScreenWidth minus the
    // record's x minus the scaled body width.
    if (side == kSideRight) {
        p.x = kScreenWidth - r.x - TileImageWidth(r.rate, bodyWidth);
        p.mirrored = p.set != TileImageSet::kRightWhole; // backs only
    } else {
        p.x = r.x;
    }
    return p;
}

// Palette level falls as the place number rises: place 0 gets 16 and place 16 gets 0.
int SideLevel(int place) { return 16 - place; }

} // namespace

// The scaled width is truncated and kept between 1 and kMjImgWidth, e.g. rate 0.45 on a 40-wide
// body gives 18.
int TileImageWidth(double rate, int bodyWidth) {
    return std::clamp(static_cast<int>(rate * bodyWidth), 1, kMjImgWidth);
}

// faceUp 1 lies the tile face-up, 2 lies it face-down (shown becomes kNoTile), and any other value
// stands it upright. The upright bottom tile uses the real tile, so its face is drawn.
TilePlace HandSlotPlace(int side, int slot, int faceUp, Tile tile, int bodyWidth) {
    if (tile == kNoTile || slot < 0 || slot >= kHandSlots) return {};
    side = SeatMod(side);
    const bool lying = faceUp == 1 || faceUp == 2;
    const Tile shown = faceUp == 2 ? kNoTile : tile;
    TilePlace p;
    switch (side) {
    case kSideBottom: {
        if (lying) {
            p = Lying(slot, shown);
            p.y = 478;
        } else {
            p.view = slot;
            p.set = TileImageSet::kUprightBody;
            p.kind = KindOf(tile);
            if (p.kind >= 0) {
                p.face = TileFaceSet::kUpright;
                p.faceX = kViewRows[slot].uprightFaceX;
                p.faceY = kUprightFaceY;
                p.slant = kViewRows[slot].uprightSlant;
            }
            p.y = 470;
        }
        p.x = 0;
        // The bottom x is the running sum of xAdvance over views 0 through slot, including the
        // slot's own advance.
        for (int i = 0; i <= slot; ++i)
            p.x += kViewRows[i].xAdvance;
        p.priority = tl::BottomRowLayer(kViewRows[slot].priorityOffset);
        break;
    }
    case kSideRight:
    case kSideLeft: {
        // Right slots run in reverse: slot 0 takes place 16 and slot 16 takes place 0, so both
        // side rows share one record table.
        const int place = side == kSideRight ? 16 - slot : slot;
        p = SideTile(side, kSideRowTable[place], shown, !lying, bodyWidth);
        p.priority = tl::SideRowLayer(place);
        p.paletteLevel = SideLevel(place);
        break;
    }
    default: { // top
        const int view = 16 - slot;
        if (lying) {
            p = TopLying(view, shown);
            p.y = 220;
        } else {
            p.view = view;
            p.set = TileImageSet::kTopBack;
            p.rate = kTopRate;
            p.paletteLevel = kTopPalette;
            p.y = 216;
        }
        // Top slots run right to left: slot 0 stands at x 543 and slot 16 at x 223.
        p.x = 223 + 20 * (16 - slot);
        p.priority = tl::TopRowLayer(kViewRows[view].priorityOffset);
        break;
    }
    }
    return p;
}

// Gives the tile that meld position t (0-3) shows. kNoTile means a face-down back or, for t 3 of a
// chow or pong, no fourth tile; kBadTile marks a meld that cannot be shown.
Tile MeldTileShown(Meld meld, int t, int side) {
    if (meld == kNoMeld || t < 0 || t > 3) return kNoTile;
    const Tile tile = MeldTile(meld);
    switch (MeldKind(meld)) {
    case kMeldChow: {
        if (t == 3) return kNoTile;
        // Rank offsets from the run's lowest tile, by which tile of the run was claimed.
        static constexpr int kOrder[3][3] = {{1, 0, 2}, {0, 1, 2}, {0, 2, 1}};
        // Positions above 2 use the middle order row {0, 1, 2}. With claimed 0, t 0, 1, 2 show the
        // lowest tile plus 1, plus 0 and plus 2.
        const int claimed = MeldPosition(meld) <= 2 ? MeldPosition(meld) : 1;
        const int k = PlayingIndex(tile);
        // Rejecting ranks above 6 keeps tile+2 from being formed past that rank.
        if (k < 0 || !IsSuitKind(k) || KindRank(k) > 6) return kBadTile;
        return static_cast<Tile>(tile + kOrder[claimed][t]);
    }
    case kMeldPong:
        return t == 3 ? kNoTile : tile;
    case kMeldKong:
        return tile;
    case kMeldConcealedKong:
        // A concealed kong shows all four tiles as backs, except the bottom side's fourth tile,
        // which shows its face.
        return t == 3 && SeatMod(side) == kSideBottom ? tile : kNoTile;
    default:
        return kBadTile;
    }
}

// Handles the first three tiles of a meld; the fourth comes from KongFourthPlace. On the bottom,
// slot 1 tile 2 lands at x 130 + 80 = 210.
TilePlace MeldTilePlace(int side, int m, int t, Meld meld, int bodyWidth) {
    if (meld == kNoMeld || m < 0 || m >= kMeldSlots || t < 0 || t > 2) return {};
    side = SeatMod(side);
    const Tile shown = MeldTileShown(meld, t, side);
    const int k = 3 * m + t;
    TilePlace p;
    switch (side) {
    case kSideBottom:
        p = Lying(k, shown);
        p.x = 130 * m + 40 * t;
        p.y = 478;
        p.priority = tl::BottomRowLayer(kViewRows[k].priorityOffset);
        break;
    case kSideRight: {
        // Right-side melds take places counted down from the row's end: slot 0 fills 14, 15 and
        // 16, slot 1 fills 11, 12 and 13.
        const int place = 14 - 3 * m + t;
        p = SideTile(side, kSideRowTable[place], shown, false, bodyWidth);
        p.y += SideRowRecord(place);
        p.priority = tl::SideRowLayer(place);
        p.paletteLevel = SideLevel(place);
        break;
    }
    case kSideTop:
        p = TopLying(16 - k, shown);
        p.x = 545 - 20 * k;
        p.y = 220;
        p.priority = tl::TopRowLayer(kViewRows[16 - k].priorityOffset);
        break;
    default: { // left
        p = SideTile(side, kSideRowTable[k], shown, false, bodyWidth);
        p.priority = tl::SideRowLayer(k);
        p.paletteLevel = SideLevel(k);
        break;
    }
    }
    // An empty kind from SideTile, or any placement without an image, drops the tile.
    if (!p.Shown()) return {};
    return p;
}

namespace {

// Where the bottom side's kong in meld slot m lays its fourth tile: the view row it is drawn as and its
// x. The bottom flowers move clear of the same place.
constexpr int BottomKongFourthView(int m) { return 3 * m + 1; }
// Slot 0's fourth tile is view 1 at x 34; slot 2's is view 7 at x 298.
constexpr int BottomKongFourthX(int m) { return 132 * m + 34; }

} // namespace

// Only kong melds get a fourth tile, laid over the middle tile of the meld's three places and
// shifted by the record's dx and dy on the side rows.
TilePlace KongFourthPlace(int side, int m, Meld meld, int bodyWidth) {
    if (!IsKongMeld(meld) || m < 0 || m >= kMeldSlots) return {};
    side = SeatMod(side);
    const Tile shown = MeldTileShown(meld, 3, side);
    TilePlace p;
    switch (side) {
    case kSideBottom: {
        const int view = BottomKongFourthView(m);
        p = Lying(view, shown);
        p.x = BottomKongFourthX(m);
        p.y = 443;
        p.priority = tl::BottomKongFourthLayer(kViewRows[view].priorityOffset);
        break;
    }
    case kSideRight: {
        const int place = 15 - 3 * m;
        const SideRecord &r = kSideRowTable[place];
        p = SideTile(side, r, shown, false, bodyWidth);
        p.x -= r.dx;
        p.y = r.y + r.dy + SideRowRecord(place);
        p.priority = tl::SideRowLayer(place);
        p.paletteLevel = SideLevel(place);
        break;
    }
    case kSideTop: {
        const int view = 15 - 3 * m;
        p = TopLying(view, shown);
        // The top fourth tile shares the middle tile's x (the meld's t 1) and sits 14 pixels
        // higher, at 206 instead of 220.
        p.x = 545 - 20 * (3 * m + 1);
        p.y = 206;
        p.priority = tl::TopKongFourthLayer(kViewRows[view].priorityOffset);
        break;
    }
    default: { // left
        const SideRecord &r = kSideRowTable[3 * m + 1];
        p = SideTile(side, r, shown, false, bodyWidth);
        p.x += r.dx;
        p.y += r.dy;
        p.priority = tl::LeftKongFourthLayer(m);
        p.paletteLevel = 15 - 3 * m;
        break;
    }
    }
    if (!p.Shown()) return {};
    return p;
}

// Writes the meld slots in the order they are laid out and returns their count. The right side
// walks backward and skips gaps, while the others stop at the first empty slot: with melds {A,
// none, B}, right gives {2, 0} and the others give {0}.
int MeldSlotOrder(int side, const Meld melds[kMeldSlots], int order[kMeldSlots]) {
    int n = 0;
    if (SeatMod(side) == kSideRight) {
        for (int m = kMeldSlots - 1; m >= 0; --m)
            if (melds[m] != kNoMeld) order[n++] = m;
        return n;
    }
    for (int m = 0; m < kMeldSlots && melds[m] != kNoMeld; ++m)
        order[n++] = m;
    return n;
}

namespace {

// What a lying tile of a view shows between two x: its face and the body's rim round it.
constexpr int kLyingRim = 4;
// The span a lying tile's face covers, widened by the 4-pixel rim on each side.
int LyingLeft(int x, int view) { return x + kViewRows[view].lyingFaceX - kLyingRim; }
int LyingRight(int x, int view) { return x + kViewRows[view].lyingFaceX + layout::mj::kLyingFaceWidth + kLyingRim; }

// The x of a bottom flower of the view at x or, where that lies under a kong's fourth tile, just past
// it (the kongs' fourth tiles stand left to right in meld order).
int FlowerClearOfKongs(int x, int view, const Meld *melds) {
    // Without melds the flower keeps its x. Otherwise each kong before the first empty slot is
    // checked in turn, and an overlapping flower moves so its left edge lands 2 pixels past that
    // kong's right edge; the kongs run left to right, so one pass is enough.
    if (melds == nullptr) return x;
    for (int m = 0; m < kMeldSlots && melds[m] != kNoMeld; ++m) {
        if (!IsKongMeld(melds[m])) continue;
        const int kongX = BottomKongFourthX(m), kongView = BottomKongFourthView(m);
        const int left = LyingLeft(kongX, kongView), right = LyingRight(kongX, kongView);
        if (LyingLeft(x, view) < right && LyingRight(x, view) > left) x += right + 2 - LyingLeft(x, view);
    }
    return x;
}

} // namespace

// Bottom flowers start at x 80, and each earlier non-empty flower adds its cleared x plus its
// view's advance, so gaps close up. Flower f is drawn as view f + 1.
TilePlace FlowerPlace(int side, int f, const Tile flowers[kFlowerSlots], int bodyWidth, const Meld *melds) {
    if (f < 0 || f >= kFlowerSlots || flowers[f] == kNoTile) return {};
    side = SeatMod(side);
    const Tile tile = flowers[f];
    TilePlace p;
    switch (side) {
    case kSideBottom:
        p = Lying(f + 1, tile);
        p.x = 80;
        for (int g = 0; g < f; ++g)
            if (flowers[g] != kNoTile) p.x = FlowerClearOfKongs(p.x, g + 1, melds) + kViewRows[g + 1].xAdvance;
        p.x = FlowerClearOfKongs(p.x, f + 1, melds);
        p.y = 440;
        p.priority = tl::BottomFlowerLayer(kViewRows[f].priorityOffset);
        break;
    case kSideRight: { // the left side's row, mirrored: the same records, moved inward
        // The right row, like the left, shows nothing after the first empty flower slot.
        for (int g = 0; g < f; ++g)
            if (flowers[g] == kNoTile) return {};
        p = SideTile(side, kSideRecordTable[2 + f], tile, false, bodyWidth);
        p.x -= 28 + f;
        p.y += f;
        p.priority = tl::RightFlowerLayer(f);
        p.paletteLevel = 15 - f;
        break;
    }
    case kSideTop:
        p = TopLying(15 - f, tile);
        p.x = 532 - 20 * f;
        p.y = 238;
        p.priority = tl::TopFlowerLayer(kViewRows[15 - f].priorityOffset);
        break;
    default: { // left: the row ends at the first empty slot
        for (int g = 0; g < f; ++g)
            if (flowers[g] == kNoTile) return {};
        p = SideTile(side, kSideRecordTable[2 + f], tile, false, bodyWidth);
        p.x += 28 + f;
        p.y += f;
        p.priority = tl::LeftFlowerLayer(f);
        p.paletteLevel = 15 - f;
        break;
    }
    }
    if (!p.Shown()) return {};
    return p;
}

// A Taiwan wall has 36 tiles a side (144 in all); any other rule set has 34 (136 in all).
int WallTilesPerSide(int ruleSet) { return ruleSet == kRuleTaiwan ? 36 : 34; }
int WallSize(int ruleSet) { return 4 * WallTilesPerSide(ruleSet); }

TilePlace WallPlace(int ruleSet, int position, int bodyWidth) {
    if (position < 0 || position >= WallSize(ruleSet)) return {};
    // The Hong Kong wall is the Taiwan wall without each side's last stack, closed up.
    const int perSide = WallTilesPerSide(ruleSet);
    // Maps a position onto the 36-per-side grid: with Hong Kong rules, position 33 stays 33 and
    // position 34 becomes 36, so grid places 34 and 35 of each side stay unused.
    const int q = position / perSide * 36 + position % perSide;
    // Each stack is a pair of tiles: even grid places are the upper tile and odd ones the lower.
    const bool upper = q % 2 == 0;
    const int o = q % 36;
    TilePlace p;
    switch (q / 36) {
    case kSideBottom: {
        // The bottom runs right to left: o 0 sits at x 549, o 17 at 397, o 18 at 377 and o 35 at
        // 225. The right-hand half is drawn mirrored.
        const int i = o < 18 ? o / 2 : (35 - o) / 2;
        p.x = o < 18 ? 549 - 19 * i : 225 + 19 * i;
        p.mirrored = o < 18;
        p.y = upper ? 422 : 438;
        p.rate = 0.45;
        p.priority = (upper ? tl::kBottomWallUpper : tl::kBottomWallLower) + i;
        p.paletteLevel = 0;
        p.view = i;
        p.set = TileImageSet::kLyingFaceDown;
        break;
    }
    case 2: { // the top, positions 72-107
        const int i = o < 18 ? o / 2 : (35 - o) / 2;
        // The top runs left to right, from x 287 to 391 and then from 405 to 509, with its
        // right-hand half mirrored.
        p.x = o < 18 ? 287 + 13 * i : 509 - 13 * i;
        p.mirrored = o >= 18;
        p.y = upper ? 255 : 265;
        p.rate = 0.31;
        p.priority = (upper ? tl::kTopWallUpper : tl::kTopWallLower) + i;
        p.paletteLevel = 15;
        p.view = i;
        p.set = TileImageSet::kLyingFaceDown;
        break;
    }
    default: { // 1 the left (36-71, stack 0 at 70-71), 3 the right (108-143, stack 0 at 108-109)
        const bool right = q / 36 == 3;
        // The right side counts stacks up from o 0 and the left counts down from o 35, so each
        // side's stack 0 uses record 0.
        const int i = right ? o / 2 : (35 - o) / 2;
        const SideRecord &r = kWallRecordTable[i];
        p.rate = r.rate;
        p.y = upper ? r.y + r.dy : r.y;
        if (right) {
            // The upper tile of a right-side stack is shifted left by dx, mirroring the left
            // side's shift of x + dx.
            p.x = kScreenWidth - r.x - TileImageWidth(r.rate, bodyWidth) - (upper ? r.dx : 0);
            p.mirrored = true;
            p.priority = (upper ? tl::kRightWallUpper : tl::kRightWallLower) + i;
        } else {
            p.x = upper ? r.x + r.dx : r.x;
            p.priority = (upper ? tl::kLeftWallUpper : tl::kLeftWallLower) + tl::kLeftWallStep * i;
        }
        // Palette level falls from 16 at stack 0 to 1 at stack 16, while stack 17 is given level
        // 0.
        p.paletteLevel = i == 17 ? 0 : 16 - i;
        p.set = TileImageSet::kSideLyingBack;
        break;
    }
    }
    return p;
}

// Fills one place per wall position, 136 or 144, so table.place must hold 144 entries.
WallLayoutTable WallLayout(int ruleSet, int bodyWidth) {
    WallLayoutTable table;
    table.count = WallSize(ruleSet);
    for (int i = 0; i < table.count; ++i)
        table.place[i] = WallPlace(ruleSet, i, bodyWidth);
    return table;
}

// Negative indexes give -1, which RiverGridPlace rejects. Indexes past the side's list reuse its
// last place.
int RiverPlaceIndex(int side, int index) {
    if (index < 0) return -1;
    return kRiverPlaceLists[SeatMod(side)][std::min(index, kRiverPlacesPerSide - 1)];
}

TilePlace RiverGridPlace(int place, Tile tile) {
    if (place < 0 || place >= kRiverPlaces || tile == kNoTile) return {};
    const int row = place / kRiverColumns, column = place % kRiverColumns;
    const RiverRow &r = kRiverRowTable[row];
    TilePlace p = Lying(kRiverColumnViews[column], tile);
    // Columns 7 and later get an extra gap of 10 times the row's zoom, e.g. 5 pixels at zoom 0.5.
    p.x = r.startX + column * r.step + (column >= 7 ? static_cast<int>(10 * r.zoom) : 0);
    p.y = r.y;
    p.rate = r.zoom;
    p.priority = tl::RiverLayer(row, kRiverColumnPriority[column]);
    p.paletteLevel = r.paletteLevel;
    return p;
}

TilePlace RiverPlace(int side, int index, Tile tile) { return RiverGridPlace(RiverPlaceIndex(side, index), tile); }

// The rate shrinks by kDrawFlightSideWallFactor when the drawn tile comes from wall side 1 or 3. A
// negative position skips the scaling.
FlightTarget DrawFlightTarget(int ruleSet, int position, int side) {
    FlightTarget t = kDrawFlightTargets[SeatMod(side)];
    const int wallSide = position >= 0 ? position / WallTilesPerSide(ruleSet) : -1;
    if (wallSide == 1 || wallSide == 3) t.rate *= kDrawFlightSideWallFactor;
    return t;
}

// The frame is clamped to 0 through kDrawFlightFrames; frame 0 is the start, and each later frame
// adds one step equal to the difference divided by the frame count.
FlightTarget DrawFlightFrame(const FlightTarget &start, const FlightTarget &target, int frame) {
    frame = std::clamp(frame, 0, kDrawFlightFrames);
    return {start.x + frame * ((target.x - start.x) / kDrawFlightFrames),
            start.y + frame * ((target.y - start.y) / kDrawFlightFrames),
            start.rate + frame * ((target.rate - start.rate) / kDrawFlightFrames)};
}

// The output is ordered hand slots, then flowers, then melds in MeldSlotOrder's order, each meld
// followed by its fourth tile. Only placements that show are written, and the count is returned;
// out must have room for kSeatTilesMax entries.
int SeatTilePlaces(int side, const Seat &seat, SeatTile out[kSeatTilesMax], int bodyWidth) {
    int n = 0;
    auto add = [&](SeatTileRole role, int slot, int t, const TilePlace &place) {
        if (place.Shown()) out[n++] = SeatTile{role, slot, t, place};
    };
    for (int s = 0; s < kHandSlots; ++s)
        add(SeatTileRole::kHand, s, 0, HandSlotPlace(side, s, seat.faceUp, seat.hand[s], bodyWidth));
    for (int f = 0; f < kFlowerSlots; ++f)
        add(SeatTileRole::kFlower, f, 0, FlowerPlace(side, f, seat.flowers, bodyWidth, seat.melds));
    int order[kMeldSlots];
    const int melds = MeldSlotOrder(side, seat.melds, order);
    for (int i = 0; i < melds; ++i) {
        const int m = order[i];
        for (int t = 0; t < 3; ++t)
            add(SeatTileRole::kMeld, m, t, MeldTilePlace(side, m, t, seat.melds[m], bodyWidth));
        add(SeatTileRole::kKongFourth, m, 3, KongFourthPlace(side, m, seat.melds[m], bodyWidth));
    }
    return n;
}

// Picture is clamped to 0-3 and frame to 0 through kTitleFrames. x moves linearly from
// kTitleStartX to the picture's kTitleX, multiplying before dividing, while the zoom drops by one
// per frame.
TitleFrame HandTitleFrame(int picture, int frame) {
    picture = std::clamp(picture, 0, 3);
    frame = std::clamp(frame, 0, kTitleFrames);
    return {kTitleStartX + (kTitleX[picture] - kTitleStartX) * frame / kTitleFrames, kTitleY, kTitleStartZoom - frame};
}
