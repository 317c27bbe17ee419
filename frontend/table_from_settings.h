// The play screen's table view made from the settings record, for every screen that starts a game at
// the table (the single game, the demo game, the king ladder, the story, a network match): speed,
// reactions and call voices, the common action group, and the unlock points a won hand of the player
// raises (saved with the settings).
#pragma once

struct TableViewOptions;

// The options from the settings; stillInPlay says when play was left (the flow state moved on).
TableViewOptions TableViewOptionsFromSettings(bool (*stillInPlay)());
// Installs the play screen's table view with those options when the engine is up (true); false, and the
// null view stays, without a screen. The caller removes it after its game.
// saveGame writes the in-play menu's save (null: the view cannot save).
bool TableViewFromSettings(bool (*stillInPlay)(), int (*saveGame)() = nullptr);
