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
#include "netplay/net_game.h"
#include "netplay/net_game_box.h"
#include "platform/dialog.h"
#include "platform/text/big5.h"
#include "resources/online_layout.h"

using mjtext::Big5;

namespace {

namespace L = layout::online;

constexpr int kRoles = 14;
constexpr int kSoundLeave = 3, kSoundDesk = 4;
constexpr int kEnter = 0x1C;
constexpr int kRefreshTicks = 60; // two seconds of frame-timer ticks
constexpr int kTicksPerSecond = 30;

LobbySession g_session;

struct Screen {
    int group = -1;
    int voiceBase = -1;
    int voicePlaying = -1;
    int background = -1, leave = -1, start = -1, standUp = -1, kick = -1, cursor = -1;
    int portrait = -1, arrows[2] = {-1, -1}, ruleMarker = -1;
    int desks[LobbySession::kDesks] = {-1, -1, -1, -1, -1, -1};
    int areas[LobbySession::kAreas] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool built = false;
    int leaveFlag = 0;
    OnlineLobbyParts *parts = nullptr;
};
Screen g_lobby;

const Image *Pic(int action, int picture) {
    const int g = g_lobby.group;
    if (!ActionGroupLoaded(g) || action < 0 || action >= g_actionGroups[g].actionCount) return nullptr;
    const ActionRecord *a = g_actionGroups[g].actions[action];
    if (a == nullptr || picture < 0 || picture >= a->pictureCount) return nullptr;
    return ActionGroupImage(g, action, picture);
}

const Palette *Pal() {
    return ActionGroupLoaded(g_lobby.group) && g_actionGroups[g_lobby.group].paletteCount > 0
               ? g_actionGroups[g_lobby.group].palettes[0]
               : nullptr;
}

// Which displays are shown (the controls are hit-tested only while shown).
bool g_shown[kDisplayCount];

void Visible(int d, bool on) {
    if (d < 0) return;
    DisplayShow(d, on ? 1 : 0);
    g_shown[d] = on;
}

int Show(int action, int picture, int x, int y, int32_t priority, bool visible = true) {
    const Image *p = Pic(action, picture);
    if (p == nullptr) return -1;
    const int d = DisplayUse();
    DisplayActive(d, x, y, p, kDrawKey, priority, Pal(), 1.0, 0);
    Visible(d, visible);
    return d;
}

void Free(int &d) {
    if (d >= 0) {
        DisplayFree(d);
        g_shown[d] = false;
    }
    d = -1;
}

void Picture(int d, int action, int picture) {
    if (d < 0) return;
    if (const Image *p = Pic(action, picture)) DisplayImage(d, p);
}

bool Inside(int x, int y, int bx, int by, int w, int h) { return x >= bx && x < bx + w && y >= by && y < by + h; }

bool Shown(int display) { return display >= 0 && g_shown[display]; }

// Inside a shown display of the given size.
bool Hit(int display, int x, int y, int w, int h) {
    if (!Shown(display)) return false;
    int dx = 0, dy = 0;
    DisplayGetXY(display, &dx, &dy);
    return Inside(x, y, dx, dy, w, h);
}

bool Seated() { return g_session.state == kLobbyHost || g_session.state == kLobbyJoined; }

// The box of a seat's name row under a desk.
layout::Box NameBox(int desk, int seat) {
    const layout::Point d = L::kDeskAt[desk];
    return {d.x + L::kNameDx, d.y + L::kNameDy + L::kNameRow * seat, L::kNameWidth, L::kNameRow};
}

int DeskAt(int x, int y) {
    for (int d = 0; d < LobbySession::kDesks; ++d)
        if (Inside(x, y, L::kDeskAt[d].x, L::kDeskAt[d].y, L::kDeskWidth, L::kDeskHeight)) return d;
    return -1;
}

// The displays follow the lobby's state: a seated player sees only the own desk and its controls.
void Sync() {
    Screen &s = g_lobby;
    const LobbySession &l = g_session;
    for (int d = 0; d < LobbySession::kDesks; ++d) {
        const bool shown = l.deskDisplay[d] != kDeskFree && (!Seated() || d == l.selectedDesk);
        Picture(s.desks[d], L::kDesk, l.desks[d].mode == 1 ? 1 : 0);
        Visible(s.desks[d], shown || (Seated() && d == l.selectedDesk));
    }
    const layout::Point own = L::kDeskAt[l.selectedDesk >= 0 && l.selectedDesk < 6 ? l.selectedDesk : 0];
    if (s.start >= 0) DisplaySetXY(s.start, own.x + L::kStartAt.x, own.y + L::kStartAt.y);
    if (s.standUp >= 0) {
        const layout::Point at = l.state == kLobbyHost ? L::kStandUpAt : L::kStandUpAloneAt;
        DisplaySetXY(s.standUp, own.x + at.x, own.y + at.y);
    }
    Visible(s.start, l.state == kLobbyHost);
    Visible(s.standUp, Seated());
    Visible(s.leave, !Seated());
    for (int a = 0; a < LobbySession::kAreas; ++a)
        if (s.areas[a] >= 0) DisplayHyaline(s.areas[a], a == l.area ? L::kAreaLit : L::kAreaDim);
    if (s.ruleMarker >= 0)
        DisplaySetXY(s.ruleMarker, L::kRuleMarkerAt.x,
                     L::kRuleMarkerAt.y + L::kRuleMarkerStep * s.parts->settings.ruleSet);
    Picture(s.portrait, L::kPortrait, s.parts->settings.role);
}

// What is text is drawn over the frame each pass: names, the chat's last lines, the name plate and stakes.
void DrawTexts() {
    if (g_screen.drawBuffer == nullptr) return;
    const LobbySession &l = g_session;
    const Colour name = RgbColour(255, 255, 255), own = RgbColour(255, 224, 96), chat = RgbColour(230, 240, 255);
    for (int d = 0; d < LobbySession::kDesks; ++d) {
        if (l.deskDisplay[d] == kDeskFree || (Seated() && d != l.selectedDesk)) continue;
        for (int p = 0; p < 4; ++p) {
            if (l.desks[d].names[p][0] == '\0') continue;
            const layout::Box b = NameBox(d, p);
            TextDraw(0, b.x, b.y, std::strcmp(l.desks[d].names[p], l.playerName) == 0 ? own : name, "%d %s", p + 1,
                     l.desks[d].names[p]);
        }
    }
    const auto &lines = l.ChatLines();
    const int first =
        static_cast<int>(lines.size()) > L::kChatLines ? static_cast<int>(lines.size()) - L::kChatLines : 0;
    for (int i = first; i < static_cast<int>(lines.size()); ++i)
        TextDraw(0, L::kChatText.x, L::kChatText.y + L::kChatLineHeight * (i - first), chat, "%s", lines[i].c_str());
    TextDraw(0, L::kNamePlate.x, L::kNamePlate.y, own, "%s", l.playerName);
    const OnlineDeskSettings &st = g_lobby.parts->settings;
    TextDraw(0, L::kStakesText.x, L::kStakesText.y, name, "%s %d", Big5("底"), st.basePoints);
    TextDraw(0, L::kStakesText.x, L::kStakesText.y + 20, name, "%s %d", Big5("台"), st.pointsPerTai);
    TextDraw(0, L::kStakesText.x, L::kStakesText.y + 40, name, "%s %d", Big5("起台"), st.minimumTai);
}

// One pass of the lobby: the queued events, the engine's update, the texts, one message, the present.
int Frame() {
    g_session.ApplyEvents();
    if (g_lobby.built) Sync();
    const int fired = FrameUpdate();
    if (g_lobby.built) DrawTexts();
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
    NetBoxText(1026, Big5("建立連線中..."));
    char count[16];
    std::snprintf(count, sizeof count, "%d", round);
    NetBoxText(1027, count);
    NetBoxFrame();
}

// A text entry with a caption over the frame until Enter, Esc or quit; true when confirmed.
bool EntryLoop(const layout::Box &box, int maxBytes, const char *initial, const char *caption, std::string &out) {
    plat::TextEntryBegin({box.x, box.y, box.width, box.height}, maxBytes, initial);
    bool confirmed = false;
    while (!g_app.quit) {
        g_session.ApplyEvents();
        FrameUpdate();
        if (g_screen.drawBuffer != nullptr) {
            ScreenBlendBox(0, box.x - 10, L::kEntryCaption.y - 6, box.width + 20,
                           box.y + box.height + 10 - L::kEntryCaption.y, RgbColour(16, 24, 48), 200);
            TextDraw(0, box.x, L::kEntryCaption.y, RgbColour(255, 255, 255), "%s", caption);
        }
        PumpMessage();
        ScreenPresent();
        const plat::EntryState st = plat::TextEntryPoll();
        if (st == plat::EntryState::kConfirmed) {
            confirmed = true;
            break;
        }
        if (st == plat::EntryState::kCancelled) break;
    }
    out = std::string(mjtext::Big5Cut(plat::TextEntryText(), static_cast<size_t>(maxBytes)));
    plat::TextEntryEnd();
    return confirmed;
}

bool HookHostName(char *host, int bytes) {
    std::string typed;
    if (!EntryLoop(L::kHostEntry, bytes - 1, host, Big5("登錄失敗! 請輸入網址 (Domain Name)"), typed)) return false;
    CopyBounded(host, static_cast<size_t>(bytes), typed);
    return true;
}

bool PlayerNameAsk() {
    std::string initial = g_session.playerName[0] ? std::string(g_session.playerName) : plat::UserNameBig5(19);
    std::string typed;
    const bool ok = EntryLoop(L::kNameEntry, 19, initial.c_str(), Big5("請輸入您的名稱"), typed);
    // Lobby names are single words: blanks would split the launch text.
    for (char &c : typed)
        if (c == ' ') c = '_';
    if (typed.empty()) typed = "(noname)";
    CopyBounded(g_session.playerName, sizeof g_session.playerName, typed);
    return ok;
}

// --- Building and freeing the controls ---

void Build() {
    Screen &s = g_lobby;
    for (int d = 0; d < LobbySession::kDesks; ++d)
        s.desks[d] = Show(L::kDesk, 0, L::kDeskAt[d].x, L::kDeskAt[d].y, 20, false);
    for (int a = 0; a < LobbySession::kAreas; ++a)
        s.areas[a] = Show(L::kAreaButton, a, L::kAreaX, L::kAreaY + L::kAreaStep * a, 20);
    s.portrait = Show(L::kPortrait, s.parts->settings.role, L::kPortraitBox.x, L::kPortraitBox.y, 20);
    s.arrows[0] = Show(L::kArrowLeft, 0, L::kArrowLeftBox.x, L::kArrowLeftBox.y, 20);
    s.arrows[1] = Show(L::kArrowRight, 0, L::kArrowRightBox.x, L::kArrowRightBox.y, 20);
    s.ruleMarker = Show(L::kRuleMarker, 0, L::kRuleMarkerAt.x, L::kRuleMarkerAt.y, 25);
    s.start = Show(L::kStart, 0, 0, 0, 40, false);
    s.standUp = Show(L::kStandUp, 0, 0, 0, 40, false);
    s.kick = Show(L::kKick, 0, 0, 0, 60, false);
    s.cursor = Show(L::kCursor, 0, 0, 0, 30, false);
    s.built = true;
}

void FreeControls() {
    Screen &s = g_lobby;
    s.built = false;
    for (int &d : s.desks)
        Free(d);
    for (int &a : s.areas)
        Free(a);
    for (int *d : {&s.portrait, &s.arrows[0], &s.arrows[1], &s.ruleMarker, &s.start, &s.standUp, &s.kick, &s.cursor})
        Free(*d);
}

void RoleCycle(bool next) {
    int &role = g_lobby.parts->settings.role;
    role = ((next ? role + 1 : role - 1) % kRoles + kRoles) % kRoles;
    Screen &s = g_lobby;
    if (s.voicePlaying >= 0) SoundStop(s.voicePlaying);
    s.voicePlaying = s.voiceBase >= 0 ? s.voiceBase + role : -1;
    if (s.voicePlaying >= 0) SoundPlay(s.voicePlaying, 0);
}

// The pointer over a desk (in the lobby) shows the cursor; the host over a name of its desk, the kick mark.
void Hover(int x, int y) {
    Screen &s = g_lobby;
    LobbySession &l = g_session;
    const int d = DeskAt(x, y);
    if (!Seated() && d >= 0) {
        const int display = l.deskDisplay[d];
        const int picture = display == kDeskFree ? 0 : display == kDeskShowsPlaying ? 2 : 1;
        const int lift = display == kDeskShowsPlaying ? L::kCursorPlayingLift : 0;
        Picture(s.cursor, L::kCursor, picture);
        if (s.cursor >= 0)
            DisplaySetXY(s.cursor, L::kDeskAt[d].x - L::kCursorMargin, L::kDeskAt[d].y - L::kCursorMargin - lift);
        Visible(s.cursor, true);
    } else {
        Visible(s.cursor, false);
    }
    if (l.state != kLobbyHost || l.selectedDesk < 0 || l.selectedDesk >= LobbySession::kDesks) {
        Visible(s.kick, false);
        return;
    }
    OnlineDesk &desk = l.desks[l.selectedDesk];
    // Over the kick mark itself the pick stays, so it can be clicked.
    if (desk.kickSeat > 0 && Hit(s.kick, x, y, L::kKickWidth, L::kKickHeight)) return;
    desk.kickSeat = 0;
    for (int p = 1; p < 4; ++p) {
        const layout::Box b = NameBox(l.selectedDesk, p);
        if (desk.names[p][0] != '\0' && b.Contains(x, y)) desk.kickSeat = p;
    }
    if (desk.kickSeat > 0 && s.kick >= 0) DisplaySetXY(s.kick, x - L::kKickWidth / 2, y - L::kKickHeight / 2);
    Visible(s.kick, desk.kickSeat > 0);
}

void Click(int x, int y) {
    Screen &s = g_lobby;
    LobbySession &l = g_session;
    OnlineDeskSettings &st = s.parts->settings;
    if (l.state == kLobbyInLobby) {
        if (L::kArrowLeftBox.Contains(x, y) || L::kPortraitBox.Contains(x, y)) return RoleCycle(false);
        if (L::kArrowRightBox.Contains(x, y)) return RoleCycle(true);
        for (int r = 0; r < 2; ++r)
            if (L::kRuleBox[r].Contains(x, y)) {
                st.ruleSet = r;
                l.settings = st;
                return;
            }
        for (int a = 0; a < LobbySession::kAreas; ++a)
            if (Inside(x, y, L::kAreaX, L::kAreaY + L::kAreaStep * a, L::kAreaWidth, L::kAreaHeight)) {
                if (!l.AreaChange(a, true)) s.leaveFlag = 1;
                return;
            }
    }
    if (Hit(s.kick, x, y, L::kKickWidth, L::kKickHeight)) {
        l.DeskKick();
        Visible(s.kick, false);
        return;
    }
    if (Shown(s.leave) && L::kLeaveBox.Contains(x, y)) {
        CommonSoundPlay(kSoundLeave);
        g_netLaunchText[0] = '\0';
        s.leaveFlag = 1;
        return;
    }
    if (Hit(s.start, x, y, L::kControlWidth, L::kControlHeight)) {
        if (l.DeskStart()) {
            CommonSoundPlay(kSoundLeave);
            l.goPlay = 1;
        } else {
            CommonSoundPlay(kSoundDesk);
        }
        return;
    }
    if (Hit(s.standUp, x, y, L::kControlWidth, L::kControlHeight)) {
        CommonSoundPlay(kSoundDesk);
        if (!l.DeskStandUp()) s.leaveFlag = 1;
        return;
    }
    const int d = DeskAt(x, y);
    if (d < 0 || l.state != kLobbyInLobby) return;
    l.settings = st;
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

void ChatBegin() {
    plat::TextEntryBegin({L::kChatEntry.x, L::kChatEntry.y, L::kChatEntry.width, L::kChatEntry.height},
                         L::kChatEntryBytes, "");
}

void ChatPoll() {
    const plat::EntryState st = plat::TextEntryPoll();
    if (st == plat::EntryState::kConfirmed) {
        const std::string text(mjtext::Big5Cut(plat::TextEntryText(), 127));
        if (!text.empty()) {
            char line[256];
            std::snprintf(line, sizeof line, "%s>%s", g_session.playerName, text.c_str());
            g_session.ChatSend(line);
        }
        ChatBegin();
    } else if (st == plat::EntryState::kCancelled || st == plat::EntryState::kClosed) {
        ChatBegin();
    }
}

} // namespace

LobbySession &OnlineLobbySession() { return g_session; }

int OnlineLobby(int back, OnlineLobbyParts &parts) {
    Screen &s = g_lobby;
    s = Screen();
    s.parts = &parts;
    LobbySession &l = g_session;
    const int memory = MemorySavePoint();
    const int soundMark = SoundMark();
    s.group = ActionGroupLoad((g_app.gameDirectory + "menu/onlinenet.rom").c_str());
    s.voiceBase = SoundLoadArchive((g_app.gameDirectory + "wav/selrole.rom").c_str());
    s.background = Show(L::kBackground, 0, 0, 0, 0);
    s.leave = Show(L::kLeave, 0, L::kLeaveBox.x, L::kLeaveBox.y, 40);
    DisplayFrame();
    ScreenFade(0, kFadeInFromBlack, 1, 8, 8);
    l.hooks.messageBox = HookMessageBox;
    l.hooks.deskButtonsShow = HookButtons;
    l.hooks.hostNameAsk = HookHostName;
    l.hooks.connectRound = HookConnectRound;
    l.goPlay = 0;
    bool entered = true;
    // The name is asked over the lobby's own hall (a frozen, darkened copy would hide what it is for).
    if (!back) entered = PlayerNameAsk();
    if (entered && !g_app.quit) {
        s.leaveFlag = 0;
        l.goPlay = 0;
        l.settings = parts.settings;
        Build();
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
        ChatBegin();
        MouseLButtonDown(1);
        MouseRButtonDown(1);
        int ticks = 0;
        while (!g_app.quit && !l.goPlay && !s.leaveFlag) {
            if (Frame()) {
                if (++ticks >= kRefreshTicks) {
                    ticks = 0;
                    if (l.state != kLobbyIdle) l.DeskRefreshAll(false);
                }
            }
            ChatPoll();
            Hover(MouseGetX(), MouseGetY());
            if (MouseLButtonDown(1)) Click(MouseGetX(), MouseGetY());
            if (MouseRButtonDown(1) && l.state == kLobbyInLobby && L::kPortraitBox.Contains(MouseGetX(), MouseGetY()))
                RoleCycle(true);
        }
        plat::TextEntryEnd();
        FreeControls();
        static_assert(sizeof g_netLaunchText == sizeof l.launchText);
        if (l.goPlay) std::memcpy(g_netLaunchText, l.launchText, sizeof g_netLaunchText);
        if (s.leaveFlag || g_app.quit) {
            l.LogoutAll();
            RunSecondsOfFrames(kTicksPerSecond);
        }
    }
    parts.settings.role = parts.settings.role % kRoles;
    Free(s.background);
    Free(s.leave);
    DisplayFrame();
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
    if (s.voicePlaying >= 0) SoundStop(s.voicePlaying);
    if (s.group >= 0) ActionGroupFree(s.group);
    SoundRelease(soundMark);
    MemoryLoadPoint(memory);
    return l.goPlay;
}
