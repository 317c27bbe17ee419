// Blitter and LZSS speed, each against baselines measured in the same run: SDL's own software blit
// of the same job where SDL has one, and memcpy of the bytes the draw writes (the screen area it
// covers: the whole 16-bit frame for the full-screen draws, the tiles' rows for the tiles, the scaled
// picture's rows for the scaled draw; the unpacked bytes for LZSS). The ratios are printed at the end
// (median time of ours / median time of the baseline: below 1 is faster).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "engine/blit.h"
#include "engine/image.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/viewport.h"
// The benchmarks do not link the writers library; the packer is compiled in.
#include "tools/writers/lzss_writer.h"

namespace {

constexpr int kTileW = 37, kTileH = 55;

struct Fixture {
    std::vector<uint16_t> words;  // 800 x 600 kind-1 picture
    std::vector<uint8_t> indices; // 800 x 600 kind-0 picture, a quarter keyed
    std::vector<uint16_t> half;   // 400 x 300 kind-1 picture for scaling
    std::vector<uint8_t> tile;    // 37 x 55 kind-0 picture, a tile's size
    Palette palette{};
    Image word{}, indexed{}, small{}, tileImage{};
    SDL_Surface *sdlScreen = nullptr;
    SDL_Surface *sdlWords = nullptr;
    SDL_Surface *sdlIndexed = nullptr;
    SDL_Surface *sdlIndexedPlain = nullptr;
    SDL_Surface *sdlSmall = nullptr;
    SDL_Surface *sdlTile = nullptr;
    std::vector<uint8_t> dithered; // 800 x 600 packed picture of runs one to three pixels long
    Image ditheredImage{};
    std::vector<uint8_t> raw, packed; // LZSS source data and its packed form
    std::vector<uint8_t> unpacked;

    Fixture() {
        ScreenInit();
        ViewportInit();
        std::mt19937 rng(7);
        words.resize(kScreenPixels);
        indices.resize(kScreenPixels);
        half.resize(400 * 300);
        for (int i = 0; i < kScreenPixels; ++i) {
            words[i] = static_cast<uint16_t>(rng() & 0x7FFF);
            indices[i] = (i / 13) % 4 == 0 ? 0 : static_cast<uint8_t>(1 + rng() % 255);
        }
        for (auto &v : half)
            v = static_cast<uint16_t>(rng() & 0x7FFF);
        tile.resize(kTileW * kTileH);
        for (auto &v : tile)
            v = static_cast<uint8_t>(rng());
        for (int i = 0; i < 256; ++i)
            palette[i] = static_cast<Colour>(rng() & 0x7FFF);
        word = Image{kImage555, 800, 600, words.data(), nullptr, kScreenBytes};
        indexed = Image{kImageIndexed, 800, 600, indices.data(), &palette, kScreenPixels};
        small = Image{kImage555, 400, 300, half.data(), nullptr, 400 * 300 * 2};
        tileImage = Image{kImageIndexed, kTileW, kTileH, tile.data(), &palette, kTileW * kTileH};

        sdlScreen = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB555);
        sdlWords = SDL_CreateRGBSurfaceWithFormatFrom(words.data(), 800, 600, 16, 1600, SDL_PIXELFORMAT_RGB555);
        sdlSmall = SDL_CreateRGBSurfaceWithFormatFrom(half.data(), 400, 300, 16, 800, SDL_PIXELFORMAT_RGB555);
        sdlIndexed = SDL_CreateRGBSurfaceWithFormatFrom(indices.data(), 800, 600, 8, 800, SDL_PIXELFORMAT_INDEX8);
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            Colour c = palette[i];
            colours[i] = SDL_Color{static_cast<Uint8>(((c >> 10) & 31) << 3), static_cast<Uint8>(((c >> 5) & 31) << 3),
                                   static_cast<Uint8>((c & 31) << 3), 255};
        }
        SDL_SetPaletteColors(sdlIndexed->format->palette, colours, 0, 256);
        SDL_SetColorKey(sdlIndexed, SDL_TRUE, 0);
        sdlIndexedPlain = SDL_CreateRGBSurfaceWithFormatFrom(indices.data(), 800, 600, 8, 800, SDL_PIXELFORMAT_INDEX8);
        SDL_SetPaletteColors(sdlIndexedPlain->format->palette, colours, 0, 256);
        sdlTile = SDL_CreateRGBSurfaceWithFormatFrom(tile.data(), kTileW, kTileH, 8, kTileW, SDL_PIXELFORMAT_INDEX8);
        SDL_SetPaletteColors(sdlTile->format->palette, colours, 0, 256);

