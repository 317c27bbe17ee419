/*
 * Draws and drives the LAN lobby's widgets: desks with their seated names and role pictures, area
 * buttons, the role picker, the rule-set marker, the stake sliders, the chat box and the modal
 * name entry. Text is measured and cut one character at a time through FontCharWidth, so a lead
 * byte and its trail byte are weighed together. LobbySlide is an offset that moves a fixed step
 * per Tick; LobbyAreaSlide chains an out slide and an in slide to change the shown area, and
 * LobbyRoleSlide slides portraits. All art comes from the one action group LobbyArt::Load keeps,
 * and LobbyArt draws nothing while it is not loaded. The chat edit and the name entry go through
 * plat::TextEntry; LobbyNameEntry runs its own frame loop until the entry is accepted or left.
 */
#include "netplay/lobby_widgets.h"

#include <vector>

#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/font.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/sound_manager.h"
#include "engine/viewport.h"
#include "mahjong/core/play_state.h"
#include "platform/dialog.h"
#include "resources/layout.h"
#include "resources/role_table.h"

namespace L = layout::lan_lobby;

namespace {

// The seats' name colours by desk row (the lobby palette's inks 70, 96 and 32 in our art).
constexpr Colour kRowColour[3] = {RgbColour(255, 236, 150), RgbColour(170, 230, 255), RgbColour(255, 255, 255)};

// Text drawn with a dark shadow so it reads on any ground.
void ShadowText(int x, int y, Colour colour, const std::string &big5) {
    // The shadow goes first, one pixel right and down, so the coloured text lies over it.
    TextDraw(0, x + 1, y + 1, RgbColour(0, 0, 0), "%s", big5.c_str());
    TextDraw(0, x, y, colour, "%s", big5.c_str());
}

} // namespace

// Adds up the widths FontCharWidth reports; `taken` is how many bytes the character used. A
// non-positive value advances one byte so the loop always moves on, and 0 stands in for the trail
// byte at the string's end.
int LobbyTextWidth(const std::string &big5) {
    int w = 0;
    const auto *b = reinterpret_cast<const uint8_t *>(big5.c_str());
    for (size_t i = 0; i < big5.size();) {
        int cw = 0;
        const int taken = FontCharWidth(b[i], i + 1 < big5.size() ? b[i + 1] : 0, &cw);
        w += cw;
        i += taken > 0 ? static_cast<size_t>(taken) : 1;
    }
    return w;
}

// Keeps whole characters from the front while their summed width stays within maxWidth; with
// characters 10 wide and maxWidth 25, two are kept (20) and the third would make 30. It is empty
// when the first character alone is too wide.
std::string LobbyFitText(const std::string &big5, int maxWidth) {
    std::string cut;
    int w = 0;
    const auto *b = reinterpret_cast<const uint8_t *>(big5.c_str());
    for (size_t k = 0; k < big5.size();) {
        int cw = 0;
        const int taken = FontCharWidth(b[k], k + 1 < big5.size() ? b[k + 1] : 0, &cw);
        // A lead byte with its trail byte, or a single byte; a lead byte at the very end stands alone.
        size_t n = taken > 0 ? static_cast<size_t>(taken) : 1;
        // A trail byte reported past the end is not counted, so the append stays inside the
        // string.
        if (n > big5.size() - k) n = big5.size() - k;
        // The width is tested before appending, and the first character that does not fit ends the
        // cut; no later, narrower character is taken.
        if (w + cw > maxWidth) break;
        cut.append(big5, k, n);
        w += cw;
        k += n;
    }
    return cut;
}

// The offset starts at `from` and moves stepPerTick on each of `ticks` Ticks; Start(-40, 8, 5)
// ends at 0.
void LobbySlide::Start(int from, int stepPerTick, int ticks) {
    offset_ = from;
    step_ = stepPerTick;
    ticks_ = ticks;
}

void LobbySlide::Tick() {
    // Once the ticks run out, the offset stays where it ended.
    if (ticks_ <= 0) return;
    offset_ += step_;
    --ticks_;
}

