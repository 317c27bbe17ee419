#include "frontend/common_assets.h"

#include <cstdio>

#include "engine/action_group.h"
#include "engine/common_sound.h"
#include "engine/image.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/sprite_effect.h"

CommonAssets g_commonAssets = {-1, -1, {}, -1, -1};

namespace {

// Loads the common action group and fills each glyph table with its action's pictures. A file that is
// there but damaged ends the program through the loader's own message; a missing one leaves the group
// unloaded (handle -1, every table empty), like a missing sound bank, so that the flow can still run
// and every number display draws nothing.
void CommonActionGroupLoad(const std::string &path) {
    g_commonAssets.actionGroup = -1;
    for (GlyphTable &table : g_commonAssets.glyphs)
        table = GlyphTable{};
    std::FILE *probe = DataFileOpen(path.c_str());
    if (probe == nullptr) {
        std::fprintf(stderr, "common assets: %s is missing; the common sprites stay unloaded\n", path.c_str());
        return;
    }
    std::fclose(probe);
    const int group = ActionGroupLoad(path.c_str());
    g_commonAssets.actionGroup = group;
    for (int t = 0; t < kGlyphTables; ++t) {
        GlyphTable &table = g_commonAssets.glyphs[t];
        const int action = kGlyphTableAction[t];
        // A table takes the pictures its action has, up to the table's size.
        const int have = action < ActionGroupTotalAction(group) ? ActionGroupAction(group, action)->pictureCount : 0;
        table.count = have < kGlyphTableCount[t] ? have : kGlyphTableCount[t];
        for (int i = 0; i < table.count; ++i)
            table.picture[i] = ActionGroupImage(group, action, i);
    }
}

void CommonActionGroupFree() {
    if (ActionGroupLoaded(g_commonAssets.actionGroup)) ActionGroupFree(g_commonAssets.actionGroup);
    g_commonAssets.actionGroup = -1;
    for (GlyphTable &table : g_commonAssets.glyphs)
        table = GlyphTable{};
}

} // namespace

void CommonAssetsLoad(const std::string &baseDir) {
    g_commonAssets.memorySavePoint = MemorySavePoint();
    g_commonAssets.soundMark = SoundMark();
    g_commonAssets.soundBase = SoundLoadArchive((baseDir + kCommonSoundFile).c_str());
    CommonSoundSetBase(g_commonAssets.soundBase);
    CommonActionGroupLoad(baseDir + kCommonActionFile);
    SpriteEffectUseGroup(g_commonAssets.actionGroup);
}

void CommonAssetsFree() {
    CommonActionGroupFree();
    SpriteEffectUseGroup(-1);
    MemoryLoadPoint(g_commonAssets.memorySavePoint);
    g_commonAssets.memorySavePoint = -1;
    CommonSoundSetBase(-1);
    SoundRelease(g_commonAssets.soundMark);
    g_commonAssets.soundMark = -1;
    g_commonAssets.soundBase = -1;
}
