// The LAN lobby and the in-game chat overlay as the running program shows them (the screen harness,
// headless, with the data set). Frames are kept in build/walkthrough/<test>/ for looking at.
//   - The lobby: the name typed, a table another copy announces (a fake peer on loopback), its chat
//     line, the cursor over a desk, opening a desk, a member logging in, Start, the countdown and the
//     launch text left for the match.
//   - The chat overlay during a match against another client: lines sliding in and scrolling, a line
//     typed and echoed by the server, the lines hidden by the button.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/sound_manager.h"
#include "frontend/common_assets.h"
#include "frontend/flow_state.h"
#include "frontend/main_flow.h"
#include "frontend/settings.h"
#include "mahjong/core/play_state.h"
#include "mahjong/play_menu.h"
#include "match_support.h"
#include "netplay/chat_overlay.h"
#include "netplay/lan_lobby.h"
#include "netplay/lan_protocol.h"
#include "netplay/lan_session.h"
#include "netplay/lobby_widgets.h"
#include "netplay/net_client.h"
#include "netplay/net_game.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/text/big5.h"
#include "resources/role_table.h"
#include "tests/harness/screen_harness.h"
#include "tests/netplay/loopback.h"
#include "tests/platform/scratch_directory.h"
#include "tools/matchrelay/relay.h"

using namespace lanproto;
namespace L = layout::lan_lobby;

namespace {

void SendUdp(uint16_t port, const void *d, size_t n) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in a = Address("127.255.255.255", port);
    ::sendto(fd, d, n, 0, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::close(fd);
}

// LobbyFitText over a table of names, with the program's fonts loaded: never wider than asked, never
// a lead byte without its trail byte, and the next character would not have fitted.
bool FitCutsAtCharacters() {
    const std::string big5 = mjtext::Big5("歐陽小明明");
    const int han = LobbyTextWidth(mjtext::Big5("明")), latin = LobbyTextWidth("a");
    if (han <= 0 || latin <= 0) return false;
    struct Case {
        std::string text;
        int maxWidth;
        std::string expected;
    };
    const Case cases[] = {
        {big5, L::kSideNameWidth, big5.substr(0, 2 * (L::kSideNameWidth / han))},
        {big5, 2 * han + 1, big5.substr(0, 4)}, // one pixel more than two characters: still two
        {big5, 2 * han - 1, big5.substr(0, 2)},
        {"a" + big5, latin + han - 1, "a"}, // the double-byte character after a single byte
        {"bartholomew", 5 * latin, "barth"},
        {big5, 1000, big5},
        {"", 60, ""},
    };
    bool ok = true;
    for (const Case &c : cases) {
        const std::string got = LobbyFitText(c.text, c.maxWidth);
        EXPECT_EQ(got, c.expected) << c.maxWidth;
        EXPECT_LE(LobbyTextWidth(got), c.maxWidth);
        ok = ok && got == c.expected;
    }
    return ok;
}

// True when the frame shows a chat row ending as the line fitted to its picture ends: its last two
// characters (a notice's "!!") in the text's white ink, pixel for pixel, where the line's picture has
// them.
bool EndShown(const uint32_t *frame, int row, const std::string &name, const std::string &text) {
    namespace co = layout::chat_overlay;
    if (frame == nullptr) return false;
    const ChatLineText fit = ChatLineFit(name, text);
    if (LobbyTextWidth(fit.name + " : " + fit.text) > co::kWorkWidth) return false;
    static ChatLinePicture picture;
    ChatLineRender(fit.name, fit.text, &picture);
    const int top = co::kLineTop + row * co::kLineStep;
    int white = 0, differing = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = picture.width - 1 - LobbyTextWidth("!!"); x < picture.width - 1; ++x) {
            const uint32_t p = frame[(top + y) * 800 + co::kLineX + x];
            const bool shown = ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
            white += shown ? 1 : 0;
            differing += shown != (picture.At(x, y) == co::kTextInk) ? 1 : 0;
        }
    return white >= 20 && differing == 0;
}

