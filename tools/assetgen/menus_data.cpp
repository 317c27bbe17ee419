// The home menu's and the main menu's files: their action files, the home menu's small film and the
// voice banks of both menus for both rule sets.
#include <cmath>
#include <string>
#include <vector>

#include "platform/text/big5.h"
#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/menu_art.h"
#include "tools/assetgen/voice.h"

namespace assetgen {
namespace {

// A picture that shows nothing, for action numbers the menus never start.
int Spare(ActionFile &f, const std::string &name) { return f.Animation(name, {f.Picture(Canvas(1, 1))}, 0, 255); }

// Pictures that the menus zoom hold for the longest delay, so a zoom never outlasts its picture.
int Still(ActionFile &f, const std::string &name, const Canvas &c, HotSpot hot = HotSpot::kCentre, int palette = 0) {
    // Action numbers follow the order of Still, Spare, Animation and Scripted calls, so the
    // callers below rely on that order rather than on the returned number.
    return f.Scripted(name, {Step({op::Picture(255, 0, 1, palette)})}, {f.Picture(c, hot)});
}

// The order here fixes the action numbers: background 0, title 1, spares 2 and 3, decoration 4,
// then spares up to L::kHighlight. Those spares keep the highlights at exactly kHighlight, so any
// added or removed action before them shifts every later number.
bool HomeMenuFile(const std::string &gameDir) {
    namespace L = layout::homemenu;
    ActionFile f;
    f.Palette(art::Palette({200, 120, 60}, {30, 12, 40}, {200, 110, 60}));
    {
        Canvas c = art::Ground(800, 600);
        for (int i = 0; i < 12; ++i)
            c.Fill(i * 70, 520 + (i % 3) * 8, 60, 80, kInkRampFirst + 6);
        Still(f, "background", c, HotSpot::kBelowBottomCentre);
    }
    {
        Canvas c(380, 150);
        art::ShadowLabel(c, "麻將", 96, art::kInkGold, -1, 100);
        art::ShadowLabel(c, "Qorvanta 2002", 26, kInkWhite, -1, 140);
        Still(f, "title", c);
    }
    Spare(f, "spare 2");
    Spare(f, "spare 3");
    {
        std::vector<mjw::ActionPictureEntry> glow;
        for (int k = 0; k < 2; ++k) {
            Canvas c(460, 200);
            // The two frames alternate the ring's radius between 96 and 100 and swap the two
            // stars' sizes (18/24, then 24/18), giving a pulse.
            c.Ring(230, 100, 96 + k * 4, 3, art::kInkGold)
                .Star(60, 50, 18 + k * 6, kInkWhite)
                .Star(400, 150, 24 - k * 6, kInkWhite);
            glow.push_back(f.Picture(c, HotSpot::kCentre));
        }
        f.Animation("decoration", glow, 0, 15);
    }
    for (int i = 5; i < L::kHighlight; ++i)
        Spare(f, "spare " + std::to_string(i));
    // The highlight stands in for its button (whose own sprite hides meanwhile): the lit button, drawn
    // a quarter larger since it is shown at rate 0.8 to 0.9, pulsing about the button's size.
    const char *highlightLabels[L::kButtons] = {"開始", "讀取", "結束"};
    for (int b = 0; b < L::kButtons; ++b)
        Still(f, "highlight " + std::to_string(b),
              art::Button(L::kButtonWidth * 5 / 4, L::kButtonHeight * 5 / 4, highlightLabels[b], 40, true));
    // The panel's title is drawn only when the height exceeds 40. This lets the shorter frames of
    // the opening and closing animations go without it.
    auto panel = [&](int height) {
        Canvas c(L::kPanelWidth, height);
        c.Fill(0, 0, L::kPanelWidth, height, kInkOutline).Fill(3, 3, L::kPanelWidth - 6, height - 6, kInkGround);
        c.Frame(0, 0, L::kPanelWidth, height, art::kInkGold, 2);
        if (height > 40) art::ShadowLabel(c, "讀取存檔", 20, art::kInkGold, -1, 23);
        return c;
    };
    Still(f, "save list", panel(L::kPanelHeight), HotSpot::kBottomCentre);
    const char *labels[L::kButtons] = {"開始", "讀取", "結束"};
    for (int b = 0; b < L::kButtons; ++b)
        Still(f, std::string("button ") + labels[b],
              art::Button(L::kButtonWidth, L::kButtonHeight, labels[b], 32, false));
    {
        std::vector<mjw::ActionPictureEntry> open, close;
        // The opening frames use a third, two thirds, then the full panel height; the closing
        // frames repeat the same heights in reverse.
        for (int k = 1; k <= 3; ++k)
            open.push_back(f.Picture(panel(L::kPanelHeight * k / 3), HotSpot::kBottomCentre));
        for (int k = 3; k >= 1; --k)
            close.push_back(f.Picture(panel(L::kPanelHeight * k / 3), HotSpot::kBottomCentre));
        f.Animation("list opens", open, 0, 2);
        f.Animation("list closes", close, 0, 2);
        std::vector<mjw::ActionPictureEntry> sparkle;
        for (int k = 0; k < 4; ++k) {
            Canvas c(L::kPanelWidth, L::kPanelHeight);
            for (int s = 0; s < 6; ++s)
                c.Star((s * 37 + k * 23) % L::kPanelWidth, (s * 53 + k * 41) % L::kPanelHeight, 10 - k * 2, kInkWhite);
            sparkle.push_back(f.Picture(c, HotSpot::kBottomCentre));
        }
        f.Animation("list sparkle", sparkle, 0, 3);
    }
    const char *captions[L::kButtons] = {"開始新的牌局", "讀取存檔繼續", "離開遊戲"};
    for (int b = 0; b < L::kButtons; ++b) {
        Canvas c(240, 26);
        art::ShadowLabel(c, captions[b], 18, kInkText);
        Still(f, std::string("caption ") + captions[b], c);
    }
    return f.Save(gameDir, L::kFile);
}

// The home menu's film: sparkles turning round a small tile, looping.
bool EffectFilm(const std::string &gameDir) {
    std::vector<Canvas> frames;
    for (int k = 0; k < 12; ++k) {
        Canvas c(120, 90);
        for (int s = 0; s < 3; ++s) {
            // Each frame turns the three stars, set 120 degrees apart, by 30 degrees. Twelve
            // frames make 360 degrees, so the loop closes without a jump; at 70 ms a frame, one
            // turn takes 0.84 s.
            const double a = (k * 30 + s * 120) * 3.14159265 / 180;
            // The stars follow an ellipse with radii 40 and 30 around (60, 45), the tile's centre.
            c.Star(60 + static_cast<int>(40 * std::cos(a)), 45 + static_cast<int>(30 * std::sin(a)), 8, kInkWhite);
        }
        c.Fill(50, 30, 20, 30, kInkOutline).Ramp(52, 32, 16, 26);
        frames.push_back(c);
    }
    // The film carries its own palette because it is saved apart from the action file's palette.
    return art::SaveFilm(gameDir, layout::homemenu::kFilm, frames,
                         art::Palette({230, 200, 120}, {0, 0, 0}, {255, 240, 200}), 70);
}

bool MainMenuFile(const std::string &gameDir) {
    namespace L = layout::mainmenu;
    ActionFile f;
    f.Palette(art::Palette({80, 140, 210}, {10, 16, 44}, {40, 90, 120}));
    std::vector<std::pair<int, Canvas>> pics; // built in action order below
    const char *entries[L::kEntries] = {"單人遊戲", "小遊戲", "故事模式", "王者之路", "麻將教室", "網路對戰", "返回"};
    auto item = [&](const std::string &label, bool lit) {
        return art::Button(L::kItemWidth, L::kItemHeight, label, 28, lit);
    };
    auto title = [&](bool lit) {
        Canvas c(420, 80);
        art::ShadowLabel(c, "主選單", 48, lit ? art::kInkGold : kInkText, -1, 56);
        if (lit) c.Frame(40, 66, 340, 3, art::kInkGold);
        return c;
    };
    // Actions in number order.
    {
        Canvas c = art::Ground(800, 600);
        // A darker strip 250 pixels wide on the left, edged by a 2-pixel gold line.
        c.Fill(0, 0, 252, 600, kInkGround).Fill(250, 0, 2, 600, art::kInkGold);
        Still(f, "background", c, HotSpot::kBelowBottomCentre);
    }
    // Idle entries take actions 1-7 and lit entries 8-14, so the tables' pairs start at 15 as the
    // later numbered comments expect.
    for (int e = 0; e < L::kEntries; ++e)
        Still(f, std::string("entry ") + entries[e],
              art::Button(L::kEntryWidth, L::kEntryHeight, entries[e], 26, false));
    for (int e = 0; e < L::kEntries; ++e)
        Still(f, std::string("entry lit ") + entries[e],
              art::Button(L::kEntryWidth, L::kEntryHeight, entries[e], 26, true));
    const char *tables[4] = {"第一桌", "第二桌", "第三桌", "第四桌"};
    for (const char *t : tables) { // 15-22: idle, hover pairs
        Still(f, t, item(t, false));
        Still(f, std::string(t) + " lit", item(t, true));
    }
    const char *tiny[4] = {"疊石", "拼圖", "骰子", "猜猜誰"};
    for (const char *t : tiny) // 23-26 idle
        Still(f, t, item(t, false));
    for (const char *t : tiny) // 27-30 hover
        Still(f, std::string(t) + " lit", item(t, true));
    Still(f, "story play", item("開始故事", false));    // 31
    Still(f, "king play", item("挑戰王者", false));     // 32
    Still(f, "story play lit", item("開始故事", true)); // 33
    Still(f, "king play lit", item("挑戰王者", true));  // 34
    const char *lessons[4] = {"基本規則", "牌型", "台數", "技巧"};
    for (const char *t : lessons) // 35-38
        Still(f, t, item(t, false));
    for (const char *t : lessons) // 39-42
        Still(f, std::string(t) + " lit", item(t, true));
    Still(f, "lan", item("區域網路", false));       // 43
    Still(f, "online", item("網際網路", false));    // 44
    Still(f, "lan lit", item("區域網路", true));    // 45
    Still(f, "online lit", item("網際網路", true)); // 46
    Still(f, "ranking", item("排行榜", false));     // 47
    Still(f, "ranking lit", item("排行榜", true));  // 48
    // The lock picture: a ring above a filled block, with the points needed to unlock written
    // underneath.
    auto locked = [&](const char *points) {
        Canvas c(L::kItemWidth, L::kItemHeight);
        c.Fill(0, 0, L::kItemWidth, L::kItemHeight, kInkOutline)
            .Frame(0, 0, L::kItemWidth, L::kItemHeight, kInkGround, 3);
        c.Ring(L::kItemWidth / 2, 34, 14, 4, kInkRampFirst + 2)
            .Fill(L::kItemWidth / 2 - 20, 38, 40, 28, kInkRampFirst + 2);
        art::ShadowLabel(c, points, 20, kInkText, -1, 96);
        return c;
    };
    // Locked and title pictures sit between other groups because their action numbers are fixed at
    // 49, 50, 65 and 66.
    Still(f, "story locked", locked("150點開放")); // 49
    Still(f, "title lit", title(true));            // 50
    const char *marks[L::kEntries] = {"單", "小", "故", "王", "教", "網", "返"};
    for (int e = 0; e < L::kEntries; ++e) { // 51-57: the entry's big mark behind the items
        Canvas c(420, 330);
        c.Ring(210, 165, 150, 8, kInkRampFirst + 3);
        // The entry's single character is drawn 220 high in a lighter ramp ink, inside a ring of
        // radius 150.
        c.Label(marks[e], 220, kInkRampFirst + 5);
        Still(f, std::string("mark ") + marks[e], c);
    }
    const char *about[L::kEntries] = {
        "與三位電腦對手打一將", "輕鬆的小遊戲", "走遍各地的麻將故事", "六關挑戰 贏得王者", "學習規則與台數",
        "與朋友連線對戰",       "回到首頁"};
    for (int e = 0; e < L::kEntries; ++e) { // 58-64: a line about the entry
        Canvas c(480, 40);
        c.Fill(0, 0, 480, 40, kInkGround);
        art::ShadowLabel(c, about[e], 24, kInkText);
        Still(f, std::string("about ") + entries[e], c);
    }
    Still(f, "king locked", locked("100點開放")); // 65
    Still(f, "title", title(false));              // 66
    return f.Save(gameDir, L::kFile);
}

// Voice lines (UTF-8); the banks hold them in this order.
const std::vector<std::string> kHomeLines = {"歡迎光臨", "來打麻將吧", "今天手氣不錯", "請選擇", "好久不見"};
// A line's index in the bank is its position in this list. The main bank holds 24 lines and the
// home bank 5.
const std::vector<std::string> kMainLines = {"單人遊戲", "小遊戲", "故事模式", "王者之路", "麻將教室", "網路對戰",
                                             "返回",     "第一桌", "第二桌",   "第三桌",   "第四桌",   "疊石",
                                             "拼圖",     "骰子",   "猜猜誰",   "開始故事", "排行榜",   "挑戰王者",
                                             "基本規則", "牌型",   "台數",     "技巧",     "區域網路", "網際網路"};

bool VoiceBanks(const std::string &gameDir) {
    // The banks store Big5 bytes, so every UTF-8 line is converted before it is written.
    auto big5 = [](const std::vector<std::string> &lines) {
        std::vector<std::string> out;
        for (const std::string &l : lines)
            out.push_back(mjtext::Utf8ToBig5(l));
        return out;
    };
    // WriteVoiceBank speaks each bank's lines a few at a time.
    bool ok = true;
    // Both endings get identical lines. The path is built as gameDir + "wav/..." and relies on
    // gameDir ending in a slash.
    for (const char *ending : {"tw", "hk"}) {
        // Putting ok last in the && means every bank is still written after an earlier one fails.
        ok = WriteVoiceBank(gameDir + "wav/homemenu." + ending, big5(kHomeLines)) && ok;
        ok = WriteVoiceBank(gameDir + "wav/mainmenu." + ending, big5(kMainLines)) && ok;
    }
    return ok;
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(menus) {
    // && stops at the first failure, so later files are not written once one step fails.
    return assetgen::HomeMenuFile(gameDir) && assetgen::EffectFilm(gameDir) && assetgen::MainMenuFile(gameDir) &&
           assetgen::VoiceBanks(gameDir);
}
