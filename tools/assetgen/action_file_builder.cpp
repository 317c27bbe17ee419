/*
 * Builds game action files from drawn pictures. Canvas draws clipped shapes and labels into an
 * 8-bit pixel buffer, and HueRamp makes palettes that match the ink values those shapes use. The
 * op functions encode 10-byte script operations, and Step joins them into one script step.
 * ActionFile passes palettes, images and actions to its writer and numbers palettes and actions in
 * the order they are added, so callers use the returned numbers in later operations. Pictures must
 * be added before an action can refer to them, and Bytes or Save finishes the file from everything
 * added so far.
 */
#include "tools/assetgen/action_file_builder.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/generator.h"
#include "tools/assetgen/glyph_font.h"
#include "tools/writers/pk0_writer.h"

namespace assetgen {

mjw::RgbPalette HueRamp(mjw::Rgb hue, mjw::Rgb text) {
    mjw::RgbPalette p{};
    p[kInkOutline] = {24, 16, 16};
    // The ground is a quarter of the hue: a hue of {200, 100, 40} gives a ground of {50, 25, 10}.
    p[kInkGround] = {static_cast<uint8_t>(hue.r / 4), static_cast<uint8_t>(hue.g / 4), static_cast<uint8_t>(hue.b / 4)};
    for (int i = 0; i < kInkRampSteps; ++i) {
        // k falls by 6 per step, from 100 at step 0 to 58 at step 7, so a red of 200 ramps from
        // 200 down to 116.
        const int k = 100 - i * 6;
        p[kInkRampFirst + i] = {static_cast<uint8_t>(hue.r * k / 100), static_cast<uint8_t>(hue.g * k / 100),
                                static_cast<uint8_t>(hue.b * k / 100)};
    }
    p[kInkText] = text;
    p[kInkWhite] = {255, 255, 255};
    // The loader exchanges entries 0 and 255: written this way round, pixel value 0 stays the key
    // colour (black) and value 255 is white.
    p[0] = {255, 255, 255};
    p[255] = {0, 0, 0};
    return p;
}

// Each side is raised to at least 1 so the buffer is never empty and At and Plot can always index
// it.
Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(static_cast<size_t>(width_) * height_, fill) {}

uint8_t Canvas::At(int x, int y) const {
    // Points outside the canvas read as 0, the key colour, so Paste and Rim treat the outside as
    // unlit.
    return x >= 0 && y >= 0 && x < width_ && y < height_ ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
}

Canvas &Canvas::Plot(int x, int y, uint8_t value) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = value;
    return *this;
}

Canvas &Canvas::Fill(int x, int y, int w, int h, uint8_t value) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            Plot(xx, yy, value);
    return *this;
}

Canvas &Canvas::Frame(int x, int y, int w, int h, uint8_t value, int thickness) {
    // The four bands overlap at the corners; a thickness of half the width or more fills the whole
    // box.
    Fill(x, y, w, thickness, value);
    Fill(x, y + h - thickness, w, thickness, value);
    Fill(x, y, thickness, h, value);
    return Fill(x + w - thickness, y, thickness, h, value);
}

Canvas &Canvas::Ramp(int x, int y, int w, int h) {
    for (int yy = 0; yy < h; ++yy)
        Fill(x, y + yy, w, 1, static_cast<uint8_t>(kInkRampFirst + yy * kInkRampSteps / std::max(h, 1)));
    return *this;
}

Canvas &Canvas::Disc(int cx, int cy, int radius, uint8_t value) {
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius) Plot(cx + x, cy + y, value);
    return *this;
}

Canvas &Canvas::Ring(int cx, int cy, int radius, int thickness, uint8_t value) {
    // Pixels are kept only when their squared distance is strictly greater than inner squared.
    // Even with inner clamped to 0, the centre pixel (distance 0) stays unpainted.
    const int inner = std::max(radius - thickness, 0);
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x) {
            const int d = x * x + y * y;
            if (d <= radius * radius && d > inner * inner) Plot(cx + x, cy + y, value);
        }
    return *this;
}

Canvas &Canvas::Star(int cx, int cy, int reach, uint8_t value) {
    for (int y = -reach; y <= reach; ++y)
        for (int x = -reach; x <= reach; ++x) {
            const int ax = std::abs(x), ay = std::abs(y);
            // The sum test bounds the star to a diamond, and the product test thins it to four
            // arms. With reach 5, offsets (1, 4) and (2, 2) are plotted but (2, 3) is not, because
            // 6 > 5.
            if (ax * ay <= reach && ax + ay <= reach) Plot(cx + x, cy + y, value);
        }
    return *this;
}

