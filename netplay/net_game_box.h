// A plain box drawn over the frame, standing in for the modeless "Net Game" dialog (a line of what is
// happening, the joined count, Cancel) and the match's message boxes until the in-window dialogs exist.
// Cancel is the box's button or Esc; a message box waits for its button, Enter, Esc or about five
// seconds. Positions: resources/layout.h (layout::net_box).
#pragma once

void NetBoxOpen();
void NetBoxClose();
bool NetBoxIsOpen();
void NetBoxText(int item, const char *text);
bool NetBoxCancelled();
// One frame with the box over it (the frame update, one message, the present).
void NetBoxFrame();
void NetBoxMessage(const char *text, bool error);