int g_lobbyResult = -1;
uint16_t g_relayPort = 0;

} // namespace

TEST(LanScreens, TheLobbyFindsATableOpensOneSeatsAMemberAndStarts) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    const uint16_t udp = FreePort(SOCK_DGRAM), tcp = FreePort(SOCK_STREAM);
    h.Config().lanBroadcast = "127.255.255.255";
    h.Config().lanAddress = "127.0.0.1";
    h.Config().lanUdpPort = udp;
    h.Config().lanTcpPort = tcp;
    h.Config().matchPort = FreePort(SOCK_STREAM);
    // The match server the host starts: the stand-in, as the game directory would hold it.
    ASSERT_EQ(::symlink(MJ_MATCH_SERVER, (h.GameDirectory() + "server").c_str()), 0);
    int step = 0;
    uint64_t at = 0;
    int member = -1;
    bool startShown = false;
    bool fitChecked = false, sawRoleSlide = false, voiceHeard = false, clickIgnored = false;
    int roleBefore = -1, areaB = -1, ownTable = -1;
    uint64_t slideAt = 0;
    uint64_t fadeEarly = 0, fadeLate = 0;
    h.Config().sound = true; // the headless back end's virtual device: the role voice plays
    h.OnPass([&](uint64_t pass) {
        auto next = [&] {
            ++step;
            at = pass;
        };
        switch (step) {
        case 0:
            // The hall fades in from black: an early frame is darker than one after the fade.
            if ((pass == 2 || pass == 12) && h.LastFrame() != nullptr) {
                uint64_t sum = 0;
                for (int i = 0; i < 800 * 600; i += 97) {
                    const uint32_t p = h.LastFrame()[i];
                    sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
                }
                (pass == 2 ? fadeEarly : fadeLate) = sum;
            }
            if (pass == 14) h.Keep("name_panel_sliding_in");
            if (pass == 40) {
                h.Keep("name_entry_start"); // the login name is offered
                for (int i = 0; i < 20; ++i)
                    h.Key(0x0E);
                h.Type("Tester");
                next();
            }
            break;
        case 1:
            if (pass > at + 10) {
                h.Keep("name_entry_typed");
                h.Key(0x1C);
                next();
            }
            break;
        case 2: // in the lobby: another copy's table in area A, desk 1, and its chat line
            if (g_lan.state == kLanBrowsing && pass > at + 80) {
                Announcement a;
                a.address = "127.0.0.1";
                a.count = 4;
                a.table = 1;
                a.ruleSet = 1;
                a.names[0] = "alice";
                a.names[1] = mjtext::Big5("歐陽小明明"); // too long for a side seat: cut
                a.names[2] = "cy";
                a.names[3] = "bartholomew";
                a.roles[0] = 2;
                a.roles[1] = 5;
                a.roles[2] = 11;
                a.roles[3] = 7;
                uint8_t d[kAnnounceBytes];
                EncodeAnnouncement(a, d);
                SendUdp(udp, d, sizeof d);
                uint8_t l[kLineBytes];
                EncodeLine(std::string("alice>") + mjtext::Big5("大家好"), l);
                SendUdp(udp, l, sizeof l);
                h.Move(L::DeskCentre(0).x, L::DeskCentre(0).y);
                next();
            }
            break;
        case 3:
            if (!g_lan.tables[1].address.empty() && pass > at + 20) {
                h.Keep("lobby_browsing");
                fitChecked = FitCutsAtCharacters();
                roleBefore = g_settings.role[0];
                h.Click(L::kArrowRight.Centre());
                next();
            }
            break;
        case 4: // the portraits slide; the new role says its name
            if (!sawRoleSlide && LanLobbyNow().sliding) {
                sawRoleSlide = true;
                slideAt = pass;
                const int voice = LanLobbyNow().voice;
                voiceHeard = voice >= 0 && SoundIsPlaying(voice);
                // The line in the rule set's language: Cantonese under Hong Kong rules.
                EXPECT_EQ(voice, LanLobbyNow().voiceBase + L::RoleVoice(g_settings.role[0], g_settings.ruleSet));
            }
            if (sawRoleSlide && pass == slideAt + 6) h.Keep("role_sliding");
            if (sawRoleSlide && pass > slideAt + 6 && !LanLobbyNow().sliding) {
                h.Keep("role_changed");
                h.Click(L::AreaButton(1).Centre());
                next();
            }
            break;
        case 5: // area B: the desks slide out and back; a click on a desk meanwhile does nothing
            if (pass == at + 8) {
                h.Keep("area_sliding_out");
                h.Click(L::DeskCentre(2).x, L::DeskCentre(2).y);
            }
            if (pass == at + 30) h.Keep("area_sliding_in");
            if (pass > at + 60 && !LanLobbyNow().sliding) {
                areaB = LanLobbyNow().area;
                clickIgnored = g_lan.state == kLanBrowsing;
                h.Keep("area_b");
                h.Click(L::AreaButton(0).Centre());
                next();
            }
            break;
        case 6:
            if (pass > at + 10 && !LanLobbyNow().sliding) {
                h.Move(L::DeskCentre(0).x, L::DeskCentre(0).y);
                h.Click(L::DeskCentre(0).x, L::DeskCentre(0).y);
                next();
            }
            break;
        case 7: // hosting: a member connects and logs in
            if (g_lan.state == kLanHost && pass > at + 20) {
                h.Keep("lobby_host_alone");
                ownTable = g_lan.ownTable;
                member = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in a = Address("127.0.0.1", tcp);
                ASSERT_EQ(::connect(member, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
                next();
            }
            break;
        case 8:
            if (pass > at + 20) {
                TcpMessage m;
                EncodeLogin("guest", 7, m);
                ::send(member, m, sizeof m, 0);
                next();
            }
            break;
        case 9:
            if (g_lan.memberCount == 2 && pass > at + 20) {
                h.Keep("lobby_host_with_member");
                startShown = true;
                const layout::Point c = L::DeskCentre(0);
                h.Click(c.x - 40, c.y + 53 + L::kButtonHeight / 2);
                next();
            }
            break;
        case 10:
            if (pass > at + 45) {
                h.Keep("countdown");
                // The "Net Game" panel counts down over the lobby.
                EXPECT_TRUE(plat::StatusPanelShown());
                EXPECT_EQ(plat::StatusPanelLineText(0), mjtext::Big5("等待伺服器開啟..."));
                const std::string count = plat::StatusPanelLineText(1);
                EXPECT_TRUE(count == "3" || count == "2" || count == "1" || count == "0") << count;
                next();
            }
            break;
        default:
            break;
        }
    });
    h.SetPassLimit(6000);
    g_netLaunchText[0] = '\0';
    h.Run([] { g_lobbyResult = g_flowScreens.lanLobby(0); }); // the lobby the program installs
    if (member >= 0) ::close(member);
    EXPECT_TRUE(h.Finished()) << h.FatalMessage() << " at step " << step;
    EXPECT_GT(fadeLate, 0u);
    EXPECT_LT(fadeEarly * 2, fadeLate) << "the hall fades in from black";
    EXPECT_TRUE(startShown);
    EXPECT_TRUE(fitChecked);
    EXPECT_TRUE(sawRoleSlide);
    EXPECT_TRUE(voiceHeard);
    EXPECT_EQ(g_settings.role[0], (roleBefore + 1) % roles::kRoleCount);
    EXPECT_EQ(areaB, 1);
    EXPECT_TRUE(clickIgnored) << "a desk clicked while the desks slid was opened";
    EXPECT_EQ(ownTable, 0) << "area A's first desk";
    EXPECT_EQ(g_lobbyResult, 1);
    EXPECT_EQ(std::string(g_netLaunchText), "127.0.0.1 0 1 Tester 1 guest 2");
}

TEST(LanScreens, BackFromAMatchTheLobbyLoopsItsMusicUntilLeft) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    h.Config().lanBroadcast = "127.255.255.255";
    h.Config().lanAddress = "127.0.0.1";
    h.Config().lanUdpPort = FreePort(SOCK_DGRAM);
    h.Config().lanTcpPort = FreePort(SOCK_STREAM);
    h.Config().sound = true;
    bool named = false, heard = false, left = false;
    int music = -1, count = 0;
    uint64_t browsingAt = 0;
    h.OnPass([&](uint64_t pass) {
        // Run alone, this test's lobby has no name yet and asks for one first.
        if (!named && plat::TextEntryPoll() == plat::EntryState::kEditing) {
            h.Type("Tester");
            h.Key(0x1C);
            named = true;
        }
        if (g_lan.state != kLanBrowsing) return;
        if (browsingAt == 0) browsingAt = pass;
        if (!left && pass == browsingAt + 150) { // past the greeting's two seconds
            music = LanLobbyNow().music;
            heard = music >= 0 && SoundIsPlaying(music);
            h.Keep("back_in_the_lobby");
            h.Click(L::kLeave.Centre());
            left = true;
        }
    });
    h.SetPassLimit(3000);
    h.Run([&] {
        count = SoundCount();
        g_lobbyResult = g_flowScreens.lanLobby(1);
        // Left: the music and the voices are released with the screen.
        EXPECT_EQ(SoundCount(), count);
        EXPECT_FALSE(music >= 0 && music < SoundCount() && SoundIsPlaying(music));
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_TRUE(heard) << "no menu music back in the lobby";
    EXPECT_EQ(g_lobbyResult, 0);
}

// Back from a match left with an ordinary click (the in-play menu read the press of 離開牌局; its
// release came as the match ended and nobody read it), the pointer still over desk A-4: the lobby takes
// the release for no click, so no desk opens. The desk shows as free, as before the match. (A click the
// player makes on the lobby while its greeting waits still counts.)
TEST(LanScreens, AClickLeftOverFromTheMatchOpensNoDesk) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    h.Config().lanBroadcast = "127.255.255.255";
    h.Config().lanAddress = "127.0.0.1";
    h.Config().lanUdpPort = FreePort(SOCK_DGRAM);
    h.Config().lanTcpPort = FreePort(SOCK_STREAM);
    constexpr int kDesk = 3;
    const layout::Point desk = L::DeskCentre(kDesk);
    const layout::Box box = L::kDeskBox(kDesk);
    int visit = 0, areaAfterGreeting = -1;
    bool named = false, leftSeen = false, notBrowsing = false;
    uint64_t browsingAt = 0;
    std::vector<uint32_t> before, after; // desk A-4 and the leave control, in each visit
    auto grab = [&](std::vector<uint32_t> *out) {
        out->clear();
        for (const layout::Box &b : {box, L::kLeave})
            for (int y = b.y; y < b.y + b.height; ++y)
                for (int x = b.x; x < b.x + b.width; ++x)
                    out->push_back(h.LastFrame()[y * 800 + x]);
    };
    h.OnPass([&](uint64_t pass) {
        if (!named && plat::TextEntryPoll() == plat::EntryState::kEditing) {
            h.Type("Tester");
            h.Key(0x1C);
            named = true;
        }
        if (visit == 0 || g_lan.state == kLanOff) return;
        if (g_lan.state != kLanBrowsing) notBrowsing = true;
        if (browsingAt == 0) browsingAt = pass;
        // A click during the greeting's two seconds is the lobby's too: area B comes once the wait is over.
        if (visit == 1 && pass == browsingAt + 10) h.Click(L::AreaButton(1).Centre());
        if (visit == 1 && pass == browsingAt + 200) {
            areaAfterGreeting = LanLobbyNow().area;
            h.Click(L::AreaButton(0).Centre());
        }
        if (pass == browsingAt + 250) h.Move(desk.x, desk.y);
        if (pass == browsingAt + 300) { // well past the greeting's two seconds
            grab(visit == 1 ? &before : &after);
            h.Keep(visit == 1 ? "before_the_match" : "back_after_the_match");
            h.Click(L::kLeave.Centre());
        }
    });
    h.SetPassLimit(4000);
    h.Run([&] {
        visit = 1;
        g_flowScreens.lanLobby(0);
        ASSERT_FALSE(notBrowsing);
        // The match: 離開牌局 clicked with the pointer where desk A-4 lies in the lobby; the menu reads the
        // press, the release comes 0.1 s later and is left unread.
        plat::InputMouseMove(desk.x, desk.y);
        plat::InputMouseButton(0, true, desk.x, desk.y);
        for (int i = 0; i < 4; ++i)
            FrameStep();
        EXPECT_TRUE(MouseLButtonDown(1));
        for (int i = 0; i < 6; ++i)
            FrameStep();
        plat::InputMouseButton(0, false, desk.x, desk.y);
        for (int i = 0; i < 4; ++i)
            FrameStep();
        leftSeen = g_mouseState.leftUp != 0;
        visit = 2;
        browsingAt = 0;
        g_lobbyResult = g_flowScreens.lanLobby(1);
    });
    EXPECT_TRUE(h.Finished()) << h.FatalMessage();
    EXPECT_TRUE(leftSeen) << "the release was to be left unread";
    EXPECT_FALSE(notBrowsing) << "a desk was opened or joined";
    EXPECT_EQ(g_lobbyResult, 0);
    EXPECT_EQ(areaAfterGreeting, 1) << "the click made during the greeting was lost";
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(after.size(), before.size());
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        differing += after[i] != before[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "desk A-4 and the leave control look as before the match";
}

TEST(LanScreens, TheChatOverlayShowsLinesDuringAMatch) {
    harness::ScreenHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the data set is not built";
    std::string error;
    auto relay = matchrelay::StartLoopbackRelay(1 << 20, &error);
    ASSERT_NE(relay, nullptr) << error;
    const plattest::ScratchDirectory scratch("mj_match_");
    ASSERT_TRUE(scratch.ok());
    const std::string file = scratch.path() + "/digest1";
    const int other = StartPlayer(relay->Port(), 1, 2, 1, 9, file, PlayerPlan{});
    ASSERT_GT(other, 0);
    namespace co = layout::chat_overlay;
    // A fixed deal: from the clock, some deals draw their first hands and win none for thousands of
    // passes. This one's first win comes well after the chat steps below.
    h.Config().seedGiven = true;
    h.Config().seed = 9;
    bool echoed = false, typed = false, hiddenKept = false, underResult = false, entryClosedUnder = true;
    bool wordsShown[2] = {false, false};
    uint64_t typedAt = 0, hideClickedAt = 0, underAt = 0;
    uint64_t open = 0; // the pass the overlay came up
    h.OnPass([&](uint64_t pass) {
        // This seat on auto-play, as the in-play menu sets it (each game's start clears it): the test is
        // about the chat, and the computer plays the seat meanwhile.
        if (g_flowState == kFlowInPlay) g_play.autoPlayOption = 1;
        if (open == 0 && MatchChatActive()) open = pass;
        if (open == 0) return;
        // Under a win and the hand result the in-play menu hides, and the overlay and its edit with it.
        if (typed && PlayMenuHidden() && MatchChatActive()) {
            if (!underResult) {
                h.Keep("chat_under_the_win");
                underAt = pass;
            }
            underResult = true;
            entryClosedUnder = entryClosedUnder && plat::TextEntryPoll() == plat::EntryState::kClosed;
        }
        // Everything seen once the hand result is gone (or has stood long enough): the run ends here.
        if (underResult && (!PlayMenuHidden() || pass > underAt + 600)) {
            g_app.quit = 1;
            return;
        }
        const uint64_t t = pass - open;
        if (t == 300) {
            MatchChatAddLine(1, mjtext::Big5("你好，來打牌吧"), "other");
            MatchChatAddLine(1, "second line", "other");
        }
        if (t == 304) h.Keep("chat_sliding_in");
        if (t == 340) {
            for (int i = 0; i < 4; ++i)
                MatchChatAddLine(1, ("line " + std::to_string(i + 3)).c_str(), i % 2 ? "other" : "me");
        }
        // Departure notices from players with long names, Latin and Chinese: the names give way, and
        // the notice's words show whole.
        if (t == 380) {
            MatchChatAddLine(1, (std::string("Alice ") + mjtext::Big5(kNetDepartedWords)).c_str(), "MaximilianoLongna");
            MatchChatAddLine(1, (mjtext::Utf8ToBig5("歐陽小明歐陽小明 ") + mjtext::Big5(kNetDepartedWords)).c_str(),
                             mjtext::Big5("司馬大大司馬大大"));
        }
        if (t == 400) {
            h.Keep("chat_five_lines");
            h.Keep("chat_long_names");
            wordsShown[0] = EndShown(h.LastFrame(), 3, "MaximilianoLongna",
                                     std::string("Alice ") + mjtext::Big5(kNetDepartedWords));
            wordsShown[1] = EndShown(h.LastFrame(), 4, mjtext::Big5("司馬大大司馬大大"),
                                     mjtext::Utf8ToBig5("歐陽小明歐陽小明 ") + mjtext::Big5(kNetDepartedWords));
        }
        // One click each: the table's pacing waits read clicks too, but a click on the overlay is its own.
        if (t == 401) h.Click(co::kEdit.Centre());
        if (t > 401 && t < 410 && !typed && plat::TextEntryPoll() == plat::EntryState::kEditing) {
            h.Type("hi all");
            h.Key(0x1C);
            typed = true;
            typedAt = t;
        }
        if (typed && !echoed && t > typedAt + 30 && g_chatLines.lastSent == "hi all") {
            echoed = true;
            h.Keep("chat_typed_and_echoed");
            h.Click(co::kButton.Centre());
            hideClickedAt = t;
        }
        if (echoed && !g_chatLines.shown && !hiddenKept && t < hideClickedAt + 10) {
            hiddenKept = true;
            h.Keep("chat_hidden");
        }
    });
    h.SetPassLimit(20000); // a bound only: the run ends on the first win seen under the overlay
    g_relayPort = relay->Port();
    h.Run([] {
        NetSetPort(g_relayPort);
        g_play.netKind = kNetLan;
        g_flowState = kFlowNetMatch;
        std::snprintf(g_netLaunchText, sizeof g_netLaunchText, "127.0.0.1 0 1 me 1 other 2");
        CommonAssetsLoad(g_app.gameDirectory); // the main flow has them loaded when a match starts
        g_flowScreens.netGamePlay();
        g_flowState = kFlowQuit;
    });
    CollectPlayers({other}, {file}, 60000);
    EXPECT_TRUE(h.Finished()) << h.FatalMessage() << " (passes: " << h.Passes() << ")";
    EXPECT_TRUE(typed) << "the click on the edit did not open it";
    EXPECT_TRUE(echoed);
    EXPECT_TRUE(hiddenKept);
    EXPECT_TRUE(underResult) << "no hand was won while the overlay was up";
    EXPECT_TRUE(entryClosedUnder) << "the chat edit stayed open over the hand result";
    EXPECT_TRUE(wordsShown[0]) << "a long Latin name hid the departure notice's words";
    EXPECT_TRUE(wordsShown[1]) << "a long Chinese name hid the departure notice's words";
}
