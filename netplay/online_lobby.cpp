#include "netplay/online_lobby.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/fade.h"
#include "engine/font.h"
#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "engine/sound_manager.h"
#include "lobbyclient/client_state.h"
#include "netplay/lobby_widgets.h"
#include "netplay/net_game.h"
#include "netplay/net_game_box.h"
#include "platform/dialog.h"
#include "platform/text/big5.h"
#include "resources/layout.h"

using mjtext::Big5;

namespace {

namespace L = layout::lan_lobby;
namespace O = layout::online;

constexpr int kSoundLeave = 3, kSoundDesk = 4, kSoundRules = 5;
constexpr int kRefreshTicks = 60; // two seconds of frame-timer ticks
constexpr int kTicksPerSecond = 30;

LobbySession &Session() {
    // Never destroyed: a destructor at the program's end would call into the lobby client library after
    // its own statics are gone. OnlineLobbyClose ends the client on the way out instead.
    static LobbySession *session = new LobbySession();
    return *session;
}

struct Screen {
    LobbyArt art; // the LAN lobby's pictures
    int own = -1; // the online lobby's own pictures
    int voiceBase = -1;
    int voicePlaying = -1;
    int background = -1, title = -1; // displays, so boxes of other loops show over the hall
    LobbyChatBox chat;
    LobbyStakes stakes;
    LobbyRoleSlide roleSlide;
    LobbyAreaSlide areas;   // the desks and area buttons as they slide on an area change
    LobbyDesk leaving[6];   // the old area's desks while they slide out
    uint64_t chatShown = 0; // the session's chat lines already in the box
    layout::Point kickAt{}; // where the kick control was put (the pointer when the seat was picked)
    bool built = false;
    int leaveFlag = 0;
    OnlineLobbyParts *parts = nullptr;
};
Screen g_lobby;

const Image *OwnPicture(int action) {
    const int g = g_lobby.own;
    if (!ActionGroupLoaded(g) || action < 0 || action >= g_actionGroups[g].actionCount) return nullptr;
    const ActionRecord *a = g_actionGroups[g].actions[action];
    if (a == nullptr || a->pictureCount < 1) return nullptr;
    return ActionGroupImage(g, action, 0);
}

void OwnDraw(int action, int x, int y) {
    if (const Image *p = OwnPicture(action)) ImageDraw(0, x, y, p, kDrawKey, ActionGroupPalette(g_lobby.own, 0), 256);
}

int ShowDisplay(const Image *p, const Palette *palette, int x, int y, int32_t priority) {
    if (p == nullptr) return -1;
    const int d = DisplayUse();
    DisplayActive(d, x, y, p, kDrawKey, priority, palette, 1.0, 0);
    DisplayShow(d, 1);
    return d;
}

void FreeDisplay(int &d) {
    if (d >= 0) DisplayFree(d);
    d = -1;
}

bool Seated() {
    const int st = Session().state;
    return st == kLobbyHost || st == kLobbyJoined;
}
bool InLobby() { return Session().state == kLobbyInLobby; }
int OwnDesk() {
    const int d = Session().selectedDesk;
    return d >= 0 && d < LobbySession::kDesks ? d : 0;
}

// The own desk's controls (width 0 when not shown).
layout::Box ControlAt(layout::Point offset) { return L::ControlBox(OwnDesk(), offset); }
layout::Box StartBox() { return Session().state == kLobbyHost ? ControlAt(L::kStartAt) : layout::Box{}; }
layout::Box StandBox() {
    if (!Seated()) return {};
    return ControlAt(Session().state == kLobbyHost ? L::kStandUpAt : L::kStandUpAloneAt);
}
// The kick control, put at the pointer when the host pointed at a seat it may kick.
layout::Box KickBox() {
    LobbySession &l = Session();
    if (l.state != kLobbyHost || l.desks[OwnDesk()].kickSeat <= 0) return {};
    const layout::Point at = g_lobby.kickAt;
    return {at.x - O::kKickWidth / 2, at.y - O::kKickHeight / 2, O::kKickWidth, O::kKickHeight};
}

LobbyDesk DeskOf(int d) {
    const LobbySession &l = Session();
    const OnlineDesk &o = l.desks[d];
    LobbyDesk desk;
    desk.free = l.deskDisplay[d] == kDeskFree;
    // A free desk shows, dimmed, the table the player would open there: the rule set chosen.
    desk.ruleSet = desk.free ? g_lobby.parts->settings.ruleSet : o.mode;
    desk.count = 4; // seats by position: the empty ones between are skipped
    for (int p = 0; p < 4; ++p) {
        desk.names[p] = o.names[p];
        desk.roles[p] = o.roles[p];
    }
    return desk;
}

// The session's new chat lines go to the box; its status line tells the log-in state.
void ChatSync() {
    LobbySession &l = Session();
    const auto &lines = l.ChatLines();
    const uint64_t added = l.ChatLinesAdded();
    uint64_t fresh = added - g_lobby.chatShown;
    if (fresh > lines.size()) fresh = lines.size();
    for (size_t i = lines.size() - fresh; i < lines.size(); ++i)
        g_lobby.chat.Add(lines[i]);
    g_lobby.chatShown = added;
    char status[300];
    if (l.Client() != nullptr && l.ClientState() >= lobby::S_JOINEDLOBBY)
        std::snprintf(status, sizeof status, "%s %s", Big5("已登入"), l.serverAddress);
    else
        std::snprintf(status, sizeof status, "%s", Big5("未登入"));
    g_lobby.chat.Status(status);
}

void Draw() {
    Screen &s = g_lobby;
    LobbySession &l = Session();
    if (!s.built || g_screen.drawBuffer == nullptr) return;
    // An area change slides the old area's desks out and the new one's in; the glue has the new desks
    // as soon as the change is made, so what slides out is a copy.
    if (!s.areas.Running() && s.areas.Shown() != l.area) s.areas.Jump(l.area);
    const bool oldArea = s.areas.Shown() != l.area;
    LobbyAreasDraw(s.art, s.areas.Lit());
    LobbyRolePickerDraw(s.art, s.parts->settings.role, s.roleSlide);
    LobbyRuleSetDraw(s.art, s.parts->settings.ruleSet);
    s.stakes.Draw(s.art);
    TextDraw(0, L::kNamePlate.x + 1, L::kNamePlate.y + 1, RgbColour(0, 0, 0), "%s", l.playerName);
    TextDraw(0, L::kNamePlate.x, L::kNamePlate.y, RgbColour(255, 236, 150), "%s", l.playerName);
    for (int d = 0; d < LobbySession::kDesks; ++d) {
        if (Seated() && d != OwnDesk()) continue;
        LobbyDeskDraw(s.art, d, oldArea ? s.leaving[d] : DeskOf(d), s.areas.Offset());
    }
    if (InLobby()) {
        const int d = s.areas.Running() ? -1 : LobbyDeskAt(MouseGetX(), MouseGetY());
        if (d >= 0 && l.deskDisplay[d] == kDeskShowsPlaying) {
            const layout::Box box = L::kDeskBox(d);
            OwnDraw(O::kPlayingCursorAction, box.x, box.y - O::kCursorPlayingLift);
        } else if (d >= 0) {
            LobbyCursorDraw(s.art, d, l.deskDisplay[d] != kDeskFree);
        }
    }
    if (!Seated()) s.art.Draw(L::kButtonAction, 0, L::kLeave.x, L::kLeave.y);
    if (const layout::Box b = StartBox(); b.width > 0) s.art.Draw(L::kButtonAction, 1, b.x, b.y);
    if (const layout::Box b = StandBox(); b.width > 0) s.art.Draw(L::kButtonAction, 2, b.x, b.y);
    if (const layout::Box b = KickBox(); b.width > 0) OwnDraw(O::kKickAction, b.x, b.y);
    s.chat.Draw();
}

// One pass of the lobby: the queued events, the engine's update, the lobby drawn over it, one message,
// the present. Returns whether the frame timer fired.
int Frame() {
    Session().ApplyEvents();
    ChatSync();
    const int fired = FrameUpdate();
    if (fired) {
        g_lobby.areas.Tick();
        g_lobby.roleSlide.Tick();
    }
    Draw();
    PumpMessage();
    ScreenPresent();
    return fired;
}

void RunSecondsOfFrames(int ticks) {
    for (int fired = 0, passes = 0; fired < ticks && passes < 100 * ticks && !g_app.quit; ++passes)
        fired += Frame();
}

// --- Hooks for the glue ---

void HookMessageBox(const char *text, const char *) { NetBoxMessage(text, true); }

void HookButtons(int) { CommonSoundPlay(kSoundDesk); }

void HookConnectRound(int round) {
    if (!NetBoxIsOpen()) NetBoxOpen();
    NetBoxText(kNetDialogWhat, Big5("建立連線中..."));
    char count[16];
    std::snprintf(count, sizeof count, "%d", round);
    NetBoxText(kNetDialogCount, count);
    NetBoxFrame();
}

// The host entry with its caption over the hall until Enter, Esc or quit; true when confirmed.
bool HookHostName(char *host, int bytes) {
    const layout::Box box = O::kHostEntry;
    plat::TextEntryBegin({box.x, box.y, box.width, box.height}, bytes - 1, host);
    bool confirmed = false;
    while (!g_app.quit) {
        FrameUpdate();
        if (g_screen.drawBuffer != nullptr) {
            ScreenBlendBox(0, box.x - 10, O::kEntryCaption.y - 6, box.width + 20,
                           box.y + box.height + 10 - O::kEntryCaption.y, RgbColour(16, 24, 48), 200);
            TextDraw(0, box.x, O::kEntryCaption.y, RgbColour(255, 255, 255), "%s",
                     Big5("登錄失敗! 請輸入網址 (Domain Name)"));
        }
        PumpMessage();
        ScreenPresent();
        const plat::EntryState st = plat::TextEntryPoll();
        if (st == plat::EntryState::kConfirmed) confirmed = true;
        if (st == plat::EntryState::kConfirmed || st == plat::EntryState::kCancelled) break;
    }
    const std::string typed(mjtext::Big5Cut(plat::TextEntryText(), static_cast<size_t>(bytes - 1)));
    plat::TextEntryEnd();
    if (confirmed) CopyBounded(host, static_cast<size_t>(bytes), typed);
    return confirmed;
}

// The name entry on the LAN lobby's panel; false when the player left.
bool PlayerNameAsk() {
    LobbySession &l = Session();
    const std::string initial = l.playerName[0] ? std::string(l.playerName) : plat::UserNameBig5(17);
    std::string typed;
    if (!LobbyNameEntry(g_lobby.art, initial, 17, &typed, [] { OwnDraw(O::kTitleAction, O::kTitle.x, O::kTitle.y); }))
        return false;
    typed = std::string(mjtext::Big5Cut(typed, 17));
    // Lobby names are single words: blanks would split the launch text.
    for (char &c : typed)
        if (c == ' ') c = '_';
    if (typed.empty()) typed = "(noname)";
    CopyBounded(l.playerName, sizeof l.playerName, typed);
    return true;
}

// The next or previous role: the portraits slide, the old role's voice stops and the new one's plays.
void RoleCycle(int step) {
    Screen &s = g_lobby;
    int &role = s.parts->settings.role;
    const int old = role;
    role = LobbyNextRole(role, step);
    s.roleSlide.Start(old, step);
    CommonSoundPlay(kSoundDesk);
    s.voicePlaying = LobbyRoleVoiceSwitch(s.voiceBase, s.voicePlaying, role, s.parts->settings.ruleSet);
}

// The host pointing at the role picture or name of seat 1, 2 or 3 of its desk picks it for a kick;
// over the kick control itself the pick stays, so it can be clicked.
void KickPick(int x, int y) {
    LobbySession &l = Session();
    if (l.state != kLobbyHost) return;
    OnlineDesk &desk = l.desks[OwnDesk()];
    if (desk.kickSeat > 0 && KickBox().Contains(x, y)) return;
    desk.kickSeat = 0;
    for (int p = 1; p < 4; ++p)
        if (desk.names[p][0] != '\0' && O::SeatBox(OwnDesk(), p).Contains(x, y)) desk.kickSeat = p;
    if (desk.kickSeat > 0) g_lobby.kickAt = {x, y};
}

void DeskClick(int d) {
    LobbySession &l = Session();
    l.settings = g_lobby.parts->settings;
    if (l.deskDisplay[d] == kDeskFree) {
        l.state = kLobbyHost;
        l.selectedDesk = d;
        l.deskDisplay[d] = kDeskOwn;
        if (l.DeskCreate()) {
            l.DeskRefreshAll(true);
            HookButtons(1);
            char area[16];
            std::snprintf(area, sizeof area, "(area %c)", 'A' + l.area);
            l.ChatNotice(Big5("開桌"), area);
        } else {
            l.state = kLobbyInLobby;
            l.deskDisplay[d] = kDeskFree;
        }
    } else if (l.deskDisplay[d] == kDeskOpen && !l.DeskIsFull(d)) {
        l.selectedDesk = d;
        l.state = kLobbyJoined;
        if (l.DeskJoin()) {
            l.DeskRefreshAll(true);
            HookButtons(1);
            l.ChatNotice(Big5("加入"));
        } else {
            l.state = kLobbyInLobby;
        }
    }
}

void Click(int x, int y, bool right) {
    Screen &s = g_lobby;
    LobbySession &l = Session();
    OnlineDeskSettings &st = s.parts->settings;
    if (!right && s.chat.Click(x, y, L::kChatEntryBytes)) return;
    if (!right && KickBox().Contains(x, y)) {
        l.DeskKick();
        return;
    }
    if (!right && StartBox().Contains(x, y)) {
        if (l.DeskStart()) {
            CommonSoundPlay(kSoundLeave);
            l.goPlay = 1;
        } else {
            CommonSoundPlay(kSoundDesk);
        }
        return;
    }
    if (!right && StandBox().Contains(x, y)) {
        CommonSoundPlay(kSoundDesk);
        if (!l.DeskStandUp()) s.leaveFlag = 1;
        return;
    }
    if (!InLobby()) return; // the rest only in the lobby
    if (const int step = LobbyRoleStep(x, y, right); step != 0) {
        if (!s.roleSlide.Running()) RoleCycle(step);
        return;
    }
    if (right) return;
    if (L::kLeave.Contains(x, y)) {
        CommonSoundPlay(kSoundLeave);
        g_netLaunchText[0] = '\0';
        s.leaveFlag = 1;
        return;
    }
    if (const int r = LobbyRuleSetAt(x, y); r >= 0) {
        st.ruleSet = r;
        CommonSoundPlay(kSoundRules);
        return;
    }
    if (const int a = LobbyAreaAt(x, y); a >= 0) {
        if (a == l.area || s.areas.Running()) return;
        for (int d = 0; d < LobbySession::kDesks; ++d)
            s.leaving[d] = DeskOf(d);
        if (!l.AreaChange(a, true)) {
            s.leaveFlag = 1;
            return;
        }
        s.areas.Start(a);
        return;
    }
    if (s.stakes.Press(x, y)) return;
    if (s.areas.Running()) return;
    if (const int d = LobbyDeskAt(x, y); d >= 0) DeskClick(d);
}

void Input() {
    Screen &s = g_lobby;
    // A press counts; a release only ends a drag. Every pass takes one message and no wait of this
    // screen runs passes of its own without this, so no press of the lobby's is lost; a release whose
    // press a message box took (its OK button over an area button, say) must not count as a click.
    const bool left = MouseLButtonDown(1) != 0;
    const bool up = MouseLButtonUp() != 0;
    if (s.stakes.dragging >= 0) {
        if (InLobby())
            s.stakes.Drag(MouseGetX(), !up);
        else
            s.stakes.dragging = -1;
    }
    KickPick(MouseGetX(), MouseGetY());
    const bool right = MouseRButtonDown(1) != 0;
    if (left || right) Click(MouseGetX(), MouseGetY(), right);
    std::string text;
    if (s.chat.Poll(&text)) {
        char line[256];
        std::snprintf(line, sizeof line, "%s>%s", Session().playerName,
                      std::string(mjtext::Big5Cut(text, 127)).c_str());
        Session().ChatSend(line);
    }
}

} // namespace

