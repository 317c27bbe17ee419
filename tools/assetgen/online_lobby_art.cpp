// The online lobby's own pictures ("menu\onlinenet.rom"); everything else it shows is the LAN lobby's
// ("menu\localnet.rom"): 0 the title plate laid over the hall's title, 1 the host's kick control, 2 the
// desk cursor over a desk whose match is on. Numbers and places: resources/layout.h (layout::online).
#include <string>

#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/menu_art.h"

namespace assetgen {
namespace {

namespace O = layout::online;
namespace L = layout::lan_lobby;

bool OnlineLobbyFile(const std::string &gameDir) {
    ActionFile f;
    // The LAN lobby's palette, so the plate sits on the same ground.
    f.Palette(art::Palette({90, 170, 120}, {12, 30, 24}, {40, 96, 70}));
    Canvas title(O::kTitle.width, O::kTitle.height);
    title.Fill(0, 0, title.Width(), title.Height(), kInkOutline)
        .Frame(0, 0, title.Width(), title.Height(), art::kInkGold, 2);
    art::ShadowLabel(title, "網際網路對戰", 30, art::kInkGold, 8, 38);
    f.Animation("title", {f.Picture(title)}, 0, 255);
    f.Animation("kick", {f.Picture(art::Button(O::kKickWidth, O::kKickHeight, "踢", 18, true))}, 0, 255);
    Canvas cursor(L::kDeskWidth, L::kDeskHeight);
    cursor.Frame(0, 0, cursor.Width(), cursor.Height(), static_cast<uint8_t>(kInkRampFirst + 6), 3);
    f.Animation("playing cursor", {f.Picture(cursor)}, 0, 255);
    return f.Save(gameDir, O::kFile);
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(online_lobby) { return assetgen::OnlineLobbyFile(gameDir); }
