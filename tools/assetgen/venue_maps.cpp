// The venue backgrounds "map\map01.bmp" .. "map\map14.bmp" (map number + 1), 800 x 600, 8-bit: a room
// (wall and floor in the venue's colours, with a pattern of its own) and the table in perspective, a
// wooden rim round the felt. The table's far edge lies behind the top seat's hand and its near edge
// behind the local player's hand, so the wall, the rivers and the hands all stand on the felt.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/venue_maps.h"
#include "tools/writers/picture_writers.h"

namespace assetgen {
namespace {

constexpr int kW = 800, kH = 600;
// Palette blocks: 64 wall shades, 64 floor shades, 64 felt shades, 32 wood shades, 32 pattern shades.
constexpr int kWall = 0, kFloor = 64, kFelt = 128, kWood = 192, kPattern = 224;

struct VenueLook {
    mjw::Rgb wall, floor, felt, wood, pattern;
    int style; // 0 vertical stripes, 1 lattice windows, 2 lanterns, 3 diagonal weave, 4 arches, 5 waves, 6 tiles
};

constexpr VenueLook kVenueLooks[layout::venue_map::kMaps] = {
    {{150, 60, 50}, {70, 45, 35}, {30, 120, 70}, {120, 70, 35}, {230, 190, 90}, 2},    // 0 red hall, lanterns
    {{60, 90, 140}, {40, 45, 60}, {35, 110, 90}, {95, 60, 40}, {170, 200, 240}, 1},    // 1 blue study, windows
    {{170, 140, 90}, {90, 70, 50}, {40, 125, 60}, {130, 80, 40}, {220, 80, 60}, 0},    // 2 sand, stripes
    {{70, 110, 80}, {45, 60, 45}, {30, 90, 120}, {110, 60, 30}, {200, 220, 150}, 3},   // 3 green, weave
    {{110, 80, 130}, {55, 45, 65}, {40, 120, 80}, {100, 55, 45}, {230, 200, 240}, 4},  // 4 violet, arches
    {{60, 60, 70}, {35, 35, 40}, {110, 40, 40}, {80, 50, 30}, {220, 180, 60}, 5},      // 5 dark, waves
    {{180, 160, 130}, {100, 85, 70}, {35, 100, 80}, {140, 90, 50}, {90, 130, 170}, 6}, // 6 cream, tiles
    {{90, 40, 40}, {50, 30, 30}, {30, 110, 60}, {100, 50, 25}, {240, 200, 100}, 2},    // 7 king 1
    {{40, 70, 100}, {30, 35, 50}, {40, 100, 110}, {80, 50, 35}, {120, 180, 220}, 5},   // 8 king 2
    {{120, 120, 60}, {70, 65, 40}, {50, 110, 50}, {120, 75, 35}, {240, 230, 160}, 1},  // 9 king 3
    {{130, 70, 100}, {60, 40, 50}, {40, 90, 120}, {100, 60, 50}, {250, 180, 210}, 3},  // 10 king 4
    {{50, 100, 100}, {30, 55, 55}, {100, 50, 40}, {90, 55, 35}, {180, 240, 230}, 4},   // 11 king 5
    {{100, 60, 30}, {55, 35, 20}, {30, 80, 60}, {70, 40, 20}, {250, 200, 80}, 0},      // 12 king 6
    {{40, 40, 80}, {25, 25, 45}, {60, 40, 110}, {90, 60, 90}, {250, 240, 180}, 6},     // 13 the story
};

mjw::Rgb Scale(mjw::Rgb c, double k) {
    auto f = [&](int v) { return static_cast<uint8_t>(std::clamp(static_cast<int>(v * k), 0, 255)); };
    return {f(c.r), f(c.g), f(c.b)};
}

mjw::RgbPalette MapPalette(const VenueLook &v) {
    mjw::RgbPalette p{};
    for (int i = 0; i < 64; ++i) {
        p[kWall + i] = Scale(v.wall, 0.55 + i * 0.75 / 63);
        p[kFloor + i] = Scale(v.floor, 0.5 + i * 0.8 / 63);
        p[kFelt + i] = Scale(v.felt, 0.55 + i * 0.8 / 63);
    }
    for (int i = 0; i < 32; ++i) {
        p[kWood + i] = Scale(v.wood, 0.5 + i * 0.9 / 31);
        p[kPattern + i] = Scale(v.pattern, 0.45 + i * 0.6 / 31);
    }
    return p;
}

// The table's outline: the far edge at y kTop from x 226 to 574, the near edge at kBottom from 14 to 786.
constexpr int kTop = 208, kBottom = 528, kRim = 14;
double EdgeLeft(double y) { return 226 - (y - kTop) * (226 - 14) / double(kBottom - kTop); }

int Level(double v, int steps) { return std::clamp(static_cast<int>(v * steps), 0, steps - 1); }

uint8_t WallPixel(const VenueLook &v, int x, int y) {
    const double shade = 1.0 - y / 320.0;
    int lit = Level(shade * 0.8 + 0.15, 64);
    bool mark = false;
    switch (v.style) {
    case 0:
        mark = (x / 24) % 2 == 0;
        break;
    case 1: { // windows with lattice
        const int wx = x % 200, wy = y;
        if (wx > 40 && wx < 160 && wy > 40 && wy < 170) {
            const bool bar = (wx - 40) % 30 < 3 || (wy - 40) % 30 < 3;
            return static_cast<uint8_t>(bar ? kWood + 8 : kPattern + Level(1.0 - (wy - 40) / 200.0, 32));
        }
        break;
    }
    case 2: { // hanging lanterns
        const int lx = (x + 60) % 160 - 80, ly = y - 90;
        if (std::abs(lx) < 2 && y < 60) return kWood + 4;
        if (lx * lx * 2 + ly * ly < 900)
            return static_cast<uint8_t>(kPattern + Level(1.0 - (lx * lx * 2 + ly * ly) / 900.0, 32));
        break;
    }
    case 3:
        mark = ((x + y) / 18) % 2 == 0 && ((x - y + 1000) / 18) % 2 == 0;
        break;
    case 4: { // arches
        const int ax = x % 160 - 80;
        if (y > 60 && (y > 130 || ax * ax + (y - 130) * (y - 130) < 70 * 70) && std::abs(ax) < 70)
            return static_cast<uint8_t>(kPattern + Level(0.3 + y / 600.0, 32));
        break;
    }
    case 5: // waves
        mark = std::fmod(y + 10 * std::sin(x / 30.0), 40.0) < 6;
        break;
    default: // tiles
        mark = (x % 50 < 2) || (y % 50 < 2);
        break;
    }
    if (mark) return static_cast<uint8_t>(kPattern + Level(shade * 0.5 + 0.3, 32));
    return static_cast<uint8_t>(kWall + lit);
}

uint8_t FloorPixel(int x, int y) {
    const double k = (y - 300) / 300.0;
    const bool seam = ((x - 400) * (1.0 + k) / 80.0) - std::floor((x - 400) * (1.0 + k) / 80.0) < 0.04;
    return static_cast<uint8_t>(kFloor + Level(0.3 + k * 0.6 - (seam ? 0.2 : 0.0), 64));
}

} // namespace

mjw::Bytes VenueMap(int map) {
    const VenueLook &v = kVenueLooks[std::clamp(map, 0, layout::venue_map::kMaps - 1)];
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            uint8_t c = y < 300 ? WallPixel(v, x, y) : FloorPixel(x, y);
            if (y >= kTop - kRim && y <= kBottom + kRim) {
                const double yc = std::clamp<double>(y, kTop, kBottom);
                const double left = EdgeLeft(yc), right = kW - left;
                const bool onTable = y >= kTop && y <= kBottom && x >= left && x <= right;
                const bool onRim = x >= left - kRim && x <= right + kRim;
                if (onTable) {
                    // The felt, lighter towards the middle of the table.
                    const double dx = (x - 400) / 400.0, dy = (y - 380) / 200.0;
                    c = static_cast<uint8_t>(kFelt + Level(0.85 - 0.45 * (dx * dx + dy * dy), 64));
                    // A faint inner line where the wall stands.
                    if (std::abs(x - (left + 22)) < 1.0 || std::abs(x - (right - 22)) < 1.0)
                        c = static_cast<uint8_t>(kFelt + 20);
                } else if (onRim) {
                    const double depth = y < kTop      ? (kTop - y) / double(kRim)
                                         : y > kBottom ? (y - kBottom) / double(kRim)
                                                       : 0.5;
                    c = static_cast<uint8_t>(kWood + Level(y > kBottom ? 0.9 - depth * 0.6 : 0.5 + depth * 0.3, 32));
                }
            }
            px[static_cast<size_t>(y) * kW + x] = c;
        }
    }
    return mjw::BmpFile8(px.data(), kW, kH, MapPalette(v));
}

} // namespace assetgen

MJ_ASSET_GENERATOR(venue_maps) {
    bool ok = true;
    for (int m = 0; m < layout::venue_map::kMaps; ++m) {
        char name[32];
        std::snprintf(name, sizeof name, "map/map%02d.bmp", m + 1);
        ok = assetgen::SaveDataFile(gameDir + name, assetgen::VenueMap(m)) && ok;
    }
    return ok;
}
