// Action groups: the 128 loaded action files. An action file holds the sprites of one screen or one
// family of sprites: palettes, images and actions (animation scripts over those images). Loading one
// fills a group slot; its records live in the memory arena and go with the screen's save point, so a
// group is freed only as a slot (ActionGroupFree), never piece by piece.
//
// Action file (little-endian): "PCDATA01" and a 32-bit value, then chunks of an 8-byte tag, a 32-bit
// length and the body, until "FILE_END":
//   "BASEDATA"  palette, image and action counts (kept for the error message only)
//   "ACTINDEX"  16-bit id 0..1999, entered in the id table through which scripts start actions of
//               other groups
//   "PALETTE1"  256 RGB triples; entries 0 and 255 are exchanged after conversion
//   image chunks ("PCX_DATA", "PCX_LZSS", "PK0_LZSS", "BMP_DATA", "BMP_LZSS", "TGA_DATA", "TGA_LZSS")
//   "ACT_DATA"  kind, two values, step count, picture count (32-bit each) and a NUL-terminated name;
//               outside its length follow one sub-chunk per step (its 10-byte operations), then per
//               picture one sub-chunk with the picture record and one with data kept beside it
//   any other   skipped by its length
//
// The loader never reads or writes past the file or the records: a chunk or sub-chunk that reaches
// past the end of the file, a short read, more than 32 palettes, 2,048 images or 256 actions, an
// action with more than 256 steps or pictures, or a picture naming an image the file lacks, refuses
// the file with the "data is wrong" message that names the path and the BASEDATA counts.
#pragma once

#include <cstdint>

#include "engine/image.h"

constexpr int kActionGroupCount = 128;
constexpr int kActionGroupIds = 2000;
constexpr int kActionGroupPalettes = 32;
constexpr int kActionGroupImages = 2048;
constexpr int kActionGroupActions = 256;
constexpr int kActionSteps = 256;
constexpr int kActionPictures = 256;
constexpr int kActionOpBytes = 10;
constexpr int kActionFileChunks = 4096;

// One picture of an action: where the image's hot spot lies and how it is flagged.
struct ActionPicture {
    int16_t xOffset, yOffset; // hot spot: this point of the image lies at the action's position
    uint8_t flagA, flagB;     // merged into the draw flags
    uint16_t image;           // index into the group's images
    uint8_t value;
    uint32_t dataLength; // the body of the picture's second sub-chunk
    const uint8_t *data;
};

// One step of a script: its operation records, 10 bytes each (a partial trailing record is ignored).
struct ActionStepBlock {
    uint32_t length;
    const uint8_t *ops;
};

struct ActionRecord {
    uint32_t kind; // ActionGetType
    uint32_t value1, value2;
    int stepCount;
    int pictureCount;
    const char *name;
    ActionStepBlock *steps;  // stepCount of them
    ActionPicture *pictures; // pictureCount of them
};

struct ActionGroup {
    int used;
    int slot;
    int id; // -1 when the file has no "ACTINDEX"
    int paletteCount;
    Palette *palettes[kActionGroupPalettes];
    int imageCount;
    Image *images[kActionGroupImages];
    int actionCount;
    ActionRecord *actions[kActionGroupActions];
    int soundBase;
    int soundEnabled;
};

extern ActionGroup g_actionGroups[kActionGroupCount];
// Group named by each id, -1 for none. Two files with the same id: the later one is named; freeing
// either clears the entry.
extern int g_actionGroupIds[kActionGroupIds];

void ActionGroupInit();
int ActionGroupUse(); // fatal "資源不足(ActionGroupUse)" when none is free
int ActionGroupLoad(const char *path);
void ActionGroupFree(int group);
int ActionGroupTotalAction(int group);
ActionRecord *ActionGroupAction(int group, int n);
Image *ActionGroupImage(int group, int action, int picture);
Palette *ActionGroupPalette(int group, int n);
void ActionGroupSetSoundBase(int group, int index);
void ActionGroupSetSoundEnabled(int group, int flag);
// The group an id names, or -1 (also for ids outside 0..1999).
int ActionGroupById(int id);
// 1 when the handle names a loaded group.
int ActionGroupLoaded(int group);
