// The table view on the headless engine with the generated data set: a seeded demo game plays the same
// with the real view as with the null view, the session gives back what it took, and a walkthrough of
// a Taiwan demo game keeps frames of its moments (wall built, flower replacement, mid-hand, a claim, a
// kong, a ready seat, the last discard) in <build>/walkthrough/<test name>/ for people to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/app_shell.h"
#include "engine/blit.h"
#include "engine/display.h"
#include "engine/fatal_error.h"
#include "engine/frame_step.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/sound_manager.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/wall.h"
#include "mahjong/play_menu.h"
#include "mahjong/seat_panels.h"
#include "mahjong/table_layout.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "platform/png_writer.h"
#include "platform/window.h"
#include "resources/layout.h"
#include "resources/table_layers.h"
#include "tests/mahjong/full_table.h"
#include "tests/platform/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
namespace tl = layout::table_layer;

const std::string kGame = std::string(MJ_BINARY_DIR) + "/game/";
int g_common = -1; // the common action group (discard pointer, role names)

// What a game leaves at each hand's end: the rules' state, written out.
std::string Snapshot(int result) {
    std::string s;
    char line[96];
    auto add = [&](const char *format, int value) {
        std::snprintf(line, sizeof line, format, value);
        s += line;
    };
    add("result %d", result);
    add(" dealer %d", g_play.dealer);
    add(" cont %d", g_play.continuationCount);
    add(" passes %d", g_play.dealerPasses);
    add(" left %d", g_play.tilesLeft);
    add(" draw %d", g_play.drawPosition);
    add(" back %d\n", g_play.backPosition);
    for (const Seat &st : g_seats) {
        add(" money %d hand", st.money);
        for (Tile t : st.hand)
            add(" %d", t);
        s += " melds";
        for (Meld m : st.melds)
            add(" %d", m);
        s += " flowers";
        for (Tile t : st.flowers)
            add(" %d", t);
        s += " river";
        for (int i = 0; i < st.riverCount; ++i)
            add(" %d", st.river[i]);
        s += "\n";
    }
    return s;
}

class NullRecordingView : public TableView {
public:
    void HandEnded(int result) override { record += Snapshot(result); }
    std::string record;
};

class ScreenRecordingView : public TableViewScreen {
public:
    using TableViewScreen::TableViewScreen;
    void HandEnded(int result) override {
        record += Snapshot(result);
        TableViewScreen::HandEnded(result);
    }
    std::string record;
};

class TableViewScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kGame + ".stamp") || !fs::exists(kGame + "play/play.rom"))
            GTEST_SKIP() << "the data set is made by the gamedata build step";
        ASSERT_EQ(chdir(kGame.c_str()), 0);
        plat::Shutdown();
        SetFatalErrorHook(ThrowFatalError);
        plat::Config config;
        config.headless = true;
        config.sound = false;
        config.passRate = 60; // on the virtual clock: no real waiting, a frame every two passes
        std::string error;
        ASSERT_TRUE(plat::Init(config, &error)) << error;
        MainWindowCreate();
        ASSERT_EQ(g_app.quit, 0);
        g_common = ActionGroupLoad((kGame + "system/common.rom").c_str());
        g_play = PlayState{};
    }
    void TearDown() override {
        TableViewSet(nullptr);
        if (g_common >= 0) ActionGroupFree(g_common);
        g_common = -1;
        plat::Shutdown();
        SetFatalErrorHook(nullptr);
    }

    // A seed whose demo game is played under the given rules (the demo draws its rule set first).
    static uint32_t SeedFor(int ruleSet, uint32_t from) {
        for (uint32_t seed = from;; ++seed) {
            RandomSeed(seed);
            if (Random() % 2 == ruleSet) return seed;
        }
    }
};

TEST_F(TableViewScreenTest, ASeededDemoGamePlaysTheSameWithTheNullViewAndTheRealView) {
    for (int ruleSet : {kRuleTaiwan, kRuleHongKong}) {
        const uint32_t seed = SeedFor(ruleSet, 40);
        TableSetup setup;
        NullRecordingView null;
        RandomSeed(seed);
        TableViewSet(&null);
        DemoGameStart(setup, 1);
        const int nextNull = Random();

        TableViewOptions options;
        options.commonGroup = g_common;
        ScreenRecordingView real(options);
        g_play = PlayState{};
        const uint32_t arena = g_memoryArena.offset;
        const int sounds = SoundCount();
        RandomSeed(seed);
        TableViewSet(&real);
        DemoGameStart(setup, 1);
        const int nextReal = Random();
        TableViewSet(nullptr);

        EXPECT_FALSE(null.record.empty());
        EXPECT_EQ(null.record, real.record) << "rules " << ruleSet;
        EXPECT_EQ(nextNull, nextReal) << "the view drew from the game's generator";
        // The session gave everything back.
        EXPECT_EQ(g_memoryArena.offset, arena);
        EXPECT_EQ(SoundCount(), sounds);
        EXPECT_EQ(TableTileImagesInUse(), 0);
        int displays = 0, actions = 0;
        for (const Display &d : g_displays)
            displays += d.state != kDisplayFree;
        for (const Action &a : g_actions)
            actions += a.state != kActionFree;
        EXPECT_EQ(displays, 0);
        EXPECT_EQ(actions, 0);
    }
}

// A game directory like the data set's but for the files left out (relative paths, '/' separated).
class PartialGameDirectory : public plattest::ScratchDirectory {
public:
    explicit PartialGameDirectory(const std::vector<std::string> &leftOut) : ScratchDirectory("mjtable") {
        for (const auto &entry : fs::recursive_directory_iterator(kGame)) {
            const std::string rel = fs::relative(entry.path(), kGame).string();
            bool skip = false;
            for (const std::string &l : leftOut)
                skip |= rel == l || rel.rfind(l + "/", 0) == 0;
            if (skip) continue;
            const fs::path to = fs::path(path()) / rel;
            if (entry.is_directory())
                fs::create_directories(to);
            else
                fs::create_symlink(entry.path(), to);
        }
    }
};

int SoundsPlaying() {
    int n = 0;
    for (int i = 0; i < SoundCount(); ++i)
        n += SoundIsPlaying(i) != 0;
    return n;
}

