// Stands in for the match client until it is built: there is never a connection.
#include "netplay/net_client.h"

void NetPoll() {}
void NetSocketEvent(uintptr_t, intptr_t) {}
