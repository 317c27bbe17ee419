// The table's part of the generated data set: the role table names files that hold every expression and
// voice its lists use, the actions that the game plays to their end are short and finite, the voices are
// short enough for the waits, every venue has its map and music; and contact sheets of the pictures
// (presented through the headless back end) are left in <build>/scene/table_data/ for people to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/app_shell.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/image.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/viewport.h"
#include "mahjong/core/venue.h"
#include "mahjong/table_layout.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "platform/window.h"
#include "resources/layout.h"
#include "resources/pattern_art.h"
#include "resources/role_table.h"
#include "resources/table_layers.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/wav_writer.h"

namespace {

namespace fs = std::filesystem;
namespace tl = layout::table_layer;
const std::string kGame = std::string(MJ_BINARY_DIR) + "/game/";

// The plates' inks are the ones TextToImage writes, so role names and player names look alike.
static_assert(layout::play::kPlateOutlineInk == kTextOutlineColour);
static_assert(layout::play::kPlateTextInk == kTextInkColour);

std::string RolePath(const char *name) { return kGame + "role/" + name + ".rom"; }

std::vector<uint8_t> ReadAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lengths in seconds of the sounds of an archive ("HOVROM01", then tagged chunks); empty when the
// file is not one.
std::vector<double> ArchiveSeconds(const std::string &path) {
    const std::vector<uint8_t> b = ReadAll(path);
    std::vector<double> out;
    if (b.size() < 12 || std::memcmp(b.data(), "HOVROM01", 8) != 0) return out;
    size_t at = 12;
    while (at + 12 <= b.size()) {
        const std::string tag(reinterpret_cast<const char *>(b.data() + at), 8);
        const uint32_t length = b[at + 8] | b[at + 9] << 8 | b[at + 10] << 16 | static_cast<uint32_t>(b[at + 11]) << 24;
        at += 12;
        if (length > b.size() - at) break;
        if (tag == "WAVEDATA") {
            mjw::WavSound s;
            std::string why;
            const std::vector<uint8_t> body(b.begin() + static_cast<std::ptrdiff_t>(at),
                                            b.begin() + static_cast<std::ptrdiff_t>(at + length));
            out.push_back(mjw::ReadWav(body, &s, &why)
                              ? static_cast<double>(s.data.size()) / (s.channels * s.bits / 8) / s.rate
                              : -1.0);
        }
        at += length;
    }
    return out;
}

// The palette the action's first picture step names.
int FirstPalette(const ActionRecord &a) {
    for (int s = 0; s < a.stepCount; ++s)
        for (uint32_t o = 0; o + kActionOpBytes <= a.steps[s].length; o += kActionOpBytes)
            if (a.steps[s].ops[o] == 0) return a.steps[s].ops[o + 5] & 0x1F;
    return 0;
}

class TableDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kGame + ".stamp")) GTEST_SKIP() << "the data set is made by the gamedata build step";
        if (g_memoryArena.block == nullptr) {
            ASSERT_EQ(MemoryInit(), 1);
        }
        mark_ = g_memoryArena.offset;
        ActionGroupInit();
        DisplayInit();
    }
    void TearDown() override {
        for (int g : groups_)
            ActionGroupFree(g);
        g_memoryArena.offset = mark_;
    }
    int Load(const std::string &path) {
        const int g = ActionGroupLoad(path.c_str());
        groups_.push_back(g);
        return g;
    }
    uint32_t mark_ = 0;
    std::vector<int> groups_;
};