// A missing table sound archive and a missing music file leave their calls silent: the bases stay
// "none", nothing is loaded in their name and no other sound plays in their place, while the files
// that are there (the voice sets) load and work.
TEST(TableViewSessionTest, MissingSoundsAndMusicPlayNothingInTheirPlace) {
    if (!fs::exists(kGame + ".stamp") || !fs::exists(kGame + "play/play.rom")) GTEST_SKIP() << "no data set";
    PartialGameDirectory dir({"play/sound.rom", "music"});
    ASSERT_TRUE(dir.ok());
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    plat::Shutdown();
    SetFatalErrorHook(ThrowFatalError);
    plat::Config config;
    config.headless = true;
    config.sound = true; // the headless back end's virtual device: sounds load, play and end
    std::string error;
    ASSERT_TRUE(plat::Init(config, &error)) << error;
    MainWindowCreate();
    ASSERT_EQ(g_app.quit, 0);
    g_play = PlayState{};
    g_play.ruleSet = kRuleTaiwan;
    std::snprintf(g_play.musicName, sizeof g_play.musicName, "%s", "newyear.wav");
    for (int s = 0; s < kSeats; ++s)
        g_seats[s] = Seat{};

    const int before = SoundCount();
    TableViewScreen view(TableViewOptions{});
    view.SessionOpen();
    EXPECT_EQ(g_tableScreen.tableSoundBase, -1);
    EXPECT_EQ(g_tableScreen.musicHandle, -1);
    EXPECT_GE(g_tableScreen.voiceSetBases[kRuleTaiwan], before) << "the voice sets are there and load";
    EXPECT_GT(SoundCount(), before);
    EXPECT_EQ(SoundsPlaying(), 0);
    view.ReadyTune(true); // the ready tune is table sound 4: missing, so silence
    view.WallStackRemoved(0);
    EXPECT_EQ(SoundsPlaying(), 0);
    view.ReadyTune(false); // and no music comes back in its place either
    EXPECT_EQ(SoundsPlaying(), 0);
    view.SessionClose();
    EXPECT_EQ(SoundCount(), before);
    ASSERT_EQ(chdir(kGame.c_str()), 0);
    plat::Shutdown();
    SetFatalErrorHook(nullptr);
}

// ---- Fades, reactions, claims and markers on a table set up by hand ----

// Mean brightness (red + green + blue, 0-765) of presented frames, recorded by the present hook.
std::vector<int> g_brightness;
size_t g_keepAt = 0; // the present to keep a copy of (counted from 0)
std::vector<uint32_t> g_keptFrame;
int Brightness(const uint32_t *frame) {
    long sum = 0, n = 0;
    for (int i = 0; i < kScreenPixels; i += 7, ++n)
        sum += (frame[i] >> 16 & 0xFF) + (frame[i] >> 8 & 0xFF) + (frame[i] & 0xFF);
    return static_cast<int>(sum / n);
}
void RecordBrightness(uint64_t, const uint32_t *frame) {
    if (g_brightness.size() == g_keepAt) g_keptFrame.assign(frame, frame + kScreenPixels);
    g_brightness.push_back(Brightness(frame));
}

