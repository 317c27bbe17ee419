// The memory arena: one 36 MiB block handed out by moving an offset forward, with 16 save points.
// Screens take a save point on entry and load it on exit, so what a screen loads lives exactly as
// long as the screen. Allocations are aligned to 16 bytes so that any record may live in the arena.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kMemoryArenaSize = 0x2400000; // 37,748,736 bytes
constexpr int kMemorySavePoints = 16;

struct MemoryArena {
    uint8_t *block;
    uint32_t offset;
    struct {
        int used;
        uint32_t offset;
    } points[kMemorySavePoints];
};

extern MemoryArena g_memoryArena;

int MemoryInit(); // 1 on success, 0 when the block cannot be had
void MemoryRelease();
void *MemoryAlloc(uint32_t n); // fatal "記憶體不足(還需 %d bytes)" when the arena is exhausted
void *MemoryPeek(uint32_t n);  // same test; returns the free space without taking it (scratch)
int MemoryUse();               // lowest free save-point slot, marked used
void MemoryPointFree(int slot);
int MemorySavePoint();          // MemoryUse + record the current offset
void MemoryLoadPoint(int slot); // back to the slot's offset; the slot becomes free
uint32_t MemoryUsed();          // bytes handed out (the offset)

// Where MemoryInit takes the block from (aligned_alloc unless set). Tests make start-up fail with a
// source that returns null; nullptr restores the default.
using MemoryBlockSource = void *(*)(size_t alignment, size_t size);
void MemorySetBlockSource(MemoryBlockSource source);