TEST_F(TableDataTest, RoleTableNamesFilesHoldingEveryListedExpressionAndVoice) {
    for (int row = 0; row < roles::kRows; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const roles::RoleRow &r = roles::kRoleTable[row];
        const char *names[] = {r.topPortrait,    r.sidePortrait,    r.pictureFile[0],  r.pictureFile[1],
                               r.pictureFile[2], r.voiceArchive[0], r.voiceArchive[1], r.voiceArchive[2]};
        for (const char *n : names)
            EXPECT_LE(std::strlen(n), 8u) << n;
        const int top = Load(RolePath(r.topPortrait)), side = Load(RolePath(r.sidePortrait));
        for (int v = 0; v < roles::kVariants; ++v) {
            const int pictures = Load(RolePath(r.pictureFile[v]));
            EXPECT_GE(ActionGroupTotalAction(pictures), layout::role::kPictureActions);
        }
        for (int e = 0; e < roles::kEventTypes; ++e) {
            for (const auto &[list, group] : {std::pair{r.topExpressions[e], top}, {r.sideExpressions[e], side}}) {
                ASSERT_LE(list.count, roles::kListMax);
                for (int i = 0; i < list.count; ++i)
                    EXPECT_LT(list.number[i], ActionGroupTotalAction(group)) << "event " << e;
            }
            ASSERT_LE(r.voices[e].count, roles::kListMax);
        }
        // Both sides' first look has something to show.
        EXPECT_GT(r.topExpressions[0].count, 0);
        EXPECT_GT(r.sideExpressions[0].count, 0);
        for (int v = 0; v < roles::kVariants; ++v) {
            const std::vector<double> voices = ArchiveSeconds(RolePath(r.voiceArchive[v]));
            ASSERT_EQ(static_cast<int>(voices.size()), layout::role::kVoices) << r.voiceArchive[v];
            for (int e = 0; e < roles::kEventTypes; ++e)
                for (int i = 0; i < r.voices[e].count; ++i)
                    EXPECT_LT(r.voices[e].number[i], static_cast<int>(voices.size()));
        }
    }
    // The role map reaches every row and only the table's rows.
    std::vector<int> reached(roles::kRows, 0);
    for (int role = -1; role <= roles::kRoleCount; ++role)
        for (int variant = 0; variant < roles::kVariants; ++variant) {
            const int row = roles::RoleRowOf(role, variant);
            ASSERT_GE(row, 0);
            ASSERT_LT(row, roles::kRows);
            ++reached[static_cast<size_t>(row)];
        }
    for (int row = 0; row < roles::kRows; ++row)
        EXPECT_GT(reached[static_cast<size_t>(row)], 0) << row;
}

// What a wait plays to its end must end, and soon: at most 45 ticks, a second and a half.
TEST_F(TableDataTest, ActionsPlayedToTheirEndAreShortAndFinite) {
    constexpr int kMostTicks = 45;
    namespace lp = layout::play;
    auto check = [&](int group, int number, const std::string &what) {
        SCOPED_TRACE(what + " action " + std::to_string(number));
        const ActionRecord *a = ActionGroupAction(group, number);
        ASSERT_NE(a, nullptr);
        const ActionScriptLength l = ActionScriptLengthOf(*a);
        EXPECT_FALSE(l.endless);
        EXPECT_GT(l.ticks, 0);
        EXPECT_LE(l.ticks, kMostTicks);
    };
    const int play = Load(kGame + "play\\play.rom");
    for (int n : {lp::kWinHint, lp::kFlowerReplacement, lp::kDrawnHand, lp::kClaimWordFirst, lp::kClaimWordFirst + 1,
                  lp::kClaimWordFirst + 2, lp::kClaimWordFirst + 3})
        check(play, n, "play.rom");
    for (int row = 0; row < roles::kRows; ++row) {
        const roles::RoleRow &r = roles::kRoleTable[row];
        for (const char *file : {r.topPortrait, r.sidePortrait}) {
            const int g = Load(RolePath(file));
            for (int e = 0; e < ActionGroupTotalAction(g); ++e)
                check(g, e, file);
        }
        const int pictures = Load(RolePath(r.pictureFile[0]));
        check(pictures, layout::role::kPictureExpressionEffect, r.pictureFile[0]);
        check(pictures, layout::role::kPicturePanelEffect, r.pictureFile[0]);
    }
}