std::string WalkDirectory() {
    const std::string dir =
        std::string(MJ_BINARY_DIR) + "/walkthrough/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}
void KeepFrame(const std::string &dir, const std::string &name, const uint32_t *frame) {
    std::string error;
    EXPECT_TRUE(plat::WritePng(dir + "/" + name + ".png", frame, kScreenWidth, kScreenHeight, &error)) << error;
}
// Draws the table as it stands and keeps it.
void KeepTable(const std::string &dir, const std::string &name) {
    DisplayFrame();
    ScreenPresent();
    KeepFrame(dir, name, plat::LastFrame().data());
}

struct Rect {
    int x0, y0, x1, y1;
    bool Meets(const Rect &o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Rect DisplayRect(int display) {
    const Display &d = g_displays[display];
    const int w = d.image != nullptr ? static_cast<int>(d.image->width * d.rate) : 0;
    const int h = d.image != nullptr ? static_cast<int>(d.image->height * d.rate) : 0;
    return {d.x, d.y, d.x + w, d.y + h};
}

// Every tile sprite on the table: hands, flowers, melds, wall stacks and rivers (display + 1 handles).
std::vector<int> TileDisplays() {
    std::vector<int> out;
    auto add = [&](int32_t handle) {
        if (handle > 0 && g_displays[handle - 1].state == kDisplayActive) out.push_back(handle - 1);
    };
    for (const SeatScreen &s : g_tableScreen.seats) {
        for (int32_t h : s.handSprites)
            add(h);
        for (int32_t h : s.flowerSprites)
            add(h);
        for (int i = 0; i < s.meldSpriteCount && i < kMeldTileSprites; ++i)
            add(s.meldSprites[i]);
        for (int32_t h : s.riverDisplays)
            add(h);
    }
    for (int32_t h : g_tableScreen.wallDisplays)
        add(h);
    return out;
}

std::vector<int> ActiveDisplaysAt(int32_t priority) {
    std::vector<int> out;
    for (int d = 0; d < kDisplayCount; ++d)
        if (g_displays[d].state == kDisplayActive && g_displays[d].priority == priority) out.push_back(d);
    return out;
}

class TableSessionTest : public TableViewScreenTest {
protected:
    void SetUp() override {
        TableViewScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        g_play.ruleSet = kRuleTaiwan;
        WallSetRule(kRuleTaiwan);
        FullTableSeats(kFlowerSlots);
        options_.commonGroup = g_common;
        view_ = std::make_unique<TableViewScreen>(options_);
    }
    void TearDown() override {
        plat::SetPresentHook(nullptr);
        if (view_ != nullptr) view_->SessionClose();
        view_.reset();
        TableViewScreenTest::TearDown();
    }
    // Runs play frames (each PlayTick that fired), at most `frames` of them.
    static void Frames(int frames) {
        for (int shown = 0, passes = 0; shown < frames && passes < 100 * frames; ++passes)
            shown += PlayTick();
    }
    TableViewOptions options_;
    std::unique_ptr<TableViewScreen> view_;
};

// The session fades the table in once set up and out before it lets go of it; the first hand needs no
// fade of its own, every later hand fades the last hand out and the cleared table in before its title.
TEST_F(TableSessionTest, TheSessionAndEveryLaterHandFadeThroughBlack) {
    const std::string dir = WalkDirectory();
    auto record = [&](const std::function<void()> &what, size_t keepAt) {
        g_brightness.clear();
        g_keptFrame.assign(kScreenPixels, 0);
        g_keepAt = keepAt;
        plat::SetPresentHook(RecordBrightness);
        what();
        plat::SetPresentHook(nullptr);
        return g_brightness;
    };
    auto rising = [](const std::vector<int> &b, size_t from, size_t to) {
        for (size_t i = from + 1; i < to && i < b.size(); ++i)
            if (b[i] < b[i - 1]) return false;
        return true;
    };
    const uint32_t seed = 5;
    RandomSeed(seed);

    const std::vector<int> open = record([&] { view_->SessionOpen(); }, 7);
    ASSERT_GE(open.size(), 16u) << "eight steps of two presents";
    EXPECT_LE(open.size(), 40u) << "a bounded fade";
    const std::vector<int> fadeIn(open.end() - 16, open.end());
    EXPECT_TRUE(rising(fadeIn, 0, fadeIn.size()));
    EXPECT_LT(fadeIn.front() * 4, fadeIn.back()) << "the fade starts near black";
    KeepFrame(dir, "01_session_fading_in", g_keptFrame.data());
    DisplayFrame();
    ScreenPresent();
    const int table = Brightness(plat::LastFrame().data());
    EXPECT_NEAR(fadeIn.back(), table, table / 10 + 2) << "and ends at the table as drawn";

    const std::vector<int> first = record([&] { view_->HandOpening(false); }, 0);
    ASSERT_FALSE(first.empty());
    EXPECT_GT(*std::min_element(first.begin(), first.end()), table / 2) << "no fade right after the session's";
    view_->HandOpened();
    for (int s = 0; s < kSeats; ++s)
        view_->HandChanged(s);
    view_->HandEnded(1);

    const std::vector<int> second = record([&] { view_->HandOpening(false); }, 6);
    ASSERT_GE(second.size(), 32u) << "out and in, eight steps of two presents each";
    const size_t darkest = std::min_element(second.begin(), second.begin() + 32) - second.begin();
    EXPECT_LT(second[darkest] * 8, table) << "the hand start goes through black";
    EXPECT_TRUE(rising(second, darkest, 32));
    EXPECT_GT(second[31], second[darkest] * 4);
    KeepFrame(dir, "02_hand_start_last_hand_fading_out", g_keptFrame.data());
    view_->HandOpened();

    const std::vector<int> close = record([&] { view_->SessionClose(); }, 8);
    ASSERT_GE(close.size(), 16u);
    KeepFrame(dir, "03_session_fading_out", g_keptFrame.data());
    EXPECT_LT(close.back() * 8, table) << "the session ends on black";
    for (size_t i = 1; i < close.size(); ++i)
        EXPECT_LE(close[i], close[i - 1]) << "step " << i;
    const int next = Random();
    RandomSeed(seed);
    EXPECT_EQ(Random(), next) << "the fades drew nothing from the game's generator";
}

// An ended reaction's effect fades out over a few frames instead of vanishing, and is then released.
TEST_F(TableSessionTest, AnEndedReactionFadesItsEffectOut) {
    const std::string dir = WalkDirectory();
    options_.characterReactions = true;
    view_ = std::make_unique<TableViewScreen>(options_);
    view_->SessionOpen();
    Frames(2);
    // The bottom seat shows both effects: the small portrait's expression effect and the panel's.
    ASSERT_TRUE(SeatExpression(0, kReactPong)) << "the role has pong voices";
    const std::vector<int> effects = ActiveDisplaysAt(tl::kLocalPortraitFlash);
    ASSERT_EQ(effects.size(), 1u);
    const int effect = effects[0];
    Frames(1);
    SeatReactEnd(0);
    EXPECT_EQ(g_tableScreen.seats[0].talking, 0);
    std::vector<int> levels;
    for (int f = 0; f < 12 && g_displays[effect].state == kDisplayActive; ++f) {
        if (levels.size() == 1) KeepTable(dir, "03_reaction_fading");
        levels.push_back((g_displays[effect].flags & kDrawHidden) ? 0 : g_displays[effect].level);
        Frames(1);
    }
    ASSERT_GE(levels.size(), 2u) << "the effect stayed for a few frames";
    EXPECT_LT(levels.size(), 12u) << "and was released";
    EXPECT_LT(levels[1], 256);
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_LE(levels[i], levels[i - 1]);
    EXPECT_TRUE(ActiveDisplaysAt(tl::kLocalPortraitFlash).empty());
    // A new reaction during a fade replaces the fading effects at once.
    ASSERT_TRUE(SeatExpression(0, kReactPong));
    SeatReactEnd(0);
    ASSERT_TRUE(SeatExpression(0, kReactChow));
    EXPECT_EQ(ActiveDisplaysAt(tl::kLocalPortraitFlash).size(), 1u);
}

// While a seat is asked for its claim its portrait blinks (6 frames drawn, 3 not), through the idle
// expression changes, and its thinking bubble shows; stating the claim ends both.
TEST_F(TableSessionTest, ASeatAskedForItsClaimBlinksAndThinksUntilItAnswers) {
    const std::string dir = WalkDirectory();
    view_->SessionOpen();
    auto portraitOf = [](int side) {
        // The bottom's small portrait; the right's and the left's large ones (the left mirrored); the top's.
        const int32_t priority = side == 0 ? tl::kLocalPortrait : side == 2 ? tl::kTopPortrait : tl::kSidePortraits;
        for (int d : ActiveDisplaysAt(priority))
            if (side == 0 || side == 2 || ((g_displays[d].flags & kDrawMirror) != 0) == (side == 3)) return d;
        return -1;
    };
    for (int seat = 0; seat < kSeats; ++seat)
        view_->ClaimPending(seat, true);
    EXPECT_EQ(ActiveDisplaysAt(tl::kThinking).size(), 4u) << "a thinking bubble a seat";
    std::vector<int> hiddenFrames(kSeats, 0);
    for (int f = 0; f < 240; ++f) { // long enough for the side portraits to change expression
        Frames(1);
        if (f == 40) KeepTable(dir, "04_claims_pending");
        for (int side = 0; side < kSeats; ++side) {
            const int d = portraitOf(side);
            ASSERT_GE(d, 0) << "side " << side;
            EXPECT_NE(g_displays[d].blinkState, 0) << "side " << side << " frame " << f;
            hiddenFrames[side] += g_displays[d].blinkState == 2;
        }
    }
    for (int side = 0; side < kSeats; ++side)
        EXPECT_NEAR(hiddenFrames[side], 240 / 3, 6) << "3 of every 9 frames not drawn, side " << side;
    for (int seat = 0; seat < kSeats; ++seat)
        view_->ClaimPending(seat, false);
    EXPECT_TRUE(ActiveDisplaysAt(tl::kThinking).empty());
    for (int side = 0; side < kSeats; ++side)
        EXPECT_EQ(g_displays[portraitOf(side)].blinkState, 0) << "side " << side;
    KeepTable(dir, "05_claims_stated");
}

// On a full table (hands with melds, eight flowers, the whole wall, rivers of 25) no ready or
// concealed-ready marker covers a tile, and the hand title at rest never covers a name plate.
TEST_F(TableSessionTest, MarkersAndTheTitleCoverNothingOfAFullTable) {
    const std::string dir = WalkDirectory();
    view_->SessionOpen();
    WallShowAll();
    for (int s = 0; s < kSeats; ++s) {
        HandRender(s);
        for (int r = 0; r < 25; ++r)
            RiverTileShow(s, r);
    }
    for (bool concealed : {false, true}) {
        for (int s = 0; s < kSeats; ++s)
            ReadyMarkerShow(s, concealed);
        Frames(2);
        const std::vector<int> tiles = TileDisplays();
        ASSERT_GT(tiles.size(), 300u);
        for (int s = 0; s < kSeats; ++s) {
            const SeatScreen &screen = g_tableScreen.seats[s];
            const int32_t marker = concealed ? screen.concealedReadyMarker : screen.readyMarker;
            ASSERT_GT(marker, 0);
            const Rect m = DisplayRect(g_actions[marker - 1].display);
            for (int t : tiles)
                EXPECT_FALSE(m.Meets(DisplayRect(t)))
                    << (concealed ? "concealed-ready" : "ready") << " marker of side " << s << " covers a tile at "
                    << g_displays[t].x << "," << g_displays[t].y;
        }
        KeepTable(dir, concealed ? "06_concealed_ready_markers" : "06_ready_markers");
        HandSpritesFree();
        for (int s = 0; s < kSeats; ++s) {
            HandRender(s);
            for (int r = 0; r < 25; ++r)
                RiverTileShow(s, r);
        }
    }
    HandTitleShow(false);
    Frames(8);
    KeepTable(dir, "07_title_over_plates");
    std::vector<int> plates;
    for (int side = 0; side < kSeats; ++side) // the name plates
        for (int d : ActiveDisplaysAt(tl::PlateLayer(side)))
            plates.push_back(d);
    const std::vector<int> titles = ActiveDisplaysAt(tl::kHandTitle); // the four title pictures
    ASSERT_EQ(plates.size(), 4u);
    ASSERT_EQ(titles.size(), 4u);
    for (int p : plates)
        for (int t : titles)
            EXPECT_FALSE(DisplayRect(p).Meets(DisplayRect(t)))
                << "plate at " << g_displays[p].x << "," << g_displays[p].y << " title at " << DisplayRect(t).x0 << ","
                << DisplayRect(t).y0 << "-" << DisplayRect(t).x1 << "," << DisplayRect(t).y1;
}

// How much of a display the frame shows: its drawn pixels as the table stands (visible) and with it
// lifted above everything (total). Equal counts mean nothing lies over any part of it.
struct Seen {
    int visible = 0, total = 0;
};
int FrameDifference(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}
std::vector<uint32_t> FrameNow() {
    DisplayFrame();
    ScreenPresent();
    return plat::LastFrame();
}
Seen SeenOf(int display) {
    Display &d = g_displays[display];
    const int32_t priority = d.priority;
    const std::vector<uint32_t> shown = FrameNow();
    DisplayShow(display, 0);
    const std::vector<uint32_t> hidden = FrameNow();
    DisplayPriority(display, 1 << 30);
    DisplayShow(display, 1);
    const std::vector<uint32_t> lifted = FrameNow();
    DisplayPriority(display, priority);
    return {FrameDifference(shown, hidden), FrameDifference(lifted, hidden)};
}

// The screen pixels that a set of displays draws (those that change when the displays, lifted above
// everything, are hidden), one flag a pixel.
std::vector<char> DrawnPixels(const std::vector<int> &displays) {
    std::vector<int32_t> priorities;
    for (int d : displays) {
        priorities.push_back(g_displays[d].priority);
        DisplayShow(d, 0);
    }
    const std::vector<uint32_t> hidden = FrameNow();
    for (int d : displays) {
        DisplayPriority(d, 1 << 30);
        DisplayShow(d, 1);
    }
    const std::vector<uint32_t> lifted = FrameNow();
    for (size_t i = 0; i < displays.size(); ++i)
        DisplayPriority(displays[i], priorities[i]);
    std::vector<char> drawn(hidden.size());
    for (size_t i = 0; i < hidden.size(); ++i)
        drawn[i] = hidden[i] != lifted[i];
    return drawn;
}

// A seat at its fullest: five melds (kongs with their fourth tile, a concealed one among them) with the
// pair's tile and a drawn one, the hand face up or down.
void FiveMelds(Seat &st, uint8_t faceUp) {
    for (Tile &t : st.hand)
        t = kNoTile;
    st.hand[15] = MakeTile(2, 4);
    st.hand[16] = MakeTile(0, 7);
    st.melds[0] = MakeMeld(kMeldKong, MakeTile(3, 1));
    st.melds[1] = MakeMeld(kMeldConcealedKong, MakeTile(1, 2));
    st.melds[2] = MakeMeld(kMeldPong, MakeTile(3, 5));
    st.melds[3] = MakeMeld(kMeldChow, MakeTile(2, 3), 2);
    st.melds[4] = MakeMeld(kMeldKong, MakeTile(0, 8));
    st.faceUp = faceUp;
}

// A hand of seventeen laid open, no melds.
void OpenHand(Seat &st) {
    for (int i = 0; i < kHandSlots; ++i)
        st.hand[i] = MakeTile(i % 3, (i * 4) % 9);
    for (Meld &m : st.melds)
        m = kNoMeld;
    st.faceUp = 1;
}

// Every seat's things, with the dealer marker and a two-digit count at each side in turn: the panels and
// name plates, the dealer marker and the count, the flowers, the ready markers, the thinking bubbles and
// the local portrait lie wholly on the screen; what the right, top and left seats show stays clear of
// the local hand (its drawn tile included); the dealer marker and its count meet no word (a panel, the
// hand title's words at rest, the corner title) and no ready marker or bubble; and every flower of the
// other seats, the marker and the count are seen whole (nothing drawn over any of their pixels).
TEST_F(TableSessionTest, EverySeatsThingsLieOnTheScreenClearOfTheHandAndOfWords) {
    const std::string dir = WalkDirectory();
    view_->SessionOpen();
    WallShowAll();
    for (int s = 0; s < kSeats; ++s) {
        HandRender(s);
        for (int r = 0; r < 25; ++r)
            RiverTileShow(s, r);
    }
    const Rect screen = {0, 0, kScreenWidth, kScreenHeight};
    auto onScreen = [&](const Rect &r) {
        return r.x0 >= screen.x0 && r.y0 >= screen.y0 && r.x1 <= screen.x1 && r.y1 <= screen.y1 && r.x1 > r.x0;
    };
    auto describe = [](const Rect &r) {
        return std::to_string(r.x0) + "," + std::to_string(r.y0) + "-" + std::to_string(r.x1) + "," +
               std::to_string(r.y1);
    };
    // The local hand: every tile of the bottom seat, the drawn tile in slot 16 among them.
    std::vector<Rect> hand;
    const SeatScreen &own = g_tableScreen.seats[0];
    for (int32_t h : own.handSprites)
        if (h > 0) hand.push_back(DisplayRect(h - 1));
    for (int32_t h : own.flowerSprites)
        if (h > 0) hand.push_back(DisplayRect(h - 1));
    for (int i = 0; i < own.meldSpriteCount && i < kMeldTileSprites; ++i)
        if (own.meldSprites[i] > 0) hand.push_back(DisplayRect(own.meldSprites[i] - 1));
    ASSERT_GT(own.handSprites[16], 0) << "the local seat holds a drawn tile";
    ASSERT_GE(hand.size(), 20u);

    // The words: the hand title's four at rest, the corner title, the panels.
    HandTitleShow(false);
    std::vector<Rect> words;
    for (int d : ActiveDisplaysAt(tl::kHandTitle))
        words.push_back(DisplayRect(d));
    ASSERT_EQ(words.size(), 4u);
    std::vector<Rect> panels;
    const Image *emblem = GroupImage(g_common, layout::common::kVenueEmblem, g_play.mode);
    ASSERT_NE(emblem, nullptr);
    for (int side = 0; side < kSeats; ++side) {
        for (int d : ActiveDisplaysAt(tl::PanelLayer(side)))
            (g_displays[d].image == emblem ? words : panels).push_back(DisplayRect(d)); // the emblem is a word
        for (int d : ActiveDisplaysAt(tl::PlateLayer(side)))
            panels.push_back(DisplayRect(d));
    }
    ASSERT_EQ(panels.size(), 8u) << "a panel and a name plate a side";
    ASSERT_EQ(words.size(), 5u) << "the title's four words and the venue emblem";
    const size_t before = ActiveDisplaysAt(tl::kCornerTitle).size();
    HandTitleShow(true);
    ASSERT_EQ(ActiveDisplaysAt(tl::kCornerTitle).size(), before + 1);
    // The corner title shares the bottom panel's layer: it is the newest display there.
    words.push_back(DisplayRect(ActiveDisplaysAt(tl::kCornerTitle).back()));
    words.insert(words.end(), panels.begin(), panels.end());
    for (const Rect &p : panels)
        EXPECT_TRUE(onScreen(p)) << "panel or plate at " << describe(p);
    for (int d : ActiveDisplaysAt(tl::kLocalPortrait))
        EXPECT_TRUE(onScreen(DisplayRect(d))) << "the local portrait at " << describe(DisplayRect(d));

    // Each seat's markers and bubble, one seat at a time (the bubbles share a priority with the title).
    std::vector<Rect> marks;
    for (int s = 0; s < kSeats; ++s) {
        std::vector<Rect> things;
        for (bool concealed : {false, true}) {
            ReadyMarkerShow(s, concealed);
            const SeatScreen &screen = g_tableScreen.seats[s];
            const int32_t marker = concealed ? screen.concealedReadyMarker : screen.readyMarker;
            ASSERT_GT(marker, 0);
            things.push_back(DisplayRect(g_actions[marker - 1].display));
        }
        ThinkingShow(s, true); // the title's words are gone: the bubble is the only display at its priority
        const std::vector<int> bubble = ActiveDisplaysAt(tl::kThinking);
        ASSERT_FALSE(bubble.empty());
        for (int d : bubble)
            if (!(g_displays[d].flags & kDrawHidden)) things.push_back(DisplayRect(d));
        if (s == 0) { // the local bubble is seen whole beside the full table and the local drawn tile
            for (int d : bubble) {
                const Seen seen = SeenOf(d);
                EXPECT_GT(seen.total, 500);
                EXPECT_EQ(seen.visible, seen.total) << "the local bubble is covered";
            }
            KeepTable(dir, "local_bubble");
        }
        ThinkingShow(s, false);
        const SeatScreen &screen = g_tableScreen.seats[s];
        for (int32_t h : screen.flowerSprites)
            if (h > 0 && s != 0) things.push_back(DisplayRect(h - 1));
        for (const Rect &t : things) {
            EXPECT_TRUE(onScreen(t)) << "seat " << s << ": a thing at " << describe(t);
            for (const Rect &h : hand)
                EXPECT_FALSE(t.Meets(h)) << "seat " << s << ": " << describe(t) << " over the local hand's "
                                         << describe(h);
            if (s != 0) continue;
            for (const Rect &w : words) // the local bubble shares the bottom strip with the panel and titles
                EXPECT_FALSE(t.Meets(w)) << "the local " << describe(t) << " over a word at " << describe(w);
        }
        marks.insert(marks.end(), things.begin(), things.end() - (s != 0 ? kFlowerSlots : 0));
    }

    // The other seats' flowers lie in rows, each partly under its neighbour (and on the sides, under the
    // wall's nearest stacks) as the hands' tiles do; at least two fifths of every flower shows.
    for (int s = 1; s < kSeats; ++s)
        for (int f = 0; f < kFlowerSlots; ++f) {
            const int32_t h = g_tableScreen.seats[s].flowerSprites[f];
            ASSERT_GT(h, 0) << "seat " << s << " flower " << f;
            const Seen seen = SeenOf(h - 1);
            SCOPED_TRACE("seat " + std::to_string(s) + " flower " + std::to_string(f) + " at " +
                         describe(DisplayRect(h - 1)));
            EXPECT_GT(seen.total, 100);
            EXPECT_GE(5 * seen.visible, 2 * seen.total) << seen.visible << " of " << seen.total << " pixels show";
        }

    // The dealer marker and its count at each side.
    static const char *const kNames[kSeats] = {"dealer_bottom", "dealer_right", "dealer_top", "dealer_left"};
    g_play.continuationCount = 10;
    for (int side = 0; side < kSeats; ++side) {
        g_play.dealer = static_cast<uint8_t>(side);
        SeatPanelsDraw();
        Frames(1);
        const SeatPanelsMarks now = SeatPanelsMarksNow();
        ASSERT_GE(now.dealer, 0);
        ASSERT_GE(now.count[0], 0);
        ASSERT_GE(now.count[1], 0) << "two digits";
        for (int d : {now.dealer, now.count[0], now.count[1]}) {
            const Rect r = DisplayRect(d);
            SCOPED_TRACE(std::string(kNames[side]) + " at " + describe(r));
            EXPECT_TRUE(onScreen(r));
            for (const Rect &w : words)
                EXPECT_FALSE(r.Meets(w)) << "over a word at " << describe(w);
            for (const Rect &h : hand)
                EXPECT_FALSE(r.Meets(h)) << "over the local hand's " << describe(h);
            for (const Rect &m : marks)
                EXPECT_FALSE(r.Meets(m)) << "over a ready marker at " << describe(m);
            const Seen seen = SeenOf(d);
            EXPECT_GT(seen.total, 100);
            EXPECT_EQ(seen.visible, seen.total) << "seen whole";
        }
        KeepTable(dir, kNames[side]);
    }
    g_play.continuationCount = 0;

    // Every other seat's hand and melds on the screen, clear of the local hand (its drawn tile included),
    // whether the local seat holds melds or not: five melds a side (kongs with their fourth tile, a
    // concealed one among them) with the pair's tile and a drawn one, and a hand of seventeen laid open.
    const Seat ownWithMelds = g_seats[0];
    Seat ownWithout = ownWithMelds;
    OpenHand(ownWithout);
    ownWithout.faceUp = 0;
    struct Table {
        const char *name;
        const Seat &own;
        bool melds;
    };
    // A seat holds five melds late in a hand, when the wall is nearly gone: the wall and the rivers are
    // cleared, so what covers a meld tile is its own seat's tiles, the flowers and the menu.
    WallFree();
    HandSpritesFree();
    const Table tables[] = {{"five_melds_a_side", ownWithMelds, true},
                            {"five_melds_a_side_own_hand_without_melds", ownWithout, true},
                            {"hands_laid_open_own_hand_without_melds", ownWithout, false}};
    for (const Table &table : tables) {
        SCOPED_TRACE(table.name);
        g_seats[0] = table.own;
        for (int s = 1; s < kSeats; ++s)
            table.melds ? FiveMelds(g_seats[s], 0) : OpenHand(g_seats[s]);
        for (int s = 0; s < kSeats; ++s)
            HandRender(s);
        std::vector<int> own;
        const SeatScreen &ownScreen = g_tableScreen.seats[0];
        ASSERT_GT(ownScreen.handSprites[16], 0) << "the local seat holds a drawn tile";
        for (int32_t h : ownScreen.handSprites)
            if (h > 0) own.push_back(h - 1);
        for (int32_t h : ownScreen.flowerSprites)
            if (h > 0) own.push_back(h - 1);
        for (int i = 0; i < ownScreen.meldSpriteCount; ++i)
            own.push_back(ownScreen.meldSprites[i] - 1);
        const std::vector<char> ownPixels = DrawnPixels(own);
        for (int s = 1; s < kSeats; ++s) {
            const SeatScreen &screen = g_tableScreen.seats[s];
            std::vector<int> tiles;
            for (int32_t h : screen.handSprites)
                if (h > 0) tiles.push_back(h - 1);
            for (int i = 0; i < screen.meldSpriteCount; ++i)
                tiles.push_back(screen.meldSprites[i] - 1);
            ASSERT_EQ(tiles.size(), table.melds ? 2u + 15u + 3u : 17u) << "seat " << s;
            for (int d : tiles)
                EXPECT_TRUE(onScreen(DisplayRect(d))) << "seat " << s << ": a tile at " << describe(DisplayRect(d));
            // Clear of the local hand pixel by pixel: the tiles' boxes may meet where neither draws.
            const std::vector<char> seatPixels = DrawnPixels(tiles);
            int shared = 0, firstShared = -1;
            for (size_t i = 0; i < seatPixels.size(); ++i)
                if (seatPixels[i] && ownPixels[i]) {
                    ++shared;
                    if (firstShared < 0) firstShared = static_cast<int>(i);
                }
            EXPECT_EQ(shared, 0) << "seat " << s << " draws over the local hand, first at "
                                 << firstShared % kScreenWidth << "," << firstShared / kScreenWidth;
            if (!table.melds) continue;
            // The meld tiles lie in a row, each partly under its nearer neighbour and a kong's fourth tile
            // over its own: every meld shows one tile well enough to be read, and a chow all three.
            const Seat &st = g_seats[s];
            int order[kMeldSlots];
            const int melds = MeldSlotOrder(s, st.melds, order);
            ASSERT_EQ(melds, kMeldSlots);
            for (int i = 0, next = 0; i < melds; ++i) {
                const Meld meld = st.melds[order[i]];
                const int count = IsKongMeld(meld) ? 4 : 3;
                int best = 0;
                for (int t = 0; t < count; ++t, ++next) {
                    const int d = screen.meldSprites[next] - 1;
                    const Seen seen = SeenOf(d);
                    SCOPED_TRACE("seat " + std::to_string(s) + " meld " + std::to_string(order[i]) + " tile " +
                                 std::to_string(t) + " at " + describe(DisplayRect(d)) + ": " +
                                 std::to_string(seen.visible) + " of " + std::to_string(seen.total) + " show");
                    EXPECT_GT(seen.total, 100);
                    best = std::max(best, 300 * seen.visible / seen.total);
                    if (MeldKind(meld) == kMeldChow) {
                        EXPECT_GE(2 * seen.visible, seen.total);
                    }
                }
                EXPECT_GE(best, 200) << "seat " << s << " meld " << order[i] << ": its best tile shows";
            }
        }
        // The right seat's nearest meld tile (its first meld's third, drawn last of that meld's three
        // before the fourth) lies above the local drawn tile and is seen whole.
        const SeatScreen &right = g_tableScreen.seats[1];
        if (table.melds) {
            const int nearest = right.meldSprites[right.meldSpriteCount - 2] - 1;
            const Seen seen = SeenOf(nearest);
            EXPECT_EQ(seen.visible, seen.total) << "the right seat's nearest meld tile is seen whole";
            const Rect r = DisplayRect(nearest), drawn = DisplayRect(ownScreen.handSprites[16] - 1);
            EXPECT_LE(r.y1, drawn.y0);
            EXPECT_GE(r.x1, drawn.x0);
        }
        KeepTable(dir, table.name);
    }
}

// The in-play menu at its home, as a session opens, covers nothing a full table shows: neither what it
// draws nor any pixel where a press is the menu's meets a seat's hand tiles, melds, flowers or river, a
// panel or name plate, the dealer marker or its count at any side, a ready marker, the claim buttons or
// the hand row the turn controls take clicks on. Two tables: five melds a side (kongs with their fourth
// tile) with the hand's two tiles laid open, and every hand of seventeen laid open; eight flowers and a
// river of 25 a seat in both. What the menu draws is seen whole on the screen.
TEST_F(TableSessionTest, TheMenuAtHomeCoversNothingOfAFullTable) {
    const std::string dir = WalkDirectory();
    view_->SessionOpen();
    ASSERT_FALSE(PlayMenuHidden());
    std::vector<int> menu;
    for (int32_t layer : {tl::kPlayMenu, tl::kPlayMenuHandle})
        for (int d : ActiveDisplaysAt(layer))
            if (!(g_displays[d].flags & kDrawHidden)) menu.push_back(d);
    ASSERT_FALSE(menu.empty()) << "the menu shows at home";
    std::vector<char> covered(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    for (int d : menu) {
        const Rect r = DisplayRect(d);
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, kScreenHeight); ++y)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, kScreenWidth); ++x)
                covered[static_cast<size_t>(y) * kScreenWidth + x] = 1;
    }
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            covered[static_cast<size_t>(y) * kScreenWidth + x] |= PlayMenuAt(x, y) ? 1 : 0;
    // The first pixel of a box that the menu covers, or -1.
    auto coveredAt = [&](const Rect &r) {
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, kScreenHeight); ++y)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, kScreenWidth); ++x)
                if (covered[static_cast<size_t>(y) * kScreenWidth + x]) return y * kScreenWidth + x;
        return -1;
    };
    auto describe = [](const Rect &r) {
        return std::to_string(r.x0) + "," + std::to_string(r.y0) + "-" + std::to_string(r.x1) + "," +
               std::to_string(r.y1);
    };
    auto expectClear = [&](const Rect &r, const std::string &what) {
        const int at = coveredAt(r);
        EXPECT_LT(at, 0) << what << " at " << describe(r) << " under the menu, first at " << at % kScreenWidth << ","
                         << at / kScreenWidth;
    };

    // The turn and claim controls: the claim row with its pass button, and the hand row's click strip.
    for (const layout::Box &b : layout::effect::kButtonBox)
        expectClear({b.x, b.y, b.x + b.width, b.y + b.height}, "a claim button");
    const layout::Box pass = layout::effect::kPassBox;
    expectClear({pass.x, pass.y, pass.x + pass.width, pass.y + pass.height}, "the pass button");
    expectClear({0, 489, kScreenWidth, 545}, "the hand row's click strip");

    // Panels, name plates and ready markers; the dealer marker and its count at every side.
    for (int side = 0; side < kSeats; ++side) {
        for (int d : ActiveDisplaysAt(tl::PanelLayer(side)))
            expectClear(DisplayRect(d), "side " + std::to_string(side) + ": a panel");
        for (int d : ActiveDisplaysAt(tl::PlateLayer(side)))
            expectClear(DisplayRect(d), "side " + std::to_string(side) + ": a name plate");
        for (bool concealed : {false, true}) {
            ReadyMarkerShow(side, concealed);
            const SeatScreen &screen = g_tableScreen.seats[side];
            const int32_t marker = concealed ? screen.concealedReadyMarker : screen.readyMarker;
            ASSERT_GT(marker, 0);
            expectClear(DisplayRect(g_actions[marker - 1].display),
                        "side " + std::to_string(side) + ": a ready marker");
        }
    }
    g_play.continuationCount = 10;
    for (int side = 0; side < kSeats; ++side) {
        g_play.dealer = static_cast<uint8_t>(side);
        SeatPanelsDraw();
        const SeatPanelsMarks now = SeatPanelsMarksNow();
        for (int d : {now.dealer, now.count[0], now.count[1]}) {
            ASSERT_GE(d, 0);
            expectClear(DisplayRect(d), "the dealer marker or its count at side " + std::to_string(side));
        }
    }
    g_play.continuationCount = 0;

    WallShowAll();
    for (bool melds : {true, false}) {
        const std::string name = melds ? "menu_home_five_melds_a_side" : "menu_home_hands_laid_open";
        SCOPED_TRACE(name);
        for (int s = 0; s < kSeats; ++s) {
            melds ? FiveMelds(g_seats[s], 1) : OpenHand(g_seats[s]);
            HandRender(s);
            for (int r = 0; r < 25; ++r)
                RiverTileShow(s, r);
        }
        for (int s = 0; s < kSeats; ++s) {
            const SeatScreen &screen = g_tableScreen.seats[s];
            const std::string seat = "seat " + std::to_string(s) + ": ";
            int tiles = 0;
            for (int32_t h : screen.handSprites)
                if (h > 0) expectClear(DisplayRect(h - 1), seat + "a hand tile"), ++tiles;
            for (int i = 0; i < screen.meldSpriteCount && i < kMeldTileSprites; ++i)
                if (screen.meldSprites[i] > 0)
                    expectClear(DisplayRect(screen.meldSprites[i] - 1), seat + "a meld tile"), ++tiles;
            EXPECT_EQ(tiles, melds ? 2 + 15 + 3 : 17) << seat << "every tile drawn";
            int flowers = 0;
            for (int32_t h : screen.flowerSprites)
                if (h > 0) expectClear(DisplayRect(h - 1), seat + "a flower"), ++flowers;
            EXPECT_EQ(flowers, kFlowerSlots) << seat << "every flower drawn";
            for (int32_t h : screen.riverDisplays)
                if (h > 0) expectClear(DisplayRect(h - 1), seat + "a discard");
        }
        for (int d : menu) {
            const Rect r = DisplayRect(d);
            EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= kScreenWidth && r.y1 <= kScreenHeight)
                << "the menu at " << describe(r) << " lies on the screen";
            const Seen seen = SeenOf(d);
            EXPECT_GT(seen.total, 100);
            EXPECT_EQ(seen.visible, seen.total) << "the menu at " << describe(r) << " is seen whole";
        }
        KeepTable(dir, name);
    }
}

