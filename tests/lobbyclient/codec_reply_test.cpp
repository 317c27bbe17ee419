// Reply lines through the registry: routing and cutting of the text, every code's fields and free text,
// the lenient cases, lines that give no message, and the record lists filled from replies.
#include "lobbyclient/codec.h"
#include "lobbyclient/records.h"

#include <gtest/gtest.h>

#include <climits>
#include <typeinfo>

using lobby::CodecRegistry;
using lobby::ReplyMessage;

namespace {

// The helper decodes one line and hands it back as a ReplyMessage. It returns null when the
// registry gives no message, and also when the message is not a reply; in that second case a
// non-fatal EXPECT records the failure.
std::unique_ptr<ReplyMessage> ParseReply(const CodecRegistry &registry, const std::string &line) {
    auto message = registry.DecodeLine(line);
    if (!message) return nullptr;
    EXPECT_EQ(message->Kind(), lobby::kKindReply);
    auto *reply = dynamic_cast<ReplyMessage *>(message.get());
    EXPECT_NE(reply, nullptr) << line;
    if (!reply) return nullptr;
    // Ownership moves from the base pointer to the new one. Without the release, both unique_ptrs
    // would delete the same object.
    message.release();
    return std::unique_ptr<ReplyMessage>(reply);
}

TEST(DecodeRouting, KeyAndTextAreCutFromTheLine) {
    CodecRegistry registry;
    struct Case {
        std::string line;
        bool found;
        std::string text;
    } cases[] = {
        {"213 1 2 3 4 :welcome\r\n", true, "1 2 3 4 :welcome"},
        {"  213   1 2\r\n", true, "1 2"},
        {":alice LOBBY.CHAT :hi\r\n", true, "alice :hi"},
        {":bob SESSION.KICK\r\n", true, "bob"},
        {":bob SESSION.KICK \r\n", true, "bob"},
        {"SESSION.KICK bob", true, "bob"},
        {"CLIENT.CONNECTIONCLOSE\r\n", true, ""},
        {"210 a\r\nb", true, "ab"},
        {"210 ", true, " "}, // a rest of one character is left as it is
        {":\r\n", false, ""},
        {": LOBBY.CHAT :hi", false, ""},
        {":bob", false, ""},
        {"", false, ""},
        {"   \r\n", false, ""},
        {"2130 1", false, ""},
        {"213abc", false, ""},
        {"404 :not here", false, ""},
        {"NO.SUCH.EVENT x", false, ""},
    };
    // Each row shows how the key is cut from the line. Leading blanks are skipped, and CR LF is
    // removed even mid-line ("a\r\nb" gives "ab"). An event keeps its sender at the front of the
    // text, with a trailing blank dropped. The key must be a whole registered word, so "2130",
    // "213abc", 404 and unknown names find nothing. A colon with no sender word after it also
    // finds nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        auto codec = registry.Decode(c.line);
        ASSERT_EQ(codec != nullptr, c.found);
        if (codec) {
            EXPECT_EQ(codec->GetText(), c.text);
        }
    }
    // The registry is expected to hold 35 reply codecs and 16 event codecs. The 16 matches the
    // event names covered in the event test.
    EXPECT_EQ(registry.IncomingCodecCount(), 35u + 16u);
}

TEST(DecodeRouting, OverLongLinesAreRefusedWhole) {
    CodecRegistry registry;
    // "210 :" is 5 characters and the 505 x's bring the line to 510. That is the longest line
    // accepted, with or without CR LF; one byte more is refused either way, so the limit does not
    // count the terminator.
    std::string fits = "210 :" + std::string(510 - 5, 'x'); // 510 + CR LF = 512
    ASSERT_EQ(fits.size(), 510u);
    EXPECT_NE(registry.DecodeLine(fits + "\r\n"), nullptr);
    EXPECT_NE(registry.DecodeLine(fits), nullptr);
    EXPECT_EQ(registry.DecodeLine(fits + "y\r\n"), nullptr);
    EXPECT_EQ(registry.DecodeLine(fits + "y"), nullptr);
    // A far longer line is also refused outright rather than cut down to the limit.
    EXPECT_EQ(registry.DecodeLine("210 :" + std::string(70000, 'x')), nullptr);
}

// Every code in kReplyCodes is sent bare. Each must decode to a reply whose Code is the number as
// text and whose Name is the table's name, with all fields zero or empty. Its clone must keep
// both.
TEST(ReplyLines, EveryCodeHasItsClassNameAndNoFields) {
    CodecRegistry registry;
    for (const auto &entry : lobby::kReplyCodes) {
        std::string code = std::to_string(entry.code);
        SCOPED_TRACE(code);
        auto reply = ParseReply(registry, code + "\r\n");
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->Code(), code);
        EXPECT_EQ(reply->Name(), entry.name);
        EXPECT_EQ(reply->IntParam(0), 0);
        EXPECT_EQ(reply->ParamName(), "");
        EXPECT_EQ(reply->Text(), "");
        auto clone = reply->CloneLine();
        EXPECT_EQ(clone->Code(), code);
        EXPECT_EQ(clone->Name(), entry.name);
    }
}

