// Tile bodies of the data set: the tiles without their faces, in the perspective of each view, and the
// side players' tiles, which are drawn whole.
//
// A tile is drawn as a slab: its visible main face (the front of a standing tile, the top of a lying
// one) is a four-cornered shape, and the tile's thickness is that shape pushed back a pixel at a time
// along the direction of depth; every pushed copy shows where the shape does not, in the colour of the
// tile's layer at that depth (ivory in front, the back's colour behind) and lit or shaded by the edge
// it came out of. A standing tile of the bottom row thus shows its top and, off the middle, the side
// that faces the middle; a lying tile its front edge and that side.
//
// The main face's corners follow the view table's face place and slant, with a margin of ivory around
// the face, so a face pasted at the view's face x and y sits inside the body with the same lean.
// Every body fits the 73 x 75 tile image at rate 1.
#pragma once

#include "tools/assetgen/action_file_builder.h"

namespace assetgen {

enum class TileSide { kFaceUp, kFaceDown };

// The standing tile of bottom view 0-16, its face to be pasted at (upright face x, 26).
Canvas UprightBody(int view);
// The standing tile of the top side at view 0-16, seen from behind (no face).
Canvas TopBack(int view);
// The lying tile of view 0-16; face up its face goes at (lying face x, 4).
Canvas LyingBody(int view, TileSide side);
// The left side's standing tile seen from behind and its tile lying face down; the right side draws
// them mirrored.
Canvas SideUprightBack();
Canvas SideLyingBack();
// The whole face-up lying tile of a kind on the left side, and the same on the right side (not a
// mirror: the face turns the other way, towards that side's player).
Canvas LeftLyingTile(int kind);
Canvas RightLyingTile(int kind);

} // namespace assetgen
