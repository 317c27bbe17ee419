#include "netplay/lan_lobby.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/common_sound.h"
#include "engine/fade.h"
#include "engine/font.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/sound_manager.h"
#include "netplay/lobby_widgets.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/text/big5.h"
#include "resources/layout.h"

namespace L = layout::lan_lobby;

namespace {

struct Lobby {
    const LanLobbyParts *parts = nullptr;
    LobbyArt art;
    LobbyChatBox chat;
    LobbyStakes stakes;
    LobbyAreaSlide areas;
    LobbyRoleSlide roleSlide;
    int voiceBase = -1, voicePlaying = -1; // the role voices' archive and the one playing
    int music = -1;
    bool seatView = false;
    bool leave = false;
    uint32_t randomState = 1;
    // A press made while one of the lobby's own waits ran passes (the greeting, a join's pause, a host
    // standing up), kept with the pointer's place for the loop after the wait.
    struct Kept {
        bool left = false, right = false;
        int x = 0, y = 0;
    } kept;
} s_lobby;

char s_name[lanproto::kNameBytes]; // kept between visits

int Role() { return s_lobby.parts->role ? *s_lobby.parts->role : 0; }
int RuleSet() { return s_lobby.parts->ruleSet ? *s_lobby.parts->ruleSet : 0; }

void PlayerToSession() { LanSetPlayer(s_name, Role(), RuleSet()); }

// The own desk's controls (their boxes; width 0 when not shown).
struct OwnControls {
    layout::Box start, stand;
};
// A host's: with a member (full) start and stand-up side by side below the desk, alone the stand-up
// centred and no start.
OwnControls LanHostButtons(bool full) {
    const int desk = g_lan.ownTable % L::kDesks;
    if (full) return {L::ControlBox(desk, L::kStartAt), L::ControlBox(desk, L::kStandUpAt)};
    return {{}, L::ControlBox(desk, L::kStandUpAloneAt)};
}
OwnControls Controls() {
    if (!s_lobby.seatView) return {};
    return LanHostButtons(g_lan.state == kLanHost && g_lan.memberCount >= 2); // a member's: stand-up alone
}
layout::Box StartBox() { return Controls().start; }
layout::Box StandBox() { return Controls().stand; }

LobbyDesk DeskOf(int table) {
    LobbyDesk d;
    if (g_lan.state == kLanHost && table == g_lan.ownTable) {
        d.free = false;
        d.ruleSet = RuleSet();
        d.count = g_lan.memberCount;
        for (int i = 0; i < 4; ++i) {
            d.names[i] = g_lan.members[i + 1].name;
            d.roles[i] = g_lan.members[i + 1].role;
        }
        return d;
    }
    const LanTable &t = g_lan.tables[table];
    d.free = t.address.empty();
    // A free desk shows, dimmed, the table the player would open there: the rule set chosen.
    d.ruleSet = d.free ? RuleSet() : t.ruleSet;
    d.count = t.count;
    for (int i = 0; i < 4; ++i) {
        d.names[i] = t.names[i];
        d.roles[i] = t.roles[i];
    }
    return d;
}

bool Browsing() { return g_lan.state == kLanBrowsing && !s_lobby.seatView; }

// A table of the shown area: its desk with the seats' names and role pictures (free tables dim); at the
// own table only that one.
void LanTableDraw(int table) {
    if (s_lobby.seatView && table != g_lan.ownTable) return;
    LobbyDeskDraw(s_lobby.art, table % L::kDesks, DeskOf(table), s_lobby.areas.Offset());
}

void Draw() {
    s_lobby.art.Draw(L::kBackgroundAction, 0, 0, 0);
    LobbyAreasDraw(s_lobby.art, s_lobby.areas.Lit());
    LobbyRolePickerDraw(s_lobby.art, Role(), s_lobby.roleSlide);
    LobbyRuleSetDraw(s_lobby.art, RuleSet());
    s_lobby.stakes.Draw(s_lobby.art);
    TextDraw(0, L::kNamePlate.x + 1, L::kNamePlate.y + 1, RgbColour(0, 0, 0), "%s", s_name);
    TextDraw(0, L::kNamePlate.x, L::kNamePlate.y, RgbColour(255, 236, 150), "%s", s_name);
    for (int d = 0; d < L::kDesks; ++d)
        LanTableDraw(s_lobby.areas.Shown() * L::kDesks + d);
    if (Browsing()) {
        const int d = s_lobby.areas.Running() ? -1 : LobbyDeskAt(MouseGetX(), MouseGetY());
        if (d >= 0) LobbyCursorDraw(s_lobby.art, d, !DeskOf(s_lobby.areas.Shown() * L::kDesks + d).free);
        s_lobby.art.Draw(L::kButtonAction, 0, L::kLeave.x, L::kLeave.y);
    }
    if (StartBox().width > 0) s_lobby.art.Draw(L::kButtonAction, 1, StartBox().x, StartBox().y);
    if (StandBox().width > 0) s_lobby.art.Draw(L::kButtonAction, 2, StandBox().x, StandBox().y);
    s_lobby.chat.Draw();
}

// In a wait of the lobby's own: a press is taken and kept for the loop after the wait (the engine
// forgets a released press nobody read within two ticks, and the wait reads no input).
void KeepPress() {
    const bool left = MouseLButtonDown(1) != 0, right = MouseRButtonDown(1) != 0;
    if (!left && !right) return;
    s_lobby.kept = {left, right, MouseGetX(), MouseGetY()};
}

// One pass of the lobby: the engine's update, the lobby drawn over it, a message, the present and the
// session's tick.
void Frame() {
    FrameUpdate();
    Draw();
    PumpMessage();
    KeepPress();
    ScreenPresent();
    LanTick();
}

// Runs passes until n frame-timer ticks have passed (or quit).
void Ticks(int n, void (*pass)()) {
    for (int fired = 0, passes = 0; fired < n && !g_app.quit && passes < 200 * (n + 1); ++passes) {
        fired += FrameUpdate();
        pass();
        PumpMessage();
        KeepPress();
        ScreenPresent();
        LanTick();
    }
}

uint32_t Random() {
    s_lobby.randomState = s_lobby.randomState * 214013u + 2531011u;
    return (s_lobby.randomState >> 16) & 0x7FFF;
}

void DeskClick(int desk) {
    const int table = s_lobby.areas.Shown() * L::kDesks + desk;
    if (g_lan.tables[table].address.empty()) {
        LanOpenTable(table);
        return;
    }
    if (g_lan.tables[table].count >= 4) return;
    // Copies clicking together do not all log in at the same moment.
    Ticks(static_cast<int>(Random() % 60), Draw);
    if (g_lan.state == kLanBrowsing) LanJoinTable(table);
}

// The next or previous role: the portraits slide, the old role's voice stops and the new one's plays.
void LanRoleCycle(int step) {
    const int old = Role();
    *s_lobby.parts->role = static_cast<uint8_t>(LobbyNextRole(old, step));
    s_lobby.roleSlide.Start(old, step);
    s_lobby.voicePlaying = LobbyRoleVoiceSwitch(s_lobby.voiceBase, s_lobby.voicePlaying, Role(), RuleSet());
    CommonSoundPlay(CommonSound::kBlip);
    PlayerToSession();
}

// Another area: its button lit, the desks slide out and the new area's in (the old button dims meanwhile).
void LanAreaChange(int area) { s_lobby.areas.Start(area); }

// The own table's view opens (the other desks go, the own desk's controls show, the area is the table's)
// or closes.
void LanSeatView(bool open) {
    s_lobby.seatView = open;
    CommonSoundPlay(CommonSound::kBlip);
    if (open && g_lan.ownTable >= 0) s_lobby.areas.Jump(g_lan.ownTable / L::kDesks);
}

void Click(int x, int y, bool right) {
    if (!right && s_lobby.chat.Click(x, y, L::kChatEntryBytes)) return;
    if (!right && StartBox().Contains(x, y)) {
        CommonSoundPlay(CommonSound::kClick);
        if (!LanStartMatch()) {
            CommonSoundPlay(CommonSound::kBlip);
            s_lobby.chat.Add(mjtext::Big5("伺服器無法啟動 !!"));
        }
        return;
    }
    if (!right && StandBox().Contains(x, y)) {
        CommonSoundPlay(CommonSound::kBlip);
        LanStandUp();
        return;
    }
    if (!Browsing()) return; // the rest only while browsing
    if (const int step = LobbyRoleStep(x, y, right); step != 0) {
        if (s_lobby.roleSlide.Running()) return;
        LanRoleCycle(step);
        return;
    }
    if (right) return;
    if (L::kLeave.Contains(x, y)) {
        CommonSoundPlay(CommonSound::kClick);
        s_lobby.leave = true;
        return;
    }
    if (const int r = LobbyRuleSetAt(x, y); r >= 0) {
        if (s_lobby.parts->ruleSet) *s_lobby.parts->ruleSet = static_cast<uint8_t>(r);
        CommonSoundPlay(CommonSound::kChime);
        PlayerToSession();
        return;
    }
    if (const int a = LobbyAreaAt(x, y); a >= 0) {
        LanAreaChange(a);
        return;
    }
    if (s_lobby.stakes.Press(x, y)) return;
    if (const int d = LobbyDeskAt(x, y); d >= 0 && !s_lobby.areas.Running()) DeskClick(d);
}

void Input() {
    // A press counts; a release only ends a drag. A press and its release between two passes still
    // leave the press to read (engine/input.h), so a release alone is the end of a press made before
    // this screen, or taken by another loop (the in-play menu's 離開牌局, a message box's OK): no click.
    const bool left = MouseLButtonDown(1) != 0;
    const bool up = MouseLButtonUp() != 0;
    if (s_lobby.stakes.dragging >= 0) s_lobby.stakes.Drag(MouseGetX(), !up);
    const bool right = MouseRButtonDown(1) != 0;
    const Lobby::Kept kept = std::exchange(s_lobby.kept, Lobby::Kept{});
    if (left || right)
        Click(MouseGetX(), MouseGetY(), right);
    else if (kept.left || kept.right)
        Click(kept.x, kept.y, kept.right);
    std::string text;
    if (s_lobby.chat.Poll(&text)) LanChatSubmit(text);
}

// The name entry (the shared panel, sliding in and out); false when the player left.
bool LanNameAsk() {
    std::string initial = s_name;
    if (initial.empty()) initial = plat::UserNameBig5(17);
    std::string typed;
    if (!LobbyNameEntry(s_lobby.art, initial, 17, &typed)) return false;
    std::snprintf(s_name, sizeof s_name, "%s", lanproto::Cut(typed, sizeof s_name - 1).c_str());
    if (s_name[0] == '\0') std::snprintf(s_name, sizeof s_name, "(noname)");
    return true;
}

// The wait for the match server: the "Net Game" panel, its Cancel disabled, says "等待伺服器開啟..."
// over the lobby and counts 3, 2, 1, 0, a second each.
int s_countdown = 3;
void LanCountdown() {
    plat::StatusPanelOpen("Net Game", false);
    plat::StatusPanelLine(0, mjtext::Big5("等待伺服器開啟..."));
    for (s_countdown = 3; s_countdown >= 0 && !g_app.quit; --s_countdown) {
        plat::StatusPanelLine(1, std::to_string(s_countdown));
        Ticks(30, Draw);
    }
    plat::StatusPanelClose();
}

} // namespace

