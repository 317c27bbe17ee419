// Shared pieces of the table's art (play.rom, effect.rom, the role files): the palette convention that
// extends action_file_builder.h's with the name plates' two text inks, and the two action files.
#pragma once

#include "resources/layout.h"
#include "tools/assetgen/action_file_builder.h"

namespace assetgen {

// Beyond the HueRamp convention: a pip colour for the dice, a second ramp (20-27) for the odd roles'
// plate background, and the plates' outline and text inks that TextToImage writes.
constexpr uint8_t kInkPip = 13;
constexpr uint8_t kInkAltRampFirst = 20;

// HueRamp with the plate inks set: entry 16 a dark outline, entry 254 a warm white.
mjw::RgbPalette TablePalette(mjw::Rgb hue);

ActionFile PlayRom();
ActionFile EffectRom();
// The hand result panel's actions of the table group (result_art.cpp); false for any other number.
bool AddResultPlayAction(ActionFile &f, int n);

} // namespace assetgen
