// Completeness of the generated data set: every file of the game directory (but those the game writes
// itself) is loaded through the game's own loaders (none may end in a fatal error, none may be a file nothing reads),
// and every file of the manifest is there with the actions, pictures, palettes, sounds and sizes the game uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/action_group.h"
#include "engine/display.h"
#include "engine/fatal_error.h"
#include "engine/flc_player.h"
#include "engine/font.h"
#include "engine/image.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "frontend/common_assets.h"
#include "frontend/settings_file.h"
#include "platform/sound.h"
#include "platform/text/big5.h"
#include "platform/text_surface.h"
#include "tools/assetgen/data_set_manifest.h"

namespace {

namespace fs = std::filesystem;
using assetgen::DataKind;

// Directory the data set is built into; the trailing slash lets relative names, including
// backslashed manifest paths, be appended directly.
const std::string kGame = std::string(MJ_BINARY_DIR) + "/game/";

// Returns up to n leading bytes; for a shorter file the string is cut to what was read, so a
// 3-byte file gives 3 bytes and never equals an 8-byte magic.
std::string Head(const fs::path &path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

// Reads a whole file, opened the way the game opens its data files; false when it cannot be opened.
bool ReadGameFile(const std::string &path, std::string *bytes) {
    // Appends to `bytes` rather than replacing it, reading 64 KiB at a time until fread returns 0.
    std::FILE *f = DataFileOpen(path.c_str());
    if (f == nullptr) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes->append(buffer, n);
    std::fclose(f);
    return true;
}

std::string Lower(std::string s) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// What a file is, by its first bytes and then its name; false for a file nothing in the game reads.
bool KindOf(const fs::path &path, DataKind *kind) {
    // Magic bytes are tested before the extension, so a file carrying a known header is classed by
    // that header whatever its name; only pictures and fonts are recognised by name.
    const std::string head = Head(path, 8);
    const std::string name = Lower(path.filename().string()), ext = Lower(path.extension().string());
    if (head == "PCDATA01")
        *kind = DataKind::kActionFile;
    else if (head == "HOVROM01")
        *kind = DataKind::kSoundArchive;
    else if (head == "MJFACE16")
        *kind = DataKind::kFace;
    else if (head.compare(0, 4, "RIFF") == 0)
        *kind = DataKind::kWave;
    else if (head.size() >= 6 && (head[4] == '\x11' || head[4] == '\x12') && head[5] == '\xAF')
        *kind = DataKind::kFilm;
    else if (ext == ".pcx" || ext == ".bmp" || ext == ".tga")
        *kind = DataKind::kPicture;
    else if (name.rfind("font_", 0) == 0 && name.find("24.rom") != std::string::npos)
        *kind = DataKind::kFont;
    else
        return false;
    return true;
}

// Each test runs with sound on a virtual backend, one shared memory arena, and fatal errors turned
// into exceptions that Load catches.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the stamp the build step has not produced the data set, so the test is skipped
        // rather than failed.
        if (!fs::exists(kGame + ".stamp")) GTEST_SKIP() << "the data set is made by the gamedata build step";
        plat::AudioSetBackend(plat::AudioBackend::Virtual);
        ASSERT_EQ(SoundInit(nullptr), 1);
        if (g_memoryArena.block == nullptr) {
            // The arena is set up once per process and then reused by every test, which rewind it
            // by offset.
            ASSERT_EQ(MemoryInit(), 1);
        }
        ActionGroupInit();
        DisplayInit();
        // Makes a fatal error throw FatalErrorCaught instead of ending the process, so one bad
        // file shows up as a message.
        SetFatalErrorHook(ThrowFatalError);
    }
    void TearDown() override {
        // Undoes SetUp in reverse order so later tests see the default hook and backend.
        SetFatalErrorHook(nullptr);
        SoundShutdown();
        plat::AudioSetBackend(plat::AudioBackend::Auto);
    }

