// Actions: the 300 running sprite scripts. An action plays one action of an action group through its
// own display: it steps through the action's script one step whenever the current picture's time runs
// out, and moves, mirrors, zooms, rotates, fades and trails its picture. Actions advance only on
// frame-timer ticks (ActionFrame), about 30 times a second.
//
// A script step is a block of 10-byte operations; byte 0 is the operation:
//   0 picture      2 delay frames; 3 picture; 4 repeat count (low 5 bits); 5 palette (bits 0-4),
//                  hide (bit 5), flag toggles (bits 6, 7); 6-7 dx; 8-9 dy (positive is up). Ends the step.
//   1 loop start   2-3 count: when the loop counter is below 1 it takes the count and marks this step
//   2 loop end     counter - 1; while above 0 the script goes on after the marked step
//   3 trail on     2 length (at most 16); 4-5 palette
//   4 trail off
//   6 follow-up    8-9 action number + 1 to switch to when the current picture ends (-1 none)
//   9 sound        6-7 number, added to the group's sound base
//   10 spawn       2 action number + 1; 3 group id; 4-5 priority + 32000; 6-7 dx; 8-9 dy
//   12 effect      2-3 screen effect flags, run once ActionFrame has stepped every action
// Other operations are ignored. A step is read only within its block; a step without a picture goes on
// to the next one, at most once round the whole script. A delay or repeat count of 0 counts as 1.
//
// End types (after the last step): 0 loop, 1 free, 3 hide, 4 fade the last picture out, 5 hold it; any
// other type holds the last picture like 5.
//
// Operations check their handle and end the program with "資源使用錯誤(<operation>)"; the ones marked
// quiet below ignore a bad handle.
#pragma once

#include <cstdint>

#include "engine/action_group.h"
#include "engine/display.h"

constexpr int kActionCount = 300;

enum ActionState { kActionFree = 0, kActionStopped = 1, kActionHidden = 2, kActionActive = 3 };
enum ActionEnd { kEndLoop = 0, kEndFree = 1, kEndHide = 3, kEndFadeOut = 4, kEndHold = 5 };
enum ActionRotaryMode { kRotaryForward = 0, kRotaryBack = 1, kRotarySwing = 2, kRotaryRock = 3 };
enum ActionAutoRateType { kAutoRateGrow = 1, kAutoRateShrink = 2, kAutoRatePulse = 3 };

struct Action {
    int index;
    int state;
    int display;
    int x, y;
    int endType;
    int mirror;
    int group;
    const ActionGroup *groupRecord;
    int actionNumber;
    const ActionRecord *record;
    int32_t priority;
    int step;
    const uint8_t *currentOp;
    int loopCounter, loopMark;
    int moveDx, moveDy;
    const Image *image;
    const Palette *palette;
    int delayCounter, delayReload;
    int repeatCounter;
    unsigned drawFlags, otherFlags;
    const ActionPicture *picture;
    int followUp;
    int viewport;
    double rate;
    int rateFixed; // rate x 256, truncated
    int rotaryMode, rotaryPhase, rotaryAngle, rotarySpeed, rotaryLimit;
    int paletteOffset;
    int fixedOffsets;
    int trailLength;
    DisplayTrail trail;
    int lastSound;
    int autoState;
    double autoTarget, autoOther, autoStep;
    int autoHold, autoHoldCounter;
    int autoTowardB; // pulse: heading for b (1) or back to a (0)
};

extern Action g_actions[kActionCount];

void ActionInit();
int ActionUse(); // fatal "資源不足(ActionUse)" when none is free
void ActionActive(int action, int x, int y, int group, int actionNumber, int mirror, int32_t priority, int endType,
                  double rate, int viewport);
void ActionChangeAction(int action, int group, int actionNumber);
void ActionSetAction(int action, int group, int actionNumber); // only when either differs
void ActionChangeStep(int action, int step);                   // quiet
void ActionStop(int action);
void ActionShow(int action, int on);
void ActionFree(int action);
void ActionFreeEnded();
// Frees every action in use that shows pictures of the group (before the group itself is freed).
void ActionFreeGroup(int group);
void ActionEndType(int action, int type);
void ActionPriority(int action, int32_t priority);
void ActionOtherFlag(int action, unsigned flags);
void ActionPalette(int action, int offset);      // quiet
void ActionSetFixedOffset(int action, int flag); // quiet
void ActionSetXY(int action, int x, int y);
void ActionMoveXY(int action, int dx, int dy);
void ActionGetXY(int action, int *x, int *y);
uint32_t ActionGetType(int action);
int ActionGetNo(int action);
void ActionRate(int action, double rate);
void ActionHyaline(int action, int level);
void ActionHyalineFade(int action, int modeWord, int from, int to, int step);
int ActionGetFadeMode(int action);
void ActionBlink(int action, int on, int onFrames, int offFrames);
void ActionResume(int action);
void ActionSetShadow(int action, int dx, int dy); // quiet
// 1 when the screen point lies on the current picture of an active action (any state for the Any form).
int ActionHitTest(int action, int x, int y);
int ActionHitTestAny(int action, int x, int y);
void ActionPress(int action);                          // quiet
void ActionSetRotary(int action, int mode, int speed); // quiet
void ActionSetAngle(int action, int angle);            // quiet; 0 ends rotation
void ActionRotaryStop(int action);                     // quiet
void ActionAutoRate(int action, int type, double rateA, double rateB, double step, int holdFrames);
int ActionGetAutoRate(int action);
void ActionAutoRateStop(int action);
void ActionCopy(int from, int to);
int ActionGetSound(int action); // 0 for a bad handle
// Advances every active action by one frame-timer tick, then runs the screen effects their scripts
// raised meanwhile.
void ActionFrame();
// Runs the script up to and including the next picture.
void ActionStep(int action);

// How long a script runs once through, in frame-timer ticks (each picture operation's delay times its
// repeat count, a 0 counted as 1), and whether it can run for ever (a loop operation, or a follow-up to
// another action).
struct ActionScriptLength {
    int ticks = 0;
    bool endless = false;
};
ActionScriptLength ActionScriptLengthOf(const ActionRecord &record);
