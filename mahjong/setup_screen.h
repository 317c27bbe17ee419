// The single-game set-up screen: the rule set, the three stakes on sliders (base points, points per tai,
// minimum tai) and the roles of the four seats, each change written at once into the fields the caller
// names (the settings record's); the game then starts from those fields. Returns 1 to start the game,
// 0 to go back (or when the program is quitting).
//
// The screen draws from "menu\setting.rom" and speaks the roles' selection voices from
// "wav\selrole.rom"; a missing file leaves out what it would show or say.
//
// Safeguard: values that arrive out of their ranges (a damaged settings file) are brought
// into them before the screen shows them, so no slider, rule knob or portrait is ever placed or looked
// up from a value the game would not accept, and no such value is ever started with.
#pragma once

#include <cstdint>

// The fields the screen edits in place.
struct SetupFields {
    uint8_t *ruleSet = nullptr;                      // 1 Taiwan, 0 Hong Kong
    int32_t *stake[3] = {nullptr, nullptr, nullptr}; // base points, points per tai, minimum tai
    uint8_t *roles = nullptr;                        // four roles 0-13, seat 0 first
};

int GameSetupScreen(const SetupFields &fields, int commonGroup);

// The screen's arithmetic, as the sliders and selectors apply it.
// A slider's value with the mouse at x: the knob's offset from its base, clamped to the track and cut
// to whole steps.
int SetupSliderValueAt(int slider, int mouseX);
// Where the knob of a value stands (the value clamped to the slider's range first).
int SetupSliderKnobX(int slider, int value);
int SetupSliderClamp(int slider, int value);
// The rule byte a click at y picks inside the selector, or -1 outside its rows.
int SetupRuleAt(int mouseY);
// A role one step forward (direction 1) or backward (0), wrapping over every role.
int SetupRoleStep(int role, int direction);
// Brings the fields into their ranges (rule 0/1, stakes, roles 0-13).
void SetupFieldsClamp(const SetupFields &fields);