    // Loads one file of the given kind; the message of a fatal error, or "" when it loaded.
    // `count` receives the actions, sounds or bytes it has.
    std::string Load(const std::string &path, DataKind kind, int *count, int *palettes) {
        // The arena offset and sound count from before the load let the call measure what it added
        // and rewind afterwards.
        const uint32_t mark = g_memoryArena.offset;
        const int sounds = SoundCount();
        *count = *palettes = 0;
        std::string message;
        try {
            switch (kind) {
            case DataKind::kActionFile: {
                const int g = ActionGroupLoad(path.c_str());
                *count = ActionGroupTotalAction(g);
                *palettes = g_actionGroups[g].paletteCount;
                lastGroup_ = g;
                break;
            }
            case DataKind::kSoundArchive:
                if (SoundLoadArchive(path.c_str()) < 0) message = "not a sound archive";
                *count = SoundCount() - sounds;
                break;
            case DataKind::kWave:
                // A usable wave gets the next free index and adds exactly one sound.
                if (SoundLoadWav(path.c_str()) != sounds || SoundCount() != sounds + 1) message = "not a usable wave";
                *count = 1;
                break;
            case DataKind::kFont:
                if (std::FILE *f = DataFileOpen(path.c_str())) {
                    std::fseek(f, 0, SEEK_END);
                    *count = static_cast<int>(std::ftell(f));
                    std::fclose(f);
                }
                if (FontLoadFrom(kGame) != 1) message = "the fonts do not load";
                break;
            case DataKind::kFace: {
                std::string bytes;
                // The return value is ignored; an unopenable file leaves `bytes` empty and SetFace
                // then decides.
                ReadGameFile(path, &bytes);
                plat::TextSurface surface;
                if (!surface.SetFace(bytes)) message = "not a face";
                break;
            }
            case DataKind::kFilm: {
                const int flc = FlcUse();
                // A film passes when opening it raises no fatal error.
                FlcInitFile(flc, path.c_str(), 0);
                FlcFree(flc);
                break;
            }
            case DataKind::kPicture: {
                const std::string ext = Lower(fs::path(path).extension().string());
                const Image *image = ext == ".pcx"   ? PcxLoad(path.c_str(), 1)
                                     : ext == ".bmp" ? BmpLoad(path.c_str())
                                                     : TgaLoad(path.c_str());
                if (image == nullptr || image->width < 1) message = "no picture";
                break;
            }
            }
        } catch (const FatalErrorCaught &e) {
            message = mjtext::Big5ToUtf8(e.message);
        }
        // An action group stays in the arena so the caller can inspect it through lastGroup_; the
        // caller then frees it and rewinds.
        if (kind != DataKind::kActionFile) g_memoryArena.offset = mark;
        return message;
    }
    // Index of the group the last action-file load produced, -1 when none is held.
    int lastGroup_ = -1;
};

TEST_F(DataSetTest, EveryFileLoadsThroughTheGamesLoaders) {
    int files = 0;
    for (const auto &entry : fs::recursive_directory_iterator(kGame)) {
        if (!entry.is_regular_file() || entry.path().filename() == ".stamp") continue;
        const std::string relative = fs::relative(entry.path(), kGame).string();
        // What the game itself writes there when it runs: the settings file and the statistics share.
        if (Lower(relative).rfind(Lower(kSettingsFileName), 0) == 0 || relative.rfind("share/", 0) == 0) continue;
        SCOPED_TRACE(relative);
        DataKind kind{};
        // An unknown file stops the whole test, since its loader cannot be chosen.
        ASSERT_TRUE(KindOf(entry.path(), &kind)) << "no loader of the game reads this file";
        int count, palettes;
        const uint32_t mark = g_memoryArena.offset;
        EXPECT_EQ(Load(entry.path().string(), kind, &count, &palettes), "");
        if (kind == DataKind::kActionFile && lastGroup_ >= 0) {
            ActionGroupFree(lastGroup_);
            lastGroup_ = -1;
        }
        // Rewinding here also releases what a failed action-file load left behind.
        g_memoryArena.offset = mark;
        ++files;
    }
    // At least one file per manifest entry; extra files are allowed.
    EXPECT_GE(files, static_cast<int>(std::size(assetgen::kDataSet)));
}

