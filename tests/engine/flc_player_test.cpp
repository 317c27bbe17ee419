// The film player: chunk decoding against the film writers and hand-made bytes, frame timing on the
// virtual clock (across the clock's wrap), memory and stream play giving the same pictures, and what
// happens when a film wraps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/flc_player.h"
#include "engine/memory_arena.h"
#include "engine_test_support.h"
#include "platform/clock.h"
#include "platform/text/big5.h"
#include "tools/writers/flc_writer.h"

namespace {

using mjw::Bytes;

using enginetest::FatalOf;

mjw::RgbPalette Ramp(int shift) {
    mjw::RgbPalette p{};
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<uint8_t>(i + shift), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3 + shift)};
    return p;
}

// Pictures with runs, literals and changes between frames, for an odd width.
std::vector<Bytes> Pictures(int w, int h, int n) {
    std::vector<Bytes> pictures;
    for (int f = 0; f < n; ++f) {
        Bytes p(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p[y * w + x] =
                    static_cast<uint8_t>(((x / 5 + y / 3 + f) % 3 == 0) ? 7 : (x * 13 + y * 7 + f * 29) % 251);
        pictures.push_back(p);
    }
    return pictures;
}

// A film of w x h pictures from Pictures() under one ramp palette; speed is in the file's own units.
mjw::FlcFilm Film(int w, int h, int frames, int speed, bool fli) {
    mjw::FlcFilm film;
    film.width = w;
    film.height = h;
    film.fli = fli;
    film.speed = speed;
    film.pictures = Pictures(w, h, frames);
    film.palettes = {Ramp(0)};
    return film;
}

class FlcTest : public enginetest::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        DisplayInit();
        for (auto &s : g_flc)
            s = FlcSlot{};
        plat::UseVirtualClock(true, 0xFFFFFF00u); // the films play across the clock's wrap
    }
    void TearDown() override {
        for (int i = 0; i < kFlcCount; ++i)
            if (g_flc[i].state != kFlcFree) FlcFree(i);
        ArenaTest::TearDown();
    }
    std::string Save(const std::string &name, const Bytes &data) { return files_.Write(name, data); }
    // Plays until `frames` frames were decoded; returns the picture and palette after each.
    std::vector<Bytes> Play(int flc, int frames) {
        std::vector<Bytes> shots;
        int guard = 0;
        while (static_cast<int>(shots.size()) < frames && ++guard < 100000) {
            uint32_t before = g_flc[flc].lastTime;
            FlcFrame();
            if (g_flc[flc].lastTime != before) {
                const Image *img = g_flc[flc].image;
                Bytes shot(img->Bytes8(), img->Bytes8() + img->bytes);
                const auto *pal = reinterpret_cast<const uint8_t *>(g_flc[flc].palette);
                shot.insert(shot.end(), pal, pal + sizeof(Palette));
                shots.push_back(shot);
            }
        }
        return shots;
    }
    enginetest::TestFiles files_;
};

Bytes DecodeOne(const Bytes &chunk, int w, int h, Bytes start, Palette *palette = nullptr) {
    Bytes frame = mjw::FlcFrame({chunk});
    Palette scratch{};
    FlcDecodeFrame(frame.data(), static_cast<uint32_t>(frame.size()), w, h, start.data(), palette ? palette : &scratch,
                   false);
    return start;
}

TEST_F(FlcTest, EachPictureChunkDecodesWhatItsWriterWrote) {
    const int w = 13, h = 5;
    auto pics = Pictures(w, h, 2);
    EXPECT_EQ(DecodeOne(mjw::FlcByteRunChunk(pics[0].data(), w, h), w, h, Bytes(w * h, 0)), pics[0]);
    EXPECT_EQ(DecodeOne(mjw::FlcCopyChunk(pics[1].data(), w, h), w, h, Bytes(w * h, 0)), pics[1]);
    EXPECT_EQ(DecodeOne(mjw::FlcByteDeltaChunk(pics[0].data(), pics[1].data(), w, h), w, h, pics[0]), pics[1]);
    EXPECT_EQ(DecodeOne(mjw::FlcWordDeltaChunk(pics[0].data(), pics[1].data(), w, h), w, h, pics[0]), pics[1]);
    EXPECT_EQ(DecodeOne(mjw::FlcBlackChunk(), w, h, pics[0]), Bytes(w * h, 255)); // "black" is index 255
}

