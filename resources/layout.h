// Screen layout shared by the screens and the data set generator: the positions, hot spots and hit
// boxes that the game leaves to its art. A picture's size and hot spot are drawn by the generator
// and read by the screen's hit tests, so both take them from here and cannot drift apart.
//
// Each screen adds one namespace below, named after its action file, with the places it uses; values
// are in screen pixels (800 x 600) unless a comment says otherwise.
#pragma once

namespace layout {

struct Point {
    int x, y;
};

// A rectangle: left, top, width and height.
struct Box {
    int x, y, width, height;
    constexpr bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    constexpr Point Centre() const { return {x + width / 2, y + height / 2}; }
};

} // namespace layout

// "play\mj.rom": the tile pictures that the table composes its tiles from (a body with a face pasted
// on it, engine/tile_image.h). Every per-kind set has 44 pictures indexed by suit * 9 + rank (the
// flowers at 36-43; 34 and 35 are blank); every per-view set has 17, one per view 0-16.
namespace layout::mj {

constexpr char kFile[] = "play\\mj.rom";
constexpr int kKinds = 44;
constexpr int kViews = 17;

// Action numbers; the picture number inside each is the view or the kind.
constexpr int kUprightBodies = 0;   // standing tiles of the bottom hand, face to be pasted
constexpr int kLyingBodies = 1;     // tiles lying face up, face to be pasted
constexpr int kLyingBackBodies = 2; // tiles lying face down (bottom hand, walls)
constexpr int kTopBacks = 3;        // standing tiles of the top side, seen from behind
constexpr int kSideBacks = 4;       // pictures kSideUprightBack and kSideLyingBack
constexpr int kUprightFaces = 5;    // faces of the standing bottom hand
constexpr int kLyingFaces = 6;      // faces of lying tiles: bottom lying hand, melds, flowers, rivers
constexpr int kSmallFaces = 7;      // faces of the top side's lying tiles
constexpr int kRightLyingTiles = 8; // whole face-up tiles of the right side (drawn unmirrored)
constexpr int kLeftLyingTiles = 9;  // whole face-up tiles of the left side
constexpr int kActions = 10;

// Pictures of kSideBacks, drawn as they are on the left side and mirrored on the right.
constexpr int kSideUprightBack = 0;
constexpr int kSideLyingBack = 1;

// The file's palettes: the faces use the same entries in every one, only the backs' colours differ,
// so any of them can be the table's tile palette.
constexpr int kPalettes = 32;

// Face sizes as drawn (a caller that scales a tile scales its face to match), and where they go.
constexpr int kUprightFaceWidth = 30, kUprightFaceHeight = 40;
constexpr int kLyingFaceWidth = 30, kLyingFaceHeight = 28;
constexpr int kSmallFaceWidth = 13, kSmallFaceHeight = 12;
constexpr int kUprightFaceY = 26;
constexpr int kLyingFaceY = 4;
constexpr int kTopFaceY = 2;

// One view of a tile, by its place in the bottom row (index 0 leftmost): the x advance and priority
// offset of the bottom hand slot with that index, and where the face goes on the upright and on the
// lying body of that view (row i of the face starts at face x + trunc(i / slant); slant 0 is straight).
// The bodies are drawn in these perspectives, so the generator and the table read the same table.
struct ViewRow {
    int xAdvance, priorityOffset;
    int uprightFaceX;
    double uprightSlant;
    int lyingFaceX;
    double lyingSlant;
};

constexpr ViewRow kViewRows[kViews] = {
    {14, 1, 6, 4.8, 25, -1.7},  {42, 2, 6, 5.5, 23, -1.9},  {42, 3, 6, 5.9, 21, -2.1},  {42, 4, 6, 6.9, 19, -2.4},
    {42, 5, 6, 8.3, 17, -2.9},  {42, 6, 7, 9.9, 15, -3.8},  {44, 7, 7, 12.4, 13, -4.9}, {44, 8, 8, 21.2, 11, -8.3},
    {45, 9, 8, 0.0, 8, 0.0},    {45, 8, 8, 0.0, 7, 0.0},    {42, 7, 11, -20.2, 7, 7.2}, {41, 6, 13, -14.8, 9, 5.3},
    {42, 5, 16, -9.8, 9, 3.8},  {41, 4, 18, -8.1, 11, 2.9}, {42, 3, 22, -6.7, 11, 2.5}, {41, 2, 25, -6.0, 12, 2.2},
    {64, 1, 28, -5.1, 14, 1.7},
};

} // namespace layout::mj

