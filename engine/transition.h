// Screen transitions: the passage from the picture on the screen to the one the display list draws
// next, in one of 13 animated ways. Each drawn step is followed by the callback (when given) and a
// frame wait; the step that reaches the type's limit is never drawn, so the caller's next display pass
// shows the new picture whole.
#pragma once

enum TransitionType {
    kTransitionBlinds = 0,
    kTransitionClose = 1,
    kTransitionOpen = 2,
    kTransitionPushUp = 3,
    kTransitionPushDown = 4,
    kTransitionPushLeft = 5,
    kTransitionPushRight = 6,
    kTransitionSqueezeUp = 7,
    kTransitionSqueezeDown = 8,
    kTransitionSqueezeLeft = 9,
    kTransitionSqueezeRight = 10,
    kTransitionCrossFade = 11,
    kTransitionIris = 12,
};

// One rectangle when viewportA equals viewportB, else both change together; the limits, band height
// and iris geometry come from A's rectangle, and every copy and draw is clipped to each rectangle.
void ScreenTransition(int viewportA, int viewportB, int type, int bands, int step, void (*callback)());
