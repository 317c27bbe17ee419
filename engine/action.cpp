/*
 * Runs scripted sprite actions in a fixed pool of slots, each slot owning one display from the
 * display list. A slot is taken with ActionUse and started on one action of a loaded group with
 * ActionActive or ActionChangeAction. After that, ActionFrame counts each active slot's delay and
 * repeat down once a frame and calls ActionStep when both run out; ActionStep runs the script's
 * operations until one shows a picture. Pictures, palettes, flags and positions reach the display
 * through the Display calls, and Place turns the hot-spot position into the display's top-left at
 * the current scale. Trails, rotation and automatic scaling are updated after each frame's step,
 * and screen effects raised during the frame run only once every slot has been stepped.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/blit.h"
#include "engine/fatal_error.h"
#include "engine/sound_manager.h"
#include "engine/sprite_effect.h"
#include "engine/timer.h"
#include "engine/viewport.h"
#include "platform/text/big5.h"

// The pool, indexed by handle; each slot's index field repeats its position, and its display is -1
// while free.
Action g_actions[kActionCount];

namespace {

// Screen effects raised by scripts wait here until every action has been stepped: the effect may run
// frames of its own, and those must not step the actions again while ActionFrame is half way.
constexpr int kPendingEffectsMax = 16;
// Effects past the sixteenth raised in one frame are not queued.
int s_pendingEffects[kPendingEffectsMax];
int s_pendingCount = 0;
// True only while ActionFrame walks the pool.
bool s_inFrame = false;

// Fatal and never returns; reached only through Taken.
[[noreturn]] void BadHandle(const char *operation) { FatalError(mjtext::Big5("資源使用錯誤(%s)"), operation); }

bool InRange(int action) { return action >= 0 && action < kActionCount; }

// A taken slot; else fatal naming the operation.
Action &Taken(int action, const char *operation) {
    // Stopped and hidden slots count as taken; only free or out-of-range handles are fatal.
    if (!InRange(action) || g_actions[action].state == kActionFree) BadHandle(operation);
    return g_actions[action];
}

// A taken slot for the quiet operations; null for a bad handle.
Action *Quiet(int action) {
    // The quiet operations simply do nothing when this returns null.
    if (!InRange(action) || g_actions[action].state == kActionFree) return nullptr;
    return &g_actions[action];
}

// Little-endian signed 16 bits: bytes 0x18, 0xFC read as -1000.
int16_t S16(const uint8_t *p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// Floor of v / 256 for negative values too.
int Floor256(int v) { return v >> 8; }

// The top-left of the scaled picture whose hot spot lies at the action's position.
void PictureOrigin(const Action &a, int *left, int *top) {
    const int xo = a.picture != nullptr ? a.picture->xOffset : 0, yo = a.picture != nullptr ? a.picture->yOffset : 0;
    // Example: x 100, xOffset 10, rate 1.5 (rateFixed 384) gives left 100 - 15 = 85; mirrored with
    // width 40 it gives 100 + (-30 * 384 >> 8) = 55.
    const int width = a.image != nullptr ? a.image->width : 0;
    *left = a.mirror ? a.x + Floor256((xo - width) * a.rateFixed) : a.x - Floor256(a.rateFixed * xo);
    *top = a.y - Floor256(a.rateFixed * yo);
}

// The display's place for the action's position: the picture's hot spot lies at x, y.
void Place(Action &a) {
    // A rotated display takes the raw position, because RotaryUpdate hands the hot-spot offsets to
    // DisplayRotary itself.
    if (a.rotaryMode != 0) {
        DisplaySetXY(a.display, a.x, a.y);
        return;
    }
    int left = 0, top = 0;
    PictureOrigin(a, &left, &top);
    DisplaySetXY(a.display, left, top);
}

// The fixed value truncates: 0.9 becomes 230, which PictureOrigin, HitTest and the move scaling
// all use.
void SetRate(Action &a, double rate) {
    a.rate = rate;
    a.rateFixed = static_cast<int>(rate * 256);
    DisplayRate(a.display, rate);
}

const Palette *GroupPalette(const Action &a, int n) {
    // Otherwise palette n is taken from the group by number.
    if (a.groupRecord->paletteCount == 0) return nullptr; // pictures with their own colours
    return ActionGroupPalette(a.group, n);
}

void TrailUpdate(Action &a) {
    // With a length set, each call pushes the display's current state and drops the oldest until
    // the count fits; with length 0 the trail shrinks by one per call and the shadow is detached
    // once it is empty.
    if (a.trailLength > 0) {
        DisplayTrailPush(a.display);
        while (a.trail.count > a.trailLength)
            DisplayTrailDropOldest(a.trail);
    } else if (a.trail.count > 0) {
        DisplayTrailDropOldest(a.trail);
        if (a.trail.count == 0) DisplayShadow(a.display, nullptr);
    }
}

void RotaryUpdate(Action &a) {
    // Mode 0 means no rotation; 1 and 2 turn the angle up or down modulo 360; 3 sweeps from 0 to
    // 360 and back; 4 swings between plus and minus rotaryLimit; 5, set by ActionSetAngle, keeps
    // its angle but still reapplies it each frame.
    switch (a.rotaryMode) {
    case 0:
        return;
    case 1:
        a.rotaryAngle = (a.rotaryAngle + a.rotarySpeed) % 360;
        break;
    case 2:
        // Example: angle 5, speed 10 gives (-5 + 360) % 360 = 355.
        a.rotaryAngle = ((a.rotaryAngle - a.rotarySpeed) % 360 + 360) % 360;
        break;
    case 3:
        if (a.rotaryPhase == 1) {
            a.rotaryAngle += a.rotarySpeed;
            if (a.rotaryAngle >= 360) {
                // Reaching 360 turns the sweep back one speed short of it, so the angle never
                // rests on 360.
                a.rotaryAngle = 360 - a.rotarySpeed;
                a.rotaryPhase = 2;
            }
        } else {
            a.rotaryAngle -= a.rotarySpeed;
            if (a.rotaryAngle <= 0) {
                a.rotaryAngle = 0;
                a.rotaryPhase = 1;
            }
        }
        break;
    case 4:
        if (a.rotaryPhase == 1) {
            a.rotaryAngle += a.rotarySpeed;
            if (a.rotaryAngle >= a.rotaryLimit) {
                a.rotaryAngle = a.rotaryLimit;
                a.rotaryPhase = 2;
            }
        } else {
            a.rotaryAngle -= a.rotarySpeed;
            if (a.rotaryAngle <= -a.rotaryLimit) {
                a.rotaryAngle = -a.rotaryLimit;
                a.rotaryPhase = 1;
            }
        }
        break;
    default:
        break;
    }
    int xo = a.picture != nullptr ? a.picture->xOffset : 0, yo = a.picture != nullptr ? a.picture->yOffset : 0;
    // Only image and rotated displays take a rotation; the position is the unscaled hot spot in
    // any case.
    if (g_displays[a.display].kind == kDisplayImage || g_displays[a.display].kind == kDisplayRotated)
        DisplayRotary(a.display, a.rotaryAngle, xo, yo, a.rate);
    DisplaySetXY(a.display, a.x, a.y);
}

void AutoRateUpdate(Action &a) {
    // State 0 means no automatic scaling.
    if (a.autoState == 0) return;
    double rate = a.rate;
    switch (a.autoState) {
    case kAutoRateGrow:
        rate += a.autoStep;
        if (rate >= a.autoTarget) {
            rate = a.autoTarget;
            // Growing stops at the target and switches itself off.
            a.autoState = 0;
        }
        break;
    case kAutoRateShrink:
        rate -= a.autoStep;
        if (rate <= a.autoTarget) {
            rate = a.autoTarget;
            a.autoState = 0;
            // A finished shrink asks for follow-up 1, so when the current picture's repeats end
            // ActionFrame restarts the slot on the group's action 0; a target of 0 or less also
            // hides it.
            a.followUp = 1;
            if (a.autoTarget <= 0) ActionShow(a.index, 0);
        }
        break;
    case kAutoRatePulse: {
        if (a.autoHoldCounter > 0) {
            // While holding, the rate stays put; when the hold runs out the pulse heads back
            // toward autoOther.
            if (--a.autoHoldCounter == 0) a.autoTowardB = 0;
            return;
        }
        const double goal = a.autoTowardB ? a.autoTarget : a.autoOther;
        // Example: rate 1.0, goal 1.5, step 0.2 gives 1.2, 1.4, then 1.5 clamped by min, so the
        // equality test below is exact.
        rate = rate < goal ? std::min(rate + a.autoStep, goal) : std::max(rate - a.autoStep, goal);
        // Reaching autoOther turns toward autoTarget; reaching autoTarget holds autoHold frames,
        // or turns straight back when there is no hold.
        if (rate == goal) {
            if (!a.autoTowardB)
                a.autoTowardB = 1;
            else if (a.autoHold > 0)
                a.autoHoldCounter = a.autoHold;
            else
                a.autoTowardB = 0;
        }
        break;
    }
    default:
        // An unknown state is cleared without touching the rate.
        a.autoState = 0;
        return;
    }
    SetRate(a, rate);
    Place(a);
}

} // namespace

namespace {

// Reads the picture operation: byte 2 delay frames, byte 3 picture number, byte 4 low five bits
// repeat count, byte 5 low five bits palette number plus three flag bits, bytes 6 to 9 the move
// per repeat.
void ShowPicture(Action &a, const uint8_t *op) {
    const ActionRecord &r = *a.record;
    const int pictureNumber = op[3];
    if (pictureNumber >= r.pictureCount) FatalError("%s", mjtext::Big5("picture編號超過總數(ActionGroupImage)"));
    a.currentOp = op;
    a.picture = &r.pictures[pictureNumber];
    a.image = a.groupRecord->images[a.picture->image];
    a.delayCounter = a.delayReload = op[2];
    a.palette = GroupPalette(a, (op[5] & 0x1F) + a.paletteOffset);
    a.repeatCounter = op[4] & 0x1F;
    int dx = S16(op + 6), dy = S16(op + 8);
    // Offsets follow the scale unless fixed: dx 20 at rate 0.5 (rateFixed 128) moves 10.
    if (!a.fixedOffsets) {
        dx = dx * a.rateFixed / 256;
        dy = dy * a.rateFixed / 256;
    }
    a.moveDx = dx;
    a.moveDy = dy;
    const unsigned b5 = op[5];
    // Byte 5's top bit and the mirror flip the picture's flagA, bit 6 flips flagB, bit 5 adds
    // 0x10, and the caller's otherFlags are kept.
    a.drawFlags = ((a.picture->flagA ^ (b5 >> 7) ^ (a.mirror ? 2u : 0u)) | (((b5 >> 6) & 1u) ^ a.picture->flagB) |
                   ((b5 & 0x20) ? 0x10u : 0u) | a.otherFlags);
    // The move is applied once on showing and again on each repeat in ActionFrame; y is
    // subtracted, so a positive dy moves up the screen.
    a.x += a.mirror ? -dx : dx;
    a.y -= dy;
    DisplayImage(a.display, a.image);
    DisplayPalette(a.display, a.palette);
    // A running fade keeps its translucency across the pictures it fades.
    const bool fading = g_displays[a.display].fadeMode != kFadeNone;
    DisplayFlag(a.display, a.drawFlags | (fading ? unsigned{kDrawTranslucent} : 0u));
    Place(a);
    TrailUpdate(a);
}

// Starts a child action: byte 3 is a group id (an unknown id spawns nothing), byte 2 is the action
// number plus one, and bytes 4 and 5 hold the priority offset biased by 32000. The child frees
// itself at its end and inherits mirror, rate, viewport and otherFlags.
void Spawn(Action &a, const uint8_t *op) {
    const int group = ActionGroupById(op[3]);
    if (group < 0) return;
    const int dx = S16(op + 6) * a.rateFixed / 256, dy = S16(op + 8) * a.rateFixed / 256;
    const int child = ActionUse();
    ActionActive(child, a.mirror ? a.x - dx : a.x + dx, a.y + dy, group, op[2] - 1, a.mirror,
                 a.priority + S16(op + 4) - 32000, kEndFree, a.rate, a.viewport);
    ActionOtherFlag(child, a.otherFlags);
}

void RaiseScreenEffect(int flags) {
    // Outside a frame the effect runs at once.
    if (!s_inFrame) {
        ScreenEffect(flags);
        return;
    }
    if (s_pendingCount < kPendingEffectsMax) s_pendingEffects[s_pendingCount++] = flags;
}

// Runs the operations of the current step up to its picture; true when a picture was shown.
bool RunStep(Action &a) {
    // Operation 0 shows a picture and ends the step; 1 and 2 mark and close a loop; 3 and 4 start
    // and stop a trail; 6 sets the follow-up action; 9 plays a sound; 10 spawns; 12 raises a
    // screen effect.
    const ActionStepBlock &block = a.record->steps[a.step];
    const uint32_t count = block.length / kActionOpBytes;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t *op = block.ops + i * kActionOpBytes;
        switch (op[0]) {
        case 0:
            ShowPicture(a, op);
            return true;
        case 1:
            // A running loop keeps its counter, so passing the mark again does not restart it.
            if (a.loopCounter < 1) {
                a.loopCounter = S16(op + 2);
                a.loopMark = a.step;
            }
            break;
        case 2:
            // Jumping back to the mark means the next ActionStep runs the step after the marked
            // one.
            if (--a.loopCounter > 0) a.step = a.loopMark;
            break;
        case 3:
            // The trail length is capped at kTrailMax.
            a.trailLength = op[2] > kTrailMax ? kTrailMax : op[2];
            a.trail.palette = GroupPalette(a, S16(op + 4));
            DisplayShadow(a.display, &a.trail);
            break;
        case 4:
            a.trailLength = 0;
            break;
        case 6:
            // Stored plus one: ActionFrame restarts on followUp - 1, and -1 means no follow-up.
            a.followUp = S16(op + 8);
            break;
        case 9:
            if (a.groupRecord->soundEnabled) {
                // Sound numbers are relative to the group's sound base; the last one played is
                // kept for ActionGetSound.
                a.lastSound = a.groupRecord->soundBase + S16(op + 6);
                SoundPlay(a.lastSound, 0);
            }
            break;
        case 10:
            Spawn(a, op);
            break;
        case 12:
            RaiseScreenEffect(S16(op + 2));
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

// Advances the step and runs steps until one shows a picture, applying the end type when the
// script runs past its last step.
void ActionStep(int action) {
    Action &a = Taken(action, "ActionStep");
    const int count = a.record->stepCount;
    if (count == 0) return;
    // A step without a picture goes on to the next; once round the whole script at most.
    for (int guard = 0; guard <= count; ++guard) {
        ++a.step;
        if (a.step >= count) {
            switch (a.endType) {
            case kEndLoop:
                a.step = 0;
                a.loopCounter = 0;
                break;
            case kEndFree:
                ActionFree(action);
                return;
            case kEndHide:
                ActionShow(action, 0);
                return;
            // The fade replays the last step so its picture stays while the display fades out; the
            // hidden state keeps ActionFrame from counting the slot down.
            case kEndFadeOut:
                a.step = count - 1;
                ++a.delayCounter;
                ++a.repeatCounter;
                DisplayHyalineFade(a.display, kFadeOut, 256, 0, 16);
                a.state = kActionHidden;
                RunStep(a);
                return;
            default: // 5, and the types that mean nothing, hold the last picture
                // Both counters go up by one, so the held picture is checked again on the next
                // frame.
                a.step = count - 1;
                ++a.delayCounter;
                ++a.repeatCounter;
                return;
            }
        }
        if (a.step < 0) a.step = 0;
        if (RunStep(a)) return;
        // Stops once the slot is neither active nor hidden.
        if (a.state != kActionActive && a.state != kActionHidden) return;
    }
}

// Resets every slot and the effect queue; handles taken earlier become invalid.
void ActionInit() {
    for (int i = 0; i < kActionCount; ++i) {
        g_actions[i] = Action{};
        g_actions[i].index = i;
        g_actions[i].display = -1;
    }
    s_pendingCount = 0;
    s_inFrame = false;
}

// Takes the lowest free slot, stopped and with a display of its own; running out of slots is
// fatal.
int ActionUse() {
    for (int i = 0; i < kActionCount; ++i) {
        Action &a = g_actions[i];
        if (a.state == kActionFree) {
            a = Action{};
            a.index = i;
            a.state = kActionStopped;
            a.display = DisplayUse();
            a.followUp = -1;
            a.rate = 1.0;
            a.rateFixed = 256;
            return i;
        }
    }
    FatalError("%s", mjtext::Big5("資源不足(ActionUse)"));
}

namespace {

// The group and action checks of ActionActive and ActionChangeAction, then the common reset.
void Start(Action &a, int group, int actionNumber, const char *operation, bool active) {
    // An unloaded group or an action number out of range is fatal; step -1 makes the first
    // ActionStep run step 0.
    if (!ActionGroupLoaded(group)) FatalError(mjtext::Big5("動作群組錯誤(%s)"), operation);
    const int total = g_actionGroups[group].actionCount;
    if (actionNumber < 0 || actionNumber >= total) {
        if (active) FatalError(mjtext::Big5("沒有那麼多action啦(ActionActive) %d >= %d"), actionNumber, total);
        FatalError(mjtext::Big5("沒有那麼多action啦(ActionChangeAction)%d"), actionNumber);
    }
    a.group = group;
    a.groupRecord = &g_actionGroups[group];
    a.actionNumber = actionNumber;
    a.record = g_actionGroups[group].actions[actionNumber];
    a.step = -1;
    a.loopCounter = 0;
    a.moveDx = a.moveDy = 0;
    a.followUp = -1;
    // Until the first picture, the group's first image and palette stand in, or null when the
    // group has none.
    a.image = a.groupRecord->imageCount > 0 ? a.groupRecord->images[0] : nullptr;
    a.palette = a.groupRecord->paletteCount > 0 ? a.groupRecord->palettes[0] : nullptr;
    a.picture = nullptr;
}

} // namespace

void ActionActive(int action, int x, int y, int group, int actionNumber, int mirror, int32_t priority, int endType,
                  double rate, int viewport) {
    Action &a = Taken(action, "ActionActive");
    Start(a, group, actionNumber, "ActionActive", true);
    a.x = x;
    a.y = y;
    a.mirror = mirror ? 1 : 0;
    a.priority = priority;
    a.endType = endType;
    a.viewport = viewport;
    a.state = kActionActive;
    a.otherFlags = kDrawKey;
    a.paletteOffset = 0;
    a.fixedOffsets = 0;
    a.autoState = 0;
    a.rotaryMode = 0;
    a.rate = rate;
    a.rateFixed = static_cast<int>(rate * 256);
    // The display starts hidden, and the first picture's flags replace that, so the display must
    // be active before ActionStep runs.
    DisplayActive(a.display, x, y, a.image, kDrawHidden | kDrawKey | (a.mirror ? kDrawMirror : 0u), priority, a.palette,
                  rate, viewport);
    ActionStep(action);
}

// Keeps position, mirror, priority, end type and rate; only the script restarts, and the trail is
// stopped.
void ActionChangeAction(int action, int group, int actionNumber) {
    Action &a = Taken(action, "ActionChangeAction");
    Start(a, group, actionNumber, "ActionChangeAction", false);
    a.trailLength = 0;
    ActionStep(action);
}

void ActionSetAction(int action, int group, int actionNumber) {
    Action &a = Taken(action, "ActionSetAction");
    // Restarts only on a different group or action, so calling it every frame does not rewind the
    // script.
    if (a.group != group || a.actionNumber != actionNumber) ActionChangeAction(action, group, actionNumber);
}

void ActionChangeStep(int action, int step) {
    Action *a = Quiet(action);
    if (a == nullptr || a->record == nullptr) return;
    if (step < 0 || step >= a->record->stepCount)
        FatalError("step > total step(ActionChangeStep),%d > %d", step, a->record->stepCount);
    // One less, because ActionStep advances before running; a step out of range is fatal.
    a->step = step - 1;
    ActionStep(action);
}

void ActionStop(int action) {
    Action &a = Taken(action, "ActionStop");
    // The slot stays taken; only ActionFree releases it and its display.
    if (a.state != kActionStopped) {
        a.state = kActionStopped;
        DisplayStop(a.display);
    }
    a.trailLength = 0;
    a.trail.count = 0;
}

void ActionShow(int action, int on) {
    Action &a = Taken(action, "ActionShow");
    DisplayShow(a.display, on);
    // Hidden slots keep their place in the script, but ActionFrame does not count them down.
    a.state = on ? kActionActive : kActionHidden;
}

void ActionFree(int action) {
    Action &a = Taken(action, "ActionFree");
    ActionStop(action);
    DisplayFree(a.display);
    a.display = -1;
    a.state = kActionFree;
}

void ActionFreeEnded() {
    for (Action &a : g_actions) {
        // Only active slots that would free themselves; hidden or stopped ones stay.
        if (a.state == kActionActive && a.endType == kEndFree) ActionFree(a.index);
    }
}

void ActionFreeGroup(int group) {
    for (Action &a : g_actions) {
        if (a.state != kActionFree && a.group == group) ActionFree(a.index);
    }
}

void ActionEndType(int action, int type) { Taken(action, "ActionEndType").endType = type; }

void ActionPriority(int action, int32_t priority) {
    Action &a = Taken(action, "ActionPriority");
    a.priority = priority;
    DisplayPriority(a.display, priority);
}

void ActionOtherFlag(int action, unsigned flags) {
    Action &a = Taken(action, "ActionOtherFlag");
    // Only the caller's own bits are replaced: drawFlags 0x13 with otherFlags 0x01 and new flags
    // 0x04 gives 0x16.
    a.drawFlags = (a.drawFlags & ~a.otherFlags) | flags;
    a.otherFlags = flags;
    DisplayFlag(a.display, a.drawFlags);
}

void ActionPalette(int action, int offset) {
    Action *a = Quiet(action);
    if (a == nullptr) return;
    // The offset is added to the palette number of the current picture operation, right away when
    // a picture is shown and otherwise from the next picture on.
    a->paletteOffset = offset;
    if (a->currentOp != nullptr && a->groupRecord != nullptr) {
        a->palette = GroupPalette(*a, (a->currentOp[5] & 0x1F) + offset);
        DisplayPalette(a->display, a->palette);
    }
}

void ActionSetFixedOffset(int action, int flag) {
    if (Action *a = Quiet(action)) a->fixedOffsets = flag;
}

void ActionSetXY(int action, int x, int y) {
    Action &a = Taken(action, "ActionSetXY");
    a.x = x;
    a.y = y;
    // Goes through Place, so the hot spot lands on x, y.
    Place(a);
}

void ActionMoveXY(int action, int dx, int dy) {
    Action &a = Taken(action, "ActionMoveXY");
    a.x += dx;
    a.y += dy;
    // Moves the display by the same delta without recomputing the picture origin.
    DisplayMoveXY(a.display, dx, dy);
}

void ActionGetXY(int action, int *x, int *y) {
    Action &a = Taken(action, "ActionGetXY");
    if (x != nullptr) *x = a.x;
    if (y != nullptr) *y = a.y;
}

uint32_t ActionGetType(int action) {
    Action &a = Taken(action, "ActionGetType");
    return a.record != nullptr ? a.record->kind : 0;
}

int ActionGetNo(int action) { return Taken(action, "ActionGetNo").actionNumber; }

void ActionRate(int action, double rate) { SetRate(Taken(action, "ActionRate"), rate); }

void ActionHyaline(int action, int level) {
    Action &a = Taken(action, "ActionHyaline");
    // Levels below 256 draw translucent; 256 or more draw opaque.
    if (level < 256)
        a.drawFlags |= kDrawTranslucent;
    else
        a.drawFlags &= ~kDrawTranslucent;
    DisplayFlag(a.display, a.drawFlags);
    g_displays[a.display].level = level;
}

void ActionHyalineFade(int action, int modeWord, int from, int to, int step) {
    Action &a = Taken(action, "ActionHyalineFade");
    a.drawFlags |= kDrawTranslucent;
    DisplayHyalineFade(a.display, modeWord, from, to, step);
}

int ActionGetFadeMode(int action) { return DisplayGetFadeMode(Taken(action, "ActionGetFadeMode").display); }

void ActionBlink(int action, int on, int onFrames, int offFrames) {
    DisplayBlink(Taken(action, "ActionBlink").display, on, onFrames, offFrames);
}

void ActionResume(int action) { DisplayResume(Taken(action, "ActionResume").display); }

void ActionSetShadow(int action, int dx, int dy) {
    if (Action *a = Quiet(action)) DisplaySetShadow(a->display, dx, dy);
}

namespace {

int HitTest(const Action &a, int px, int py) {
    if (a.image == nullptr || a.picture == nullptr) return 0;
    // The point is made relative to the viewport (viewport 0 for an out-of-range one) and tested
    // against the scaled picture box that PictureOrigin gives.
    const ViewportSlot &v = g_viewports[a.viewport >= 0 && a.viewport < kViewportCount ? a.viewport : 0];
    px -= v.x;
    py -= v.y;
    int left = 0, top = 0;
    PictureOrigin(a, &left, &top);
    const int width = a.image->width * a.rateFixed / 256, height = a.image->height * a.rateFixed / 256;
    return px >= left && px < left + width && py >= top && py < top + height ? 1 : 0;
}

} // namespace

int ActionHitTest(int action, int x, int y) {
    Action &a = Taken(action, "ActionHitTest");
    // Only active slots are hit; ActionHitTestAny also tests hidden and stopped ones.
    return a.state == kActionActive ? HitTest(a, x, y) : 0;
}

int ActionHitTestAny(int action, int x, int y) { return HitTest(Taken(action, "ActionHitTestAny"), x, y); }

void ActionPress(int action) {
    Action *a = Quiet(action);
    if (a == nullptr || a->state != kActionActive) return;
    // Shrinks to 0.9 for 0.1 seconds, then returns to 1.0 whatever rate the action had before.
    SetRate(*a, 0.9);
    Place(*a);
    TimerWait(0.1, nullptr);
    // The action may have ended itself meanwhile (end type 1): then there is nothing to put back.
    if (g_actions[action].state != kActionActive) return;
    SetRate(*a, 1.0);
    Place(*a);
    TimerWait(0.1, nullptr);
}

void ActionSetRotary(int action, int mode, int speed) {
    Action *a = Quiet(action);
    if (a == nullptr) return;
    // Stored plus one, so 0 stays free to mean no rotation; a swing in mode 4 reaches plus and
    // minus 40 degrees.
    a->rotaryMode = mode + 1;
    a->rotarySpeed = speed;
    a->rotaryPhase = 1;
    a->rotaryAngle = 0;
    a->rotaryLimit = 40;
}

void ActionSetAngle(int action, int angle) {
    Action *a = Quiet(action);
    if (a == nullptr) return;
    // Angle 0 stops the rotation and puts the picture back in its unrotated place.
    if (angle == 0) {
        a->rotaryMode = 0;
        a->rotaryAngle = 0;
        DisplayRotaryStop(a->display);
        Place(*a);
        return;
    }
    // Any other angle is held in mode 5 and applied by RotaryUpdate each frame.
    a->rotaryMode = 5;
    a->rotaryAngle = angle;
}

void ActionRotaryStop(int action) { ActionSetAngle(action, 0); }

void ActionAutoRate(int action, int type, double rateA, double rateB, double step, int holdFrames) {
    Action &a = Taken(action, "ActionAutoRate");
    a.autoStep = std::fabs(step);
    a.autoHold = holdFrames;
    a.autoHoldCounter = 0;
    double start = rateA;
    // Grow starts from the smaller rate and shrink from the larger; a pulse starts at rateA and
    // heads for rateB; an unknown type switches scaling off.
    switch (type) {
    case kAutoRateGrow:
        start = std::min(rateA, rateB);
        a.autoTarget = std::max(rateA, rateB);
        break;
    case kAutoRateShrink:
        start = std::max(rateA, rateB);
        a.autoTarget = std::min(rateA, rateB);
        a.followUp = 1;
        break;
    case kAutoRatePulse:
        a.autoTarget = rateB;
        a.autoOther = rateA;
        a.autoTowardB = 1;
        break;
    default:
        a.autoState = 0;
        return;
    }
    a.autoState = type;
    // Scaling shows the action.
    ActionShow(action, 1);
    SetRate(a, start);
    Place(a);
}

int ActionGetAutoRate(int action) { return Taken(action, "ActionGetAutoRate").autoState; }

void ActionAutoRateStop(int action) {
    Action &a = Taken(action, "ActionAutoRateStop");
    a.autoState = 0;
    // Also drops a pending follow-up, such as the one a shrink sets.
    a.followUp = -1;
}

void ActionCopy(int from, int to) {
    Action &source = Taken(from, "ActionCopy");
    Action &target = Taken(to, "ActionCopy");
    const int display = target.display;
    // Copies everything, including the script position; the target keeps its own index and
    // display, and its trail starts empty.
    target = source;
    target.index = to;
    target.display = display;
    target.trail.count = 0;
    DisplayShadow(display, nullptr);
    DisplayActive(display, 0, 0, target.image, target.drawFlags, target.priority, target.palette, target.rate,
                  target.viewport);
    Place(target);
}

ActionScriptLength ActionScriptLengthOf(const ActionRecord &record) {
    ActionScriptLength l;
    for (int s = 0; s < record.stepCount; ++s)
        for (uint32_t o = 0; o + kActionOpBytes <= record.steps[s].length; o += kActionOpBytes) {
            const uint8_t *op = record.steps[s].ops + o;
            // Each picture counts delay times repeats, each at least 1: delay 4, repeat 3 gives
            // 12; delay 0, repeat 0 gives 1.
            if (op[0] == 0) l.ticks += std::max<int>(op[2], 1) * std::max<int>(op[4] & 0x1F, 1);
            // Loops and a non-zero follow-up make the script endless, whatever the tick count.
            if (op[0] == 1 || op[0] == 2) l.endless = true;
            if (op[0] == 6 && (op[8] | op[9] << 8) != 0) l.endless = true;
        }
    return l;
}

int ActionGetSound(int action) {
    Action *a = Quiet(action);
    // 0 for a bad handle or when no sound has played.
    return a != nullptr ? a->lastSound : 0;
}

// Once a frame: counts each active slot down, then steps, repeats or restarts it, and finally runs
// the queued screen effects.
void ActionFrame() {
    s_inFrame = true;
    for (int i = 0; i < kActionCount; ++i) {
        Action &a = g_actions[i];
        if (a.state != kActionActive) continue;
        // A delay or repeat of 0 would otherwise count down past 0 and hold the picture for ever.
        if (--a.delayCounter <= 0) {
            if (--a.repeatCounter <= 0) {
                // Without a follow-up the script goes on; otherwise the slot restarts on action
                // followUp - 1 of its group.
                if (a.followUp == -1)
                    ActionStep(i);
                else
                    ActionChangeAction(i, a.group, a.followUp - 1);
            } else {
                // A repeat reloads the delay and repeats the picture's move.
                a.delayCounter = a.delayReload;
                a.x += a.mirror ? -a.moveDx : a.moveDx;
                a.y -= a.moveDy;
                Place(a);
            }
        }
        // The step may have freed, hidden or stopped the slot; only a slot still active is
        // updated.
        if (a.state == kActionActive) {
            TrailUpdate(a);
            RotaryUpdate(a);
            AutoRateUpdate(a);
        }
    }
    s_inFrame = false;
    // An effect may run frames that step the actions again: take the queue first.
    int pending[kPendingEffectsMax];
    // The queue is copied and emptied first, because an effect may run frames that raise effects
    // of their own.
    const int count = s_pendingCount;
    std::memcpy(pending, s_pendingEffects, sizeof(int) * count);
    s_pendingCount = 0;
    for (int i = 0; i < count; ++i)
        ScreenEffect(pending[i]);
}
