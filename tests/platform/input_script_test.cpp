/*
 * Checks how plat::ParseInputScript turns script text into ScriptStep lists, and which error text
 * it gives for bad scripts. Each successful parse is compared through Describe, a one-line
 * rendering of the steps. Each failing parse is compared on its message and on leaving the
 * caller's vector as it was. LoadInputScript is checked for a file it cannot read.
 */
#include <gtest/gtest.h>

#include "platform/input_script.h"

namespace {
using K = plat::ScriptStep;

// Renders each step as name(a,b,c) followed by a space, so a whole script becomes one string to
// compare; an empty list gives "".
std::string Describe(const std::vector<K> &steps) {
    std::string out;
    for (const K &s : steps) {
        // s.kind is used directly as an index into this table, so the expected strings below
        // depend on this order of names.
        static const char *names[] = {"wait", "kd", "ku", "move", "bd", "bu", "close", "dump"};
        out += std::string(names[s.kind]) + "(" + std::to_string(s.a) + "," + std::to_string(s.b) + "," +
               std::to_string(s.c) + ") ";
    }
    return out;
}

// A key with a modifier is pressed modifier first and released modifier last, as the Alt+Enter
// case shows: kd(56) kd(28) ku(28) ku(56). Hex key codes are accepted, so 0x2C gives 44.
TEST(InputScriptTest, CommandsBecomeSteps) {
    struct Case {
        const char *text;
        const char *steps;
    } cases[] = {
        {"wait 250", "wait(250,0,0) "},
        {"key z", "kd(44,0,0) ku(44,0,0) "},
        {"key Alt+Enter", "kd(56,0,0) kd(28,0,0) ku(28,0,0) ku(56,0,0) "},
        {"down up\nup 0x2C", "kd(72,1,0) ku(44,0,0) "},
        {"key 1\nkey 0\nkey f10", "kd(2,0,0) ku(2,0,0) kd(11,0,0) ku(11,0,0) kd(68,0,0) ku(68,0,0) "},
        {"move 799 599", "move(799,599,0) "},
        {"click 10 20 right", "bd(10,20,1) bu(10,20,1) "},
        {"dblclick 5 6", "bd(5,6,0) bu(5,6,0) bd(5,6,0) bu(5,6,0) "},
        {"  # only a comment\n\nclose # trailing comment\ndump", "close(0,0,0) dump(0,0,0) "},
    };
    for (const Case &c : cases) {
        std::vector<K> steps;
        std::string error;
        // Every case parses under the source name "s"; an ASSERT stops at the first case that
        // fails and prints its text and error.
        ASSERT_TRUE(plat::ParseInputScript(c.text, "s", &steps, &error)) << c.text << ": " << error;
        EXPECT_EQ(Describe(steps), c.steps) << c.text;
    }
}

// Each error begins with the source name and the 1-based line of the script, so the bad command on
// the second line of "wait 5\njump 3" is reported as "s:2:".
TEST(InputScriptTest, ErrorsNameTheLine) {
    struct Case {
        const char *text;
        const char *error;
    } cases[] = {
        {"wait 5\njump 3", "s:2: unknown command 'jump'"},
        {"wait", "s:1: wait needs milliseconds"},
        {"wait -1", "s:1: wait needs milliseconds"},
        {"wait 12abc", "s:1: wait needs milliseconds"},
        {"key nokey", "s:1: unknown key 'nokey'"},
        {"key alt+", "s:1: unknown key ''"},
        {"key 0x100", "s:1: unknown key '0x100'"},
        {"move 800 10", "s:1: move needs X (0-799) and Y (0-599)"},
        {"click 1 2 middle", "s:1: unknown button 'middle'"},
        {"close now", "s:1: close takes no arguments"},
    };
    for (const Case &c : cases) {
        // The vector starts with one close step, so a parse that wrote or cleared anything before
        // failing would change its size.
        std::vector<K> steps{K{K::kClose}};
        std::string error;
        EXPECT_FALSE(plat::ParseInputScript(c.text, "s", &steps, &error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(steps.size(), 1u); // untouched on error
    }
    std::vector<K> steps;
    std::string error;
    // A file that cannot be read is reported under its path alone, with no line number.
    EXPECT_FALSE(plat::LoadInputScript("/nonexistent/script.txt", &steps, &error));
    EXPECT_EQ(error, "/nonexistent/script.txt: cannot read the input script");
}
} // namespace
