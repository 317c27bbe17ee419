/*
 * Builds the shared palette, gradient grounds, shadowed labels and framed buttons that the
 * front-end generators draw with Canvas; crops sprites about their centre; writes FLC films; and
 * synthesises music loops and chimes. Palette reserves indices kGradientFirst to kGradientLast for
 * a top-to-bottom blend, and GradientInk and Ground index into that range, so a Ground is only
 * meaningful with a palette built by Palette. Button layers its frames and ramp and then calls
 * ShadowLabel, which draws the text twice. SaveFilm turns the game path into a file path with
 * GamePath.
 */
#include "tools/assetgen/menu_art.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/generator.h"
#include "tools/assetgen/sound_bank_synth.h"
#include "tools/writers/flc_writer.h"

namespace assetgen::art {

mjw::RgbPalette Palette(mjw::Rgb hue, mjw::Rgb top, mjw::Rgb bottom) {
    mjw::RgbPalette p = HueRamp(hue);
    p[kInkGold] = {240, 200, 90};
    p[kInkShadow] = {12, 8, 20};
    p[kInkName] = {255, 250, 230};
    // n is 238, and i runs to n inclusive, so index 16 is exactly the top colour and 254 exactly
    // the bottom. The uint8_t operands promote to int, so (b - a) may be negative. For example, a
    // = 30, b = 200 and i = 119 give 30 + 170 * 119 / 238 = 115.
    const int n = kGradientLast - kGradientFirst;
    for (int i = 0; i <= n; ++i) {
        auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * i / n); };
        p[kGradientFirst + i] = {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
    }
    return p;
}

uint8_t GradientInk(double t) {
    t = std::clamp(t, 0.0, 1.0);
    // t is clamped to 0..1 first, so the result always stays within the gradient range; t = 0.5
    // gives 16 + lround(119) = 135.
    return static_cast<uint8_t>(kGradientFirst + std::lround(t * (kGradientLast - kGradientFirst)));
}

Canvas Ground(int w, int h, bool bands) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Dividing by h - 1 makes the bottom row reach t = 1. The max with 1 keeps a one-row
            // ground from dividing by zero.
            double t = static_cast<double>(y) / std::max(h - 1, 1);
            // Stripes 90 pixels wide run along x + y. Every other stripe is pushed 0.05 further
            // down the gradient, capped at 1.
            if (bands && ((x + y) / 90) % 2 == 0) t = std::min(1.0, t + 0.05);
            c.Plot(x, y, GradientInk(t));
        }
    }
    return c;
}

Canvas &ShadowLabel(Canvas &c, const std::string &utf8, int size, uint8_t ink, int x, int baseline) {
    // The text is drawn alone on a blank scratch canvas of the same size, so any non-zero pixel
    // there marks where the text will land.
    Canvas shadow(c.Width(), c.Height());
    shadow.Label(utf8, size, kInkShadow, x, baseline);
    for (int y = 0; y < c.Height(); ++y) {
        for (int xx = 0; xx < c.Width(); ++xx) {
            if (shadow.At(xx, y) != 0) {
                // Each text pixel casts shadow one and two pixels down and to the right. The real
                // text is drawn over the shadow afterwards, so it stays on top.
                c.Plot(xx + 2, y + 2, kInkShadow);
                c.Plot(xx + 1, y + 1, kInkShadow);
            }
        }
    }
    return c.Label(utf8, size, ink, x, baseline);
}

Canvas Button(int w, int h, const std::string &utf8, int size, bool lit) {
    Canvas c(w, h);
    // The ground is inset by 2 and the ramp by 4. The outer 2-pixel frame and the inner frame at
    // inset 2 are then painted over their edges.
    c.Fill(2, 2, w - 4, h - 4, kInkGround).Ramp(4, 4, w - 8, h - 8);
    c.Frame(0, 0, w, h, lit ? kInkGold : kInkOutline, 2).Frame(2, 2, w - 4, h - 4, lit ? kInkWhite : kInkGround);
    return ShadowLabel(c, utf8, size, lit ? kInkWhite : kInkText);
}

