/*
 * Checks the engine's single memory arena through its free functions. The fixture installs a
 * fatal-error hook that throws, so each fatal message can be caught and compared as text. It
 * initialises the arena before every test and releases it after. Allocation takes contiguous space
 * in 16-byte steps, and a peek shows the next address without taking it. Save points record the
 * fill level so that a later load rolls back everything taken since. The tests also pin the exact
 * shortfall text, the slot rules for save points and the result when the block source supplies no
 * memory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/fatal_error.h"
#include "engine/memory_arena.h"
#include "engine_test_support.h"
#include "platform/text/big5.h"

namespace {
using enginetest::FatalBig5Of;

class MemoryArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFatalErrorHook(ThrowFatalError);
        ASSERT_EQ(MemoryInit(), 1);
    }
    void TearDown() override {
        MemoryRelease();
        SetFatalErrorHook(nullptr);
    }
    static std::string Shortfall(int n) {
        char buf[64];
        // The expected message is built from the Big5 form of the engine's format text, so it
        // matches the bytes the fatal hook receives.
        std::snprintf(buf, sizeof buf, mjtext::Big5("記憶體不足(還需 %d bytes)"), n);
        return buf;
    }
};

TEST_F(MemoryArenaTest, AllocationsAreAlignedAndContiguousOtherwise) {
    uint8_t *a = static_cast<uint8_t *>(MemoryAlloc(1));
    uint8_t *b = static_cast<uint8_t *>(MemoryAlloc(33));
    uint8_t *c = static_cast<uint8_t *>(MemoryAlloc(16));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    // Each size is rounded up to a multiple of 16: 1 takes 16, so b starts 16 after a, and 33
    // takes 48, so c starts 48 after b; the 80 used counts the rounded sizes.
    EXPECT_EQ(b - a, 16);
    EXPECT_EQ(c - b, 48);
    EXPECT_EQ(MemoryUsed(), 16u + 48u + 16u);
}

TEST_F(MemoryArenaTest, PeekThenAllocGivesTheSameAddress) {
    MemoryAlloc(5);
    void *scratch = MemoryPeek(100);
    EXPECT_EQ(MemoryUsed(), 5u);
    EXPECT_EQ(MemoryAlloc(100), scratch);
}

TEST_F(MemoryArenaTest, ExactEndFitsAndOvershootReportsShortfallPlusOne) {
    MemoryAlloc(16);
    EXPECT_NE(MemoryAlloc(kMemoryArenaSize - 16), nullptr); // ends exactly at the end
    EXPECT_EQ(MemoryUsed(), kMemoryArenaSize);
    // With the arena exactly full, a 1-byte request is short by 1, and the report adds one, giving
    // 2.
    EXPECT_EQ(FatalBig5Of([] { MemoryAlloc(1); }), Shortfall(2));
    MemoryRelease();
    ASSERT_EQ(MemoryInit(), 1);
    struct Case {
        uint32_t n;
        int reported;
    } cases[] = {{kMemoryArenaSize + 1, 2}, {kMemoryArenaSize + 100, 101}, {0xFFFFFFFFu, 0x7FFFFFFF}};
    for (const Case &c : cases) {
        EXPECT_EQ(FatalBig5Of([&] { MemoryAlloc(c.n); }), Shortfall(c.reported)) << c.n;
        // Peek checks for room the same way as alloc, so an oversize peek fails with the same
        // text.
        EXPECT_EQ(FatalBig5Of([&] { MemoryPeek(c.n); }), Shortfall(c.reported)) << c.n;
    }
    EXPECT_EQ(MemoryUsed(), 0u); // a refused allocation takes nothing
}

TEST_F(MemoryArenaTest, SavePointsNestAndRestore) {
    MemoryAlloc(100);
    int outer = MemorySavePoint();
    MemoryAlloc(1000);
    int inner = MemorySavePoint();
    EXPECT_NE(inner, outer);
    MemoryAlloc(5000);
    // Loading the inner point drops the 5000-byte block and frees that slot, so the next save
    // point can take it again.
    MemoryLoadPoint(inner);
    EXPECT_EQ(MemoryUsed(), 112u + 1000u); // the second block starts aligned at 112
    MemoryAlloc(7);
    // Returning to the outer point frees what a nested screen left behind without loading its own.
    int forgotten = MemorySavePoint();
    // Here forgotten took the slot inner had just freed, the lowest free one; loading outer rolls
    // the fill level back past it anyway.
    MemoryLoadPoint(outer);
    EXPECT_EQ(MemoryUsed(), 100u);
    EXPECT_EQ(g_memoryArena.points[forgotten].used, 1); // still marked until loaded itself
    EXPECT_EQ(MemorySavePoint(), outer);                // lowest free slot again
}

TEST_F(MemoryArenaTest, SavePointErrors) {
    for (int i = 0; i < kMemorySavePoints; ++i)
        EXPECT_EQ(MemorySavePoint(), i);
    // With no slot free, MemoryUse fails with the shortage message instead of returning a slot.
    EXPECT_EQ(FatalBig5Of([] { MemoryUse(); }), mjtext::Big5("資源不足(MemoryUse)"));
    MemoryLoadPoint(3);
    const std::string bad = mjtext::Big5("資源使用錯誤(MemoryLoadPoint)");
    EXPECT_EQ(FatalBig5Of([] { MemoryLoadPoint(3); }), bad); // already loaded
    EXPECT_EQ(FatalBig5Of([] { MemoryLoadPoint(-1); }), bad);
    EXPECT_EQ(FatalBig5Of([] { MemoryLoadPoint(kMemorySavePoints); }), bad);
    // Freeing a slot without loading it leaves it as unloadable as a slot that was already loaded.
    MemoryPointFree(4);
    EXPECT_EQ(FatalBig5Of([] { MemoryLoadPoint(4); }), bad);
    MemoryPointFree(99); // ignored
}

// A block source that refuses every request by returning null.
void *NoBlock(size_t, size_t) { return nullptr; }

TEST_F(MemoryArenaTest, InitReportsARefusedBlock) {
    MemoryRelease();
    MemorySetBlockSource(NoBlock);
    // A refused block makes MemoryInit report 0 rather than failing fatally.
    EXPECT_EQ(MemoryInit(), 0);
    MemorySetBlockSource(nullptr);
    // Without a block nothing fits: the whole request is short.
    EXPECT_EQ(FatalBig5Of([] { MemoryAlloc(10); }), Shortfall(11));
    // Initialising again after the source is reset gives TearDown a real block to release.
    ASSERT_EQ(MemoryInit(), 1);
}
} // namespace
