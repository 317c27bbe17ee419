// Places the open modeless dialog of the LAN lobby or the match over the main window.
#pragma once

void DialogPlace();
