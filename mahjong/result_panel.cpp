#include "mahjong/result_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/viewport.h"
#include "mahjong/core/pattern_tables.h"
#include "mahjong/core/payments.h"
#include "mahjong/core/play_state.h"
#include "mahjong/core/save_slot.h"
#include "mahjong/core/scoring.h"
#include "mahjong/seat_panels.h"
#include "mahjong/table_layout.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "mahjong/table_view_screen.h"
#include "platform/text_surface.h"
#include "resources/pattern_art.h"
#include "resources/result_layout.h"
#include "resources/table_layers.h"

namespace {

namespace rp = layout::result_panel;
namespace lp = layout::play;

namespace tl = layout::table_layer;
constexpr int kFrameRetries = 200; // passes without a frame before a wait gives up
constexpr int kReactionWaitFrames = 600;
constexpr int kBlinkOn = 10, kBlinkOff = 5;
constexpr int kScanUp = 72, kScanDown = 80;

// The panel's displays (-1 none) and tile sprites (display + 1, 0 none).
struct Listing {
    int viewport = -1;
    int picture[kResultLinesMax];
    int tai[kResultLinesMax];
    int count = 0;
    int top = 0;            // the first line in view
    int mark[2] = {-1, -1}; // the scroll marks: lines above, lines below
};
Listing s_listing;
ResultStage s_stage = ResultStage::kNone;
int s_countFrame = 0;
Image *s_scoreGlyphs[rp::kScoreGlyphs];

void Release(int &display) {
    if (display >= 0) DisplayFree(display);
    display = -1;
}

int Use() { return DisplayUse(); }

Image *const *ScoreGlyphs() {
    for (int i = 0; i < rp::kScoreGlyphs; ++i)
        s_scoreGlyphs[i] = GroupImage(g_tableArt.playGroup, rp::kScoreFont, i) != nullptr
                               ? ActionGroupImage(g_tableArt.playGroup, rp::kScoreFont, i)
                               : nullptr;
    return s_scoreGlyphs;
}

const Palette *Gold() { return GroupPalette(g_tableArt.playGroup, lp::kPaletteGold); }

// The seat lines' pictures of the human players' names in a network match: one a seat, redrawn for each
// panel (kept out of the memory arena, which the panel does not unwind).
uint8_t s_seatNamePixels[kSeats][rp::kSeatNameWidth * rp::kSeatNameHeight];
Image s_seatNames[kSeats];

const Image *SeatNameImage(int seat, const char *name) {
    Image &image = s_seatNames[seat];
    image = Image{kImageIndexed, rp::kSeatNameWidth,           rp::kSeatNameHeight, s_seatNamePixels[seat],
                  nullptr,       sizeof s_seatNamePixels[seat]};
    std::memset(s_seatNamePixels[seat], 0, sizeof s_seatNamePixels[seat]);
    FontNameToImage(&image, 0, rp::kSeatNameTextY, name);
    return &image;
}

int TextShow(int x, int y, const char *text, int viewport = 0) {
    const int d = Use();
    DisplayActiveNumber(d, x, y, ScoreGlyphs(), rp::kScoreGlyphs, tl::kResultText, Gold(), 1.0, viewport, text);
    return d;
}

// "a%7d" for an amount of 0 or more, "b%7d" (the absolute value) below.
std::string Signed(int32_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "%c%7lld", v >= 0 ? 'a' : 'b', std::llabs(static_cast<long long>(v)));
    return b;
}

// The player's last click seen by Frame: where, and whether it was the left button.
struct ClickSeen {
    int x = 0, y = 0;
    bool left = false;
};
ClickSeen s_click;
// A left press already counted as a click: its release, in a later pass, is the same click.
bool s_leftPressCounted = false;

