// The fourteen characters who sit at the table, and the role table that ties each of them to their
// files: the large portraits, the picture file and the voice archive of every role-picture variant,
// the expression lists and the voice lists of the game's event types. The data set generator draws
// and speaks the files from this table and the seat panels read it, so the two always agree.
//
// Reading the table:
// - A row has 72 entries: 0 the top side's large portrait file, 1 the left side's x shift, 2-22 the top
//   side's expression lists of event types 0-20, 23 the right and left sides' large portrait file,
//   24-44 their expression lists, 45-47 the picture file of variants 0-2, 48-68 the voice lists of
//   event types 0-20, 69-71 the voice archive of variants 0-2. Files are named without folder or
//   extension ("%srole\%s.rom").
// - Expression numbers are action numbers of the large portrait file (role::kExpression* in
//   resources/layout.h); every one of those actions is a short finite animation.
// - Voice numbers count from the start of the voice archive (the seat's voice base): 0-33 call the tile
//   kinds, the event voices follow (role::kVoice* in resources/layout.h).
// - Rows: role 0 takes row 0 under variants 0 and 1 and row 2 (the story's costume) under variant 2,
//   role 1 row 1, role r = 2-13 row r + 1.
#pragma once

#include <cstdint>

#include "resources/layout.h"
#include "resources/role_count.h"

