// The flower tiles as the data set draws them against the scoring's flower rows. Each flower face is
// read back from the tile file and told apart by its glyph (compared with the eight flower characters
// as the font draws them); then hands holding those faces are scored: a full set shows the row that
// names the four faces held, and a seat's own-flower points come from the faces of its wind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/action_group.h"
#include "engine/app_shell.h"
#include "engine/image.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "mahjong/core/hand_notation.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/scoring.h"
#include "mahjong/core/wall.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "platform/window.h"
#include "resources/layout.h"
#include "tools/assetgen/glyph_font.h"

namespace {

namespace mj = layout::mj;

const std::string kGame = std::string(MJ_BINARY_DIR) + "/game/";
const std::u32string kFlowerCharacters = U"春夏秋冬梅蘭竹菊";

// Where the upright face's glyph stands (grid = pixels on the 30 x 40 face): centred at (15, 23.5),
// 23 pixels to the em. Rows above kGlyphTop hold the number and the corner; they are left out of both
// sides of the comparison.
constexpr int kFaceWidth = mj::kUprightFaceWidth, kFaceHeight = mj::kUprightFaceHeight;
constexpr double kGlyphCx = 15, kGlyphCy = 23.5;
constexpr int kGlyphEm = 23, kGlyphTop = 14;
constexpr uint8_t kFaceGround = 2; // the face's ivory

using Mask = std::vector<uint8_t>; // kFaceWidth x kFaceHeight, 1 where ink

// The character as the face draws it: set by the font four times larger than the face (92 pixels to
// the em), a large pixel heavier all round, its ink centred on the glyph's place, then reduced to the
// face's pixels, each lit when a quarter of its 4 x 4 block is ink.
Mask FaceGlyph(const assetgen::GlyphFont &font, char32_t c) {
    constexpr int kScale = 4, kCell = kGlyphEm * kScale * 2;
    std::vector<uint8_t> cell(kCell * kCell, 0);
    font.Draw(c, kCell, kCell, kCell * 3 / 4, cell.data());
    int x0 = kCell, y0 = kCell, x1 = -1, y1 = -1;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (cell[y * kCell + x] != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    constexpr int kW = kFaceWidth * kScale, kH = kFaceHeight * kScale;
    std::vector<uint8_t> large(kW * kH, 0);
    const int ox = static_cast<int>(std::lround(kGlyphCx * kScale - (x1 - x0 + 3) / 2.0)) - x0 + 1;
    const int oy = static_cast<int>(std::lround(kGlyphCy * kScale - (y1 - y0 + 3) / 2.0)) - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (cell[y * kCell + x] == 0) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int lx = x + ox + dx, ly = y + oy + dy;
                    if (lx >= 0 && ly >= 0 && lx < kW && ly < kH) large[ly * kW + lx] = 1;
                }
        }
    Mask m(kFaceWidth * kFaceHeight, 0);
    for (int y = kGlyphTop; y < kFaceHeight; ++y)
        for (int x = 0; x < kFaceWidth; ++x) {
            int lit = 0;
            for (int i = 0; i < kScale * kScale; ++i)
                lit += large[(y * kScale + i / kScale) * kW + x * kScale + i % kScale];
            m[y * kFaceWidth + x] = lit * 4 >= kScale * kScale;
        }
    return m;
}

// How alike two masks are: the ink they share over the ink either has.
double Likeness(const Mask &a, const Mask &b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] != 0 && b[i] != 0;
        either += a[i] != 0 || b[i] != 0;
    }
    return either > 0 ? static_cast<double>(both) / either : 0.0;
}

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
    } else {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    }
    s += static_cast<char>(0x80 | (c & 0x3F));
    return s;
}