// The shown discard's pointer points at the tile from above: through every step of its bob, on every
// side, no pixel of the tile's face changes when the pointer is drawn, and the pointer itself shows,
// above the face's middle and with its lowest row at the tile's top rim.
TEST_F(TableSessionTest, TheDiscardPointerPointsAtTheTileWithoutHidingItsFace) {
    const std::string dir = WalkDirectory();
    view_->SessionOpen();
    WallShowAll();
    for (int s = 0; s < kSeats; ++s)
        HandRender(s);
    for (int seat = 0; seat < kSeats; ++seat) {
        SCOPED_TRACE("side " + std::to_string(seat));
        DiscardShow(seat, MakeTile(1, 4));
        const int tile = g_tableScreen.shownDiscard - 1;
        ASSERT_GE(tile, 0);
        int pointer = -1;
        for (int d : ActiveDisplaysAt(g_displays[tile].priority))
            if (d != tile) pointer = d;
        ASSERT_GE(pointer, 0);
        const Rect t = DisplayRect(tile);
        const Rect face = {t.x0 + kViewRows[8].lyingFaceX, t.y0 + layout::mj::kLyingFaceY,
                           t.x0 + kViewRows[8].lyingFaceX + layout::mj::kLyingFaceWidth,
                           t.y0 + layout::mj::kLyingFaceY + layout::mj::kLyingFaceHeight};
        auto facePixels = [&](const std::vector<uint32_t> &frame) {
            std::vector<uint32_t> out;
            for (int y = face.y0; y < face.y1; ++y)
                for (int x = face.x0; x < face.x1; ++x)
                    out.push_back(frame[static_cast<size_t>(y) * kScreenWidth + x]);
            return out;
        };
        for (int step = 0; step < 12; ++step) {
            const std::vector<uint32_t> with = FrameNow();
            if (seat == 0 && step == 0) KeepFrame(dir, "discard_pointer", with.data());
            DisplayShow(pointer, 0);
            const std::vector<uint32_t> without = FrameNow();
            DisplayShow(pointer, 1);
            EXPECT_EQ(facePixels(with), facePixels(without)) << "the pointer lies on the face at step " << step;
            EXPECT_GT(FrameDifference(with, without), 60) << "the pointer shows";
            const Rect p = DisplayRect(pointer);
            EXPECT_GT((p.x0 + p.x1) / 2, face.x0);
            EXPECT_LT((p.x0 + p.x1) / 2, face.x1);
            EXPECT_LE(p.y1, face.y0 + 1) << "the pointer stands above the face";
            Frames(1);
        }
    }
    DiscardHide();
}

