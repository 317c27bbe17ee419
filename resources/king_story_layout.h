// Positions, hot spots and action numbers of the king ladder, the story board and the teacher pages,
// shared by their screens (frontend/king_ladder.cpp, story_mode.cpp, teacher.cpp) and the generator
// that draws their files (tools/assetgen/king_story_data.cpp).
#pragma once

#include "resources/layout.h"

// "menu\king.rom": the stage map.
namespace layout::king {

constexpr char kFile[] = "menu\\king.rom";
constexpr int kBackground = 0; // hot spot at the bottom centre, placed at kBackgroundPlace
constexpr Point kBackgroundPlace = {400, 600};
constexpr int kStageMarker = 1;   // 1 + stage, centred at the stage's place
constexpr int kPath = 7;          // 7 + stage: the path from the stage to the next, hot spot at its start
constexpr int kStagePicture = 12; // 12 + stage, hanging kStagePictureDrop below the stage's place
constexpr int kFont = 18;         // pictures 0-9 digits, 10 'a' (the points mark); palette 1
constexpr int kFontPictures = 11;
constexpr int kFigure = 19; // the king figure with the title, hot spot at the bottom centre
constexpr Point kFigurePlace = {120, 250};
constexpr int kCurrent = 20; // the current-stage marker (also the passed picture)
constexpr int kWalk = 21;    // 21 + stage: the marker's walk to the next stage
constexpr int kFailedMarker = 26, kFailedFigure = 27, kFailedSign = 28;
constexpr int kPassedSign = 29, kPassedFigure = 30;
constexpr int kActions = 31;
constexpr int kPalettes = 2;
constexpr int kStages = 6;
constexpr Point kStagePlace[kStages] = {{610, 405}, {633, 487}, {460, 488}, {390, 545}, {428, 300}, {317, 200}};
constexpr int kStageWidth = 62, kStageHeight = 44; // the stage picture's box below its place
constexpr int kStagePictureDrop = 4;
// How far each stage's picture stands right of its place (negative: left). The first stage's sign stands
// left of its place, so the second stage's marker, which stands just below and right of it, keeps its
// pole and flag clear of the sign.
constexpr int kSignShift[6] = {-32, 0, 0, 0, 0, 0};
constexpr int kPinWidth = 44, kPinHeight = 56; // the stage markers' box above their place
// The current stage's number ("a%d", the minimum points) stands up and left of the stage's picture,
// clear of the neighbouring stages' signs (the first two stages stand close together).
constexpr Point kStageNumberAt = {-85, -30};
constexpr int kStageNumberWidth = 48, kStageNumberHeight = 24; // room for the points mark and two digits
// The standings after a match: each line starts at the right edge and slides 40 pixels a frame for 20
// frames to the left side; the role portrait (the role's name as the plates show it: common action
// common::kRoleNames) stands 60 pixels after the line's start, in the gap the line leaves after its rank.
// The play and OK buttons' hot spots are their bottom centres; they stand 5 pixels up from the bottom
// edge so that their frames show whole.
constexpr Point kBack = {70, 585}, kPlay = {730, 595}, kOk = {740, 595};
constexpr Point kTotal = {600, 285};
constexpr int kTotalGlyphTable = 1, kLabelGlyphTable = 6;
constexpr Point kLabel = {30, 560};
constexpr int kStandingsX = 800, kStandingsY = 282, kStandingsStep = 50, kPortraitDx = 60;
constexpr int kStandingsSpacing =
    6; // added between the standings line's characters: six-digit money stands clear of the name
constexpr int kSlideStep = 40, kSlideFrames = 20;
constexpr Point kSignStart = {400, 300};
constexpr int kWalkFrames = 24; // the walk scripts' length in ticks

// A stage picture's box (below its place).
constexpr Box StageSignBox(int stage) {
    return {kStagePlace[stage].x - kStageWidth / 2 + kSignShift[stage], kStagePlace[stage].y + kStagePictureDrop,
            kStageWidth, kStageHeight};
}
// The current stage's number ("a%d") when `stage` is the current one.
constexpr Box StageNumberBox(int stage) {
    return {kStagePlace[stage].x + kStageNumberAt.x, kStagePlace[stage].y + kStageNumberAt.y, kStageNumberWidth,
            kStageNumberHeight};
}
// A stage marker's box (above its place).
constexpr Box StagePinBox(int stage) {
    return {kStagePlace[stage].x - kPinWidth / 2, kStagePlace[stage].y - kPinHeight, kPinWidth, kPinHeight};
}

// The map's layers, bottom to top: the background; the stage pictures, the paths that lead on from them
// and the stage markers over both; the blinking current stage over its marker; the figure and the
// buttons; the stage's minimum under the pointer; the numbers (the current stage's minimum, the total,
// the standings with their role names); and the passed or failed sign over everything.
constexpr int kBackgroundPriority = 0, kPicturePriority = 300, kPathPriority = 400, kMarkerPriority = 500,
              kCurrentPriority = 600, kButtonPriority = 1000, kHoverPriority = 2000, kNumberPriority = 2500,
              kSignPriority = 3000;
} // namespace layout::king