// An area equal to Target() restarts nothing.
void LobbyAreaSlide::Start(int area) {
    if (area == Target()) return;
    if (in_.Running()) {
        // Coming in already: the new change starts from where the desks are.
        out_.Start(in_.Offset(), -step_, (in_.Offset() + step_ * kTicks) / step_);
        in_ = LobbySlide{};
    } else if (!out_.Running()) {
        out_.Start(0, -step_, kTicks);
    }
    target_ = area;
    // lit_ stays -1 while the desks are out and takes the new area when the out slide ends.
    lit_ = -1;
}

void LobbyAreaSlide::Tick() {
    if (out_.Running()) {
        out_.Tick();
        if (!out_.Running()) {
            // The out slide ended: the new area is shown, and the in slide brings the desks from
            // -step*kTicks back to 0 over kTicks ticks.
            shown_ = lit_ = target_;
            target_ = -1;
            in_.Start(-step_ * kTicks, step_, kTicks);
        }
        // The in slide does not move in the tick the out slide ended.
        return;
    }
    in_.Tick();
}

// Every member is replaced by a LobbyAreaSlide built from `area` and the current step_, so any
// running change is dropped.
void LobbyAreaSlide::Jump(int area) { *this = LobbyAreaSlide(area, step_); }

void LobbyRoleSlide::Start(int oldRole, int step) {
    oldRole_ = oldRole;
    direction_ = step > 0 ? 1 : -1;
    // The new portrait starts kDistance away on the side of the step's sign and moves back by
    // kStep per tick; a step of 0 counts as negative.
    slide_.Start(direction_ * kDistance, -direction_ * kStep, kTicks);
}

bool LobbyArt::Load(const char *path) {
    group = ActionGroupLoad(path);
    // A group with fewer actions than the layout needs is freed and treated as not loaded.
    if (group >= 0 && ActionGroupTotalAction(group) < L::kActions) {
        ActionGroupFree(group);
        group = -1;
    }
    return group >= 0;
}

void LobbyArt::Free() {
    if (group >= 0) ActionGroupFree(group);
    group = -1;
}

void LobbyArt::Draw(int action, int picture, int x, int y, int level) const { DrawIn(0, action, picture, x, y, level); }

void LobbyArt::DrawIn(int viewport, int action, int picture, int x, int y, int level) const {
    if (group < 0) return;
    const Image *img = ActionGroupImage(group, action, picture);
    if (img == nullptr) return;
    // The colour key is always on; a level under 256 draws translucent, 256 or more opaque.
    const unsigned flags = kDrawKey | (level < 256 ? kDrawTranslucent : 0u);
    ImageDraw(viewport, x, y, img, flags, ActionGroupPalette(group, 0), level);
}

void LobbyDeskDraw(const LobbyArt &art, int desk, const LobbyDesk &d, int offsetX, int level) {
    const layout::Box box = L::kDeskBox(desk);
    // A free desk is drawn at 96/256 of the level: at level 256 a free desk gets 96, a taken one
    // 256.
    art.Draw(L::kDeskAction, d.ruleSet == kRuleTaiwan ? 1 : 0, box.x + offsetX, box.y,
             (d.free ? 96 : 256) * level / 256);
    if (d.free) return;
    // At most four seats are drawn, whatever `count` says.
    for (int s = 0; s < d.count && s < 4; ++s) {
        if (d.names[s].empty()) continue; // a seat left empty between others (online desks)
        const layout::Point at = L::SeatName(desk, s);
        // A role out of range falls back to 0 so the picture index stays among the role pictures.
        const int role = d.roles[s] >= 0 && d.roles[s] < roles::kRoleCount ? d.roles[s] : 0;
        // The seat's parity picks the facing: seats 1 and 3 sit at the sides.
        // The name centred on its place (the own desk's controls begin just below the front seat's),
        // the role picture above it.
        const int top = at.y - L::kNameHeight / 2;
        // Odd seats take the second set of pictures, kRoleCount further on.
        art.Draw(L::kRoleSmallAction, role + (s % 2) * roles::kRoleCount, at.x - L::kRoleSmall / 2 + offsetX,
                 top - L::kRoleSmall - 1, level);
        const std::string name = LobbyFitText(d.names[s], s % 2 ? L::kSideNameWidth : L::kDeskWidth);
        const int w = LobbyTextWidth(name);
        // The colour changes every two desks: desks 0 and 1 take the first, 2 and 3 the second.
        ShadowText(at.x - w / 2 + offsetX, top, kRowColour[desk / 2], name);
    }
}