// "play\play.rom", the table group. Its numbers are action numbers; "picture n" of an action counts
// that action's pictures from 0. Numbers that no screen uses yet keep a numbered placeholder box, so
// every action stays at its number.
namespace layout::play {
constexpr char kFile[] = "play\\play.rom";
constexpr int kActions = 72;

constexpr int kTurnMarker = 0;           // a pulsing frame around the acting seat's panel (loops); shown at its origin
constexpr int kDealerMarker = 1;         // the disc with 莊, hot spot at its centre
constexpr int kContinuation = 2;         // pictures 0-9 the digits, 10 the word 連; hot spot top left
constexpr int kCornerTitle = 3;          // pictures 0-15: picture 4 x round + dealer passes, e.g. 東風南局
constexpr int kDieTumbling = 4;          // a die in flight (loops while it tumbles); hot spot at its centre
constexpr int kWinHint = 5;              // the win-possible hint (finite), hot spot at its centre
constexpr int kPanelFirst = 10;          // + screen side: the seat panel, shown at kPanelOrigin[side]
constexpr int kDiceFaceBase = 16;        // + face 1-6: the die showing that face, hot spot at its centre
constexpr int kFlowerReplacement = 23;   // 補花, finite, hot spot at its centre (shown at the screen's centre)
constexpr int kPlateParts = 24;          // the name plate's parts (8-bit): the pictures below
constexpr int kResultBackdrop = 32;      // the hand result panel (resources/result_layout.h)
constexpr int kPatternNamesTw = 33;      // pattern-name pictures (resources/pattern_art.h)
constexpr int kPatternNamesHk = 34;      // (35 is the panel's score font)
constexpr int kDrawnHand = 45;           // 流局, finite (played to its end), hot spot at its centre
constexpr int kClaimWordFirst = 47;      // + 0 chow 吃, 1 pong 碰, 2 kong 槓, 3 win 胡; hot spot at the centre
constexpr int kReadyMarkFirst = 55;      // + screen side: the 聽 marker, shown at kReadyPoint[side]
constexpr int kReadyToggle = 59;         // the local player's ready toggle mark (聽 lit)
constexpr int kTitleWindFirst = 62;      // + wind 0-3: 東 南 西 北 of the hand title, hot spot at the centre
constexpr int kTitleWindWord = 66;       // 風
constexpr int kTitleHandWord = 67;       // 局
constexpr int kConcealedReadyFirst = 68; // + screen side: the 暗聽 marker, shown at kReadyPoint[side]

// Pictures of the name plate's parts (action kPlateParts). Every plate part and role name picture
// draws its outline in kPlateOutlineInk and its letters in kPlateTextInk, the two colours TextToImage
// writes, so player names and role names look alike.
constexpr int kPlateBackground = 0;
constexpr int kPlateBackgroundOdd = 1; // for the odd roles 1-11
constexpr int kPlateWindFirst = 2;     // + wind 0-3
constexpr int kPlateWindJoin = 6;      // between the round's wind and the seat's wind
constexpr int kPlateWidth = 153, kPlateHeight = 58;
constexpr Point kPlateBackgroundAt = {0, 12};
constexpr int kPlateWindY = 7;
constexpr int kPlateWindSize = 22; // the wind pictures are 22 x 22, the join 8 x 22
// A network player's name is drawn with the 24-pixel fonts at a role's name picture's size, where that
// picture stands (from the plate's top): the glyphs' top row here, their outline above it.
constexpr int kPlateNameY = 1;
constexpr int kPlateOutlineInk = 16, kPlateTextInk = 254;
constexpr Point kMoneyAt = {16, 30}; // the money text, from the panel's origin

// The table group's palettes: 0 the plates and panels, 1 gold (titles, dealer, claim words),
// 2 red (ready markers, win hint), 3 blue (concealed ready), 4 ivory (dice), 5 green (flower animation).
constexpr int kPalettePlate = 0, kPaletteGold = 1, kPaletteRed = 2, kPaletteBlue = 3, kPaletteDice = 4,
              kPaletteGreen = 5;
constexpr int kPalettes = 6;

// The seat panels' and the ready markers' screen places by side (0 bottom, 1 right, 2 top, 3 left). The
// claim words' and the hand title's places are in mahjong/table_layout.h. The bottom panel sits just
// left of its dealer marker, the left and right panels in the top corners. The top panel stands right of the top
// character, below the hand title's row (y 10-110 across x 175-620), which would otherwise cover it while the title
// shows; its thinking bubble stands under it and its ready markers left of the top character. The bottom ready marker
// stands left of the local portrait. Every ready marker is clear of every tile of a full table, the left seat's nearest
// hand tiles included. Each panel's picture lies 3 pixels outside its origin on every side, wholly on the screen.
constexpr Point kPanelOrigin[4] = {{303, 539}, {624, 6}, {460, 114}, {3, 6}};
constexpr int kPanelRim = 3;
constexpr Point kReadyPoint[4] = {{200, 570}, {676, 196}, {318, 170}, {124, 196}};
constexpr Point kLocalPortrait = {270, 568}; // the local player's portrait, hot spot at its centre

// The dealer marker (kDealerSize square, hot spot at its centre) and the continuation count beside it
// (each digit a kCountWidth x kCountHeight tag; the first one's top left corner, a second digit follows
// to its right), by the dealer's side. Every one lies wholly on the screen and clear of the local hand,
// of every panel, of the hand title's four words (at rest, y 10-110 across x 175-620), of the corner
// title and of the seats' ready markers and thinking bubbles:
// - bottom: right of the panel; the count just below the corner title's bottom edge, so that a two-digit
//   count stays clear of it;
// - right: below the panel's right end, outside the right portrait, the count under the disc (there is
//   no room right of it);
// - top: below the panel's left end, above the top seat's tiles (a kong's raised fourth tile at y 206);
// - left: the strip right of the left panel is narrower than the disc (the first title word starts at
//   x 175) and the in-play menu stands below the panel at its home place, so the disc stands below the
//   first title word, right of the left character's head.
constexpr int kDealerSize = 30;
constexpr int kCountWidth = 18, kCountHeight = 20;
constexpr Point kDealerPoint[4] = {{474, 582}, {770, 88}, {474, 191}, {200, 128}};
constexpr Point kCountAt[4] = {{489, 572}, {761, 106}, {491, 181}, {217, 118}};
} // namespace layout::play

// "play\effect.rom", the claim effects.
namespace layout::effect {
constexpr char kFile[] = "play\\effect.rom";
constexpr int kActions = 31;
constexpr int kThinkingFirst = 27; // + screen side: the thinking bubble (loops), hot spot at its centre
// A 56 x 40 bubble by each seat's character. The local player's (shown while a network match asks it for
// a claim) stands in the bottom strip right of the corner title: below the hand and clear of the claim
// buttons, the turn countdown above it and the chat line at the bottom left.
constexpr Point kThinkingPoint[4] = {{690, 574}, {630, 92}, {596, 198}, {170, 92}};

// The human turn controls' claim buttons, in row order chow, pong, kong, ready, win (吃 碰 槓 聽 胡), each
// look an action + button: lit (still), released (a short finite fold), pressed (a short finite press
// that stays on its last picture). Every button picture is kButtonWidth x kButtonHeight with its hot spot
// at the top left, shown at kButtonBox[b]'s corner.
constexpr int kButtonLitFirst = 5;
constexpr int kButtonReleasedFirst = 10;
constexpr int kButtonPressedFirst = 19;
constexpr int kHoverMarkerFirst = 15; // + 0 left, 1 right of the hovered button (loop), hot spot at the centre
constexpr int kChoiceEffect = 17;     // a ring burst (finite), hot spot at the centre; half size on a discard
constexpr int kWinChoiceEffect = 18;  // the win button's burst (finite), hot spot at the centre
constexpr int kPassFrame = 24;        // 過: the pass button (still), hot spot top left at kPassBox's corner
constexpr int kPassFrameClosing = 25; // the pass button folding away (finite)
constexpr int kHintHighlight = 26;    // the hint's mark over a hand tile (loops), hot spot at the centre
constexpr int kButtonWidth = 62, kButtonHeight = 44;
// The row ends left of the turn countdown's clock at the right edge.
constexpr Box kButtonBox[5] = {{284, 404, kButtonWidth, kButtonHeight},
                               {352, 404, kButtonWidth, kButtonHeight},
                               {420, 404, kButtonWidth, kButtonHeight},
                               {488, 404, kButtonWidth, kButtonHeight},
                               {556, 404, kButtonWidth, kButtonHeight}};
constexpr Box kPassBox = {630, 404, kButtonWidth, kButtonHeight};
// Unlit buttons are drawn dimmed to brightness kDimLevel of 256: the file's palettes from kDimPalettes
// on are the table palettes (layout::play) darkened to that level, in the same order.
constexpr int kDimLevel = 80;
constexpr int kDimPalettes = play::kPalettes;
} // namespace layout::effect