// Runs play passes until a frame is presented; true when the player clicked meanwhile (s_click says
// where).
bool Frame() {
    bool clicked = false;
    for (int p = 0; p < kFrameRetries && TableViewInPlay(); ++p) {
        // In a demo game the play frame takes the press itself: it ends the demo.
        if (g_play.demoFlag == 0) {
            const bool left = MouseLButtonDown(1) != 0, right = MouseRButtonDown(1) != 0;
            // One click, whether its press and release come passes apart or within one pass (then only
            // the release is left): the press counts when seen, the release only when its press did not.
            const bool released = MouseLButtonUp() != 0 && !std::exchange(s_leftPressCounted, false);
            if (left) s_leftPressCounted = true;
            if (!clicked && (left || right || released)) s_click = {MouseGetX(), MouseGetY(), !right};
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

// Starts a sound and gives it back, for VoiceFrames.
int Played(int sound) {
    SoundPlay(sound, 0);
    return sound;
}

bool Frames(int n) {
    for (int f = 0; f < n && TableViewInPlay(); ++f)
        if (Frame()) return true;
    return false;
}

} // namespace

ResultStage ResultStageNow() { return s_stage; }
int ResultCountFrame() { return s_countFrame; }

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

// Places every line with line `top` first in the window, and shows the scroll marks where lines lie
// above or below the window.
void ListingPlace(int top) {
    s_listing.top = top;
    for (int k = 0; k < s_listing.count; ++k) {
        const int y = rp::kListFirst.y + (k - top) * rp::kListStep;
        if (s_listing.picture[k] >= 0) DisplaySetXY(s_listing.picture[k], rp::kListFirst.x, y);
        if (s_listing.tai[k] >= 0) DisplaySetXY(s_listing.tai[k], rp::kListTaiX, y);
    }
    const bool marks[2] = {top > 0, top + rp::kListLines < s_listing.count};
    for (int m = 0; m < 2; ++m)
        if (s_listing.mark[m] >= 0) DisplayShow(s_listing.mark[m], marks[m] ? 1 : 0);
}

// The first line in view while the last one stays in view (from the sixth line on all move up).
int ListingBottomTop() { return std::max(0, s_listing.count - rp::kListLines); }

// Adds line k to the listing (the earlier lines move when the list runs past its window).
void ListingAdd(int ruleSet, const ResultLine &line, int k) {
    if (s_listing.viewport < 0) {
        s_listing.viewport = ViewportUse();
        ViewportSet(s_listing.viewport, rp::kListWindow.x, rp::kListWindow.y, rp::kListWindow.width,
                    rp::kListWindow.height);
        // The scroll marks, made with the first line (hidden until lines lie out of view).
        for (int n = 0; n < 2; ++n) {
            const Image *pic = GroupImage(g_tableArt.playGroup, lp::kResultBackdrop, rp::kScrollUpPicture + n);
            if (pic == nullptr) continue;
            s_listing.mark[n] = Use();
            const layout::Point at = rp::kScrollMark[n];
            DisplayActive(s_listing.mark[n], at.x, at.y, pic, kDrawKey, tl::kResultMarks,
                          GroupPalette(g_tableArt.playGroup, lp::kPalettePlate), 1.0, 0);
            DisplayShow(s_listing.mark[n], 0);
        }
    }
    const int action = ruleSet == kRuleTaiwan ? lp::kPatternNamesTw : lp::kPatternNamesHk;
    s_listing.picture[k] = -1;
    if (const Image *pic = GroupImage(g_tableArt.playGroup, action, line.picture)) {
        s_listing.picture[k] = Use();
        DisplayActive(s_listing.picture[k], 0, 0, pic, kDrawKey, tl::kResultText, Gold(), 1.0, s_listing.viewport);
    }
    char tai[16];
    std::snprintf(tai, sizeof tai, "%2d", line.tai);
    s_listing.tai[k] = Use();
    DisplayActiveNumber(s_listing.tai[k], 0, 0, ScoreGlyphs(), rp::kScoreGlyphs, tl::kResultText, Gold(), 1.0,
                        s_listing.viewport, tai);
    s_listing.count = k + 1;
    ListingPlace(ListingBottomTop());
}

// The player scrolls the list by a line: -1 up, 1 down (within the lines there are).
void ListingScroll(int lines) {
    const int top = std::clamp(s_listing.top + lines, 0, ListingBottomTop());
    if (top != s_listing.top) ListingPlace(top);
}

} // namespace

void ResultListingShow(int ruleSet, const ResultLine *lines, int count) {
    ResultListingFree();
    count = std::clamp(count, 0, kResultLinesMax);
    for (int k = 0; k < count; ++k)
        ListingAdd(ruleSet, lines[k], k);
}

void ResultListingFree() {
    for (int k = 0; k < s_listing.count; ++k) {
        Release(s_listing.picture[k]);
        Release(s_listing.tai[k]);
    }
    for (int &m : s_listing.mark)
        Release(m);
    s_listing.count = 0;
    s_listing.top = 0;
    if (s_listing.viewport >= 0) ViewportFree(s_listing.viewport);
    s_listing.viewport = -1;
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
            // The table shows a concealed kong's fourth tile face up to its owner; the panel shows the
            // whole kong face down.
            if (fourth && MeldKind(seat.melds[tiles[i].slot]) == kMeldConcealedKong) {
                p.set = TileImageSet::kLyingFaceDown;
                p.face = TileFaceSet::kNone;
                p.kind = -1;
            }
            break;
        }
        }
        p.x += rp::kSlideFrames * rp::kSlideStep;
        p.priority = tl::kResultTiles + (tiles[i].role == SeatTileRole::kKongFourth ? 1 : 0);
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