// "play\saystory.rom" (the story's introduction page) and "play\story.rom" (the board).
namespace layout::story {

constexpr char kIntroFile[] = "play\\saystory.rom";
constexpr int kIntroPage = 0; // centred at (400, 300)
// Both buttons' hot spots are their bottom centres: the start button stands level with back (at y 610
// its last ten rows would fall below the picture).
constexpr Point kIntroBack = {300, 595}, kIntroStart = {500, 595};

constexpr char kFile[] = "play\\story.rom";
constexpr char kHelpPage[] = "story\\help%02d.tga";
constexpr int kSquares = 28;
constexpr int kGoal = 28;                       // layer 1's square 0
constexpr int kChanceCard = 29, kFateCard = 31; // picture 0 the card's back, 1 + outcome its face
constexpr int kPlusSign = 30, kMinusSign = 32;  // picture 0 the sign, 1 + n the event squares' outcomes
// The outcome picture of an event square's sign: square 8 (+5,000) and 14 (-10,000) picture 1, square
// 22 (+20,000) picture 2.
constexpr int EventOutcomePicture(int square) { return square == 22 ? 2 : 1; }
constexpr int kHelpButton = 33;
constexpr int kPassedSign = 34, kFailedSign = 35;
constexpr int kRollButton = 36, kRollPressed = 37;
constexpr int kMarker = 38; // 38-41 by the side of the board
constexpr int kWalk = 42;   // 42 + square: the walk from the square to the next
constexpr int kHelpClose = 70, kHelpClosePressed = 71;
constexpr int kActions = 72;
constexpr int kSquareWidth = 76, kSquareHeight = 40;
// The board's left column stands clear of the in-play menu's unfolded column (its items reach
// kItemHalfWidth either side of its home), a few pixels apart; the right column then ends 38 pixels
// short of the screen's edge. The roll button, the signs and the cards stand at the board's middle.
constexpr int kBoardLeft = play_menu::kHome.x + play_menu::kItemHalfWidth + 6 + kSquareWidth / 2; // a column's centre
constexpr int kBoardRight = kBoardLeft + 82 * 7;
constexpr int kBoardMiddle = (kBoardLeft + kBoardRight) / 2;
constexpr Point kRoll = {kBoardMiddle, 380};
constexpr Point kHelp = {70, 565};
constexpr Point kSign = {kBoardMiddle, 300};
// The money counting after an event or a failed hand: centred at the board's middle, where it covers
// no seat's face or name plate (the signs and cards that stand there have gone before it counts).
constexpr Point kMoney = {kBoardMiddle, 300};
constexpr int kMoneyGlyphTable = 1;
constexpr double kMoneyRate = 1.5;
constexpr Point kCard = {kBoardMiddle, 300};
constexpr int kHelpWidth = 500, kHelpHeight = 350;
// The board's layers, bottom to top: the squares (kLayerPriority + kLayerAbove x lap + the square's y, so
// a nearer square covers the one behind it and the second lap lies on the first), the walking marker over
// every square, then what stands over the board's middle one at a time (a sign, a card, an outcome
// picture, the roll button, a help page), the money counting over them, and a help page's close button
// over the page. During a hand the help button stands on the table (resources/table_layers.h).
constexpr int kLayerPriority = 4500, kMarkerPriority = 7000;
constexpr int kSignPriority = 9000, kCountPriority = 9500, kHelpClosePriority = 10000;
// The second lap's squares lie on the first lap's, kLayerRaise pixels up, so the first layer shows under
// each square only as the rim of a stack (its outline and the plain bottom rows, below every word), and
// above it: a layer's priorities are kLayerAbove apart, more than the whole board's spread of y.
constexpr int kLayerRaise = 4, kLayerAbove = 1000;
constexpr int kWalkTicks = 8; // each walk script's length
static_assert(kBoardRight + kSquareWidth / 2 <= 800, "the board's right column stays on the screen");
static_assert(kBoardLeft - kSquareWidth / 2 > play_menu::kHome.x + play_menu::kItemHalfWidth,
              "the board's left column stays clear of the in-play menu's items");

// The squares round the board: 0-7 along the bottom from the right, 8-13 up the left side, 14-21 along
// the top from the left, 22-27 down the right side. Each square's picture is centred at its place.
constexpr Point SquarePlace(int square) {
    if (square < 8) return {kBoardRight - 82 * square, 520};
    if (square < 14) return {kBoardLeft, 520 - 44 * (square - 7)};
    if (square < 22) return {kBoardLeft + 82 * (square - 14), 212};
    return {kBoardRight, 212 + 44 * (square - 21)};
}
// A square's place on a lap's layer (0 the first lap's, 1 the second's) and its drawing priority.
constexpr Point LayerPlace(int square, int layer) {
    const Point p = SquarePlace(square);
    return {p.x, p.y - kLayerRaise * layer};
}
constexpr int LayerPriority(int square, int layer) {
    return kLayerPriority + kLayerAbove * layer + SquarePlace(square).y;
}
// The marker's scale on a square whose middle is at y: nearer squares (lower on the screen) larger.
constexpr double MarkerRate(int y) { return 0.002 * y; }
// The marker's picture for the side of the board.
constexpr int MarkerAction(int square) {
    return square < 8 ? kMarker : square < 14 ? kMarker + 1 : square < 22 ? kMarker + 2 : kMarker + 3;
}
// The marker, a pawn (picture pixels, before its scale of 0.002 x its square's y): its hot spot, the
// middle of its base that far below the hot spot, the base's half width and half height, and the top of
// its head above the hot spot; the picture leaves room above the head for the walk's hop.
constexpr int kPawnWidth = 34, kPawnHeight = 64;
constexpr Point kPawnHotSpot = {17, 48};
constexpr int kPawnBaseBelow = 8, kPawnBaseHalfWidth = 15, kPawnBaseHalfHeight = 6, kPawnTopAbove = 37;
// Where the marker stands for a square whose middle is at `place`, at `rate`: just inside the ring, its
// base on the square's inner edge and its body in the board's free middle, so that it covers neither its
// square's words nor a neighbour's: above a square of the bottom row, right of the left column, below the
// top row, left of the right column. The rows' end squares have a column's square over or under them, so
// there the marker also steps inward along the row, past the column's inner edge.
constexpr Point MarkerPlace(int square, Point place, double rate) {
    const int base = static_cast<int>((kPawnBaseBelow + kPawnBaseHalfHeight) * rate);
    const int half = static_cast<int>(kPawnBaseHalfWidth * rate);
    const int up = place.y - kSquareHeight / 2 - base + 2;
    const int down = place.y + kSquareHeight / 2 + 2 + static_cast<int>(kPawnTopAbove * rate);
    const int right = place.x + kSquareWidth / 2 + half - 2, left = place.x - kSquareWidth / 2 - half + 2;
    if (square == 0) return {left, up};
    if (square == 7) return {right, up};
    if (square == 14) return {right, down};
    if (square == 21) return {left, down};
    if (square < 8) return {place.x, up};
    if (square < 14) return {right, place.y};
    if (square < 22) return {place.x, down};
    return {left, place.y};
}
// Where the marker stands, and its scale, on `square` of `lap` (0 or 1): beside that lap's square.
constexpr Point MarkerAt(int lap, int square) {
    const Point p = LayerPlace(square, lap > 0 ? 1 : 0);
    return MarkerPlace(square, p, MarkerRate(p.y));
}
constexpr double MarkerRateAt(int lap, int square) { return MarkerRate(LayerPlace(square, lap > 0 ? 1 : 0).y); }

} // namespace layout::story

