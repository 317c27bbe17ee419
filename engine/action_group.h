// Action groups: the 128 loaded action files.
#pragma once

void ActionGroupInit();
