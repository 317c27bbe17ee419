/*
 * Builds the table view's options from the global settings and installs the view, passing on the
 * caller's in-play test and save function.
 */
#include "frontend/table_from_settings.h"

#include "engine/screen.h"
#include "frontend/common_assets.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "mahjong/table_view_screen.h"

TableViewOptions TableViewOptionsFromSettings(bool (*stillInPlay)()) {
    TableViewOptions options;
    options.speed = g_settings.playSpeed;
    options.characterReactions = g_settings.reactionVoice != 0;
    options.callVoices = g_settings.callVoice != 0;
    options.commonGroup = g_commonAssets.actionGroup;
    options.stillInPlay = stillInPlay;
    // A won hand of seat 0 raises the unlock points and saves the settings.
    options.unlockPoints = &g_settings.unlockPoints;
    options.saveSettings = SettingsSave;
    return options;
}

bool TableViewFromSettings(bool (*stillInPlay)(), int (*saveGame)()) {
    // Without a draw buffer the engine is not up, so no options are built and the null view stays.
    if (g_screen.drawBuffer == nullptr) return false;
    TableViewOptions options = TableViewOptionsFromSettings(stillInPlay);
    options.saveGame = saveGame;
    TableViewScreenInstall(options);
    return true;
}
