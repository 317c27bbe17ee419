// The two hidden test screens of arranged deals, drawn over the table while a play session is open:
// - the pattern menu lists the rule set's arranged-deal rows (DealMenuRowText, the last "(離開)") one
//   under another, the row under the pointer lit, and answers the row clicked;
// - the tile picker shows every kind of suits 0-3 as upright tiles, one row a suit, kinds with no copy
//   left in the wall dimmed, and answers the kind clicked (a Tile) or -1 for a click on no tile.
// The rules core asks them through its screen hooks (mahjong/core/arranged_deal.h), armed by the hidden
// key sequences; the core runs the generator or takes the drawn tile itself. The play session installs
// the hooks when it opens and takes them away when it closes, so outside play there is no test screen.
//
// Each screen is a modal loop of frames inside the game's own turn: it ends on its answer, on the quit
// flag or when play ends (the flow leaves the play state); both of the latter answer "none" (-1), so
// the core deals or draws as if nothing had been asked. Everything a screen shows (texts, tile
// images, displays) is given back before it returns.
//
// Choices made:
// - A press made before a screen opened picks nothing; a click beside the menu's rows keeps the menu
//   waiting (only its last row leaves it); a click on a dimmed tile keeps the picker waiting, since that
//   kind cannot be drawn.
// - Both screens lie on a dark translucent ground, so their rows and tiles read over any table.
// - Without the tile file the picker cannot show a tile and answers -1 at once.
// - In a network match neither screen opens (both answer "none"): the hidden keys are silent during a
//   match, but a hook armed before it would otherwise arrange one machine's deal alone and hold the
//   other machines waiting while the menu is up.
#pragma once

void DealScreensInstall();
void DealScreensRemove();

// The screens themselves, as the core's hooks call them.
int DealPatternMenuScreen();
int DealTilePickerScreen();

// Which screen is up (tests drive the screens by it).
enum class DealScreen { kNone, kPatternMenu, kTilePicker };
DealScreen DealScreenShowing();
