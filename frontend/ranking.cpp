/*
 * Keeps the two ranking columns held in g_settings.ranking. RankInsert joins the rest in order:
 * RankPlace finds the place, RankingNameDialog asks the name, RankStore shifts the column and
 * writes the entry, SettingsSave writes the file, RankingScreen shows the column and the credits
 * follow. The screen loads its sprites after a memory save point and frees them before returning;
 * the dialog and close button use the common action group. g_rankingTrace records these steps in
 * order.
 */
#include "frontend/ranking.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "frontend/common_assets.h"
#include "frontend/ending.h"
#include "frontend/screen_kit.h"
#include "frontend/settings_file.h"
#include "frontend/walk_traces.h"
#include "platform/dialog.h"
#include "platform/text/big5.h"
#include "resources/layout.h"

// step is one counter shared by nameAt, rankingAt and creditsAt, so their values give the order
// those stages ran in; open is 1 only while the screen waits for its close click.
RankingTrace g_rankingTrace;

namespace {

namespace L = layout::ranking;
// The screen's layers, bottom to top: the background, the table's badges, names and lines on it, and the
// close button and the name banner over everything.
constexpr int kBackgroundLayer = 0, kLineLayer = 100, kButtonLayer = 1000;
// One byte of each stored name is kept back, so a name of full length still ends in a zero.
constexpr int kNameBytes = kRankingNameBytes - 1;
constexpr char kEmptyName[] = "(HOV)";
namespace C = layout::common;
// The common layout's name box, in the platform's entry box type for TextEntryBegin.
constexpr plat::EntryBox kNameBox = {C::kNameBox.x, C::kNameBox.y, C::kNameBox.width, C::kNameBox.height};

} // namespace

// Scores are kept highest first and compared strictly: in 500, 300, 300, 100 a new 300 gets index
// 3 and a new 600 gets index 0.
int RankPlace(const RankingTable &table, int32_t score) {
    for (int i = 0; i < kRankingEntries; ++i) {
        if (table.score[i] < score) return i;
    }
    return -1;
}

void RankStore(RankingTable &table, int place, const std::string &nameBig5, int32_t score, uint32_t time) {
    if (place < 0 || place >= kRankingEntries) return;
    // Runs from the bottom up so each entry is copied before it is overwritten: with five entries
    // and place 1, entry 4 takes 3, 3 takes 2, 2 takes 1, then 1 is written.
    for (int i = kRankingEntries - 1; i > place; --i) {
        std::memcpy(table.name[i], table.name[i - 1], kRankingNameBytes);
        table.score[i] = table.score[i - 1];
        table.time[i] = table.time[i - 1];
    }
    std::string_view name = mjtext::Big5Cut(nameBig5, kNameBytes);
    if (name.empty()) name = kEmptyName;
    // The whole field is zeroed first because only the name's bytes are copied, with no
    // terminator, and a shorter name must not leave bytes of the one moved down.
    std::memset(table.name[place], 0, kRankingNameBytes);
    std::memcpy(table.name[place], name.data(), name.size());
    table.score[place] = score;
    // Stored signed and read back through uint32_t in RankingScreen.
    table.time[place] = static_cast<int32_t>(time);
}

std::string RankingLine(int32_t score, uint32_t time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm parts{};
    // POSIX does not require localtime_r to read the TZ setting itself, so tzset is called first.
    tzset();
    char line[64];
    if (localtime_r(&t, &parts) == nullptr) {
        std::snprintf(line, sizeof line, "%8d   00a00a00   0000b00b00", score);
    } else {
        std::snprintf(line, sizeof line, "%8d   %02da%02da%02d   %04db%02db%02d", score, parts.tm_hour, parts.tm_min,
                      parts.tm_sec, parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    }
    return line;
}

void RankingScreen(int column) {
    // Any column other than 0 is treated as 1.
    column = column == 0 ? 0 : 1;
    const RankingTable &table = g_settings.ranking[column];
    const int save = MemorySavePoint();
    const int group = ActionGroupLoad(GameFile(L::kFile).c_str());
    Image *font[L::kFontPictures];
    for (int i = 0; i < L::kFontPictures; ++i)
        font[i] = ActionGroupImage(group, L::kFont, i);
    const Palette *palette = ActionGroupPalette(group, 0);

    const int background = ActionUse();
    ActionActive(background, L::kCentre.x, L::kCentre.y, group, L::kBackground[column], 0, kBackgroundLayer, kEndHold,
                 1.0, 0);
    DisplayFrame();
    ScreenFade(0, kFadeInFromBlack, 1, 8, 8);

    int badges[kRankingEntries], names[kRankingEntries], lines[kRankingEntries];
    // Every slot starts at -1 so that, when a quit stops the row loop early, the clean-up below
    // frees only the entries that were made.
    std::fill(std::begin(names), std::end(names), -1);
    std::fill(std::begin(lines), std::end(lines), -1);
    for (int i = 0; i < kRankingEntries && !g_app.quit; ++i) {
        const int y = L::kRowY + L::kRowStep * i;
        badges[i] = ActionUse();
        ActionActive(badges[i], L::kBadgeX, y + L::kBadgeDy, group, L::kBadgeFirst + i, 0, kLineLayer, kEndHold, 1.0,
                     0);
        ActionHyalineFade(badges[i], kFadeIn, 0, 256, 8);

        char name[kRankingNameBytes];
        std::memcpy(name, table.name[i], kNameBytes);
        name[kNameBytes] = '\0';
        Image *text = TextImageMake(name, L::kNameColour);
        // Kept to its shape inside the name box rather than stretched to fill it.
        const double scale = std::min({static_cast<double>(L::kName.width) / std::max<int>(text->width, 1),
                                       static_cast<double>(L::kName.height) / std::max<int>(text->height, 1), 1.6});
        names[i] = DisplayUse();
        DisplayActiveRate(names[i], L::kName.x, y + (L::kName.height - static_cast<int>(text->height * scale)) / 2,
                          text, kDrawKey, kLineLayer, palette, static_cast<int>(text->width * scale),
                          static_cast<int>(text->height * scale), 0);
        DisplayHyalineFade(names[i], kFadeIn, 0, 256, 8);

        lines[i] = DisplayUse();
        const std::string line = RankingLine(table.score[i], static_cast<uint32_t>(table.time[i]));
        DisplayActiveNumber(lines[i], L::kLineX, y + L::kLineDy, font, L::kFontPictures, kLineLayer, palette, 1.0, 0,
                            line.c_str());
        DisplayWidth(lines[i], L::kLineSpacing);
        DisplayHyalineFade(lines[i], kFadeIn, 0, 256, 8);
        // Rows appear one by one, each fading in, a tenth of a second apart.
        RunSeconds(0.1);
    }
    ++g_rankingTrace.shown;
    g_rankingTrace.open = 1;
    const int close = ActionUse();
    ActionActive(close, L::kClose.x, L::kClose.y, g_commonAssets.actionGroup, C::kCloseButton, 0, kButtonLayer,
                 kEndHold, 1.0, 0);
    // A press made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    while (!g_app.quit) {
        FrameStep();
        // Clicks outside the close button are read and dropped.
        if (MouseLButtonDown(1) && ActionHitTest(close, MouseGetX(), MouseGetY())) {
            CommonSoundPlay(CommonSound::kClick);
            break;
        }
    }
    g_rankingTrace.open = 0;
    ActionFreeGroup(group);
    // Freed only when the action is still in use.
    if (close >= 0 && g_actions[close].state != kActionFree) ActionFree(close);
    for (int i = 0; i < kRankingEntries; ++i) {
        if (names[i] >= 0) DisplayFree(names[i]);
        if (lines[i] >= 0) DisplayFree(lines[i]);
    }
    ActionGroupFree(group);
    MemoryLoadPoint(save);
    DisplayFrame();
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
}

