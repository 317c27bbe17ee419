// The single-game set-up screen ("menu\setting.rom", voices "wav\selrole.rom"): its controls' places
// and the action numbers, for the screen and the generator.
#pragma once

#include "resources/layout.h"

namespace layout::setting {
constexpr char kFile[] = "menu\\setting.rom";
constexpr const char *kVoiceFile = lan_lobby::kVoiceFile; // voice r: role r's selection line

constexpr int kBackground = 0;   // the whole screen, hot spot top left
constexpr int kBackButton = 1;   // picture 0 plain, 1 lit; hot spot top left
constexpr int kStartButton = 2;  // picture 0 plain, 1 lit
constexpr int kStartPressed = 3; // finite, played to its end when the game starts
constexpr int kRuleKnob = 4;     // hot spot at its centre
constexpr int kSliderKnob = 5;   // picture 0 plain, 1 lit; hot spot at its centre
constexpr int kDigits = 6;       // digits 0-9
constexpr int kArrowLeft = 7;    // picture 0 plain, 1 lit; hot spot at its centre
constexpr int kArrowRight = 8;
constexpr int kPortraits = 9;    // picture = role; hot spot at the bottom centre
constexpr int kOwnSeatMark = 10; // 你的座位: marks the player's own seat (seat 0), hot spot at its centre
constexpr int kActions = 11;

// Every picture is shown with its hot spot at its place, so each control is drawn where it is hit.

constexpr Box kBackBox = {470, 540, 120, 44};
constexpr Box kStartBox = {630, 540, 120, 44};
// The rule selector's click area, x 625-760: it reaches down to y 205 rather than 195 so that the knob
// of the second row (centred at y 191) stands inside it; presses below the second row's top still pick
// the second row.
constexpr Box kRuleBox = {625, 110, 136, 96};
constexpr int kRuleKnobX = 720, kRuleKnobY = 146, kRuleKnobStep = 45;
constexpr int kRuleRowHeight = 43;

struct Slider {
    Point text;
    Point knob;
    int pixelsPerStep;
    int valuePerStep;
    int minimum;
    int maximum;
};
constexpr int kSliders = 3;
constexpr Slider kSlider[kSliders] = {
    {{667, 233}, {654, 283}, 2, 100, 500, 5500},
    {{667, 312}, {654, 362}, 2, 100, 200, 5200},
    {{630, 420}, {645, 484}, 10, 1, 0, 10},
};
constexpr int kSliderTravel = 100;
constexpr int kKnobHalf = 9; // a knob's hit box reaches this far round its point
constexpr int kKnobHitHalfHeight = 14;

// The role selectors: left and right arrow of each seat; the portrait stands between them.
constexpr Point kArrow[4][2] = {
    {{215, 504}, {385, 504}}, {{435, 190}, {555, 190}}, {{245, 140}, {365, 140}}, {{40, 190}, {160, 190}}};
constexpr int kArrowHalf = 16;
constexpr int kPortraitDy = -12; // the portrait's centre, from the arrows' line
constexpr int kPlateDy = 2;      // the name plate's top, below the portrait
constexpr int kSlideFrames = 8;
constexpr Point kOwnSeatAt = {300, 424}; // above seat 0's portrait
} // namespace layout::setting