TEST_F(TableDataTest, VoicesAreShortEnoughForTheWaits) {
    std::vector<std::string> banks = {kGame + "play/snd_sys.tw", kGame + "play/snd_sys.hk"};
    for (const char *a : roles::kVoiceArchives)
        banks.push_back(RolePath(a));
    for (const std::string &bank : banks) {
        SCOPED_TRACE(bank);
        const std::vector<double> seconds = ArchiveSeconds(bank);
        ASSERT_FALSE(seconds.empty());
        for (size_t i = 0; i < seconds.size(); ++i) {
            EXPECT_GT(seconds[i], 0.05) << i;
            EXPECT_LE(seconds[i], 0.81) << i;
        }
    }
    // The hand titles, the tai numbers and every pattern line of the rule set.
    EXPECT_EQ(ArchiveSeconds(kGame + "play/snd_sys.tw").size(), static_cast<size_t>(pattern_art::kVoicesTw));
    EXPECT_EQ(ArchiveSeconds(kGame + "play/snd_sys.hk").size(), static_cast<size_t>(pattern_art::kVoicesHk));
}

TEST_F(TableDataTest, EveryVenueHasItsMapAndMusic) {
    for (int venue = 0; venue < kVenueCount; ++venue) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        char path[256];
        std::snprintf(path, sizeof path, layout::venue_map::kPathFormat, kGame.c_str(), VenueGet(venue).map + 1);
        const Image *map = BmpLoad(path);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->width, 800);
        EXPECT_EQ(map->height, 600);
        EXPECT_TRUE(fs::exists(kGame + "music/" + VenueGet(venue).music));
    }
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_TRUE(fs::exists(kGame + "music/" + ModeMusic(mode))) << mode;
}

// Contact sheets: the pictures laid out on a plain ground, a few per row, scaled to fit, each sheet
// presented once and its frame kept under a name of its own.
class ContactSheets : public TableDataTest {
protected:
    void SetUp() override {
        TableDataTest::SetUp();
        if (IsSkipped()) return;
        dir_ = std::string(MJ_BINARY_DIR) + "/scene/table_data";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        plat::Config config;
        config.headless = true;
        config.passRate = 0;
        config.frameDumpDir = dir_;
        std::string error;
        ASSERT_TRUE(plat::Init(config, &error)) << error;
        g_app.mainWindow = plat::CreateMainWindow("table data", 800, 600, false, plat::DefWindowProc);
        ASSERT_EQ(ScreenInit(), 1);
        ViewportInit();
        ActionInit();
        ASSERT_EQ(FontLoadFrom(kGame), 1);
    }
    void TearDown() override {
        if (!IsSkipped()) {
            FontFree();
            ScreenShutdown();
            plat::Shutdown();
        }
        TableDataTest::TearDown();
    }

