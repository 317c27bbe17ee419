// The main flow: the loop over the flow state that picks the next screen.
#pragma once

// Runs the game until its flow ends or the quit flag is set; returns the result of the final
// settings save (1 written, 0 not).
int GameMain();