// The first desk whose box holds the point, or -1.
int LobbyDeskAt(int x, int y) {
    for (int d = 0; d < L::kDesks; ++d)
        if (L::kDeskBox(d).Contains(x, y)) return d;
    return -1;
}

void LobbyCursorDraw(const LobbyArt &art, int desk, bool open) {
    const layout::Box box = L::kDeskBox(desk);
    art.Draw(L::kCursorAction, open ? 1 : 0, box.x, box.y);
}

void LobbyAreasDraw(const LobbyArt &art, int shownArea) {
    for (int a = 0; a < L::kAreas; ++a) {
        const layout::Box b = L::AreaButton(a);
        // Area buttons other than the shown one are drawn at 112/256.
        art.Draw(L::kAreaAction, a, b.x, b.y, a == shownArea ? 256 : 112);
    }
}

int LobbyAreaAt(int x, int y) {
    for (int a = 0; a < L::kAreas; ++a)
        if (L::AreaButton(a).Contains(x, y)) return a;
    return -1;
}

// On the portrait a right click steps +1 and a left click -1; elsewhere only left clicks on the
// arrows step, and anything else gives 0.
int LobbyRoleStep(int x, int y, bool right) {
    if (L::kPortrait.Contains(x, y)) return right ? 1 : -1;
    if (right) return 0;
    if (L::kArrowLeft.Contains(x, y)) return -1;
    if (L::kArrowRight.Contains(x, y)) return 1;
    return 0;
}

void LobbyRolePickerDraw(const LobbyArt &art, int role, const LobbyRoleSlide &slide) {
    if (!slide.Running()) {
        LobbyRolePickerDraw(art, role);
        return;
    }
    // Both portraits are clipped to the portrait box, so the parts slid outside it do not show;
    // offsets are relative to that viewport.
    const int viewport = ViewportUse();
    ViewportSet(viewport, L::kPortrait.x, L::kPortrait.y, L::kPortrait.width, L::kPortrait.height);
    art.DrawIn(viewport, L::kPortraitAction, slide.OldRole(), slide.OldOffset(), 0);
    art.DrawIn(viewport, L::kPortraitAction, role, slide.Offset(), 0);
    // The viewport is freed before the arrows, which draw unclipped in viewport 0.
    ViewportFree(viewport);
    art.Draw(L::kArrowAction, 0, L::kArrowLeft.x, L::kArrowLeft.y);
    art.Draw(L::kArrowAction, 1, L::kArrowRight.x, L::kArrowRight.y);
}

void LobbyRolePickerDraw(const LobbyArt &art, int role) {
    art.Draw(L::kPortraitAction, role, L::kPortrait.x, L::kPortrait.y);
    art.Draw(L::kArrowAction, 0, L::kArrowLeft.x, L::kArrowLeft.y);
    art.Draw(L::kArrowAction, 1, L::kArrowRight.x, L::kArrowRight.y);
}

int LobbyNextRole(int role, int step) {
    const int n = roles::kRoleCount;
    // The second modulo keeps negative sums in range: role 0, step -1, n 8 gives (-1 % 8 + 8) % 8
    // = 7.
    return ((role + step) % n + n) % n;
}

int LobbyRoleVoiceSwitch(int voiceBase, int playing, int role, int ruleSet) {
    // The playing voice stops even when no new one starts; -1 returned means nothing is playing
    // now.
    if (playing >= 0) SoundStop(playing);
    if (voiceBase < 0 || role < 0 || role >= roles::kRoleCount) return -1;
    const int sound = voiceBase + L::RoleVoice(role, ruleSet);
    // A sound index past the loaded sounds is not played.
    if (sound >= SoundCount()) return -1;
    SoundPlay(sound, 0);
    return sound;
}

int LobbyRuleSetAt(int x, int y) {
    for (int r = 0; r < 2; ++r)
        if (L::kRuleSet[r].Contains(x, y)) return r;
    return -1;
}

void LobbyRuleSetDraw(const LobbyArt &art, int ruleSet) {
    const layout::Point m = L::MarkerAt(ruleSet == kRuleTaiwan ? 1 : 0);
    art.Draw(L::kMarkerAction, 0, m.x, m.y);
}