    void Begin(Colour ground) {
        for (int d : displays_)
            DisplayFree(d);
        displays_.clear();
        ScreenClear(ground);
        x_ = 8;
        y_ = 8;
        rowHeight_ = 0;
    }
    // Places one picture in the sheet, scaled down to fit `box` pixels, with a small label over it.
    // With `enlarge` small pictures grow to fill the box too (at most three times).
    void Put(const Image *image, const Palette *palette, const std::string &label, int box, bool mirror = false,
             bool enlarge = false) {
        if (image == nullptr) return;
        const double rate =
            std::min(enlarge ? 3.0 : 1.0, static_cast<double>(box) / std::max(image->width, image->height));
        const int w = static_cast<int>(image->width * rate), h = static_cast<int>(image->height * rate);
        if (x_ + std::max(w, 30) > 792) {
            x_ = 8;
            y_ += rowHeight_ + 16;
            rowHeight_ = 0;
        }
        const int d = DisplayUse();
        DisplayActive(d, x_, y_ + 12, image, kDrawKey | (mirror ? unsigned{kDrawMirror} : 0u), 100, palette, rate, 0);
        displays_.push_back(d);
        labels_.push_back({x_, y_, label});
        x_ += std::max(w, 30) + 8;
        rowHeight_ = std::max(rowHeight_, h + 12);
    }
    // Draws, presents and keeps the frame as <name>.png.
    void Keep(const std::string &name) {
        DisplayFrame();
        for (const Label &l : labels_)
            TextDraw(0, l.x, l.y, RgbColour(255, 255, 200), "%s", mjtext::Utf8ToBig5(l.text).c_str());
        labels_.clear();
        const std::string before = Newest();
        ASSERT_GT(ScreenPresent(), 0);
        const std::string frame = Newest();
        ASSERT_NE(frame, before);
        fs::rename(frame, dir_ + "/" + name + ".png");
    }
    std::string Newest() {
        std::string newest;
        for (const auto &e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("frame", 0) == 0 && e.path().string() > newest)
                newest = e.path().string();
        return newest;
    }
    const Palette *PaletteOf(int group, int action) {
        const ActionRecord *a = ActionGroupAction(group, action);
        const int p = FirstPalette(*a);
        return p < g_actionGroups[group].paletteCount ? g_actionGroups[group].palettes[p] : nullptr;
    }
    // Every picture of an action, labelled with the action's number.
    void PutAction(int group, int action, int box) {
        const ActionRecord *a = ActionGroupAction(group, action);
        for (int p = 0; p < a->pictureCount; ++p)
            Put(ActionGroupImage(group, action, p), PaletteOf(group, action), p == 0 ? std::to_string(action) : "",
                box);
    }

    struct Label {
        int x, y;
        std::string text;
    };
    std::string dir_;
    std::vector<int> displays_;
    std::vector<Label> labels_;
    int x_ = 8, y_ = 8, rowHeight_ = 0;
};

