// The online lobby screen: the player's name, then the lobby server's areas and desks (through the
// glue of online_session.h), the role and rule-set choice, the own desk's start, stand-up and kick
// controls, the chat, and the way into an online match and back.
//
// OnlineLobby(0) comes from the main menu: name entry, connect and log in. OnlineLobby(1) comes back
// after a match with the client still connected and leaves the desk that played. It returns 1 when a
// match is to be played (its launch text is then in g_netLaunchText), 0 when the player left (logged
// out, client gone).
//
// The frame loop applies the lobby events the library queued, so everything the screen shows changes
// on the main thread only. The picture file is "menu\onlinenet.rom" (resources/online_layout.h); names,
// chat lines and the stakes are drawn as text over the frame each pass, the name and chat entries are the
// platform's in-window text entry, the "建立連線中..." wait and the message boxes are the match's box
// (net_game_box.h).
#pragma once

#include "netplay/online_session.h"

struct OnlineLobbyParts {
    char *loginText = nullptr;   // the host file's two fields (81 bytes each); the host entry may change
    char *lobbyHost = nullptr;   // the lobby host name
    OnlineDeskSettings settings; // in: the settings' role, rule set and stakes; out: role and rule set
};

int OnlineLobby(int back, OnlineLobbyParts &parts);

// The one lobby session the screen uses (kept across a match; tests set its port).
LobbySession &OnlineLobbySession();
