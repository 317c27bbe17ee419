// The role picture files (see role_files.cpp): the large portraits of a role table row (one action an
// expression, layout::role::kExpression*) and its picture file (layout::role::kPicture*).
#pragma once

#include "tools/assetgen/action_file_builder.h"

namespace assetgen {

ActionFile RoleLargePortraits(int row, bool topSide);
ActionFile RolePictureFile(int row);
// A role's figure for the set-up screen, smiling, in the role's own palette (written to `palette`).
Canvas RoleSetupPortrait(int row, int width, int height, mjw::RgbPalette *palette);

} // namespace assetgen
