// The in-game chat overlay's model and line pictures: lines added at the bottom and scrolled up, the
// slide in from the right edge, clearing at a hand's end, the repeat test for typed lines, the
// pictures (name and text inks, outline, never past their size), drawn with the data set's fonts, and
// long names giving way so a line says its words.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/font.h"
#include "netplay/chat_overlay.h"
#include "netplay/lobby_widgets.h"
#include "netplay/net_client.h"
#include "platform/text/big5.h"

namespace co = layout::chat_overlay;

namespace {

const std::string kGame = std::string(MJ_BINARY_DIR) + "/game/";

class ChatOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kGame + "system/font_l24.rom")) << "made by the gamedata build step";
        ASSERT_EQ(FontLoadFrom(kGame), 1);
        lines = ChatLines{};
        lines.Reset();
    }
    void TearDown() override { FontFree(); }
    // True when a row shows the picture of that line.
    bool Shows(int row, const std::string &name, const std::string &text) const {
        ChatLinePicture want;
        ChatLineRender(name, text, &want);
        const ChatLinePicture &got = lines.pictures[lines.picture[row]];
        return got.width == want.width && got.height == want.height &&
               std::memcmp(got.pixels, want.pixels, static_cast<size_t>(want.width * want.height)) == 0;
    }
    ChatLines lines;
};

} // namespace

TEST_F(ChatOverlay, LinesComeInAtTheBottomAndTheOldestScrollsOut) {
    for (int row = 0; row < co::kLines; ++row)
        EXPECT_TRUE(Shows(row, "", "")) << row;
    struct Step {
        const char *text;
        const char *rows[co::kLines]; // what each row shows afterwards ("" blank)
    } steps[] = {
        {"one", {"", "", "", "", "one"}},
        {"two", {"", "", "", "one", "two"}},
        {"", {"", "", "one", "two", ""}}, // an empty line leaves a blank row
        {"three", {"", "one", "two", "", "three"}},
        {"four", {"one", "two", "", "three", "four"}},
        {"five", {"two", "", "three", "four", "five"}},
        {"six", {"", "three", "four", "five", "six"}},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(lines.Add("ann", s.text), co::kLines - 1);
        for (int row = 0; row < co::kLines; ++row)
            EXPECT_TRUE(Shows(row, "ann", s.rows[row])) << "after " << s.text << ", row " << row;
        // Five pictures, each shown by exactly one row.
        std::vector<int> seen(co::kLines, 0);
        for (int row = 0; row < co::kLines; ++row)
            ++seen[lines.picture[row]];
        EXPECT_EQ(seen, std::vector<int>(co::kLines, 1));
    }
}

TEST_F(ChatOverlay, ANewLineSlidesInFromTheRightEdge) {
    lines.Add("ann", "hello");
    struct Case {
        int slides, x;
    } cases[] = {{0, 800}, {1, 750}, {10, 300}, {15, 50}, {16, 10}, {30, 10}};
    int done = 0;
    for (const Case &c : cases) {
        for (; done < c.slides; ++done)
            lines.Slide();
        EXPECT_EQ(lines.x[co::kLines - 1], c.x) << c.slides;
    }
    // A scroll carries each row's place up with it.
    lines.Slide();
    lines.Add("bob", "next");
    EXPECT_EQ(lines.x[co::kLines - 2], 10);
    EXPECT_EQ(lines.x[co::kLines - 1], 800);
    lines.Slide();
    lines.Slide();
    lines.Add("cat", "third");
    EXPECT_EQ(lines.x[co::kLines - 2], 700); // still sliding, one row up
}

TEST_F(ChatOverlay, AHandsEndClearsEveryLine) {
    for (const char *t : {"a", "b", "c", "d", "e", "f", "g"})
        lines.Add("ann", t);
    lines.shown = false;
    lines.Clear();
    for (int row = 0; row < co::kLines; ++row) {
        EXPECT_TRUE(Shows(row, "", "")) << row;
        EXPECT_EQ(lines.x[row], co::kLineX);
    }
    EXPECT_FALSE(lines.shown); // the button's choice stays
    lines.Add("ann", "after");
    EXPECT_TRUE(Shows(co::kLines - 1, "ann", "after"));
}

TEST_F(ChatOverlay, ATypedLineIsSentUnlessItRepeatsTheLastOne) {
    struct Case {
        const char *text;
        bool sent;
    } cases[] = {{"hi", true}, {"hi", false}, {"hj", true}, {"", false}, {"hi", true}, {"hi", false}};
    for (const Case &c : cases)
        EXPECT_EQ(lines.Submit(c.text), c.sent) << c.text;
    // Hidden lines do not stop sending.
    lines.shown = false;
    EXPECT_TRUE(lines.Submit("while hidden"));
}

