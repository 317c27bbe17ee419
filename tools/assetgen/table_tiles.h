// The tile file "play\mj.rom": the bodies, backs and faces the table composes its tiles from, and the
// side players' whole lying tiles, numbered as resources/layout.h (layout::mj) says, in 32 palettes.
//
// Palette scheme: entry 0 is the key colour; entries 1-5 the outline and the ivory of the tile's front
// layer; 8-12 the back's colour from light to dark; 16-25 the face inks. Faces and ivory are the same
// in every palette; each palette gives the back a hue of its own (palette 0 green, 1 blue, 2 red...),
// so that the table's choice of palette is its choice of tile backs.
#pragma once

#include "tools/assetgen/action_file_builder.h"

namespace assetgen {

mjw::RgbPalette TilePalette(int index);
ActionFile MjRom();

} // namespace assetgen