Canvas &Canvas::Label(const std::string &utf8, int pixelHeight, uint8_t value, int x, int baseline) {
    const GlyphFont font(pixelHeight);
    // A negative x centres the text horizontally using the font's measured width.
    if (x < 0) x = (width_ - font.Measure(utf8)) / 2;
    // The default baseline sits a little below the vertical centre: height 40 and pixelHeight 24
    // give (40 + 24) / 2 - 3 = 29.
    if (baseline < 0) baseline = (height_ + pixelHeight) / 2 - pixelHeight / 8;
    font.Print(utf8, x, baseline, value, width_, height_, pixels_.data());
    return *this;
}

Canvas &Canvas::Recolour(uint8_t from, uint8_t to) {
    std::replace(pixels_.begin(), pixels_.end(), from, to);
    return *this;
}

Canvas &Canvas::Ellipse(int cx, int cy, int rx, int ry, uint8_t value) {
    // Both radii are raised to at least 1 so the divisions below never divide by zero.
    rx = std::max(rx, 1);
    ry = std::max(ry, 1);
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if (static_cast<double>(x * x) / (rx * rx) + static_cast<double>(y * y) / (ry * ry) <= 1.0)
                Plot(cx + x, cy + y, value);
    return *this;
}

Canvas &Canvas::Outline(uint8_t ink, uint8_t outline, int thickness) {
    for (int pass = 0; pass < thickness; ++pass) {
        // Each pass tests against a snapshot, so pixels drawn during a pass cannot spread further
        // in the same pass. Pass 0 grows beside `ink`; later passes grow beside any `outline`
        // pixel from the previous pass.
        const std::vector<uint8_t> before = pixels_;
        const uint8_t grow = pass == 0 ? ink : outline;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                // Only key-coloured pixels can become outline; every other value is left as it is.
                if (before[static_cast<size_t>(y) * width_ + x] != kInkKey) continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        near = nx >= 0 && ny >= 0 && nx < width_ && ny < height_ &&
                               before[static_cast<size_t>(ny) * width_ + nx] == grow;
                    }
                if (near) Plot(x, y, outline);
            }
    }
    return *this;
}

Canvas &Canvas::Rim(uint8_t value) {
    // The snapshot keeps pixels recoloured in this call from changing whether their neighbours
    // count as lit.
    const std::vector<uint8_t> before = pixels_;
    auto lit = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && before[static_cast<size_t>(y) * width_ + x] != 0;
    };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (lit(x, y) && (!lit(x - 1, y) || !lit(x + 1, y) || !lit(x, y - 1) || !lit(x, y + 1))) Plot(x, y, value);
    return *this;
}

Canvas &Canvas::Paste(const Canvas &from, int x, int y) {
    for (int yy = 0; yy < from.Height(); ++yy)
        for (int xx = 0; xx < from.Width(); ++xx)
            if (const uint8_t v = from.At(xx, yy)) Plot(x + xx, y + yy, v);
    return *this;
}

namespace op {
namespace {
// Every operation is 10 bytes long, with its code in byte 0 and the other bytes set to zero unless
// filled in.
mjw::Bytes Blank(int code) {
    mjw::Bytes b(10, 0);
    b[0] = static_cast<uint8_t>(code);
    return b;
}
} // namespace

mjw::Bytes Picture(int delay, int picture, int repeat, int palette, int dx, int dy, bool hidden) {
    mjw::Bytes b = mjw::ActionPictureOp(delay, picture, repeat, palette, dx, dy);
    // Hiding sets bit 0x20 in byte 5 of the picture operation.
    if (hidden) b[5] |= 0x20;
    return b;
}
mjw::Bytes LoopStart(int count) {
    mjw::Bytes b = Blank(1);
    mjw::SetU16(b, 2, static_cast<uint16_t>(count));
    return b;
}
mjw::Bytes LoopEnd() { return Blank(2); }
mjw::Bytes TrailOn(int length, int palette) {
    mjw::Bytes b = Blank(3);
    b[2] = static_cast<uint8_t>(length);
    mjw::SetU16(b, 4, static_cast<uint16_t>(palette));
    return b;
}
mjw::Bytes TrailOff() { return Blank(4); }
mjw::Bytes FollowUp(int action) {
    mjw::Bytes b = Blank(6);
    // The action is stored one above its number, as it is in Spawn.
    mjw::SetU16(b, 8, static_cast<uint16_t>(action + 1));
    return b;
}
mjw::Bytes Sound(int number) {
    mjw::Bytes b = Blank(9);
    mjw::SetU16(b, 6, static_cast<uint16_t>(number));
    return b;
}
mjw::Bytes Spawn(int action, int groupId, int priorityDelta, int dx, int dy) {
    mjw::Bytes b = Blank(10);
    b[2] = static_cast<uint8_t>(action + 1);
    b[3] = static_cast<uint8_t>(groupId);
    // The delta is stored offset by 32000 so negative values fit in 16 unsigned bits: -5 is stored
    // as 31995.
    mjw::SetU16(b, 4, static_cast<uint16_t>(priorityDelta + 32000));
    // Negative offsets wrap modulo 65536 in the cast: -3 is stored as 65533.
    mjw::SetU16(b, 6, static_cast<uint16_t>(dx));
    mjw::SetU16(b, 8, static_cast<uint16_t>(dy));
    return b;
}
mjw::Bytes Effect(int flags) {
    mjw::Bytes b = Blank(12);
    mjw::SetU16(b, 2, static_cast<uint16_t>(flags));
    return b;
}
} // namespace op