// "play\playmenu.rom", the in-play menu. The menu's point is the top centre of its bar; the six items
// stand below the bar in bands of kItemBand pixels, kItemHalfWidth either side of the point. Pages open
// beside the items on the side with room (right of them at the left edge), their top at the hovered
// item's band, kept on the screen and above the claim button row.
//
// The home place: the unfolded menu is a 106 x 372 column, and the table has no free strip that tall.
// At the left edge, its bar just below the left seat's panel, it covers no seat panel, no tile of the
// local hand or its flowers, no claim button and not the turn countdown, whose clock and number stand
// at the right edge (740, 450 and 44 above it) under where the column would be on that side; the banner
// slides in at the right edge, clear of it too. The left seat's portrait stands far enough in
// (layout::role::kSidePortraitBox, mirrored) that the column hides only its outer quarter. What it
// covers there is the far end of the left wall and the left seat's first few (face-down) tiles, as any
// place on the table would cover some seat's tiles.
namespace layout::play_menu {
constexpr char kFile[] = "play\\playmenu.rom";
constexpr int kBar = 0;    // the bar (kBarWidth x kBarHeight), hot spot at its top centre
constexpr int kHandle = 1; // the fold handle, top left at kHandleAt from the point
constexpr int kItems = 2;  // the item column (存檔 讀檔 自動 提示 選項 離開), one kItemBand each, top left
constexpr int kItemHover = 3;      // the frame around a hovered item, top left at the band's corner
constexpr int kPageFirst = 4;      // + page 0-5: the page backgrounds, top left at the page's corner
constexpr int kSlotHighlight = 10; // 130 x 31 over a hovered used slot
constexpr int kOnOffMarker = 11;   // the marker around the chosen on/off button (kOnOffWidth x kOnOffHeight)
constexpr int kKnob = 12;          // a slider's knob, hot spot at its centre
constexpr int kConfirm = 13;       // the confirmation animation (finite), hot spot at its centre; half size
constexpr int kGlyphs = 14;        // slot label glyphs: 0-9 digits, 10 the 'a' separator, 11-16 modes 'b'-'g'
constexpr int kActions = 15;
// The banner: its line is drawn on the 300 x 30 text surface in kBannerInk (white in the file's palette
// 0) and shown keyed on a dark strip in a light frame, both as wide as the text and kBannerMargin more
// either side; the text's top stands at kBannerY.
constexpr int kBannerWidth = 300, kBannerHeight = 30;
constexpr int kBannerY = 360;
constexpr int kBannerInk = 12;
constexpr int kBannerMargin = 8, kBannerFrame = 2;
constexpr int kBannerStripRgb[3] = {16, 20, 48}, kBannerFrameRgb[3] = {236, 200, 96};

constexpr int kBarWidth = 106, kBarHeight = 24;
constexpr Point kHandleAt = {31, 2}; // the handle's 20 x 20 box from the point
constexpr int kHandleSize = 20;
constexpr int kItemHalfWidth = 53, kItemBand = 58;
constexpr int kItemCount = 6;
constexpr Point kHome = {53, 67};
// A move shorter than this a step goes straight to its end.
constexpr int kMinStep = 20;
constexpr int kDragBelow = 15; // the bar follows the pointer this far below it

// Pages: sizes, and the places inside them (from the page's top left corner).
constexpr int kSlotPageWidth = 146, kSlotPageHeight = 8 * 33 + 34;
constexpr int kSlotWidth = 130, kSlotHeight = 31;
constexpr Point kSlotFirst = {8, 28}; // slot k's box top left, then 33 pixels down each
constexpr int kSlotPitch = 33;
constexpr Point kSlotLabelAt = {14, 4}; // the label inside the slot box
constexpr int kOptionPageWidth = 150, kOptionPageHeight = 74;
constexpr int kOnOffWidth = 50, kOnOffHeight = 40;
constexpr Point kOptionAnchor = {75, 48}; // on: 50 x 40 left of it, off: right of it (centred on y)
constexpr int kOptionsPageWidth = 220, kOptionsPageHeight = 210;
constexpr int kSliderX = 96; // the sliders' x inside the page; 10 steps, kSliderStep apart
constexpr int kSliderStep = 9;
constexpr int kSliderY[3] = {44, 80, 116}; // music, effects, speed: the track's centre line
constexpr int kSliderHalfHeight = 12;
constexpr int kPairY[2] = {156, 190}; // reactions, call voices: the on/off pair's centre line
constexpr int kPairOnX = 96, kPairOffX = 150, kPairWidth = 46, kPairHeight = 28;
constexpr int kLeavePageWidth = 130, kLeavePageHeight = 64;
constexpr Box kLeaveItem = {10, 24, 110, 32}; // inside the leave page
} // namespace layout::play_menu

// "play\sound.rom", the table sounds, by number from the table sound base.
namespace layout::table_sound {
constexpr char kFile[] = "play\\sound.rom";
constexpr int kClack = 0, kDice = 1, kHover = 2, kFlowerCue = 3, kReadyTune = 4, kConfirm = 5;
constexpr int kCount = 6;
} // namespace layout::table_sound

// "play\snd_sys.tw" and "play\snd_sys.hk", the voice sets.
namespace layout::voice_set {
constexpr char kFileTw[] = "play\\snd_sys.tw";
constexpr char kFileHk[] = "play\\snd_sys.hk";
constexpr int kHandTitleFirst = 0; // + 4 x round + dealer passes: 東風東局 ... 北風北局
constexpr int kHandTitles = 16;
constexpr int kTaiFirst = 16;     // + n: "n tai" (resources/pattern_art.h)
constexpr int kPatternFirst = 44; // + the pattern picture number (resources/pattern_art.h)
} // namespace layout::voice_set

