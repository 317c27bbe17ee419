#include "mahjong/result_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/viewport.h"
#include "mahjong/core/pattern_tables.h"
#include "mahjong/core/payments.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/scoring.h"
#include "mahjong/table_layout.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "resources/pattern_art.h"
#include "resources/result_layout.h"

namespace {

namespace rp = layout::result_panel;
namespace lp = layout::play;

constexpr int kCommonSoundPanel = 7, kCommonSoundCountUp = 8, kCommonSoundCountEnd = 9;
constexpr int kCommonRoleNames = 14;
constexpr int kDimPriority = rp::kPriority - 10;
constexpr int kTextPriority = rp::kPriority + 20;
constexpr int kTilePriority = rp::kPriority + 10;
constexpr int kFrameRetries = 200; // passes without a frame before a wait gives up

// The panel's displays (-1 none) and tile sprites (display + 1, 0 none).
struct Listing {
    int viewport = -1;
    int picture[kResultLinesMax];
    int tai[kResultLinesMax];
    int count = 0;
};
Listing g_listing;
ResultStage g_stage = ResultStage::kNone;
int g_countFrame = 0;
Image *g_scoreGlyphs[rp::kScoreGlyphs];

void Release(int &display) {
    if (display >= 0) DisplayFree(display);
    display = -1;
}

int Use() { return DisplayUse(); }

Image *const *ScoreGlyphs() {
    for (int i = 0; i < rp::kScoreGlyphs; ++i)
        g_scoreGlyphs[i] = GroupImage(g_tableArt.playGroup, rp::kScoreFont, i) != nullptr
                               ? ActionGroupImage(g_tableArt.playGroup, rp::kScoreFont, i)
                               : nullptr;
    return g_scoreGlyphs;
}

const Palette *Gold() { return GroupPalette(g_tableArt.playGroup, lp::kPaletteGold); }

int TextShow(int x, int y, const char *text, int viewport = 0) {
    const int d = Use();
    DisplayActiveNumber(d, x, y, ScoreGlyphs(), rp::kScoreGlyphs, kTextPriority, Gold(), 1.0, viewport, text);
    return d;
}

// "a%7d" for an amount of 0 or more, "b%7d" (the absolute value) below.
std::string Signed(int32_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "%c%7lld", v >= 0 ? 'a' : 'b', std::llabs(static_cast<long long>(v)));
    return b;
}

// Runs play passes until a frame is presented; true when the player clicked meanwhile.
bool Frame() {
    bool clicked = false;
    for (int p = 0; p < kFrameRetries && TableViewInPlay(); ++p) {
        // In a demo game the play frame takes the press itself: it ends the demo.
        if (g_play.demoFlag == 0) {
            const bool left = MouseLButtonDown(1) != 0, right = MouseRButtonDown(1) != 0;
            const bool released = MouseLButtonUp() != 0; // a press and release within one pass
            clicked = clicked || left || right || released;
        }
        if (PlayTick()) break;
    }
    return clicked;
}

// Frames while the sound plays (bounded); true when the player clicked. The sound stops either way.
bool VoiceFrames(int sound) {
    bool clicked = false;
    for (int f = 0; f < 300 && SoundIsPlaying(sound) && !clicked && TableViewInPlay(); ++f)
        clicked = Frame();
    SoundStop(sound);
    return clicked;
}

bool Frames(int n) {
    for (int f = 0; f < n && TableViewInPlay(); ++f)
        if (Frame()) return true;
    return false;
}

} // namespace

ResultStage ResultStageNow() { return g_stage; }
int ResultCountFrame() { return g_countFrame; }

int ResultLinesBuild(int ruleSet, ResultLine out[kResultLinesMax]) {
    const bool tw = ruleSet == kRuleTaiwan;
    const int rows = std::min(tw ? pattern_art::kRowsTw : pattern_art::kRowsHk, kResultLinesMax);
    const int last = rows - 1;
    const int roundRow = tw ? static_cast<int>(kTwRoundWind) : static_cast<int>(kHkRoundWind);
    const int seatRow = tw ? static_cast<int>(kTwSeatWind) : static_cast<int>(kHkSeatWind);
    const bool combined = ScoreFlag(roundRow) != 0 && ScoreFlag(roundRow) == ScoreFlag(seatRow);
    int n = 0;
    for (int i = 0; i < last; ++i) {
        if (ScoreFlag(i) == 0) continue;
        if (i == seatRow && combined) continue;
        ResultLine &l = out[n++];
        l.row = i;
        l.picture =
            tw ? pattern_art::PictureTw(i, ScoreFlag(kTwDealer), combined) : pattern_art::PictureHk(i, combined);
        l.voice = pattern_art::kPatternVoiceFirst + l.picture;
        l.tai = ScorePoints(i);
        if (i == roundRow && combined) l.tai += ScorePoints(seatRow);
    }
    if (n == 0) {
        ResultLine &l = out[n++];
        l.row = last;
        l.picture = last;
        l.voice = pattern_art::kPatternVoiceFirst + last;
        l.tai = tw ? ScoreValueTw(last) : ScoreValueHk(last);
    }
    return n;
}

