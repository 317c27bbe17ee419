// The table's draw layers: what covers what on the play screen, in one list from the bottom up. The
// engine draws its displays from the lowest priority to the highest, so a higher layer covers a lower
// one; among equal priorities the display shown later is drawn over the others. Every sprite of the
// table, its panels, its controls, the in-play menu, the chat overlay of a network match, what the king
// ladder and the story put on the table during a hand, the hand result panel and the deal test screens
// takes its priority from here; the banded layers (a hand row, a wall, the river) are a base and a step,
// and the functions below add the place.
//
// Shared priorities: the emblem, the corner title, the turn countdown, the chat overlay's background and
// the king stage's label stand at the bottom seat's panel layer (kPanels); the hand title and the story's
// help button at the thinking bubbles' layer; the claim words and the win hint at the flights' layer; the
// dealer marker and the continuation count at the money's layer. Each of them is drawn over what shares
// its layer and was shown before it.
//
// The top row's numbers fall among the side rows', and the river's among the side walls': only the order
// within each of them is meant. Where two layers cover each other, the list says which is above and why.
#pragma once

namespace layout::table_layer {

// The table's background picture, under everything.
constexpr int kBackground = 0;

// The top seat's character stands behind the far side of the table: its tiles and the wall cover it.
constexpr int kTopPortrait = 100;
// The left and right characters stand at the window's edges, behind their seats' rows.
constexpr int kSidePortraits = 500;

// The left and right seats' hand and meld tiles: row place 0 (the far end) to 16 (nearest the player),
// each place over the one behind it: 990 + 10 x place (up to 1150). The left seat's concealed-ready
// marker stands at place 0's layer.
constexpr int kSideRow = 990, kSideRowStep = 10;
constexpr int SideRowLayer(int place) { return kSideRow + kSideRowStep * place; }

// The top seat's hand and melds: 1000 + the view's priority offset (1-9), so the tiles toward the
// middle of the row cover their neighbours as the perspective shows them. Its concealed-ready marker
// stands at the row's base layer.
constexpr int kTopRow = 1000;
constexpr int TopRowLayer(int viewOffset) { return kTopRow + viewOffset; }

// The left seat's kong fourth tile in meld slot m: at its middle tile's layer (shown after it, so over
// it) and under the meld's third tile, which stands in front of it: 1000 + 30 x m.
constexpr int kLeftKongFourth = 1000, kLeftKongFourthStep = 30;
constexpr int LeftKongFourthLayer(int meldSlot) { return kLeftKongFourth + kLeftKongFourthStep * meldSlot; }

// The left seat's flower f, beside row place 2 + f: just over that place's tile and under the places
// nearer the player: 1012 + 11 x f.
constexpr int kLeftFlowers = 1012, kLeftFlowerStep = 11;
constexpr int LeftFlowerLayer(int f) { return kLeftFlowers + kLeftFlowerStep * f; }

// The top seat's kong fourth tile sits over the middle tile of its meld: above every hand and meld tile
// of that side (up to 1009) and below its flower row, which stands in front of it.
constexpr int kTopKongFourth = 1050;
constexpr int TopKongFourthLayer(int viewOffset) { return kTopKongFourth + viewOffset; }

// The top seat's flowers, in front of its hand and melds.
constexpr int kTopFlowers = 1100;
constexpr int TopFlowerLayer(int viewOffset) { return kTopFlowers + viewOffset; }

// The right seat's flowers lie inward of its hand and are drawn over every tile of that hand and its
// melds (up to 1150), so each is seen whole: 1160 + 11 x f.
constexpr int kRightFlowers = 1160, kRightFlowerStep = 11;
constexpr int RightFlowerLayer(int f) { return kRightFlowers + kRightFlowerStep * f; }

// The wall stands in front of the far seats' rows and flowers. In each side the upper tile of a stack
// covers the lower one; stack i counts from the side's corner:
// - top: lower 2000 + i, upper 2010 + i (i 0-8 from either end toward the middle);
// - right: lower 2000 + i, upper 3000 + i;
// - left: lower 3000 + 10 x i, upper 4000 + 10 x i.
constexpr int kTopWallLower = 2000, kTopWallUpper = 2010;
constexpr int kRightWallLower = 2000, kRightWallUpper = 3000;
constexpr int kLeftWallLower = 3000, kLeftWallUpper = 4000, kLeftWallStep = 10;

// The river in the table's middle: a row nearer the player over the rows behind it, and in a row the
// middle columns over the outer ones: 3000 + 50 x row + the column's step (0-7).
constexpr int kRiver = 3000, kRiverRowStep = 50;
constexpr int RiverLayer(int row, int columnStep) { return kRiver + kRiverRowStep * row + columnStep; }

// The right seat's concealed-ready marker, over the right wall and the river.
constexpr int kRightConcealedReady = 5000;

// The bottom wall, in front of the river: lower 7000 + i, upper 7010 + i (i 0-8 from either end).
constexpr int kBottomWallLower = 7000, kBottomWallUpper = 7010;

// The player's flowers lie in front of the bottom wall and under the player's melds and hand:
// 7500 + the view's priority offset.
constexpr int kBottomFlowers = 7500;
constexpr int BottomFlowerLayer(int viewOffset) { return kBottomFlowers + viewOffset; }

// The player's hand and melds, nearest the player, over every other tile: 8000 + the view's priority
// offset (1-9), the middle of the row over its neighbours. The player's concealed-ready marker stands at
// the row's base layer.
constexpr int kBottomRow = 8000;
constexpr int BottomRowLayer(int viewOffset) { return kBottomRow + viewOffset; }

// The hint highlight over a hand tile that may be discarded: above every hand tile (8000 + at most 9),
// 8100 + the tile's offset.
constexpr int kHint = 8100;
constexpr int HintLayer(int slotOffset) { return kHint + slotOffset; }

// The player's kong fourth tile, raised over its meld's tiles and the hand: 8500 + the view's offset.
constexpr int kBottomKongFourth = 8500;
constexpr int BottomKongFourthLayer(int viewOffset) { return kBottomKongFourth + viewOffset; }

// The open ready markers, over every tile.
constexpr int kReadyMarks = 8900;

// The seat panels, over the tiles: 9000 + the side. The emblem, the corner title, the turn countdown and
// the chat overlay's background share the bottom panel's layer (the chat's show/hide button one above).
constexpr int kPanels = 9000;
constexpr int PanelLayer(int side) { return kPanels + side; }
constexpr int kEmblem = kPanels;
constexpr int kCornerTitle = kPanels;
constexpr int kTurnCountdown = kPanels;
constexpr int kChatBackground = kPanels, kChatButton = kPanels + 1;
// A king ladder stage's label (the stage and its minimum) stands there too.
constexpr int kKingStageLabel = kPanels;

// On a panel, over every panel and under the name plates: the turn marker and the panel's flash.
constexpr int kTurnMarker = 9005;
constexpr int kPanelFlash = 9005;

// The name plates, over the panels they sit on: 9010 + the side.
constexpr int kPlates = 9010;
constexpr int PlateLayer(int side) { return kPlates + side; }

// The player's portrait on the bottom panel, over its plate; its expression's flash one above.
constexpr int kLocalPortrait = 9020, kLocalPortraitFlash = 9021;

// The chat overlay's lines over the panels and the table, each on a dark strip just under it.
constexpr int kChatLines = 9400, kChatLineStrip = kChatLines - 1;

// The thinking bubbles and the hand title's four words, over the panels and the chat lines.
constexpr int kThinking = 9500;
constexpr int kHandTitle = kThinking;
// In the story the board's help button stands there during a hand.
constexpr int kStoryHelpButton = kThinking;

// The discard just made, shown large with its pointer, over the bubbles.
constexpr int kShownDiscard = 9600;

// Whatever moves over the table, above everything at rest: a drawn or discarded tile in flight, the
// dice, the win hint and the claim words.
constexpr int kFlights = 10000;
constexpr int kClaimWords = kFlights;
constexpr int kWinHint = kFlights;

// The panels' money, the dealer marker and the continuation count, readable over anything in flight.
constexpr int kMoney = 11000;
constexpr int kDealerMarker = kMoney;
constexpr int kContinuationCount = kMoney;

// The in-play menu and the banner beside it stand over the whole table. In the menu: the bar and the
// item column; on them the handle and an open page; on the page the hover band and the slot highlight,
// over those the on/off markers and slider knobs, the slot texts and the confirm effect. The banner's
// frame, its strip and its words come last, over any part of the menu they cross.
constexpr int kPlayMenu = 12000;
constexpr int kPlayMenuHandle = kPlayMenu + 1, kPlayMenuPage = kPlayMenu + 1;
constexpr int kPlayMenuHover = kPlayMenu + 2;
constexpr int kPlayMenuMarks = kPlayMenu + 3;
constexpr int kPlayMenuText = kPlayMenu + 4;
constexpr int kPlayMenuConfirm = kPlayMenu + 5;
constexpr int kBannerFrame = kPlayMenu + 7, kBannerStrip = kPlayMenu + 8, kBannerWords = kPlayMenu + 9;
constexpr int kPlayMenuTop = kBannerWords;

// The claim buttons stand above the menu wherever it is dragged, so a menu over the claim row never
// hides a button; their hover markers one above.
constexpr int kClaimButtons = kPlayMenuTop + 100;
constexpr int kClaimButtonMarkers = kClaimButtons + 1;
// A choice's effect (and the ready toggle's mark) over the buttons.
constexpr int kChoiceEffects = kClaimButtons + 100;

// The table animations (the claim and win films at the table's centre), over all of the play.
constexpr int kTableAnimation = 15000;

// The hand result panel over the whole table: the table dimmed under it, the winner's panel, plate and
// money lifted over the dimming, then the backdrop, the winning hand's tiles (a kong's fourth one above)
// and the words and numbers (the scroll marks one above).
constexpr int kResultPanel = 20000;
constexpr int kResultDim = kResultPanel - 10;
constexpr int kResultLitPanel = kResultDim + 1;
constexpr int kResultTiles = kResultPanel + 10;
constexpr int kResultText = kResultPanel + 20, kResultMarks = kResultText + 1;

// The deal test screens, over the whole table: their dark ground and, over it, their rows and tiles.
constexpr int kDealScreenGround = 20000, kDealScreen = 20001;

// What the list promises, checked where it is compiled.
static_assert(LeftKongFourthLayer(4) == SideRowLayer(3 * 4 + 1),
              "a left kong's fourth tile shares its middle tile's layer");
static_assert(TopRowLayer(9) < kTopKongFourth && TopKongFourthLayer(9) < kTopFlowers,
              "the top kong's fourth tile stands over its row and under its flowers");
static_assert(SideRowLayer(16) < kRightFlowers, "the right flowers cover the whole right row");
static_assert(LeftFlowerLayer(0) > SideRowLayer(2) && LeftFlowerLayer(7) < SideRowLayer(2 + 7 + 1),
              "a left flower stands over its row place and under the nearer ones");
static_assert(BottomRowLayer(9) < kHint && HintLayer(9) < kBottomKongFourth && BottomKongFourthLayer(9) < kReadyMarks,
              "hand, hint, kong fourth and ready marks in that order");
static_assert(PanelLayer(3) < kTurnMarker && kTurnMarker < kPlates && PlateLayer(3) < kLocalPortrait,
              "panel, turn marker, plate, portrait");
static_assert(kLocalPortraitFlash < kChatLineStrip && kChatLines < kThinking && kThinking < kShownDiscard &&
                  kShownDiscard < kFlights && kFlights < kMoney && kMoney < kPlayMenu &&
                  kChoiceEffects < kTableAnimation && kTableAnimation < kResultDim,
              "the layers above the tiles in the list's order");

} // namespace layout::table_layer