        // Noisy art: skips and literal runs alternate every one to three pixels.
        for (int y = 0; y < 600; ++y) {
            bool skip = (y & 1) != 0;
            for (int x = 0; x < 800; skip = !skip) {
                const int n = std::min(800 - x, 1 + static_cast<int>(rng() % 3));
                dithered.push_back(static_cast<uint8_t>(skip ? 0x80 | n : n));
                for (int i = 0; i < n && !skip; ++i)
                    dithered.push_back(static_cast<uint8_t>(1 + rng() % 255));
                x += n;
            }
        }
        ditheredImage =
            Image{kImagePacked, 800, 600, dithered.data(), &palette, static_cast<uint32_t>(dithered.size())};

        // LZSS input: picture-like data with runs and repeats.
        raw.resize(1 << 20);
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = (i / 37) % 3 == 0 ? 0 : static_cast<uint8_t>((i * 7) >> 4);
        packed = mjw::LzssEncode(raw);
        unpacked.resize(raw.size());
    }
};

Fixture &F() {
    static Fixture f;
    return f;
}

void Opaque16Ours(benchmark::State &state) {
    for (auto _ : state) {
        ImageDraw(0, 0, 0, &F().word, 0, nullptr, 256);
        benchmark::ClobberMemory();
    }
}
void Opaque16Sdl(benchmark::State &state) {
    for (auto _ : state) {
        SDL_BlitSurface(F().sdlWords, nullptr, F().sdlScreen, nullptr);
        benchmark::ClobberMemory();
    }
}
// The 960,000 bytes of a 16-bit frame: what the opaque, keyed and plain full-screen draws write.
void FrameMemcpy(benchmark::State &state) {
    for (auto _ : state) {
        std::memcpy(g_screen.drawBuffer, F().words.data(), kScreenBytes);
        benchmark::ClobberMemory();
    }
}
void Keyed8Ours(benchmark::State &state) {
    for (auto _ : state) {
        ImageDraw(0, 0, 0, &F().indexed, kDrawKey, nullptr, 256);
        benchmark::ClobberMemory();
    }
}
void Keyed8Sdl(benchmark::State &state) {
    for (auto _ : state) {
        SDL_BlitSurface(F().sdlIndexed, nullptr, F().sdlScreen, nullptr);
        benchmark::ClobberMemory();
    }
}
void Plain8Ours(benchmark::State &state) {
    for (auto _ : state) {
        ImageDraw(0, 0, 0, &F().indexed, 0, nullptr, 256);
        benchmark::ClobberMemory();
    }
}
void Plain8Sdl(benchmark::State &state) {
    for (auto _ : state) {
        SDL_BlitSurface(F().sdlIndexedPlain, nullptr, F().sdlScreen, nullptr);
        benchmark::ClobberMemory();
    }
}
// A full-screen packed picture of the shortest runs (dithered art, skips and literals taking turns): the
// bytes written are a frame's, at most.
void PackedDitheredOurs(benchmark::State &state) {
    for (auto _ : state) {
        ImageDraw(0, 0, 0, &F().ditheredImage, 0, nullptr, 256);
        benchmark::ClobberMemory();
    }
}
// A screenful of tiles: 21 x 10 draws of a 37 x 55 picture, where the cost of each draw counts.
void Tiles8Ours(benchmark::State &state) {
    for (auto _ : state) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 21; ++x)
                ImageDraw(0, x * kTileW, y * kTileH, &F().tileImage, 0, nullptr, 256);
        benchmark::ClobberMemory();
    }
}
void Tiles8Sdl(benchmark::State &state) {
    for (auto _ : state) {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 21; ++x) {
                SDL_Rect to{x * kTileW, y * kTileH, kTileW, kTileH};
                SDL_BlitSurface(F().sdlTile, nullptr, F().sdlScreen, &to);
            }
        }
        benchmark::ClobberMemory();
    }
}
// The rows the tiles write, row by row as the draws do.
void Tiles8Memcpy(benchmark::State &state) {
    for (auto _ : state) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 21; ++x)
                for (int r = 0; r < kTileH; ++r)
                    std::memcpy(g_screen.drawBuffer + (y * kTileH + r) * kScreenWidth + x * kTileW,
                                F().words.data() + r * kTileW, kTileW * sizeof(Colour));
        benchmark::ClobberMemory();
    }
}
// 400 x 300 drawn at 600 x 450 (rate 1.5).
void Scaled16Ours(benchmark::State &state) {
    for (auto _ : state) {
        ImageDrawRate(0, 100, 75, &F().small, 0, nullptr, 1.5, 256);
        benchmark::ClobberMemory();
    }
}
void Scaled16Sdl(benchmark::State &state) {
    SDL_Rect to{100, 75, 600, 450};
    for (auto _ : state) {
        SDL_BlitScaled(F().sdlSmall, nullptr, F().sdlScreen, &to);
        benchmark::ClobberMemory();
    }
}
void Scaled16Memcpy(benchmark::State &state) {
    for (auto _ : state) {
        for (int y = 0; y < 450; ++y)
            std::memcpy(g_screen.drawBuffer + (75 + y) * kScreenWidth + 100, F().words.data() + y * 600, 1200);
        benchmark::ClobberMemory();
    }
}
void LzssOurs(benchmark::State &state) {
    Fixture &f = F();
    for (auto _ : state) {
        LzssDecode(f.packed.data(), f.unpacked.data(), static_cast<uint32_t>(f.packed.size()),
                   static_cast<uint32_t>(f.unpacked.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.raw.size()));
}
void LzssMemcpy(benchmark::State &state) {
    Fixture &f = F();
    for (auto _ : state) {
        std::memcpy(f.unpacked.data(), f.raw.data(), f.raw.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.raw.size()));
}

// Each runs three times and the ratios use the medians, so one run slowed by other work on the
// machine does not decide a ratio.
constexpr int kRepetitions = 3;
const std::pair<const char *, void (*)(benchmark::State &)> kBenchmarks[] = {
    {"FrameMemcpy", FrameMemcpy},   {"Opaque16Ours", Opaque16Ours},
    {"Opaque16Sdl", Opaque16Sdl},   {"Keyed8Ours", Keyed8Ours},
    {"Keyed8Sdl", Keyed8Sdl},       {"Plain8Ours", Plain8Ours},
    {"Plain8Sdl", Plain8Sdl},       {"PackedDitheredOurs", PackedDitheredOurs},
    {"Tiles8Ours", Tiles8Ours},     {"Tiles8Sdl", Tiles8Sdl},
    {"Tiles8Memcpy", Tiles8Memcpy}, {"Scaled16Ours", Scaled16Ours},
    {"Scaled16Sdl", Scaled16Sdl},   {"Scaled16Memcpy", Scaled16Memcpy},
    {"LzssOurs", LzssOurs},         {"LzssMemcpy", LzssMemcpy},
};

} // namespace

