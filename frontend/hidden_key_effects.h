// The effects of the hidden key sequences that touch the game record, the settings and the flow
// state. The engine's input module owns the sequences and the quit effect; the main flow installs
// these at start. The face-up sequence redraws the hands through the table view; the ending
// sequence comes with the ending screen.
#pragma once

void HiddenKeyEffectsInstall();