int ResultUnlockGain(int ruleSet, const ResultLine *lines, int count) {
    const int last = (ruleSet == kRuleTaiwan ? pattern_art::kRowsTw : pattern_art::kRowsHk) - 1;
    int gain = 0;
    for (int i = 0; i < count; ++i)
        gain += lines[i].row == last ? 1 : lines[i].tai;
    return gain;
}

namespace {

// Places line k of a listing of `shown` lines: from the sixth on, all move up so the last stays in view.
void ListingPlace(int k, int shown) {
    const int scroll = std::max(0, shown - rp::kListLines) * rp::kListStep;
    const int y = rp::kListFirst.y + k * rp::kListStep - scroll;
    if (g_listing.picture[k] >= 0) DisplaySetXY(g_listing.picture[k], rp::kListFirst.x, y);
    if (g_listing.tai[k] >= 0) DisplaySetXY(g_listing.tai[k], rp::kListTaiX, y);
}

// Adds line k to the listing (the earlier lines move when the list runs past its window).
void ListingAdd(int ruleSet, const ResultLine &line, int k) {
    if (g_listing.viewport < 0) {
        g_listing.viewport = ViewportUse();
        ViewportSet(g_listing.viewport, rp::kListWindow.x, rp::kListWindow.y, rp::kListWindow.width,
                    rp::kListWindow.height);
    }
    const int action = ruleSet == kRuleTaiwan ? lp::kPatternNamesTw : lp::kPatternNamesHk;
    g_listing.picture[k] = -1;
    if (const Image *pic = GroupImage(g_tableArt.playGroup, action, line.picture)) {
        g_listing.picture[k] = Use();
        DisplayActive(g_listing.picture[k], 0, 0, pic, kDrawKey, kTextPriority, Gold(), 1.0, g_listing.viewport);
    }
    char tai[16];
    std::snprintf(tai, sizeof tai, "%2d", line.tai);
    g_listing.tai[k] = Use();
    DisplayActiveNumber(g_listing.tai[k], 0, 0, ScoreGlyphs(), rp::kScoreGlyphs, kTextPriority, Gold(), 1.0,
                        g_listing.viewport, tai);
    g_listing.count = k + 1;
    for (int i = 0; i <= k; ++i)
        ListingPlace(i, k + 1);
}

} // namespace

void ResultListingShow(int ruleSet, const ResultLine *lines, int count) {
    ResultListingFree();
    count = std::clamp(count, 0, kResultLinesMax);
    for (int k = 0; k < count; ++k)
        ListingAdd(ruleSet, lines[k], k);
}

void ResultListingFree() {
    for (int k = 0; k < g_listing.count; ++k) {
        Release(g_listing.picture[k]);
        Release(g_listing.tai[k]);
    }
    g_listing.count = 0;
    if (g_listing.viewport >= 0) ViewportFree(g_listing.viewport);
    g_listing.viewport = -1;
}

