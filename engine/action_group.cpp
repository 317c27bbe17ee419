/*
 * Loads action files into the fixed pool of group slots and answers lookups on the loaded groups.
 * ActionGroupLoad opens the file, checks its magic and only then takes a slot through
 * ActionGroupUse. It then walks the chunks, filling palettes, images and action records from the
 * memory arena. A Loader carries the file, its size and the slot through every read. Any bad chunk
 * goes through Loader::Refuse, which gives the slot and its id entry back before the fatal error.
 * The lookup functions end the program on a bad handle or index; the sound setters,
 * ActionGroupById and ActionGroupLoaded do not.
 */
#include "engine/action_group.h"

#include <cstring>

#include "engine/fatal_error.h"
#include "engine/image_codec.h"
#include "engine/memory_arena.h"
#include "platform/text/big5.h"

ActionGroup g_actionGroups[kActionGroupCount];
int g_actionGroupIds[kActionGroupIds];

namespace {

bool TagIs(const uint8_t *tag, const char *name) { return std::memcmp(tag, name, 8) == 0; }

// Reading one action file: the file, its size and the counts its BASEDATA gave for the message.
struct Loader {
    std::FILE *file;
    const char *path;
    long size;
    // -1 until ActionGroupLoad has taken a slot, so a refusal before that point has no slot to
    // give back.
    int handle = -1;
    uint32_t baseCounts[3] = {0, 0, 0};

    // The file is refused whole: the slot it had taken is given back before the fatal error.
    void Release() {
        if (file != nullptr) std::fclose(file);
        file = nullptr;
        if (handle >= 0) {
            ActionGroup &g = g_actionGroups[handle];
            // The id entry is cleared only while it still names this slot; a later file that took
            // the same id keeps its entry.
            if (g.id >= 0 && g_actionGroupIds[g.id] == handle) g_actionGroupIds[g.id] = -1;
            g.used = 0;
            g.soundEnabled = 0;
        }
    }
    [[noreturn]] void Refuse() {
        Release();
        FatalError(mjtext::Big5("%s 資料有誤,pal:%d,image:%d,action:%d"), path, static_cast<int>(baseCounts[0]),
                   static_cast<int>(baseCounts[1]), static_cast<int>(baseCounts[2]));
    }
    // Bytes left from the current position; Header measures chunk lengths against this.
    long Remaining() { return size - std::ftell(file); }
    void Read(void *to, uint32_t n) {
        if (n > 0 && std::fread(to, 1, n, file) != n) Refuse();
    }
    // Tag and length of a chunk or sub-chunk; the body must lie inside the file.
    uint32_t Header(uint8_t *tag) {
        uint8_t h[12];
        Read(h, 12);
        std::memcpy(tag, h, 8);
        uint32_t length = imgcodec::U32(h + 8);
        // The comparison is made in 64 bits so no 32-bit length can wrap. With 10 bytes left, a
        // length of 20 refuses the file. Because of this check, Skip and Body never run past the
        // end.
        if (length > static_cast<uint64_t>(Remaining())) Refuse();
        return length;
    }
    uint8_t *Body(uint32_t length) {
        // A zero-length body still gets a one-byte block, so callers always hold a pointer; Read
        // then reads nothing.
        auto *body = static_cast<uint8_t *>(MemoryAlloc(length == 0 ? 1 : length));
        Read(body, length);
        return body;
    }
    void Skip(uint32_t length) { std::fseek(file, static_cast<long>(length), SEEK_CUR); }
};

using ImageReader = Image *(*)(std::FILE *, uint32_t);

// The reader of an image chunk's tag; null when the tag is not an image kind.
ImageReader ImageReaderFor(const uint8_t *tag) {
    // Each tag is compared over all 8 bytes, so the match must be exact.
    static const struct {
        const char *tag;
        ImageReader read;
    } kReaders[] = {
        {"PCX_DATA", PcxDataRead}, {"PCX_LZSS", PcxLzssRead}, {"PK0_LZSS", Pk0LzssRead}, {"BMP_DATA", BmpDataRead},
        {"BMP_LZSS", BmpLzssRead}, {"TGA_DATA", TgaDataRead}, {"TGA_LZSS", TgaLzssRead},
    };
    for (const auto &r : kReaders) {
        if (TagIs(tag, r.tag)) return r.read;
    }
    return nullptr;
}

void ReadAction(Loader &in, ActionGroup &g, uint32_t length) {
    // The first 20 bytes hold the five 32-bit fields, so a shorter body is refused. The action
    // limit is checked before anything is allocated.
    if (g.actionCount >= kActionGroupActions || length < 20) in.Refuse();
    uint8_t *header = in.Body(length);
    auto *record = static_cast<ActionRecord *>(MemoryAlloc(sizeof(ActionRecord)));
    record->kind = imgcodec::U32(header);
    record->value1 = imgcodec::U32(header + 4);
    record->value2 = imgcodec::U32(header + 8);
    uint32_t steps = imgcodec::U32(header + 12), pictures = imgcodec::U32(header + 16);
    if (steps > kActionSteps || pictures > kActionPictures) in.Refuse();
    record->stepCount = static_cast<int>(steps);
    record->pictureCount = static_cast<int>(pictures);
    // The name ends at its NUL or, lacking one, at the end of the chunk.
    uint32_t nameLength = 0;
    // The bound on the chunk length keeps a name without a NUL from reading past the body.
    while (20 + nameLength < length && header[20 + nameLength] != 0)
        ++nameLength;
    auto *name = static_cast<char *>(MemoryAlloc(nameLength + 1));
    std::memcpy(name, header + 20, nameLength);
    name[nameLength] = '\0';
    record->name = name;
    // At least one element is allocated, so a script with no steps or pictures still gets a
    // pointer.
    record->steps = static_cast<ActionStepBlock *>(MemoryAlloc(sizeof(ActionStepBlock) * (steps ? steps : 1)));
    record->pictures = static_cast<ActionPicture *>(MemoryAlloc(sizeof(ActionPicture) * (pictures ? pictures : 1)));
    uint8_t tag[8];
    // The sub-chunks follow the ACT_DATA body in the file. Their tags are read but not checked,
    // and Header still bounds each length.
    for (uint32_t s = 0; s < steps; ++s) {
        uint32_t n = in.Header(tag);
        record->steps[s].length = n;
        record->steps[s].ops = in.Body(n);
    }
    for (uint32_t p = 0; p < pictures; ++p) {
        uint32_t n = in.Header(tag);
        uint8_t fields[9] = {};
        uint8_t *body = in.Body(n);
        // A shorter record leaves the missing fields at zero. For example, a 6-byte body gives
        // image 0 and value 0.
        std::memcpy(fields, body, n < 9 ? n : 9);
        ActionPicture &pic = record->pictures[p];
        pic.xOffset = static_cast<int16_t>(fields[0] | fields[1] << 8);
        pic.yOffset = static_cast<int16_t>(fields[2] | fields[3] << 8);
        pic.flagA = fields[4];
        pic.flagB = fields[5];
        pic.image = static_cast<uint16_t>(fields[6] | fields[7] << 8);
        pic.value = fields[8];
        n = in.Header(tag);
        pic.dataLength = n;
        pic.data = in.Body(n);
    }
    // The record is entered only after all its sub-chunks were read, so a refusal leaves the
    // action count unchanged.
    g.actions[g.actionCount++] = record;
}

[[noreturn]] void BadHandle(const char *operation) { FatalError(mjtext::Big5("資源使用錯誤(%s)"), operation); }

bool Valid(int group) { return group >= 0 && group < kActionGroupCount; }

} // namespace

