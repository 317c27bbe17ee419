// The online lobby's pictures ("menu\onlinenet.rom"): the hall with its panels and labels, a desk for
// each rule set, the twelve area buttons, the role cards with their arrows, the rule-set marker, the
// desk controls, the kick mark, the desk cursor in three colours and the leave control.
#include <string>
#include <vector>

#include "resources/online_layout.h"
#include "resources/role_table.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/menu_art.h"

namespace assetgen {
namespace {

namespace L = layout::online;

Canvas Background() {
    Canvas c = art::Ground(800, 600);
    art::ShadowLabel(c, "網際網路 對戰大廳", 32, art::kInkGold, 24, 52);
    // The desk hall, the right-hand panel and the chat panel.
    c.Frame(16, 76, 470, 390, kInkOutline, 2).Fill(18, 78, 466, 386, kInkGround);
    c.Frame(590, 76, 196, 390, kInkOutline, 2);
    c.Frame(L::kChat.x - 2, L::kChat.y - 2, L::kChat.width + 4, L::kChat.height + 4, kInkOutline, 2)
        .Fill(L::kChat.x, L::kChat.y, L::kChat.width, L::kChat.height, kInkGround);
    art::ShadowLabel(c, "區域", 20, kInkText, L::kAreaX + 18, L::kAreaY - 8);
    art::ShadowLabel(c, "規則", 20, kInkText, 610, L::kRuleBox[0].y + 30);
    for (int r = 0; r < 2; ++r) {
        const layout::Box b = L::kRuleBox[r];
        art::ShadowLabel(c, r == 1 ? "台灣" : "香港", 20, kInkText, b.x + 5, b.y + 18);
    }
    return c;
}

Canvas Desk(int ruleSet) {
    Canvas c(L::kDeskWidth, L::kDeskHeight);
    // A table top seen from above with four stools, the rule set written on it (1 Taiwan, 0 Hong Kong).
    for (int s = 0; s < 4; ++s) {
        const int cx = s % 2 == 0 ? L::kDeskWidth / 2 : (s == 1 ? L::kDeskWidth - 8 : 8);
        const int cy = s % 2 == 0 ? (s == 0 ? L::kDeskHeight - 7 : 7) : L::kDeskHeight / 2;
        c.Disc(cx, cy, 7, kInkOutline).Disc(cx, cy, 5, art::kInkGold);
    }
    c.Fill(16, 12, L::kDeskWidth - 32, L::kDeskHeight - 24, kInkOutline)
        .Ramp(18, 14, L::kDeskWidth - 36, L::kDeskHeight - 28);
    art::ShadowLabel(c, ruleSet == 1 ? "台灣" : "香港", 18, kInkWhite);
    return c;
}

Canvas Card(int role) {
    Canvas c(L::kPortraitBox.width, L::kPortraitBox.height);
    c.Fill(0, 0, c.Width(), c.Height(), kInkOutline).Ramp(2, 2, c.Width() - 4, c.Height() - 4);
    // A simple figure: head and shoulders, a hue of its own from the ramp.
    const uint8_t body = static_cast<uint8_t>(kInkRampFirst + (role % 4) + 3);
    c.Ellipse(50, 104, 34, 24, kInkOutline).Ellipse(50, 104, 32, 22, body);
    c.Disc(50, 56, 24, kInkOutline).Disc(50, 56, 22, kInkWhite);
    c.Fill(40, 52, 4, 4, kInkOutline).Fill(56, 52, 4, 4, kInkOutline).Fill(44, 64, 12, 2, kInkOutline);
    art::ShadowLabel(c, roles::kRoleNames[role], 18, art::kInkGold, -1, 24);
    return c;
}

Canvas Arrow(bool right) {
    Canvas c(L::kArrowLeftBox.width, L::kArrowLeftBox.height);
    for (int y = 0; y < c.Height(); ++y) {
        const int half = c.Height() / 2, reach = (half - (y < half ? half - y : y - half)) * c.Width() / half;
        for (int x = 0; x < reach; ++x)
            c.Plot(right ? x : c.Width() - 1 - x, y, art::kInkGold);
    }
    return c.Rim(kInkOutline);
}

Canvas Frame(int w, int h, uint8_t ink) {
    Canvas c(w, h);
    return c.Frame(0, 0, w, h, kInkOutline, 1).Frame(1, 1, w - 2, h - 2, ink, 3);
}

bool OnlineLobbyFile(const std::string &gameDir) {
    ActionFile f;
    f.Palette(art::Palette({90, 170, 120}, {20, 40, 60}, {40, 80, 70}));
    f.Animation("background", {f.Picture(Background())}, 0, 255);
    f.Animation("desks", {f.Picture(Desk(0)), f.Picture(Desk(1))}, 0, 255);
    std::vector<mjw::ActionPictureEntry> areas;
    for (int a = 0; a < 12; ++a)
        areas.push_back(f.Picture(
            art::Button(L::kAreaWidth, L::kAreaHeight, std::string(1, static_cast<char>('A' + a)) + " 區", 18, false)));
    f.Animation("area buttons", areas, 0, 255);
    std::vector<mjw::ActionPictureEntry> cards;
    for (int r = 0; r < roles::kRoleCount; ++r)
        cards.push_back(f.Picture(Card(r)));
    f.Animation("role cards", cards, 0, 255);
    f.Animation("arrow left", {f.Picture(Arrow(false))}, 0, 255);
    f.Animation("arrow right", {f.Picture(Arrow(true))}, 0, 255);
    f.Animation("rule marker", {f.Picture(Frame(58, 25, art::kInkGold))}, 0, 255);
    f.Animation("start", {f.Picture(art::Button(L::kControlWidth, L::kControlHeight, "開戰", 20, true))}, 0, 255);
    f.Animation("stand up", {f.Picture(art::Button(L::kControlWidth, L::kControlHeight, "起身", 20, false))}, 0, 255);
    f.Animation("kick", {f.Picture(art::Button(L::kKickWidth, L::kKickHeight, "踢", 18, true))}, 0, 255);
    const int cw = L::kDeskWidth + 2 * L::kCursorMargin, ch = L::kDeskHeight + 2 * L::kCursorMargin;
    f.Animation("desk cursor",
                {f.Picture(Frame(cw, ch, kInkWhite)), f.Picture(Frame(cw, ch, art::kInkGold)),
                 f.Picture(Frame(cw, ch, kInkRampFirst + 6))},
                0, 255);
    f.Animation("leave", {f.Picture(art::Button(L::kLeaveBox.width, L::kLeaveBox.height, "離開", 22, false))}, 0, 255);
    return f.Save(gameDir, L::kFile);
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(online_lobby) { return assetgen::OnlineLobbyFile(gameDir); }
