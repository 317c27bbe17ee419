/*
 * Builds the tile file "play\mj.rom". TilePalette fills one 256-entry palette per back hue. MjRom
 * first adds all 32 palettes to an ActionFile, then adds picture animations holding one picture
 * per view or per tile kind. The order of the Animation calls gives their numbers, so it has to
 * agree with the numbering in layout::mj; inserting or moving one renumbers every later animation.
 * The generator at the end saves the result into the game directory.
 */
#include "tools/assetgen/table_tiles.h"

#include <algorithm>

#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/tile_bodies.h"
#include "tools/assetgen/tile_faces.h"

namespace assetgen {
namespace {

using namespace tileink;
namespace mj = layout::mj;

// The backs' hues, one per palette.
constexpr mjw::Rgb kBackHues[mj::kPalettes] = {
    {40, 140, 70},  {40, 90, 180},   {180, 40, 40},  {220, 120, 30}, {120, 60, 160}, {30, 140, 140}, {205, 175, 40},
    {210, 90, 140}, {140, 90, 50},   {30, 55, 125},  {30, 95, 50},   {70, 150, 210}, {150, 25, 55},  {120, 130, 40},
    {170, 40, 140}, {110, 110, 120}, {110, 180, 50}, {40, 170, 160}, {200, 150, 40}, {90, 70, 180},  {115, 35, 35},
    {40, 160, 200}, {50, 150, 110},  {180, 80, 40},  {60, 40, 130},  {200, 70, 90},  {80, 110, 50},  {70, 110, 140},
    {120, 50, 100}, {220, 160, 60},  {55, 55, 62},   {230, 110, 80},
};

// Each channel is multiplied in int and divided by 100, which truncates, and the result is capped
// at 255. For example, 125% of 220 is 275 and is stored as 255.
mjw::Rgb Scaled(mjw::Rgb c, int percent) {
    auto s = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255, v * percent / 100)); };
    return {s(c.r), s(c.g), s(c.b)};
}

} // namespace

// Entries not set below stay {0, 0, 0}, because the palette is value-initialised.
mjw::RgbPalette TilePalette(int index) {
    mjw::RgbPalette p{};
    // The loader exchanges entries 0 and 255: pixel value 0 stays the key colour.
    p[0] = {255, 255, 255};
    p[255] = {0, 0, 0};
    p[kOutline] = {52, 48, 40};
    p[kIvory] = {250, 247, 234};
    p[kIvoryRim] = {214, 206, 182};
    p[kIvoryLight] = {236, 230, 208};
    p[kIvoryShade] = {196, 188, 162};
    // An index outside 0-31 falls back to the nearest end; for example, 40 gives the last hue.
    const mjw::Rgb hue = kBackHues[std::clamp(index, 0, mj::kPalettes - 1)];
    // For the green hue {40, 140, 70}, the ramp runs light {50, 175, 87}, mid {34, 119, 59}, shade
    // {27, 95, 47} and dark {20, 70, 35}.
    p[kBackLight] = Scaled(hue, 125);
    p[kBack] = hue;
    p[kBackMid] = Scaled(hue, 85);
    p[kBackShade] = Scaled(hue, 68);
    p[kBackDark] = Scaled(hue, 50);
    p[kBlack] = {28, 28, 32};
    p[kBlue] = {28, 58, 170};
    p[kBlueLight] = {110, 150, 230};
    p[kRed] = {205, 30, 30};
    p[kRedLight] = {240, 130, 120};
    p[kGreen] = {22, 135, 60};
    p[kGreenLight] = {120, 205, 120};
    p[kGreenDark] = {10, 85, 40};
    p[kOrange] = {235, 130, 25};
    p[kPurple] = {135, 55, 170};
    return p;
}

ActionFile MjRom() {
    ActionFile f;
    // Palettes are added before any picture, so palette i is the one for TilePalette(i).
    for (int i = 0; i < mj::kPalettes; ++i)
        f.Palette(TilePalette(i));
    // Each helper collects one picture per view (or per kind) and adds them all as a single
    // animation.
    auto perView = [&](const char *name, auto draw) {
        std::vector<mjw::ActionPictureEntry> pictures;
        for (int v = 0; v < mj::kViews; ++v)
            pictures.push_back(f.Picture(draw(v)));
        return f.Animation(name, pictures, 0);
    };
    auto perKind = [&](const char *name, auto draw) {
        std::vector<mjw::ActionPictureEntry> pictures;
        for (int k = 0; k < mj::kKinds; ++k)
            pictures.push_back(f.Picture(draw(k)));
        return f.Animation(name, pictures, 0);
    };
    perView("upright bodies", [](int v) { return UprightBody(v); });
    perView("lying bodies", [](int v) { return LyingBody(v, TileSide::kFaceUp); });
    perView("lying back bodies", [](int v) { return LyingBody(v, TileSide::kFaceDown); });
    perView("top backs", [](int v) { return TopBack(v); });
    // This animation holds only two pictures: the upright back first, then the lying back.
    f.Animation("side backs", {f.Picture(SideUprightBack()), f.Picture(SideLyingBack())}, 0);
    perKind("upright faces", [](int k) { return TileFace(k, mj::kUprightFaceWidth, mj::kUprightFaceHeight); });
    perKind("lying faces", [](int k) { return TileFace(k, mj::kLyingFaceWidth, mj::kLyingFaceHeight); });
    perKind("small faces", [](int k) { return TileFace(k, mj::kSmallFaceWidth, mj::kSmallFaceHeight); });
    perKind("right lying tiles", [](int k) { return RightLyingTile(k); });
    perKind("left lying tiles", [](int k) { return LeftLyingTile(k); });
    return f;
}

} // namespace assetgen

// Writes "play\mj.rom" into the game directory.
MJ_ASSET_GENERATOR(table_tiles) { return assetgen::MjRom().Save(gameDir, layout::mj::kFile); }