// The role files ("%srole\%s.rom", names in resources/role_table.h).
namespace layout::role {
constexpr char kPathFormat[] = "%srole\\%s.rom";

// The picture file of a role: its small portrait (hot spot at the centre), the portrait's expression
// effect and the panel's effect (both finite; the panel effect is shown at the panel's origin).
constexpr int kPictureSmallPortrait = 0;
constexpr int kPictureExpressionEffect = 1;
constexpr int kPicturePanelEffect = 2;
constexpr int kPictureActions = 3;
constexpr int kSmallPortraitSize = 64;

// The large portrait files: one action a expression, each a finite animation of about a second.
// Their pictures carry their own place in their hot spots: shown at (0, 0) a side picture fills
// kSidePortraitBox, the right side's place; shown mirrored at (800 - the row's x shift, 0) it lands at
// the left side's place (the engine mirrors about the hot spot, so 800 mirrors about the screen's
// middle). Shown at (0, kTopPortraitY) a top picture stands centred on x 400, its bottom edge on that
// line.
constexpr int kExpressionNeutral = 0, kExpressionSmile = 1, kExpressionLaugh = 2, kExpressionAngry = 3,
              kExpressionSurprised = 4, kExpressionSad = 5, kExpressionThinking = 6, kExpressionDetermined = 7;
constexpr int kExpressions = 8;
// The side portraits stand inward, over the far end of the side walls (the table covers their lower
// part), so the in-play menu at its home place hides only the left one's outer quarter.
constexpr Box kSidePortraitBox = {590, 64, 140, 230};
constexpr int kTopPortraitY = 223;
constexpr int kTopPortraitWidth = 128, kTopPortraitHeight = 120;

// Voice archive numbers from the seat's voice base: the tile kinds 0-33 (suit x 9 + rank), then the
// event voices that the role table's voice lists name.
constexpr int kVoiceTileFirst = 0;
constexpr int kVoiceChow = 34, kVoiceChowMine = 35, kVoicePong = 36, kVoicePongShort = 37, kVoiceKong = 38,
              kVoiceKongOpen = 39, kVoiceKongConcealed = 40, kVoiceReady = 41, kVoiceReadyNow = 42, kVoiceWin = 43,
              kVoiceWinMine = 44, kVoiceSelfDrawn = 45, kVoiceSelfDrawnYes = 46, kVoiceOuch = 47, kVoiceNoWay = 48,
              kVoiceWow = 49, kVoiceOhNo = 50, kVoiceGood = 51, kVoiceHmm = 52, kVoiceHurry = 53, kVoiceOneMore = 54,
              kVoiceChowAgain = 55, kVoicePongAgain = 56, kVoiceKongAgain = 57, kVoiceGreat = 58, kVoiceGreeting = 59;
constexpr int kVoices = 60;
} // namespace layout::role

// "map\mapNN.bmp" (NN = map number + 1): the 14 venue backgrounds, 800 x 600, 8-bit.
namespace layout::venue_map {
constexpr char kPathFormat[] = "%smap\\map%02d.bmp";
constexpr int kMaps = 14;
} // namespace layout::venue_map

// What the four tiny games share: the common actions they show (action numbers of "system\common.rom"),
// the round button drawn at rate 0.4 for both pause and exit (its labels are painted into each game's
// background beside it), the time bar and the pause panel's box.
namespace layout::tinygame {

constexpr int kTimeBarAction = 2;  // 112 x 24, shown through a viewport that shrinks a pixel a tick
constexpr int kButtonAction = 3;   // round button, hot spot at its centre
constexpr int kTimeUpAction = 4;   // the time-up banner falling in; hands over to kTimeUpHeld at its end
constexpr int kTimeUpHeld = 5;     // the banner standing still
constexpr int kClearAction = 6;    // the level-clear sign, hot spot at its centre
constexpr int kTitleTopAction = 7; // the zoom title's two halves, each centred on its place
constexpr int kTitleBottomAction = 8;
constexpr double kButtonRate = 0.4;
constexpr int kButtonSide = 100; // the round button's picture, before the rate
constexpr int kTimeBarWidth = 112, kTimeBarHeight = 24;
constexpr Point kTitleTop = {400, 250}, kTitleBottom = {400, 350};
constexpr Point kTimeUpStart = {400, -30};
constexpr int kTimeUpFallTicks = 20, kTimeUpFallStep = 16; // the banner ends at y -30 + 320 = 290
constexpr Point kClearPlace = {400, 350};
// The pause panel: its picture's hot spot is this anchor; the translucent box lies 188 left and 266
// above it, 360 x 260, and the picture (340 x 240) sits inside it.
constexpr int kPanelBoxLeft = 188, kPanelBoxUp = 266, kPanelBoxWidth = 360, kPanelBoxHeight = 260;
constexpr int kPanelWidth = 340, kPanelHeight = 240;
constexpr Point kPanelAnchor = {400, 430};
// A label painted into a game's background beside each button: left of the text at the button's x + 26.
constexpr int kButtonLabelDx = 26;

} // namespace layout::tinygame

// "tinygame\stone.rom": the stone game.
namespace layout::stone {

constexpr char kFile[] = "tinygame\\stone.rom";
constexpr int kBackground = 0;
constexpr int kFirstStoneSet = 1; // actions 1-3: three sets of seven stones
constexpr int kStoneSets = 3;
constexpr int kPausePanel = 4;
constexpr int kChainSign = 5; // pictures 0-8: chains 1-9
constexpr int kChainBurst = 6;
constexpr int kActions = 7;
constexpr int kStoneWidth = 34, kStoneHeight = 33;
constexpr Point kWell = {445, -5}; // cell (row, column) at (445 + 34 column, -5 + 33 row)
constexpr Point kNext = {367, 101};
constexpr Point kLevel = {225, 323}, kScore = {190, 410}, kBest = {65, 80};
constexpr Point kPause = {55, 468}, kExit = {55, 515};
constexpr Point kChainPlace = {580, 240};

} // namespace layout::stone

// "tinygame\puzzle.rom" and the 26 pictures "tinygame\puzzle\puzzle01.pcx" to "puzzle26.pcx".
namespace layout::puzzle {

constexpr char kFile[] = "tinygame\\puzzle.rom";
constexpr char kPictureFormat[] = "tinygame\\puzzle\\puzzle%02d.pcx";
constexpr int kPictures = 26;
constexpr int kPictureSide = 420;
constexpr int kBackground = 0;
constexpr int kClassLabels = 1; // pictures 0-3: 2 x 2 to 5 x 5
constexpr int kPausePanel = 2;
constexpr int kActions = 3;
constexpr Point kBoard = {323, 74};
constexpr Point kLevel = {225, 323}, kScore = {190, 410}, kBest = {70, 55};
constexpr Point kPause = {55, 468}, kExit = {55, 515};
constexpr Point kTimeBar = {192, 366};
constexpr Point kClass = {315, 66};
constexpr Point kPreview = {119, 86};
constexpr double kPreviewRate = 0.32;

} // namespace layout::puzzle

