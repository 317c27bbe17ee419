// The online lobby screen: the player's name, then the lobby server's areas and desks (through the
// glue of online_session.h), the role and rule-set choice, the stakes, the own desk's start, stand-up
// and kick controls, the chat, and the way into an online match and back.
//
// OnlineLobby(0) comes from the main menu: name entry, connect and log in. OnlineLobby(1) comes back
// after a match with the client still connected and leaves the desk that played. It returns 1 when a
// match is to be played (its launch text is then in g_netLaunchText), 0 when the player left (logged
// out, client gone).
//
// The screen is the LAN lobby's (netplay/lobby_widgets.h, "menu\localnet.rom", places in
// layout::lan_lobby): the desk grid with the seats' names and role pictures, the area buttons, the role
// picker, the rule-set switch, the three stake sliders and the chat box, drawn each pass. Its own
// pictures ("menu\onlinenet.rom", layout::online) are the title plate, the host's kick control and the
// cursor over a playing desk; the chat box's status line tells the log-in state. The frame loop applies
// the lobby events the library queued, so everything the screen shows changes on the main thread only.
// The "建立連線中..." wait and the message boxes are the match's box (net_game_box.h).
//
// Choices made: the name panel, the desks on an area change and the portraits on a role change slide
// as the LAN lobby's do (its widgets: the desks 50 pixels a tick for 10 ticks each way); the chat edit
// opens with a click on it (Enter sends and keeps it open, Esc closes it).
#pragma once

#include "netplay/online_session.h"

struct OnlineLobbyParts {
    char *loginText = nullptr;   // the host file's two fields (81 bytes each); the host entry may change
    char *lobbyHost = nullptr;   // the lobby host name
    OnlineDeskSettings settings; // in: the settings' role, rule set and stakes; out: what the player chose
};

int OnlineLobby(int back, OnlineLobbyParts &parts);

// The one lobby session the screen uses (kept across a match; tests set its port). It is never
// destroyed: the program ends it with OnlineLobbyClose.
LobbySession &OnlineLobbySession();

// Logs out and closes the lobby client if one is left (the program quit during a match, when the lobby
// keeps its client); called on the program's way out, while the lobby client library is still whole.
void OnlineLobbyClose();