// "play\ending.rom": the story's ending.
namespace layout::story_ending {
constexpr char kFile[] = "play\\ending.rom";
constexpr int kActions = 6;
constexpr int kFilm = 3; // plays to its end first (it hides itself then)
constexpr Point kPlace = {400, 300};
constexpr int kDrop = 336, kDropStep = 3, kDropFrames = 112;
// Over the frozen board: the film, then the three parts that drop in, each over the one before.
constexpr int kFilmPriority = 10000, kPartPriority = 11000, kPartAbove = 1000;
} // namespace layout::story_ending

// "system\teacher1.rom" to "teacher4.rom": the teacher pages.
namespace layout::teacher {

constexpr char kFile[] = "system\\teacher%d.rom";
constexpr int kPages = 4;
constexpr int kBackground = 0;    // centred at (400, 300)
constexpr int kUp = 1, kDown = 2; // the (first) page's arrows
constexpr int kPage = 3;          // picture 0 the page (file 2: the left page)
constexpr int kRightPage = 4;     // file 2: the right page
constexpr int kDecorationA = 5, kDecorationB = 6;
constexpr int kRightUp = 7, kRightDown = 8; // file 2: the right page's arrows
constexpr int kActionsSingle = 4, kActionsDouble = 9;
constexpr Point kClose = {70, 585};
constexpr int kScrollStep = 10;

struct Pane {
    Box view;        // the viewport
    Point thumb;     // the thumb at offset 0
    int thumbTravel; // the thumb's travel for the whole page
    Point up, down;  // the arrows' places (centred)
};
// The arrows stand centred over and under the thumb's track (the thumb is 16 pixels wide).
constexpr Pane kSingle = {{137, 190, 490, 285}, {682, 200}, 245, {690, 178}, {690, 490}};
constexpr Pane kSingleLast = {{144, 192, 490, 285}, {689, 202}, 245, {697, 180}, {697, 492}};
constexpr Pane kLeft = {{71, 130, 243, 366}, {351, 175}, 272, {359, 153}, {359, 492}};
constexpr Pane kRight = {{457, 130, 243, 366}, {739, 175}, 272, {747, 153}, {747, 492}};
constexpr int kArrowSize = 32;
constexpr Point kDecorationAPlace = {40, 60}, kDecorationBPlace = {760, 60};

} // namespace layout::teacher