TEST_F(FlcTest, DeltasOfWideFilmsSkipFurtherThanOnePacketReaches) {
    // A change 700 pixels into a line needs several skip packets: each must carry at least one pixel.
    const int w = 800, h = 3;
    Bytes before(w * h, 16), after = before;
    for (int x = 700; x < 725; ++x)
        after[w + x] = 13;
    after[2 * w + 799] = 9;
    EXPECT_EQ(DecodeOne(mjw::FlcByteDeltaChunk(before.data(), after.data(), w, h), w, h, before), after);
    EXPECT_EQ(DecodeOne(mjw::FlcWordDeltaChunk(before.data(), after.data(), w, h), w, h, before), after);
}

TEST_F(FlcTest, PaletteChunksTakeEightBitComponentsWithSkips) {
    for (int type : {mjw::kFlcColour256, mjw::kFlcColour64}) {
        // Two packets: skip 2, one colour; skip 1, count 0 (256 colours, cut at the palette's end).
        Bytes data = {2, 0, 2, 1, 200, 100, 50, 1, 0};
        for (int i = 0; i < 256; ++i)
            data.insert(data.end(), {8, 16, 24});
        Palette pal{};
        DecodeOne(mjw::FlcChunk(type, data), 1, 1, Bytes(1), &pal);
        EXPECT_EQ(pal[2], PaletteColour(200, 100, 50)) << type;
        EXPECT_EQ(pal[3], 0) << type;
        EXPECT_EQ(pal[4], PaletteColour(8, 16, 24)) << type;
        EXPECT_EQ(pal[255], PaletteColour(8, 16, 24)) << type;
    }
}

