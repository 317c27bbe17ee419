// The online lobby screen ("menu\onlinenet.rom", role voices "wav\selrole.rom"): the places of its
// desks, names, area buttons, role and rule-set controls, desk controls and chat, and the action
// numbers, for the screen (netplay/online_lobby.h) and the generator. Every picture's hot spot is its
// top left corner.
#pragma once

#include "resources/layout.h"

namespace layout::online {
constexpr char kFile[] = "menu\\onlinenet.rom";
constexpr char kVoiceFile[] = "wav\\selrole.rom"; // voice r: role r's selection line

constexpr int kBackground = 0; // the whole screen
constexpr int kDesk = 1;       // picture = the desk's rule set (0, 1)
constexpr int kAreaButton = 2; // picture = area 0-11 ("A 區" to "L 區")
constexpr int kPortrait = 3;   // picture = role 0-13
constexpr int kArrowLeft = 4;
constexpr int kArrowRight = 5;
constexpr int kRuleMarker = 6; // the frame around the chosen rule set
constexpr int kStart = 7;      // the host's start control
constexpr int kStandUp = 8;    // stand up from the desk
constexpr int kKick = 9;       // shown at the pointer over a kickable name
constexpr int kCursor = 10;    // around a desk: picture 0 free, 1 open, 2 playing
constexpr int kLeave = 11;     // the leave control
constexpr int kActions = 12;
constexpr int kPalettes = 1;

// Six desks per area: the desk picture's top left; the four seat names below it, one row each.
constexpr int kDeskWidth = 110, kDeskHeight = 60;
constexpr Point kDeskAt[6] = {{40, 90}, {190, 90}, {340, 90}, {40, 270}, {190, 270}, {340, 270}};
constexpr int kNameDx = -15, kNameDy = 66, kNameRow = 18, kNameWidth = 140;
// The cursor frame sits this far outside the desk picture (12 pixels higher over a playing desk).
constexpr int kCursorMargin = 4, kCursorPlayingLift = 12;
// The own desk's controls, relative to the desk picture.
constexpr Point kStartAt = {-20, 142}, kStandUpAt = {70, 142}, kStandUpAloneAt = {25, 142};
constexpr int kControlWidth = 80, kControlHeight = 28;
constexpr int kKickWidth = 40, kKickHeight = 22;

// Twelve area buttons down the middle; the shown one lit (256), the others dim (112).
constexpr int kAreaX = 495, kAreaY = 100, kAreaStep = 27;
constexpr int kAreaWidth = 80, kAreaHeight = 24;
constexpr int kAreaLit = 256, kAreaDim = 112;

// The role portrait between its arrows, the rule sets under it.
constexpr Box kPortraitBox = {630, 90, 100, 130};
constexpr Box kArrowLeftBox = {600, 140, 26, 30};
constexpr Box kArrowRightBox = {734, 140, 26, 30};
constexpr Box kRuleBox[2] = {{676, 304, 50, 21}, {676, 329, 50, 21}};
constexpr Point kRuleMarkerAt = {672, 301}; // + 25 a rule set
constexpr int kRuleMarkerStep = 25;
constexpr Point kStakesText = {600, 370}; // the stakes the desks open with, a line each
constexpr Point kNamePlate = {600, 240};  // the player's name

constexpr Box kLeaveBox = {640, 550, 100, 36};

// The chat: the list's last lines and the entry line under them.
constexpr Box kChat = {26, 479, 555, 101};
constexpr int kChatLines = 4, kChatLineHeight = 18;
constexpr Point kChatText = {32, 483};
constexpr Box kChatEntry = {30, 558, 547, 19};
constexpr int kChatEntryBytes = 98;

// The name entry (and the host name entry, which takes the same place).
constexpr Box kNameEntry = {380, 236, 180, 24};
constexpr Box kHostEntry = {250, 236, 320, 24};
constexpr Point kEntryCaption = {250, 210};
} // namespace layout::online
