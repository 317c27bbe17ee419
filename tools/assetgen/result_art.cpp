// The hand result panel's art in the table group (the backdrop, the pattern-name pictures of both rule
// sets and the score font), the final ranking screen's "play\result.rom", and the single-game set-up
// screen's "menu\setting.rom" with its role voices "wav\selrole.rom". Places come from
// resources/result_layout.h and resources/setup_layout.h, pattern texts from resources/pattern_art.h.
#include <string>
#include <vector>

#include "platform/text/big5.h"
#include "resources/pattern_art.h"
#include "resources/result_layout.h"
#include "resources/role_table.h"
#include "resources/setup_layout.h"
#include "tools/assetgen/action_file_builder.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/role_files.h"
#include "tools/assetgen/table_art.h"
#include "tools/assetgen/voice.h"

namespace assetgen {
namespace {

namespace rp = layout::result_panel;

// A text in the ramp's light end, ringed with the outline, on a canvas of the size given.
Canvas Text(const std::string &utf8, int px, int w, int h, int light = 0, int x = -1, int baseline = -1) {
    Canvas g(w, h);
    // The ink is step `light` of the ramp counted from kInkRampFirst, so 0 gives the default step;
    // callers here pass 0, 1, 2, 3 or 7. The label and its one-pixel outline ring are drawn in
    // that ink and kInkOutline.
    const uint8_t ink = static_cast<uint8_t>(kInkRampFirst + light);
    g.Label(utf8, px, ink, x, baseline).Outline(ink, kInkOutline, 1);
    return g;
}

// A score-font glyph: the character large in the ramp, outlined.
Canvas ScoreGlyph(const std::string &c, int px) { return Text(c, px, px * 3 / 5 + 4, px + 4, 1); }

// Layout boxes are in screen pixels while this canvas starts at the panel's corner, so every place
// below subtracts b.x and b.y. For example, the list window's frame starts 3 pixels outside the
// window and is 6 pixels wider and taller than it.
Canvas PanelBackdrop() {
    const layout::Box b = rp::kPanel;
    Canvas c(b.width, b.height, kInkGround);
    c.Frame(0, 0, b.width, b.height, kInkOutline, 2).Frame(4, 4, b.width - 8, b.height - 8, kInkRampFirst + 2, 2);
    // The list window, and the seats' column.
    const layout::Box w = rp::kListWindow;
    c.Frame(w.x - b.x - 3, w.y - b.y - 3, w.width + 6, w.height + 6, kInkRampFirst + 4, 2);
    // A 2-pixel vertical bar 10 pixels left of the seats, starting 16 pixels above the list window
    // and four seat steps tall; below it, a rule 72 pixels under the concealed row, inset 12
    // pixels at each side.
    c.Fill(rp::kSeatX - b.x - 10, w.y - b.y - 16, 2, 4 * rp::kSeatStep, kInkRampFirst + 4);
    c.Fill(12, rp::kConcealedY - b.y + 72, b.width - 24, 2, kInkRampFirst + 4);
    // The "台" label sits 52 pixels right of the total's place and 4 pixels higher; "合計" sits 64
    // pixels to its left.
    c.Paste(Text("台", 26, 34, 34, 0), rp::kTotalAt.x - b.x + 52, rp::kTotalAt.y - b.y - 4);
    c.Paste(Text("合計", 22, 60, 30, 2), rp::kTotalAt.x - b.x - 64, rp::kTotalAt.y - b.y);
    return c;
}

// The list's scroll marks: a triangle pointing up (more lines above) or down.
Canvas ScrollMark(bool up) {
    // Rows 2 to n-3 are filled centred on n/2 with 2*half pixels. For up, row 2 gives half (0)/2+1
    // = 1 and row 6 gives 3, so the shape widens downwards into a point at the top. For down, the
    // formula mirrors this and row n-3 is the narrow one. Rim then rings the shape with the
    // outline.
    const int n = rp::kScrollMarkSize;
    Canvas c(n, n);
    for (int r = 2; r < n - 2; ++r) {
        const int half = (up ? r - 2 : n - 3 - r) / 2 + 1;
        c.Fill(n / 2 - half, r, 2 * half, 1, kInkWhite);
    }
    return c.Rim(kInkOutline);
}

// A pattern line's picture: the name, left aligned, as wide as the list allows before the tai.
Canvas PatternPicture(const std::string &utf8) { return Text(utf8, 22, rp::kListTaiX - 30, 28, 0, 2, 22); }

} // namespace

// Builds one action of the play file for action number n and returns true. For any other n it adds
// nothing and returns false. The score font's number comes from the result panel layout, and the
// other numbers come from layout::play.
bool AddResultPlayAction(ActionFile &f, int n) {
    namespace lp = layout::play;
    if (n == lp::kResultBackdrop) {
        // Picture order: 0 is the panel, 1 is the up mark and 2 is the down mark.
        f.Still("result panel", {PanelBackdrop(), ScrollMark(true), ScrollMark(false)}, lp::kPalettePlate);
    } else if (n == lp::kPatternNamesTw || n == lp::kPatternNamesHk) {
        const bool tw = n == lp::kPatternNamesTw;
        std::vector<Canvas> pics;
        // Picture order: the rule set's pattern names by row, then the combined-wind name. For
        // Taiwan only, kTwDealerRuns dealer-run lines follow. Their numeral is kNumerals[k-1], so
        // k = 2 gives kNumerals[1].
        const int rows = tw ? pattern_art::kRowsTw : pattern_art::kRowsHk;
        for (int i = 0; i < rows; ++i)
            pics.push_back(PatternPicture(tw ? pattern_art::kNamesTw[i] : pattern_art::kNamesHk[i]));
        pics.push_back(PatternPicture(pattern_art::kCombinedWindName));
        if (tw) {
            for (int k = 2; k < 2 + pattern_art::kTwDealerRuns; ++k)
                pics.push_back(PatternPicture(std::string("連莊") + pattern_art::kNumerals[k - 1]));
        }
        f.Still(tw ? "Taiwan patterns" : "Hong Kong patterns", pics, lp::kPaletteGold);
    } else if (n == rp::kScoreFont) {
        // Pictures 0 to 9 are the digits, 10 is "+" and 11 is "-", all at 22 pixels.
        std::vector<Canvas> glyphs;
        for (char d = '0'; d <= '9'; ++d)
            glyphs.push_back(ScoreGlyph(std::string(1, d), 22));
        glyphs.push_back(ScoreGlyph("+", 22));
        glyphs.push_back(ScoreGlyph("-", 22));
        f.Still("score font", glyphs, lp::kPaletteGold);
    } else {
        return false;
    }
    return true;
}

namespace {

// Action numbers run from 0 to kActions-1 in order. Each one adds exactly one action, and a 2 by 2
// blank stands in for any number without art. The gold palette is added first and blue second. The
// values Palette returns are what Still and op::Picture take.
ActionFile ResultRom() {
    namespace lr = layout::result;
    ActionFile f;
    const int gold = f.Palette(TablePalette({255, 205, 70}));
    const int blue = f.Palette(TablePalette({90, 130, 220}));
    for (int n = 0; n < lr::kActions; ++n) {
        if (n == lr::kBackdrop) {
            Canvas c(800, 600, kInkGround);
            // The top 120 rows are a ramp band carrying the title in ramp step 7; a framed area
            // sits lower down.
            c.Ramp(0, 0, 800, 120).Frame(20, 180, 760, 260, kInkOutline, 2);
            c.Paste(Text("最終排名", 40, 800, 120, 7), 0, 0);
            f.Still("ranking backdrop", {c}, blue);
        } else if (n == lr::kOpening || n == lr::kTitle) {
            std::vector<Canvas> frames;
            const std::string word = n == lr::kOpening ? "終局" : "排名";
            // Five frames grow from 30 to 64 pixels. The last two are the same size, but only the
            // final frame uses ramp step 0 instead of 3.
            for (int px : {30, 44, 58, 64, 64})
                frames.push_back(Text(word, px, 200, 90, px == 64 ? 0 : 3));
            std::vector<mjw::ActionPictureEntry> pics;
            for (const Canvas &c : frames) {
                mjw::ActionPictureEntry p = f.Picture(c, HotSpot::kCentre);
                pics.push_back(p);
            }
            std::vector<mjw::Bytes> steps;
            for (int i = 0; i < 5; ++i)
                steps.push_back(Step({op::Picture(i == 4 ? 12 : 3, i, 1, gold, n == lr::kOpening ? -150 : 150, -60)}));
            f.Scripted(n == lr::kOpening ? "ranking opening" : "ranking title", steps, pics);
        } else if (n >= lr::kDecorFirst && n < lr::kDecorFirst + 3) {
            std::vector<Canvas> frames;
            for (int k = 0; k < 4; ++k) {
                Canvas c(40, 40);
                // The star's radius runs 8, 17, 14, 11 across k = 0 to 3, and frame k uses ramp
                // ink k.
                c.Star(20, 20, 8 + 3 * (k % 2 == 0 ? k : 4 - k), static_cast<uint8_t>(kInkRampFirst + k));
                frames.push_back(c);
            }
            std::vector<mjw::Bytes> steps;
            std::vector<mjw::ActionPictureEntry> pics;
            // The three decorations differ only in `at`, which is 120, 400 or 680. It is stored
            // negated in each picture's xOffset, with a fixed yOffset of -140.
            const int at = 120 + 280 * (n - lr::kDecorFirst);
            for (int k = 0; k < 4; ++k) {
                mjw::ActionPictureEntry p = f.Picture(frames[static_cast<size_t>(k)], HotSpot::kCentre);
                p.xOffset = static_cast<int16_t>(-at);
                p.yOffset = -140;
                pics.push_back(p);
                steps.push_back(Step({op::Picture(6, k, 1, gold)}));
            }
            f.Scripted("ranking star", steps, pics);
        } else if (n == lr::kScoreFont) {
            std::vector<Canvas> glyphs;
            for (char d = '0'; d <= '9'; ++d)
                glyphs.push_back(ScoreGlyph(std::string(1, d), 26));
            // Pictures 0 to 9 are the digits and 10 is "-"; unlike the panel's font, this one has
            // no "+".
            glyphs.push_back(ScoreGlyph("-", 26));
            f.Still("ranking digits", glyphs, gold);
        } else {
            f.Still("blank", {Canvas(2, 2)}, gold);
        }
    }
    return f;
}

// White letters ringed with the outline: legible on the screen's blues.
Canvas WhiteText(const std::string &utf8, int px, int w, int h) {
    // Both the label and the first ink given to Outline are white, so the ring is drawn around the
    // white letters.
    Canvas g(w, h);
    g.Label(utf8, px, kInkWhite).Outline(kInkWhite, kInkOutline, 1);
    return g;
}

// A button of the set-up screen: plain and lit.
std::vector<Canvas> Button(const std::string &label, const layout::Box &box) {
    // Returns {plain, lit}, so picture 0 is plain and 1 is lit. The lit copy adds a 2-pixel white
    // frame inside the outline, and the label covers the whole box.
    Canvas up(box.width, box.height);
    up.Ramp(0, 0, box.width, box.height).Frame(0, 0, box.width, box.height, kInkOutline, 2);
    up.Paste(WhiteText(label, 24, box.width, box.height), 0, 0);
    Canvas lit = up;
    lit.Frame(2, 2, box.width - 4, box.height - 4, kInkWhite, 2);
    return {up, lit};
}

// Each row's run length grows with its distance from the nearer edge, as half*2/3+1. Row 0 gets 1
// pixel, and a row with half 9 gets 7. The right arrow's runs start at x 6 and grow rightwards.
// The left arrow's runs start at h-7 and grow leftwards, so the two shapes mirror each other.
Canvas Arrow(bool right, bool lit) {
    const int h = 2 * layout::setting::kArrowHalf;
    Canvas c(h, h);
    for (int y = 0; y < h; ++y) {
        const int half = y < h / 2 ? y : h - 1 - y;
        const int len = half * 2 / 3 + 1;
        for (int x = 0; x < len; ++x)
            c.Plot(right ? 6 + x : h - 7 - x, y, lit ? kInkWhite : static_cast<uint8_t>(kInkRampFirst + 2));
    }
    return c.Rim(kInkOutline);
}

Canvas SettingBackground() {
    namespace ls = layout::setting;
    Canvas c(800, 600, kInkGround);
    c.Ramp(0, 0, 800, 40).Paste(WhiteText("單局設定", 28, 800, 40), 0, 0);
    // The rule selector and the three sliders' tracks with their labels.
    c.Frame(ls::kRuleBox.x, ls::kRuleBox.y, ls::kRuleBox.width, ls::kRuleBox.height, kInkOutline, 2);
    // Rule byte 0 is Hong Kong, 1 Taiwan.
    // The labels end left of the knob (centred at kRuleKnobX, 11 pixels either side).
    c.Paste(Text("香港十三張", 16, 84, 30, 0, 0, 20), ls::kRuleBox.x + 4, ls::kRuleKnobY - 16);
    // The Taiwan label is one kRuleKnobStep below the Hong Kong label. Both sit 16 pixels above
    // their knob row.
    c.Paste(Text("台灣十六張", 16, 84, 30, 0, 0, 20), ls::kRuleBox.x + 4, ls::kRuleKnobY + ls::kRuleKnobStep - 16);
    static const char *kLabels[ls::kSliders] = {"底", "台", "起胡"};
    for (int i = 0; i < ls::kSliders; ++i) {
        const ls::Slider &s = ls::kSlider[i];
        // Each track is an outline bar 6 pixels tall, reaching 2 pixels past the travel at both
        // ends. Inside it is a 2-pixel ramp line exactly kSliderTravel long, starting at the
        // knob's x.
        c.Fill(s.knob.x - 2, s.knob.y - 3, ls::kSliderTravel + 4, 6, kInkOutline);
        c.Fill(s.knob.x, s.knob.y - 1, ls::kSliderTravel, 2, kInkRampFirst + 1);
        // The slider's label sits 70 pixels left of the slider's text point.
        c.Paste(Text(kLabels[i], 22, 60, 30, 0, 0, 22), s.text.x - 70, s.text.y);
    }
    return c;
}

// Adds one palette first and walks every action number through the switch. A number with no case
// adds no action here, unlike ResultRom's blank.
ActionFile SettingRom() {
    namespace ls = layout::setting;
    ActionFile f;
    const int pal = f.Palette(TablePalette({80, 150, 210}));
    for (int n = 0; n < ls::kActions; ++n) {
        switch (n) {
        case ls::kBackground:
            f.Still("background", {SettingBackground()}, pal);
            break;
        case ls::kBackButton:
            f.Still("back", Button("返回", ls::kBackBox), pal);
            break;
        case ls::kStartButton:
            f.Still("start", Button("開始", ls::kStartBox), pal);
            break;
        case ls::kStartPressed: {
            std::vector<Canvas> frames = Button("開始", ls::kStartBox);
            // Steps show lit, plain, lit, then plain for a longer 6. Indices follow Button's
            // {plain, lit} order, and the pictures use a top-left hot spot.
            f.Scripted("start pressed",
                       {Step({op::Picture(3, 1, 1, pal)}), Step({op::Picture(3, 0, 1, pal)}),
                        Step({op::Picture(3, 1, 1, pal)}), Step({op::Picture(6, 0, 1, pal)})},
                       f.Pictures(frames, HotSpot::kTopLeft));
            break;
        }
        case ls::kRuleKnob: {
            // A 22-pixel knob has a ring of outline, a ramp body and a small white highlight up
            // and left of centre. Its centre hot spot puts the knob's middle on its place.
            Canvas k(22, 22);
            k.Disc(11, 11, 10, kInkOutline).Disc(11, 11, 8, kInkRampFirst + 1).Disc(9, 9, 3, kInkWhite);
            f.Still("rule knob", {k}, pal, HotSpot::kCentre);
            break;
        }
        case ls::kSliderKnob: {
            // The knob picture is exactly the size given by kKnobHalf and kKnobHitHalfHeight.
            // Picture 1 adds a white frame as the lit state.
            Canvas k(2 * ls::kKnobHalf, 2 * ls::kKnobHitHalfHeight);
            k.Ramp(0, 0, k.Width(), k.Height()).Frame(0, 0, k.Width(), k.Height(), kInkOutline);
            Canvas lit = k;
            lit.Frame(1, 1, k.Width() - 2, k.Height() - 2, kInkWhite, 2);
            f.Still("slider knob", {k, lit}, pal, HotSpot::kCentre);
            break;
        }
        case ls::kDigits: {
            std::vector<Canvas> digits;
            for (char d = '0'; d <= '9'; ++d)
                digits.push_back(ScoreGlyph(std::string(1, d), 22));
            f.Still("digits", digits, pal);
            break;
        }
        case ls::kArrowLeft:
        case ls::kArrowRight:
            // For both arrows, picture 0 is unlit and 1 is lit. The action number alone picks the
            // direction.
            f.Still("arrow", {Arrow(n == ls::kArrowRight, false), Arrow(n == ls::kArrowRight, true)}, pal,
                    HotSpot::kCentre);
            break;
        case ls::kPortraits: {
            // One palette a role after the screen's own: portrait r draws in palette 1 + r.
            std::vector<Canvas> figures;
            for (int r = 0; r < roles::kRoleCount; ++r) {
                mjw::RgbPalette p{};
                // RoleSetupPortrait fills p with the role's own palette. Adding the palettes in
                // role order is what makes portrait r pair with palette 1 + r. Each portrait is 76
                // by 100 and drawn from the role's table row RoleRowOf(r, 0).
                figures.push_back(RoleSetupPortrait(roles::RoleRowOf(r, 0), 76, 100, &p));
                f.Palette(p);
            }
            f.Still("portraits", figures, pal, HotSpot::kBottomCentre);
            break;
        }
        case ls::kOwnSeatMark: {
            Canvas tag(96, 26);
            tag.Fill(0, 0, 96, 26, kInkRampFirst + 4).Frame(0, 0, 96, 26, kInkWhite);
            tag.Paste(WhiteText("你的座位", 18, 96, 26), 0, 0);
            f.Still("own seat", {tag}, pal, HotSpot::kCentre);
            break;
        }
        default:
            break;
        }
    }
    return f;
}

} // namespace
} // namespace assetgen

