// The ranking screen's file (two column backgrounds, the line font, the place badges) and the credits'
// file (eighteen credit lines and the pictures that drift along the line).
#include <algorithm>
#include <string>
#include <vector>

#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/menu_art.h"

namespace assetgen {
namespace {

bool RankingFile(const std::string &gameDir) {
    namespace L = layout::ranking;
    ActionFile f;
    f.Palette(art::Palette({200, 160, 70}, {16, 20, 50}, {70, 40, 90}));
    const char *titles[2] = {"王者之路 排行榜", "故事模式 排行榜"};
    for (int col = 0; col < 2; ++col) {
        Canvas c = art::Ground(800, 600);
        art::ShadowLabel(c, titles[col], 44, art::kInkGold, -1, 80);
        const int headerBase = L::kRowY - 12;
        art::ShadowLabel(c, "名次", 20, kInkText, L::kBadgeX - 20, headerBase);
        art::ShadowLabel(c, "姓名", 20, kInkText, L::kName.x + 40, headerBase);
        art::ShadowLabel(c, "分數", 20, kInkText, L::kLineX + 60, headerBase);
        art::ShadowLabel(c, "時間", 20, kInkText, L::kLineX + 180, headerBase);
        art::ShadowLabel(c, "日期", 20, kInkText, L::kLineX + 330, headerBase);
        for (int i = 0; i < 8; ++i)
            c.Fill(80, L::kRowY + L::kRowStep * i + 42, 660, 2, kInkRampFirst + 4);
        f.Animation(col == 0 ? "king column" : "story column", {f.Picture(c, HotSpot::kCentre)}, 0, 255);
    }
    std::vector<mjw::ActionPictureEntry> glyphs;
    const char *chars[L::kFontPictures] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", "/"};
    for (const char *ch : chars) {
        Canvas g(16, 24);
        g.Label(ch, 24, art::kInkShadow, 2, 21).Label(ch, 24, kInkWhite, 1, 20);
        glyphs.push_back(f.Picture(g));
    }
    f.Animation("line font", glyphs, 0, 255);
    for (int i = 0; i < 8; ++i) {
        Canvas b(40, 40);
        b.Disc(20, 20, 19, kInkOutline).Disc(20, 20, 17, i == 0 ? art::kInkGold : kInkRampFirst + i % 4);
        art::ShadowLabel(b, std::to_string(i + 1), 24, kInkWhite);
        f.Animation("badge " + std::to_string(i + 1), {f.Picture(b, HotSpot::kBottomCentre)}, 0, 255);
    }
    return f.Save(gameDir, L::kFile);
}

// What each part of the game is; no one's name.
constexpr const char *kCredits[layout::worker::kCreditLines] = {
    "Qorvanta 2002",
    "麻將遊戲",
    "規則 台灣十六張 香港十三張",
    "牌局引擎 洗牌 摸牌 胡牌判定",
    "電腦對手 三家陪你打牌",
    "台數與番數計算",
    "畫面引擎 精靈與動畫",
    "淡入淡出與轉場",
    "影片播放",
    "音效合成",
    "語音 espeak-ng",
    "選單與排行榜",
    "王者之路與故事模式",
    "四個小遊戲",
    "區域網路與網際網路對戰",
    "存檔與設定",
    "所有圖像與聲音皆為自製",
    "謝謝您的遊玩",
};

bool WorkerFile(const std::string &gameDir) {
    namespace L = layout::worker;
    ActionFile f;
    f.Palette(art::Palette({120, 180, 230}, {0, 0, 0}, {255, 255, 255}));
    std::vector<mjw::ActionPictureEntry> lines;
    // Each line's words stand on a black plate (the palette's gradient starts at black) a few pixels
    // wider than they are: the credits rise across the white line the pictures walk on, and the plate
    // hides that line behind the words instead of letting it run through their strokes.
    constexpr int kPlateMargin = 6;
    for (int i = 0; i < L::kCreditLines; ++i) {
        const bool heading = i == 0 || i == L::kCreditLines - 1;
        Canvas words(640, heading ? 60 : 36);
        art::ShadowLabel(words, kCredits[i], heading ? 44 : 26, heading ? art::kInkGold : kInkText);
        int left = words.Width(), right = -1;
        for (int y = 0; y < words.Height(); ++y)
            for (int x = 0; x < words.Width(); ++x)
                if (words.At(x, y) != kInkKey) left = std::min(left, x), right = std::max(right, x);
        Canvas c(words.Width(), words.Height());
        if (right >= left)
            c.Fill(left - kPlateMargin, 0, right - left + 1 + 2 * kPlateMargin, c.Height(), art::kGradientFirst);
        for (int y = 0; y < words.Height(); ++y)
            for (int x = 0; x < words.Width(); ++x)
                if (words.At(x, y) != kInkKey) c.Plot(x, y, words.At(x, y));
        lines.push_back(f.Picture(c));
    }
    f.Animation("credit lines", lines, 0, 255);
    // Drifters: tiles, a die, a stone, a flower, walking left 3 pixels a tick in two poses.
    for (int d = 0; d < L::kDrifters; ++d) {
        std::vector<mjw::ActionPictureEntry> poses;
        for (int pose = 0; pose < 2; ++pose) {
            Canvas c(64, 80);
            const int lift = pose * 4;
            switch (d % 3) {
            case 0:
                c.Fill(8, 10 - lift, 48, 66, kInkOutline)
                    .Ramp(10, 12 - lift, 44, 62)
                    .Disc(32, 42 - lift, 10, art::kInkGold);
                break;
            case 1:
                c.Fill(10, 24 - lift, 44, 44, kInkOutline).Fill(12, 26 - lift, 40, 40, kInkWhite);
                for (int k = 0; k <= d % 5; ++k)
                    c.Disc(20 + (k % 3) * 12, 34 + (k / 3) * 14 - lift, 3, kInkOutline);
                break;
            default:
                c.Star(32, 44 - lift, 28, art::kInkGold).Disc(32, 44 - lift, 8, kInkRampFirst + 1);
                break;
            }
            poses.push_back(f.Picture(c, HotSpot::kBottomCentre));
        }
        std::vector<mjw::Bytes> steps;
        for (int s = 0; s < 8; ++s)
            steps.push_back(Step({op::Picture(1, (s / 4) % 2, 1, 0, -3, 0)}));
        f.Scripted("drifter " + std::to_string(d), std::move(steps), poses);
    }
    return f.Save(gameDir, L::kFile);
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(ranking_credits) { return assetgen::RankingFile(gameDir) && assetgen::WorkerFile(gameDir); }
