// The headless back end's scripted input: a small text format, one command a line, replayed against
// the virtual clock (docs/platform.md describes it for people).
//
//   # a comment; blank lines are skipped
//   wait MS            the next command runs MS milliseconds of the (virtual) clock later
//   key NAME[+NAME..]  presses the keys in order and releases them in reverse order ("key alt+enter")
//   down NAME / up NAME  presses or releases one key
//   move X Y           moves the pointer (client pixels of the 800 x 600 picture)
//   click X Y [right]  moves there, presses and releases the button (left by default)
//   dblclick X Y [right]  two clicks at once: the layer turns the second press into a double-click
//   close              asks the window to close (as the close button does)
//   dump               writes the next presented frame as PNG (with MJ_FRAME_DUMP)
//
// Key names: a-z, 0-9, f1-f12, enter, esc, space, tab, backspace, alt, ctrl, shift, up, down, left,
// right, or a set-1 scan code written 0xNN.
#pragma once

#include <string>
#include <vector>

namespace plat {

struct ScriptStep {
    enum Kind { kWait, kKeyDown, kKeyUp, kMove, kButtonDown, kButtonUp, kClose, kDump } kind;
    int a = 0, b = 0, c = 0; // wait: ms in a; key: scan code a, extended b; move/button: x a, y b, button c
};

// Parses a script text; on an error returns false with "<name>:<line>: <what>" in *error.
bool ParseInputScript(const std::string &text, const std::string &name, std::vector<ScriptStep> *steps,
                      std::string *error);
bool LoadInputScript(const std::string &path, std::vector<ScriptStep> *steps, std::string *error);

// A set-1 scan code for a key name (see above); false when the name is unknown.
bool ScanCodeOfKeyName(const std::string &name, int *scanCode, bool *extended);

} // namespace plat