// The ranking screen's file is written on its own to layout::result::kFile.
MJ_ASSET_GENERATOR(result_roms) { return assetgen::ResultRom().Save(gameDir, layout::result::kFile); }

// The setting file is saved before the voices. Putting `&& ok` after WriteVoiceBank means the
// voice bank is still written when the save failed, and either failure makes the generator fail.
MJ_ASSET_GENERATOR(setting_rom) {
    using namespace assetgen;
    bool ok = SettingRom().Save(gameDir, layout::setting::kFile);
    // The role voices: each role says its name, in Mandarin and then in Cantonese.
    std::vector<std::string> lines;
    std::vector<VoiceStyle> styles;
    // Entries are grouped by language: Mandarin for roles 0 to kRoleCount-1, then Cantonese. The
    // static_assert ties layout::lan_lobby::kVoiceCantonese to kRoleCount, the index where the
    // Cantonese block starts.
    for (const VoiceLanguage language : {VoiceLanguage::Mandarin, VoiceLanguage::Cantonese})
        for (int r = 0; r < roles::kRoleCount; ++r) {
            // The spoken text is the role's name plus "，請多指教", converted to Big5 before it reaches
            // the voice bank.
            lines.push_back(mjtext::Utf8ToBig5(std::string(roles::kRoleNames[r]) + "，請多指教"));
            VoiceStyle style;
            style.language = language;
            // Every clip shares the same settings: speed 190, at most 1.6 seconds and 8-bit
            // samples.
            style.speed = 190;
            style.maxSeconds = 1.6;
            style.eightBit = true;
            styles.push_back(style);
        }
    static_assert(layout::lan_lobby::kVoiceCantonese == roles::kRoleCount);
    return WriteVoiceBank(gameDir + "wav/selrole.rom", lines, styles) && ok;
}
