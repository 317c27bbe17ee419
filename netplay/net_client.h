// The match client: the connection to the match server during a network match.
#pragma once

#include <cstdint>

// Handles messages already buffered (called first in every frame update).
void NetPoll();
// The socket event of the match client's connection, delivered to the main window.
void NetSocketEvent(uintptr_t wparam, intptr_t lparam);