// The banner slides in kBannerTicks steps of kBannerStep and back out by the same amount, so it
// ends where it began; only frames where FrameStep returns nonzero count as steps.
int RankingNameDialog(char *dest) {
    const int banner = ActionUse();
    ActionActive(banner, C::kBannerStart.x, C::kBannerStart.y, g_commonAssets.actionGroup, C::kNameBanner, 0,
                 kButtonLayer, kEndHold, 1.0, 0);
    for (int i = 0; i < C::kBannerTicks && !g_app.quit;) {
        if (FrameStep()) {
            ActionMoveXY(banner, C::kBannerStep, 0);
            ++i;
        }
    }
    // The login name stands selected, so a player who just types replaces it.
    plat::TextEntryBegin(kNameBox, kNameBytes, plat::UserNameBig5(kNameBytes), true);
    // A press or double-click made before now is dropped (read and cleared): only a new one answers.
    MouseLButtonDown(1);
    MouseLButtonDblClk();
    int confirmed = 0;
    while (!g_app.quit) {
        FrameStep();
        const plat::EntryState state = plat::TextEntryPoll();
        if (state == plat::EntryState::kConfirmed) {
            confirmed = 1;
            break;
        }
        if (state == plat::EntryState::kCancelled) break;
        // A click outside the box (the box keeps its own) confirms.
        if (MouseLButtonDown(1) || MouseLButtonDblClk()) {
            confirmed = 1;
            break;
        }
    }
    // Read before TextEntryEnd, and on a cancel or quit as well as a confirm; only the return
    // value differs.
    std::string_view name = mjtext::Big5Cut(plat::TextEntryText(), kNameBytes);
    if (name.empty()) name = kEmptyName;
    std::memset(dest, 0, kRankingNameBytes);
    std::memcpy(dest, name.data(), name.size());
    plat::TextEntryEnd();
    for (int i = 0; i < C::kBannerTicks && !g_app.quit;) {
        if (FrameStep()) {
            ActionMoveXY(banner, -C::kBannerStep, 0);
            ++i;
        }
    }
    ActionFree(banner);
    return confirmed;
}

int RankInsert(int column, int32_t score) {
    // Any column other than 0 is treated as 1.
    column = column == 0 ? 0 : 1;
    RankingTable &table = g_settings.ranking[column];
    const int place = RankPlace(table, score);
    if (place >= 0) {
        // The screen stays frozen behind the name dialog until it closes.
        ScreenFreeze(1, 8, 8);
        char name[kRankingNameBytes];
        g_rankingTrace.nameAt = ++g_rankingTrace.step;
        RankingNameDialog(name);
        ScreenUnfreeze();
        tzset();
        RankStore(table, place, name, score, static_cast<uint32_t>(std::time(nullptr)));
        // Saved at once: an entry earned over a whole story or ladder must not wait for a clean exit.
        SettingsSave(); // a failed save says so itself; the entry stays for the save at exit
        g_rankingTrace.rankingAt = ++g_rankingTrace.step;
        RankingScreen(column);
    }
    g_rankingTrace.creditsAt = ++g_rankingTrace.step;
    // Runs whether or not the score was placed.
    EndingScreen(0);
    return place >= 0 ? 1 : 0;
}
