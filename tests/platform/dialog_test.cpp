#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <string>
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
    plat::InputMouseButton(0, true, ok.x + 4, ok.y + 4);
    plat::InputMouseButton(0, false, ok.x + 4, ok.y + 4);
    EXPECT_FALSE(plat::MessageBoxOpen());

    plat::MessageBoxShow("x");
    Press(kEnter);
    EXPECT_FALSE(plat::MessageBoxOpen());
}

TEST_F(DialogTest, UserNameIsBig5WithinTheLimit) {
    const std::string name = plat::UserNameBig5(20);
    EXPECT_LE(name.size(), 20u);
    EXPECT_EQ(mjtext::Big5Cut(name, 20), name);
    EXPECT_TRUE(plat::UserNameBig5(0).empty());
}

} // namespace
