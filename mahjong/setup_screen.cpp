/*
 * Runs the game setup screen: the rule set, three stake sliders and each of the four seats' roles,
 * changed with arrows. The choices are written straight through the SetupFields pointers as the
 * player makes them. GameSetupScreen loads the screen's art and voices under a memory save point
 * and a sound mark, shows every control, then loops one presented frame at a time. Each pass sorts
 * the mouse into a hover, a press or a release through HitAt and acts on the release. It returns 1
 * for start, and 0 for back, quitting, or a missing field pointer. Everything loaded is given back
 * before it returns.
 */
#include "mahjong/setup_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "mahjong/core/play_state.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "resources/role_count.h"
#include "resources/setup_layout.h"

namespace {

namespace ls = layout::setting;

// The screen's layers, bottom to top: the background; the seats' portraits, each one's name plate over it;
// the sliders' values; and the controls (buttons, knobs, arrows, the own-seat mark) over them.
constexpr int kBackgroundLayer = 10, kPortraitLayer = 40, kPlateLayer = 45, kValueLayer = 50, kControlLayer = 60;

constexpr int kPortraitPaletteFirst = 1; // portrait r draws in the file's palette 1 + r
// Pixels a portrait moves per frame while sliding; its transparency changes by 32 per frame.
constexpr int kSlideStep = 14;

// The pressed (or hovered) control.
enum class Control { kNone, kBack, kStart, kRule, kSlider, kArrow };
// What the mouse is over or pressing. Comparing all three fields tells a change of hover from the
// same control.
struct Hit {
    Control control = Control::kNone;
    int index = 0;     // slider 0-2, or seat 0-3
    int direction = 0; // arrows: 0 left (backward), 1 right (forward)
    bool operator==(const Hit &o) const { return control == o.control && index == o.index && direction == o.direction; }
};

// Inclusive box test around a centre point.
bool Near(layout::Point p, int half, int halfHeight, int x, int y) {
    return x >= p.x - half && x <= p.x + half && y >= p.y - halfHeight && y <= p.y + halfHeight;
}

// Checked in order (back, start, rule box, sliders, arrows), and the first match wins. A miss
// returns kNone.
Hit HitAt(int x, int y) {
    if (ls::kBackBox.Contains(x, y)) return {Control::kBack};
    if (ls::kStartBox.Contains(x, y)) return {Control::kStart};
    if (ls::kRuleBox.Contains(x, y)) return {Control::kRule};
    for (int i = 0; i < ls::kSliders; ++i) {
        // The whole track is the slider's hit area, with the knob's half width either side.
        const ls::Slider &s = ls::kSlider[i];
        // The slider's hit area runs from the knob's rest point minus half a knob to the far end
        // of the travel plus half a knob.
        if (x >= s.knob.x - ls::kKnobHalf && x <= s.knob.x + ls::kSliderTravel + ls::kKnobHalf &&
            y >= s.knob.y - ls::kKnobHitHalfHeight && y <= s.knob.y + ls::kKnobHitHalfHeight)
            return {Control::kSlider, i};
    }
    for (int seat = 0; seat < 4; ++seat)
        for (int d = 0; d < 2; ++d)
            if (Near(ls::kArrow[seat][d], ls::kArrowHalf, ls::kArrowHalf, x, y)) return {Control::kArrow, seat, d};
    return {};
}

// Display handles are -1 while nothing is shown, so Free and Light can skip them.
struct Screen {
    int group = -1;
    int voiceBase = -1;
    int voicePlaying = -1;
    int commonGroup = -1;
    int background = -1, back = -1, start = -1, ruleKnob = -1, ownSeat = -1;
    int knob[ls::kSliders] = {-1, -1, -1}, value[ls::kSliders] = {-1, -1, -1};
    int arrow[4][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    int portrait[4] = {-1, -1, -1, -1}, plate[4] = {-1, -1, -1, -1};
    Image *digits[10] = {};
};

const Image *Pic(const Screen &s, int action, int picture) { return GroupImage(s.group, action, picture); }
const Palette *Pal(const Screen &s, int n = 0) { return GroupPalette(s.group, n); }

// A picture's hot spot: the point of it that stands at the place it is shown at. The layout gives the
// controls' places as the points their pictures' hot spots mark (centres for knobs and arrows).
layout::Point HotSpot(const Screen &s, int action, int picture) {
    const ActionRecord *a = GroupAction(s.group, action);
    // A missing action or a picture outside its range gives a hot spot of (0, 0).
    if (a == nullptr || picture < 0 || picture >= a->pictureCount) return {0, 0};
    return {a->pictures[picture].xOffset, a->pictures[picture].yOffset};
}

// Moves a display so that the picture's hot spot stands at (x, y).
void PlaceAt(const Screen &s, int display, int action, int x, int y) {
    // Always uses picture 0's hot spot, so moved controls are assumed to share it across pictures.
    const layout::Point h = HotSpot(s, action, 0);
    if (display >= 0) DisplaySetXY(display, x - h.x, y - h.y);
}

int Show(const Screen &s, int action, int picture, int x, int y, int32_t priority, unsigned flags = 0) {
    const Image *p = Pic(s, action, picture);
    // A missing picture takes no display and returns -1.
    if (p == nullptr) return -1;
    const layout::Point h = HotSpot(s, action, picture);
    const int d = DisplayUse();
    DisplayActive(d, x - h.x, y - h.y, p, kDrawKey | flags, priority, Pal(s), 1.0, 0);
    return d;
}

void Free(int &d) {
    if (d >= 0) DisplayFree(d);
    d = -1;
}

void Light(const Screen &s, int display, int action, bool lit) {
    if (display < 0) return;
    // Picture 1 is the lit look and picture 0 the plain one. If the picture is missing, the
    // display keeps its current image.
    if (const Image *p = Pic(s, action, lit ? 1 : 0)) DisplayImage(display, p);
}

void ValueShow(Screen &s, int i, int value) {
    char text[16];
    // Right-aligned in four places, so 25 shows as "  25".
    std::snprintf(text, sizeof text, "%4d", value);
    // The first call makes the number display with the digit images; later calls only change its
    // text.
    if (s.value[i] < 0) {
        s.value[i] = DisplayUse();
        DisplayActiveNumber(s.value[i], ls::kSlider[i].text.x, ls::kSlider[i].text.y, s.digits, 10, kValueLayer, Pal(s),
                            1.0, 0, text);
    } else {
        DisplayNumber(s.value[i], text);
    }
}

void KnobPlace(Screen &s, int i, int value) {
    PlaceAt(s, s.knob[i], ls::kSliderKnob, SetupSliderKnobX(i, value), ls::kSlider[i].knob.y);
}

int PortraitX(int seat) { return (ls::kArrow[seat][0].x + ls::kArrow[seat][1].x) / 2; }

void PortraitShow(Screen &s, int seat, int role) {
    Free(s.portrait[seat]);
    Free(s.plate[seat]);
    // The portrait stands centred between the arrows, the name plate under it.
    const int x = PortraitX(seat), y = ls::kArrow[seat][0].y + ls::kPortraitDy;
    int bottom = y;
    if (const Image *p = Pic(s, ls::kPortraits, role)) {
        s.portrait[seat] = DisplayUse();
        // Seats 1 and 3 are drawn mirrored.
        const bool mirrored = seat == 1 || seat == 3;
        DisplayActive(s.portrait[seat], x - p->width / 2, y - p->height / 2, p,
                      kDrawKey | (mirrored ? kDrawMirror : 0u), kPortraitLayer, Pal(s, kPortraitPaletteFirst + role),
                      1.0, 0);
        // The name plate goes under the portrait's bottom edge. Without a portrait it goes under
        // the centre line instead.
        bottom = y - p->height / 2 + p->height;
    }
    if (const Image *n = GroupImage(s.commonGroup, layout::common::kRoleNames, role)) {
        s.plate[seat] = DisplayUse();
        DisplayActive(s.plate[seat], x - n->width / 2, bottom + ls::kPlateDy, n, kDrawKey, kPlateLayer,
                      GroupPalette(s.commonGroup, layout::common::kRoleNamePalette), 1.0, 0);
    }
}

// Frames until one is presented.
void Frame() {
    // Steps until a frame is presented, giving up after 200 steps or on quit.
    for (int p = 0; p < 200 && g_app.quit == 0; ++p)
        if (FrameStep()) break;
}

// The new role is written into the fields before the animation, so quitting midway still keeps it.
void RoleSelectStep(Screen &s, const SetupFields &f, int seat, int direction) {
    const int role = SetupRoleStep(f.roles[seat], direction);
    f.roles[seat] = static_cast<uint8_t>(role);
    // The old portrait slides out (to the side the arrow points away from), the new one slides in.
    const int away = direction == 1 ? -kSlideStep : kSlideStep;
    for (int k = 0; k < ls::kSlideFrames && g_app.quit == 0; ++k) {
        if (s.portrait[seat] >= 0) {
            DisplayMoveXY(s.portrait[seat], away, 0);
            // The old portrait fades from 256 by 32 each frame as it leaves.
            DisplayHyaline(s.portrait[seat], 256 - 32 * (k + 1));
        }
        Frame();
    }
    PortraitShow(s, seat, role);
    if (s.portrait[seat] >= 0) {
        // The new portrait is first pushed kSlideFrames steps to the opposite side. It then slides
        // back the same way the old one left, fading in, and ends fully opaque.
        DisplayMoveXY(s.portrait[seat], -away * ls::kSlideFrames, 0);
        for (int k = 0; k < ls::kSlideFrames && g_app.quit == 0; ++k) {
            DisplayMoveXY(s.portrait[seat], away, 0);
            DisplayHyaline(s.portrait[seat], 32 * (k + 1));
            Frame();
        }
        DisplayHyaline(s.portrait[seat], 256);
    }
    // The previous role's voice is stopped, then the new role's voice plays.
    if (s.voicePlaying >= 0) SoundStop(s.voicePlaying);
    s.voicePlaying = s.voiceBase >= 0 ? s.voiceBase + role : -1;
    if (s.voicePlaying >= 0) SoundPlay(s.voicePlaying, 0);
}

void LightHit(Screen &s, const Hit &h, bool lit) {
    switch (h.control) {
    case Control::kBack:
        Light(s, s.back, ls::kBackButton, lit);
        break;
    case Control::kStart:
        Light(s, s.start, ls::kStartButton, lit);
        break;
    case Control::kSlider:
        Light(s, s.knob[h.index], ls::kSliderKnob, lit);
        break;
    case Control::kArrow:
        Light(s, s.arrow[h.index][h.direction], h.direction ? ls::kArrowRight : ls::kArrowLeft, lit);
        break;
    // The rule box and kNone have no lit look.
    default:
        break;
    }
}

} // namespace

int SetupSliderClamp(int slider, int value) {
    // An out-of-range slider index is clamped to a valid slider rather than rejected.
    const ls::Slider &s = ls::kSlider[std::clamp(slider, 0, ls::kSliders - 1)];
    return std::clamp(value, s.minimum, s.maximum);
}

int SetupSliderValueAt(int slider, int mouseX) {
    const ls::Slider &s = ls::kSlider[std::clamp(slider, 0, ls::kSliders - 1)];
    const int offset = std::clamp(mouseX - s.knob.x, 0, ls::kSliderTravel);
    // The distance past the knob's start is clamped to the travel, then cut down to whole steps.
    // For example, with 10 pixels and 5 values per step and a minimum of 0, a mouse 37 pixels in
    // gives 3 steps, a value of 15.
    return SetupSliderClamp(slider, s.minimum + offset / s.pixelsPerStep * s.valuePerStep);
}

int SetupSliderKnobX(int slider, int value) {
    const ls::Slider &s = ls::kSlider[std::clamp(slider, 0, ls::kSliders - 1)];
    // The inverse of SetupSliderValueAt. A value between steps is placed at the step below it.
    return s.knob.x + (SetupSliderClamp(slider, value) - s.minimum) / s.valuePerStep * s.pixelsPerStep;
}

int SetupRuleAt(int mouseY) {
    if (mouseY < ls::kRuleBox.y || mouseY >= ls::kRuleBox.y + ls::kRuleBox.height) return -1;
    // Rows past the second still map to rule 1, so only rules 0 and 1 can be picked here.
    return std::min(1, (mouseY - ls::kRuleBox.y) / ls::kRuleRowHeight);
}

int SetupRoleStep(int role, int direction) {
    // Any int is first brought into 0 to kRoleCount - 1. Direction 1 moves forward and any other
    // value moves back, so role 0 stepped back becomes the last role.
    const int r = ((role % roles::kRoleCount) + roles::kRoleCount) % roles::kRoleCount;
    return direction == 1 ? (r + 1) % roles::kRoleCount : (r + roles::kRoleCount - 1) % roles::kRoleCount;
}

void SetupFieldsClamp(const SetupFields &f) {
    // Null field pointers are skipped. A rule above Taiwan becomes Taiwan, stakes are clamped to
    // their sliders' ranges, and roles past the table become role 0.
    if (f.ruleSet != nullptr && *f.ruleSet > kRuleTaiwan) *f.ruleSet = kRuleTaiwan;
    for (int i = 0; i < ls::kSliders; ++i)
        if (f.stake[i] != nullptr) *f.stake[i] = SetupSliderClamp(i, *f.stake[i]);
    if (f.roles != nullptr)
        for (int seat = 0; seat < 4; ++seat)
            if (f.roles[seat] >= roles::kRoleCount) f.roles[seat] = 0;
}

int GameSetupScreen(const SetupFields &fields, int commonGroup) {
    // With any field pointer missing, nothing is shown and 0 is returned.
    if (fields.ruleSet == nullptr || fields.roles == nullptr || fields.stake[0] == nullptr ||
        fields.stake[1] == nullptr || fields.stake[2] == nullptr)
        return 0;
    SetupFieldsClamp(fields);
    Screen s;
    s.commonGroup = commonGroup;
    // The save point and sound mark let everything loaded below be released together on exit.
    const int memory = MemorySavePoint();
    const int soundMark = SoundMark();
    s.group = SessionGroupLoad(g_app.gameDirectory + ls::kFile);
    s.voiceBase = SessionArchiveLoad(g_app.gameDirectory + ls::kVoiceFile);
    for (int i = 0; i < 10; ++i)
        s.digits[i] = Pic(s, ls::kDigits, i) != nullptr ? ActionGroupImage(s.group, ls::kDigits, i) : nullptr;

    s.background = Show(s, ls::kBackground, 0, 0, 0, kBackgroundLayer);
    s.back = Show(s, ls::kBackButton, 0, ls::kBackBox.x, ls::kBackBox.y, kControlLayer);
    s.start = Show(s, ls::kStartButton, 0, ls::kStartBox.x, ls::kStartBox.y, kControlLayer);
    // The rule knob stands one step down per rule number.
    s.ruleKnob =
        Show(s, ls::kRuleKnob, 0, ls::kRuleKnobX, ls::kRuleKnobY + ls::kRuleKnobStep * *fields.ruleSet, kControlLayer);
    for (int i = 0; i < ls::kSliders; ++i) {
        s.knob[i] = Show(s, ls::kSliderKnob, 0, 0, 0, kControlLayer);
        KnobPlace(s, i, *fields.stake[i]);
        ValueShow(s, i, *fields.stake[i]);
    }
    s.ownSeat = Show(s, ls::kOwnSeatMark, 0, ls::kOwnSeatAt.x, ls::kOwnSeatAt.y, kControlLayer);
    for (int seat = 0; seat < 4; ++seat) {
        for (int d = 0; d < 2; ++d)
            s.arrow[seat][d] = Show(s, d ? ls::kArrowRight : ls::kArrowLeft, 0, ls::kArrow[seat][d].x,
                                    ls::kArrow[seat][d].y, kControlLayer);
        PortraitShow(s, seat, fields.roles[seat]);
    }
    // A press or release made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    MouseLButtonUp();

    int result = 0;
    Hit pressed, hovered;
    bool done = false;
    // Bounded only by the quit flag and the player: this is a screen a person sits at.
    while (!done && g_app.quit == 0) {
        Frame();
        const int x = MouseGetX(), y = MouseGetY();
        const bool down = MouseLButtonDown(1) != 0;
        const bool up = MouseLButtonUp() != 0;
        // A press and its release inside one pass leave only the release behind: a quick click.
        if ((down || up) && pressed.control == Control::kNone) {
            pressed = HitAt(x, y);
            if (pressed.control != Control::kNone) {
                if (!(hovered == pressed)) LightHit(s, hovered, false);
                hovered = pressed;
                LightHit(s, pressed, true);
                CommonSoundPlay(CommonSound::kBlip);
            }
        }
        // While a slider is held, its value follows the mouse's x every frame until the release.
        if (pressed.control == Control::kSlider) {
            const int i = pressed.index;
            const int v = SetupSliderValueAt(i, x);
            if (v != *fields.stake[i]) {
                *fields.stake[i] = v;
                KnobPlace(s, i, v);
                ValueShow(s, i, v);
            }
        }
        // The release acts on the pressed control wherever the mouse is at that moment; for the
        // rule box the release's y picks the rule.
        if (up && pressed.control != Control::kNone) {
            const Hit h = pressed;
            pressed = {};
            switch (h.control) {
            case Control::kBack:
                CommonSoundPlay(CommonSound::kClick);
                result = 0;
                done = true;
                break;
            case Control::kStart: {
                CommonSoundPlay(CommonSound::kClick);
                // The start button's display goes, and its pressed animation plays in its place
                // for up to 600 frames or until it ends.
                Free(s.start);
                if (GroupAction(s.group, ls::kStartPressed) != nullptr) {
                    const int a = ActionUse();
                    ActionActive(a, ls::kStartBox.x, ls::kStartBox.y, s.group, ls::kStartPressed, 0, kControlLayer,
                                 kEndHide, 1.0, 0);
                    for (int n = 0; n < 600 && g_actions[a].state == kActionActive && g_app.quit == 0; ++n)
                        Frame();
                    ActionFree(a);
                }
                result = 1;
                done = true;
                break;
            }
            case Control::kRule: {
                const int rule = SetupRuleAt(y);
                // Clicking the rule already chosen does nothing, not even a sound.
                if (rule >= 0 && rule != *fields.ruleSet) {
                    CommonSoundPlay(CommonSound::kChime);
                    *fields.ruleSet = static_cast<uint8_t>(rule);
                    PlaceAt(s, s.ruleKnob, ls::kRuleKnob, ls::kRuleKnobX, ls::kRuleKnobY + ls::kRuleKnobStep * rule);
                }
                break;
            }
            case Control::kArrow:
                RoleSelectStep(s, fields, h.index, h.direction);
                break;
            default:
                break;
            }
        }
        // With nothing pressed, the light follows the mouse, moving only when the control under it
        // changes.
        if (pressed.control == Control::kNone && !done) {
            // Without a pressed control the control under the mouse is lit.
            const Hit over = HitAt(x, y);
            if (!(over == hovered)) {
                LightHit(s, hovered, false);
                LightHit(s, over, true);
                hovered = over;
            }
        }
    }

    // The screen fades to black before its displays are freed.
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
    if (s.voicePlaying >= 0) SoundStop(s.voicePlaying);
    for (int *d : {&s.background, &s.back, &s.start, &s.ruleKnob, &s.ownSeat})
        Free(*d);
    for (int i = 0; i < ls::kSliders; ++i) {
        Free(s.knob[i]);
        Free(s.value[i]);
    }
    for (int seat = 0; seat < 4; ++seat) {
        Free(s.portrait[seat]);
        Free(s.plate[seat]);
        Free(s.arrow[seat][0]);
        Free(s.arrow[seat][1]);
    }
    if (s.group >= 0) ActionGroupFree(s.group);
    SoundRelease(soundMark);
    MemoryLoadPoint(memory);
    // Quitting always returns 0, even after start was pressed.
    return g_app.quit != 0 ? 0 : result;
}
