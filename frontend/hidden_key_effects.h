// The effects of the hidden key sequences that touch the game record, the settings and the flow
// state. The engine's input module owns the sequences and the quit effect; the main flow installs
// these at start. The ending sequence and the face-up sequence's redraw come with the screens
// they drive (the ending screen, the table view).
#pragma once

void HiddenKeyEffectsInstall();