TEST(ReplyLines, FreeTextRules) {
    CodecRegistry registry;
    struct Case {
        std::string line;
        std::string text;
    } cases[] = {
        // No fields: from the first colon on, the colon kept; else the whole rest.
        {"210 :OK", ":OK"},
        {"210 OK", "OK"},
        {"210 not yet: soon", ": soon"},
        {"530 :bad password", ":bad password"},
        {"216", ""},
        // After numbers: leading blanks and colons skipped.
        {"220 1 2 :hello there", "hello there"},
        {"215 1 2 ::: x", "x"},
        {"218 1 2  ", "  "},
        {"211 1 2 3 plain words", "plain words"},
        {"111 RUZED 3 :a game", "a game"},
    };
    // The first five rows are codes without fields. There the text starts at the first colon,
    // which is kept ("not yet: soon" gives ": soon"). With no colon, the whole rest is the text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        auto reply = ParseReply(registry, c.line + "\r\n");
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->Text(), c.text);
    }
}

TEST(ReplyLines, StatusIntegersAndLenientNumbers) {
    CodecRegistry registry;
    struct Case {
        std::string line;
        int ints[4];
        std::string text;
    } cases[] = {
        {"213 1 2 3 4 :two words", {1, 2, 3, 4}, "two words"},
        {"213 5 word", {5, 0, 0, 0}, "word"},
        {"213 -7 +8 0 12", {-7, 8, 0, 12}, ""},
        {"213 99999999999 2 3 4 :x", {0, 0, 0, 0}, "99999999999 2 3 4 :x"},
        {"213 2147483647 -2147483648 2147483648", {INT_MAX, INT_MIN, 0, 0}, "2147483648"},
        {"211 1 2 3 :m", {1, 2, 3, 0}, "m"},
        {"212 4 5 x 6", {4, 5, 0, 0}, "x 6"},
        {"215 8", {8, 0, 0, 0}, ""},
        {"218 10 20 :done", {10, 20, 0, 0}, "done"},
        {"220 1 0 :server 1.0", {1, 0, 0, 0}, "server 1.0"},
        {std::string("213 1 2\0 3", 10), {1, 2, 0, 0}, std::string("\0 3", 3)},
    };
    // Integers are read while words parse as int. A non-numeric word ends the run and becomes the
    // start of the text ("212 4 5 x 6" reads 4 and 5 only). An out-of-range word, such as
    // 99999999999 or 2147483648, also ends the run and stays in the text, while both int limits
    // and + or - signs are accepted. In the NUL row, "2" is read and the text starts at the NUL.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        auto reply = ParseReply(registry, c.line + "\r\n");
        ASSERT_NE(reply, nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(reply->IntParam(i), c.ints[i]) << i;
        EXPECT_EQ(reply->Text(), c.text);
    }
    // Out-of-range indexes read as 0 on any reply.
    auto ok = ParseReply(registry, "210");
    EXPECT_EQ(ok->IntParam(-1), 0);
    EXPECT_EQ(ok->IntParam(4), 0);
}