int main(int argc, char **argv) {
    for (const auto &[name, function] : kBenchmarks)
        benchmark::RegisterBenchmark(name, function)->Repetitions(kRepetitions)->DisplayAggregatesOnly();
    // The repetitions run in a random order among all the benchmarks' (unless the command line says
    // otherwise), so a stretch of other work on the machine is spread over both sides of a ratio.
    bench::InterleavedArgs args(argc, argv);
    bench::RatioReporter reporter(bench::ConsoleOptions(args.count(), args.data()));
    benchmark::Initialize(&args.count(), args.data());
    F();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *a, const char *b) {
        const double x = reporter.Time(a), y = reporter.Time(b);
        if (x > 0 && y > 0) std::printf("ratio %-16s / %-16s = %.2f\n", a, b, x / y);
    };
    std::printf("\n");
    ratio("Opaque16Ours", "Opaque16Sdl");
    ratio("Opaque16Ours", "FrameMemcpy");
    ratio("Keyed8Ours", "Keyed8Sdl");
    ratio("Keyed8Ours", "FrameMemcpy");
    ratio("Plain8Ours", "Plain8Sdl");
    ratio("Plain8Ours", "FrameMemcpy");
    ratio("PackedDitheredOurs", "FrameMemcpy");
    ratio("Tiles8Ours", "Tiles8Sdl");
    ratio("Tiles8Ours", "Tiles8Memcpy");
    ratio("Scaled16Ours", "Scaled16Sdl");
    ratio("Scaled16Ours", "Scaled16Memcpy");
    ratio("LzssOurs", "LzssMemcpy");
    benchmark::Shutdown();
    return 0;
}
