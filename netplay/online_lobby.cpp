#include "netplay/online_lobby.h"

#include <cstdarg>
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
#include "mahjong/core/play_state.h"
#include "netplay/lobby_widgets.h"
#include "netplay/net_game.h"
#include "netplay/net_game_box.h"
#include "platform/dialog.h"
#include "platform/text/big5.h"
#include "resources/layout.h"
#include "resources/role_table.h"

using mjtext::Big5;

namespace {

namespace L = layout::lan_lobby;
namespace O = layout::online;

constexpr int kRefreshTicks = 60; // two seconds of frame-timer ticks
constexpr int kTicksPerSecond = 30;

// Never destroyed: a destructor at the program's end would call into the lobby client library after its
// own statics are gone. OnlineLobbyClose ends the client on the way out instead.
LobbySession *s_session = nullptr;

LobbySession &Session() {
    if (s_session == nullptr) s_session = new LobbySession();
    return *s_session;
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
    LobbyAreaSlide areas{0, LobbyAreaSlide::kOnlineStep}; // the desks and area buttons on an area change
    LobbyDesk leaving[6];                                 // the old area's desks while they slide out
    uint64_t chatShown = 0;                               // the session's chat lines already in the box
    layout::Point kickAt{}; // the kick control's centre (below the picked seat's name, at the pointer's x)
    int deskLevel = 256;    // the desks dim while the glue refreshes them
    bool built = false;
    int leaveFlag = 0;
    OnlineLobbyParts *parts = nullptr;
};
Screen s_lobby;

const Image *OwnPicture(int action) {
    const int g = s_lobby.own;
    if (!ActionGroupLoaded(g) || action < 0 || action >= g_actionGroups[g].actionCount) return nullptr;
    const ActionRecord *a = g_actionGroups[g].actions[action];
    if (a == nullptr || a->pictureCount < 1) return nullptr;
    return ActionGroupImage(g, action, 0);
}

void OwnDraw(int action, int x, int y) {
    if (const Image *p = OwnPicture(action)) ImageDraw(0, x, y, p, kDrawKey, ActionGroupPalette(s_lobby.own, 0), 256);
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
    const LobbyState st = Session().state;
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
    LobbySession &session = Session();
    if (session.state != kLobbyHost || session.desks[OwnDesk()].kickSeat <= 0) return {};
    const layout::Point at = s_lobby.kickAt;
    return {at.x - O::kKickWidth / 2, at.y - O::kKickHeight / 2, O::kKickWidth, O::kKickHeight};
}

LobbyDesk DeskOf(int d) {
    const LobbySession &session = Session();
    const OnlineDesk &o = session.desks[d];
    LobbyDesk desk;
    desk.free = session.deskDisplay[d] == kDeskFree;
    // A free desk shows, dimmed, the table the player would open there: the rule set chosen.
    desk.ruleSet = desk.free ? s_lobby.parts->settings.ruleSet : o.mode;
    desk.count = 4; // seats by position: the empty ones between are skipped
    for (int p = 0; p < 4; ++p) {
        desk.names[p] = o.names[p];
        desk.roles[p] = o.roles[p];
    }
    return desk;
}

// A line appended to the chat box (the newest shows at the bottom).
void OnlineChatAddLine(const std::string &textBig5) { s_lobby.chat.Add(textBig5); }

// The session's new chat lines go to the box; its status line tells the log-in state.
void ChatSync() {
    LobbySession &session = Session();
    const auto &lines = session.ChatLines();
    const uint64_t added = session.ChatLinesAdded();
    uint64_t fresh = added - s_lobby.chatShown;
    if (fresh > lines.size()) fresh = lines.size();
    for (size_t i = lines.size() - fresh; i < lines.size(); ++i)
        OnlineChatAddLine(lines[i]);
    s_lobby.chatShown = added;
    char status[300];
    if (session.Client() != nullptr && session.ClientState() >= lobby::S_JOINEDLOBBY)
        std::snprintf(status, sizeof status, "%s %s", Big5("已登入"), session.serverAddress);
    else
        std::snprintf(status, sizeof status, "%s", Big5("未登入"));
    s_lobby.chat.Status(status);
}

// Desk d of the shown area (or, while the area changes, of the one sliding out); at the own desk only that
// one.
void DeskDraw(int d, bool oldArea) {
    if (Seated() && d != OwnDesk()) return;
    LobbyDeskDraw(s_lobby.art, d, oldArea ? s_lobby.leaving[d] : DeskOf(d), s_lobby.areas.Offset(), s_lobby.deskLevel);
}

void Draw() {
    LobbySession &session = Session();
    if (!s_lobby.built || g_screen.drawBuffer == nullptr) return;
    // An area change slides the old area's desks out and the new one's in; the glue has the new desks
    // as soon as the change is made, so what slides out is a copy.
    if (!s_lobby.areas.Running() && s_lobby.areas.Shown() != session.area) s_lobby.areas.Jump(session.area);
    const bool oldArea = s_lobby.areas.Shown() != session.area;
    LobbyAreasDraw(s_lobby.art, s_lobby.areas.Lit());
    LobbyRolePickerDraw(s_lobby.art, s_lobby.parts->settings.role, s_lobby.roleSlide);
    // The own role once more, small, on either side of the picker's name, each facing it.
    for (int i = 0; i < 2; ++i) {
        const layout::Point at = O::RolePicture(i);
        s_lobby.art.Draw(L::kRoleSmallAction, s_lobby.parts->settings.role + i * roles::kRoleCount, at.x, at.y);
    }
    LobbyRuleSetDraw(s_lobby.art, s_lobby.parts->settings.ruleSet);
    s_lobby.stakes.Draw(s_lobby.art);
    TextDraw(0, L::kNamePlate.x + 1, L::kNamePlate.y + 1, RgbColour(0, 0, 0), "%s", session.playerName);
    TextDraw(0, L::kNamePlate.x, L::kNamePlate.y, RgbColour(255, 236, 150), "%s", session.playerName);
    for (int d = 0; d < LobbySession::kDesks; ++d)
        DeskDraw(d, oldArea);
    if (InLobby()) {
        const int d = s_lobby.areas.Running() ? -1 : LobbyDeskAt(MouseGetX(), MouseGetY());
        if (d >= 0 && session.deskDisplay[d] == kDeskShowsPlaying) {
            const layout::Box box = L::kDeskBox(d);
            OwnDraw(O::kPlayingCursorAction, box.x, box.y - O::kCursorPlayingLift);
        } else if (d >= 0) {
            LobbyCursorDraw(s_lobby.art, d, session.deskDisplay[d] != kDeskFree);
        }
    }
    if (!Seated()) s_lobby.art.Draw(L::kButtonAction, 0, L::kLeave.x, L::kLeave.y);
    if (const layout::Box b = StartBox(); b.width > 0) s_lobby.art.Draw(L::kButtonAction, 1, b.x, b.y);
    if (const layout::Box b = StandBox(); b.width > 0) s_lobby.art.Draw(L::kButtonAction, 2, b.x, b.y);
    if (const layout::Box b = KickBox(); b.width > 0) OwnDraw(O::kKickAction, b.x, b.y);
    s_lobby.chat.Draw();
}

// One pass of the lobby: the queued events, the engine's update, the lobby drawn over it, one message,
// the present. Returns whether the frame timer fired.
int Frame() {
    Session().ApplyEvents();
    ChatSync();
    const int fired = FrameUpdate();
    if (fired) {
        s_lobby.areas.Tick();
        s_lobby.roleSlide.Tick();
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

void HookMessageBox(const char *text, const char *caption) { NetBoxShow(text, true, caption); }

void HookDesksDim(bool dim) {
    s_lobby.deskLevel = dim ? 112 : 256;
    // The refresh that follows blocks until the lobby server answers and no frame is drawn meanwhile, so
    // the dimmed desks are shown now (the next frame shows them lit again).
    if (dim && s_lobby.built && g_screen.drawBuffer != nullptr) {
        DisplayFrame();
        Draw();
        ScreenPresent();
    }
}

void DeskButtonsShow(int) { CommonSoundPlay(CommonSound::kBlip); }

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
    LobbySession &session = Session();
    const std::string initial = session.playerName[0] ? std::string(session.playerName) : plat::UserNameBig5(17);
    std::string typed;
    if (!LobbyNameEntry(s_lobby.art, initial, 17, &typed, [] { OwnDraw(O::kTitleAction, O::kTitle.x, O::kTitle.y); }))
        return false;
    typed = std::string(mjtext::Big5Cut(typed, 17));
    // Lobby names are single words: blanks would split the launch text.
    for (char &c : typed)
        if (c == ' ') c = '_';
    if (typed.empty()) typed = "(noname)";
    CopyBounded(session.playerName, sizeof session.playerName, typed);
    return true;
}

// The next or previous role: the portraits slide, the old role's voice stops and the new one's plays.
void RoleCycle(int step) {
    int &role = s_lobby.parts->settings.role;
    const int old = role;
    role = LobbyNextRole(role, step);
    s_lobby.roleSlide.Start(old, step);
    CommonSoundPlay(CommonSound::kBlip);
    s_lobby.voicePlaying =
        LobbyRoleVoiceSwitch(s_lobby.voiceBase, s_lobby.voicePlaying, role, s_lobby.parts->settings.ruleSet);
}

// The host pointing at the role picture or name of seat 1, 2 or 3 of its desk picks it for a kick;
// over the kick control itself the pick stays, so it can be clicked.
void KickPick(int x, int y) {
    LobbySession &session = Session();
    if (session.state != kLobbyHost) return;
    OnlineDesk &desk = session.desks[OwnDesk()];
    if (desk.kickSeat > 0 && KickBox().Contains(x, y)) return;
    desk.kickSeat = 0;
    for (int p = 1; p < 4; ++p)
        if (desk.names[p][0] != '\0' && O::SeatBox(OwnDesk(), p).Contains(x, y)) desk.kickSeat = p;
    // The control comes up at the pointer, just below the seat's name so the name stays readable; the
    // pointer moves down onto it without leaving the seat.
    if (desk.kickSeat > 0) s_lobby.kickAt = O::KickAt(OwnDesk(), desk.kickSeat, x);
}

// Formats a line (into 256 bytes) and sends it to the lobby's chat.
void OnlineChatPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void OnlineChatPrintf(const char *format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Session().OnlineChatSend(line);
}

// What the player typed into the chat edit (Enter): "<name>><text>", the text cut to 127 bytes.
void OnlineChatSubmit(const std::string &text) {
    OnlineChatPrintf("%s>%s", Session().playerName, std::string(mjtext::Big5Cut(text, 127)).c_str());
}

void DeskClick(int d) {
    LobbySession &session = Session();
    session.settings = s_lobby.parts->settings;
    if (session.deskDisplay[d] == kDeskFree) {
        session.state = kLobbyHost;
        session.selectedDesk = d;
        session.deskDisplay[d] = kDeskOwn;
        if (session.DeskCreate()) {
            session.DeskRefreshAll(true);
            DeskButtonsShow(1);
            char area[16];
            std::snprintf(area, sizeof area, "(area %c)", 'A' + session.area);
            session.ChatNotice(Big5("開桌"), area);
        } else {
            session.state = kLobbyInLobby;
            session.deskDisplay[d] = kDeskFree;
        }
    } else if (session.deskDisplay[d] == kDeskOpen && !session.DeskIsFull(d)) {
        session.selectedDesk = d;
        session.state = kLobbyJoined;
        if (session.DeskJoin()) {
            session.DeskRefreshAll(true);
            DeskButtonsShow(1);
            session.ChatNotice(Big5("加入"));
        } else {
            session.state = kLobbyInLobby;
        }
    }
}

void Click(int x, int y, bool right) {
    LobbySession &session = Session();
    OnlineDeskSettings &st = s_lobby.parts->settings;
    if (!right && s_lobby.chat.Click(x, y, L::kChatEntryBytes)) return;
    if (!right && KickBox().Contains(x, y)) {
        session.DeskKick();
        return;
    }
    if (!right && StartBox().Contains(x, y)) {
        if (session.DeskStart()) {
            CommonSoundPlay(CommonSound::kClick);
            session.goPlay = 1;
        } else {
            CommonSoundPlay(CommonSound::kBlip);
        }
        return;
    }
    if (!right && StandBox().Contains(x, y)) {
        CommonSoundPlay(CommonSound::kBlip);
        if (!session.DeskStandUp()) s_lobby.leaveFlag = 1;
        return;
    }
    if (!InLobby()) return; // the rest only in the lobby
    if (const int step = LobbyRoleStep(x, y, right); step != 0) {
        if (!s_lobby.roleSlide.Running()) RoleCycle(step);
        return;
    }
    if (right) return;
    if (L::kLeave.Contains(x, y)) {
        CommonSoundPlay(CommonSound::kClick);
        g_netLaunchText[0] = '\0';
        s_lobby.leaveFlag = 1;
        return;
    }
    if (const int r = LobbyRuleSetAt(x, y); r >= 0) {
        st.ruleSet = r;
        CommonSoundPlay(CommonSound::kChime);
        return;
    }
    if (const int a = LobbyAreaAt(x, y); a >= 0) {
        if (a == session.area || s_lobby.areas.Running()) return;
        for (int d = 0; d < LobbySession::kDesks; ++d)
            s_lobby.leaving[d] = DeskOf(d);
        if (!session.AreaChange(a, true)) {
            s_lobby.leaveFlag = 1;
            return;
        }
        s_lobby.areas.Start(a);
        return;
    }
    if (s_lobby.stakes.Press(x, y)) return;
    if (s_lobby.areas.Running()) return;
    if (const int d = LobbyDeskAt(x, y); d >= 0) DeskClick(d);
}

void Input() {
    // A press counts; a release only ends a drag. Every pass takes one message and no wait of this
    // screen runs passes of its own without this, so no press of the lobby's is lost; a release whose
    // press a message box took (its OK button over an area button, say) must not count as a click.
    const bool left = MouseLButtonDown(1) != 0;
    const bool up = MouseLButtonUp() != 0;
    if (s_lobby.stakes.dragging >= 0) {
        if (InLobby())
            s_lobby.stakes.Drag(MouseGetX(), !up);
        else
            s_lobby.stakes.dragging = -1;
    }
    KickPick(MouseGetX(), MouseGetY());
    const bool right = MouseRButtonDown(1) != 0;
    if (left || right) Click(MouseGetX(), MouseGetY(), right);
    std::string text;
    if (s_lobby.chat.Poll(&text)) OnlineChatSubmit(text);
}

// The screen's pictures: the hall as displays (the boxes of other loops show over it), the art and the
// role voices; the sliders brought to the stakes they can show, role and rule set to the ones there are.
void OnlineLobbyBuild(OnlineLobbyParts &parts) {
    s_lobby.art.Load((g_app.gameDirectory + L::kFile).c_str());
    s_lobby.own = ActionGroupLoad((g_app.gameDirectory + O::kFile).c_str());
    s_lobby.voiceBase = SoundLoadArchive((g_app.gameDirectory + O::kVoiceFile).c_str());
    if (s_lobby.art.group >= 0)
        s_lobby.background = ShowDisplay(ActionGroupImage(s_lobby.art.group, L::kBackgroundAction, 0),
                                         ActionGroupPalette(s_lobby.art.group, 0), 0, 0, 0);
    s_lobby.title =
        ShowDisplay(OwnPicture(O::kTitleAction), s_lobby.own >= 0 ? ActionGroupPalette(s_lobby.own, 0) : nullptr,
                    O::kTitle.x, O::kTitle.y, 1);
    // The sliders show what they can reach: stakes outside are brought to the nearest end.
    int *stakes[3] = {&parts.settings.basePoints, &parts.settings.pointsPerTai, &parts.settings.minimumTai};
    for (int i = 0; i < 3; ++i) {
        s_lobby.stakes.values[i] = stakes[i];
        *stakes[i] = LobbyStakes::ValueAt(i, LobbyStakes::OffsetOf(i, *stakes[i]));
    }
    parts.settings.role = LobbyNextRole(parts.settings.role, 0);
    parts.settings.ruleSet = parts.settings.ruleSet == kRuleTaiwan ? kRuleTaiwan : kRuleHongKong;
}

// The pictures and sounds of the screen go (the voice that plays stops).
void OnlineLobbyFree() {
    if (s_lobby.voicePlaying >= 0) SoundStop(s_lobby.voicePlaying);
    if (s_lobby.own >= 0) ActionGroupFree(s_lobby.own);
    s_lobby.own = -1;
    s_lobby.art.Free();
}

} // namespace

LobbySession &OnlineLobbySession() { return Session(); }

void OnlineLobbyClose() {
    LobbySession &session = Session();
    if (session.Client() == nullptr) return;
    // On the way out nothing is shown and no frame runs: the screens are gone.
    session.hooks = OnlineLobbyHooks{};
    session.ApplyEvents();
    session.LobbyLogoutAll();
}

int OnlineLobby(int back, OnlineLobbyParts &parts) {
    s_lobby = Screen();
    s_lobby.parts = &parts;
    LobbySession &session = Session();
    // The box starts empty each visit, as the LAN lobby's does.
    s_lobby.chatShown = session.ChatLinesAdded();
    const int memory = MemorySavePoint();
    const int soundMark = SoundMark();
    OnlineLobbyBuild(parts);
    DisplayFrame();
    ScreenFade(0, kFadeInFromBlack, 1, 8, 8);
    session.hooks.messageBox = HookMessageBox;
    session.hooks.deskButtonsShow = DeskButtonsShow;
    session.hooks.hostNameAsk = HookHostName;
    session.hooks.connectRound = HookConnectRound;
    session.hooks.desksDim = HookDesksDim;
    session.goPlay = 0;
    bool entered = true;
    if (!back) entered = PlayerNameAsk();
    if (entered && !g_app.quit) {
        s_lobby.leaveFlag = 0;
        session.goPlay = 0;
        session.settings = parts.settings;
        s_lobby.built = true;
        bool ok;
        if (back) {
            // What came during the match first (a dismiss frees the desk), then the desk is left.
            session.ApplyEvents();
            ok = session.Client() != nullptr && session.DeskLeave();
            // The desks as they are now; the two-second refresh from the poll task follows.
            if (ok) session.DeskRefreshAll(true);
        } else {
            CopyBounded(session.loginText, sizeof session.loginText, parts.loginText ? parts.loginText : "");
            CopyBounded(session.lobbyHost, sizeof session.lobbyHost, parts.lobbyHost ? parts.lobbyHost : "");
            session.DeskClearAll();
            session.state = kLobbyIdle;
            ok = session.LobbyConnect();
            NetBoxClose();
            // The host entry may have given a better name; the host file keeps it.
            if (parts.lobbyHost) CopyBounded(parts.lobbyHost, 81, session.lobbyHost);
        }
        if (!ok) s_lobby.leaveFlag = 1;
        session.ChatForgetLast();
        session.state = kLobbyInLobby;
        if (ok) session.ChatNotice(Big5("進入大廳"));
        s_lobby.areas.Jump(session.area);
        // A press or release made before now is dropped (read and cleared): only a new one answers.
        MouseLButtonDown(1);
        MouseLButtonUp();
        MouseRButtonDown(1);
        int ticks = 0;
        while (!g_app.quit && !session.goPlay && !s_lobby.leaveFlag) {
            if (Frame() && ++ticks >= kRefreshTicks) {
                ticks = 0;
                if (session.state != kLobbyIdle) session.DeskRefreshAll(false);
            }
            Input();
        }
        s_lobby.chat.Close();
        static_assert(sizeof g_netLaunchText == sizeof session.launchText);
        if (session.goPlay) std::memcpy(g_netLaunchText, session.launchText, sizeof g_netLaunchText);
        if (s_lobby.leaveFlag || g_app.quit) {
            session.LobbyLogoutAll();
            RunSecondsOfFrames(kTicksPerSecond);
        }
        s_lobby.built = false;
    }
    FreeDisplay(s_lobby.background);
    FreeDisplay(s_lobby.title);
    DisplayFrame();
    ScreenFade(0, kFadeOutToBlack, 1, 8, 8);
    OnlineLobbyFree();
    SoundRelease(soundMark);
    MemoryLoadPoint(memory);
    return session.goPlay;
}