TEST_F(FlcTest, MalformedChunksStayInsideTheImageAndTheFrame) {
    const int w = 4, h = 2;
    // Byte run: a run of 100 on a 4-pixel line, then a literal count beyond the data.
    Bytes run = {1, 100, 9, 1, static_cast<uint8_t>(-50), 1, 2, 3};
    Bytes pixels(w * h + 4, 0xEE);
    Bytes frame = mjw::FlcFrame({mjw::FlcChunk(15, run)});
    Palette pal{};
    FlcDecodeFrame(frame.data(), static_cast<uint32_t>(frame.size()), w, h, pixels.data(), &pal, false);
    EXPECT_EQ(pixels, (Bytes{9, 9, 9, 9, 1, 2, 3, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    // Line delta starting below the image, word delta skipping past it, and a chunk longer than its
    // frame: nothing is written.
    Bytes delta = {10, 0, 1, 0, 1, 0, 2, 5, 5};
    Bytes words = {1, 0, 0xF0, 0xFF, 1, 0, 0, 1, 5, 5};
    for (const Bytes &chunk : {mjw::FlcChunk(12, delta), mjw::FlcChunk(7, words)}) {
        Bytes before(w * h, 0x11);
        Bytes f = mjw::FlcFrame({chunk});
        FlcDecodeFrame(f.data(), static_cast<uint32_t>(f.size()), w, h, before.data(), &pal, false);
        EXPECT_EQ(before, Bytes(w * h, 0x11));
    }
    Bytes overrun = mjw::FlcFrame({mjw::FlcCopyChunk(Bytes(8, 3).data(), 4, 2)});
    overrun[16] = 0xFF; // chunk size far beyond the frame
    Bytes untouched(w * h, 0x11);
    FlcDecodeFrame(overrun.data(), static_cast<uint32_t>(overrun.size()), w, h, untouched.data(), &pal, false);
    EXPECT_EQ(untouched, Bytes(w * h, 0x11));
}

TEST_F(FlcTest, FrameIntervalsFromTheHeaderSpeed) {
    struct Case {
        bool fli;
        uint32_t speed, interval;
    };
    const Case cases[] = {{true, 5, 100}, {false, 70, 80}, {true, 0, 20},
                          {false, 0, 20}, {false, 14, 20}, {false, 15, 20}};
    for (const Case &c : cases)
        EXPECT_EQ(FlcInterval(c.fli, c.speed), c.interval) << c.fli << " " << c.speed;
}

TEST_F(FlcTest, FramesComeEveryIntervalAcrossTheClockWrap) {
    mjw::FlcFilm film = Film(8, 4, 3, 5, true); // 100 ms
    int flc = FlcUse();
    FlcInitFile(flc, Save("timing.fli", mjw::FlcFile(film)).c_str(), 0);
    FlcActive(flc, 0, 0, 0, 0, kFlcWrapPlayOn, 1.0, 0);
    std::vector<uint32_t> times;
    uint32_t last = g_flc[flc].lastTime;
    for (int pass = 0; pass < 2000 && times.size() < 6; ++pass) {
        FlcFrame(); // every clock read moves the virtual clock by 1 ms
        if (g_flc[flc].lastTime != last) times.push_back(last = g_flc[flc].lastTime);
    }
    ASSERT_EQ(times.size(), 6u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], 100u) << i;
    EXPECT_LT(times.back(), times.front()); // the clock wrapped on the way
}

TEST_F(FlcTest, MemoryAndStreamPlayShowTheSamePictures) {
    for (int delta : {mjw::kFlcByteDelta, mjw::kFlcWordDelta, mjw::kFlcCopy}) {
        mjw::FlcFilm film = Film(11, 6, 4, 60, false);
        film.deltaType = delta;
        film.palettes = {Ramp(0), Ramp(1), Ramp(1), Ramp(5)};
        std::string path = Save("same.flc", mjw::FlcFile(film));
        int memory = FlcUse(), stream = FlcUse();
        FlcInitFile(memory, path.c_str(), 0);
        FlcInitFile(stream, path.c_str(), 1);
        FlcActive(memory, 0, 0, 0, 0, kFlcWrapPlayOn, 1.0, 0);
        auto a = Play(memory, 10);
        FlcFree(memory);
        FlcActive(stream, 0, 0, 0, 0, kFlcWrapPlayOn, 1.0, 0);
        auto b = Play(stream, 10);
        ASSERT_EQ(a.size(), 10u);
        EXPECT_TRUE(a == b) << "delta type " << delta;
        // The pictures are the film's, in order, looping: 1 2 3 4 1 2 3 4 1 2.
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(std::equal(film.pictures[i % 4].begin(), film.pictures[i % 4].end(), a[i].begin()))
                << "frame " << i << " delta type " << delta;
        FlcFree(stream);
    }
}

TEST_F(FlcTest, WhatHappensWhenAFilmWraps) {
    mjw::FlcFilm film = Film(4, 2, 3, 1, true);
    std::string path = Save("wrap.fli", mjw::FlcFile(film));
    struct Case {
        int stream, onWrap, framesToWrap, stateAfter;
    };
    // Streamed films wrap after their last frame; films in memory after the ring frame.
    const Case cases[] = {{1, kFlcWrapFree, 3, kFlcFree},
                          {0, kFlcWrapFree, 4, kFlcFree},
                          {1, kFlcWrapStop, 3, kFlcStopped},
                          {0, kFlcWrapStop, 4, kFlcStopped},
                          {0, kFlcWrapPlayOn, 4, kFlcPlaying}};
    for (const Case &c : cases) {
        int flc = FlcUse();
        FlcInitFile(flc, path.c_str(), c.stream);
        FlcActive(flc, 0, 0, 0, 0, c.onWrap, 1.0, 0);
        Play(flc, c.framesToWrap - 1);
        EXPECT_EQ(FlcGetStatus(flc), kFlcPlaying) << c.stream << " " << c.onWrap;
        Play(flc, 1);
        EXPECT_EQ(FlcGetStatus(flc), c.stateAfter) << c.stream << " " << c.onWrap;
        if (FlcGetStatus(flc) != kFlcFree) FlcFree(flc);
    }
}

TEST_F(FlcTest, AFilmIsShownByOneDisplayUntilFreed) {
    mjw::FlcFilm film = Film(6, 3, 2, 40, false);
    int flc = FlcUse();
    FlcInitFile(flc, Save("shown.flc", mjw::FlcFile(film)).c_str(), 0);
    FlcActive(flc, 10, 20, 0x01, 5, kFlcWrapPlayOn, 1.0, 0);
    const int display = g_flc[flc].display;
    ASSERT_GE(display, 0);
    EXPECT_EQ(DisplayGetImage(display), g_flc[flc].image);
    EXPECT_EQ(DisplayGetPalette(display), g_flc[flc].palette);
    FlcStop(flc);
    FlcActive(flc, 0, 0, 0, 5, kFlcWrapPlayOn, 1.0, 0); // played again: the same display
    EXPECT_EQ(g_flc[flc].display, display);
    FlcFree(flc);
    EXPECT_EQ(DisplayUse(), display); // its display was given back
}

TEST_F(FlcTest, AFilmCutShortWrapsInsteadOfReadingPastItsData) {
    mjw::FlcFilm film = Film(4, 2, 3, 1, true);
    Bytes bytes = mjw::FlcFile(film);
    bytes.erase(bytes.end() - 10, bytes.end()); // the ring frame loses its end
    std::string path = Save("cut.fli", bytes);
    for (int stream : {0, 1}) {
        int flc = FlcUse();
        FlcInitFile(flc, path.c_str(), stream);
        FlcActive(flc, 0, 0, 0, 0, kFlcWrapPlayOn, 1.0, 0);
        auto shots = Play(flc, 9);
        ASSERT_EQ(shots.size(), 9u);
        FlcFree(flc);
    }
}

TEST_F(FlcTest, HandleAndFileErrors) {
    EXPECT_THAT(FatalOf([] { FlcActive(10, 0, 0, 0, 0, 0, 1.0, 0); }), ::testing::HasSubstr("資源超過範圍(FlcActive)"));
    int flc = FlcUse();
    EXPECT_THAT(FatalOf([&] { FlcActive(flc, 0, 0, 0, 0, 0, 1.0, 0); }), ::testing::HasSubstr("資源未初始(FlcActive)"));
    EXPECT_THAT(FatalOf([&] { FlcInitFile(flc, "/nonexistent/f.flc", 0); }),
                ::testing::HasSubstr("找不到動畫檔案:/nonexistent/f.flc"));
    std::string junk = Save("junk.flc", Bytes(200, 7));
    EXPECT_THAT(FatalOf([&] { FlcInitFile(flc, junk.c_str(), 0); }), ::testing::HasSubstr("不是flc/fli動畫檔案"));
    EXPECT_THAT(FatalOf([&] { FlcInitFile(flc + 1, junk.c_str(), 0); }),
                ::testing::HasSubstr("資源使用錯誤(FlcInitFile)"));
    EXPECT_THAT(FatalOf([&] { FlcStop(flc + 1); }), ::testing::HasSubstr("資源使用錯誤(FlcStop)"));
    EXPECT_THAT(FatalOf([] { FlcGetStatus(-1); }), ::testing::HasSubstr("資源使用錯誤(FlcGetStatus)"));
    for (int i = 1; i < kFlcCount; ++i)
        FlcUse();
    EXPECT_THAT(FatalOf([] { FlcUse(); }), ::testing::HasSubstr("資源不足(FlcUse)"));
}

} // namespace