void ActionGroupInit() {
    for (int i = 0; i < kActionGroupCount; ++i) {
        g_actionGroups[i].used = 0;
        g_actionGroups[i].soundEnabled = 0;
        g_actionGroups[i].slot = i;
    }
    for (int &id : g_actionGroupIds)
        id = -1;
}

int ActionGroupUse() {
    for (int i = 0; i < kActionGroupCount; ++i) {
        ActionGroup &g = g_actionGroups[i];
        if (!g.used) {
            g.used = 1;
            g.soundEnabled = 1;
            g.slot = i;
            g.id = -1;
            // The counts are reset on every claim, so nothing from a slot's earlier load is seen
            // again; the id stays -1 until an ACTINDEX chunk arrives.
            g.paletteCount = g.imageCount = g.actionCount = 0;
            g.soundBase = 0;
            return i;
        }
    }
    FatalError("%s", mjtext::Big5("資源不足(ActionGroupUse)"));
}

int ActionGroupLoad(const char *path) {
    std::FILE *file = DataFileOpen(path);
    if (file == nullptr) FatalError(mjtext::Big5("找不到動作檔案 %s"), path);
    Loader in{file, path, 0};
    std::fseek(file, 0, SEEK_END);
    in.size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    uint8_t magic[12];
    // Only the first 8 bytes are checked; the 32-bit value after them is skipped. The slot is not
    // taken yet, so closing the file is all the cleanup needed.
    if (std::fread(magic, 1, 12, file) != 12 || !TagIs(magic, "PCDATA01")) {
        std::fclose(file);
        FatalError(mjtext::Big5("檔案 %s 不是PC動作檔案"), path);
    }
    int handle = ActionGroupUse();
    in.handle = handle;
    ActionGroup &g = g_actionGroups[handle];
    uint8_t tag[8];
    // The chunk bound keeps a file that never reaches FILE_END from looping without end; going
    // past it refuses the file.
    for (int chunk = 0; chunk < kActionFileChunks; ++chunk) {
        uint32_t length = in.Header(tag);
        if (TagIs(tag, "FILE_END")) {
            std::fclose(file);
            // Setting the file to null keeps Refuse from closing the file a second time.
            in.file = nullptr;
            // Every picture must name an image the file holds.
            for (int a = 0; a < g.actionCount; ++a) {
                const ActionRecord *r = g.actions[a];
                for (int p = 0; p < r->pictureCount; ++p) {
                    // This check waits for FILE_END because image chunks may come after the
                    // actions that name them.
                    if (r->pictures[p].image >= g.imageCount) in.Refuse();
                }
            }
            return handle;
        }
        if (TagIs(tag, "BASEDATA")) {
            uint8_t body[12] = {};
            in.Read(body, length < 12 ? length : 12);
            if (length > 12) in.Skip(length - 12);
            for (int i = 0; i < 3; ++i)
                in.baseCounts[i] = imgcodec::U32(body + 4 * i);
        } else if (TagIs(tag, "ACTINDEX")) {
            uint8_t body[2] = {};
            if (length < 2) in.Refuse();
            in.Read(body, 2);
            in.Skip(length - 2);
            // The id is built from two unsigned bytes, so it is never negative and only the upper
            // bound needs checking.
            int id = body[0] | body[1] << 8;
            if (id >= kActionGroupIds) {
                // An id out of range gets its own message, but the slot is given back first, just
                // as in Refuse.
                in.Release();
                FatalError(mjtext::Big5("動作檔案 %s 編號超過限制了"), path);
            }
            g.id = id;
            g_actionGroupIds[id] = handle;
        } else if (TagIs(tag, "PALETTE1")) {
            if (g.paletteCount >= kActionGroupPalettes || length < 768) in.Refuse();
            uint8_t rgb[768];
            in.Read(rgb, 768);
            in.Skip(length - 768);
            auto *pal = static_cast<Palette *>(MemoryAlloc(sizeof(Palette)));
            for (int i = 0; i < 256; ++i)
                pal->entry[i] = RgbColour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
            Colour first = pal->entry[0];
            pal->entry[0] = pal->entry[255];
            pal->entry[255] = first;
            g.palettes[g.paletteCount++] = pal;
        } else if (ImageReader read = ImageReaderFor(tag)) {
            if (g.imageCount >= kActionGroupImages) in.Refuse();
            long start = std::ftell(file);
            Image *image = read(file, length);
            // Whatever the reader took, the next chunk starts after the body.
            std::fseek(file, start + static_cast<long>(length), SEEK_SET);
            g.images[g.imageCount++] = image;
        } else if (TagIs(tag, "ACT_DATA")) {
            ReadAction(in, g, length);
        } else {
            in.Skip(length);
        }
    }
    in.Refuse();
}

