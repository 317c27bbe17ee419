// Event lines through the registry: sender, arguments and free text of every event name.
#include "lobbyclient/codec.h"

#include <gtest/gtest.h>

#include <set>

using lobby::CodecRegistry;
using lobby::EventMessage;

namespace {

struct EventCase {
    std::string line; // without CR LF
    std::string name;
    std::string sender;
    std::string arg1; // Args().name, or the first string of SESSION.NEWMEMBER
    std::string arg2; // Args().second, or the second string of SESSION.NEWMEMBER
    std::string text;
};

const EventCase kEvents[] = {
    // Chats: an optional target before the first colon, the message after it.
    {":alice LOBBY.CHAT :hi there", "LOBBY.CHAT", "alice", "", "", "hi there"},
    {":alice LOBBY.CHAT  bob  :hi", "LOBBY.CHAT", "alice", "bob", "", "hi"},
    {":alice LOBBY.CHAT hi", "LOBBY.CHAT", "alice", "", "", " hi"},
    {":alice LOBBY.CHAT    :", "LOBBY.CHAT", "alice", "", "", ""},
    {":alice LOBBY.CHAT :a: b", "LOBBY.CHAT", "alice", "", "", "a: b"},
    {":ann TAVO.CHAT :x", "TAVO.CHAT", "ann", "", "", "x"},
    {":ann GAME.CHAT bob :x", "GAME.CHAT", "ann", "bob", "", "x"},
    {":ann SESSION.CHAT ann,bob :x y", "SESSION.CHAT", "ann", "ann,bob", "", "x y"},
    // The sender is the first word whether or not it had the colon.
    {"LOBBY.CHAT alice :hi", "LOBBY.CHAT", "alice", "", "", "hi"},
    // Information texts.
    {":server TAVO.INFO :maintenance at 5", "TAVO.INFO", "server", "", "", "maintenance at 5"},
    {":server TAVO.NOTICE no colon", "TAVO.NOTICE", "server", "", "", " no colon"},
    // Session events.
    {":ann SESSION.JOIN 7 ignored words", "SESSION.JOIN", "ann", "7", "", ""},
    {":ann SESSION.NEWMEMBER 3", "SESSION.NEWMEMBER", "", "ann", "3", ""},
    {":ann SESSION.NEWMEMBER", "SESSION.NEWMEMBER", "", "ann", "", ""},
    {":ann SESSION.LEAVE", "SESSION.LEAVE", "ann", "", "", ""},
    {":ann SESSION.DISMISS", "SESSION.DISMISS", "ann", "", "", ""},
    {":h SESSION.KICK bob  ::reason given", "SESSION.KICK", "h", "bob", "", "reason given"},
    {":h SESSION.KICK bob", "SESSION.KICK", "h", "bob", "", ""},
    {":h SESSION.KICK bob   ", "SESSION.KICK", "h", "bob", "", "   "},
    {":h SESSION.INVITE bob :come along", "SESSION.INVITE", "h", "bob", "", "come along"},
    {":h SESSION.INVITE bob 7 :come along", "SESSION.INVITE", "h", "bob", "7", "come along"},
    {":h SESSION.INVITE bob 7", "SESSION.INVITE", "h", "bob", "7", ""},
    {":h SESSION.INVITE bob", "SESSION.INVITE", "h", "bob", "", ""},
    {":h SESSION.INVITE bob 7 8 :x", "SESSION.INVITE", "h", "bob", "7", ""},
    {":h SESSION.START extra words :here", "SESSION.START", "h", "", "", ""},
    {":h SESSION.STOP", "SESSION.STOP", "h", "", "", ""},
    {":h SESSION.BACK", "SESSION.BACK", "h", "", "", ""},
    // Made by the connection itself; arguments are not read.
    {"CLIENT.CONNECTIONCLOSE", "CLIENT.CONNECTIONCLOSE", "", "", "", ""},
    {":x CLIENT.CONNECTIONCLOSE a b :c", "CLIENT.CONNECTIONCLOSE", "", "", "", ""},
    // Missing words leave fields empty.
    {"SESSION.KICK", "SESSION.KICK", "", "", "", ""},
    {"LOBBY.CHAT", "LOBBY.CHAT", "", "", "", ""},
};

// Each row goes through the whole public decode path, and then through CloneLine. SCOPED_TRACE
// tags every failure with the row's line. A failed ASSERT ends the whole test, so a row whose line
// is not decoded hides all the rows after it.
TEST(EventLines, EveryEventFillsItsFields) {
    CodecRegistry registry;
    std::set<std::string> covered;
    for (const auto &c : kEvents) {
        SCOPED_TRACE(c.line);
        // CR LF is added here because the rows keep their lines without it, while DecodeLine is
        // given lines as they arrive.
        auto message = registry.DecodeLine(c.line + "\r\n");
        ASSERT_NE(message, nullptr);
        // The registry hands back the base message type, so the cast checks that it built an
        // EventMessage for this name.
        auto *event = dynamic_cast<EventMessage *>(message.get());
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->Kind(), lobby::kKindEvent);
        EXPECT_EQ(event->Code(), "EVENT");
        EXPECT_EQ(event->Name(), c.name);
        EXPECT_EQ(event->Data(), c.sender);
        // The sender copied out: the caller's copy, which the event does not share.
        std::string sender = event->EventDataGet();
        EXPECT_EQ(sender, c.sender);
        sender += "!";
        EXPECT_EQ(event->Data(), c.sender);
        // SESSION.NEWMEMBER keeps its two words in FirstString and SecondString, not in Args().
        // Its sender word also lands there, which leaves Data() empty, as the table rows for it
        // show.
        if (c.name == "SESSION.NEWMEMBER") {
            EXPECT_EQ(event->FirstString(), c.arg1);
            EXPECT_EQ(event->SecondString(), c.arg2);
        } else {
            EXPECT_EQ(event->Args().name, c.arg1);
            EXPECT_EQ(event->Args().second, c.arg2);
        }
        // No event in the table fills a third argument, so it is checked as empty for every row.
        EXPECT_EQ(event->Args().third, "");
        EXPECT_EQ(event->Text(), c.text);
        covered.insert(c.name);

        // The clone comes back as the base type. The cast shows it stays an EventMessage, and the
        // checks below show it carries the same sender, arguments and text.
        auto clone = event->CloneLine();
        auto *copy = dynamic_cast<EventMessage *>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Data(), event->Data());
        EXPECT_EQ(copy->Args(), event->Args());
        EXPECT_EQ(copy->Text(), event->Text());
    }
    // covered collects the expected names from the table, not the decoded ones. So this checks
    // that the table spans 16 distinct event names, the same 16 counted as event codecs in the
    // registry test.
    EXPECT_EQ(covered.size(), 16u);
}

TEST(EventLines, ConnectionCloseLineGivesAnEmptyEvent) {
    CodecRegistry registry;
    // Decode stops before conversion and gives the codec and its cut text. For the close line the
    // text is empty, and Convert still yields a named event of event kind.
    auto codec = registry.Decode(lobby::kConnectionCloseLine);
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->GetText(), "");
    auto event = codec->Convert();
    EXPECT_EQ(event->Name(), "CLIENT.CONNECTIONCLOSE");
    EXPECT_EQ(event->Kind(), lobby::kKindEvent);
}

TEST(EventLines, EmbeddedNulIsKeptAsText) {
    CodecRegistry registry;
    // The explicit length of 22 keeps the NUL at index 18 and the bytes after it. Built from the
    // literal alone, the string would stop at the NUL.
    std::string line(":ann LOBBY.CHAT :a\0b\r\n", 22);
    auto message = registry.DecodeLine(line);
    ASSERT_NE(message, nullptr);
    // All three bytes come back, so the decoder neither cuts at the NUL nor drops it.
    EXPECT_EQ(message->Text(), std::string("a\0b", 3));
}

} // namespace
