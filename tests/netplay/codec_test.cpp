// The match protocol's messages against byte layouts worked out by hand, and the checks on received
// fields.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "netplay/protocol/match_protocol.h"

using namespace matchproto;

namespace {

struct Bytes {
    int offset;
    std::vector<uint8_t> bytes;
};

// 64 bytes, zero except the listed runs.
std::vector<uint8_t> Expect(std::initializer_list<Bytes> runs) {
    std::vector<uint8_t> m(kMessageSize, 0);
    for (const Bytes &r : runs)
        std::memcpy(m.data() + r.offset, r.bytes.data(), r.bytes.size());
    return m;
}

// A Message parameter decays to a pointer, so this copies exactly kMessageSize bytes from it into
// a vector that EXPECT_EQ can compare and print whole.
std::vector<uint8_t> Of(const Message m) { return std::vector<uint8_t>(m, m + kMessageSize); }

} // namespace

TEST(MatchCodec, EveryMessageKindHasItsByteLayout) {
    Message m;
    EncodeJoin(m, 16, 1, "Ben", 1603);
    // The fields are 32-bit little-endian values at multiples of four, and the name starts at byte
    // 12; for example, 1603 is 0x0643, so byte 32 holds 0x43 and byte 33 holds 0x06.
    EXPECT_EQ(Of(m), Expect({{0, {0xE9, 0x03}}, {4, {16}}, {8, {1}}, {12, {'B', 'e', 'n'}}, {32, {0x43, 0x06}}}));
    const Join j = DecodeJoin(m);
    EXPECT_EQ(j.game, 16);
    EXPECT_EQ(j.seat, 1);
    EXPECT_EQ(j.playerId, 1603);
    EXPECT_STREQ(j.name, "Ben");

    EncodeStatus(m, kStatusJoined, 0);
    EXPECT_EQ(Of(m), Expect({{0, {0xEB, 0x03}}, {4, {0x51, 0x04}}}));
    EncodeStatus(m, kStatusLeft, 2);
    EXPECT_EQ(Of(m), Expect({{0, {0xEB, 0x03}}, {4, {0x5A, 0x04}}, {8, {2}}}));

    EncodeChat(m, 1, 2, 3, "hi");
    // The arguments 1, 2 and 3 land at bytes 4, 12 and 16, and the text starts at byte 20. Byte 8
    // holds the text length plus one, so "hi" gives 3; the 42-byte text in the truncation test
    // gives 43.
    EXPECT_EQ(Of(m), Expect({{0, {0xEC, 0x03}}, {4, {1}}, {8, {3}}, {12, {2}}, {16, {3}}, {20, {'h', 'i'}}}));
    EXPECT_EQ(ChatText(m), "hi");

    // Settings: venue, role, rule set, base, per tai, minimum tai, dealer.
    MatchSettings s;
    s.venue = 6;
    s.role = 12;
    s.ruleSet = 1;
    s.basePoints = 1000;
    s.pointsPerTai = 500;
    s.minimumTai = 2;
    s.dealer = 3;
    uint8_t payload[kSettingsBytes];
    EncodeSettings(s, payload);
    // The payload is copied from byte 24 on. Bytes 8, 12 and 16 take the arguments 1, 1 and 2, and
    // byte 4 stays zero for kActSettings. The role and rule set share the word at 28, base 1000
    // becomes E8 03, and per tai 500 becomes F4 01.
    EncodeAction(m, kActSettings, 1, 1, 2, payload, sizeof payload);
    EXPECT_EQ(Of(m), Expect({{0, {0xEE, 0x03}},
                             {8, {1}},
                             {12, {1}},
                             {16, {2}},
                             {24, {6}},
                             {28, {12, 1}},
                             {32, {0xE8, 0x03}},
                             {36, {0xF4, 0x01}},
                             {40, {2}},
                             {44, {3}}}));
    // DecodeSettings takes a pointer to the payload at byte 24, not to the start of the message.
    const MatchSettings back = DecodeSettings(m + 24);
    EXPECT_EQ(back.venue, 6);
    EXPECT_EQ(back.role, 12);
    EXPECT_EQ(back.basePoints, 1000);
    EXPECT_EQ(back.pointsPerTai, 500);
    EXPECT_EQ(back.minimumTai, 2);
    EXPECT_EQ(back.dealer, 3);
}