mjw::Bytes Step(std::initializer_list<mjw::Bytes> ops) {
    mjw::Bytes out;
    for (const mjw::Bytes &o : ops)
        out.insert(out.end(), o.begin(), o.end());
    return out;
}

ActionFile::ActionFile(int id) {
    // A negative id leaves the writer's index as the writer sets it.
    if (id >= 0) writer_.SetIndex(static_cast<uint16_t>(id));
}

int ActionFile::Palette(const mjw::RgbPalette &palette) {
    writer_.AddPalette(palette);
    // The number returned is the count before this palette was added, so the first palette is 0
    // and the next is 1.
    return paletteCount_++;
}

mjw::ActionPictureEntry ActionFile::Picture(const Canvas &canvas, HotSpot hot, bool packed) {
    mjw::ActionPictureEntry p;
    const uint8_t *px = canvas.Pixels().data();
    // The rows are packed once just to measure them; packing is dropped when the result is no
    // smaller than the raw pixels.
    if (packed && mjw::Pk0PackRows(px, canvas.Width(), canvas.Height()).size() >= canvas.Pixels().size())
        packed = false;
    p.image = static_cast<uint16_t>(packed ? writer_.AddPk0Lzss(px, canvas.Width(), canvas.Height())
                                           : writer_.AddPcxLzss(px, canvas.Width(), canvas.Height()));
    // kTopLeft sets no offsets and keeps the entry's defaults. For a 120 x 40 canvas, kCentre
    // gives (60, 20), kBottomCentre gives (60, 39) and kBelowBottomCentre gives (60, 40).
    if (hot == HotSpot::kCentre) {
        p.xOffset = static_cast<int16_t>(canvas.Width() / 2);
        p.yOffset = static_cast<int16_t>(canvas.Height() / 2);
    } else if (hot == HotSpot::kBottomCentre) {
        p.xOffset = static_cast<int16_t>(canvas.Width() / 2);
        p.yOffset = static_cast<int16_t>(canvas.Height() - 1);
    } else if (hot == HotSpot::kBelowBottomCentre) {
        p.xOffset = static_cast<int16_t>(canvas.Width() / 2);
        p.yOffset = static_cast<int16_t>(canvas.Height());
    }
    return p;
}

std::vector<mjw::ActionPictureEntry> ActionFile::Pictures(const std::vector<Canvas> &canvases, HotSpot hot) {
    std::vector<mjw::ActionPictureEntry> out;
    for (const Canvas &c : canvases)
        out.push_back(Picture(c, hot));
    return out;
}

int ActionFile::Animation(const std::string &name, const std::vector<mjw::ActionPictureEntry> &pictures, int palette,
                          int delay) {
    std::vector<mjw::Bytes> steps;
    for (size_t i = 0; i < pictures.size(); ++i)
        steps.push_back(op::Picture(delay, static_cast<int>(i), 1, palette));
    return Scripted(name, std::move(steps), pictures);
}

int ActionFile::Scripted(const std::string &name, std::vector<mjw::Bytes> steps,
                         const std::vector<mjw::ActionPictureEntry> &pictures, uint32_t kind) {
    mjw::ActionSpec action;
    action.kind = kind;
    action.name = name;
    action.steps = std::move(steps);
    action.pictures = pictures;
    writer_.AddAction(action);
    // The action number is the count before this action was added, matching the order in which
    // actions were added.
    return actions_++;
}

int ActionFile::Still(const std::string &name, const std::vector<Canvas> &canvases, int palette, HotSpot hot) {
    // Still always shows picture 0, with a delay of 1, repeat 1, in a single step.
    return Scripted(name, {Step({op::Picture(1, 0, 1, palette)})}, Pictures(canvases, hot));
}

bool ActionFile::Save(const std::string &gameDir, const std::string &gamePath) const {
    std::string path = gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    // No separator is inserted between gameDir and path, so gameDir must end with its own
    // separator. Bytes() finishes the writer afresh on each call.
    return SaveDataFile(gameDir + path, Bytes());
}

} // namespace assetgen
