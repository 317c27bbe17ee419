#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "platform/window.h"
#include "platform_test_support.h"

namespace {
using plattest::g_seen;

constexpr int kEnter = 0x1C, kEscape = 0x01, kBackspace = 0x0E;
constexpr plat::EntryBox kBox{380, 236, 180, 24};

class DialogTest : public plattest::RecordedWindowTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(plattest::StartHeadless(plat::Config{}, &error)) << error;
        OpenRecorded(plattest::RecordMessage);
    }
    static void Press(int scan) {
        plat::InputKey(scan, false, true, false);
        plat::InputKey(scan, false, false, false);
    }
    static std::string Utf8(const std::string &big5) { return mjtext::Big5ToUtf8(big5); }
};

// What the player types, step by step, and what the entry holds and reports afterwards.
struct EntryCase {
    const char *what;
    const char *initialUtf8;
    std::vector<std::string> typed; // UTF-8 text, or "<enter>", "<esc>", "<bs>"
    const char *expectUtf8;
    plat::EntryState expectState;
    size_t expectBytes;
};

TEST_F(DialogTest, TextEntryTakesTypedTextAndCutsBig5OnACharacterBoundary) {
    const EntryCase cases[] = {
        {"ASCII typed after the start text", "hov", {"abc", "12"}, "hovabc12", plat::EntryState::kEditing, 8},
        {"Chinese typed as UTF-8 is kept as Big5", "", {"王小明"}, "王小明", plat::EntryState::kEditing, 6},
        {"exactly 20 bytes kept whole",
         "",
         {"abcdefghij", "klmnopqrst"},
         "abcdefghijklmnopqrst",
         plat::EntryState::kEditing,
         20},
        {"a 21st byte is dropped",
         "",
         {"abcdefghijklmnopqrst", "u"},
         "abcdefghijklmnopqrst",
         plat::EntryState::kEditing,
         20},
        {"a character that would straddle byte 20 is left out whole",
         "",
         {"abcdefghijklmnopqrs", "中"},
         "abcdefghijklmnopqrs",
         plat::EntryState::kEditing,
         19},
        {"ten Chinese characters fill 20 bytes",
         "",
         {"一二三四五六七八九十十"},
         "一二三四五六七八九十",
         plat::EntryState::kEditing,
         20},
        {"Backspace removes a whole Chinese character", "", {"ab中", "<bs>"}, "ab", plat::EntryState::kEditing, 2},
        {"Backspace on an empty entry", "", {"<bs>", "<bs>"}, "", plat::EntryState::kEditing, 0},
        {"Enter confirms", "hov", {"x", "<enter>", "y"}, "hovx", plat::EntryState::kConfirmed, 4},
        {"Escape cancels and keeps the text", "hov", {"<esc>"}, "hov", plat::EntryState::kCancelled, 3},
        {"a long start text is cut",
         "一二三四五六七八九十十一",
         {},
         "一二三四五六七八九十",
         plat::EntryState::kEditing,
         20},
    };
    for (const EntryCase &c : cases) {
        SCOPED_TRACE(c.what);
        plat::TextEntryBegin(kBox, 20, mjtext::Utf8ToBig5(c.initialUtf8));
        for (const std::string &t : c.typed) {
            if (t == "<enter>")
                Press(kEnter);
            else if (t == "<esc>")
                Press(kEscape);
            else if (t == "<bs>")
                Press(kBackspace);
            else
                plat::InputText(t.c_str());
        }
        EXPECT_EQ(Utf8(plat::TextEntryText()), c.expectUtf8);
        EXPECT_EQ(plat::TextEntryText().size(), c.expectBytes);
        EXPECT_EQ(plat::TextEntryPoll(), c.expectState);
        plat::TextEntryEnd();
    }
}