namespace roles {

constexpr int kRows = 15;
constexpr int kRowEntries = 72;
constexpr int kEventTypes = 21;
constexpr int kVariants = 3;
constexpr int kListMax = 10;

// The role names (UTF-8; shown as the name pictures of common action 14, picture = role). Invented.
constexpr const char *kRoleNames[kRoleCount] = {"雲兒", "阿虎",   "柳青青", "老周",   "金寶", "白玉蘭", "大熊",
                                                "小桃", "胡博士", "秋月",   "阿土伯", "翠姨", "石頭",   "夜鶯"};

// A list: a count, then that many expression or voice numbers.
struct RoleList {
    uint8_t count;
    uint8_t number[kListMax];
};

struct RoleRow {
    const char *topPortrait;               // entry 0
    int leftShift;                         // entry 1
    RoleList topExpressions[kEventTypes];  // entries 2-22
    const char *sidePortrait;              // entry 23
    RoleList sideExpressions[kEventTypes]; // entries 24-44
    const char *pictureFile[kVariants];    // entries 45-47
    RoleList voices[kEventTypes];          // entries 48-68
    const char *voiceArchive[kVariants];   // entries 69-71
};

// The row of a role under a role-picture variant; rows outside the table fall back to row 0.
constexpr int RoleRowOf(int role, int variant) {
    if (role < 0 || role >= kRoleCount) return 0;
    if (role == 0) return variant == 2 ? 2 : 0;
    return role == 1 ? 1 : role + 1;
}

// The role shown by a row (row 2 is role 0 in the story's costume).
constexpr int RoleOfRow(int row) { return row <= 1 ? row : row == 2 ? 0 : row - 1; }

namespace detail {
using namespace layout::role;

// Expressions by event type, the same for the top and the sides: 0 first look, 1 neutral, 2 chow,
// 3 pong, 4 exposed kong, 5 concealed kong, 6 ready, 7 win on a discard, 8 self-drawn win, 9 chowed
// from, 10 ponged from, 11 konged from, 12 dealt into a win, 13 bystander when the local player dealt
// in, 14 idle, 15 ready and idle, 16 discard, 17-19 chow, pong, kong again, 20 bystander of a
// self-drawn win.
constexpr RoleList kExpressions[kEventTypes] = {
    {2, {kExpressionNeutral, kExpressionSmile}},
    {1, {kExpressionNeutral}},
    {2, {kExpressionSmile, kExpressionDetermined}},
    {2, {kExpressionSmile, kExpressionDetermined}},
    {2, {kExpressionLaugh, kExpressionSurprised}},
    {2, {kExpressionLaugh, kExpressionDetermined}},
    {2, {kExpressionDetermined, kExpressionSmile}},
    {2, {kExpressionLaugh, kExpressionSmile}},
    {1, {kExpressionLaugh}},
    {2, {kExpressionAngry, kExpressionSad}},
    {2, {kExpressionAngry, kExpressionSurprised}},
    {2, {kExpressionSurprised, kExpressionAngry}},
    {3, {kExpressionSad, kExpressionSurprised, kExpressionAngry}},
    {2, {kExpressionSmile, kExpressionLaugh}},
    {3, {kExpressionThinking, kExpressionNeutral, kExpressionSmile}},
    {2, {kExpressionDetermined, kExpressionThinking}},
    {2, {kExpressionNeutral, kExpressionThinking}},
    {2, {kExpressionSmile, kExpressionLaugh}},
    {2, {kExpressionLaugh, kExpressionDetermined}},
    {2, {kExpressionLaugh, kExpressionSurprised}},
    {2, {kExpressionSad, kExpressionSurprised}},
};

// Voices by event type. The discard (16) has none of its own: the tile's name is called instead.
constexpr RoleList kVoices[kEventTypes] = {
    {1, {kVoiceGreeting}},
    {0, {}},
    {2, {kVoiceChow, kVoiceChowMine}},
    {2, {kVoicePong, kVoicePongShort}},
    {2, {kVoiceKong, kVoiceKongOpen}},
    {2, {kVoiceKongConcealed, kVoiceKong}},
    {2, {kVoiceReady, kVoiceReadyNow}},
    {2, {kVoiceWin, kVoiceWinMine}},
    {2, {kVoiceSelfDrawn, kVoiceSelfDrawnYes}},
    {1, {kVoiceOuch}},
    {2, {kVoiceNoWay, kVoiceOuch}},
    {1, {kVoiceWow}},
    {2, {kVoiceOhNo, kVoiceOuch}},
    {1, {kVoiceGood}},
    {2, {kVoiceHmm, kVoiceHurry}},
    {1, {kVoiceOneMore}},
    {0, {}},
    {2, {kVoiceChowAgain, kVoiceChow}},
    {2, {kVoicePongAgain, kVoicePong}},
    {2, {kVoiceKongAgain, kVoiceKong}},
    {2, {kVoiceGreat, kVoiceWow}},
};

constexpr RoleRow Row(const char *top, const char *side, const char *pictures, int shift, const char *voiceTw,
                      const char *voiceHk) {
    RoleRow r{};
    r.topPortrait = top;
    r.leftShift = shift;
    r.sidePortrait = side;
    for (int e = 0; e < kEventTypes; ++e) {
        r.topExpressions[e] = kExpressions[e];
        r.sideExpressions[e] = kExpressions[e];
        r.voices[e] = kVoices[e];
    }
    r.pictureFile[0] = r.pictureFile[1] = r.pictureFile[2] = pictures;
    r.voiceArchive[0] = voiceTw;
    r.voiceArchive[1] = voiceHk;
    r.voiceArchive[2] = voiceTw;
    return r;
}
} // namespace detail

// Four voice archives serve every role: Mandarin (variants 0 and 2) and Cantonese (variant 1), each
// in a low and a high voice.
constexpr const char *kVoiceArchives[4] = {"vtw_lo", "vtw_hi", "vhk_lo", "vhk_hi"};

constexpr RoleRow kRoleTable[kRows] = {
    detail::Row("top00", "side00", "pic00", 0, "vtw_hi", "vhk_hi"),
    detail::Row("top01", "side01", "pic01", 0, "vtw_lo", "vhk_lo"),
    detail::Row("top00s", "side00s", "pic00s", 0, "vtw_hi", "vhk_hi"),
    detail::Row("top02", "side02", "pic02", 0, "vtw_hi", "vhk_hi"),
    detail::Row("top03", "side03", "pic03", 4, "vtw_lo", "vhk_lo"),
    detail::Row("top04", "side04", "pic04", 0, "vtw_lo", "vhk_lo"),
    detail::Row("top05", "side05", "pic05", 0, "vtw_hi", "vhk_hi"),
    detail::Row("top06", "side06", "pic06", 8, "vtw_lo", "vhk_lo"),
    detail::Row("top07", "side07", "pic07", 0, "vtw_hi", "vhk_hi"),
    detail::Row("top08", "side08", "pic08", 4, "vtw_lo", "vhk_lo"),
    detail::Row("top09", "side09", "pic09", 0, "vtw_hi", "vhk_hi"),
    detail::Row("top10", "side10", "pic10", 4, "vtw_lo", "vhk_lo"),
    detail::Row("top11", "side11", "pic11", 0, "vtw_hi", "vhk_hi"),
    detail::Row("top12", "side12", "pic12", 8, "vtw_lo", "vhk_lo"),
    detail::Row("top13", "side13", "pic13", 0, "vtw_hi", "vhk_hi"),
};

} // namespace roles