LanLobbyParts::~LanLobbyParts() = default;

LanLobbyShown LanLobbyNow() {
    return {s_lobby.areas.Shown(), s_lobby.areas.Running() || s_lobby.roleSlide.Running(), s_lobby.voicePlaying,
            s_lobby.music, s_lobby.voiceBase};
}

int LanLobby(int back, const LanLobbyParts &parts) {
    s_lobby = Lobby{};
    s_lobby.parts = &parts;
    s_lobby.randomState = plat::TickMs();
    s_lobby.stakes.values[0] = parts.baseStake;
    s_lobby.stakes.values[1] = parts.stakePerTai;
    s_lobby.stakes.values[2] = parts.minTai;
    if (parts.launchText) parts.launchText[0] = '\0';
    // The sliders show what they can reach: stakes outside are brought to the nearest end.
    for (int i = 0; i < 3; ++i)
        if (s_lobby.stakes.values[i] != nullptr)
            *s_lobby.stakes.values[i] = LobbyStakes::ValueAt(i, LobbyStakes::OffsetOf(i, *s_lobby.stakes.values[i]));
    const int save = MemorySavePoint();
    const int soundMark = SoundMark();
    s_lobby.art.Load((g_app.gameDirectory + L::kFile).c_str());
    s_lobby.voiceBase = SoundLoadArchive((g_app.gameDirectory + L::kVoiceFile).c_str());
    if (back) {
        // Back from a match the lobby has its music again (coming from the menus, the menu's goes on).
        const int music = SoundLoadWav((g_app.gameDirectory + layout::opening::kMenuMusic).c_str());
        s_lobby.music = music < SoundCount() ? music : -1;
        if (s_lobby.music >= 0) MusicPlay(s_lobby.music, 1);
    }
    // The hall fades in from black (under the name entry), as the online lobby's does, and out at the end.
    if (g_screen.drawBuffer != nullptr) {
        s_lobby.art.Draw(L::kBackgroundAction, 0, 0, 0);
        ScreenFade(0, kFadeInFromBlack, 1, 8, 8);
    }
    auto teardown = [&] {
        if (g_screen.drawBuffer != nullptr) ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
        s_lobby.art.Free();
        SoundRelease(soundMark); // stops the voice and the music with the rest
        MemoryLoadPoint(save);
    };
    if (!back || s_name[0] == '\0') {
        if (!LanNameAsk()) {
            teardown();
            return 0;
        }
    }
    LanView view;
    view.line = [](const std::string &t) { s_lobby.chat.Add(t); };
    view.status = [](const std::string &t) { s_lobby.chat.Status(t); };
    view.seatView = LanSeatView;
    view.frame = Frame;
    view.startServer = parts.startServer;
    LanSessionStart(parts.config, view, parts.window, parts.socketMessage);
    PlayerToSession();
    char greeting[96];
    std::snprintf(greeting, sizeof greeting, "------------------->> %s %s", s_name,
                  mjtext::Big5(back ? "返回大廳" : "進入大廳"));
    LanChatBroadcast(greeting);
    Ticks(60, Draw);

    while (!g_app.quit && !g_lan.goPlay && !s_lobby.leave) {
        if (FrameUpdate()) {
            s_lobby.areas.Tick();
            s_lobby.roleSlide.Tick();
        }
        Input();
        Draw();
        PumpMessage();
        ScreenPresent();
        LanTick();
    }
    const bool play = g_lan.goPlay && !g_app.quit;
    if (play && parts.launchText) std::snprintf(parts.launchText, 128, "%s", g_lan.launchText.c_str());
    s_lobby.chat.Close();
    LanLeaveLobby(play);
    if (play) LanCountdown();
    LanSessionEnd();
    teardown();
    return play ? 1 : 0;
}