TEST(MatchCodec, ActionTypesPutTheirArgumentAndPayloadWhereReceiversReadThem) {
    struct Case {
        int32_t type, argument;
        std::vector<uint8_t> payload;
        std::vector<uint8_t> expected;
    };
    // Builds the message each action should produce: the shared header, the type's low byte at 4,
    // the argument as a 32-bit value at 12, and the payload runs offset from byte 24.
    auto action = [](int32_t type, int32_t arg, std::initializer_list<Bytes> payloadRuns) {
        std::vector<uint8_t> m = Expect({{0, {0xEE, 0x03}}, {8, {1}}, {16, {7}}});
        m[4] = static_cast<uint8_t>(type);
        PutI32(m.data() + 12, arg);
        for (const Bytes &r : payloadRuns)
            std::memcpy(m.data() + 24 + r.offset, r.bytes.data(), r.bytes.size());
        return m;
    };
    // The expected type bytes are the values the receivers read for each kAct constant. Trailing
    // zero payload bytes, as in the win and kong cases, match the zeros already in place.
    const std::vector<Case> cases = {
        {kActAck, 14, {2}, action(2, 14, {{0, {2}}})},
        {kActDice, 3, {6, 1, 4}, action(3, 3, {{0, {6, 1, 4}}})},
        {kActDraw, 0x21, {}, action(13, 0x21, {})},
        {kActDiscard, 0, {3, 16}, action(16, 0, {{0, {3, 16}}})},
        {kActWin, 1, {0x35, 0x00}, action(17, 1, {{0, {0x35}}})},
        {kActKongSelf, 2, {0x12, 0x00}, action(18, 2, {{0, {0x12}}})},
        {kActClaim, 0, {1, 4, 2}, action(19, 0, {{0, {1, 4, 2}}})},
        {kActResolved, 0, {5, 3}, action(20, 0, {{0, {5, 3}}})},
        {kActReady, 0, {2}, action(21, 0, {{0, {2}}})},
        {kActReadyRequest, 1, {}, action(22, 1, {})},
    };
    for (const Case &c : cases) {
        Message m;
        EncodeAction(m, c.type, 1, c.argument, 7, c.payload.data(), c.payload.size());
        EXPECT_EQ(Of(m), c.expected) << "type " << c.type;
    }
    // A hand block: 17 16-bit tiles from byte 24, empty slots 0xFFFF.
    uint8_t block[kHandBlockBytes];
    // Slots 0 to 15 hold i % 9, and slot 16 holds the empty marker 0xFFFF, which shows as two 0xFF
    // bytes.
    for (int i = 0; i < 17; ++i)
        PutU16(block + 2 * i, i < 16 ? static_cast<uint16_t>(i % 9) : 0xFFFF);
    Message m;
    EncodeAction(m, kActHandA + 2, 1, 2, 7, block, sizeof block);
    EXPECT_EQ(m[24 + 2 * 5], 5);
    EXPECT_EQ(m[24 + 2 * 16], 0xFF);
    EXPECT_EQ(m[24 + 2 * 16 + 1], 0xFF);
    // The 17 two-byte slots fill bytes 24 to 57, so byte 58 is the first byte past the block and
    // must stay zero.
    EXPECT_EQ(m[58], 0);
}

