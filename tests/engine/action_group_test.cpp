// Action files read back through the loader: every record field, the id table, the chunks that are
// skipped, and the files that must be refused whole rather than read or written past.
#include <gmock/gmock.h>

#include <functional>

#include "sprite_fixture.h"

namespace {

using namespace sprites;
using ::testing::HasSubstr;

// Fixture whose SmallFile builds one action file in memory, so each test can load it or damage
// single bytes of it.
class ActionGroupTest : public SpriteTest {
protected:
    // Two images, one palette, one action of two steps and two pictures; an unknown chunk in between.
    Bytes SmallFile(int id = -1) {
        // The index is written only for id >= 0, so SmallFile() with no argument yields a file
        // without an id, which the id-table test relies on.
        mjw::ActionFileWriter w;
        if (id >= 0) w.SetIndex(static_cast<uint16_t>(id));
        w.AddPalette(RampPalette());
        auto a = Solid(3, 2, 7);
        w.AddPcxLzss(a.data(), 3, 2);
        // A chunk the loader does not know, 37 bytes long, placed between the two images; the test
        // expects it to be passed over by its length field.
        w.AddChunk("JUNKJUNK", Bytes(37, 0xEE));
        // Four 16-bit words fill a 2 x 2 image; the last one, 0x7C00, is read back as Words()[3].
        const uint16_t words[4] = {0x7FFF, 0x001F, 0x03E0, 0x7C00};
        w.AddBmpData(words, 2, 2);
        mjw::ActionSpec act =
            Act({Picture(3, 0), Step({Sound(2), Picture(4, 1)})}, {Pic(0, 1, 2, 1), Pic(1)}, "walker", 0x12345678);
        act.value1 = 11;
        act.value2 = 22;
        // The second picture carries flag, value and three data bytes so that every picture field
        // has a value to check after loading.
        act.pictures[1].flagB = 0x20;
        act.pictures[1].value = 9;
        act.pictures[1].data = {1, 2, 3};
        w.AddAction(act);
        return w.Finish();
    }
};

TEST_F(ActionGroupTest, LoadsEveryRecordOfAWrittenFile) {
    // Load returns the slot the file went into; that slot indexes g_actionGroups and every
    // accessor below.
    const int g = Load("small.rom", SmallFile(42));
    const ActionGroup &group = g_actionGroups[g];
    EXPECT_EQ(group.used, 1);
    EXPECT_EQ(group.soundEnabled, 1);
    EXPECT_EQ(group.soundBase, 0);
    EXPECT_EQ(group.id, 42);
    // The id written by SetIndex(42) is entered in the id table, so looking up 42 finds this slot.
    EXPECT_EQ(ActionGroupById(42), g);
    ASSERT_EQ(group.paletteCount, 1);
    // Entries 0 and 255 are exchanged after conversion.
    EXPECT_EQ(group.palettes[0]->entry[0], RgbColour(255, 0, 8 * 31));
    EXPECT_EQ(group.palettes[0]->entry[255], RgbColour(0, 255, 0));
    EXPECT_EQ(group.palettes[0]->entry[40], RgbColour(40, 215, 64));
    ASSERT_EQ(group.imageCount, 2); // the unknown chunk between them is skipped by its length
    EXPECT_EQ(group.images[0]->kind, kImageIndexed);
    EXPECT_EQ(group.images[0]->Bytes8()[5], 7); // pixels are not recoded
    EXPECT_EQ(group.images[1]->kind, kImage555);
    EXPECT_EQ(group.images[1]->Words()[3], 0x7C00);
    ASSERT_EQ(ActionGroupTotalAction(g), 1);
    const ActionRecord *r = ActionGroupAction(g, 0);
    EXPECT_EQ(r->kind, 0x12345678u);
    EXPECT_EQ(r->value1, 11u);
    EXPECT_EQ(r->value2, 22u);
    EXPECT_STREQ(r->name, "walker");
    ASSERT_EQ(r->stepCount, 2);
    // The first step is one picture operation and the second a sound plus a picture, giving
    // lengths of 10 and 20.
    EXPECT_EQ(r->steps[0].length, 10u);
    EXPECT_EQ(r->steps[1].length, 20u);
    EXPECT_EQ(r->steps[1].ops[0], 9);
    ASSERT_EQ(r->pictureCount, 2);
    EXPECT_EQ(r->pictures[0].xOffset, 1);
    EXPECT_EQ(r->pictures[0].yOffset, 2);
    EXPECT_EQ(r->pictures[1].flagB, 0x20);
    EXPECT_EQ(r->pictures[1].value, 9);
    ASSERT_EQ(r->pictures[1].dataLength, 3u);
    EXPECT_EQ(r->pictures[1].data[2], 3);
    // Picture 1 of action 0 was built with Pic(1), so it resolves to image 1 of the group.
    EXPECT_EQ(ActionGroupImage(g, 0, 1), group.images[1]);
    EXPECT_EQ(ActionGroupPalette(g, 0), group.palettes[0]);
}

TEST_F(ActionGroupTest, IdTableNamesTheLaterGroupAndFreeingEitherClearsIt) {
    // The loop runs twice, freeing the earlier load on the first pass and the later one on the
    // second; ActionGroupInit resets the pool each time.
    for (int freed = 0; freed < 2; ++freed) {
        SCOPED_TRACE(freed);
        ActionGroupInit();
        const int first = Load("id_a.rom", SmallFile(7));
        const int second = Load("id_b.rom", SmallFile(7));
        EXPECT_NE(first, second);
        // Both files carry id 7; the table holds the slot that was loaded last.
        EXPECT_EQ(ActionGroupById(7), second);
        ActionGroupFree(freed == 0 ? first : second);
        EXPECT_EQ(ActionGroupById(7), -1);
        // The slot freed is the lowest free one again.
        EXPECT_EQ(ActionGroupUse(), freed == 0 ? first : second);
    }
    // A file without an id leaves the table alone when it is freed.
    ActionGroupInit();
    const int named = Load("id_c.rom", SmallFile(3));
    const int unnamed = Load("id_d.rom", SmallFile());
    ActionGroupFree(unnamed);
    EXPECT_EQ(ActionGroupById(3), named);
}

TEST_F(ActionGroupTest, RefusesBadFilesWithTheirMessages) {
    const Bytes good = SmallFile();
    // Drops the last cut bytes of the good file.
    auto without = [&](size_t cut) { return Bytes(good.begin(), good.end() - static_cast<long>(cut)); };
    // Dropping 12 bytes removes only the FILE_END chunk, so the message reports the counts read so
    // far.
    Bytes noEnd = without(12);
    Bytes stretched = good;
    // Offset 20 is the 12-byte file header plus the 8-byte chunk name, which is where BASEDATA's
    // length is stored.
    mjw::SetU32(stretched, 12 + 8, 5000); // BASEDATA claims more than the file holds
    Bytes badMagic = good;
    badMagic[2] = 'X';
    mjw::ActionFileWriter bigId;
    bigId.SetIndex(2000);
    mjw::ActionFileWriter manyPalettes;
    for (int i = 0; i < 33; ++i)
        manyPalettes.AddPalette(RampPalette());
    mjw::ActionFileWriter longScript;
    auto px = Solid(1, 1, 1);
    longScript.AddPcxLzss(px.data(), 1, 1);
    longScript.AddAction(Act(std::vector<Bytes>(257, Picture(1, 0)), {Pic(0)}));
    mjw::ActionFileWriter missingImage;
    missingImage.AddPcxLzss(px.data(), 1, 1);
    missingImage.AddAction(Act({Picture(1, 0)}, {Pic(1)}));
    // A step sub-chunk whose length runs past the end of the file.
    mjw::ActionFileWriter shortStep;
    shortStep.AddPcxLzss(px.data(), 1, 1);
    shortStep.AddAction(Act({Picture(1, 0)}, {Pic(0)}));
    Bytes shortStepBytes = shortStep.Finish();
    // Counting back from the end past the trailing chunks, 12 + 21 + 12 + 22 = 67 bytes, lands on
    // the STEPDATA name; the ASSERT checks this before the length is overwritten.
    const size_t stepAt = shortStepBytes.size() - 12 - (12 + 9) - 12 - (12 + 10);
    ASSERT_EQ(std::string(shortStepBytes.begin() + stepAt, shortStepBytes.begin() + stepAt + 8), "STEPDATA");
    // A length of about two billion bytes, far past the end of this small file.
    mjw::SetU32(shortStepBytes, stepAt + 8, 0x7FFFFFF0);

    struct Case {
        const char *what;
        Bytes file;
        const char *message;
    };
    // Each message is matched as a substring, so extra text after it is allowed.
    const Case cases[] = {
        {"no FILE_END", noEnd, "資料有誤,pal:1,image:2,action:1"},
        {"cut inside a chunk", without(40), "資料有誤"},
        {"chunk longer than the file", stretched, "資料有誤"},
        {"not an action file", badMagic, "不是PC動作檔案"},
        {"id 2000", bigId.Finish(), "編號超過限制了"},
        {"33 palettes", manyPalettes.Finish(), "資料有誤,pal:33"},
        {"257 steps", longScript.Finish(), "資料有誤"},
        {"picture of a missing image", missingImage.Finish(), "資料有誤"},
        {"step past the end", shortStepBytes, "資料有誤"},
        {"empty file", Bytes{}, "不是PC動作檔案"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile("bad.rom", c.file);
        EXPECT_THAT(FatalOf([&] { ActionGroupLoad(path.c_str()); }), HasSubstr(c.message));
        // Nothing is kept of a refused file: its slot is free again.
        EXPECT_EQ(ActionGroupLoaded(0), 0);
    }
    EXPECT_THAT(FatalOf([] { ActionGroupLoad("/nonexistent/none.rom"); }), HasSubstr("找不到動作檔案"));
}

TEST_F(ActionGroupTest, LongBaseDataIsCutAndManyActionsAreCountedInFull) {
    mjw::ActionFileWriter w;
    auto px = Solid(1, 1, 1);
    w.AddPcxLzss(px.data(), 1, 1);
    for (int i = 0; i < 256; ++i)
        w.AddAction(Act({Picture(1, 0)}, {Pic(0)}, std::string("a").append(std::to_string(i))));
    Bytes file = w.Finish();
    // A BASEDATA body of 16 bytes: the loader keeps 12 and goes on after the body.
    file.insert(file.begin() + 12 + 12 + 12, {0xAA, 0xBB, 0xCC, 0xDD});
    mjw::SetU32(file, 12 + 8, 16);
    const int g = Load("many.rom", file);
    // All 256 actions are counted, so the total does not wrap to 0 as it would in a single byte.
    EXPECT_EQ(ActionGroupTotalAction(g), 256);
    EXPECT_STREQ(ActionGroupAction(g, 255)->name, "a255");
}

TEST_F(ActionGroupTest, AccessorsCheckHandlesAndNumbers) {
    const int g = Load("acc.rom", SmallFile());
    // These messages are compared exactly with EXPECT_EQ, not as substrings.
    const FatalCase cases[] = {
        {"image of a free group", [] { ActionGroupImage(5, 0, 0); }, "ActionGroup未載入(ActionGroupImage)"},
        {"image of action 1", [g] { ActionGroupImage(g, 1, 0); }, "動作編號超過總數(ActionGroupImage)"},
        {"picture 2", [g] { ActionGroupImage(g, 0, 2); }, "picture編號超過總數(ActionGroupImage)"},
        {"palette of a free group", [] { ActionGroupPalette(-1, 0); }, "ActionGroup未載入(ActionGroupPalette)"},
        {"palette 1", [g] { ActionGroupPalette(g, 1); }, "色盤編號超過總數(ActionGroupPalette)"},
        {"action 1", [g] { ActionGroupAction(g, 1); }, "資源使用錯誤(ActionGroupAction)"},
        {"count of a free group", [] { ActionGroupTotalAction(9); }, "資源使用錯誤(ActionGroupTotalAction)"},
        {"free twice", [] { ActionGroupFree(9); }, "資源使用錯誤(ActionGroupFree)"},
        {"free out of range", [] { ActionGroupFree(128); }, "資源使用錯誤(ActionGroupFree)"},
    };
    for (const FatalCase &c : cases)
        EXPECT_EQ(FatalOf(c.call), c.message) << c.what;
    // The sound setters take any handle and change only a slot of the pool.
    ActionGroupSetSoundBase(g, 30);
    ActionGroupSetSoundEnabled(g, 0);
    // Handles -1 and 500 are out of range, yet the setters raise no fatal error.
    ActionGroupSetSoundBase(-1, 30);
    ActionGroupSetSoundEnabled(500, 1);
    EXPECT_EQ(g_actionGroups[g].soundBase, 30);
    EXPECT_EQ(g_actionGroups[g].soundEnabled, 0);
    // g already holds one slot, so this loop takes the rest and the next ActionUse call has none
    // left.
    for (int i = 1; i < kActionGroupCount; ++i)
        ActionGroupUse();
    EXPECT_EQ(FatalOf([] { ActionGroupUse(); }), "資源不足(ActionGroupUse)");
}

} // namespace
