// The hand result panel (drawn from the table group, "play\play.rom") and the final ranking screen
// ("play\result.rom"): places and action numbers for the screens and the generator. The panel's layers
// over the table are in resources/table_layers.h.
#pragma once

#include "resources/layout.h"

namespace layout::result_panel {
// The panel backdrop (table group action 32) covers kPanel; it is shown at its top-left corner.
constexpr Box kPanel = {16, 24, 768, 552};
// The score font (table group action 35): digits 0-9, then 'a' the plus and 'b' the minus glyph.
constexpr int kScoreFont = 35;
constexpr int kScoreGlyphs = 12;
// The total tai and the unlock points.
constexpr Point kTotalAt = {345, 450};
constexpr Point kUnlockAt = {55, 495};
// The winning hand, laid out large at its table size: the flowers along the top, five meld places 130
// pixels apart with three tiles 40 apart (a kong's fourth above the middle one), the concealed tiles in
// a row below. A lying tile's picture is kLyingTileHeight high, so a kong's fourth tile starts where the
// flower row's pictures end (the flowers run across the second to fourth meld places) and stands 32
// pixels above its meld's row; the divider under the concealed row (drawn with the backdrop) follows it.
constexpr int kLyingTileHeight = 48;
constexpr int kFlowerX = 130, kFlowerY = 34, kFlowerStep = 40;
constexpr int kKongFourthY = kFlowerY + kLyingTileHeight;
constexpr int kMeldX = 40, kMeldY = kKongFourthY + 32, kMeldStep = 130, kMeldTileStep = 40;
constexpr int kConcealedX = 40, kConcealedY = kMeldY + 70, kConcealedStep = 42;
constexpr int kSlideFrames = 8, kSlideStep = 100;
// The pattern lines: a 316 x 150 window, 30 pixels a line, five lines in view.
constexpr Box kListWindow = {40, 276, 316, 150};
constexpr Point kListFirst = {20, 0}; // within the window
constexpr int kListStep = 30;
constexpr int kListTaiX = 260; // the line's tai, within the window
constexpr int kListLines = 5;
// The scroll marks (pictures of the backdrop's action): up at the window's top right, down at its
// bottom right; a click in the window's upper or lower half scrolls while the panel waits.
constexpr int kScrollUpPicture = 1, kScrollDownPicture = 2;
constexpr int kScrollMarkSize = 16;
constexpr Point kScrollMark[2] = {{kListWindow.x + kListWindow.width - kScrollMarkSize - 2, kListWindow.y + 2},
                                  {kListWindow.x + kListWindow.width - kScrollMarkSize - 2,
                                   kListWindow.y + kListWindow.height - kScrollMarkSize - 2}};
constexpr int kBackdropFadeStep = 32; // the backdrop fades in over 8 frames
// The seats' lines: name plate, payment, new money, one row a seat.
constexpr int kSeatX = 440, kSeatY = 270, kSeatStep = 54;
constexpr int kPaymentX = 560, kMoneyX = 560, kMoneyDy = 24;
// A human player of a network match is named by outlined text in the 24-pixel fonts, as high as the
// role's name picture that names a computer seat (cut at the payment's column); the glyphs' top row at
// kSeatNameTextY, their outline above it.
constexpr int kSeatNameWidth = kPaymentX - kSeatX - 4, kSeatNameHeight = 26, kSeatNameTextY = 1;
constexpr int kCountFrames = 60;
constexpr int kNoVoiceFrames = 15;
// A demo game's panel goes on by itself this many frames after the count-up.
constexpr int kDemoHoldFrames = 90;
} // namespace layout::result_panel

// "play\result.rom", the final ranking screen.
namespace layout::result {
constexpr char kFile[] = "play\\result.rom";
constexpr int kBackdrop = 0;   // the whole screen, hot spot top left
constexpr int kOpening = 1;    // finite, played to its end
constexpr int kTitle = 3;      // finite, played to its end
constexpr int kDecorFirst = 5; // 5, 6 and 7 stand (loop)
constexpr int kScoreFont = 8;  // digits 0-9, then 'a' the minus sign
constexpr int kActions = 9;
constexpr int kLineFirstY = 200, kLineStep = 60;
constexpr int kNameX = 860, kLineX = 800; // both slide in by 40 a frame for 15 frames
constexpr int kSlideStep = 40, kSlideFrames = 15;
// A human player of a network match is named by outlined text in the 24-pixel fonts, as high as the
// role's name picture that names every other seat, in a picture at most this size, cut where the line's
// money begins; the glyphs' top row at kPlayerNameTextY, so the name stands where a role's name would.
constexpr int kPlayerNameWidth = 300, kPlayerNameHeight = 30, kPlayerNameTextY = 1;
// The final ranking's layers, bottom to top: the backdrop, the standing decorations on it, the opening and
// title films over them, and the ranking's names and money lines over everything.
constexpr int kBackdropPriority = 100, kDecorPriority = 150, kFilmPriority = 200, kLinePriority = 300;
} // namespace layout::result
