// Shared by the sprite tests: the pools set up fresh for each test, action files written by the
// writers library into the test's temporary directory, script operations built by name and frames of
// the draw buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/action_group.h"

#include "engine/blit.h"
#include "engine/display.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/viewport.h"
#include "engine_test_support.h"
#include "platform/text/big5.h"
#include "tools/writers/action_file_writer.h"

namespace sprites {

using mjw::Bytes;

// Operations of a script step (10 bytes each).
inline Bytes Op(int code, std::initializer_list<std::pair<int, int>> bytes = {}) {
    Bytes op(10, 0);
    op[0] = static_cast<uint8_t>(code);
    for (auto [at, v] : bytes)
        op[at] = static_cast<uint8_t>(v);
    return op;
}
inline Bytes Op16(int code, int at, int value, std::initializer_list<std::pair<int, int>> bytes = {}) {
    Bytes op = Op(code, bytes);
    mjw::SetU16(op, at, static_cast<uint16_t>(value));
    return op;
}
inline Bytes Picture(int delay, int picture, int repeat = 1, int paletteByte = 0, int dx = 0, int dy = 0) {
    Bytes op = mjw::ActionPictureOp(delay, picture, repeat, 0, dx, dy);
    op[5] = static_cast<uint8_t>(paletteByte);
    return op;
}
inline Bytes LoopStart(int count) { return Op16(1, 2, count); }
inline Bytes LoopEnd() { return Op(2); }
inline Bytes TrailOn(int length, int palette) { return Op16(3, 4, palette, {{2, length}}); }
inline Bytes TrailOff() { return Op(4); }
inline Bytes FollowUp(int value) { return Op16(6, 8, value); }
inline Bytes Sound(int number) { return Op16(9, 6, number); }
inline Bytes Spawn(int actionPlusOne, int groupId, int priorityDelta, int dx, int dy) {
    Bytes op = Op(10, {{2, actionPlusOne}, {3, groupId}});
    mjw::SetU16(op, 4, static_cast<uint16_t>(priorityDelta + 32000));
    mjw::SetU16(op, 6, static_cast<uint16_t>(dx));
    mjw::SetU16(op, 8, static_cast<uint16_t>(dy));
    return op;
}
inline Bytes Effect(int flags) { return Op16(12, 2, flags); }
inline Bytes Step(std::initializer_list<Bytes> ops) {
    Bytes out;
    for (const Bytes &op : ops)
        out.insert(out.end(), op.begin(), op.end());
    return out;
}

// A w x h picture of one value (0 is the key colour).
inline std::vector<uint8_t> Solid(int w, int h, uint8_t value) {
    return std::vector<uint8_t>(static_cast<size_t>(w) * h, value);
}

// A palette whose entry i is (i, 255 - i, 8 * (i % 32)) before the loader's 0/255 exchange.
inline mjw::RgbPalette RampPalette() {
    mjw::RgbPalette p{};
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(8 * (i % 32))};
    return p;
}

inline mjw::ActionPictureEntry Pic(uint16_t image, int16_t xo = 0, int16_t yo = 0, uint8_t flagA = 1) {
    mjw::ActionPictureEntry p;
    p.image = image;
    p.xOffset = xo;
    p.yOffset = yo;
    p.flagA = flagA;
    return p;
}

inline mjw::ActionSpec Act(std::vector<Bytes> steps, std::vector<mjw::ActionPictureEntry> pictures,
                           const std::string &name = "act", uint32_t kind = 0) {
    mjw::ActionSpec a;
    a.kind = kind;
    a.name = name;
    a.steps = std::move(steps);
    a.pictures = std::move(pictures);
    return a;
}

using enginetest::FatalOf;

// A call that must end in the fatal error `message` (UTF-8), described by `what`.
struct FatalCase {
    const char *what;
    std::function<void()> call;
    const char *message;
};

// Runs `frames` frames with `frame` and returns what `read` gives after each.
template <typename T, typename Frame, typename Read>
std::vector<T> AfterEachFrame(size_t frames, Frame frame, Read read) {
    std::vector<T> seen;
    for (size_t i = 0; i < frames; ++i) {
        frame();
        seen.push_back(read());
    }
    return seen;
}

class SpriteTest : public enginetest::ArenaTest {
protected:
    static void SetUpTestSuite() {
        ArenaTest::SetUpTestSuite();
        if (g_screen.drawBuffer == nullptr) ScreenInit();
    }
    void SetUp() override {
        ArenaTest::SetUp();
        ViewportInit();
        DisplayInit();
        ActionGroupInit();
        ActionInit();
        ScreenClear(0);
    }

    // Writes the bytes to a file of this test and returns its path.
    std::string WriteFile(const std::string &name, const Bytes &data) { return files_.Write(name, data); }
    int Load(const std::string &name, const Bytes &data) { return ActionGroupLoad(WriteFile(name, data).c_str()); }

    static Colour At(int x, int y) { return g_screen.drawBuffer[y * kScreenWidth + x]; }

    enginetest::TestFiles files_;
};

} // namespace sprites
