#include "mahjong/deal_screens.h"

#include <algorithm>
#include <cstring>

#include "engine/blit.h"
#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/tile_image.h"
#include "mahjong/core/arranged_deal.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/wall.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "resources/layout.h"
#include "resources/table_layers.h"

namespace {

namespace ds = layout::deal_screens;
namespace mj = layout::mj;

constexpr int kPickerSuits = 4;
constexpr int kPickerRanks = 9;
// Dimmed tiles are drawn at this share (out of 256) of their colours' brightness.
constexpr int kDimLevel = 90;

DealScreen s_showing = DealScreen::kNone;

// The palettes a shown row or tile is drawn through live as long as the displays that use them.
Palette s_rowPalette;
Palette s_litRowPalette;
Palette s_dimPalette;

Palette RowPalette(unsigned ink) {
    Palette p{};
    p[kTextOutlineColour] = 0;
    p[kTextInkColour] = static_cast<Colour>(ink);
    return p;
}

int GroundShow(const layout::Box &box) {
    const int d = DisplayUse();
    DisplayActiveHyaline(d, box.x, box.y, box.width, box.height, 0, layout::table_layer::kDealScreenGround, 1.0,
                         ds::kGroundAlpha, 0);
    return d;
}

int MenuRowAt(int x, int y, int rows) {
    for (int i = 0; i < rows; ++i)
        if (ds::MenuRow(i).Contains(x, y)) return i;
    return -1;
}

// A screen opens only in local play: a hook armed before a network match began must not arrange one
// machine's deal or stall the others waiting on it.
bool MayOpen() { return TableViewInPlay() && !IsNetworkMatch(); }

// One pass of a screen's loop; false when the screen must end unanswered (quit, or play has ended).
bool ScreenPass() {
    if (!TableViewInPlay()) return false;
    FrameStep();
    return TableViewInPlay();
}

// A left press since the last look (taken).
bool Pressed() { return MouseLButtonDown(1) != 0; }

int FreeTileImage() {
    for (int i = 0; i < kMjImgCount; ++i)
        if (g_mjImgs[i].used == 0) return i;
    return -1;
}

} // namespace

void DealScreensInstall() { DealSetScreenHooks(DealPatternMenuScreen, DealTilePickerScreen); }

void DealScreensRemove() { DealSetScreenHooks(nullptr, nullptr); }

DealScreen DealScreenShowing() { return s_showing; }

int DealPatternMenuScreen() {
    const int rows = std::clamp(DealMenuRowCount(), 0, ds::kMenuRowsMax);
    if (rows == 0 || !MayOpen()) return -1;
    const int savePoint = MemorySavePoint();
    s_rowPalette = RowPalette(ds::kMenuColour);
    s_litRowPalette = RowPalette(ds::kMenuLitColour);

    const int ground = GroundShow(ds::MenuGround(rows));
    int shown[ds::kMenuRowsMax];
    for (int i = 0; i < rows; ++i) {
        const layout::Box box = ds::MenuRow(i);
        Image *text = ImageAlloc(kImageIndexed, box.width, box.height, static_cast<uint32_t>(box.width * box.height));
        std::memset(text->pixels, 0, text->bytes);
        TextToImage(text, ds::kMenuText.x, ds::kMenuText.y, DealMenuRowText(i));
        shown[i] = DisplayUse();
        DisplayActive(shown[i], box.x, box.y, text, kDrawKey, layout::table_layer::kDealScreen, &s_rowPalette, 1.0, 0);
    }

    s_showing = DealScreen::kPatternMenu;
    // A press made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    int lit = -1, answer = -1;
    do {
        const int under = MenuRowAt(MouseGetX(), MouseGetY(), rows);
        if (under != lit) {
            if (lit >= 0) DisplayPalette(shown[lit], &s_rowPalette);
            if (under >= 0) DisplayPalette(shown[under], &s_litRowPalette);
            lit = under;
        }
        if (Pressed() && under >= 0) {
            answer = under;
            break;
        }
    } while (ScreenPass());
    s_showing = DealScreen::kNone;

    for (int i = 0; i < rows; ++i)
        DisplayFree(shown[i]);
    DisplayFree(ground);
    MemoryLoadPoint(savePoint);
    return answer;
}

int DealTilePickerScreen() {
    const Image *body = GroupImage(g_tableArt.mjGroup, mj::kUprightBodies, ds::kPickerView);
    if (body == nullptr || g_tableArt.tilePalette == nullptr || !MayOpen()) return -1;
    const mj::ViewRow &view = mj::kViewRows[ds::kPickerView];
    for (int i = 0; i < 256; ++i)
        s_dimPalette[i] = BlendColour((*g_tableArt.tilePalette)[i], 0, kDimLevel);

    struct Cell {
        Tile tile = kNoTile;
        int image = -1, display = -1;
        layout::Box box{};
    } cells[kPickerSuits * kPickerRanks];
    int count = 0;
    const int ground = GroundShow(ds::kPickerGround);
    for (int suit = 0; suit < kPickerSuits; ++suit) {
        const int kinds = std::min<int>(WallGetSuit(suit).kinds, kPickerRanks);
        for (int rank = 0; rank < kinds; ++rank) {
            const Tile tile = MakeTile(suit, rank);
            const Image *face = GroupImage(g_tableArt.mjGroup, mj::kUprightFaces, suit * kPickerRanks + rank);
            const int slot = FreeTileImage();
            if (face == nullptr || slot < 0) continue;
            g_mjImgs[slot].used = 1;
            const Image *image =
                MjImgMake(slot, 1.0, body, face, view.uprightFaceX, mj::kUprightFaceY, view.uprightSlant, 0, 0);
            const layout::Point at = ds::PickerCell(suit, rank);
            Cell &c = cells[count++];
            c.tile = tile;
            c.image = slot;
            c.box = {at.x, at.y, image->width, image->height};
            c.display = DisplayUse();
            DisplayActive(c.display, at.x, at.y, image, kDrawKey, layout::table_layer::kDealScreen,
                          WallRemaining(tile) > 0 ? g_tableArt.tilePalette : &s_dimPalette, 1.0, 0);
        }
    }

    s_showing = DealScreen::kTilePicker;
    // A press made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    int answer = -1;
    do {
        if (!Pressed()) continue;
        const int x = MouseGetX(), y = MouseGetY();
        const Cell *hit = nullptr;
        for (int i = 0; i < count && hit == nullptr; ++i)
            if (cells[i].box.Contains(x, y)) hit = &cells[i];
        if (hit == nullptr) break; // a click on no tile: no choice
        if (WallRemaining(hit->tile) > 0) {
            answer = hit->tile;
            break;
        }
    } while (ScreenPass());
    s_showing = DealScreen::kNone;

    for (int i = 0; i < count; ++i) {
        DisplayFree(cells[i].display);
        MjImgFree(cells[i].image);
    }
    DisplayFree(ground);
    return answer;
}