int LobbyStakes::ValueAt(int slider, int offset) {
    const L::Slider &s = L::kSliders[slider];
    // The offset is clamped to the travel, and the value moves in whole steps: with minimum 100,
    // pixelsPerStep 4, valuePerStep 50 and offset 10, the value is 100 + 2 * 50 = 200.
    offset = offset < 0 ? 0 : offset > L::kSliderTravel ? L::kSliderTravel : offset;
    return s.minimum + offset / s.pixelsPerStep * s.valuePerStep;
}

int LobbyStakes::OffsetOf(int slider, int value) {
    const L::Slider &s = L::kSliders[slider];
    // The inverse of ValueAt: in the same example 200 gives (100 / 50) * 4 = 8 pixels; values
    // below the minimum clamp to 0.
    const int offset = (value - s.minimum) / s.valuePerStep * s.pixelsPerStep;
    return offset < 0 ? 0 : offset > L::kSliderTravel ? L::kSliderTravel : offset;
}

bool LobbyStakes::Press(int x, int y) {
    for (int i = 0; i < 3; ++i) {
        const L::Slider &s = L::kSliders[i];
        // The track spans the travel plus one knob width, so a knob at the far end can still be
        // pressed.
        const layout::Box track = {s.origin.x, s.origin.y, L::kSliderTravel + L::kKnobWidth, L::kKnobHeight};
        if (!track.Contains(x, y)) continue;
        dragging = i;
        // A press sets the value at once and keeps the slider dragging.
        Drag(x, true);
        return true;
    }
    return false;
}

void LobbyStakes::Drag(int x, bool held) {
    if (dragging < 0) return;
    if (values[dragging] != nullptr)
        *values[dragging] = ValueAt(dragging, x - L::kSliders[dragging].origin.x - L::kKnobWidth / 2);
    // A release (held false) sets the value one last time, then ends the drag.
    if (!held) dragging = -1;
}

void LobbyStakes::Draw(const LobbyArt &art) const {
    for (int i = 0; i < 3; ++i) {
        const L::Slider &s = L::kSliders[i];
        const int value = values[i] != nullptr ? *values[i] : s.minimum;
        art.Draw(L::kKnobAction, 0, s.origin.x + OffsetOf(i, value), s.origin.y);
        TextDraw(0, s.valueText.x, s.valueText.y - 12, RgbColour(255, 255, 255), "%d", value);
    }
}

void LobbyChatBox::Add(const std::string &big5) {
    lines_.push_back(big5);
    // Only the newest 50 lines are kept.
    while (lines_.size() > 50)
        lines_.pop_front();
}

bool LobbyChatBox::Click(int x, int y, int maxBytes) {
    if (!L::kChatEdit.Contains(x, y)) return false;
    if (!editing_) {
        // maxBytes is taken only when editing begins; further clicks inside the edit keep the
        // first limit and still return true.
        maxBytes_ = maxBytes;
        plat::TextEntryBegin({L::kChatEdit.x, L::kChatEdit.y, L::kChatEdit.width, L::kChatEdit.height}, maxBytes, "");
        editing_ = true;
    }
    return true;
}

bool LobbyChatBox::Poll(std::string *submitted) {
    if (!editing_) return false;
    switch (plat::TextEntryPoll()) {
    case plat::EntryState::kConfirmed: {
        *submitted = plat::TextEntryText();
        // The line sent stays in the edit, selected: a character typed replaces it.
        plat::TextEntryBegin({L::kChatEdit.x, L::kChatEdit.y, L::kChatEdit.width, L::kChatEdit.height}, maxBytes_,
                             *submitted, true);
        // An empty confirmed line restarts the entry but returns false, so nothing is submitted.
        return !submitted->empty();
    }
    case plat::EntryState::kCancelled:
    case plat::EntryState::kClosed:
        Close();
        return false;
    default:
        return false;
    }
}

void LobbyChatBox::Close() {
    // TextEntryEnd is called only while the platform has not closed the entry itself.
    if (editing_ && plat::TextEntryPoll() != plat::EntryState::kClosed) plat::TextEntryEnd();
    editing_ = false;
}