TEST(ReplyLines, SessionReplies) {
    CodecRegistry registry;
    struct Case {
        std::string line;
        int sign;
        std::string name, second;
        int first, count;
        std::string players, props, text;
    } cases[] = {
        {"113 -desk1 host 7 2 ann,bob (mode=1)(which=0) :come in", 0, "desk1", "host", 7, 2, "ann,bob",
         "(mode=1)(which=0)", "come in"},
        {"113 +desk1 host 7 2 ann,bob (mode=1)(which=0) :come in", 1, "desk1", "host", 7, 2, "ann,bob",
         "(mode=1)(which=0)", "come in"},
        {"113 desk1 host 7 2 ann (a=1)", 1, "desk1", "host", 7, 2, "ann", "(a=1)", ""},
        {"113 desk1 host 7 2 ann   (a=1)    ", 1, "desk1", "host", 7, 2, "ann", "(a=1)", ""},
        {"113 desk1 host 7 2 ann plain words", 1, "desk1", "host", 7, 2, "ann", "", "plain words"},
        {"113 desk1 host 7 2 ann (a=1) words", 1, "desk1", "host", 7, 2, "ann", "(a=1)", "words"},
        {"113 - x", 0, "", "x", 0, 0, "", "", ""},
        {"113 d h seven 2 ann", 1, "d", "h", 0, 0, "", "", "seven 2 ann"},
        {"113", 1, "", "", 0, 0, "", "", ""},
    };
    // For 113, a leading '-' on the name gives sign 0, and '+' or no sign gives 1, with the sign
    // removed from the name. A lone "-" leaves the name empty. A non-numeric number ("seven")
    // stops field parsing and turns the rest into text. A parenthesised word after the players
    // becomes the properties, with trailing blanks dropped. Words without parentheses go to the
    // text instead.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        auto r = ParseReply(registry, c.line + "\r\n");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->SignFlag(), c.sign);
        EXPECT_EQ(r->ParamName(), c.name);
        EXPECT_EQ(r->SecondWord(), c.second);
        EXPECT_EQ(r->IntParam(0), c.first);
        EXPECT_EQ(r->IntParam(1), c.count);
        EXPECT_EQ(r->Players(), c.players);
        EXPECT_EQ(r->PropertyText(), c.props);
        EXPECT_EQ(r->Text(), c.text);
    }

    // A 214 line is read as name, two integers, properties in parentheses, then free text, and the
    // text stays empty when nothing follows.
    auto status = ParseReply(registry, "214 desk1 7 3 (base=100) :ready\r\n");
    EXPECT_EQ(status->ParamName(), "desk1");
    EXPECT_EQ(status->IntParam(0), 7);
    EXPECT_EQ(status->IntParam(1), 3);
    EXPECT_EQ(status->PropertyText(), "(base=100)");
    EXPECT_EQ(status->Text(), "ready");
    auto bare = ParseReply(registry, "214 desk1 7 3 (base=100)\r\n");
    EXPECT_EQ(bare->PropertyText(), "(base=100)");
    EXPECT_EQ(bare->Text(), "");

    // A 114 line is read as name, one integer and a third word, and nothing is left for the second
    // text or the free text.
    auto member = ParseReply(registry, "114 ann 2 HOST\r\n");
    EXPECT_EQ(member->ParamName(), "ann");
    EXPECT_EQ(member->IntParam(0), 2);
    EXPECT_EQ(member->ThirdWord(), "HOST");
    EXPECT_EQ(member->SecondText(), "");
    EXPECT_EQ(member->Text(), "");
}

TEST(ReplyLines, PlayerLocationAndFlag) {
    CodecRegistry registry;
    struct Case {
        std::string line;
        std::string game, lobby, session;
        int position;
        bool in_game;
        int flag;
    } cases[] = {
        {"110 ann (role=3) GM=RUZED,LB=A 1", "RUZED", "A", "", -1, true, 1},
        {"110 ann (role=3) GM=RUZED,LB=A 2", "RUZED", "A", "", -1, true, 0},
        {"110 ann (role=3) GM=RUZED,LB=A", "RUZED", "A", "", -1, true, 0},
        {"110 ann x GM=RUZED,LB=A,SS=7,POS=2 0", "RUZED", "A", "7", 2, true, 0},
        {"110 ann x GM=NONE,POS= 1", "NONE", "", "", -1, false, 1},
        {"110 ann x GM=,POS=x3 1", "", "", "", 0, true, 1},
        {"110 ann x POS=12abc 1", "", "", "", 12, true, 1},
        {"110 ann x POS=99999999999 1", "", "", "", 0, true, 1},
        {"110 ann", "", "", "", -1, true, 0},
    };
    // The location word is split at commas into GM, LB, SS and POS. Position is -1 when POS is
    // absent or empty. It reads leading digits ("12abc" gives 12), and it is 0 for "x3" or an
    // overflow. LocationInGame is false only for GM=NONE. The flag is 1 only for a final "1", so
    // "2" gives 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        auto r = ParseReply(registry, c.line + "\r\n");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ParamName(), "ann");
        EXPECT_EQ(r->LocationGameGet(), c.game);
        EXPECT_EQ(r->LocationLobbyGet(), c.lobby);
        EXPECT_EQ(r->LocationSessionGet(), c.session);
        EXPECT_EQ(r->Position(), c.position);
        EXPECT_EQ(r->LocationInGame(), c.in_game);
        EXPECT_EQ(r->PlayerFlag(), c.flag);
        EXPECT_EQ(r->Text(), "");
    }
    // Words after the flag are dropped, so a 110 line never has free text.
    auto r = ParseReply(registry, "110 ann (role=3) GM=RUZED,LB=A,SS=7,POS=2 1 trailing words\r\n");
    EXPECT_EQ(r->SecondWord(), "(role=3)");
    EXPECT_EQ(r->Location(), "GM=RUZED,LB=A,SS=7,POS=2");
    EXPECT_EQ(r->Text(), "");
}