// A full 42-byte text carries no NUL and the length never points past the field; a cut never splits a
// Big5 character; a name keeps 19 bytes and its NUL.
TEST(MatchCodec, TextsAreCutToTheirFields) {
    Message m;
    const std::string long60(60, 'x');
    EncodeChat(m, 1, 1, 0, long60.c_str());
    // A 60-byte text keeps only 42 bytes, so the length field reads 42 + 1 = 43. Byte 62, just
    // past the text at 20 + 42, stays zero.
    EXPECT_EQ(GetI32(m + 8), 43);
    EXPECT_EQ(ChatText(m), std::string(42, 'x'));
    EXPECT_EQ(m[62], 0);
    // A lead byte at index 41 would need its trail byte at index 42, which falls outside the
    // field, so the whole character is dropped and 41 bytes remain.
    std::string big5 = std::string(41, 'a') + "\xA4\xA4"; // a double-byte character would straddle byte 42
    EncodeChat(m, 1, 1, 0, big5.c_str());
    EXPECT_EQ(ChatText(m), std::string(41, 'a'));
    EncodeJoin(m, 1, 0, long60.c_str(), 1);
    EXPECT_EQ(DecodeJoin(m).name, std::string(19, 'x'));
    // The name field runs from byte 12 to byte 31, so 19 characters fit and byte 31 holds the
    // terminator.
    EXPECT_EQ(m[31], 0);
    // A received chat whose length field lies: the text is still read within its field.
    EncodeChat(m, 1, 1, 0, long60.c_str());
    // ChatText is clamped to the 42-byte field, whatever the length field says.
    PutI32(m + 8, 100000);
    EXPECT_EQ(ChatText(m).size(), 42u);
}

TEST(MatchCodec, ReceivedFieldsOutOfRangeAreRefused) {
    struct Case {
        const char *what;
        int32_t code, type, argument;
        std::vector<uint8_t> payload;
        bool valid;
    };
    // Payload offsets are venue at 0, role at 4, rule set at 5 and dealer at 20; with() changes
    // one of these bytes from a valid base.
    const uint8_t goodSettings[24] = {4, 0, 0, 0, 9, 1};
    const std::vector<uint8_t> settings(goodSettings, goodSettings + 24);
    auto with = [&](int offset, uint8_t v) {
        std::vector<uint8_t> p = settings;
        p[offset] = v;
        return p;
    };
    // The player count passed in is 3, so seats 0 to 2 are valid. The cases accept a type that is
    // never sent and an unknown message code, and refuse only out-of-range fields.
    const std::vector<Case> cases = {
        {"settings ok", kCodeAction, kActSettings, 1, settings, true},
        {"settings seat past the players", kCodeAction, kActSettings, 3, settings, false},
        {"settings negative seat", kCodeAction, kActSettings, -1, settings, false},
        {"role 14", kCodeAction, kActSettings, 0, with(4, 14), false},
        {"rule set 2", kCodeAction, kActSettings, 0, with(5, 2), false},
        {"dealer 4", kCodeAction, kActSettings, 0, with(20, 4), false},
        {"ack ok", kCodeAction, kActAck, 29, {3}, true},
        {"ack point 30", kCodeAction, kActAck, 30, {0}, false},
        {"ack seat 4", kCodeAction, kActAck, 1, {4}, false},
        {"dice ok", kCodeAction, kActDice, 2, {1, 6}, true},
        {"dice count 40", kCodeAction, kActDice, 40, {1, 1, 1, 1}, false},
        {"dice count 0", kCodeAction, kActDice, 0, {}, false},
        {"die face 7", kCodeAction, kActDice, 3, {1, 7, 1}, false},
        {"draw ok", kCodeAction, kActDraw, 0x36, {}, true},
        {"draw flower", kCodeAction, kActDraw, 0x47, {}, true},
        {"draw 0x7777", kCodeAction, kActDraw, 0x7777, {}, false},
        {"draw empty", kCodeAction, kActDraw, 0xFFFF, {}, false},
        {"draw high bits", kCodeAction, kActDraw, 0x10021, {}, false},
        {"discard slot 17", kCodeAction, kActDiscard, 0, {1, 17}, false},
        {"discard seat 5", kCodeAction, kActDiscard, 0, {5, 3}, false},
        {"win seat 4", kCodeAction, kActWin, 4, {0x01, 0}, false},
        {"kong of a flower", kCodeAction, kActKongSelf, 1, {0x40, 0}, false},
        {"claim kind 3", kCodeAction, kActClaim, 0, {1, 3, 0}, false},
        {"claim mask 8", kCodeAction, kActClaim, 0, {1, 4, 8}, false},
        {"claim ok", kCodeAction, kActClaim, 0, {1, 4, 2}, true},
        {"resolution none", kCodeAction, kActResolved, 0, {0, 0xFF}, true},
        {"resolution seat 9", kCodeAction, kActResolved, 0, {5, 9}, false},
        {"resolution kind 7", kCodeAction, kActResolved, 0, {7, 1}, false},
        {"ready seat 4", kCodeAction, kActReady, 0, {4}, false},
        {"ready request seat 3 of 3", kCodeAction, kActReadyRequest, 3, {}, false},
        {"hand block for another seat", kCodeAction, 5, 2, {}, false},
        {"hand block arg 9", kCodeAction, 4, 9, {}, false},
        {"never-sent type", kCodeAction, 12, 99, {}, true},
        {"unknown code", 4242, 0, 0, {}, true},
        {"left seat 3 of 3", kCodeStatus, kStatusLeft, 3, {}, false},
    };
    for (const Case &c : cases) {
        Message m;
        // Every case is built as an action, then its code is overwritten at byte 0. Status cases
        // are encoded again through EncodeStatus, with the case's type as the status and its
        // argument as the seat.
        EncodeAction(m, c.type, 1, c.argument, 1, c.payload.data(), c.payload.size());
        PutI32(m, c.code);
        if (c.code == kCodeStatus) EncodeStatus(m, c.type, c.argument);
        // ValidateReceived returns nullptr when the message is accepted and a non-null reason when
        // it refuses one.
        EXPECT_EQ(ValidateReceived(m, 3) == nullptr, c.valid) << c.what;
    }
    // Hand blocks: tiles checked, and at most four copies of a kind.
    uint8_t block[kHandBlockBytes];
    for (int i = 0; i < 17; ++i)
        PutU16(block + 2 * i, 0xFFFF);
    Message m;
    EncodeAction(m, kActHandB, 1, 0, 1, block, sizeof block);
    EXPECT_EQ(ValidateReceived(m, 2), nullptr);
    // Five copies of tile 0x03 exceed the limit of four of a kind.
    for (int i = 0; i < 5; ++i)
        PutU16(m + 24 + 2 * i, 0x03);
    EXPECT_NE(ValidateReceived(m, 2), nullptr);
    // Slot 0 now holds an invalid tile and only four copies of 0x03 remain, so this refusal comes
    // from the tile check alone.
    PutU16(m + 24, 0x7777);
    EXPECT_NE(ValidateReceived(m, 2), nullptr);
}

