// Writes "tinygame\who.rom": the who game's background and labels, 17 tile bodies for the fan and 27
// faces (characters, circles, bamboo 1-9, drawn by the table's face drawer) in the tile palette
// (palette 1), the 13- and 16-tile choices with their panel, the wait marker, the right and wrong
// marks, the OK button and the pause panel.
#include <string>

#include "resources/layout.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/table_tiles.h"
#include "tools/assetgen/tile_faces.h"
#include "tools/assetgen/tinygame_art.h"

namespace assetgen {
namespace {

namespace lw = layout::who;

Canvas Background() {
    Canvas c = TinyBackdrop();
    TinyLabel(c, "聽牌高手", 300, 90, 48);
    TinyLabel(c, "這副牌聽哪幾張？把它們點起來，再按確定", 250, 140, 18);
    TinyBox(c, 10, 170, 780, 130);
    TinyBox(c, 326, 326, 9 * lw::kCandidateStep + 16, 96);
    TinyBox(c, 110, 298, 170, 48);
    TinyLabel(c, "關卡", 128, 330);
    TinyBox(c, 172, 350, 132, 34);
    TinyLabel(c, "時間", 116, 375);
    TinyBox(c, 110, 392, 170, 44);
    TinyLabel(c, "分數", 118, 420, 18);
    TinyBox(c, 30, 40, 200, 70);
    TinyLabel(c, "最高分", 40, 68, 18);
    TinyBox(c, 400, 430, 130, 44);
    TinyLabel(c, "聽", 420, 462, 24);
    TinyLabel(c, "張", 500, 462, 24);
    TinyLabel(c, "暫停", lw::kPause.x + layout::tinygame::kButtonLabelDx, lw::kPause.y + 8);
    TinyLabel(c, "離開", lw::kExit.x + layout::tinygame::kButtonLabelDx, lw::kExit.y + 8);
    return c;
}

// A tile body of the fan: ivory face, a darker rim, a green back showing at the bottom; body i is
// lit a little differently so the fan does not look pasted.
Canvas Body(int i) {
    using namespace tileink;
    Canvas b(lw::kBodyWidth, lw::kBodyHeight);
    const int faceH = lw::kBodyHeight - 6;
    b.Fill(1, 1, lw::kBodyWidth - 2, faceH - 1, kIvory);
    b.Frame(1, 1, lw::kBodyWidth - 2, faceH - 1, kIvoryRim);
    b.Fill(2, 2, lw::kBodyWidth - 4, 1, i % 2 ? kIvoryLight : kIvory);
    b.Fill(1, faceH, lw::kBodyWidth - 2, 5, kBack);
    b.Fill(1, faceH + 3, lw::kBodyWidth - 2, 2, kBackShade);
    b.Frame(0, 0, lw::kBodyWidth, lw::kBodyHeight, kOutline);
    return b;
}

Canvas Button(const std::string &text, int w, int h, bool lit) {
    Canvas b(w, h);
    b.Ramp(0, 0, w, h).Frame(0, 0, w, h, kInkOutline, 2);
    if (lit) b.Frame(3, 3, w - 6, h - 6, kInkWhite, 3);
    b.Label(text, h / 2, kInkOutline);
    return b;
}

} // namespace
} // namespace assetgen

MJ_ASSET_GENERATOR(who_rom) {
    using namespace assetgen;
    ActionFile f;
    const int pal = f.Palette(TinyPalette({240, 150, 110}, {50, 30, 60}, {20, 50, 60}));
    const int tiles = f.Palette(TilePalette(0));
    TinyStill(f, "background", f.Picture(Background(), HotSpot::kBelowBottomCentre), pal);
    std::vector<mjw::ActionPictureEntry> bodies, faces;
    for (int i = 0; i < lw::kBodies; ++i)
        bodies.push_back(f.Picture(Body(i)));
    f.Scripted("bodies", {op::Picture(30, 0, 1, tiles)}, bodies);
    for (int k = 0; k < lw::kFaces; ++k)
        faces.push_back(f.Picture(TileFace(k, lw::kFaceWidth, lw::kFaceHeight)));
    f.Scripted("faces", {op::Picture(30, 0, 1, tiles)}, faces);
    TinyStill(f, "13 tiles", f.Picture(Button("13 張", 140, 60, true), HotSpot::kCentre), pal);
    TinyStill(f, "16 tiles", f.Picture(Button("16 張", 140, 60, true), HotSpot::kCentre), pal);
    Canvas arrow(24, 14);
    for (int y = 0; y < 14; ++y)
        arrow.Fill(12 - (13 - y) * 12 / 13, y, 2 * ((13 - y) * 12 / 13) + 1, 1,
                   y == 0 ? kInkOutline : kInkRampFirst + 1);
    TinyStill(f, "wait marker", f.Picture(arrow, HotSpot::kBottomCentre), pal);
    Canvas ring(36, 36);
    ring.Ring(18, 18, 17, 6, kInkOutline).Ring(18, 18, 16, 4, kInkRampFirst + 2);
    TinyStill(f, "right", f.Picture(ring, HotSpot::kCentre), pal);
    Canvas cross(36, 36);
    for (int i = 2; i < 34; ++i) {
        cross.Fill(i - 3, i - 3, 6, 6, kInkOutline).Fill(i - 3, 33 - i, 6, 6, kInkOutline);
    }
    for (int i = 3; i < 33; ++i) {
        cross.Fill(i - 2, i - 2, 4, 4, kInkWhite).Fill(i - 2, 32 - i, 4, 4, kInkWhite);
    }
    TinyStill(f, "wrong", f.Picture(cross, HotSpot::kCentre), pal);
    TinyStill(f, "ok", f.Picture(Button("確定", 110, 46, false), HotSpot::kCentre), pal);
    TinyStill(f, "pause", TinyPausePanel(f), pal);
    // The choice panel draws both choices unlit at the places of the lit ones.
    Canvas panel(420, 240);
    panel.Fill(0, 0, 420, 240, tgink::kPanel)
        .Frame(0, 0, 420, 240, kInkOutline, 2)
        .Frame(4, 4, 412, 232, tgink::kPanelLight, 2);
    panel.Label("選擇手牌張數", 28, tgink::kLabel, -1, 60);
    const layout::Point corner = {lw::kChoicePanelPlace.x - 210, lw::kChoicePanelPlace.y - 120};
    for (auto [text, place] : {std::pair{"13 張", lw::kChoice13Place}, std::pair{"16 張", lw::kChoice16Place}}) {
        const Canvas b = Button(text, 140, 60, false);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                panel.Plot(place.x - corner.x - 70 + x, place.y - corner.y - 30 + y, b.At(x, y));
    }
    TinyStill(f, "choice panel", f.Picture(panel, HotSpot::kCentre), pal);
    return f.Save(gameDir, lw::kFile);
}