Canvas CropAboutCentre(const Canvas &c) {
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    int rx = 0, ry = 0;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            if (c.At(x, y) == kInkKey) continue;
            // rx and ry are half-extents measured from the centre, with +1 for pixels at or past
            // the centre. Example: width 10 (cx 5) with ink at x = 2 and x = 7 gives rx = max(3,
            // 3) = 3, so the output spans x = 2..7.
            rx = std::max({rx, cx - x, x - cx + 1});
            ry = std::max({ry, cy - y, y - cy + 1});
        }
    }
    // A picture with no ink still yields a 1x1 canvas.
    Canvas out(std::max(2 * rx, 1), std::max(2 * ry, 1));
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x)
            out.Plot(x, y, c.At(cx - rx + x, cy - ry + y));
    }
    return out;
}

std::string GamePath(const std::string &gameDir, const char *gamePath) {
    std::string p = gamePath;
    for (char &c : p) {
        // Example: "menu\localnet.rom" becomes "menu/localnet.rom". It is then appended to
        // gameDir, which main ends with a slash.
        if (c == '\\') c = '/';
    }
    return gameDir + p;
}

bool SaveFilm(const std::string &gameDir, const char *gamePath, const std::vector<Canvas> &frames,
              const mjw::RgbPalette &palette, uint32_t speedMs) {
    mjw::FlcFilm film;
    // The film takes its size from the first frame, so frames must be non-empty and every frame is
    // taken to share that size.
    film.width = frames.front().Width();
    film.height = frames.front().Height();
    film.speed = speedMs;
    film.deltaType = mjw::kFlcWordDelta;
    for (const Canvas &c : frames)
        film.pictures.push_back(c.Pixels());
    film.palettes.push_back(palette);
    return SaveDataFile(GamePath(gameDir, gamePath), mjw::FlcFile(film));
}

mjw::WavSound MusicLoop(double root, int bars, double bpm, int wave, unsigned seed) {
    const double beat = 60.0 / bpm;
    const double length = bars * 4 * beat;
    SynthTrack t(length);
    // I - vi - IV - V, as ratios of the root.
    const double chords[4][3] = {{1.0, 1.25, 1.5}, {0.8333, 1.0, 1.25}, {0.6667, 0.8333, 1.0}, {0.75, 0.9375, 1.125}};
    unsigned s = seed;
    for (int bar = 0; bar < bars; ++bar) {
        const double *ch = chords[bar % 4];
        const double t0 = bar * 4 * beat;
        t.Tone(t0, 4 * beat, root * ch[0] / 2, root * ch[0] / 2, 0.35, SynthTrack::kTriangle, 0.02, 1.6);
        for (int n = 0; n < 8; ++n) {
            // A linear congruential step from the seed. Bit 16 decides whether each arpeggio note
            // moves one chord tone up, so the same seed always gives the same tune.
            s = s * 1103515245u + 12345u;
            // The fourth and eighth notes of each bar (n = 3, 7) sound an octave up.
            const double f = root * ch[(n + (s >> 16) % 2) % 3] * (n % 4 == 3 ? 2.0 : 1.0);
            t.Tone(t0 + n * beat / 2, beat / 2, f, f, 0.22, static_cast<SynthTrack::Wave>(wave), 0.005, 0.25);
        }
    }
    return t.Finish(0.5, true);
}

mjw::WavSound Chime(double hz, double seconds) {
    SynthTrack t(seconds);
    // Three sine partials at 1, 2.01 and 3 times the pitch, each quieter than the last. The 2.01
    // ratio, just off a true octave, gives the slight beating of a bell.
    t.Tone(0, seconds, hz, hz, 1.0, SynthTrack::kSine, 0.003, seconds / 3);
    t.Tone(0, seconds, hz * 2.01, hz * 2.01, 0.35, SynthTrack::kSine, 0.003, seconds / 5);
    t.Tone(0, seconds, hz * 3.0, hz * 3.0, 0.12, SynthTrack::kSine, 0.002, seconds / 8);
    return t.Finish(0.6);
}

} // namespace assetgen::art