TEST_F(ChatOverlay, APictureHasTheNameTextAndOutlineInksAndKeepsToItsSize) {
    ChatLinePicture p;
    ChatLineRender("ann", "hi", &p);
    ASSERT_GT(p.width, 2);
    ASSERT_LE(p.height, ChatLinePicture::kMaxHeight);
    // The name's ink lies left of every text ink pixel; every ink pixel touches no empty pixel.
    int lastName = -1, firstText = p.width;
    int counts[256] = {};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t v = p.At(x, y);
            ++counts[v];
            if (v == co::kNameInk && x > lastName) lastName = x;
            if (v == co::kTextInk && x < firstText) firstText = x;
            if (v == co::kNameInk || v == co::kTextInk) {
                const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] >= 0 && nx[k] < p.width && ny[k] >= 0 && ny[k] < p.height) {
                        EXPECT_NE(p.At(nx[k], ny[k]), 0) << x << "," << y;
                    }
                }
            }
        }
    EXPECT_GT(counts[co::kNameInk], 0);
    EXPECT_GT(counts[co::kTextInk], 0);
    EXPECT_GT(counts[co::kOutlineInk], 0);
    EXPECT_LT(lastName, firstText);
    EXPECT_EQ(counts[0] + counts[co::kNameInk] + counts[co::kTextInk] + counts[co::kOutlineInk], p.width * p.height);
    // Rows and columns of the outline frame the ink: the picture's rim holds no ink.
    for (int x = 0; x < p.width; ++x)
        EXPECT_NE(p.At(x, 0), co::kTextInk);

    // A line far wider than the work picture is cut; a Big5 one too.
    std::string wide(200, 'W');
    ChatLineRender("someone", wide, &p);
    EXPECT_EQ(p.width, co::kWorkWidth + 2);
    std::string chinese;
    for (int i = 0; i < 40; ++i)
        chinese += mjtext::Big5("麻");
    ChatLineRender(mjtext::Big5("玩家"), chinese, &p);
    EXPECT_LE(p.width, ChatLinePicture::kMaxWidth);
    EXPECT_LE(p.height, ChatLinePicture::kMaxHeight);
    ChatLineRender("ann", "", &p);
    EXPECT_EQ(p.width, 1);
    EXPECT_EQ(p.height, 1);
    EXPECT_EQ(p.At(0, 0), 0);
}

// A line too wide for its picture: the sender's name ends at its last whole character in the room the
// text leaves (at least two Chinese characters or three Latin letters); a departure notice's departed
// name then gives way too, so its words show. Lines that fit, and typed lines, keep their text.
TEST_F(ChatOverlay, ALongNameGivesWayAtAWholeCharacterSoTheLineSaysItsWords) {
    const std::string words = std::string(" ") + mjtext::Big5(kNetDepartedWords);
    const std::string han8 = mjtext::Utf8ToBig5("歐陽小明歐陽小明"), han2 = mjtext::Utf8ToBig5("歐陽");
    const std::string han3 = mjtext::Utf8ToBig5("歐陽小");
    const std::string latinThenHan = mjtext::Utf8ToBig5("a歐陽小明歐陽小明"), latinThenOne = mjtext::Utf8ToBig5("a歐");
    struct Case {
        std::string name, text, name2, text2; // in, and as the line shows them
    } cases[] = {
        {"ann", "hi", "ann", "hi"},
        {"ann", "Alice" + words, "ann", "Alice" + words},
        // The sender's long name (17 Latin letters, 8 Chinese characters) gives the notice its room.
        {"MaximilianoLongna", "Alice" + words, "Max", "Alice" + words},
        {han8, "Alice" + words, han2, "Alice" + words},
        // Both names long: the sender keeps its floor, the departed name the rest.
        {"rootHostess", "rootMember" + words, "roo", "rootM" + words},
        {han8, han8 + words, han2, han3 + words},
        // A Latin letter before Chinese ones: never half a character.
        {latinThenHan, "Alice" + words, latinThenOne, "Alice" + words},
        // A typed line that cannot fit: the name keeps its floor, the text is cut at the picture's edge.
        {"MaximilianoLongna", std::string(30, 'w'), "Max", std::string(30, 'w')},
        {"", "Alice" + words, "", "Alice" + words},
    };
    for (const Case &c : cases) {
        const ChatLineText fit = ChatLineFit(c.name, c.text);
        EXPECT_EQ(fit.name, c.name2) << mjtext::Big5ToUtf8(c.name) << " / " << mjtext::Big5ToUtf8(c.text);
        EXPECT_EQ(fit.text, c.text2) << mjtext::Big5ToUtf8(c.name) << " / " << mjtext::Big5ToUtf8(c.text);
        const bool typed = c.text.find(words) == std::string::npos;
        if (!typed) {
            EXPECT_LE(LobbyTextWidth(fit.name + " : " + fit.text), co::kWorkWidth) << fit.name;
        }
        // The picture is the fitted line's.
        ChatLinePicture got, want;
        ChatLineRender(c.name, c.text, &got);
        ChatLineRender(fit.name, fit.text, &want);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(std::memcmp(got.pixels, want.pixels, sizeof got.pixels), 0);
    }
}