// "tinygame\pomu.rom" and "tinygame\gamesnd1.rom": the dice game.
namespace layout::pomu {

constexpr char kFile[] = "tinygame\\pomu.rom";
constexpr char kSoundFile[] = "tinygame\\gamesnd1.rom";
constexpr int kBackground = 0;
constexpr int kClickMask = 5; // picture 0: 104 x 52 bytes
constexpr int kPlainDie = 6;  // also the obstacle, drawn translucent
constexpr int kFirstRoll = 10, kLastRoll = 29;
constexpr int kPausePanel = 30;
constexpr int kActions = 31;
constexpr int kRollSound = 0, kWrongSound = 1;
constexpr Point kStage = {230, 345}, kScore = {198, 434}, kBest = {60, 80};
constexpr Point kPause = {55, 490}, kExit = {55, 537};
constexpr Point kTimeBar = {201, 388};
constexpr int kMaskWidth = 104, kMaskHeight = 52;
// Where cell (a, b) lies: its clickable box's top-left corner (the box holds the cell's diamond),
// and the point its sprites stand at.
constexpr int kCellBoxWidth = 104, kCellBoxHeight = 52;
constexpr int CellX(int a, int b) { return 54 + 52 * (a + b); }
constexpr int CellY(int a, int b) { return 190 + 26 * (b - a); }
constexpr int kSpriteDx = 48, kSpriteDy = 130;
// The die: a cube whose bottom face is a diamond 56 wide and 28 high centred on the cell's diamond,
// standing 32 high; its pictures are 57 x 61 and their hot spot puts them on the cell.
constexpr int kDieWidth = 57, kDieHeight = 61, kDieHotX = 24, kDieHotY = 150;
// The die's states 1 to 6 (row 0 unused): the still action, the roll action for each direction and
// the state each roll reaches. Directions as changes of (a, b): 0 (0, -1), 1 (+1, 0), 2 (-1, 0),
// 3 (0, +1). Action 7 shows the mark on top, 8 and 9 on the two faces seen, 6 none of it.
struct DieState {
    int still;
    int roll[4];
    int next[4];
};
constexpr DieState kDieStates[7] = {
    {0, {0, 0, 0, 0}, {0, 0, 0, 0}},     {7, {14, 22, 19, 23}, {4, 5, 2, 3}}, {9, {17, 29, 15, 27}, {2, 1, 6, 2}},
    {8, {13, 28, 18, 26}, {1, 3, 3, 6}}, {6, {11, 20, 10, 24}, {6, 4, 4, 1}}, {6, {11, 20, 12, 21}, {5, 6, 1, 5}},
    {6, {16, 25, 10, 21}, {3, 2, 5, 4}},
};
constexpr int kDirectionDa[4] = {0, 1, -1, 0};
constexpr int kDirectionDb[4] = {-1, 0, 0, 1};
// The click mask's byte at a point of a cell's box: 0 inside the cell's diamond, else the corner
// triangle it lies in, naming that neighbour: 1 top left, 2 top right, 3 bottom left, 4 bottom right.
constexpr int MaskValue(int mx, int my) {
    const int dx = 2 * mx + 1 - kMaskWidth, dy = 2 * my + 1 - kMaskHeight;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx + 2 * ady <= kMaskWidth) return 0;
    return dy < 0 ? (dx < 0 ? 1 : 2) : (dx < 0 ? 3 : 4);
}

} // namespace layout::pomu

// "tinygame\who.rom": the who game.
namespace layout::who {

constexpr char kFile[] = "tinygame\\who.rom";
constexpr int kBackground = 0;
constexpr int kTileBodies = 1; // 17 pictures, the fan's bodies
constexpr int kTileFaces = 2;  // 27 pictures: suit * 9 + kind
constexpr int kChoice13 = 3, kChoice16 = 4;
constexpr int kWaitMarker = 5, kRightMark = 6, kWrongMark = 7;
constexpr int kOkButton = 8;
constexpr int kPausePanel = 9;
constexpr int kChoicePanel = 10;
constexpr int kActions = 11;
constexpr int kPalettes = 2; // palette 1 for the tiles
constexpr int kBodies = 17, kFaces = 27;
constexpr int kBodyWidth = 44, kBodyHeight = 62;
constexpr int kFaceWidth = 36, kFaceHeight = 48, kFaceX = 4, kFaceY = 4;
constexpr Point kLevel = {218, 312}, kWaitCount = {482, 439}, kScore = {178, 400}, kBest = {65, 80};
constexpr Point kPause = {44, 458}, kExit = {44, 505};
constexpr Point kTimeBar = {182, 355};
constexpr Point kOk = {700, 460};
constexpr Point kChoicePanelPlace = {400, 300}, kChoice13Place = {320, 320}, kChoice16Place = {480, 320};
constexpr int kFanY = 200, kFanStep = 43, kFanX5 = 45, kFanX4 = 20;
constexpr int kCandidateX = 336, kCandidateStep = 44, kCandidateY = 352;
constexpr int kMarkerX = 359, kWaitMarkerY = 342, kAnswerY = 382;

} // namespace layout::who

// "demo\title.rom": the title demo's scrolling strips and picture layers.
namespace layout::title {

constexpr char kFile[] = "demo\\title.rom";
constexpr int kStripActions = 4;   // actions 0-3: 0 and 2 scroll left, 1 and 3 right, 4 pixels a tick
constexpr int kStripCopies = 4;    // copies kStripSpacing apart
constexpr int kStripSpacing = 360; // pixels between copies
constexpr int kStripWidth = 440;   // wider than the spacing so that the copies cover the screen
constexpr int kStripRepeat = 720;  // the strips move back by this much every kStripFrames frames
constexpr int kStripFrames = 180;
constexpr int kStripY[kStripActions] = {22, 578, 66, 534}; // centre line of each strip
constexpr int kStripPictureSteps = 24;                     // actions 2 and 3 change picture every 24 steps
constexpr int kStripScriptSteps = 96;                      // so a copy jumped to step 24k shows picture k
constexpr int kFlash = 8;                                  // a white flash that ends itself
constexpr int kLayers = 5;
constexpr int kSets = 5;
constexpr int kSetAction[kSets][kLayers] = {
    {9, 4, 6, 14, 19}, {10, 5, 7, 15, 20}, {11, 4, 6, 16, 21}, {12, 5, 7, 17, 22}, {13, 4, 6, 18, 23}};
constexpr Point kLayerPlace = {400, 300}; // every layer picture is centred on the screen
constexpr int kActions = 24;
constexpr int kSounds = 11; // "demo\snd_demo.rom": sound 1 + set + 5 x cycle at each change

} // namespace layout::title

// "system\ranking.rom": the ranking screen of either column.
namespace layout::ranking {

constexpr char kFile[] = "system\\ranking.rom";
constexpr int kBackground[2] = {0, 1}; // by column, centred at kCentre
constexpr Point kCentre = {400, 300};
constexpr int kFont = 2; // pictures 0-9 digits, 10 the time separator 'a', 11 the date separator 'b'
constexpr int kFontPictures = 12;
constexpr int kBadgeFirst = 3; // badges 3-10 for places 1-8, hot spot at the bottom centre
constexpr int kActions = 11;
// The eight lines stand high enough that the last one's badge and rule end above the close button.
constexpr int kRowY = 140, kRowStep = 50;
constexpr int kBadgeX = 110, kBadgeDy = 38;
constexpr Box kName = {160, 0, 135, 35}; // y is the row's
constexpr int kLineX = 310, kLineDy = 11, kLineSpacing = -3;
constexpr int kNameColour = 15; // palette 0 entry of the names' text
constexpr Point kClose = {70, 585};

} // namespace layout::ranking