namespace {

// The winner's tiles laid out large, starting 800 pixels right of their places.
struct WinningHand {
    int32_t sprite[kSeatTilesMax] = {};
    int count = 0;
};

void WinningHandShow(WinningHand &h, int winner) {
    Seat seat = g_seats[SeatMod(winner)];
    seat.faceUp = 0;
    SeatTile tiles[kSeatTilesMax];
    const int n = SeatTilePlaces(0, seat, tiles);
    int order[kMeldSlots];
    const int melds = MeldSlotOrder(0, seat.melds, order);
    int handIndex = 0;
    h.count = 0;
    for (int i = 0; i < n; ++i) {
        TilePlace p = tiles[i].place;
        switch (tiles[i].role) {
        case SeatTileRole::kHand:
            p.x = rp::kConcealedX + rp::kConcealedStep * handIndex++;
            p.y = rp::kConcealedY;
            break;
        case SeatTileRole::kFlower:
            p.x = rp::kFlowerX + rp::kFlowerStep * tiles[i].slot;
            p.y = rp::kFlowerY;
            break;
        case SeatTileRole::kMeld:
        case SeatTileRole::kKongFourth: {
            int place = 0;
            for (int m = 0; m < melds; ++m)
                if (order[m] == tiles[i].slot) place = m;
            const bool fourth = tiles[i].role == SeatTileRole::kKongFourth;
            p.x = rp::kMeldX + rp::kMeldStep * place + rp::kMeldTileStep * (fourth ? 1 : tiles[i].t);
            p.y = fourth ? rp::kKongFourthY : rp::kMeldY;
            break;
        }
        }
        p.x += rp::kSlideFrames * rp::kSlideStep;
        p.priority = kTilePriority + (tiles[i].role == SeatTileRole::kKongFourth ? 1 : 0);
        p.paletteLevel = kOwnPalette;
        h.sprite[h.count++] = TileSpriteAt(p);
    }
}

void WinningHandSlide(WinningHand &h) {
    for (int f = 0; f < rp::kSlideFrames && TableViewInPlay(); ++f) {
        for (int i = 0; i < h.count; ++i)
            if (h.sprite[i] > 0) DisplayMoveXY(h.sprite[i] - 1, -rp::kSlideStep, 0);
        Frame();
    }
}

void WinningHandFree(WinningHand &h) {
    for (int i = 0; i < h.count; ++i)
        TileSpriteRelease(h.sprite[i]);
    h.count = 0;
}

void TextSet(int display, const char *text) {
    if (display >= 0) DisplayNumber(display, text);
}

} // namespace

