// The table view on the headless engine with the generated data set: a seeded demo game plays the same
// with the real view as with the null view, the session gives back what it took, and a walkthrough of
// a Taiwan demo game keeps frames of its moments (wall built, flower replacement, mid-hand, a claim, a
// kong, a ready seat, the last discard) in <build>/walkthrough/<test name>/ for people to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/app_shell.h"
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
#include "mahjong/table_layout.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "platform/png_writer.h"
#include "platform/window.h"
#include "tests/platform/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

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
            g_claimWordSeen |= d.state == kDisplayActive && d.priority == kClaimWordPriority;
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
        afterDeal_ = 0;
    }
    void DealShown() override {
        TableViewScreen::DealShown();
        afterDeal_ = 1;
    }
    void Wait(int frames) override {
        if (afterDeal_ > 0 && ++afterDeal_ == 3) KeepSoon("02_flower_replacement", 6);
        TableViewScreen::Wait(frames);
    }
    void HandOpened() override {
        afterDeal_ = 0;
        TableViewScreen::HandOpened();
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
    int afterDeal_ = 0;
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
