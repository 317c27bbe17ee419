// The LAN lobby screen: the name entry, the role picker, the rule-set switch and the three stake
// sliders, twelve areas of six desks, opening or joining a desk, the LAN chat, Start for the host and
// standing up; when a match starts, the launch text for the match client. It drives the LAN session
// (netplay/lan_session.h) from its frame loop.
//
// The desks slide out and back in when the area changes and the role portrait slides when the role
// does (lobby_widgets.h); the slides advance with the frame timer while the session keeps running,
// and clicks on desks, areas and the role wait until they end. A role change plays the new role's
// voice from "wav\selrole.rom" (in Cantonese under Hong Kong rules, else Mandarin); back from a match the
// lobby loops the menu music.
//
// Choices made: the chat edit opens with a click on it (Enter sends and keeps it open, Esc closes
// it); the countdown before the match is drawn as a box over the lobby.
#pragma once

#include <cstdint>

#include "netplay/lan_session.h"
#include "platform/messages.h"

struct LanLobbyParts {
    plat::Hwnd window = 0; // where the sockets' events go
    uint32_t socketMessage = 0;
    LanConfig config;
    // The settings record's fields the lobby shows and changes.
    uint8_t *role = nullptr;
    uint8_t *ruleSet = nullptr;
    int32_t *baseStake = nullptr;
    int32_t *stakePerTai = nullptr;
    int32_t *minTai = nullptr;
    char *launchText = nullptr; // 128 bytes: the match's launch text, empty when no match starts
    bool (*startServer)() = nullptr;
    ~LanLobbyParts();
};

// The screen; back is 1 when coming back after a LAN match (no name entry, "返回大廳"). Returns 1 when
// a match is to be played (the launch text is set), else 0.
int LanLobby(int back, const LanLobbyParts &parts);

// What the running screen shows and plays (for tests and the frame reviews): the area whose desks are
// drawn, whether a slide runs, and the sound slots of the role voice and the music (-1 none) and of the
// role voices' first line.
struct LanLobbyShown {
    int area = 0;
    bool sliding = false;
    int voice = -1, music = -1, voiceBase = -1;
};
LanLobbyShown LanLobbyNow();
