// The LAN lobby's pictures ("menu\localnet.rom"): the background with the rule-set labels, slider
// tracks and the chat panel, the two table pictures, the seats' small role pictures facing each way,
// the area buttons, the role picker's portraits and arrows, the rule-set marker, a slider knob, the
// leave, start and stand-up buttons, the desk cursor and the name entry's panel. Every picture is
// drawn from its top-left corner; numbers and places: resources/layout.h (layout::lan_lobby).
#include <string>
#include <vector>

#include "resources/layout.h"
#include "resources/role_table.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/menu_art.h"

namespace assetgen {
namespace {

namespace L = layout::lan_lobby;

// A role as a small face: a disc of the role's hue with its first character, looking one way.
Canvas RoleFace(int role, int size, bool left) {
    Canvas c(size, size);
    const int r = size / 2 - 1;
    c.Disc(size / 2, size / 2, r, kInkOutline)
        .Disc(size / 2, size / 2, r - 2, static_cast<uint8_t>(kInkRampFirst + role % kInkRampSteps));
    const std::string name = roles::kRoleNames[role];
    c.Label(name.substr(0, 3), size * 5 / 8, kInkWhite);
    const int eye = left ? size / 4 : size * 3 / 4;
    c.Disc(eye, size / 3, size > 60 ? 5 : 2, kInkOutline);
    return c;
}

bool LocalNetFile(const std::string &gameDir) {
    ActionFile f;
    f.Palette(art::Palette({90, 170, 120}, {12, 30, 24}, {40, 96, 70}));
    auto one = [&](const std::string &name, const Canvas &c) { f.Animation(name, {f.Picture(c)}, 0, 255); };
    // 0: the background.
    {
        Canvas c = art::Ground(800, 600);
        art::ShadowLabel(c, "區域網路對戰", 30, art::kInkGold, L::kTitle.x, L::kTitle.y);
        c.Fill(L::kDividerX, 70, 2, 400, art::kInkGold);
        art::ShadowLabel(c, "規則", 18, kInkText, 610, 318);
        art::ShadowLabel(c, "香港", 18, kInkWhite, 700, 320); // rule set 0
        art::ShadowLabel(c, "台灣", 18, kInkWhite, 700, 346); // rule set 1
        const char *labels[3] = {"底", "台", "起胡"};
        for (int s = 0; s < 3; ++s) {
            const L::Slider &sl = L::kSliders[s];
            art::ShadowLabel(c, labels[s], 18, kInkText, 604, sl.valueText.y + 18);
            c.Fill(sl.origin.x, sl.origin.y + L::kKnobHeight / 2 - 2, L::kSliderTravel + L::kKnobWidth, 4, kInkOutline);
        }
        const layout::Box ch = L::kChat;
        c.Fill(ch.x - 2, ch.y - 2, ch.width + 4, ch.height + 4, art::kInkGold)
            .Fill(ch.x, ch.y, ch.width, ch.height, kInkOutline);
        const layout::Box e = L::kChatEdit;
        c.Fill(e.x, e.y, e.width, e.height, kInkGround).Frame(e.x, e.y, e.width, e.height, art::kInkGold);
        one("background", c);
    }
    // 1: the tables by rule set: Hong Kong (0), then Taiwan (1).
    {
        std::vector<mjw::ActionPictureEntry> desks;
        for (int rules = 0; rules < 2; ++rules) {
            Canvas c(L::kDeskWidth, L::kDeskHeight);
            const int tx = (L::kDeskWidth - L::kTableWidth) / 2, ty = (L::kDeskHeight - L::kTableHeight) / 2;
            c.Fill(tx, ty, L::kTableWidth, L::kTableHeight, kInkOutline)
                .Fill(tx + 3, ty + 3, L::kTableWidth - 6, L::kTableHeight - 6,
                      static_cast<uint8_t>(kInkRampFirst + (rules ? 6 : 2)));
            c.Label(rules ? "台" : "港", L::kTableLabelHeight, kInkWhite, -1, L::kTableLabelBaseline);
            desks.push_back(f.Picture(c));
        }
        f.Animation("tables", desks, 0, 255);
    }
    // 2: the seats' role pictures, facing right then left.
    {
        std::vector<mjw::ActionPictureEntry> faces;
        for (int side = 0; side < 2; ++side)
            for (int role = 0; role < roles::kRoleCount; ++role)
                faces.push_back(f.Picture(RoleFace(role, L::kRoleSmall, side == 1)));
        f.Animation("seat roles", faces, 0, 255);
    }
    // 3: the area buttons.
    {
        std::vector<mjw::ActionPictureEntry> areas;
        for (int a = 0; a < L::kAreas; ++a) {
            const std::string label = std::string(1, static_cast<char>('A' + a)) + " 區";
            areas.push_back(f.Picture(art::Button(L::AreaButton(a).width, L::AreaButton(a).height, label, 16, false)));
        }
        f.Animation("areas", areas, 0, 255);
    }
    // 4: the portraits.
    {
        std::vector<mjw::ActionPictureEntry> portraits;
        for (int role = 0; role < roles::kRoleCount; ++role) {
            Canvas c(L::kPortrait.width, L::kPortrait.height);
            c.Fill(0, 0, c.Width(), c.Height(), kInkOutline).Fill(2, 2, c.Width() - 4, c.Height() - 4, kInkGround);
            c.Paste(RoleFace(role, 96, false), (c.Width() - 96) / 2, 8);
            c.Label(roles::kRoleNames[role], 20, kInkWhite, -1, c.Height() - 12);
            portraits.push_back(f.Picture(c));
        }
        f.Animation("portraits", portraits, 0, 255);
    }
    // 5: the arrows.
    {
        std::vector<mjw::ActionPictureEntry> arrows;
        for (const char *a : {"<", ">"})
            arrows.push_back(f.Picture(art::Button(L::kArrowLeft.width, L::kArrowLeft.height, a, 18, false)));
        f.Animation("arrows", arrows, 0, 255);
    }
    // 6: the rule-set marker; 7: a knob.
    {
        Canvas c(30, 22);
        c.Star(15, 11, 10, art::kInkGold);
        one("marker", c);
        Canvas k(L::kKnobWidth, L::kKnobHeight);
        k.Fill(0, 0, k.Width(), k.Height(), kInkOutline).Ramp(2, 2, k.Width() - 4, k.Height() - 4);
        one("knob", k);
    }
    // 8: leave, start, stand up.
    {
        std::vector<mjw::ActionPictureEntry> buttons;
        buttons.push_back(f.Picture(art::Button(L::kLeave.width, L::kLeave.height, "離開", 20, false)));
        buttons.push_back(f.Picture(art::Button(L::kButtonWidth, L::kButtonHeight, "開戰", 18, true)));
        buttons.push_back(f.Picture(art::Button(L::kButtonWidth, L::kButtonHeight, "離桌", 18, false)));
        f.Animation("buttons", buttons, 0, 255);
    }
    // 9: the desk cursor over a free desk, over an open one.
    {
        std::vector<mjw::ActionPictureEntry> cursors;
        for (uint8_t ink : {kInkWhite, art::kInkGold}) {
            Canvas c(L::kDeskWidth, L::kDeskHeight);
            c.Frame(0, 0, c.Width(), c.Height(), ink, 3);
            cursors.push_back(f.Picture(c));
        }
        f.Animation("cursor", cursors, 0, 255);
    }
    // 10: the name entry's panel.
    {
        Canvas c(L::kNamePanelWidth, L::kNamePanelHeight);
        c.Fill(0, 0, c.Width(), c.Height(), kInkOutline).Fill(3, 3, c.Width() - 6, c.Height() - 6, kInkGround);
        c.Frame(0, 0, c.Width(), c.Height(), art::kInkGold, 2);
        art::ShadowLabel(c, "請輸入暱稱", 20, art::kInkGold, -1, 30);
        art::ShadowLabel(c, "Enter 確定   Esc 離開", 14, kInkText, -1, 106);
        one("name panel", c);
    }
    return f.Save(gameDir, L::kFile);
}

} // namespace

MJ_ASSET_GENERATOR(localnet_rom) { return LocalNetFile(gameDir); }

} // namespace assetgen