// "system\worker.rom": the ending's credit lines (action 0, one picture a line) and the pictures that
// drift along the white line (actions 1 and up).
namespace layout::worker {

constexpr char kFile[] = "system\\worker.rom";
constexpr int kCreditLines = 18;
constexpr int kLineGap = 50;
constexpr int kLineY = 440; // the white line the drifting pictures walk on
constexpr Point kDriftStart = {950, 440};
constexpr int kDriftNextX = 400;
constexpr int kDrifters = 6; // actions 1-6
constexpr int kActions = 1 + kDrifters;

} // namespace layout::worker

// "menu\homemenu.rom": the home menu.
namespace layout::homemenu {

constexpr char kFile[] = "menu\\homemenu.rom";
constexpr char kFilm[] = "menu\\effect.rom";
constexpr Point kFilmPlace = {108, 15};
constexpr int kBackground = 0; // at (400, 600), hot spot at the bottom centre
constexpr int kTitle = 1;      // centred hot spot, zoomed in at kTitlePlace
constexpr Point kTitlePlace = {430, 150};
constexpr int kDecoration = 4;
constexpr Point kDecorationPlace = {430, 150};
constexpr int kHighlight = 10; // 10 + button, centred like the buttons
constexpr int kPanel = 13;     // the save list, hot spot at the bottom centre
constexpr int kButton = 14;    // 14 + button: start, load, quit; centred hot spots
constexpr int kPanelOpen = 17, kPanelClose = 18, kListEffect = 19;
constexpr int kCaption = 20; // 20 + button: the buttons' captions
constexpr int kActions = 23;
constexpr int kButtons = 3;
constexpr Point kButtonPlace[kButtons] = {{230, 330}, {230, 410}, {230, 490}};
constexpr int kButtonWidth = 200, kButtonHeight = 56;
constexpr Point kCaptionPlace[kButtons] = {{230, 366}, {230, 446}, {230, 526}};
constexpr Point kPanelPlace = {600, 560}; // the panel's anchor
constexpr int kPanelWidth = 200, kPanelHeight = 262;
constexpr int kSlotDx = -70, kSlotDy = -233, kSlotStep = 28; // line i at anchor + (dx, dy + 28i)
constexpr int kSlotWidth = 130, kSlotHeight = 28;
constexpr int kSlotGlyphTable = 5;
constexpr int kVoices = 5;

constexpr Box SlotBox(int i) {
    return {kPanelPlace.x + kSlotDx, kPanelPlace.y + kSlotDy + kSlotStep * i, kSlotWidth, kSlotHeight};
}
constexpr Box ButtonBox(int b) {
    return {kButtonPlace[b].x - kButtonWidth / 2, kButtonPlace[b].y - kButtonHeight / 2, kButtonWidth, kButtonHeight};
}

} // namespace layout::homemenu

// "menu\mainmenu.rom": the main menu's entries (left column) and the items of the current entry.
namespace layout::mainmenu {

constexpr char kFile[] = "menu\\mainmenu.rom";
constexpr int kBackground = 0;
constexpr int kTitleIdle = 66, kTitleHover = 50;
constexpr Point kTitlePlace = {560, 78};
constexpr int kEntries = 7;
constexpr int kEntryIdle = 1;  // 1 + entry
constexpr int kEntryHover = 8; // 8 + entry
constexpr Point kEntryPlace[kEntries] = {{130, 180}, {130, 240}, {130, 300}, {130, 360},
                                         {130, 420}, {130, 480}, {130, 548}};
constexpr int kEntryWidth = 200, kEntryHeight = 50;
constexpr Point kFirstHover = {180, 180};     // tested on entry, before the mouse moved
constexpr int kOverlayA = 51, kOverlayB = 58; // + entry
constexpr Point kOverlayAPlace = {555, 330}, kOverlayBPlace = {555, 560};
constexpr int kItemsMax = 4;
constexpr Point kItemPlace[kItemsMax] = {{450, 250}, {660, 250}, {450, 400}, {660, 400}};
constexpr int kItemWidth = 180, kItemHeight = 110;
constexpr int kLockedStory = 49, kLockedKing = 65, kRanking = 47, kRankingHover = 48;
constexpr int kActions = 67;
constexpr Point kPoints = {330, 10};
constexpr int kPointsGlyphTable = 3;
// The points are drawn kPointsSpacing pixels closer than their pictures are wide; each picture of the
// table carries kPointsGlyphMargin empty columns on either side for it, so neighbours keep two columns
// between their outlines.
constexpr int kPointsSpacing = -6;
constexpr int kPointsGlyphMargin = (-kPointsSpacing + 2) / 2;
constexpr int kVoices = 24;

constexpr Box EntryBox(int e) {
    return {kEntryPlace[e].x - kEntryWidth / 2, kEntryPlace[e].y - kEntryHeight / 2, kEntryWidth, kEntryHeight};
}
constexpr Box ItemBox(int i) {
    return {kItemPlace[i].x - kItemWidth / 2, kItemPlace[i].y - kItemHeight / 2, kItemWidth, kItemHeight};
}

} // namespace layout::mainmenu

// The films and sounds of the opening and the menus' music and voices.
namespace layout::opening {

constexpr char kFirstLogo[] = "demo\\qz_logo.rom";
constexpr char kFirstSound[] = "demo\\qz_snd.rom"; // a plain wave
constexpr char kMakerLogo[] = "demo\\hovlogo.rom";
constexpr char kMakerSounds[] = "demo\\snd_logo.rom";
constexpr char kTitleSounds[] = "demo\\snd_demo.rom";
constexpr char kTitleMusic[] = "music\\demo.wav";
constexpr char kMenuMusic[] = "music\\menu.wav";
constexpr char kEndingMusic[] = "music\\ending.wav";
constexpr int kMakerHoldTicks = 90;

} // namespace layout::opening

// Actions of "system\common.rom" that the screens share: the close button and the name banner whose
// in-window text entry the ranking's name dialog opens.
namespace layout::common {

// The discard pointer: a downward arrow bobbing up to 6 pixels (loops), hot spot at the bottom centre of
// its picture, whose arrow ends 4 pixels above that edge. Shown at kDiscardPointerRate with its hot spot
// kDiscardPointerAt from the shown discard's place (the lying tile's top left corner): its tip rests on
// the tile's top rim above the middle of the face, and never on the face, which starts 4 pixels down.
constexpr int kDiscardPointer = 33;
constexpr Point kDiscardPointerAt = {24, 3};
constexpr double kDiscardPointerRate = 0.8;
// The venue emblem of a single game (the four tables' games, the demo's too): picture v names table
// v + 1 (第一桌 ... 第四桌) on a framed plate, hot spot at its top centre, drawn at kEmblemAt in the
// file's palette kEmblemPalette. It stands in the bottom left corner, below the local hand's left end
// and left of its ready marker.
constexpr int kVenueEmblem = 21;
constexpr int kVenueEmblems = 4;
constexpr Point kEmblemAt = {60, 552};
constexpr int kEmblemWidth = 100, kEmblemHeight = 44;
constexpr int kEmblemPalette = 1;
constexpr int kCloseButton = 9; // hot spot at the bottom centre
constexpr int kCloseWidth = 100, kCloseHeight = 40;
constexpr int kOkButton = 10; // play, start and OK; hot spot at the bottom centre
constexpr int kOkWidth = 100, kOkHeight = 40;
constexpr int kScrollThumb = 12; // a page's scroll thumb, hot spot at the top left (centred in x below)
constexpr int kThumbWidth = 16, kThumbHeight = 24;
constexpr int kNameBanner = 13; // slides in from kBannerStart by kBannerStep a tick for kBannerTicks
// Each role's name as the name plates show it (picture = the role), in the file's palette kRoleNamePalette.
constexpr int kRoleNames = 14, kRoleNamePalette = 6;
constexpr Point kBannerStart = {-185, 325};
constexpr int kBannerStep = 30, kBannerTicks = 20;
constexpr int kBannerWidth = 420, kBannerHeight = 110;
constexpr Point kBannerHotSpot = {230, 125}; // so that at rest (415, 325) it frames the entry box
constexpr Box kNameBox = {380, 236, 180, 24};

} // namespace layout::common