namespace {

// What the hand result panel shows while it is up (displays -1 when none).
struct Panel {
    int dim = -1, backdrop = -1, total = -1, unlock = -1;
    int name[kSeats] = {-1, -1, -1, -1}, paid[kSeats] = {-1, -1, -1, -1}, money[kSeats] = {-1, -1, -1, -1};
    int totalTai = 0;
    bool unlockShown = false;
    int64_t unlockPoints = 0;
    WinningHand hand;
};

// Frames while any seat's reaction still runs (bounded: a voice ends by itself).
void ReactionsWait() {
    for (int f = 0; f < kReactionWaitFrames && SeatAnyTalking() && TableViewInPlay(); ++f)
        Frame();
}

// 1-4: the hands face up, the reactions waited for, the table dimmed under the backdrop fading in (the
// winner's panel stays lit), the total and the unlock points, the winning hand sliding in.
void PanelOpen(Panel &panel, const HandPayment &payment, const ResultPanelHooks &hooks) {
    for (int s = 0; s < kSeats; ++s) {
        Seat shown = g_seats[s];
        shown.faceUp = 1;
        HandRenderFrom(s, shown);
    }
    Frame();
    ReactionsWait();

    panel.dim = Use();
    DisplayActiveHyaline(panel.dim, 0, 0, 800, 600, 0, tl::kResultDim, 1.0, 150, 0);
    SeatPanelsResultLook(payment.winner, tl::kResultLitPanel);
    if (const Image *b = GroupImage(g_tableArt.playGroup, lp::kResultBackdrop, 0)) {
        panel.backdrop = Use();
        DisplayActive(panel.backdrop, rp::kPanel.x, rp::kPanel.y, b, kDrawKey, tl::kResultPanel,
                      GroupPalette(g_tableArt.playGroup, lp::kPalettePlate), 1.0, 0);
        DisplayHyalineFade(panel.backdrop, kFadeIn, 0, 256, rp::kBackdropFadeStep);
    }

    char text[32];
    std::snprintf(text, sizeof text, "%3d", 0);
    panel.total = TextShow(rp::kTotalAt.x, rp::kTotalAt.y, text);
    panel.unlockShown = payment.unlockGain > 0 && hooks.unlockPoints != nullptr;
    panel.unlockPoints = panel.unlockShown ? *hooks.unlockPoints : 0;
    if (panel.unlockShown) {
        std::snprintf(text, sizeof text, "a %lld", static_cast<long long>(panel.unlockPoints));
        panel.unlock = TextShow(rp::kUnlockAt.x, rp::kUnlockAt.y, text);
    }
    CommonSoundPlay(CommonSound::kTickLoop, 0, 1);

    WinningHandShow(panel.hand, payment.winner);
    WinningHandSlide(panel.hand);
}

// A voice of the voice set to its end (or the player's click); a missing voice is a short pause. True
// when the player clicked.
bool Say(int sound) {
    if (sound >= 0) SoundPlay(sound, 0);
    if (sound < 0 || !SoundIsPlaying(sound)) return Frames(rp::kNoVoiceFrames);
    return VoiceFrames(sound);
}

// 5-7: the pattern lines one by one, the total and the unlock points growing, each name and its tai
// spoken until the player clicks; in a story game the line the story square asks for blinks.
void PatternsList(Panel &panel, int storyPattern) {
    const int ruleSet = g_play.ruleSet;
    s_stage = ResultStage::kListing;
    ResultLine lines[kResultLinesMax];
    const int count = ResultLinesBuild(ruleSet, lines);
    const int last = (ruleSet == kRuleTaiwan ? pattern_art::kRowsTw : pattern_art::kRowsHk) - 1;
    const int voices = g_tableScreen.voiceSetBase;
    char text[32];
    bool clicked = false;
    for (int k = 0; k < count && TableViewInPlay(); ++k) {
        ListingAdd(ruleSet, lines[k], k);
        if (lines[k].row == storyPattern) {
            if (s_listing.picture[k] >= 0) DisplayBlink(s_listing.picture[k], 1, kBlinkOn, kBlinkOff);
            if (s_listing.tai[k] >= 0) DisplayBlink(s_listing.tai[k], 1, kBlinkOn, kBlinkOff);
        }
        panel.totalTai += lines[k].tai;
        std::snprintf(text, sizeof text, "%3d", panel.totalTai);
        TextSet(panel.total, text);
        if (panel.unlockShown) {
            panel.unlockPoints =
                std::min<int64_t>(panel.unlockPoints + (lines[k].row == last ? 1 : lines[k].tai), INT32_MAX);
            std::snprintf(text, sizeof text, "a %lld", static_cast<long long>(panel.unlockPoints));
            TextSet(panel.unlock, text);
        }
        if (clicked) {
            Frame();
            continue;
        }
        if (voices < 0) {
            clicked = Frames(rp::kNoVoiceFrames);
            continue;
        }
        clicked = Say(voices + lines[k].voice);
        const int tai = lines[k].tai;
        if (!clicked && tai >= 0 && tai < pattern_art::kTaiVoices)
            clicked = VoiceFrames(Played(voices + pattern_art::kTaiVoiceFirst + tai));
    }
}

// 8-10: each seat's name and payment counting up over 60 frames (a click ends the count), then the
// exact payments and the money they leave (never below 0).
void PaymentsCount(Panel &panel, const HandPayment &payment) {
    int32_t shownAmount[kSeats] = {}, step[kSeats];
    for (int s = 0; s < kSeats; ++s) {
        const int y = rp::kSeatY + rp::kSeatStep * s;
        // A human player of a network match by their name, as on the name plates; every other seat by its
        // role's name picture.
        const char *player = SeatPlayerName(s);
        const Image *plate = player != nullptr
                                 ? SeatNameImage(s, player)
                                 : GroupImage(g_tableArt.commonGroup, layout::common::kRoleNames, g_seats[s].role);
        if (plate != nullptr) {
            panel.name[s] = Use();
            DisplayActive(panel.name[s], rp::kSeatX, y, plate, kDrawKey, tl::kResultText,
                          player != nullptr ? GroupPalette(g_tableArt.playGroup, lp::kPalettePlate)
                                            : GroupPalette(g_tableArt.commonGroup, layout::common::kRoleNamePalette),
                          1.0, 0);
            if (s != payment.winner) DisplayHyaline(panel.name[s], 150);
        }
        step[s] = payment.pay[s] / rp::kCountFrames;
        panel.paid[s] = TextShow(rp::kPaymentX, y, Signed(0).c_str());
    }
    CommonSoundPlay(CommonSound::kCoinLoop, 0, 1);
    s_stage = ResultStage::kCounting;
    for (int f = 0; f < rp::kCountFrames && TableViewInPlay(); ++f) {
        s_countFrame = f;
        for (int s = 0; s < kSeats; ++s) {
            shownAmount[s] += step[s];
            TextSet(panel.paid[s], Signed(shownAmount[s]).c_str());
        }
        if (Frame()) break;
    }
    CommonSoundStop(CommonSound::kCoinLoop);
    CommonSoundPlay(CommonSound::kDing);
    char text[32];
    for (int s = 0; s < kSeats; ++s) {
        TextSet(panel.paid[s], Signed(payment.pay[s]).c_str());
        const int64_t after =
            std::clamp<int64_t>(static_cast<int64_t>(g_seats[s].money) + payment.pay[s], 0, INT32_MAX);
        std::snprintf(text, sizeof text, " %7lld", static_cast<long long>(after));
        panel.money[s] = TextShow(rp::kMoneyX, rp::kSeatY + rp::kSeatStep * s + rp::kMoneyDy, text);
    }
}

// 11: the player's click. A list longer than its window scrolls by hand meanwhile: a click in the
// window's upper half (where the up mark stands) moves it up a line, in its lower half down a line, and
// so do the up and down arrow keys. A demo game goes on by itself.
void PlayerWait(bool demo) {
    s_stage = ResultStage::kWaiting;
    if (demo) {
        Frames(rp::kDemoHoldFrames);
        return;
    }
    const bool scrollable = s_listing.count > rp::kListLines;
    for (int f = 0; f < 1000000 && TableViewInPlay(); ++f) {
        const bool clicked = Frame();
        if (scrollable) {
            if (KeyPressed(kScanUp)) ListingScroll(-1);
            if (KeyPressed(kScanDown)) ListingScroll(1);
        }
        if (!clicked) continue;
        const layout::Box w = rp::kListWindow;
        if (scrollable && s_click.left && w.Contains(s_click.x, s_click.y)) {
            ListingScroll(s_click.y < w.y + w.height / 2 ? -1 : 1);
            continue;
        }
        return;
    }
}

// Everything removed, the table restored; the unlock points kept and the settings saved.
void PanelClose(Panel &panel, const HandPayment &payment, const ResultPanelHooks &hooks) {
    s_stage = ResultStage::kNone;
    CommonSoundStop(CommonSound::kTickLoop);
    ResultListingFree();
    WinningHandFree(panel.hand);
    for (int s = 0; s < kSeats; ++s) {
        Release(panel.name[s]);
        Release(panel.paid[s]);
        Release(panel.money[s]);
    }
    for (int *d : {&panel.total, &panel.unlock, &panel.backdrop, &panel.dim})
        Release(*d);
    SeatPanelsResultLookEnd();
    for (int s = 0; s < kSeats; ++s)
        HandRender(s);
    if (panel.unlockShown) {
        *hooks.unlockPoints = static_cast<int32_t>(
            std::min<int64_t>(static_cast<int64_t>(*hooks.unlockPoints) + payment.unlockGain, INT32_MAX));
        if (hooks.saveSettings != nullptr && hooks.saveSettings() == 0)
            std::fprintf(stderr, "result panel: the settings could not be saved\n");
    }
}

} // namespace

