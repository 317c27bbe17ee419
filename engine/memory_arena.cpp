/*
 * Hands out memory from one block of kMemoryArenaSize bytes by moving g_memoryArena.offset
 * forward, with each start rounded up to 16 bytes. MemoryInit must succeed before anything is
 * allocated. Until then, or after MemoryRelease, every MemoryAlloc or MemoryPeek ends in a fatal
 * error. Save points keep an offset in one of kMemorySavePoints slots, and MemoryLoadPoint rolls
 * the offset back to it, which gives back everything taken since then at once.
 */
#include "engine/memory_arena.h"

#include <cstdlib>
#include <cstring>

#include "engine/fatal_error.h"
#include "platform/text/big5.h"

MemoryArena g_memoryArena;

namespace {
constexpr uint32_t kAlign = 16;

void *DefaultBlockSource(size_t alignment, size_t size) { return std::aligned_alloc(alignment, size); }
MemoryBlockSource s_blockSource = DefaultBlockSource;

// Rounds up to the next multiple of 16, so 17 becomes 32 while 32 stays 32.
uint32_t AlignUp(uint32_t v) { return (v + (kAlign - 1)) & ~(kAlign - 1); }

// The offset at which the next allocation starts, and a fatal error when n bytes from there do
// not fit. The shortfall is reported plus one, as the arena always has.
uint32_t CheckFits(uint32_t n) {
    uint32_t start = AlignUp(g_memoryArena.offset);
    uint64_t end = static_cast<uint64_t>(start) + n;
    if (g_memoryArena.block == nullptr || start > kMemoryArenaSize || end > kMemoryArenaSize) {
        // Without a block (start-up failed) the arena has no room at all.
        int64_t need = g_memoryArena.block == nullptr ? static_cast<int64_t>(n) + 1
                                                      : static_cast<int64_t>(end) - (kMemoryArenaSize - 1);
        // Example: with offset 0x23FFFF0 and n 32, end is 0x2400010 and need is 0x2400010 -
        // 0x23FFFFF = 17, which is the 16 missing bytes plus one. The clamp keeps the value within
        // the int that is printed.
        if (need > 0x7FFFFFFF) need = 0x7FFFFFFF;
        FatalError(mjtext::Big5("記憶體不足(還需 %d bytes)"), static_cast<int>(need));
    }
    return start;
}
} // namespace

int MemoryInit() {
    // Any earlier block is freed first, so a second MemoryInit starts with an empty arena. When
    // the source fails, the arena is left with no block.
    MemoryRelease();
    void *block = s_blockSource(kAlign, kMemoryArenaSize);
    if (block == nullptr) return 0;
    g_memoryArena.block = static_cast<uint8_t *>(block);
    g_memoryArena.offset = 0;
    for (auto &p : g_memoryArena.points)
        p = {0, 0};
    return 1;
}

void MemoryRelease() {
    std::free(g_memoryArena.block);
    g_memoryArena.block = nullptr;
    g_memoryArena.offset = 0;
    for (auto &p : g_memoryArena.points)
        p = {0, 0};
}

void *MemoryAlloc(uint32_t n) {
    uint32_t start = CheckFits(n);
    g_memoryArena.offset = start + n;
    return g_memoryArena.block + start;
}

// The offset does not move, so the next MemoryAlloc hands out these same bytes.
void *MemoryPeek(uint32_t n) { return g_memoryArena.block + CheckFits(n); }

int MemoryUse() {
    for (int i = 0; i < kMemorySavePoints; ++i) {
        if (!g_memoryArena.points[i].used) {
            g_memoryArena.points[i].used = 1;
            return i;
        }
    }
    FatalError("%s", mjtext::Big5("資源不足(MemoryUse)"));
}

void MemoryPointFree(int slot) {
    // Frees the slot but leaves the offset alone, unlike MemoryLoadPoint. A slot out of range is
    // ignored.
    if (slot >= 0 && slot < kMemorySavePoints) g_memoryArena.points[slot].used = 0;
}

int MemorySavePoint() {
    int slot = MemoryUse();
    g_memoryArena.points[slot].offset = g_memoryArena.offset;
    return slot;
}

void MemoryLoadPoint(int slot) {
    if (slot < 0 || slot >= kMemorySavePoints || !g_memoryArena.points[slot].used)
        FatalError("%s", mjtext::Big5("資源使用錯誤(MemoryLoadPoint)"));
    g_memoryArena.offset = g_memoryArena.points[slot].offset;
    g_memoryArena.points[slot].used = 0;
}

uint32_t MemoryUsed() { return g_memoryArena.offset; }

void MemorySetBlockSource(MemoryBlockSource source) { s_blockSource = source != nullptr ? source : DefaultBlockSource; }
