// "play\playmenu.rom": the in-play menu's bar and handle, the six items, the six page backgrounds with
// their labels baked in, the slot highlight, the on/off marker, the slider knob, the confirmation
// animation and the slot label glyphs. Sizes and places come from resources/layout.h (layout::play_menu),
// which the menu's hit tests read too.
#include <string>
#include <vector>

#include "resources/layout.h"
#include "tools/assetgen/action_file_builder.h"
#include "tools/assetgen/generator.h"

namespace assetgen {
namespace {

namespace pm = layout::play_menu;

// The banner's line is drawn in the menu palette's white.
static_assert(pm::kBannerInk == kInkWhite);

// One word per item, in the order the items' bands are stacked in the "items" column, so word i is
// drawn in band i.
constexpr const char *kItemWords[pm::kItemCount] = {"存檔", "讀檔", "自動", "提示", "選項", "離開"};
// Appended after the ten digits and the slash in the glyph still, so these six become pictures 11
// to 16 of that action.
constexpr const char *kModeWords[6] = {"一", "二", "三", "四", "王", "故"};

// Every page starts from this base: a ground fill, a one-pixel outline, and a two-pixel frame one
// pixel inside it in the second ramp ink.
Canvas Panel(int w, int h) {
    Canvas c(w, h, kInkGround);
    c.Frame(0, 0, w, h, kInkOutline).Frame(1, 1, w - 2, h - 2, kInkRampFirst + 1, 2);
    return c;
}

// A ramp-filled box with an outline and the word on top. The on/off pairs and the leave button are
// pasted from it.
Canvas Button(int w, int h, const std::string &word, int px) {
    Canvas c(w, h);
    c.Ramp(0, 0, w, h).Frame(0, 0, w, h, kInkOutline).Label(word, px, kInkText);
    return c;
}

// The loop visits every number below kActions, and each case appends one action to f. The order of
// the case numbers therefore decides each action's index in the file, and a number with no case
// appends nothing.
ActionFile PlayMenuRom() {
    ActionFile f;
    // Pages, bar, handle, items and glyphs use the blue palette. The hover frame, slot highlight,
    // on/off marker, knob and confirmation use the gold one.
    const int blue = f.Palette(HueRamp({90, 140, 220}));
    const int gold = f.Palette(HueRamp({240, 200, 80}, {40, 30, 10}));
    for (int n = 0; n < pm::kActions; ++n) {
        switch (n) {
        case pm::kBar: {
            Canvas c(pm::kBarWidth, pm::kBarHeight);
            c.Ramp(0, 0, pm::kBarWidth, pm::kBarHeight).Frame(0, 0, pm::kBarWidth, pm::kBarHeight, kInkOutline);
            c.Label("選單", 16, kInkText, 12, 18);
            std::vector<mjw::ActionPictureEntry> pictures = {f.Picture(c, HotSpot::kTopLeft)};
            // The picture is built with a top-left hot spot. Its x offset is then moved to half
            // the bar's width, so the bar is placed by the middle of its top edge.
            pictures[0].xOffset = static_cast<int16_t>(pm::kBarWidth / 2);
            pictures[0].yOffset = 0;
            f.Scripted("bar", {Step({op::Picture(1, 0, 1, blue)})}, pictures);
            break;
        }
        case pm::kHandle: {
            Canvas c(pm::kHandleSize, pm::kHandleSize, kInkWhite);
            c.Frame(0, 0, pm::kHandleSize, pm::kHandleSize, kInkOutline);
            // Eight rows that shrink by one pixel each and start half a pixel further right each
            // time, which draws a wedge. Row 0 is 8 wide at x 6; row 7 is 1 wide at x 9.
            for (int y = 0; y < 8; ++y)
                c.Fill(6 + y / 2, 6 + y, 8 - y, 1, kInkRampFirst + 5);
            f.Still("handle", {c}, blue);
            break;
        }
        case pm::kItems: {
            // All six items go into one picture, a column of bands each kItemBand high, so item i
            // starts at row i * kItemBand.
            const int w = 2 * pm::kItemHalfWidth, h = pm::kItemBand;
            Canvas column(w, h * pm::kItemCount);
            for (int i = 0; i < pm::kItemCount; ++i) {
                Canvas c(w, h);
                c.Fill(0, 0, w, h, kInkGround).Frame(0, 0, w, h, kInkOutline);
                c.Label(kItemWords[i], 24, kInkWhite);
                column.Paste(c, 0, i * h);
            }
            f.Still("items", {column}, blue);
            break;
        }
        case pm::kItemHover: {
            Canvas c(2 * pm::kItemHalfWidth, pm::kItemBand);
            // Same size as one item band, so it can be laid over whichever item is hovered.
            c.Frame(0, 0, 2 * pm::kItemHalfWidth, pm::kItemBand, kInkRampFirst, 3);
            f.Still("item hover", {c}, gold);
            break;
        }
        // The save and load pages share one layout and differ only in the label, chosen by n. The
        // eight slot frames step down by kSlotPitch from kSlotFirst and have the slot highlight's
        // size.
        case pm::kPageFirst + 0:
        case pm::kPageFirst + 1: {
            Canvas c = Panel(pm::kSlotPageWidth, pm::kSlotPageHeight);
            c.Label(n == pm::kPageFirst ? "存檔" : "讀檔", 18, kInkWhite, 10, 20);
            for (int k = 0; k < 8; ++k)
                c.Frame(pm::kSlotFirst.x, pm::kSlotFirst.y + k * pm::kSlotPitch, pm::kSlotWidth, pm::kSlotHeight,
                        kInkRampFirst + 3);
            f.Still("slot page", {c}, blue);
            break;
        }
        case pm::kPageFirst + 2:
        case pm::kPageFirst + 3: {
            Canvas c = Panel(pm::kOptionPageWidth, pm::kOptionPageHeight);
            c.Label(n == pm::kPageFirst + 2 ? "自動打牌" : "自動提示", 18, kInkWhite, 10, 20);
            // The pair is centred vertically on kOptionAnchor.y, with "on" in the cell left of
            // kOptionAnchor.x and "off" in the cell right of it. Each button is 4 pixels smaller
            // than its cell and sits 2 pixels in, so the full-size on/off marker frames either
            // cell.
            const int y = pm::kOptionAnchor.y - pm::kOnOffHeight / 2;
            c.Paste(Button(pm::kOnOffWidth - 4, pm::kOnOffHeight - 4, "開", 20),
                    pm::kOptionAnchor.x - pm::kOnOffWidth + 2, y + 2);
            c.Paste(Button(pm::kOnOffWidth - 4, pm::kOnOffHeight - 4, "關", 20), pm::kOptionAnchor.x + 2, y + 2);
            f.Still("option page", {c}, blue);
            break;
        }
        case pm::kPageFirst + 4: {
            Canvas c = Panel(pm::kOptionsPageWidth, pm::kOptionsPageHeight);
            c.Label("選項", 18, kInkWhite, 10, 20);
            const char *rows[3] = {"音樂", "音效", "速度"};
            for (int r = 0; r < 3; ++r) {
                c.Label(rows[r], 18, kInkWhite, 14, pm::kSliderY[r] + 7);
                // The track is 4 pixels high and centred on the row's kSliderY. Its width is ten
                // steps plus 4, so the tick for step s lands at kSliderX + 2 + s * kSliderStep.
                c.Fill(pm::kSliderX, pm::kSliderY[r] - 2, 10 * pm::kSliderStep + 4, 4, kInkRampFirst + 2);
                for (int s = 0; s < 10; ++s)
                    c.Fill(pm::kSliderX + 2 + s * pm::kSliderStep, pm::kSliderY[r] - 5, 1, 10, kInkRampFirst);
            }
            const char *pairs[2] = {"表情", "語音"};
            for (int r = 0; r < 2; ++r) {
                c.Label(pairs[r], 18, kInkWhite, 14, pm::kPairY[r] + 7);
                // Both buttons are centred vertically on the row's kPairY, at the fixed on and off
                // x positions.
                c.Paste(Button(pm::kPairWidth, pm::kPairHeight, "開", 18), pm::kPairOnX,
                        pm::kPairY[r] - pm::kPairHeight / 2);
                c.Paste(Button(pm::kPairWidth, pm::kPairHeight, "關", 18), pm::kPairOffX,
                        pm::kPairY[r] - pm::kPairHeight / 2);
            }
            f.Still("options page", {c}, blue);
            break;
        }
        case pm::kPageFirst + 5: {
            Canvas c = Panel(pm::kLeavePageWidth, pm::kLeavePageHeight);
            c.Label("離開", 16, kInkWhite, 10, 18);
            c.Paste(Button(pm::kLeaveItem.width, pm::kLeaveItem.height, "離開牌局", 20), pm::kLeaveItem.x,
                    pm::kLeaveItem.y);
            f.Still("leave page", {c}, blue);
            break;
        }
        case pm::kSlotHighlight: {
            Canvas c(pm::kSlotWidth, pm::kSlotHeight);
            c.Frame(0, 0, pm::kSlotWidth, pm::kSlotHeight, kInkRampFirst, 2);
            f.Still("slot highlight", {c}, gold);
            break;
        }
        case pm::kOnOffMarker: {
            Canvas c(pm::kOnOffWidth, pm::kOnOffHeight);
            c.Frame(0, 0, pm::kOnOffWidth, pm::kOnOffHeight, kInkRampFirst, 3);
            f.Still("on off marker", {c}, gold);
            break;
        }
        case pm::kKnob: {
            // An 11-pixel-wide canvas with a 9-pixel body starting at x 1. The centre hot spot
            // lets it be placed on the slider position itself.
            Canvas c(11, 2 * pm::kSliderHalfHeight);
            c.Ramp(1, 0, 9, 2 * pm::kSliderHalfHeight).Frame(1, 0, 9, 2 * pm::kSliderHalfHeight, kInkOutline);
            f.Still("knob", {c}, gold, HotSpot::kCentre);
            break;
        }
        case pm::kConfirm: {
            std::vector<mjw::ActionPictureEntry> pictures;
            std::vector<mjw::Bytes> steps;
            // Five frames in which the ring grows from radius 8 to 28 and the star from 6 to 14.
            // Both stay inside the 64 x 64 canvas, and each step shows picture r.
            for (int r = 0; r < 5; ++r) {
                Canvas c(64, 64);
                c.Ring(32, 32, 8 + 5 * r, 3, static_cast<uint8_t>(kInkRampFirst + r));
                c.Star(32, 32, 6 + 2 * r, kInkRampFirst);
                pictures.push_back(f.Picture(c, HotSpot::kCentre));
                steps.push_back(Step({op::Picture(3, r, 1, gold)}));
            }
            f.Scripted("confirm", steps, pictures);
            break;
        }
        case pm::kGlyphs: {
            std::vector<Canvas> pics;
            // Digit d is picture d and the slash is picture 10. Digits are 12 pixels wide, the
            // slash 10 and the mode words 26.
            for (int d = 0; d < 10; ++d) {
                Canvas c(12, 22);
                c.Label(std::to_string(d), 18, kInkText);
                pics.push_back(c);
            }
            Canvas sep(10, 22);
            sep.Label("/", 18, kInkText);
            pics.push_back(sep);
            for (const char *w : kModeWords) {
                Canvas c(26, 22);
                c.Label(w, 18, kInkText);
                pics.push_back(c);
            }
            f.Still("glyphs", pics, blue);
            break;
        }
        // Numbers with no picture of their own fall here and add no action.
        default:
            break;
        }
    }
    return f;
}

} // namespace
} // namespace assetgen

// The whole file is built first and then saved once, and the result of Save is the generator's
// result.
MJ_ASSET_GENERATOR(playmenu_rom) { return assetgen::PlayMenuRom().Save(gameDir, layout::play_menu::kFile); }