TEST_F(ContactSheets, PicturesOfTheTableWrittenForPeopleToLookAt) {
    namespace lp = layout::play;
    const int play = Load(kGame + "play\\play.rom");
    const int effect = Load(kGame + "play\\effect.rom");
    const int common = Load(kGame + "system\\common.rom");

    // 1. The table group, every action but the placeholders, on two sheets; the thinking bubbles and the
    // discard pointer.
    for (int sheet = 0; sheet < 2; ++sheet) {
        Begin(RgbColour(30, 100, 60));
        for (int n = sheet == 0 ? 0 : lp::kPlateParts; n < (sheet == 0 ? lp::kPlateParts : lp::kActions); ++n) {
            if (std::string(ActionGroupAction(play, n)->name) != "placeholder")
                PutAction(play, n, n == lp::kFlowerReplacement || n == lp::kDrawnHand ? 150 : 110);
        }
        if (sheet == 1) {
            for (int n = layout::effect::kThinkingFirst; n < layout::effect::kThinkingFirst + 4; ++n)
                PutAction(effect, n, 60);
            PutAction(common, 33, 60);
        }
        Keep("play_rom_" + std::to_string(sheet));
    }

    // Small pictures three times as large: dice, the tumbling die, continuation digits, the dealer marker,
    // the plate's winds and join, a claim word and the ready markers.
    Begin(RgbColour(30, 100, 60));
    for (int n : {lp::kDieTumbling, lp::kDiceFaceBase + 1, lp::kDiceFaceBase + 2, lp::kDiceFaceBase + 3,
                  lp::kDiceFaceBase + 4, lp::kDiceFaceBase + 5, lp::kDiceFaceBase + 6, lp::kContinuation,
                  lp::kDealerMarker, lp::kClaimWordFirst + 2, lp::kReadyMarkFirst, lp::kConcealedReadyFirst}) {
        const ActionRecord *a = ActionGroupAction(play, n);
        for (int p = 0; p < a->pictureCount; ++p)
            Put(ActionGroupImage(play, n, p), PaletteOf(play, n), p == 0 ? std::to_string(n) : "", 60, false, true);
    }
    for (int p = lp::kPlateWindFirst; p <= lp::kPlateWindJoin; ++p)
        Put(ActionGroupImage(play, lp::kPlateParts, p), PaletteOf(play, lp::kPlateParts), "", 66, false, true);
    Keep("small_parts");

    // 2. Name plates composed the way the seat panels build them, for every role, over the panel.
    Begin(RgbColour(30, 100, 60));
    const Palette *platePalette = g_actionGroups[play].palettes[lp::kPalettePlate];
    for (int role = 0; role < roles::kRoleCount; ++role) {
        Image *plate = ImageAlloc(kImageIndexed, lp::kPlateWidth, lp::kPlateHeight, lp::kPlateWidth * lp::kPlateHeight);
        std::memset(plate->pixels, 0, plate->bytes);
        const bool odd = role % 2 == 1 && role <= 11;
        ImagePasteKeyed(plate, lp::kPlateBackgroundAt.x, lp::kPlateBackgroundAt.y,
                        ActionGroupImage(play, lp::kPlateParts, odd ? lp::kPlateBackgroundOdd : lp::kPlateBackground));
        int x = 0;
        for (int part : {lp::kPlateWindFirst + role % 4, lp::kPlateWindJoin, lp::kPlateWindFirst + (role + 1) % 4}) {
            const Image *p = ActionGroupImage(play, lp::kPlateParts, part);
            ImagePasteKeyed(plate, x, lp::kPlateWindY, p);
            x += p->width;
        }
        ImagePasteKeyed(plate, x + 2, 0, ActionGroupImage(common, 14, role));
        const int panel = lp::kPanelFirst + role % 4;
        Put(ActionGroupImage(play, panel, 0), PaletteOf(play, panel), std::to_string(role), 200);
        x_ -= 159 + 8;
        Put(plate, platePalette, "", 200);
        labels_.push_back({x_ - lp::kPlateWidth - 8 + lp::kMoneyAt.x, y_ + 12 + lp::kMoneyAt.y, " 12500"});
    }
    Keep("name_plates");

    // 3. Every role's side portrait in all eight expressions (first picture), five rows a sheet, and the
    // talking picture of each expression for the first role of the sheet.
    for (int sheet = 0; sheet < 3; ++sheet) {
        Begin(RgbColour(40, 40, 48));
        for (int row = sheet * 5; row < sheet * 5 + 5; ++row) {
            const int side = Load(RolePath(roles::kRoleTable[row].sidePortrait));
            for (int e = 0; e < layout::role::kExpressions; ++e)
                Put(ActionGroupImage(side, e, 0), g_actionGroups[side].palettes[0], e == 0 ? std::to_string(row) : "",
                    92);
            if (row == sheet * 5)
                for (int e = 1; e < 3; ++e)
                    Put(ActionGroupImage(side, e, 1), g_actionGroups[side].palettes[0], "talk", 92);
        }
        Keep("roles_side_" + std::to_string(sheet));
    }

    // One role's expressions at full size: the faces must read at a glance.
    Begin(RgbColour(40, 40, 48));
    {
        const int side = Load(RolePath(roles::kRoleTable[8].sidePortrait));
        for (int e = 0; e < layout::role::kExpressions; ++e)
            Put(ActionGroupImage(side, e, 0), g_actionGroups[side].palettes[0], std::to_string(e), 240);
    }
    Keep("role_expressions");

    // 4. Top portraits, small portraits and the picture files' effects.
    Begin(RgbColour(40, 40, 48));
    for (int row = 0; row < roles::kRows; ++row) {
        const int top = Load(RolePath(roles::kRoleTable[row].topPortrait));
        const int pictures = Load(RolePath(roles::kRoleTable[row].pictureFile[0]));
        Put(ActionGroupImage(top, layout::role::kExpressionSmile, 0), g_actionGroups[top].palettes[0],
            std::to_string(row), 90);
        Put(ActionGroupImage(pictures, 0, 0), g_actionGroups[pictures].palettes[0], "", 64);
    }
    {
        const int pictures = Load(RolePath(roles::kRoleTable[0].pictureFile[0]));
        PutAction(pictures, layout::role::kPictureExpressionEffect, 70);
        PutAction(pictures, layout::role::kPicturePanelEffect, 90);
    }
    Keep("roles_top_small");

    // 5. The fourteen venue maps, a quarter size.
    Begin(RgbColour(0, 0, 0));
    for (int m = 0; m < layout::venue_map::kMaps; ++m) {
        char path[256];
        std::snprintf(path, sizeof path, layout::venue_map::kPathFormat, kGame.c_str(), m + 1);
        Put(BmpLoad(path), nullptr, std::to_string(m), 180);
    }
    Keep("maps");

    // 6. A table as the screens will place things: the map, the four panels with plates, the dealer
    // marker, the title words, the three large portraits at their own places (the left one mirrored),
    // the thinking bubbles and a ready marker.
    Begin(RgbColour(0, 0, 0));
    char map[256];
    std::snprintf(map, sizeof map, layout::venue_map::kPathFormat, kGame.c_str(), 1);
    const int background = DisplayUse();
    DisplayActive(background, 0, 0, BmpLoad(map), 0, 0, nullptr, 1.0, 0);
    displays_.push_back(background);
    std::vector<int> actions;
    auto show = [&](int x, int y, int group, int number, int mirror, int priority) {
        const int a = ActionUse();
        ActionActive(a, x, y, group, number, mirror, priority, kEndHold, 1.0, 0);
        actions.push_back(a);
    };
    const int top = Load(RolePath(roles::kRoleTable[3].topPortrait));
    const int right = Load(RolePath(roles::kRoleTable[5].sidePortrait));
    const int left = Load(RolePath(roles::kRoleTable[8].sidePortrait));
    show(0, 0, right, layout::role::kExpressionSmile, 0, tl::kSidePortraits);
    show(800 - roles::kRoleTable[8].leftShift, 0, left, layout::role::kExpressionSurprised, 1, tl::kSidePortraits);
    show(0, layout::role::kTopPortraitY, top, layout::role::kExpressionNeutral, 0, tl::kTopPortrait);
    for (int s = 0; s < 4; ++s) {
        show(lp::kPanelOrigin[s].x, lp::kPanelOrigin[s].y, play, lp::kPanelFirst + s, 0, tl::PanelLayer(s));
        show(kClaimWordPoints[s].x, kClaimWordPoints[s].y, play, lp::kClaimWordFirst + s, 0, tl::kClaimWords);
        show(lp::kReadyPoint[s].x, lp::kReadyPoint[s].y, play,
             s % 2 ? lp::kConcealedReadyFirst + s : lp::kReadyMarkFirst + s, 0, 9000);
        show(layout::effect::kThinkingPoint[s].x, layout::effect::kThinkingPoint[s].y, effect,
             layout::effect::kThinkingFirst + s, 0, tl::kThinking);
        show(kTitleX[s], kTitleY, play,
             s == 1   ? lp::kTitleWindWord
             : s == 3 ? lp::kTitleHandWord
                      : lp::kTitleWindFirst + s,
             0, 9000);
    }
    show(lp::kPanelOrigin[2].x, lp::kPanelOrigin[2].y, play, lp::kTurnMarker, 0, 9100);
    show(kDealerMarkerPoints[1].x, kDealerMarkerPoints[1].y, play, lp::kDealerMarker, 0, 9100);
    show(kTitleCorner.x, kTitleCorner.y, play, lp::kCornerTitle, 0, 9100);
    show(400, 330, play, lp::kDiceFaceBase + 5, 0, 9100);
    show(440, 340, play, lp::kDiceFaceBase + 3, 0, 9100);
    for (int i = 0; i < 3; ++i)
        ActionFrame();
    Keep("table_places");
    for (int a : actions)
        ActionFree(a);
}

} // namespace
