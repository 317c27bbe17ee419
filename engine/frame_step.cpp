/*
 * Runs one engine frame. FrameUpdate calls the installed poll, ticks the timers and the films,
 * advances input, CD audio and actions only on a frame-timer tick, and draws the display list
 * every time. FrameStep adds one message and a present. FrameWait pumps messages until the tick
 * arrives.
 */
#include "engine/frame_step.h"

#include "engine/action.h"
#include "engine/cd_audio.h"
#include "engine/display.h"
#include "engine/flc_player.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/timer.h"
#include "platform/message_queue.h"

AppGlobals g_app;

namespace {
void (*s_poll)() = nullptr;
} // namespace

void FrameSetPoll(void (*poll)()) { s_poll = poll; }

void PumpMessage() {
    plat::Msg msg;
    if (plat::PeekMessage(&msg)) {
        plat::TranslateMessage(msg);
        plat::DispatchMessage(msg);
    }
}

int FrameUpdate() {
    if (s_poll != nullptr) s_poll();
    TimerTick();
    FlcFrame();
    int fired = TimerFired(g_app.frameTimer);
    if (fired) {
        InputFrameTick();
        CdAudioPoll();
        ActionFrame();
    }
    DisplayFrame();
    return fired;
}

int FrameStep() {
    int fired = FrameUpdate();
    PumpMessage();
    ScreenPresent();
    return fired;
}

void FrameWait() {
    while (true) {
        TimerTick();
        if (TimerFired(g_app.frameTimer)) break;
        PumpMessage();
    }
    ScreenPresent();
}