// Partial and coalesced reads: whole messages come out in order, a fragment waits for its rest.
TEST(MatchCodec, TheFramerSplitsAStreamIntoWholeMessages) {
    // Each 64-byte message is filled with its index plus one, so its first and last bytes identify
    // it and show that it arrived whole.
    std::vector<uint8_t> stream(5 * kMessageSize);
    for (size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<uint8_t>(i / kMessageSize + 1);
    // The chunk sizes fall below, on and across the message boundary, and 320 delivers the whole
    // stream in one append.
    for (size_t chunk : {1u, 7u, 63u, 64u, 65u, 200u, 320u}) {
        Framer f;
        std::vector<int> seen;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            // The last chunk is shortened with min so that it never reads past the end of the
            // stream.
            f.Append(stream.data() + at, std::min(chunk, stream.size() - at));
            // Every whole message is drained after each append, so several messages coalesced into
            // one read all come out in order.
            while (f.Whole() > 0) {
                seen.push_back(f.Front()[0]);
                EXPECT_EQ(f.Front()[63], f.Front()[0]);
                f.Pop();
            }
        }
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5})) << "chunk " << chunk;
        EXPECT_EQ(f.Buffered(), 0u);
    }
    // A full buffer takes nothing more until messages are handled.
    Framer f;
    std::vector<uint8_t> big(Framer::kCapacity + 100, 9);
    // Append returns the number of bytes it accepted, which stops at kCapacity when more is
    // offered.
    EXPECT_EQ(f.Append(big.data(), big.size()), Framer::kCapacity);
    EXPECT_EQ(f.Free(), 0u);
    f.Pop();
    // Popping one message frees exactly one message's worth of space.
    EXPECT_EQ(f.Free(), static_cast<size_t>(kMessageSize));
}
