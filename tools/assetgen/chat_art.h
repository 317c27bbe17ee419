// The in-game chat overlay's pictures in the common action group: its background (an edit field and a
// dim panel behind the five lines) and its show/hide button, as layout::chat_overlay places them.
#pragma once

#include "tools/assetgen/action_file_builder.h"

namespace assetgen {

// Adds common action n when it is one of the overlay's; false (nothing added) otherwise.
bool ChatOverlayCommonAction(ActionFile &f, int n);

} // namespace assetgen