void ActionGroupFree(int group) {
    if (!Valid(group) || !g_actionGroups[group].used) BadHandle("ActionGroupFree");
    ActionGroup &g = g_actionGroups[group];
    g.used = 0;
    g.soundEnabled = 0;
    // The arena records stay allocated; only the slot and its id entry are released.
    if (g.id >= 0 && g.id < kActionGroupIds) g_actionGroupIds[g.id] = -1;
}

int ActionGroupTotalAction(int group) {
    if (!Valid(group) || !g_actionGroups[group].used) BadHandle("ActionGroupTotalAction");
    return g_actionGroups[group].actionCount;
}

ActionRecord *ActionGroupAction(int group, int n) {
    if (!Valid(group) || !g_actionGroups[group].used || n < 0 || n >= g_actionGroups[group].actionCount)
        BadHandle("ActionGroupAction");
    return g_actionGroups[group].actions[n];
}

Image *ActionGroupImage(int group, int action, int picture) {
    if (!Valid(group) || !g_actionGroups[group].used)
        FatalError("%s", mjtext::Big5("ActionGroup未載入(ActionGroupImage)"));
    const ActionGroup &g = g_actionGroups[group];
    if (action < 0 || action >= g.actionCount) FatalError("%s", mjtext::Big5("動作編號超過總數(ActionGroupImage)"));
    const ActionRecord *r = g.actions[action];
    if (picture < 0 || picture >= r->pictureCount)
        FatalError("%s", mjtext::Big5("picture編號超過總數(ActionGroupImage)"));
    return g.images[r->pictures[picture].image];
}

Palette *ActionGroupPalette(int group, int n) {
    if (!Valid(group) || !g_actionGroups[group].used)
        FatalError("%s", mjtext::Big5("ActionGroup未載入(ActionGroupPalette)"));
    const ActionGroup &g = g_actionGroups[group];
    if (n < 0 || n >= g.paletteCount) FatalError("%s", mjtext::Big5("色盤編號超過總數(ActionGroupPalette)"));
    return g.palettes[n];
}

// The two sound setters take any handle: one outside the pool changes nothing.
void ActionGroupSetSoundBase(int group, int index) {
    // A slot in range that is not in use is still written; ActionGroupUse resets the sound base
    // and turns sound back on when it claims the slot.
    if (Valid(group)) g_actionGroups[group].soundBase = index;
}

void ActionGroupSetSoundEnabled(int group, int flag) {
    if (Valid(group)) g_actionGroups[group].soundEnabled = flag;
}

int ActionGroupById(int id) { return id >= 0 && id < kActionGroupIds ? g_actionGroupIds[id] : -1; }

int ActionGroupLoaded(int group) { return Valid(group) && g_actionGroups[group].used ? 1 : 0; }