void HandResultPanelShow(const HandPayment &payment, const ResultPanelHooks &hooks) {
    if (!TableViewInPlay() || payment.winner < 0 || payment.winner >= kSeats) return;
    const int ruleSet = g_play.ruleSet;
    const bool demo = g_play.demoFlag != 0;

    // 1. Every hand face up.
    for (int s = 0; s < kSeats; ++s) {
        Seat shown = g_seats[s];
        shown.faceUp = 1;
        HandRenderFrom(s, shown);
    }
    Frame();

    // 2. The table dims under the panel.
    int dim = Use();
    DisplayActiveHyaline(dim, 0, 0, 800, 600, 0, kDimPriority, 1.0, 150, 0);
    int backdrop = -1;
    if (const Image *b = GroupImage(g_tableArt.playGroup, lp::kResultBackdrop, 0)) {
        backdrop = Use();
        DisplayActive(backdrop, rp::kPanel.x, rp::kPanel.y, b, kDrawKey, rp::kPriority,
                      GroupPalette(g_tableArt.playGroup, lp::kPalettePlate), 1.0, 0);
    }

    // 3. The total and, when seat 0 won alone at the table, the unlock points.
    int total = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%3d", total);
    int totalDisplay = TextShow(rp::kTotalAt.x, rp::kTotalAt.y, text);
    const bool unlockShown = payment.unlockGain > 0 && hooks.unlockPoints != nullptr;
    int64_t unlock = unlockShown ? *hooks.unlockPoints : 0;
    int unlockDisplay = -1;
    if (unlockShown) {
        std::snprintf(text, sizeof text, "a %lld", static_cast<long long>(unlock));
        unlockDisplay = TextShow(rp::kUnlockAt.x, rp::kUnlockAt.y, text);
    }
    CommonSoundPlay(kCommonSoundPanel, 0, 1);

    // 4. The winning hand slides in.
    WinningHand hand;
    WinningHandShow(hand, payment.winner);
    WinningHandSlide(hand);

    // 5-7. The pattern lines, spoken until the player clicks.
    g_stage = ResultStage::kListing;
    ResultLine lines[kResultLinesMax];
    const int count = ResultLinesBuild(ruleSet, lines);
    const int last = (ruleSet == kRuleTaiwan ? pattern_art::kRowsTw : pattern_art::kRowsHk) - 1;
    const int voices = g_tableScreen.voiceSetBase;
    bool clicked = false;
    for (int k = 0; k < count && TableViewInPlay(); ++k) {
        ListingAdd(ruleSet, lines[k], k);
        total += lines[k].tai;
        std::snprintf(text, sizeof text, "%3d", total);
        TextSet(totalDisplay, text);
        if (unlockShown) {
            unlock = std::min<int64_t>(unlock + (lines[k].row == last ? 1 : lines[k].tai), INT32_MAX);
            std::snprintf(text, sizeof text, "a %lld", static_cast<long long>(unlock));
            TextSet(unlockDisplay, text);
        }
        if (clicked) {
            Frame();
            continue;
        }
        if (voices >= 0) {
            SoundPlay(voices + lines[k].voice, 0);
            clicked = VoiceFrames(voices + lines[k].voice);
            const int tai = lines[k].tai;
            if (!clicked && tai >= 0 && tai < pattern_art::kTaiVoices) {
                SoundPlay(voices + pattern_art::kTaiVoiceFirst + tai, 0);
                clicked = VoiceFrames(voices + pattern_art::kTaiVoiceFirst + tai);
            }
        } else {
            clicked = Frames(rp::kNoVoiceFrames);
        }
    }

    // 8-9. Each seat's payment counts up.
    int name[kSeats], paid[kSeats], money[kSeats];
    int32_t shownAmount[kSeats] = {}, step[kSeats];
    for (int s = 0; s < kSeats; ++s) {
        const int y = rp::kSeatY + rp::kSeatStep * s;
        name[s] = -1;
        if (const Image *plate = GroupImage(g_tableArt.commonGroup, kCommonRoleNames, g_seats[s].role)) {
            name[s] = Use();
            DisplayActive(name[s], rp::kSeatX, y, plate, kDrawKey, kTextPriority,
                          GroupPalette(g_tableArt.commonGroup, 6), 1.0, 0);
            if (s != payment.winner) DisplayHyaline(name[s], 150);
        }
        step[s] = payment.pay[s] / rp::kCountFrames;
        paid[s] = TextShow(rp::kPaymentX, y, Signed(0).c_str());
        money[s] = -1;
    }
    CommonSoundPlay(kCommonSoundCountUp, 0, 1);
    g_stage = ResultStage::kCounting;
    for (int f = 0; f < rp::kCountFrames && TableViewInPlay(); ++f) {
        g_countFrame = f;
        for (int s = 0; s < kSeats; ++s) {
            shownAmount[s] += step[s];
            TextSet(paid[s], Signed(shownAmount[s]).c_str());
        }
        if (Frame()) break;
    }
    CommonSoundStop(kCommonSoundCountUp);
    CommonSoundPlay(kCommonSoundCountEnd);

    // 10. The exact payments and the money they leave (never below 0).
    for (int s = 0; s < kSeats; ++s) {
        TextSet(paid[s], Signed(payment.pay[s]).c_str());
        const int64_t after =
            std::clamp<int64_t>(static_cast<int64_t>(g_seats[s].money) + payment.pay[s], 0, INT32_MAX);
        std::snprintf(text, sizeof text, " %7lld", static_cast<long long>(after));
        money[s] = TextShow(rp::kMoneyX, rp::kSeatY + rp::kSeatStep * s + rp::kMoneyDy, text);
    }

    // 11. The player's click; a demo game goes on by itself.
    g_stage = ResultStage::kWaiting;
    if (demo) {
        Frames(rp::kDemoHoldFrames);
    } else {
        for (int f = 0; f < 1000000 && TableViewInPlay(); ++f)
            if (Frame()) break;
    }

    g_stage = ResultStage::kNone;
    CommonSoundStop(kCommonSoundPanel);
    ResultListingFree();
    WinningHandFree(hand);
    for (int s = 0; s < kSeats; ++s) {
        Release(name[s]);
        Release(paid[s]);
        Release(money[s]);
    }
    Release(totalDisplay);
    Release(unlockDisplay);
    Release(backdrop);
    Release(dim);
    for (int s = 0; s < kSeats; ++s)
        HandRender(s);
    if (unlockShown) {
        *hooks.unlockPoints = static_cast<int32_t>(
            std::min<int64_t>(static_cast<int64_t>(*hooks.unlockPoints) + payment.unlockGain, INT32_MAX));
        if (hooks.saveSettings != nullptr && hooks.saveSettings() == 0)
            std::fprintf(stderr, "result panel: the settings could not be saved\n");
    }
}

// ----------------------------------------------------------------------------------------------------------

