// The seeds of the settings file fuzz target (tests/fuzz/corpus/settings_file_fuzz/) are files the
// settings code wrote: "default", the first save of a new installation, and "used_slots", the file after
// games in both rule sets were saved mid-hand into three slots from the in-play save. The committed seeds
// must stay whole settings files that the loader takes and writes back byte for byte; after the record
// or the slot layout changes, write them anew from the current code with
//   MJ_WRITE_FUZZ_SEEDS=1 build/tests/frontend/frontend_settings_fuzz_seed_test
// and commit the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/save_game.h"
#include "frontend/settings.h"
#include "frontend/settings_file.h"
#include "mahjong/core/game_driver.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/random.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/table_view.h"
#include "temp_dir.h"

namespace {

// MJ_TEST_DATA_DIR is <source>/tests/frontend/data (which need not exist); the seeds are in the fuzz folder.
std::string SeedDir() {
    std::string dir = MJ_TEST_DATA_DIR;
    dir.resize(dir.rfind("/frontend/data"));
    return dir + "/fuzz/corpus/settings_file_fuzz/";
}

// Asks for a save after the given number of draws, saves through the settings code, then stops play.
class SavingView : public TableView {
public:
    explicit SavingView(int draws) : draws_(draws) {}
    bool InPlay() override { return !saved_; }
    void DrawShown(int, int) override {
        if (--draws_ == 0) g_play.saveRequested = 1;
    }
    int SaveGame() override {
        saved_ = SaveSlotWrite() == 1;
        return saved_ ? 1 : 0;
    }
    bool saved() const { return saved_; }

private:
    int draws_;
    bool saved_ = false;
};

// A single game at venue `venue` under `rule`, saved into `slot` after `draws` draws.
void PlayAndSave(int rule, int venue, int slot, int draws, uint32_t seed) {
    RandomSeed(seed);
    g_play = PlayState{};
    for (Seat &s : g_seats)
        s = Seat{};
    g_play.mode = SingleGameMode(venue);
    g_play.slotIndex = slot;
    TableSetup setup = TableSetupFromSettings();
    setup.ruleSet = rule;
    SavingView view(draws);
    TableViewSet(&view);
    GameStart(setup, nullptr);
    TableViewSet(nullptr);
    ASSERT_TRUE(view.saved()) << "slot " << slot;
}

// The two seed files, written by the settings code into `dir`.
std::vector<std::vector<uint8_t>> MakeSeeds(const std::string &dir) {
    SettingsSetDirectory(dir);
    SettingsDefault();
    EXPECT_EQ(SettingsSave(), 1);
    std::vector<std::vector<uint8_t>> seeds{ReadBytes(SettingsFilePath())};
    PlayAndSave(kRuleTaiwan, 1, 0, 23, 7);
    PlayAndSave(kRuleHongKong, 2, 3, 41, 8);
    PlayAndSave(kRuleTaiwan, 3, 7, 9, 9);
    seeds.push_back(ReadBytes(SettingsFilePath()));
    return seeds;
}

const char *const kSeedNames[] = {"default", "used_slots"};

} // namespace

TEST(SettingsFuzzSeeds, AreWholeSettingsFilesWithTheirSlots) {
    if (const char *w = std::getenv("MJ_WRITE_FUZZ_SEEDS"); w != nullptr && std::strcmp(w, "1") == 0) {
        TempDir dir;
        const auto seeds = MakeSeeds(dir.path());
        ASSERT_EQ(seeds.size(), 2u);
        for (size_t i = 0; i < seeds.size(); ++i)
            WriteBytes(SeedDir() + kSeedNames[i], seeds[i]);
    }
    for (const char *name : kSeedNames) {
        const std::vector<uint8_t> seed = ReadBytes(SeedDir() + name);
        ASSERT_EQ(seed.size(), kSettingsFileBytes) << name;
        static Settings loaded;
        std::memset(&loaded, 0, sizeof loaded);
        SettingsRecordDefault(loaded);
        ASSERT_TRUE(SettingsParse(seed.data(), seed.size(), loaded)) << name << ": no whole settings chunk";
        EXPECT_EQ(SettingsSerialize(loaded), seed) << name << ": not what the settings code writes";
        int used = 0;
        for (const SaveSlot &slot : loaded.saveSlot) {
            if (!SaveSlotUsed(slot.bytes)) continue;
            ++used;
            EXPECT_EQ(SaveSlotValidate(slot.bytes), nullptr) << name;
        }
        EXPECT_EQ(used, std::strcmp(name, "default") == 0 ? 0 : 3) << name;
    }
}
