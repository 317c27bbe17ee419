#include "frontend/common_assets.h"

#include "engine/common_sound.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"

CommonAssets g_commonAssets = {-1, -1, {}, -1, -1};

namespace {

// The action-file loader is not there yet: the group stays unloaded and every table empty. Once it is,
// this loads `path` with ActionGroupLoad and fills table t with ActionGroupImage(group,
// kGlyphTableAction[t], picture) for picture 0 .. kGlyphTableCount[t] - 1.
void CommonActionGroupLoad(const std::string & /*path*/) {
    g_commonAssets.actionGroup = -1;
    for (GlyphTable &table : g_commonAssets.glyphs)
        table = GlyphTable{};
}

void CommonActionGroupFree() {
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
}

void CommonAssetsFree() {
    CommonActionGroupFree();
    MemoryLoadPoint(g_commonAssets.memorySavePoint);
    g_commonAssets.memorySavePoint = -1;
    CommonSoundSetBase(-1);
    SoundRelease(g_commonAssets.soundMark);
    g_commonAssets.soundMark = -1;
    g_commonAssets.soundBase = -1;
}