// The two hidden test screens of the table (mahjong/deal_screens.h): the pattern menu's rows and the
// tile picker's grid, drawn over the table above everything else on it. No file of their own: the
// rows are text and the picker composes its tiles from "play\mj.rom".
namespace layout::deal_screens {
// Pattern menu: row i is the box {kMenuX, kMenuY + i * kMenuStep, kMenuWidth, kMenuHeight}; its text
// lies at kMenuText inside it. Colours (x1r5g5b5) of the row under the pointer and of the others.
constexpr int kMenuX = 200, kMenuY = 200, kMenuStep = 25, kMenuWidth = 100, kMenuHeight = 24;
constexpr Point kMenuText = {2, 4};
constexpr int kMenuRowsMax = 16;
constexpr unsigned kMenuLitColour = 32736;
constexpr unsigned kMenuColour = 1023;
constexpr Box MenuRow(int row) { return {kMenuX, kMenuY + row * kMenuStep, kMenuWidth, kMenuHeight}; }

// Tile picker: one row a suit (0-3), one cell a rank, each a straight upright tile (view kPickerView of
// the bottom hand's bodies) at full size; a cell's tile is the composed picture's size from its corner.
constexpr int kPickerView = 8;
constexpr Point kPickerOrigin = {184, 140};
constexpr Point kPickerStep = {48, 80};
constexpr Point PickerCell(int suit, int rank) {
    return {kPickerOrigin.x + rank * kPickerStep.x, kPickerOrigin.y + suit * kPickerStep.y};
}

// The dark translucent ground behind each screen (alpha out of 256); the menu's ground reaches
// kMenuMargin beyond its rows on every side. Their layers over the table are in resources/table_layers.h.
constexpr int kMenuMargin = 8;
constexpr Box MenuGround(int rows) {
    return {kMenuX - kMenuMargin, kMenuY - kMenuMargin, kMenuWidth + 2 * kMenuMargin,
            rows * kMenuStep - (kMenuStep - kMenuHeight) + 2 * kMenuMargin};
}
constexpr Box kPickerGround = {172, 128, 9 * kPickerStep.x + 24, 4 * kPickerStep.y + 16};
constexpr int kGroundAlpha = 160;
} // namespace layout::deal_screens

// The in-game chat overlay of a network match: its background and show/hide button are actions of the
// common group ("system\common.rom"); five chat lines above a one-line edit at the bottom left.
namespace layout::chat_overlay {
constexpr int kBackgroundAction = 28;
constexpr int kButtonAction = 30; // 31 while the lines are shown, 32 while hidden
constexpr int kButtonShownAction = 31;
constexpr int kButtonHiddenAction = 32;
constexpr Box kBackground = {4, 344, 324, 250};
constexpr Box kButton = {18, 532, 50, 25}; // above the edit, clear of the player's portrait
constexpr Box kEdit = {18, 561, 227, 25};
constexpr int kLines = 5;
constexpr int kLineX = 10;
constexpr int kLineTop = 350;
constexpr int kLineHeight = 24; // the fonts' glyph height
constexpr int kLineStep = kLineHeight + 4;
constexpr int kWorkWidth = 300; // a line is cut at this width
constexpr int kSlideStep = 50;
constexpr int kSlideStart = 800;
constexpr int kBrightness[kLines] = {128, 160, 192, 224, 256}; // oldest dimmest
constexpr int kEditMaxBytes = 40;
constexpr unsigned char kNameInk = 144, kTextInk = 32, kOutlineInk = 255;
// The dark strip behind a line (just under it): its margin left and right of the line's picture, its
// colour and alpha out of 256.
constexpr int kStripMargin = 4;
constexpr unsigned kStripColour = 0x0445; // x1r5g5b5: a deep blue-black
constexpr int kStripAlpha = 200;
} // namespace layout::chat_overlay