class FlowerFaces : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kGame + ".stamp"))
            GTEST_SKIP() << "the data set is made by the gamedata build step";
        const assetgen::GlyphFont font(kGlyphEm * 4);
        if (!font.Available()) GTEST_SKIP() << "no CJK font to read the faces with";
        plat::Config config;
        config.headless = true;
        config.passRate = 0;
        std::string error;
        ASSERT_TRUE(plat::Init(config, &error)) << error;
        g_app.mainWindow = plat::CreateMainWindow("flowers", 800, 600, false, plat::DefWindowProc);
        ASSERT_EQ(ScreenInit(), 1);
        if (g_memoryArena.block == nullptr) {
            ASSERT_EQ(MemoryInit(), 1);
        }
        ActionGroupInit();
        const int group = ActionGroupLoad((kGame + mj::kFile).c_str());
        ASSERT_GE(group, 0);
        std::vector<Mask> candidates;
        for (char32_t c : kFlowerCharacters)
            candidates.push_back(FaceGlyph(font, c));
        for (int rank = 0; rank < 8; ++rank) {
            const Image *face = ActionGroupImage(group, mj::kUprightFaces, kFlowerKind + rank);
            ASSERT_NE(face, nullptr);
            ASSERT_EQ(face->kind, kImageIndexed);
            ASSERT_EQ(face->width, kFaceWidth);
            ASSERT_EQ(face->height, kFaceHeight);
            Mask m(kFaceWidth * kFaceHeight, 0);
            for (int y = kGlyphTop; y < kFaceHeight; ++y)
                for (int x = 0; x < kFaceWidth; ++x) {
                    const uint8_t v = face->Bytes8()[y * kFaceWidth + x];
                    m[y * kFaceWidth + x] = v != 0 && v != kFaceGround;
                }
            // The best match must stand clear of the second best.
            std::vector<std::pair<double, size_t>> scores;
            for (size_t i = 0; i < candidates.size(); ++i)
                scores.push_back({Likeness(m, candidates[i]), i});
            std::sort(scores.rbegin(), scores.rend());
            EXPECT_GT(scores[0].first, 0.9) << "rank " << rank;
            EXPECT_GT(scores[0].first - scores[1].first, 0.2) << "rank " << rank;
            const std::string character = Utf8(kFlowerCharacters[scores[0].second]);
            faces_[rank] = character;
            rankOf_[character] = rank;
        }
        ActionGroupFree(group);
        ScreenShutdown();
        plat::Shutdown();
    }

    static constexpr int kFlowerKind = 4 * 9; // suit 4, ranks 0-7
    std::string faces_[8];
    std::map<std::string, int> rankOf_;
};

// Seat 1 wins on seat 2's discard holding chows and the flowers named by their faces, with the seat wind
// given; the row of each full set names exactly the four faces held, the own-flower points are the
// faces listed as the wind's own.
TEST_F(FlowerFaces, AFullSetScoresTheRowThatNamesItsFacesAndOwnFlowersFollowTheWind) {
    struct Case {
        const char *held;  // faces, UTF-8
        int wind;          // the winner's seat wind, 0 East .. 3 North
        const char *rows;  // the names of the full-set rows scored, "" none
        const char *owned; // the held faces that score the seat's own flower
    };
    const Case cases[] = {
        {"春夏秋冬梅菊", 0, "春夏秋冬", "梅"},
        {"冬梅蘭竹菊", 1, "梅蘭竹菊", ""},
        {"梅蘭竹菊夏", 1, "梅蘭竹菊", "夏"},
        {"春夏秋冬梅蘭竹菊", 2, "梅蘭竹菊 春夏秋冬", ""},
        {"秋菊", 2, "", "秋菊"},
        {"春竹冬", 3, "", "竹冬"},
        {"蘭春", 0, "", "春"},
        {"蘭春", 1, "", "蘭"},
        {"蘭夏", 3, "", ""},
    };
    for (const Case &c : cases) {
        std::string flowers;
        for (char32_t ch : assetgen::Utf8Characters(c.held)) {
            ASSERT_TRUE(rankOf_.count(Utf8(ch))) << Utf8(ch);
            flowers.append(1, ' ').append(std::to_string(rankOf_[Utf8(ch)] + 1)).append(1, 'f');
        }
        g_play = PlayState{};
        for (Seat &s : g_seats)
            s = Seat{};
        g_play.ruleSet = kRuleTaiwan;
        g_play.tilesLeft = 60;
        WallSetRule(kRuleTaiwan);
        WallReset();
        HandSpec hand;
        std::string error;
        ASSERT_TRUE(ParseHand("123m 456m 789p 234s 67s 55p | flowers" + flowers + " | win 8s", hand, &error)) << error;
        ASSERT_TRUE(LoadSeatHand(1, hand, &error)) << error;
        g_seats[1].windNumber = static_cast<uint8_t>(c.wind);
        g_play.handResult = 2;
        g_play.currentSeat = 2;
        ScoreHand();
        std::string rows;
        for (int row : {kTwFourFlowers, kTwFourSeasons}) {
            if (ScoreFlag(row) == 0) continue;
            if (!rows.empty()) rows += ' ';
            std::string name = mjtext::Big5ToUtf8(ScoreNameTw(row));
            rows += name.substr(0, name.find(' '));
        }
        EXPECT_EQ(rows, c.rows) << "holding " << c.held << " as wind " << c.wind;
        const int owned = static_cast<int>(assetgen::Utf8Characters(c.owned).size());
        EXPECT_EQ(ScoreFlag(kTwOwnFlowers), owned) << "holding " << c.held << " as wind " << c.wind;
    }
}

} // namespace