// An entry opened with its starting text selected (the ranking's name): typing replaces the text, the
// caret keys and a click in the box put a caret where later typing goes. Each case opens "hov" (or
// "王hov") selected and gives the keys in turn.
TEST_F(DialogTest, ASelectedStartTextIsReplacedByTypingAndTheCaretEditsInPlace) {
    constexpr int kLeft = 0x4B, kRight = 0x4D, kHome = 0x47, kEnd = 0x4F, kDelete = 0x53;
    struct Case {
        const char *what;
        const char *initialUtf8;
        std::vector<std::string> input; // UTF-8 text, or "<left>" "<right>" "<home>" "<end>" "<del>" "<bs>"
                                        // "<click N>" (a press N pixels into the box)
        const char *expectUtf8;
        bool selectedAfter;
    };
    const Case cases[] = {
        {"nothing typed: the text stays, selected", "hov", {}, "hov", true},
        {"typing replaces the whole text", "hov", {"王小明"}, "王小明", false},
        {"typing after the replacement appends", "hov", {"ab", "cd"}, "abcd", false},
        {"Backspace clears the selection", "hov", {"<bs>", "x"}, "x", false},
        {"Delete clears it too", "hov", {"<del>"}, "", false},
        {"Right arrow: the caret after the text", "hov", {"<right>", "x"}, "hovx", false},
        {"Left arrow: the caret before the text", "hov", {"<left>", "x"}, "xhov", false},
        {"Home, one right, then typing inserts", "hov", {"<home>", "<right>", "x"}, "hxov", false},
        {"End then Backspace removes the last", "hov", {"<end>", "<bs>"}, "ho", false},
        {"caret over a Chinese character moves by the whole", "王hov", {"<home>", "<right>", "x"}, "王xhov", false},
        {"Delete at the start removes the Chinese character whole", "王hov", {"<home>", "<del>"}, "hov", false},
        {"Backspace before a Chinese character", "王hov", {"<home>", "<right>", "<bs>"}, "hov", false},
        {"a click at the box's start puts the caret there", "hov", {"<click 1>", "x"}, "xhov", false},
        {"a click past the text puts it at the end", "hov", {"<click 170>", "x"}, "hovx", false},
        {"inserting stops at the byte limit",
         "abcdefghijklmnopqrs",
         {"<home>", "王", "z"},
         "zabcdefghijklmnopqrs",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        plat::TextEntryBegin(kBox, 20, mjtext::Utf8ToBig5(c.initialUtf8), true);
        EXPECT_TRUE(plat::TextEntrySelected());
        for (const std::string &in : c.input) {
            if (in == "<left>")
                Press(kLeft);
            else if (in == "<right>")
                Press(kRight);
            else if (in == "<home>")
                Press(kHome);
            else if (in == "<end>")
                Press(kEnd);
            else if (in == "<del>")
                Press(kDelete);
            else if (in == "<bs>")
                Press(kBackspace);
            else if (in.rfind("<click ", 0) == 0) {
                const int dx = std::stoi(in.substr(7));
                plat::InputMouseButton(0, true, kBox.x + dx, kBox.y + 5);
                plat::InputMouseButton(0, false, kBox.x + dx, kBox.y + 5);
            } else
                plat::InputText(in.c_str());
        }
        EXPECT_EQ(Utf8(plat::TextEntryText()), c.expectUtf8);
        EXPECT_LE(plat::TextEntryText().size(), 20u);
        EXPECT_EQ(plat::TextEntrySelected(), c.selectedAfter);
        plat::TextEntryEnd();
    }
    // Without the choice the start text is not selected: typing goes after it.
    plat::TextEntryBegin(kBox, 20, "hov");
    EXPECT_FALSE(plat::TextEntrySelected());
    plat::InputText("x");
    EXPECT_EQ(plat::TextEntryText(), "hovx");
    plat::TextEntryEnd();
}

TEST_F(DialogTest, KeysTypedIntoTheEntryNeverReachTheGameButClicksOutsideDo) {
    plat::TextEntryBegin(kBox, 20, "");
    Drain();
    g_seen.clear();
    for (int scan : {0x2C, 0x15, 0x10, 0x30, 0x16, 0x19}) // the letters of a hidden sequence
        Press(scan);
    plat::InputMouseButton(0, true, kBox.x + 5, kBox.y + 5); // inside: the entry's own
    plat::InputMouseButton(0, false, kBox.x + 5, kBox.y + 5);
    Drain();
    for (const plat::Msg &m : g_seen) {
        EXPECT_NE(m.message, plat::kWmKeyDown);
        EXPECT_NE(m.message, plat::kWmKeyUp);
        EXPECT_NE(m.message, plat::kWmLButtonDown);
    }
    EXPECT_EQ(plat::TextEntryPoll(), plat::EntryState::kEditing);

    g_seen.clear();
    plat::InputMouseButton(0, true, 100, 100); // outside: the game's, which decides what it means
    plat::InputMouseButton(0, false, 100, 100);
    Drain();
    bool down = false;
    for (const plat::Msg &m : g_seen)
        down = down || m.message == plat::kWmLButtonDown;
    EXPECT_TRUE(down);

    // A key pressed before the entry closed is released to nobody; keys after it reach the game again.
    plat::InputKey(0x1E, false, true, false);
    plat::TextEntryEnd();
    g_seen.clear();
    plat::InputKey(0x1E, false, false, false);
    Press(0x30);
    Drain();
    std::vector<uint32_t> keys;
    for (const plat::Msg &m : g_seen) {
        if (m.message == plat::kWmKeyDown || m.message == plat::kWmKeyUp) keys.push_back(m.message);
    }
    EXPECT_EQ(keys, (std::vector<uint32_t>{plat::kWmKeyDown, plat::kWmKeyUp}));
}

TEST_F(DialogTest, MessageBoxTakesInputUntilClosedAndIsDrawnIntoThePresentedPicture) {
    std::vector<uint16_t> picture(800 * 600, 0);
    plat::MessageBoxShow(mjtext::Utf8ToBig5("連線失敗\n請再試一次"));
    ASSERT_TRUE(plat::MessageBoxOpen());
    plat::Present(picture.data(), 800, 600);
    const std::vector<uint32_t> &shown = plat::LastFrame();
    ASSERT_EQ(shown.size(), 800u * 600u);
    EXPECT_NE(shown[300 * 800 + 400], 0xFF000000u); // the panel lies over the black picture
    EXPECT_EQ(picture[300 * 800 + 400], 0);         // which the game keeps as it drew it

    g_seen.clear();
    Press(0x1E);
    plat::InputMouseButton(0, true, 10, 10);
    plat::InputMouseButton(0, false, 10, 10);
    Drain();
    for (const plat::Msg &m : g_seen) {
        EXPECT_NE(m.message, plat::kWmKeyDown);
        EXPECT_NE(m.message, plat::kWmLButtonDown);
    }
    EXPECT_TRUE(plat::MessageBoxOpen()); // a click beside OK does not close it

    const plat::EntryBox ok = plat::MessageBoxOkButton();
    // Pressed beside OK and let go on it, or pressed on it and let go beside it: no click on OK.
    plat::InputMouseButton(0, true, ok.x - 20, ok.y + 4);
    plat::InputMouseButton(0, false, ok.x + 4, ok.y + 4);
    plat::InputMouseButton(0, true, ok.x + 4, ok.y + 4);
    plat::InputMouseButton(0, false, ok.x + 4, ok.y + 60);
    EXPECT_TRUE(plat::MessageBoxOpen());
    plat::InputMouseButton(0, true, ok.x + 4, ok.y + 4);
    plat::InputMouseButton(0, false, ok.x + 4, ok.y + 4);
    EXPECT_FALSE(plat::MessageBoxOpen());

    // A press made before the box opened (on the table, where OK then comes up): its release there
    // closes nothing; the box waits for a click of its own.
    Drain();
    plat::InputMouseButton(0, true, ok.x + 4, ok.y + 4);
    Drain();
    plat::MessageBoxShow("x");
    plat::InputMouseButton(0, false, ok.x + 4, ok.y + 4);
    EXPECT_TRUE(plat::MessageBoxOpen());
    plat::InputMouseButton(0, true, ok.x + 4, ok.y + 4);
    plat::InputMouseButton(0, false, ok.x + 4, ok.y + 4);
    EXPECT_FALSE(plat::MessageBoxOpen());

    plat::MessageBoxShow("x");
    Press(kEnter);
    EXPECT_FALSE(plat::MessageBoxOpen());

    // A caption gets a strip of the box's edge colour above the lines, where the box without one ends.
    const int strip = (300 + 56 - (20 + 80 + 24)) * 800 + 284; // one line: the strip, left of its text
    auto reddish = [](uint32_t argb) { return ((argb >> 16) & 0xFF) > 150 && ((argb >> 8) & 0xFF) < 120; };
    plat::MessageBoxShow("x", plat::BoxIcon::kError);
    plat::Present(picture.data(), 800, 600);
    EXPECT_FALSE(reddish(plat::LastFrame()[strip + 4 * 800])) << "no caption, no strip";
    plat::MessageBoxShow("x", plat::BoxIcon::kError, mjtext::Utf8ToBig5("錯誤"));
    plat::Present(picture.data(), 800, 600);
    EXPECT_TRUE(reddish(plat::LastFrame()[strip + 4 * 800]));
    plat::MessageBoxClose();
}

// The status panel is modeless: it takes Esc and the clicks inside it, everything else reaches the game.
// Each case opens it afresh, gives one input and says whether it was cancelled and whether the game saw
// a key or a left press.
TEST_F(DialogTest, StatusPanelTakesEscAndItsOwnClicksAndIsCancelledOnlyByThem) {
    const plat::EntryBox cancel = plat::StatusPanelCancelButton();
    const plat::EntryBox panel = plat::StatusPanelBox();
    const int cx = cancel.x + cancel.width / 2, cy = cancel.y + cancel.height / 2;
    struct Case {
        const char *what;
        bool cancellable;
        std::vector<std::tuple<char, int, int>> input; // 'k' key (scan), 'd' / 'u' left down / up at x, y
        bool cancelled, gameKey, gamePress;
    } cases[] = {
        {"Esc cancels and stays the panel's", true, {{'k', kEscape, 0}}, true, false, false},
        {"another key reaches the game", true, {{'k', 0x1E, 0}}, false, true, false},
        {"Enter is the game's too", true, {{'k', kEnter, 0}}, false, true, false},
        {"a click on Cancel", true, {{'d', cx, cy}, {'u', cx, cy}}, true, false, false},
        {"pressed on Cancel, released beside it",
         true,
         {{'d', cx, cy}, {'u', panel.x + 5, panel.y + 5}},
         false,
         false,
         false},
        {"pressed beside Cancel, released on it",
         true,
         {{'d', panel.x + 5, panel.y + 30}, {'u', cx, cy}},
         false,
         false,
         false},
        {"pressed on Cancel, released outside the panel: still the panel's",
         true,
         {{'d', cx, cy}, {'u', 10, 10}},
         false,
         false,
         false},
        {"a click outside reaches the game", true, {{'d', 10, 10}, {'u', 10, 10}}, false, false, true},
        {"without Cancel Esc reaches the game", false, {{'k', kEscape, 0}}, false, true, false},
        {"without Cancel a click on the dim button does nothing",
         false,
         {{'d', cx, cy}, {'u', cx, cy}},
         false,
         false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        plat::StatusPanelOpen("Net Game", c.cancellable);
        Drain();
        g_seen.clear();
        for (const auto &[kind, a, b] : c.input) {
            if (kind == 'k')
                Press(a);
            else
                plat::InputMouseButton(0, kind == 'd', a, b);
        }
        Drain();
        bool key = false, press = false;
        for (const plat::Msg &m : g_seen) {
            key = key || m.message == plat::kWmKeyDown || m.message == plat::kWmKeyUp;
            press = press || m.message == plat::kWmLButtonDown;
        }
        EXPECT_EQ(plat::StatusPanelCancelled(), c.cancelled);
        EXPECT_EQ(key, c.gameKey);
        EXPECT_EQ(press, c.gamePress);
        EXPECT_TRUE(plat::StatusPanelShown()) << "only the caller closes it";
        plat::StatusPanelClose();
    }
}

TEST_F(DialogTest, StatusPanelIsDrawnWithItsLinesAndAMessageBoxOverItTakesTheInputFirst) {
    std::vector<uint16_t> picture(800 * 600, 0);
    const plat::EntryBox panel = plat::StatusPanelBox();
    auto shown = [&](int x, int y) {
        plat::Present(picture.data(), 800, 600);
        return plat::LastFrame()[y * 800 + x];
    };
    plat::StatusPanelOpen("Net Game");
    plat::StatusPanelLine(0, mjtext::Utf8ToBig5("等待其它玩家登錄..."));
    plat::StatusPanelLine(1, "1 / 2");
    EXPECT_EQ(Utf8(plat::StatusPanelLineText(0)), "等待其它玩家登錄...");
    EXPECT_EQ(plat::StatusPanelLineText(1), "1 / 2");
    EXPECT_NE(shown(panel.x + panel.width / 2, panel.y + panel.height / 2), 0xFF000000u);
    EXPECT_EQ(picture[(panel.y + panel.height / 2) * 800 + panel.x + panel.width / 2], 0) << "the game's picture kept";

    // An error box over the panel: Esc closes the box, not the panel; the next Esc is the panel's.
    plat::MessageBoxShow(mjtext::Utf8ToBig5("建立連線失敗 !!"), plat::BoxIcon::kError);
    const uint32_t errorEdge = shown(400, plat::MessageBoxOkButton().y + 36 - 1);
    Press(kEscape);
    EXPECT_FALSE(plat::MessageBoxOpen());
    EXPECT_FALSE(plat::StatusPanelCancelled());
    Press(kEscape);
    EXPECT_TRUE(plat::StatusPanelCancelled());
    plat::MessageBoxShow("x");
    const uint32_t infoEdge = shown(400, plat::MessageBoxOkButton().y + 36 - 1);
    EXPECT_NE(errorEdge, infoEdge) << "an error box has an edge of its own";
    plat::MessageBoxClose();

    // Opening again starts uncancelled with empty lines; a reset closes it.
    plat::StatusPanelOpen("Net Game");
    EXPECT_FALSE(plat::StatusPanelCancelled());
    EXPECT_TRUE(plat::StatusPanelLineText(0).empty());
    plat::DialogsReset();
    EXPECT_FALSE(plat::StatusPanelShown());
    EXPECT_FALSE(plat::DialogsShown());
}

TEST_F(DialogTest, UserNameIsBig5WithinTheLimit) {
    const std::string name = plat::UserNameBig5(20);
    EXPECT_LE(name.size(), 20u);
    EXPECT_EQ(mjtext::Big5Cut(name, 20), name);
    EXPECT_TRUE(plat::UserNameBig5(0).empty());
}

} // namespace