// The LAN lobby ("menu\localnet.rom"): action numbers of its pictures (each drawn from its top-left
// corner) and the places of its controls.
namespace layout::lan_lobby {
constexpr const char kFile[] = "menu\\localnet.rom";
constexpr const char kVoiceFile[] = "wav\\selrole.rom"; // voice r: role r says its name
constexpr int kBackgroundAction = 0;                    // 800 x 600
constexpr int kDeskAction = 1;                          // 2 pictures: the Taiwan and the Hong Kong table
constexpr int kRoleSmallAction = 2;                     // 14 x 2 pictures: each role facing right, then facing left
constexpr int kAreaAction = 3;                          // 12 pictures: the area buttons A to L
constexpr int kPortraitAction = 4;                      // 14 pictures: the role picker's portraits
constexpr int kArrowAction = 5;                         // 2 pictures: left, right
constexpr int kMarkerAction = 6;                        // the rule-set marker
constexpr int kKnobAction = 7;                          // a slider knob
constexpr int kButtonAction = 8;                        // 3 pictures: leave, start, stand up
constexpr int kCursorAction = 9;                        // 2 pictures: over a free desk, over an open one
constexpr int kNamePanelAction = 10;                    // the name entry's panel
constexpr int kActions = 11;
// Voices 14 + r of the voice file: role r's line in Cantonese (0-13 are in Mandarin). The lobbies say a
// role's line in the language of the rule set chosen (rule set 0, Hong Kong: Cantonese); the single
// game's set-up screen says the Mandarin one.
constexpr int kVoiceCantonese = 14;
constexpr int RoleVoice(int role, int ruleSet) { return ruleSet == 0 ? kVoiceCantonese + role : role; }

constexpr int kDeskWidth = 150, kDeskHeight = 96;
// The table picture inside a desk (centred), and the widest name of a side seat: centred on its place
// it stays clear of the table and of the next desk's names.
constexpr int kTableWidth = 80, kTableHeight = 64;
constexpr int kSideNameWidth = 60;
constexpr int kNameHeight = 24; // the fonts' glyph height
constexpr int kDividerX = 486;  // the line between the desks and the area buttons
constexpr int kRoleSmall = 32;  // a seat's role picture, square
constexpr Point DeskCentre(int desk) { return {150 + 230 * (desk % 2), 115 + 133 * (desk / 2)}; }
// Where seat s's name is centred at desk d.
constexpr Point SeatName(int desk, int seat) {
    constexpr int dx[4] = {0, 70, 0, -70}, dy[4] = {30, 5, -70, 5};
    return {155 + 230 * (desk % 2) + dx[seat], 125 + 133 * (desk / 2) + dy[seat]};
}
// The table's rule-set word (台 or 港, 22 pixels high) stands in the table's upper half, its baseline this
// far below the desk picture's top: the front seat's role picture covers the table's lower half.
constexpr int kTableLabelHeight = 22;
constexpr int kTableLabelBaseline = 38;
constexpr int FrontRolePictureTop() {
    return SeatName(0, 0).y - kNameHeight / 2 - kRoleSmall - 1 - (DeskCentre(0).y - kDeskHeight / 2);
}
static_assert(kTableLabelBaseline + kTableLabelHeight / 5 < FrontRolePictureTop(),
              "the rule-set word lies above the front seat's role picture");
static_assert(kTableLabelBaseline - kTableLabelHeight >= (kDeskHeight - kTableHeight) / 2,
              "the rule-set word lies on the table");
constexpr Box kDeskBox(int desk) {
    return {DeskCentre(desk).x - kDeskWidth / 2, DeskCentre(desk).y - kDeskHeight / 2, kDeskWidth, kDeskHeight};
}
constexpr int kAreas = 12, kDesks = 6;
constexpr Box AreaButton(int area) { return {495, 100 + 27 * area - 12, 60, 24}; }
constexpr Box kPortrait = {630, 150, 120, 140};
constexpr Box kArrowLeft = {598, 205, 28, 30}, kArrowRight = {754, 205, 28, 30};
constexpr Box kRuleSet[2] = {{676, 304, 50, 21}, {676, 329, 50, 21}};
constexpr Point MarkerAt(int ruleSet) { return {700 - 34, 322 + 26 * ruleSet - 18}; }
struct Slider {
    Point origin;      // the knob's place at the minimum
    int pixelsPerStep; // knob travel per step
    int valuePerStep;
    int minimum;
    Point valueText;
};
constexpr Slider kSliders[3] = {
    {{666, 393}, 1, 100, 500, {675, 370}}, {{666, 440}, 1, 100, 200, {675, 417}}, {{666, 518}, 5, 1, 0, {650, 485}}};
constexpr int kSliderTravel = 50;
constexpr int kKnobWidth = 12, kKnobHeight = 20;
constexpr Point kNamePlate = {600, 90};
constexpr Point kTitle = {600, 44}; // the screen's title (its baseline), clear of the top desks' back seats
constexpr Box kLeave = {690 - 50, 590 - 36, 100, 36};
constexpr int kButtonWidth = 80, kButtonHeight = 28;
// The own desk's controls (the top centre of each, from the desk's centre): a host's start and
// stand-up, a joined player's (or a host's alone) stand-up; below the desk and the front seat's name.
constexpr Point kStartAt = {-40, 53}, kStandUpAt = {50, 53}, kStandUpAloneAt = {0, 53};
constexpr Box ControlBox(int desk, Point at) {
    return {DeskCentre(desk).x + at.x - kButtonWidth / 2, DeskCentre(desk).y + at.y, kButtonWidth, kButtonHeight};
}
constexpr int kChatEntryBytes = 98;
constexpr Box kChat = {26, 479, 555, 101};
constexpr Box kChatEdit = {26, 556, 277, 24};
constexpr Box kChatStatus = {305, 556, 276, 24};
constexpr int kChatLines = 3;
constexpr int kNamePanelWidth = 260, kNamePanelHeight = 120;
constexpr Box kNameEntry = {380, 236, 200, 28};
constexpr Point kNamePanel = {350, 196}; // its top-left corner when in place (it slides in from the left)
// The panel comes in from the left edge, 40 pixels a frame for 15 frames, and goes out 46 a frame for 13.
constexpr int kNamePanelInStep = 40, kNamePanelInTicks = 15, kNamePanelOutStep = 46, kNamePanelOutTicks = 13;
constexpr unsigned char kRowInk[3] = {70, 96, 32};
} // namespace layout::lan_lobby

// The online lobby: the LAN lobby's art and places (layout::lan_lobby, "menu\localnet.rom") with the
// role voices, and the pictures only the online lobby has ("menu\onlinenet.rom"), each drawn from its
// top-left corner: the title plate laid over the hall's title, the host's kick control and the cursor
// over a desk whose match is on.
namespace layout::online {
constexpr char kFile[] = "menu\\onlinenet.rom";
constexpr const char *kVoiceFile = lan_lobby::kVoiceFile; // the same voices, by lan_lobby::RoleVoice
constexpr int kTitleAction = 0;
constexpr int kKickAction = 1;
constexpr int kPlayingCursorAction = 2; // the desk cursor's size, 12 pixels higher than the others
constexpr int kActions = 3;

// Over the hall's own title (lan_lobby::kTitle, its baseline), hiding it.
constexpr Box kTitle = {lan_lobby::kTitle.x - 8, lan_lobby::kTitle.y - 38, 196, 48};
constexpr int kKickWidth = 40, kKickHeight = 22;
constexpr int kCursorPlayingLift = 12;
// Where the host points to pick a seat of its desk for the kick: the seat's role picture and name.
constexpr Box SeatBox(int desk, int seat) {
    const Point p = lan_lobby::SeatName(desk, seat);
    return {p.x - 35, p.y - lan_lobby::kRoleSmall - 2, 70, lan_lobby::kRoleSmall + 2 + 26};
}
// The kick control's centre when the host points at a seat: at the pointer's x, its top just below the
// seat's name (which it would otherwise hide), inside the seat's pointing box.
constexpr Point KickAt(int desk, int seat, int pointerX) {
    return {pointerX, lan_lobby::SeatName(desk, seat).y + lan_lobby::kNameHeight / 2 + 1 + kKickHeight / 2};
}
// The player's role in the two small pictures flanking the role picker's name (top-left corners), the
// left one facing right, the right one facing left.
constexpr Point RolePicture(int i) { return {628 + 118 * i, 270}; }
// The lobby host entry (asked when the host cannot be found) and its caption.
constexpr Box kHostEntry = {250, 236, 320, 24};
constexpr Point kEntryCaption = {250, 210};
} // namespace layout::online