LobbySession &OnlineLobbySession() { return Session(); }

void OnlineLobbyClose() {
    LobbySession &l = Session();
    if (l.Client() == nullptr) return;
    // On the way out nothing is shown and no frame runs: the screens are gone.
    l.hooks = OnlineLobbyHooks{};
    l.ApplyEvents();
    l.LogoutAll();
}

int OnlineLobby(int back, OnlineLobbyParts &parts) {
    Screen &s = g_lobby;
    s = Screen();
    s.parts = &parts;
    LobbySession &l = Session();
    // The box starts empty each visit, as the LAN lobby's does.
    s.chatShown = l.ChatLinesAdded();
    const int memory = MemorySavePoint();
    const int soundMark = SoundMark();
    s.art.Load((g_app.gameDirectory + L::kFile).c_str());
    s.own = ActionGroupLoad((g_app.gameDirectory + O::kFile).c_str());
    s.voiceBase = SoundLoadArchive((g_app.gameDirectory + O::kVoiceFile).c_str());
    if (s.art.group >= 0)
        s.background = ShowDisplay(ActionGroupImage(s.art.group, L::kBackgroundAction, 0),
                                   ActionGroupPalette(s.art.group, 0), 0, 0, 0);
    s.title = ShowDisplay(OwnPicture(O::kTitleAction), s.own >= 0 ? ActionGroupPalette(s.own, 0) : nullptr, O::kTitle.x,
                          O::kTitle.y, 1);
    // The sliders show what they can reach: stakes outside are brought to the nearest end.
    int *stakes[3] = {&parts.settings.basePoints, &parts.settings.pointsPerTai, &parts.settings.minimumTai};
    for (int i = 0; i < 3; ++i) {
        s.stakes.values[i] = stakes[i];
        *stakes[i] = LobbyStakes::ValueAt(i, LobbyStakes::OffsetOf(i, *stakes[i]));
    }
    parts.settings.role = LobbyNextRole(parts.settings.role, 0);
    parts.settings.ruleSet = parts.settings.ruleSet == 1 ? 1 : 0;
    DisplayFrame();
    ScreenFade(0, kFadeInFromBlack, 1, 8, 8);
    l.hooks.messageBox = HookMessageBox;
    l.hooks.deskButtonsShow = HookButtons;
    l.hooks.hostNameAsk = HookHostName;
    l.hooks.connectRound = HookConnectRound;
    l.goPlay = 0;
    bool entered = true;
    if (!back) entered = PlayerNameAsk();
    if (entered && !g_app.quit) {
        s.leaveFlag = 0;
        l.goPlay = 0;
        l.settings = parts.settings;
        s.built = true;
        bool ok;
        if (back) {
            // What came during the match first (a dismiss frees the desk), then the desk is left.
            l.ApplyEvents();
            ok = l.Client() != nullptr && l.DeskLeave();
        } else {
            CopyBounded(l.loginText, sizeof l.loginText, parts.loginText ? parts.loginText : "");
            CopyBounded(l.lobbyHost, sizeof l.lobbyHost, parts.lobbyHost ? parts.lobbyHost : "");
            l.DeskClearAll();
            l.state = kLobbyIdle;
            ok = l.Connect();
            NetBoxClose();
            // The host entry may have given a better name; the host file keeps it.
            if (parts.lobbyHost) CopyBounded(parts.lobbyHost, 81, l.lobbyHost);
        }
        if (!ok) s.leaveFlag = 1;
        l.ChatForgetLast();
        l.state = kLobbyInLobby;
        if (ok) l.ChatNotice(Big5("進入大廳"));
        s.areas.Jump(l.area);
        MouseLButtonDown(1);
        MouseLButtonUp();
        MouseRButtonDown(1);
        int ticks = 0;
        while (!g_app.quit && !l.goPlay && !s.leaveFlag) {
            if (Frame() && ++ticks >= kRefreshTicks) {
                ticks = 0;
                if (l.state != kLobbyIdle) l.DeskRefreshAll(false);
            }
            Input();
        }
        s.chat.Close();
        static_assert(sizeof g_netLaunchText == sizeof l.launchText);
        if (l.goPlay) std::memcpy(g_netLaunchText, l.launchText, sizeof g_netLaunchText);
        if (s.leaveFlag || g_app.quit) {
            l.LogoutAll();
            RunSecondsOfFrames(kTicksPerSecond);
        }
        s.built = false;
    }
    FreeDisplay(s.background);
    FreeDisplay(s.title);
    DisplayFrame();
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
    if (s.voicePlaying >= 0) SoundStop(s.voicePlaying);
    if (s.own >= 0) ActionGroupFree(s.own);
    s.own = -1;
    s.art.Free();
    SoundRelease(soundMark);
    MemoryLoadPoint(memory);
    return l.goPlay;
}
