// The "Net Game" dialog and the message boxes of the network screens, as the in-window dialogs of the
// platform layer (platform/dialog.h) show them: the status panel with the line of what is happening
// (item kNetDialogWhat), the joined count (item kNetDialogCount) and Cancel (its button or Esc), and the
// message box. These are the few calls the match and the online lobby's connect make, in their item
// numbers (netplay/net_client.h).
#pragma once

void NetBoxOpen();
void NetBoxClose();
bool NetBoxIsOpen();
void NetBoxText(int item, const char *text);
bool NetBoxCancelled();
// One frame of a screen that waits under the panel: the frame update, one message, the present (which
// draws the panel).
void NetBoxFrame();
// Shows a message box (with its caption, when given) and runs frames until it is closed (OK, Enter,
// Esc) or about five seconds have passed, so an unattended copy never stays behind it. Without a
// screen nothing is shown.
void NetBoxShow(const char *text, bool error, const char *caption = nullptr);
// A match's message: NetBoxShow with its caption, and also written to standard error, so it is readable
// in a log when there is no screen.
void NetBoxMessage(const char *text, const char *caption, bool error);
