// Every line the lobby server stand-in makes fits one protocol line (512 bytes with CR LF) and holds no
// NUL, CR or LF: relayed texts that would not fit are refused, stored texts are taken only while the
// longest line they can appear in fits. Driven through the world model directly, so each request's
// answer and events are seen whole.
#include "tools/lobbyd/lobby_world.h"
#include "tools/lobbyd/wire_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using lobbyd::LobbyWorld;
using lobbyd::Result;

namespace {

constexpr std::size_t kLine = 510; // the longest line without its CR LF

void Walk(LobbyWorld &world, int connection, const std::string &name) {
    for (const std::string &line : {"LOGIN " + name + " pw", std::string("TAVO.JOIN"), std::string("GAME.JOIN RUZED"),
                                    std::string("LOBBY.JOIN A")}) {
        Result r = world.Handle(connection, line);
        ASSERT_EQ(r.answer.size(), 1u) << line;
        ASSERT_NE(r.answer[0][0], '5') << line << ": " << r.answer[0];
    }
}

std::string Answer(const Result &r) { return r.answer.empty() ? "" : r.answer.back(); }

} // namespace

TEST(LobbydLines, RelayedTextsThatWouldNotFitOrHoldNulAreRefused) {
    LobbyWorld world;
    for (int c = 1; c <= 3; ++c)
        world.Connect(c);
    Walk(world, 1, "ann");
    Walk(world, 2, "bob");
    Walk(world, 3, "cat");
    ASSERT_EQ(world.Handle(1, "SESSION.RESERVE desk 4 ()").answer.size(), 3u);
    ASSERT_EQ(Answer(world.Handle(2, "SESSION.JOIN 1")).substr(0, 4), "214 ");

    struct Case {
        const char *request; // the text follows
        const char *relayed; // as the receivers get it, the text following
        std::vector<int> receivers;
    };
    // The kick goes last: once it succeeds bob is out of the session.
    const Case cases[] = {
        {"LOBBY.CHAT :", ":ann LOBBY.CHAT :", {3}}, // bob sits at the desk: a line without a target passes him by
        {"LOBBY.CHAT bob :", ":ann LOBBY.CHAT bob :", {2}},
        {"LOBBY.CHAT cat :", ":ann LOBBY.CHAT cat :", {3}},
        {"GAME.CHAT :", ":ann GAME.CHAT :", {2, 3}},
        {"TAVO.CHAT bob :", ":ann TAVO.CHAT bob :", {2}},
        {"SESSION.CHAT :", ":ann SESSION.CHAT :", {2}},
        {"TAVO.INFO :", ":ann TAVO.INFO :", {2, 3}},
        {"TAVO.NOTICE :", ":ann TAVO.NOTICE :", {2, 3}},
        {"SESSION.INVITE cat 1 :", ":ann SESSION.INVITE cat 1 :", {3}},
        {"SESSION.KICK bob :", ":ann SESSION.KICK bob :", {2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        const std::string request = c.request, relayed = c.relayed;
        const std::string fits(kLine - relayed.size(), 't');

        Result over = world.Handle(1, request + fits + "t");
        EXPECT_EQ(over.answer, std::vector<std::string>{"501 :text too long"});
        EXPECT_TRUE(over.events.empty());
        for (const std::string &bad : {std::string("a\0b", 3), std::string("a\rb")}) {
            Result refused = world.Handle(1, request + bad);
            EXPECT_EQ(refused.answer, std::vector<std::string>{"501 :bad byte in line"});
            EXPECT_TRUE(refused.events.empty());
        }

        Result sent = world.Handle(1, request + fits);
        ASSERT_EQ(sent.answer.size(), 1u);
        EXPECT_EQ(sent.answer[0].substr(0, 4), "210 ");
        std::vector<int> got;
        for (const auto &e : sent.events) {
            got.push_back(e.connection);
            EXPECT_EQ(e.line, relayed + fits);
            EXPECT_EQ(e.line.size(), kLine);
        }
        EXPECT_EQ(got, c.receivers);
    }
}

TEST(LobbydLines, StoredTextsAreTakenOnlyWhileTheirLongestLineFits) {
    LobbyWorld world;
    const std::string names[] = {std::string(40, 'a'), std::string(40, 'b'), std::string(40, 'c'),
                                 std::string(40, 'd')};
    for (int c = 1; c <= 4; ++c) {
        world.Connect(c);
        Walk(world, c, names[c - 1]);
    }
    world.Connect(5);
    EXPECT_EQ(world.Handle(5, "LOGIN " + std::string(41, 'e') + " pw").answer,
              std::vector<std::string>{"501 :user name too long"});

    // The session text is taken while the session's line would fit with all four seats taken by
    // longest names; then the session really fills up that way and starts, and its line is 510 bytes.
    const std::string players = names[0] + "," + names[1] + "," + names[2] + "," + names[3];
    const std::string head = "113 -desk 2 1 4 " + players + " () :";
    const std::string text(kLine - head.size(), 's');
    EXPECT_EQ(world.Handle(1, "SESSION.RESERVE desk 4 () :" + text + "s").answer,
              std::vector<std::string>{"501 :session text too long"});
    ASSERT_EQ(world.Handle(1, "SESSION.RESERVE desk 4 () :" + text).answer.size(), 3u);
    for (int c = 2; c <= 4; ++c)
        ASSERT_EQ(Answer(world.Handle(c, "SESSION.JOIN 1")).substr(0, 4), "214 ");
    ASSERT_EQ(Answer(world.Handle(1, "SESSION.START")), "210 :session started");
    Result list = world.Handle(4, "LOBBY.LSESSIONS");
    ASSERT_EQ(list.answer.size(), 2u);
    EXPECT_EQ(list.answer[0], head + text);
    // No room is left for a property of the session.
    EXPECT_EQ(world.Handle(1, "SESSION.SETPROP k v").answer, std::vector<std::string>{"503 :property text too long"});

    // A player's properties: taken while the 110 line fits in the longest location it can have.
    const std::string worst = "110 " + names[1] + " (role=) GM=RUZED,LB=A,SS=2147483647,POS=3 1";
    const std::string value(kLine - worst.size(), 'v');
    EXPECT_EQ(world.Handle(2, "PLAYER.SETPROP role " + value + "v").answer,
              std::vector<std::string>{"503 :property text too long"});
    EXPECT_EQ(Answer(world.Handle(2, "PLAYER.SETPROP role " + value)), "210 :property set");
    EXPECT_EQ(Answer(world.Handle(2, "PLAYER.SETPROP x 1")), "503 :property text too long");
    Result status = world.Handle(1, "PLAYER.STATUS " + names[1]);
    ASSERT_EQ(status.answer.size(), 2u);
    EXPECT_EQ(status.answer[0], "110 " + names[1] + " (role=" + value + ") GM=RUZED,LB=A,SS=1,POS=1 1");
}

// Random requests of every command, with names and texts up to and past the limits and stray NUL and
// CR bytes, from players who come and go: no answer or event line may break the line rule.
TEST(LobbydLines, NoRequestMakesALineThatBreaksTheRule) {
    LobbyWorld world;
    std::mt19937 rng(20261212);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const std::string nameBytes = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Plain text bytes (Big5 pairs among them), and the two bytes that may never go out.
    const std::string textBytes = std::string("abc xyz:(),=+-") + "\xa4\x40\xb3\x5c";
    const std::string strayBytes("\0\r", 2);

    auto name = [&]() -> std::string {
        static const std::string fixed[] = {"ann", "bob", "cat", std::string(40, 'n'), std::string(41, 'm')};
        if (pick(3) != 0) return fixed[pick(5)];
        std::string n;
        for (std::size_t i = 0, len = 1 + pick(40); i < len; ++i)
            n += nameBytes[pick(nameBytes.size())];
        return n;
    };
    auto text = [&]() {
        std::size_t len = pick(2) ? pick(24) : 300 + pick(220);
        std::string t;
        for (std::size_t i = 0; i < len; ++i)
            t += pick(200) == 0 ? strayBytes[pick(2)] : textBytes[pick(textBytes.size())];
        return t;
    };
    auto names = [&]() {
        std::string list = name();
        for (std::size_t i = 0, more = pick(4); i < more; ++i)
            list.append(",").append(name());
        return list;
    };
    auto props = [&]() {
        std::string p;
        for (std::size_t i = 0, n = pick(4); i < n; ++i)
            p.append("(").append(name()).append("=").append(pick(3) ? name() : text().substr(0, 200)).append(")");
        return p.empty() ? std::string("()") : p;
    };
    const std::vector<std::function<std::string()>> requests = {
        [&] { return "LOGIN " + name() + " pw"; },
        [&] { return std::string("TAVO.JOIN"); },
        [&] { return std::string("GAME.JOIN RUZED"); },
        [&] { return std::string(pick(4) ? "LOBBY.JOIN A" : "LOBBY.JOIN B"); },
        [&] { return std::string(pick(2) ? "LOBBY.LEAVE" : "LOGOUT"); },
        [&] {
            static const char *chats[] = {"TAVO.CHAT", "GAME.CHAT", "LOBBY.CHAT", "SESSION.CHAT"};
            return std::string(chats[pick(4)]) + (pick(2) ? " " + names() : "") + " :" + text();
        },
        [&] { return std::string(pick(2) ? "TAVO.INFO :" : "TAVO.NOTICE :") + text(); },
        [&] {
            return "SESSION.RESERVE " + name() + " " + std::to_string(1 + pick(4)) + " " + props() + " x :" + text();
        },
        [&] { return "SESSION.CREATE " + std::to_string(1 + pick(4)) + " " + props() + " :" + text(); },
        [&] { return "SESSION.JOIN " + std::to_string(1 + pick(30)); },
        [&] {
            static const char *plain[] = {"SESSION.LEAVE",  "SESSION.DISMISS", "SESSION.START",    "SESSION.STOP",
                                          "SESSION.BACK",   "SESSION.STATUS",  "SESSION.LPLAYERS", "LOBBY.LSESSIONS",
                                          "LOBBY.LPLAYERS", "TAVO.LPLAYERS",   "GAME.LLOBBIES",    "TAVO.LGAMES"};
            return std::string(plain[pick(12)]);
        },
        [&] { return "SESSION.KICK " + name() + (pick(2) ? " :" + text() : ""); },
        [&] { return "SESSION.INVITE " + name() + " " + name() + " :" + text(); },
        [&] { return "SESSION.SETPROP " + name() + " " + (pick(2) ? name() : text().substr(0, 250)); },
        [&] { return "PLAYER.SETPROP " + name() + " " + (pick(2) ? name() : text().substr(0, 250)); },
        [&] { return "PLAYER.STATUS " + names(); },
    };

    constexpr int kConnections = 8;
    int next = 1;
    std::vector<int> open;
    for (; next <= kConnections; ++next) {
        world.Connect(next);
        open.push_back(next);
    }
    std::size_t longest = 0, relayed = 0;
    auto check = [&](const std::string &line, const std::string &request) {
        longest = std::max(longest, line.size());
        ASSERT_TRUE(lobbyd::wire::Sendable(line))
            << "request: " << request << "\nline (" << line.size() << " bytes): " << line;
    };
    for (int step = 0; step < 30000; ++step) {
        std::size_t slot = pick(open.size());
        if (pick(400) == 0) { // a connection ends and another one comes
            for (const auto &e : world.Disconnect(open[slot]))
                check(e.line, "(disconnect)");
            world.Connect(next);
            open[slot] = next++;
            continue;
        }
        std::string request = requests[pick(requests.size())]();
        // The server hands the world lines of at most 510 bytes, cut at LF.
        request = request.substr(0, std::min(request.find('\n'), kLine));
        Result r = world.Handle(open[slot], request);
        for (const auto &line : r.answer)
            check(line, request);
        for (const auto &e : r.events)
            check(e.line, request);
        relayed += r.events.size();
        if (HasFatalFailure()) return;
    }
    // The walk reached the edge: lines near the limit were made, and many events went out.
    EXPECT_GE(longest, 480u);
    EXPECT_GE(relayed, 1000u);
}