// A game at one of the four tables shows the table's emblem in the bottom left corner, below the local
// hand and on the screen, its plate's gold seen there; the king ladder, the story and a network match show
// none; the emblem goes with the session.
TEST_F(TableSessionTest, TheVenueEmblemStandsInTheCornerOfAGameAtATable) {
    namespace lc = layout::common;
    const std::string dir = WalkDirectory();
    auto emblems = [] {
        std::vector<int> out;
        for (int d = 0; d < kDisplayCount; ++d)
            for (int v = 0; v < lc::kVenueEmblems; ++v)
                if (g_displays[d].state == kDisplayActive &&
                    g_displays[d].image == GroupImage(g_common, lc::kVenueEmblem, v))
                    out.push_back(d);
        return out;
    };
    for (GameMode mode : {SingleGameMode(0), SingleGameMode(1), SingleGameMode(2), SingleGameMode(3), kModeKingLadder,
                          kModeStory, kModeNetwork}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        g_play.mode = mode;
        view_ = std::make_unique<TableViewScreen>(options_);
        view_->SessionOpen();
        for (int s = 0; s < kSeats; ++s)
            HandRender(s);
        const std::vector<int> shown = emblems();
        if (mode >= lc::kVenueEmblems) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(g_displays[shown[0]].image, GroupImage(g_common, lc::kVenueEmblem, mode)) << "the table's own";
            const Rect e = DisplayRect(shown[0]);
            EXPECT_EQ(e.x0 + e.x1, 2 * lc::kEmblemAt.x) << "centred on its point";
            EXPECT_EQ(e.y0, lc::kEmblemAt.y);
            EXPECT_GE(e.x0, 0);
            EXPECT_LE(e.y1, kScreenHeight);
            for (int32_t h : g_tableScreen.seats[0].handSprites) {
                if (h <= 0) continue;
                EXPECT_FALSE(e.Meets(DisplayRect(h - 1))) << "over the local hand";
            }
            const std::vector<uint32_t> frame = FrameNow();
            if (mode == 0) KeepFrame(dir, "venue_emblem", frame.data());
            // The plate's gold, inside its frame left of the name.
            const uint32_t p = frame[static_cast<size_t>(e.y0 + lc::kEmblemHeight / 2) * kScreenWidth + e.x0 + 5];
            EXPECT_GT(p >> 16 & 0xFF, 150u) << std::hex << p;
            EXPECT_GT(p >> 8 & 0xFF, 90u) << std::hex << p;
            EXPECT_LT(p & 0xFF, 120u) << std::hex << p;
            EXPECT_EQ(SeenOf(shown[0]).visible, SeenOf(shown[0]).total) << "nothing lies over it";
        }
        view_->SessionClose();
        EXPECT_TRUE(emblems().empty()) << "freed with the session";
    }
    g_play.mode = SingleGameMode(0);
}