void HandResultPanelShow(const HandPayment &payment, const ResultPanelHooks &hooks) {
    if (!TableViewInPlay() || payment.winner < 0 || payment.winner >= kSeats) return;
    Panel panel;
    s_leftPressCounted = false;
    PanelOpen(panel, payment, hooks);
    PatternsList(panel, g_play.mode == kModeStory ? hooks.storyPattern : -1);
    PaymentsCount(panel, payment);
    PlayerWait(g_play.demoFlag != 0);
    PanelClose(panel, payment, hooks);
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
        DisplayActive(backdrop, 0, 0, b, kDrawKey, lr::kBackdropPriority, GroupPalette(group, 1), 1.0, 0);
    }
    // The table has faded out to black: the backdrop fades in from it.
    TableFadeIn();
    auto playToEnd = [&](int action, CommonSound sound) {
        CommonSoundPlay(sound);
        int a = ActionUse();
        ActionActive(a, 400, 300, group, action, 0, lr::kFilmPriority, kEndHide, 1.0, 0);
        for (int n = 0; n < 600 && g_actions[a].state == kActionActive && TableViewInPlay(); ++n)
            RankingFrame();
        return a;
    };
    int opening = playToEnd(lr::kOpening, CommonSound::kWhoosh);
    int title = playToEnd(lr::kTitle, CommonSound::kTick);
    int decor[3];
    for (int i = 0; i < 3; ++i) {
        decor[i] = ActionUse();
        ActionActive(decor[i], 0, 0, group, lr::kDecorFirst + i, 0, lr::kDecorPriority, kEndLoop, 1.0, 0);
    }

    Image *glyphs[11];
    for (int i = 0; i < 11; ++i)
        glyphs[i] = pic(lr::kScoreFont, i) != nullptr ? ActionGroupImage(group, lr::kScoreFont, i) : nullptr;
    int names[kSeats], lines[kSeats];
    for (int r = 0; r < kSeats; ++r) {
        const int seat = SeatMod(ranking.seat[r]);
        const int y = lr::kLineFirstY + lr::kLineStep * r;
        // " 1     00020800", or " 1    a00020800" for money below 0 (a the minus sign).
        char text[32];
        const int32_t m = ranking.money[r];
        const int moneyIndex = std::snprintf(text, sizeof text, m >= 0 ? " %d     " : " %d    ", r + 1);
        std::snprintf(text + moneyIndex, sizeof text - static_cast<size_t>(moneyIndex), m >= 0 ? "%08lld" : "a%08lld",
                      std::llabs(static_cast<long long>(m)));
        lines[r] = Use();
        DisplayActiveNumber(lines[r], lr::kLineX, y, glyphs, 11, lr::kLinePriority, palette, 1.0, 0, text);
        names[r] = -1;
        if (const char *player = SeatPlayerName(seat)) {
            // Outlined as on the name plates, in the ranking's palette (it holds the plates' text inks). The
            // name has the room up to the money (its minus sign or first digit) and ends with the last
            // whole character that fits there, as on the plates and the hand result panel.
            static_assert(lr::kPlayerNameWidth == plat::kTextSurfaceWidth &&
                              lr::kPlayerNameHeight == plat::kTextSurfaceHeight,
                          "a player's name on the ranking is a text picture");
            const int room = std::min(DisplayTextX(lines[r], moneyIndex) - lr::kNameX, lr::kPlayerNameWidth);
            if (room > 0) {
                Image *name = TextImageBlank();
                name->width = static_cast<int16_t>(room);
                FontNameToImage(name, 0, lr::kPlayerNameTextY, player);
                names[r] = Use();
                DisplayActive(names[r], lr::kNameX, y, name, kDrawKey, lr::kLinePriority, palette, 1.0, 0);
            }
        } else if (const Image *plate = GroupImage(commonGroup, layout::common::kRoleNames, g_seats[seat].role)) {
            names[r] = Use();
            DisplayActive(names[r], lr::kNameX, y, plate, kDrawKey, lr::kLinePriority,
                          GroupPalette(commonGroup, layout::common::kRoleNamePalette), 1.0, 0);
        }
        CommonSoundPlay(CommonSound::kPop);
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
    // A press or release made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    MouseRButtonDown(1);
    MouseLButtonUp();
    s_stage = ResultStage::kRanking;
    for (int f = 0; f < 1000000 && TableViewInPlay(); ++f)
        if (RankingFrame()) break;
    s_stage = ResultStage::kNone;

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