// The lists a user of the library fills from replies: an added record is the list's own copy (the
// record may change or go afterwards) and keeps its place while more are appended; clearing a session
// list also resets its two integers, while a status list's stay.
TEST(ReplyRecords, ListsKeepCopiesAndClearAsTheirKindSays) {
    CodecRegistry registry;
    auto desk = ParseReply(registry, "113 desk1 host 7 2 ann,bob (mode=1)(which=0) :come in\r\n");
    ASSERT_NE(desk, nullptr);
    lobby::SessionEntry entry;
    lobby::SessionEntryFill(entry, *desk);
    lobby::SessionList sessions;
    sessions.int1 = 3;
    sessions.int2 = 9;
    lobby::SessionListAdd(sessions, entry);
    // This pointer must still equal Item(0) after 100 more appends, so stored entries must not
    // move as the list grows.
    const lobby::SessionEntry *first = sessions.Item(0);
    // Changing the source entry after adding it must leave the stored one as it was, which shows
    // the list holds its own copy.
    entry.players = "cat";
    entry.name = "desk2";
    for (int i = 0; i < 100; ++i)
        lobby::SessionListAdd(sessions, entry);
    ASSERT_EQ(sessions.Size(), 101);
    EXPECT_EQ(sessions.Item(0), first) << "an entry keeps its place while more are appended";
    EXPECT_EQ(first->name, "desk1");
    EXPECT_EQ(first->players, "ann,bob");
    EXPECT_EQ(first->properties, "(mode=1)(which=0)");
    EXPECT_EQ(sessions.Item(100)->players, "cat");
    // Item past the last index, here 101 with 101 entries, returns null rather than failing.
    EXPECT_EQ(sessions.Item(101), nullptr);
    // SessionListClear empties the entries and also zeroes int1 and int2.
    lobby::SessionListClear(sessions);
    EXPECT_EQ(sessions.Size(), 0);
    EXPECT_EQ(sessions.Item(0), nullptr);
    EXPECT_EQ(sessions.int1, 0);
    EXPECT_EQ(sessions.int2, 0);

    auto player = ParseReply(registry, "110 ann x GM=RUZED,LB=A,SS=7,POS=2 1\r\n");
    ASSERT_NE(player, nullptr);
    lobby::PlayerStatus status;
    lobby::PlayerStatusFill(status, *player);
    lobby::PlayerStatusList statuses;
    statuses.int1 = 0;
    statuses.int2 = 1;
    lobby::PlayerStatusListAdd(statuses, status);
    status.name = "bob";
    status.session = "8";
    lobby::PlayerStatusListAdd(statuses, status);
    ASSERT_EQ(statuses.Size(), 2);
    EXPECT_EQ(statuses.Item(0)->name, "ann");
    EXPECT_EQ(statuses.Item(0)->session, "7");
    EXPECT_EQ(statuses.Item(0)->position, 2);
    EXPECT_EQ(statuses.Item(0)->flag, 1);
    EXPECT_EQ(statuses.Item(1)->name, "bob");
    // Clear on a status list removes the entries, but int1 and int2 keep their values.
    statuses.Clear();
    EXPECT_EQ(statuses.Size(), 0);
    EXPECT_EQ(statuses.int2, 1) << "a status list's integers outlast its entries";
}

TEST(Notices, KeepCodeNameAndKindThroughClone) {
    std::unique_ptr<lobby::LineMessage> notices[] = {
        std::make_unique<lobby::TimeoutNotify>(), std::make_unique<lobby::NoWaitNotify>(),
        std::make_unique<lobby::SendErrorNotify>(), std::make_unique<lobby::ReceiveErrorNotify>()};
    const char *names[] = {"TIMEOUT", "NO_WAIT", "SEND_ERROR", "RECEIVE_ERROR"};
    // Each clone must keep the exact dynamic type of its original. All four notices share the code
    // NOTIFY and the reply kind, and differ only by name.
    for (int i = 0; i < 4; ++i) {
        auto clone = notices[i]->CloneLine();
        EXPECT_EQ(typeid(*clone), typeid(*notices[i]));
        EXPECT_EQ(clone->Code(), "NOTIFY");
        EXPECT_EQ(clone->Name(), names[i]);
        EXPECT_EQ(clone->Kind(), lobby::kKindReply);
        EXPECT_EQ(clone->Text(), "");
    }
    // An empty name or code is accepted and returned unchanged.
    lobby::Request unnamed("");
    EXPECT_EQ(unnamed.Name(), "");
    lobby::ReplyMessage uncoded("", "");
    EXPECT_EQ(uncoded.Code(), "");
}

} // namespace
