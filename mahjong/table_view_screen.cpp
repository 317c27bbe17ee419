#include "mahjong/table_view_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/sprite_effect.h"
#include "engine/tile_image.h"
#include "mahjong/core/hand_ops.h"
#include "mahjong/core/turn.h"
#include "mahjong/core/venue.h"
#include "mahjong/core/wall.h"
#include "mahjong/deal_screens.h"
#include "mahjong/play_menu.h"
#include "mahjong/player_controls.h"
#include "mahjong/result_panel.h"
#include "mahjong/seat_panels.h"
#include "mahjong/table_layout.h"
#include "mahjong/table_screen.h"
#include "mahjong/table_sprites.h"
#include "resources/layout.h"
#include "resources/table_layers.h"

namespace {

namespace lp = layout::play;
namespace ts = layout::table_sound;

constexpr int kEscapeScanCode = 1;
// The table's whole-screen fades: 8 steps of two presents each, about a quarter of a second.
constexpr int kFadeSteps = 8;
constexpr int kFadePresentsPerStep = 2;

TableViewScreen *s_view = nullptr;      // the view installed for the game now, null none
TableViewScreen *s_installed = nullptr; // the last view made (kept until the next install replaces it)
bool s_demoEnded = false;
int s_background = -1; // the map's display
bool s_sessionOpen = false;

// The flower replacement notice's own length in play frames: its script once through. A notice that
// would run for ever, or longer than three seconds, is held no longer than that.
constexpr int kFlowerNoticeFramesMost = 90;
int FlowerNoticeFrames() {
    const ActionRecord *notice = GroupAction(g_tableArt.playGroup, lp::kFlowerReplacement);
    if (notice == nullptr) return 0;
    const ActionScriptLength length = ActionScriptLengthOf(*notice);
    return length.endless ? kFlowerNoticeFramesMost : std::min(length.ticks, kFlowerNoticeFramesMost);
}

std::string GamePath(const char *name) { return g_app.gameDirectory + name; }

bool DataFileExists(const std::string &path) {
    std::FILE *f = DataFileOpen(path.c_str());
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

int BackgroundDisplay() { return s_background; }

int s_emblem = -1; // the venue emblem's display

// The venue emblem of a game at one of the four tables (picture = the table), in the bottom left corner.
void EmblemShow() {
    namespace lc = layout::common;
    s_emblem = -1;
    if (g_play.mode < 0 || g_play.mode >= lc::kVenueEmblems || g_tableArt.commonGroup < 0) return;
    const ActionRecord *rec = GroupAction(g_tableArt.commonGroup, lc::kVenueEmblem);
    const Image *image = GroupImage(g_tableArt.commonGroup, lc::kVenueEmblem, g_play.mode);
    if (rec == nullptr || image == nullptr || g_play.mode >= rec->pictureCount) return;
    const ActionPicture &pic = rec->pictures[g_play.mode];
    s_emblem = DisplayUse();
    DisplayActive(s_emblem, lc::kEmblemAt.x - pic.xOffset, lc::kEmblemAt.y - pic.yOffset, image, kDrawKey,
                  layout::table_layer::kEmblem, GroupPalette(g_tableArt.commonGroup, lc::kEmblemPalette), 1.0, 0);
}

void EmblemFree() {
    if (s_emblem >= 0) DisplayFree(s_emblem);
    s_emblem = -1;
}

// Fades the picture last drawn (the draw buffer as it stands) out to black.
void TableFadeOut() {
    if (g_app.quit != 0) return;
    ScreenFade(0, kFadeOutToBlack, kFadePresentsPerStep, kFadeSteps, kFadeSteps);
}

} // namespace

void TableFadeIn() {
    if (g_app.quit != 0) return; // the window is closing: nobody would see it
    DisplayFrame();
    ScreenFade(0, kFadeInFromBlack, kFadePresentsPerStep, kFadeSteps, kFadeSteps);
}

int SessionGroupLoad(const std::string &path) {
    if (!DataFileExists(path)) {
        std::fprintf(stderr, "table: %s is missing; what it shows is left out\n", path.c_str());
        return -1;
    }
    return ActionGroupLoad(path.c_str());
}

int SessionArchiveLoad(const std::string &path) {
    const int before = SoundCount();
    const int first = DataFileExists(path) ? SoundLoadArchive(path.c_str()) : -1;
    return first >= 0 && SoundCount() > before ? first : -1;
}

bool TableViewInPlay() {
    if (g_app.quit != 0 || s_demoEnded) return false;
    return s_view == nullptr || s_view->Options().stillInPlay == nullptr || s_view->Options().stillInPlay();
}

namespace {

// In a demo game a press of either mouse button or of Escape ends the demo (taken here, so the press
// does nothing else).
bool DemoInputEnds() {
    if (g_play.demoFlag == 0) return false;
    const bool left = MouseLButtonDown(1) != 0, right = MouseRButtonDown(1) != 0;
    if (!left && !right && KeyDown(kEscapeScanCode) == 0) return false;
    g_play.demoFlag = 0;
    s_demoEnded = true;
    return true;
}

// A click ends a wait early; it is taken, so the next wait runs its course. A press on the in-play menu
// is the menu's and ends no wait.
bool ClickTaken() {
    if (g_play.demoFlag == 0) PlayMenuInput();
    const bool left = MouseLButtonDown(1) != 0, right = MouseRButtonDown(1) != 0;
    return left || right;
}

} // namespace

int PlayTick() {
    const int fired = FrameStep();
    if (fired) SeatIdle();
    if (fired) WaitSweepStep();
    if (g_play.demoFlag == 0) {
        PlayMenuInput();
        if (fired) PlayMenuUpdate();
    }
    if (fired && s_view != nullptr && s_view->Options().afterFrame != nullptr) s_view->Options().afterFrame();
    DemoInputEnds();
    return fired;
}

void PlayWait(int frames) {
    // Bounded by the frames asked for and by a pass count, so a stopped timer can never hold the game.
    for (int shown = 0, passes = 0; shown < frames && passes < 100 * frames + 100 && TableViewInPlay(); ++passes) {
        if (DemoInputEnds() || ClickTaken()) break;
        shown += PlayTick();
    }
}

void VoiceWait(int sound) {
    for (int passes = 0; SoundIsPlaying(sound) && passes < 3000 && TableViewInPlay(); ++passes) {
        if (DemoInputEnds() || ClickTaken()) break;
        PlayTick();
    }
    SoundStop(sound);
}

void TableViewScreenInstall(const TableViewOptions &options) {
    TableViewSet(nullptr);
    delete s_installed;
    s_installed = new TableViewScreen(options);
    s_view = s_installed;
    s_demoEnded = false;
    TableViewSet(s_installed);
}

void TableViewScreenRemove() {
    TableViewSet(nullptr);
    // The removed view's flow check (stillInPlay) must not outlive its game: after the game its state has
    // moved on, and whatever plays next without a view of its own would see play as already ended.
    s_view = nullptr;
}

TableViewScreen *TableViewScreenCurrent() { return s_view; }

TableViewScreen::~TableViewScreen() {
    if (s_view == this) s_view = nullptr;
}

bool TableViewScreen::InPlay() { return TableViewInPlay(); }

void TableViewScreen::Wait(int frames) { PlayWait(frames); }

void TableViewScreen::SessionOpen() {
    s_view = this;
    TableScreenReset();
    s_demoEnded = false;
    g_tableScreen.memorySavePoint = MemorySavePoint();
    g_tableScreen.soundMark = SoundMark();
    g_tableScreen.tableSoundBase = g_tableScreen.voiceSetBase = -1;
    g_tableScreen.voiceSetBases[0] = g_tableScreen.voiceSetBases[1] = -1;
    g_tableScreen.frameTimer = g_app.frameTimer;
    // The table's own stream, from the set-up alone: the game's generator is never touched.
    TableRandomSeed(static_cast<uint32_t>(g_play.venue * 131 + g_play.roundFirstDealer * 17 + g_play.ruleSet * 7 +
                                          g_play.mode + 1));

    if (g_play.musicName[0] != '\0') {
        const std::string path = GamePath("music\\") + g_play.musicName;
        const int before = SoundCount();
        const int handle = DataFileExists(path) ? SoundLoadWav(path.c_str()) : -1;
        g_tableScreen.musicHandle = handle >= 0 && SoundCount() > before ? handle : -1;
    }
    if (g_tableScreen.musicHandle >= 0) MusicPlay(g_tableScreen.musicHandle, 1);

    g_tableScreen.tableSoundBase = SessionArchiveLoad(GamePath(ts::kFile));
    g_tableScreen.voiceSetBases[kRuleHongKong] = SessionArchiveLoad(GamePath(layout::voice_set::kFileHk));
    g_tableScreen.voiceSetBases[kRuleTaiwan] = SessionArchiveLoad(GamePath(layout::voice_set::kFileTw));
    g_tableScreen.voiceSetBase = g_tableScreen.voiceSetBases[g_play.ruleSet == kRuleTaiwan ? 1 : 0];

    char map[512];
    std::snprintf(map, sizeof map, layout::venue_map::kPathFormat, g_app.gameDirectory.c_str(), g_play.mapNumber + 1);
    s_background = -1;
    if (DataFileExists(map)) {
        Image *picture = BmpLoad(map);
        s_background = DisplayUse();
        DisplayActive(s_background, 0, 0, picture, 0, layout::table_layer::kBackground, nullptr, 1.0, 0);
    } else {
        std::fprintf(stderr, "table: %s is missing; the table has no background\n", map);
    }
    ScreenEffectSetPlayHooks(BackgroundDisplay, PlayWait);
    FrameStep();

    g_tableArt = TableArt{};
    g_tableArt.commonGroup = options_.commonGroup;
    g_tableArt.mjGroup = SessionGroupLoad(GamePath(layout::mj::kFile));
    if (g_tableArt.mjGroup >= 0) MjImgInit(GroupPalette(g_tableArt.mjGroup, 0));
    TableSpritesInit();
    TilePalettesMake(g_play.tileBackPalette);
    g_tableArt.playGroup = SessionGroupLoad(GamePath(lp::kFile));
    g_tableArt.effectGroup = SessionGroupLoad(GamePath(layout::effect::kFile));

    for (int s = 0; s < kSeats; ++s)
        SeatSetup(s, s);
    SeatPanelsDraw();
    EmblemShow();
    DealScreensInstall();
    if (options_.playMenu && g_play.demoFlag == 0) PlayMenuInit();
    s_sessionOpen = true;
    TableFadeIn();
    fadedIn_ = true;
}

void TableViewScreen::SessionClose() {
    if (!s_sessionOpen) return;
    s_sessionOpen = false;
    DealScreensRemove();
    // The table as it stands goes to black before anything of it is released.
    DisplayFrame();
    TableFadeOut();
    WaitSweepStop();
    PlayMenuFree();
    for (int s = 0; s < kSeats; ++s)
        SeatRelease(s);
    SeatPanelsFree();
    EmblemFree();
    TableSpritesFree();
    ScreenEffectSetPlayHooks(nullptr, nullptr);
    if (s_background >= 0) DisplayFree(s_background);
    s_background = -1;
    for (int *group : {&g_tableArt.mjGroup, &g_tableArt.playGroup, &g_tableArt.effectGroup}) {
        if (*group >= 0) ActionGroupFree(*group);
        *group = -1;
    }
    g_tableArt.tilePalette = nullptr;
    SoundRelease(g_tableScreen.soundMark);
    MemoryLoadPoint(g_tableScreen.memorySavePoint);
    TableScreenReset();
    CommonSoundPlay(CommonSound::kClick);
}

void TableViewScreen::HandOpening(bool resumed) {
    // The last hand's table (the picture last drawn: its sprites are already gone) fades out, and the
    // cleared table of the new hand fades in before its title and wall. The first hand of a session
    // needs neither: the session has just faded the empty table in.
    const bool fade = !fadedIn_;
    fadedIn_ = false;
    if (fade) TableFadeOut();
    HandSpritesFree();
    TableScreenHandReset();
    TilePalettesMake(g_play.tileBackPalette);
    backPalette_ = g_play.tileBackPalette;
    g_tableScreen.voiceSetBase = g_tableScreen.voiceSetBases[g_play.ruleSet == kRuleTaiwan ? 1 : 0];
    dealtCount_ = 0;
    if (fade) TableFadeIn();
    HandTitleShow(false);
    if (resumed) {
        WallShowAll();
        deal_ = DealStage::kNone;
    } else {
        WallBuild(TableRandom() % 4);
        deal_ = DealStage::kWallStanding;
    }
}

void TableViewScreen::DiceShown(const int *faces, int count, int /*sum*/) {
    DiceRoll(ScreenSide(g_play.dealer, g_play.localSeat), count, faces, 0.5, false);
}

void TableViewScreen::DealShown() {
    // The seats' winds and the dealer were set for this hand after the last redraw of the plates.
    SeatPanelsDraw();
    // Every hand starts empty; two tiles a seat at a time come off the wall into the hands.
    const int dealt = WallGetRule().tilesDealt;
    Seat shown[kSeats];
    int next = 0;
    if (g_tableScreen.tableSoundBase >= 0) SoundPlay(g_tableScreen.tableSoundBase + ts::kClack, 1);
    for (int k = 2; k < dealt + 2 && TableViewInPlay(); k += 2) {
        const int upTo = k < dealt ? k : dealt;
        for (int s = 0; s < kSeats; ++s) {
            shown[s] = g_seats[s];
            shown[s].faceUp = 0;
            for (int i = upTo; i < kHandSlots; ++i)
                shown[s].hand[i] = kNoTile;
            HandRenderFrom(s, shown[s]);
            for (int t = k - 2; t < upTo && next < dealtCount_; ++t)
                WallStackRemove(dealtPositions_[next++]);
            PlayWait(1);
        }
    }
    if (g_tableScreen.tableSoundBase >= 0) {
        SoundStop(g_tableScreen.tableSoundBase + ts::kClack);
        SoundPlay(g_tableScreen.tableSoundBase + ts::kClack, 0);
    }
    while (next < dealtCount_)
        WallStackRemove(dealtPositions_[next++]);
    deal_ = DealStage::kDealt;
}

void TableViewScreen::FlowerReplacementStart() {
    if (g_tableScreen.tableSoundBase >= 0) SoundPlay(g_tableScreen.tableSoundBase + ts::kFlowerCue, 0);
    TableAnimShow(lp::kFlowerReplacement);
    // A network match does not pace the replacement, and its exchange of the replaced hands may take no
    // more than a frame or two: the notice plays its own length here, in local frames, while the flowers
    // still stand in the hands, as the driver's two waits let it in a single game.
    if (IsNetworkMatch()) PlayWait(FlowerNoticeFrames());
}

void TableViewScreen::FlowerReplacementEnd() { TableAnimHide(); }

void TableViewScreen::HandOpened() {
    SeatPanelsDraw(); // a resumed hand deals nothing: its winds come from the slot
    TableAnimHide();
    deal_ = DealStage::kNone;
    HandTitleShow(true);
    DiceRoll(0, 0, nullptr, 1.0, true);
}

void TableViewScreen::HandEnded(int result) {
    DiscardHide();
    if (result == kHandWallExhausted && TableViewInPlay()) TableAnimPlay(lp::kDrawnHand);
    SeatPanelsDraw();
    for (int s = 0; s < kSeats; ++s)
        SeatExpression(s, kSeatEventNeutral);
    TitleCornerFree();
    HandSpritesFree();
    WallFree();
    TurnMarkerShow(-1);
}

void TableViewScreen::WallStackRemoved(int position) {
    if (deal_ == DealStage::kWallStanding && dealtCount_ < kWallPositions) {
        dealtPositions_[dealtCount_++] = position;
        return;
    }
    WallStackRemove(position);
}

void TableViewScreen::WallBackMarked(int from, int to) {
    const VenueRow &row = VenueGet(g_play.venue);
    int index = row.palettes[1];
    if (!IsNetworkMatch()) {
        // A palette of the venue's four that differs from the tiles' own, when the row has one.
        for (int tries = 0; tries < 16; ++tries) {
            index = row.palettes[TableRandom() % 4];
            if (index != backPalette_) break;
        }
    }
    WallBackMark(from, to, index);
}

void TableViewScreen::HandChanged(int seat) { HandRender(seat); }

void TableViewScreen::DrawShown(int seat, int wallPosition) {
    DrawFly(wallPosition, ScreenSide(seat, g_play.localSeat));
}

void TableViewScreen::DiscardShown(int seat, Tile tile) { DiscardShow(seat, tile); }

void TableViewScreen::DiscardRemoved() { DiscardHide(); }

void TableViewScreen::RiverAdded(int seat, int index, bool fromShown) {
    if (fromShown)
        RiverAdd(seat, index);
    else
        RiverTileShow(seat, index);
}

void TableViewScreen::React(int seat, int event, bool wait) { SeatReact(seat, event, wait); }

void TableViewScreen::DiscardCall(int seat, Tile tile) { SeatDiscardCall(seat, tile); }

void TableViewScreen::ReadyShown(int seat, bool concealed) { ReadyMarkerShow(seat, concealed); }

void TableViewScreen::ReadyTune(bool on) {
    const int tune = g_tableScreen.tableSoundBase >= 0 ? g_tableScreen.tableSoundBase + ts::kReadyTune : -1;
    if (on) {
        if (g_tableScreen.musicHandle >= 0) SoundStop(g_tableScreen.musicHandle);
        if (tune >= 0) SoundPlay(tune, 1);
        g_tableScreen.readyTune = tune;
    } else {
        if (g_tableScreen.readyTune >= 0) SoundStop(g_tableScreen.readyTune);
        g_tableScreen.readyTune = -1;
        if (g_tableScreen.musicHandle >= 0) MusicPlay(g_tableScreen.musicHandle, 1);
    }
}

void TableViewScreen::WinHint(int seat) { WinHintShow(seat); }

void TableViewScreen::TurnMarker(int seat, bool shown) { TurnMarkerShow(shown ? seat : -1); }

void TableViewScreen::ClaimPending(int seat, bool pending) { SeatClaimPending(seat, pending); }

void TableViewScreen::HandResultShow(const HandPayment &payment) {
    ResultPanelHooks hooks;
    hooks.unlockPoints = options_.unlockPoints;
    hooks.saveSettings = options_.saveSettings;
    if (options_.storyPattern != nullptr) hooks.storyPattern = options_.storyPattern();
    HandResultPanelShow(payment, hooks);
}

void TableViewScreen::ResultShow(const GameRanking &ranking) { RankingScreenShow(ranking, options_.commonGroup); }
void TableViewScreen::MenuToggle() { PlayMenuToggle(); }

void TableViewScreen::NetWaitBanner(const char *text) {
    if (text != nullptr)
        BannerShow(text);
    else
        BannerHide();
}

void TableViewScreen::NetWaitSweep(int seat, bool on) { WaitSweepStart(seat, on); }

int TableViewScreen::SaveGame() {
    const int slot = g_play.slotIndex;
    const int saved = options_.saveGame != nullptr ? options_.saveGame() : 0;
    g_play.saveRequested = 0;
    if (saved == 1) {
        SlotLabelSet(slot);
        return 1;
    }
    // The slot keeps what it held; the player must know this game was not saved.
    BannerShow("存檔失敗, 原有的存檔保留");
    return 0;
}

void TableViewScreen::OptionsChange(int speed, bool characterReactions, bool callVoices) {
    options_.speed = std::clamp(speed, 0, 9);
    TurnSetSpeed(options_.speed);
    if (options_.characterReactions && !characterReactions)
        for (int s = 0; s < kSeats; ++s)
            SeatReactEnd(s);
    options_.characterReactions = characterReactions;
    options_.callVoices = callVoices;
}
