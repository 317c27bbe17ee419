// The opening's files: the two logo films with their sounds, the title demo's action file and sound
// bank, and the three music loops of the opening, the menus and the ending.
#include <cmath>
#include <string>
#include <vector>

#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/menu_art.h"
#include "tools/assetgen/sound_bank_synth.h"
#include "tools/writers/sound_archive_writer.h"

namespace assetgen {
namespace {

namespace L = layout::title;
using art::GradientInk;

using art::GamePath;
using art::SaveFilm;

// First logo: a gold ring opens on black, the project's name rises inside it.
bool FirstLogo(const std::string &gameDir) {
    const mjw::RgbPalette pal = art::Palette({230, 190, 90}, {0, 0, 0}, {250, 215, 120});
    std::vector<Canvas> frames;
    constexpr int kFrames = 28;
    for (int f = 0; f < kFrames; ++f) {
        Canvas c(800, 600, GradientInk(0));
        const int r = std::min(f, 14) * 12;
        if (r > 0) c.Ring(400, 280, r, 6, art::kInkGold);
        if (f >= 10) {
            const double glow = std::min(1.0, (f - 10) / 10.0);
            c.Label("Qorvanta 2002", 56, GradientInk(glow), -1, 300);
            c.Label("麻將", 40, GradientInk(glow * 0.8), -1, 480);
        }
        frames.push_back(c);
    }
    return SaveFilm(gameDir, layout::opening::kFirstLogo, frames, pal, 70);
}

// Maker logo: four tiles slide together from the sides under the studio's line.
bool MakerLogo(const std::string &gameDir) {
    const mjw::RgbPalette pal = art::Palette({90, 170, 120}, {8, 20, 16}, {235, 245, 230});
    std::vector<Canvas> frames;
    constexpr int kFrames = 24;
    for (int f = 0; f < kFrames; ++f) {
        Canvas c(800, 600, GradientInk(0));
        const double t = std::min(1.0, f / 14.0);
        for (int i = 0; i < 4; ++i) {
            const int home = 250 + i * 80;
            const int from = i < 2 ? -100 : 900;
            const int x = static_cast<int>(from + (home - from) * t);
            c.Fill(x, 220, 64, 86, kInkOutline).Ramp(x + 3, 223, 58, 80).Frame(x + 8, 230, 48, 68, GradientInk(0.9));
        }
        if (f >= 14) c.Label("Qorvanta 2002 製作", 36, GradientInk(std::min(1.0, (f - 14) / 6.0)), -1, 400);
        frames.push_back(c);
    }
    return SaveFilm(gameDir, layout::opening::kMakerLogo, frames, pal, 70);
}

// The title demo: strips of tile backs scrolling along the top and bottom, five scenes of a gradient
// ground, two translucent middle shapes and the title in front.
bool TitleFile(const std::string &gameDir) {
    ActionFile f;
    const mjw::Rgb grounds[L::kSets][2] = {{{10, 20, 60}, {60, 120, 170}},
                                           {{50, 10, 30}, {190, 90, 70}},
                                           {{8, 40, 24}, {90, 170, 110}},
                                           {{40, 20, 70}, {170, 120, 200}},
                                           {{60, 40, 10}, {230, 180, 90}}};
    int pal[L::kSets];
    for (int s = 0; s < L::kSets; ++s)
        pal[s] = f.Palette(art::Palette({220, 180, 90}, grounds[s][0], grounds[s][1]));

    // Strips 0-3: tile backs in a row; 2 and 3 show four variants, one each 24 steps.
    auto strip = [&](int variant) {
        Canvas c(L::kStripWidth, 40);
        for (int x = 0; x < L::kStripWidth; x += 44)
            c.Fill(x + 2, 2, 40, 36, kInkOutline)
                .Ramp(x + 4, 4, 36, 32)
                .Disc(x + 22, 20, 6 + variant * 2, art::kInkGold);
        return c;
    };
    for (int a = 0; a < L::kStripActions; ++a) {
        const int dx = (a % 2 == 0) ? -4 : 4;
        std::vector<mjw::ActionPictureEntry> pictures;
        std::vector<mjw::Bytes> steps;
        if (a < 2) {
            pictures.push_back(f.Picture(strip(a), HotSpot::kTopLeft));
            steps.push_back(Step({op::Picture(1, 0, 1, 0, dx, 0)}));
        } else {
            for (int v = 0; v < 4; ++v)
                pictures.push_back(f.Picture(strip(v), HotSpot::kTopLeft));
            for (int s = 0; s < L::kStripScriptSteps; ++s)
                steps.push_back(Step({op::Picture(1, s / L::kStripPictureSteps, 1, 0, dx, 0)}));
        }
        // The strips moving right are drawn a whole repeat to the left of their place, so that from
        // their start until they move back they cover the screen as the left-moving ones do.
        for (mjw::ActionPictureEntry &p : pictures) {
            p.yOffset = 20;
            if (dx > 0) p.xOffset = static_cast<int16_t>(L::kStripRepeat);
        }
        f.Scripted("strip " + std::to_string(a), std::move(steps), pictures);
    }
    // 4-7: middle shapes (a large ring, a fan of bars), drawn half see-through on layer 1.
    for (int m = 0; m < 4; ++m) {
        Canvas c(800, 600);
        if (m % 2 == 0) {
            c.Ring(400, 300, 250 - m * 20, 30, kInkRampFirst + 2).Ring(400, 300, 150, 12, art::kInkGold);
        } else {
            for (int i = 0; i < 9; ++i)
                c.Fill(40 + i * 84, 120 + (i % 3) * 40, 50, 360 - (i % 3) * 80, kInkRampFirst + i % 8);
        }
        f.Animation("middle " + std::to_string(m), {f.Picture(art::CropAboutCentre(c), HotSpot::kCentre, true)}, 0,
                    255);
    }
    // 8: the flash, white that thins out over a few ticks and ends.
    {
        std::vector<mjw::ActionPictureEntry> pics;
        for (int k = 0; k < 3; ++k) {
            Canvas c(800, 600);
            for (int y = 0; y < 600; ++y) {
                for (int x = 0; x < 800; ++x) {
                    if (k == 0 || (k == 1 && (x + y) % 2 == 0) || (k == 2 && x % 2 == 0 && y % 2 == 0))
                        c.Plot(x, y, kInkWhite);
                }
            }
            pics.push_back(f.Picture(c, HotSpot::kCentre, true));
        }
        f.Animation("flash", pics, 0, 2);
    }
    // 9-13: the five scenes' grounds, each in its own palette.
    for (int s = 0; s < L::kSets; ++s) {
        Canvas c = art::Ground(800, 600);
        c.Star(120 + s * 130, 200, 40, art::kInkGold);
        std::vector<mjw::ActionPictureEntry> pics = {f.Picture(c, HotSpot::kCentre)};
        f.Scripted("scene " + std::to_string(s), {Step({op::Picture(255, 0, 1, pal[s])})}, pics);
    }
    // 14-18: the scene's caption; 19-23: the title in front.
    const char *captions[L::kSets] = {"台灣十六張", "香港十三張", "王者之路", "故事模式", "網路對戰"};
    for (int s = 0; s < L::kSets; ++s) {
        Canvas c(800, 600);
        art::ShadowLabel(c, captions[s], 40, kInkText, -1, 430);
        f.Scripted("caption " + std::to_string(s), {Step({op::Picture(255, 0, 1, pal[s])})},
                   {f.Picture(art::CropAboutCentre(c), HotSpot::kCentre, true)});
    }
    for (int s = 0; s < L::kSets; ++s) {
        Canvas c(800, 600);
        art::ShadowLabel(c, "麻將", 120, art::kInkGold, -1, 300);
        art::ShadowLabel(c, "Qorvanta 2002", 36, kInkWhite, -1, 360);
        c.Frame(180, 160, 440, 230, art::kInkGold, 3);
        f.Scripted("title " + std::to_string(s), {Step({op::Picture(255, 0, 1, pal[s])})},
                   {f.Picture(art::CropAboutCentre(c), HotSpot::kCentre, true)});
    }
    return f.Save(gameDir, L::kFile);
}

bool Sounds(const std::string &gameDir) {
    using namespace layout::opening;
    bool ok = mjw::WriteWav(GamePath(gameDir, kFirstSound), art::Chime(523.25, 1.2));
    ok = SaveDataFile(GamePath(gameDir, kMakerSounds), mjw::SoundArchiveBytes({art::Chime(392.0, 1.0)})) && ok;
    // Sound 0 is spare; 1-10 rise through a pentatonic scale, one for each change of scene.
    std::vector<mjw::WavSound> title;
    const double scale[5] = {1.0, 1.125, 1.25, 1.5, 1.6667};
    for (int i = 0; i < L::kSounds; ++i) {
        const int k = i == 0 ? 0 : i - 1;
        title.push_back(art::Chime(440.0 * scale[k % 5] * (k >= 5 ? 2 : 1), 0.6));
    }
    ok = SaveDataFile(GamePath(gameDir, kTitleSounds), mjw::SoundArchiveBytes(title)) && ok;
    ok = mjw::WriteWav(GamePath(gameDir, kTitleMusic), art::MusicLoop(392.0, 4, 120, SynthTrack::kTriangle, 7)) && ok;
    ok = mjw::WriteWav(GamePath(gameDir, kMenuMusic), art::MusicLoop(329.63, 4, 100, SynthTrack::kSine, 11)) && ok;
    ok = mjw::WriteWav(GamePath(gameDir, kEndingMusic), art::MusicLoop(293.66, 4, 84, SynthTrack::kSine, 3)) && ok;
    if (!ok) std::fprintf(stderr, "assetgen: cannot write the opening's sounds\n");
    return ok;
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(opening) {
    return assetgen::FirstLogo(gameDir) && assetgen::MakerLogo(gameDir) && assetgen::TitleFile(gameDir) &&
           assetgen::Sounds(gameDir);
}