namespace {

// The play session is closed by now: frames of the engine alone, true when the player clicked.
bool RankingFrame() {
    bool clicked = false;
    for (int p = 0; p < kFrameRetries && TableViewInPlay(); ++p) {
        const bool left = MouseLButtonDown(1) != 0, right = MouseRButtonDown(1) != 0;
        const bool released = MouseLButtonUp() != 0;
        clicked = clicked || left || right || released;
        if (FrameStep()) break;
    }
    return clicked;
}

} // namespace

void RankingScreenShow(const GameRanking &ranking, int commonGroup) {
    namespace lr = layout::result;
    if (g_play.demoFlag != 0 || !TableViewInPlay()) return;
    const std::string path = g_app.gameDirectory + lr::kFile;
    const int save = MemorySavePoint();
    const int group = SessionGroupLoad(path);
    if (group < 0) {
        MemoryLoadPoint(save);
        return;
    }
    auto pic = [&](int action, int picture) { return GroupImage(group, action, picture); };
    const Palette *palette = GroupPalette(group, 0);
    int backdrop = -1;
    if (const Image *b = pic(lr::kBackdrop, 0)) {
        backdrop = Use();
        DisplayActive(backdrop, 0, 0, b, kDrawKey, 100, GroupPalette(group, 1), 1.0, 0);
    }
    auto playToEnd = [&](int action, int sound) {
        CommonSoundPlay(sound);
        int a = ActionUse();
        ActionActive(a, 400, 300, group, action, 0, 200, kEndHide, 1.0, 0);
        for (int n = 0; n < 600 && g_actions[a].state == kActionActive && TableViewInPlay(); ++n)
            RankingFrame();
        return a;
    };
    int opening = playToEnd(lr::kOpening, 0);
    int title = playToEnd(lr::kTitle, 1);
    int decor[3];
    for (int i = 0; i < 3; ++i) {
        decor[i] = ActionUse();
        ActionActive(decor[i], 0, 0, group, lr::kDecorFirst + i, 0, 150, kEndLoop, 1.0, 0);
    }

    Image *glyphs[11];
    for (int i = 0; i < 11; ++i)
        glyphs[i] = pic(lr::kScoreFont, i) != nullptr ? ActionGroupImage(group, lr::kScoreFont, i) : nullptr;
    int names[kSeats], lines[kSeats];
    for (int r = 0; r < kSeats; ++r) {
        const int seat = SeatMod(ranking.seat[r]);
        const int y = lr::kLineFirstY + lr::kLineStep * r;
        names[r] = -1;
        if (const Image *plate = GroupImage(commonGroup, kCommonRoleNames, g_seats[seat].role)) {
            names[r] = Use();
            DisplayActive(names[r], lr::kNameX, y, plate, kDrawKey, 300, GroupPalette(commonGroup, 6), 1.0, 0);
        }
        char text[32];
        const int32_t m = ranking.money[r];
        if (m >= 0)
            std::snprintf(text, sizeof text, " %d     %08d", r + 1, m);
        else
            std::snprintf(text, sizeof text, " %d    a%08lld", r + 1, std::llabs(static_cast<long long>(m)));
        lines[r] = Use();
        DisplayActiveNumber(lines[r], lr::kLineX, y, glyphs, 11, 300, palette, 1.0, 0, text);
        CommonSoundPlay(2);
        for (int f = 0; f < lr::kSlideFrames && TableViewInPlay(); ++f) {
            if (names[r] >= 0) DisplayMoveXY(names[r], -lr::kSlideStep, 0);
            DisplayMoveXY(lines[r], -lr::kSlideStep, 0);
            RankingFrame();
        }
        if (seat == g_play.localSeat) {
            if (names[r] >= 0) DisplayBlink(names[r], 1, 10, 5);
            DisplayBlink(lines[r], 1, 10, 5);
        }
    }
    MouseLButtonDown(1);
    MouseRButtonDown(1);
    MouseLButtonUp();
    g_stage = ResultStage::kRanking;
    for (int f = 0; f < 1000000 && TableViewInPlay(); ++f)
        if (RankingFrame()) break;
    g_stage = ResultStage::kNone;

    for (int r = 0; r < kSeats; ++r) {
        Release(names[r]);
        Release(lines[r]);
    }
    for (int a : {opening, title, decor[0], decor[1], decor[2]})
        if (g_actions[a].state != kActionFree) ActionFree(a);
    Release(backdrop);
    ActionGroupFree(group);
    MemoryLoadPoint(save);
}
