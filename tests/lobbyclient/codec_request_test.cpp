// Request lines: every command's line byte for byte, the optional parts, and requests that get no line.
#include "lobbyclient/codec.h"

#include <gtest/gtest.h>

#include <set>

using lobby::CodecRegistry;
using lobby::Request;
using lobby::RequestArgs;

namespace {

// One row of the table: the command name, the arguments handed to its codec, and the expected line
// without its ending; the test appends CR LF before comparing.
struct LineCase {
    const char *command;
    RequestArgs args;
    const char *line; // without CR LF
};

RequestArgs Args(std::string name, std::string second = "", std::string third = "", std::string fourth = "",
                 int first = 0, int count = 0) {
    return RequestArgs{std::move(name), std::move(second), std::move(third), std::move(fourth), first, count};
}
// Sets only the two integers and leaves every string empty, which is all the list commands read.
RequestArgs Window(int first, int count) { return RequestArgs{"", "", "", "", first, count}; }

// The rows name 43 distinct commands: 17 fixed words, 8 list commands and 18 others. Each name has
// at least one row. Some rows show rules a maintainer could break: a window with `count` 0 or
// below is left out entirely, while a negative `first` is still written; LOGIN writes its second
// text bare, so "two words" passes through and an empty password leaves a trailing blank; chat
// texts get a leading colon after an optional target.
const LineCase kLines[] = {
    // Fixed lines: the word alone, whatever the arguments hold.
    {"LOGOUT", Args("ignored", "x"), "LOGOUT"},
    {"TAVO.JOIN", {}, "TAVO.JOIN"},
    {"TAVO.LEAVE", {}, "TAVO.LEAVE"},
    {"TAVO.LGAMES", {}, "TAVO.LGAMES"},
    {"TAVO.STATUS", {}, "TAVO.STATUS"},
    {"GAME.LEAVE", {}, "GAME.LEAVE"},
    {"GAME.LLOBBIES", {}, "GAME.LLOBBIES"},
    {"GAME.STATUS", {}, "GAME.STATUS"},
    {"LOBBY.LEAVE", {}, "LOBBY.LEAVE"},
    {"LOBBY.STATUS", {}, "LOBBY.STATUS"},
    {"SESSION.LEAVE", {}, "SESSION.LEAVE"},
    {"SESSION.LPLAYERS", {}, "SESSION.LPLAYERS"},
    {"SESSION.DISMISS", {}, "SESSION.DISMISS"},
    {"SESSION.START", {}, "SESSION.START"},
    {"SESSION.STOP", {}, "SESSION.STOP"},
    {"SESSION.BACK", {}, "SESSION.BACK"},
    {"SESSION.STATUS", {}, "SESSION.STATUS"},
    // List lines: the window only when count > 0.
    {"LOBBY.LSESSIONS", Window(0, 0), "LOBBY.LSESSIONS"},
    {"LOBBY.LSESSIONS", Window(5, 0), "LOBBY.LSESSIONS"},
    {"LOBBY.LSESSIONS", Window(5, -3), "LOBBY.LSESSIONS"},
    {"LOBBY.LSESSIONS", Window(0, 1), "LOBBY.LSESSIONS 0 1"},
    {"LOBBY.LSESSIONS", Window(20, 10), "LOBBY.LSESSIONS 20 10"},
    {"LOBBY.LFSESSIONS", Window(-1, 2), "LOBBY.LFSESSIONS -1 2"},
    {"TAVO.LPLAYERS", Window(1, 2), "TAVO.LPLAYERS 1 2"},
    {"TAVO.LFPLAYERS", Window(0, 0), "TAVO.LFPLAYERS"},
    {"GAME.LPLAYERS", Window(3, 4), "GAME.LPLAYERS 3 4"},
    {"GAME.LFPLAYERS", Window(3, 4), "GAME.LFPLAYERS 3 4"},
    {"LOBBY.LPLAYERS", Window(0, 9), "LOBBY.LPLAYERS 0 9"},
    {"LOBBY.LFPLAYERS", Window(0, 9), "LOBBY.LFPLAYERS 0 9"},
    // The others.
    {"LOGIN", Args("bob", "secret"), "LOGIN bob secret"},
    {"LOGIN", Args("bob"), "LOGIN bob "},
    {"LOGIN", Args("bob", "two words"), "LOGIN bob two words"},
    {"TAVO.CHAT", Args("", "hi all"), "TAVO.CHAT :hi all"},
    {"TAVO.CHAT", Args("ann", "hi"), "TAVO.CHAT ann :hi"},
    {"TAVO.INFO", Args("server news"), "TAVO.INFO :server news"},
    {"TAVO.NOTICE", Args(""), "TAVO.NOTICE :"},
    {"GAME.JOIN", Args("RUZED"), "GAME.JOIN RUZED"},
    {"GAME.CHAT", Args("", ""), "GAME.CHAT :"},
    {"LOBBY.JOIN", Args("A"), "LOBBY.JOIN A"},
    {"LOBBY.QSESSIONS", Args(""), "LOBBY.QSESSIONS"},
    {"LOBBY.QSESSIONS", Args("q"), "LOBBY.QSESSIONS q"},
    {"LOBBY.CHAT", Args("", "hello"), "LOBBY.CHAT :hello"},
    {"LOBBY.CHAT", Args("bob", "hello"), "LOBBY.CHAT bob :hello"},
    {"LOBBY.CHAT", Args("ann,bob", "hello"), "LOBBY.CHAT ann,bob :hello"},
    {"LOBBY.CHAT", Args("", ""), "LOBBY.CHAT :"},
    {"SESSION.JOIN", Args("7"), "SESSION.JOIN 7"},
    {"SESSION.JOIN", Args("7", "pw"), "SESSION.JOIN 7 pw"},
    {"SESSION.RESERVE", Args("3", "", "", "", 4), "SESSION.RESERVE 3 4 ()"},
    {"SESSION.RESERVE", Args("3", "(mode=1)(which=0)", "x", "desk one", 4),
     "SESSION.RESERVE 3 4 (mode=1)(which=0) x :desk one"},
    {"SESSION.RESERVE", Args("3", "", "", "t", -2), "SESSION.RESERVE 3 -2 () :t"},
    {"SESSION.CREATE", Args("", "", "", "", 4), "SESSION.CREATE 4"},
    {"SESSION.CREATE", Args("s", "(a=1)", "hello", "", 4), "SESSION.CREATE 4 s (a=1) :hello"},
    {"SESSION.KICK", Args("bob"), "SESSION.KICK bob"},
    {"SESSION.KICK", Args("bob", "go away"), "SESSION.KICK bob :go away"},
    {"SESSION.INVITE", Args("bob", "", "come"), "SESSION.INVITE bob :come"},
    {"SESSION.INVITE", Args("bob", "7", ""), "SESSION.INVITE bob 7 :"},
    {"SESSION.SETPROP", Args("mode", "2"), "SESSION.SETPROP mode 2"},
    {"SESSION.CHAT", Args("", "gg"), "SESSION.CHAT :gg"},
    {"SESSION.CHAT", Args("ann", "gg"), "SESSION.CHAT ann :gg"},
    {"PLAYER.STATUS", Args(""), "PLAYER.STATUS"},
    {"PLAYER.STATUS", Args("ann,bob"), "PLAYER.STATUS ann,bob"},
    {"PLAYER.SETPROP", Args("role", "3"), "PLAYER.SETPROP role 3"},
};

// Encodes every row through one registry and records the distinct command names that produced a
// line.
TEST(RequestLines, EveryCommandWritesItsLine) {
    CodecRegistry registry;
    std::set<std::string> covered;
    for (const auto &c : kLines) {
        SCOPED_TRACE(c.line);
        auto line = registry.EncodeLine(Request(c.command, c.args));
        // ASSERT stops at the first row whose command yields no line, so the trace names the row
        // that broke.
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(*line, std::string(c.line) + "\r\n");
        covered.insert(c.command);
    }
    // Every covered name must have encoded, so it has a codec. The covered count matching the
    // registry count then means no registered request codec is left without a row in the table.
    EXPECT_EQ(covered.size(), 43u);
    EXPECT_EQ(registry.RequestCodecCount(), 43u);
}

// Encode returns a codec already holding the request. Its Clone must write the same line, and the
// cast assumes Clone hands back a base pointer to a RequestCodec.
TEST(RequestLines, CodecConvertsOnlyWhatItHolds) {
    CodecRegistry registry;
    auto codec = registry.Encode(Request("LOBBY.JOIN", Args("A")));
    ASSERT_NE(codec, nullptr);
    auto copy = codec->Clone();
    // `value_or("none")` turns a missing line into readable text in the failure output instead of
    // an exception.
    EXPECT_EQ(codec->Convert().value_or("none"), "LOBBY.JOIN A\r\n");
    EXPECT_EQ(static_cast<lobby::RequestCodec &>(*copy).Convert().value_or("none"), "LOBBY.JOIN A\r\n");

    // A prototype as registered holds no request and writes nothing.
    lobby::RequestCodec empty(+[](const std::string &c, const RequestArgs &) { return c; });
    // The formatter lambda would return the command word, yet Convert yields nothing because no
    // request has been set on this codec.
    EXPECT_FALSE(empty.Convert().has_value());
}

// Each name misses in its own way: empty, an extra suffix, lower case, a reply code, or a
// client-side event name. All of them must give neither a codec nor a line.
TEST(RequestLines, UnknownCommandsGetNoCodec) {
    CodecRegistry registry;
    for (const char *name : {"", "LOBBY.JOINED", "lobby.join", "213", "CLIENT.CONNECTIONCLOSE"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(registry.Encode(Request(name)), nullptr);
        EXPECT_FALSE(registry.EncodeLine(Request(name)).has_value());
    }
    // A message that is not a request gets no line even under a command's name.
    lobby::NotifyReply notice("LOGOUT");
    // The registry looks at the message kind, not only the name: a NotifyReply named LOGOUT is not
    // a Request and gets no line.
    EXPECT_FALSE(registry.EncodeLine(notice).has_value());
}

// Each refused request carries CR, LF or NUL in a text the command writes. The first row would
// otherwise put a second command, SESSION.DISMISS, onto the wire.
TEST(RequestLines, TextsThatWouldInjectALineAreRefused) {
    CodecRegistry registry;
    // The explicit length 3 keeps the NUL byte, which the plain `const char*` constructor would
    // stop at.
    const std::string nul("a\0b", 3);
    const Request refused[] = {
        Request("LOBBY.CHAT", Args("", "hi\r\nSESSION.DISMISS")),
        Request("LOBBY.CHAT", Args("bob\n", "hi")),
        Request("LOGIN", Args("bob", "pw\r")),
        Request("PLAYER.SETPROP", Args("role", nul)),
        Request("SESSION.RESERVE", Args("3", "", "", "x\ny", 4)),
    };
    // On failure, the second text is printed so the offending row can be identified.
    for (const auto &r : refused)
        EXPECT_FALSE(registry.EncodeLine(r).has_value()) << r.Args().second;
    // A text the command does not write does not matter.
    EXPECT_EQ(registry.EncodeLine(Request("LOGOUT", Args("x\r\n"))).value_or("none"), "LOGOUT\r\n");
    // A tab and spaces are not among the refused bytes.
    EXPECT_TRUE(lobby::RequestTextSendable("tabs\tand blanks are fine"));
}

} // namespace