// A kong's fourth tile stands in the bottom flower row's band. With kongs in the first melds and four
// flowers, every flower still shows: the point at the middle of its face changes when the flower is
// hidden, so nothing lies over it.
TEST_F(TableSessionTest, AFlowerBesideAKongStaysInView) {
    const std::string dir = WalkDirectory();
    view_->SessionOpen();
    Seat &seat = g_seats[0];
    seat.melds[0] = MakeMeld(kMeldPong, MakeTile(3, 1));
    seat.melds[1] = MakeMeld(kMeldKong, MakeTile(1, 4));
    seat.melds[2] = MakeMeld(kMeldConcealedKong, MakeTile(2, 6));
    for (int f = 0; f < kFlowerSlots; ++f)
        seat.flowers[f] = f < 5 ? MakeTile(kSuitFlowers, f) : kNoTile;
    HandRender(0);
    Frames(2);
    KeepTable(dir, "08_flowers_beside_kongs");
    const std::vector<uint32_t> shown = plat::LastFrame();
    const SeatScreen &screen = g_tableScreen.seats[0];
    int checked = 0;
    for (int f = 0; f < 5; ++f) {
        const int32_t handle = screen.flowerSprites[f];
        ASSERT_GT(handle, 0) << "flower " << f;
        const Display &d = g_displays[handle - 1];
        const TilePlace place = FlowerPlace(0, f, seat.flowers, kTileBodyWidth, seat.melds);
        const int x = d.x + place.faceX + layout::mj::kLyingFaceWidth / 2;
        const int y = d.y + place.faceY + layout::mj::kLyingFaceHeight / 2;
        // The flower's face: hidden, the point shows something else.
        DisplayShow(handle - 1, 0);
        DisplayFrame();
        ScreenPresent();
        const uint32_t without = plat::LastFrame()[static_cast<size_t>(y) * kScreenWidth + x];
        DisplayShow(handle - 1, 1);
        EXPECT_NE(shown[static_cast<size_t>(y) * kScreenWidth + x], without)
            << "flower " << f << " at " << d.x << "," << d.y << " is covered";
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

// ---- The walkthrough ----

std::string g_dumpDir;
std::vector<std::string> g_kept;
std::string g_pending;
int g_pendingFrames = 0;

void Keep(const std::string &name) {
    for (const std::string &k : g_kept)
        if (k == name) return;
    const std::vector<uint32_t> &frame = plat::LastFrame();
    if (frame.size() != static_cast<size_t>(kScreenPixels)) return;
    std::string error;
    if (plat::WritePng(g_dumpDir + "/" + name + ".png", frame.data(), kScreenWidth, kScreenHeight, &error))
        g_kept.push_back(name);
}

// Presents the table as it stands and keeps it.
void Snap(const std::string &name) {
    DisplayFrame();
    ScreenPresent();
    Keep(name);
}

bool g_claimWordSeen = false;

void AfterFrame() {
    if (g_pending.empty() || --g_pendingFrames > 0) return;
    if (g_pending == "04_claim") {
        // With character reactions off, the claim shows its word picture at the claimer's side.
        for (const Display &d : g_displays)
            g_claimWordSeen |= d.state == kDisplayActive && d.priority == tl::kClaimWords;
    }
    Keep(g_pending);
    g_pending.clear();
}

void KeepSoon(const std::string &name, int frames) {
    if (!g_pending.empty()) return;
    for (const std::string &k : g_kept)
        if (k == name) return;
    g_pending = name;
    g_pendingFrames = frames;
}

class WalkView : public TableViewScreen {
public:
    using TableViewScreen::TableViewScreen;
    void DiceShown(const int *faces, int count, int sum) override {
        Snap("01_wall_built");
        TableViewScreen::DiceShown(faces, count, sum);
    }
    void FlowerReplacementStart() override {
        KeepSoon("02_flower_replacement", 6);
        TableViewScreen::FlowerReplacementStart();
    }
    void RiverAdded(int seat, int index, bool fromShown) override {
        TableViewScreen::RiverAdded(seat, index, fromShown);
        int total = 0;
        for (const Seat &s : g_seats)
            total += s.riverCount;
        if (total == 24) Snap("03_mid_hand");
    }
    void React(int seat, int event, bool wait) override {
        if ((event == kReactChow || event == kReactPong) && seat != g_play.localSeat) {
            KeepSoon("04_claim", 8);
        }
        if (event == kReactKong || event == kReactConcealedKong) kongSeat_ = seat;
        TableViewScreen::React(seat, event, wait);
    }
    void HandChanged(int seat) override {
        TableViewScreen::HandChanged(seat);
        if (seat == kongSeat_) {
            Snap("05_kong");
            kongSeat_ = -1;
        }
    }
    void ReadyShown(int seat, bool concealed) override {
        TableViewScreen::ReadyShown(seat, concealed);
        Snap("06_ready");
    }
    void HandEnded(int result) override {
        char name[32];
        std::snprintf(name, sizeof name, "07_last_discard_hand%d", ++hands_);
        Snap(name);
        TableViewScreen::HandEnded(result);
    }
    int hands_ = 0;

private:
    int kongSeat_ = -1;
};

WalkView *g_walk = nullptr;
size_t g_wanted = 0;
int g_handsWanted = 2;
// Plays on until the hands wanted ended and every moment wanted was kept (or the game ends by itself).
bool WalkGoesOn() { return g_walk == nullptr || g_walk->hands_ < g_handsWanted || g_kept.size() < g_wanted; }

// Plays a seeded demo game under the rules with the walkthrough view; returns the hands played.
int Walk(int ruleSet, uint32_t seedFrom, int hands, size_t wanted) {
    g_dumpDir =
        std::string(MJ_BINARY_DIR) + "/walkthrough/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(g_dumpDir);
    fs::create_directories(g_dumpDir);
    g_kept.clear();
    g_pending.clear();
    g_claimWordSeen = false;
    g_handsWanted = hands;
    g_wanted = wanted;
    TableViewOptions options;
    options.commonGroup = g_common;
    options.speed = 6;
    options.characterReactions = false; // the claim word pictures show
    options.afterFrame = AfterFrame;
    options.stillInPlay = WalkGoesOn;
    WalkView view(options);
    g_walk = &view;
    uint32_t seed = seedFrom;
    for (;; ++seed) {
        RandomSeed(seed);
        if (Random() % 2 == ruleSet) break;
    }
    RandomSeed(seed);
    TableSetup setup;
    setup.speed = 6;
    TableViewSet(&view);
    DemoGameStart(setup, 0);
    TableViewSet(nullptr);
    g_walk = nullptr;
    return view.hands_;
}

TEST_F(TableViewScreenTest, ATaiwanDemoGameWalkthroughKeepsItsMoments) {
    EXPECT_GE(Walk(kRuleTaiwan, 7, 2, 8), 2);
    for (const char *name : {"01_wall_built", "02_flower_replacement", "03_mid_hand", "04_claim",
                             "07_last_discard_hand1", "07_last_discard_hand2"})
        EXPECT_TRUE(fs::exists(g_dumpDir + "/" + name + ".png")) << name;
    EXPECT_TRUE(g_claimWordSeen);
}

TEST_F(TableViewScreenTest, AHongKongDemoGameWalkthroughKeepsItsMoments) {
    EXPECT_GE(Walk(kRuleHongKong, 7, 2, 0), 2);
    for (const char *name : {"01_wall_built", "03_mid_hand", "07_last_discard_hand1"})
        EXPECT_TRUE(fs::exists(g_dumpDir + "/" + name + ".png")) << name;
    EXPECT_FALSE(fs::exists(g_dumpDir + "/02_flower_replacement.png")) << "no flowers under Hong Kong rules";
}

} // namespace