TEST_F(DataSetTest, EveryFileOfTheManifestHasWhatTheGameUses) {
    for (const assetgen::DataFile &f : assetgen::kDataSet) {
        SCOPED_TRACE(f.path);
        const std::string path = kGame + f.path; // opened the way the game names it, backslashes and all
        std::FILE *probe = DataFileOpen(path.c_str());
        ASSERT_NE(probe, nullptr) << "missing";
        std::fclose(probe);
        int count, palettes;
        const uint32_t mark = g_memoryArena.offset;
        // A failed load stops the test, because the checks below read the loaded group.
        ASSERT_EQ(Load(path, f.kind, &count, &palettes), "");
        switch (f.kind) {
        case DataKind::kActionFile:
            // Manifest figures are minimums for action files: more actions or palettes still pass.
            EXPECT_GE(count, f.count);
            EXPECT_GE(palettes, f.palettes);
            for (int i = 0; i < f.actionCount; ++i) {
                const int n = f.actions[i].number;
                // Checked before dereferencing the action, which must lie inside the group.
                ASSERT_LT(n, count);
                EXPECT_GE(ActionGroupAction(lastGroup_, n)->pictureCount, f.actions[i].pictures) << "action " << n;
            }
            ActionGroupFree(lastGroup_);
            break;
        case DataKind::kSoundArchive:
        case DataKind::kFont:
            // Sound archives and fonts must match exactly: sounds added, or font bytes.
            EXPECT_EQ(count, f.count);
            break;
        default:
            break;
        }
        g_memoryArena.offset = mark;
    }
}

TEST_F(DataSetTest, FaceAndFontsDrawChineseText) {
    // The text surface's face: two characters and two letters, lit within the 16-pixel rows.
    std::string bytes;
    ASSERT_TRUE(ReadGameFile(kGame + "system\\face16.rom", &bytes));
    plat::TextSurface surface;
    ASSERT_TRUE(surface.SetFace(bytes));
    surface.Fill(0);
    surface.SetTextColour(0xFFFFFF);
    const char *text = mjtext::Big5("麻將Ab");
    // The drawn width is 48: two double-byte characters of 16 pixels and two letters of 8.
    EXPECT_EQ(surface.DrawText(0, 0, text, std::strlen(text)), 16 + 16 + 8 + 8);
    int lit[4] = {0, 0, 0, 0}, below = 0;
    for (int y = 0; y < plat::kTextSurfaceHeight; ++y)
        for (int x = 0; x < 48; ++x) {
            if (surface.GetPixel(x, y) == 0) continue;
            if (y >= 16)
                ++below;
            else
                ++lit[x < 16 ? 0 : x < 32 ? 1 : x < 40 ? 2 : 3];
        }
    EXPECT_GT(lit[0], 40);
    EXPECT_GT(lit[1], 40);
    EXPECT_GT(lit[2], 8);
    EXPECT_GT(lit[3], 8);
    // Nothing may be lit on row 16 or below, keeping the face within its 16-pixel rows.
    EXPECT_EQ(below, 0);
    // The 24-pixel fonts: the same characters have glyphs, different from each other.
    ASSERT_EQ(FontLoadFrom(kGame), 1);
    // Copies 24 × 24 bytes out of the font's glyph buffer into a vector so that glyphs can be
    // compared; the width is not used.
    auto glyph = [](const char *big5) {
        int width = 0;
        FontGlyph(static_cast<uint8_t>(big5[0]), static_cast<uint8_t>(big5[1]), &width);
        return std::vector<uint8_t>(FontGlyphBuffer(), FontGlyphBuffer() + 24 * 24);
    };
    const auto ma = glyph(mjtext::Big5("麻")), jiang = glyph(mjtext::Big5("將")), comma = glyph(mjtext::Big5("，"));
    // Lit pixels are counted as bytes equal to 0x80; a full-width comma needs far fewer than a
    // character.
    EXPECT_GT(std::count(ma.begin(), ma.end(), 0x80), 60);
    EXPECT_GT(std::count(comma.begin(), comma.end(), 0x80), 3);
    EXPECT_NE(ma, jiang);
    FontFree();
}

TEST_F(DataSetTest, CommonAssetsFillEveryGlyphTable) {
    CommonAssetsLoad(kGame);
    ASSERT_GE(g_commonAssets.actionGroup, 0);
    for (int t = 0; t < kGlyphTables; ++t) {
        // Each table must have its expected count, and every entry must be the very image the
        // loaded group holds for that table's action and index.
        EXPECT_EQ(g_commonAssets.glyphs[t].count, kGlyphTableCount[t]) << t;
        for (int i = 0; i < g_commonAssets.glyphs[t].count; ++i)
            EXPECT_EQ(g_commonAssets.glyphs[t].picture[i],
                      ActionGroupImage(g_commonAssets.actionGroup, kGlyphTableAction[t], i));
    }
    CommonAssetsFree();
    // Freeing resets the group index to -1 and leaves group slot 0 unloaded.
    EXPECT_EQ(g_commonAssets.actionGroup, -1);
    EXPECT_EQ(ActionGroupLoaded(0), 0);
}

} // namespace
