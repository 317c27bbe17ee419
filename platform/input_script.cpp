/*
 * Turns script text into a flat list of ScriptStep values. Each line loses its '#' comment and is
 * split into words, and its command expands to one or more steps: key combinations become presses
 * then releases, and clicks become press-and-release pairs. Key names become set-1 scan codes
 * through ScanCodeOfKeyName, which every key command shares. Parsing stops at the first bad line
 * with "name:line: what", and *steps is replaced only when the whole text parses.
 */
#include "platform/input_script.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/messages.h"

namespace plat {
namespace {
struct NamedKey {
    const char *name;
    int code;
    bool extended;
};

// Names are matched after lowercasing; only the arrow keys are marked extended.
constexpr NamedKey kNamedKeys[] = {
    {"esc", 0x01, false},   {"escape", 0x01, false}, {"backspace", 0x0E, false}, {"tab", 0x0F, false},
    {"enter", 0x1C, false}, {"return", 0x1C, false}, {"ctrl", 0x1D, false},      {"shift", 0x2A, false},
    {"alt", 0x38, false},   {"space", 0x39, false},  {"up", 0x48, true},         {"left", 0x4B, true},
    {"right", 0x4D, true},  {"down", 0x50, true},    {"f11", 0x57, false},       {"f12", 0x58, false},
};

// The cast to unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Words come from >>, so they hold no spaces; an overflowing number comes back as LONG_MAX and
// fails the range check.
bool ParseNumber(const std::string &s, int lo, int hi, int *out) {
    if (s.empty()) return false;
    char *end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}
} // namespace

bool ScanCodeOfKeyName(const std::string &rawName, int *scanCode, bool *extended) {
    std::string name = Lower(rawName);
    *extended = false;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        *scanCode = kLetterScanCodes[name[0] - 'a'];
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        *scanCode = name[0] == '0' ? 0x0B : 0x02 + (name[0] - '1');
        return true;
    }
    // Only f1..f10 are consecutive from 0x3B (f10 = 0x44), so the range stops at 10. "f11" and
    // "f12" fail here and are found in the named table below; "f0" matches nothing.
    if (name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        int n = 0;
        if (ParseNumber(name.substr(1), 1, 10, &n)) {
            *scanCode = 0x3B + n - 1;
            return true;
        }
    }
    // A malformed 0x form, or one outside 1..0xFF, fails at once without trying the names.
    if (name.size() > 2 && name[0] == '0' && name[1] == 'x') {
        char *end = nullptr;
        long v = std::strtol(name.c_str() + 2, &end, 16);
        if (*end == '\0' && v >= 1 && v <= 0xFF) {
            *scanCode = static_cast<int>(v);
            return true;
        }
        return false;
    }
    for (const NamedKey &k : kNamedKeys) {
        if (name == k.name) {
            *scanCode = k.code;
            *extended = k.extended;
            return true;
        }
    }
    return false;
}

bool ParseInputScript(const std::string &text, const std::string &name, std::vector<ScriptStep> *steps,
                      std::string *error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::vector<ScriptStep> out;
    auto fail = [&](const std::string &what) {
        *error = name + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A '#' anywhere starts a comment, so no word can contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty()) continue;
        std::string cmd = Lower(w[0]);
        // keyOf stores the extended flag in b as 1 or 0.
        auto keyOf = [&](const std::string &keyName, ScriptStep *s) {
            bool ext = false;
            if (!ScanCodeOfKeyName(keyName, &s->a, &ext)) return false;
            s->b = ext ? 1 : 0;
            return true;
        };
        // point is used only after the callers check the word count, and keeps coordinates inside
        // the 800 x 600 picture.
        auto point = [&](int *x, int *y) {
            return w.size() >= 3 && ParseNumber(w[1], 0, 799, x) && ParseNumber(w[2], 0, 599, y);
        };
        if (cmd == "wait") {
            ScriptStep s{ScriptStep::kWait};
            // The largest wait is 86400000 ms, one day.
            if (w.size() != 2 || !ParseNumber(w[1], 0, 86400000, &s.a)) return fail("wait needs milliseconds");
            out.push_back(s);
        } else if (cmd == "key") {
            if (w.size() != 2) return fail("key needs one key name (join keys with +)");
            std::vector<ScriptStep> downs;
            std::string rest = w[1];
            size_t start = 0;
            // "alt+enter" gives down alt, down enter, up enter, up alt. An empty part, as in
            // "a++b" or a trailing '+', reaches keyOf as "" and is an unknown key.
            while (true) {
                size_t plus = rest.find('+', start);
                std::string part = rest.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                ScriptStep s{ScriptStep::kKeyDown};
                if (!keyOf(part, &s)) return fail("unknown key '" + part + "'");
                downs.push_back(s);
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
            for (const ScriptStep &d : downs)
                out.push_back(d);
            for (auto it = downs.rbegin(); it != downs.rend(); ++it) {
                ScriptStep up = *it;
                up.kind = ScriptStep::kKeyUp;
                out.push_back(up);
            }
        } else if (cmd == "down" || cmd == "up") {
            ScriptStep s{cmd == "down" ? ScriptStep::kKeyDown : ScriptStep::kKeyUp};
            if (w.size() != 2) return fail(cmd + " needs one key name");
            if (!keyOf(w[1], &s)) return fail("unknown key '" + w[1] + "'");
            out.push_back(s);
        } else if (cmd == "move") {
            ScriptStep s{ScriptStep::kMove};
            if (w.size() != 3 || !point(&s.a, &s.b)) return fail("move needs X (0-799) and Y (0-599)");
            out.push_back(s);
        } else if (cmd == "click" || cmd == "dblclick") {
            ScriptStep s{ScriptStep::kButtonDown};
            // The button field c stays 0 for left; only "right" sets 1.
            if (w.size() < 3 || w.size() > 4 || !point(&s.a, &s.b))
                return fail(cmd + " needs X (0-799), Y (0-599) and optionally 'right'");
            if (w.size() == 4) {
                std::string b = Lower(w[3]);
                if (b == "right") {
                    s.c = 1;
                } else if (b != "left") {
                    return fail("unknown button '" + w[3] + "'");
                }
            }
            ScriptStep up = s;
            up.kind = ScriptStep::kButtonUp;
            // dblclick emits two identical press-and-release pairs; the message layer's timing
            // turns the second press into a double-click.
            int times = cmd == "click" ? 1 : 2;
            for (int i = 0; i < times; ++i) {
                out.push_back(s);
                out.push_back(up);
            }
        } else if (cmd == "close" || cmd == "dump") {
            if (w.size() != 1) return fail(cmd + " takes no arguments");
            out.push_back(ScriptStep{cmd == "close" ? ScriptStep::kClose : ScriptStep::kDump});
        } else {
            // The message quotes the command as written, not lowercased.
            return fail("unknown command '" + w[0] + "'");
        }
    }
    *steps = std::move(out);
    return true;
}

bool LoadInputScript(const std::string &path, std::vector<ScriptStep> *steps, std::string *error) {
    // A binary read keeps a '\r' at each CRLF line end; >> treats it as whitespace, so the words
    // are unaffected.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        *error = path + ": cannot read the input script";
        return false;
    }
    std::ostringstream text;
    text << f.rdbuf();
    return ParseInputScript(text.str(), path, steps, error);
}

} // namespace plat