void LobbyChatBox::Draw() const {
    const layout::Box c = L::kChat;
    // The last lines, each wrapped at whole characters into rows of the box's width; the newest rows
    // are shown.
    std::deque<std::string> rows;
    // Lines are walked newest first, stopping once the box's rows are filled.
    for (size_t n = lines_.size(); n-- > 0 && static_cast<int>(rows.size()) < L::kChatLines;) {
        std::vector<std::string> wrapped;
        // A line is wrapped into at most 8 rows; text beyond them is not drawn.
        for (std::string rest = lines_[n]; !rest.empty() && wrapped.size() < 8;) {
            std::string row = LobbyFitText(rest, c.width - 8);
            // Taking one byte keeps `rest` shrinking, so the loop always ends.
            if (row.empty()) row = rest.substr(0, 1); // a character wider than the box: alone
            rest.erase(0, row.size());
            wrapped.push_back(row);
        }
        // A line's rows go to the front last-first so they keep their order above newer lines;
        // when the box fills, the line's first rows are the ones dropped.
        for (size_t k = wrapped.size(); k-- > 0 && static_cast<int>(rows.size()) < L::kChatLines;)
            rows.push_front(wrapped[k]);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        TextDraw(0, c.x + 4, c.y + 2 + 25 * static_cast<int>(i), RgbColour(230, 240, 230), "%s", rows[i].c_str());
    TextDraw(0, L::kChatStatus.x + 4, L::kChatStatus.y, RgbColour(255, 220, 120), "%s",
             LobbyFitText(status_, L::kChatStatus.width - 8).c_str());
}

namespace {

// Frames of the name panel sliding over the lobby's background (every tick of the frame timer moves it).
void NamePanelSlide(const LobbyArt &art, LobbySlide slide, void (*overBackground)()) {
    // The panel moves only on ticks FrameUpdate reports, so its speed follows the frame timer;
    // quitting or 2000 passes end the loop.
    for (int passes = 0; slide.Running() && !g_app.quit && passes < 2000; ++passes) {
        if (FrameUpdate()) slide.Tick();
        art.Draw(L::kBackgroundAction, 0, 0, 0);
        if (overBackground != nullptr) overBackground();
        art.Draw(L::kNamePanelAction, 0, L::kNamePanel.x + slide.Offset(), L::kNamePanel.y);
        PumpMessage();
        ScreenPresent();
    }
}

} // namespace

bool LobbyNameEntry(const LobbyArt &art, const std::string &initialBig5, int maxBytes, std::string *typed,
                    void (*overBackground)()) {
    constexpr int kEscape = 0x01;
    LobbySlide in;
    in.Start(-L::kNamePanelInStep * L::kNamePanelInTicks, L::kNamePanelInStep, L::kNamePanelInTicks);
    NamePanelSlide(art, in, overBackground);
    // The click that opened the lobby must not answer the entry.
    MouseLButtonDown(1);
    MouseLButtonUp();
    KeyPressed(kEscape);
    plat::TextEntryBegin({L::kNameEntry.x, L::kNameEntry.y, L::kNameEntry.width, L::kNameEntry.height}, maxBytes,
                         initialBig5);
    // The Leave button is centred on x 400 with its bottom edge at y 400.
    const layout::Box leaveBox = {400 - L::kLeave.width / 2, 400 - L::kLeave.height, L::kLeave.width, L::kLeave.height};
    int result = 0; // 1 accepted, -1 left
    while (result == 0 && !g_app.quit) {
        FrameUpdate();
        art.Draw(L::kBackgroundAction, 0, 0, 0);
        if (overBackground != nullptr) overBackground();
        art.Draw(L::kNamePanelAction, 0, L::kNamePanel.x, L::kNamePanel.y);
        art.Draw(L::kButtonAction, 0, leaveBox.x, leaveBox.y);
        const plat::EntryState state = plat::TextEntryPoll();
        if (state == plat::EntryState::kConfirmed) result = 1;
        // Checked after the confirmation, so a cancel or Escape in the same frame wins.
        if (state == plat::EntryState::kCancelled || KeyPressed(kEscape)) result = -1;
        // Any left click ends the entry: on Leave it leaves, anywhere else it accepts what was
        // typed.
        if (MouseLButtonDown(1)) result = leaveBox.Contains(MouseGetX(), MouseGetY()) ? -1 : 1;
        PumpMessage();
        ScreenPresent();
    }
    *typed = plat::TextEntryText();
    plat::TextEntryEnd();
    LobbySlide out;
    out.Start(0, -L::kNamePanelOutStep, L::kNamePanelOutTicks);
    NamePanelSlide(art, out, overBackground);
    return result == 1;
}
