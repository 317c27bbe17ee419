// The Taiwan and Hong Kong pattern tables: names in UTF-8 here, turned into 8-byte blank-padded Big5 once.
#include "mahjong/core/pattern_tables.h"

#include <cstring>

#include "platform/text/big5.h"

namespace {

// One pattern row as written below, before Table converts its UTF-8 name into the fixed Big5 field
// of a PatternRow.
struct SourceRow {
    int row; // the row's name in its enum, checked against its place below
    const char *name;
    uint8_t tai;
};

// Each row must sit at the index equal to its enum value, which is checked at compile time below;
// with fewer rows than kPatternRowsTw the missing ones are zero-filled, so their row 0 fails the
// check at any index above 0.
constexpr SourceRow kTaiwan[kPatternRowsTw] = {
    {kTwDealer, "莊家", 1},
    {kTwSelfDrawn, "自摸", 1},
    {kTwConcealed, "門清", 1},
    {kTwConcealedSelfDrawn, "門清自摸", 3},
    {kTwRoundWind, "圈風", 1},
    {kTwSeatWind, "門風", 1},
    {kTwOwnFlowers, "花牌", 1},
    {kTwFourFlowers, "梅蘭竹菊", 2},
    {kTwFourSeasons, "春夏秋冬", 2},
    {kTwEightFlowers, "八仙過海", 8},
    {kTwSevenFlowersRobOne, "七搶一", 8},
    {kTwWhiteDragon, "白板", 1},
    {kTwGreenDragon, "青發", 1},
    {kTwRedDragon, "紅中", 1},
    {kTwLittleThreeDragons, "小三元", 4},
    {kTwBigThreeDragons, "大三元", 8},
    {kTwLastTile, "海底撈月", 1},
    {kTwKongReplacement, "槓上開花", 1},
    {kTwAllChows, "平胡", 2},
    {kTwThreeConcealedPongs, "三暗刻", 2},
    {kTwFourConcealedPongs, "四暗刻", 5},
    {kTwFiveConcealedPongs, "五暗刻", 8},
    {kTwAllPongs, "碰碰胡", 4},
    {kTwAllMelded, "全求", 2},
    {kTwOneSuit, "清一色", 8},
    {kTwOneSuitWithHonours, "混一色", 4},
    {kTwFourKongs, "四槓", 8},
    {kTwLittleFourWinds, "小四喜", 8},
    {kTwBigFourWinds, "大四喜", 16},
    {kTwHeavenlyWin, "天胡", 24},
    {kTwEarthlyWin, "地胡", 16},
    {kTwHeavenlyReady, "天聽", 8},
    {kTwEarthlyReady, "地聽", 4},
    {kTwSingleWait, "獨聽", 1},
    {kTwReady, "立直", 0},
    {kTwChickenHand, "屁胡", 0},
};

// The same rule holds here: moving a row, or inserting one without moving the enum, breaks the
// build rather than shifting every later lookup.
constexpr SourceRow kHongKong[kPatternRowsHk] = {
    {kHkRoundWind, "圈風", 1},
    {kHkSeatWind, "門風", 1},
    {kHkAllChows, "平胡", 1},
    {kHkConcealedSelfDrawn, "門清自摸", 3},
    {kHkWhiteDragon, "白板", 1},
    {kHkGreenDragon, "青發", 1},
    {kHkRedDragon, "紅中", 1},
    {kHkLittleThreeDragons, "小三元", 5},
    {kHkBigThreeDragons, "大三元", 10},
    {kHkLastTile, "海底撈月", 1},
    {kHkKongReplacement, "槓上開花", 1},
    {kHkThreeConcealedPongs, "三暗刻", 2},
    {kHkFourConcealedPongs, "四暗刻", 30},
    {kHkAllPongs, "對對胡", 3},
    {kHkFourExposedPongs, "清四碰", 1},
    {kHkSingleWait, "獨聽", 1},
    {kHkAllMelded, "全求", 3},
    {kHkAllMeldedSelfDrawn, "半求", 2},
    {kHkOneSuit, "清一色", 10},
    {kHkOneSuitWithHonours, "湊一色", 3},
    {kHkTwoSuits, "缺門", 1},
    {kHkAllFiveGroups, "五門齊", 5},
    {kHkStraight, "一條龍", 3},
    {kHkTwoKongs, "二槓", 1},
    {kHkThreeKongs, "三槓", 10},
    {kHkFourKongs, "四槓", 40},
    {kHkLittleFourWinds, "小四喜", 20},
    {kHkBigFourWinds, "大四喜", 40},
    {kHkHeavenlyWin, "天胡", 20},
    {kHkEarthlyWin, "地胡", 10},
    {kHkPairOf258, "將", 1},
    {kHkAllSimples, "短么", 1},
    {kHkAllOrphans, "全么", 10},
    {kHkNoFives, "缺五", 1},
    {kHkIdenticalChows, "般高", 1},
    {kHkTwoIdenticalChowPairs, "雙龍抱", 10},
    {kHkSameChowThreeSuits, "三相逢", 3},
    {kHkOldAndYoung, "老少", 1},
    {kHkFourInPongAndChow, "四歸一", 1},
    {kHkFourInPairAndChows, "四歸二", 2},
    {kHkTerminalOrHonourInEverySet, "渾帶么", 2},
    {kHkTerminalInEverySet, "清么", 3},
    {kHkAllOutside, "全帶", 10},
    {kHkAllPongsOf258, "全將碰", 20},
    {kHkThreeNumbers, "三數", 10},
    {kHkTwoNumbers, "二數", 20},
    {kHkClosedFive, "卡五", 1},
    {kHkSevenPairs, "七對子", 7},
    {kHkThirteenOrphans, "十三么", 40},
    {kHkThreeConsecutivePongs, "三連刻", 2},
    {kHkFourConsecutivePongs, "四連刻", 40},
    {kHkThreeColourPongs, "三色同刻", 2},
    {kHkAllHonours, "字一色", 40},
    {kHkAllGreen, "綠一色", 40},
    {kHkTerminalsAndHonours, "混老頭", 2},
    {kHkAllTerminals, "清老頭", 40},
    {kHkNineGates, "九連寶燈", 40},
    {kHkConcealed, "門清", 1},
    {kHkSelfDrawn, "自摸", 1},
    {kHkReady, "立直", 1},
    {kHkHeavenlyReady, "天聽", 8},
    {kHkEarthlyReady, "地聽", 4},
    {kHkChickenHand, "屁胡", 0},
};

// Stops at the first row whose enum value differs from its index; being constexpr, it runs inside
// static_assert and costs nothing at run time.
template <int N> constexpr bool RowsInPlace(const SourceRow (&rows)[N]) {
    for (int i = 0; i < N; ++i)
        if (rows[i].row != i) return false;
    return true;
}
static_assert(RowsInPlace(kTaiwan), "every Taiwan row sits at its enum value");
static_assert(RowsInPlace(kHongKong), "every Hong Kong row sits at its enum value");

// Built once per rule set by the function-local statics below; each name field gets eight bytes of
// text and a terminator at index 8.
template <int N> struct Table {
    PatternRow rows[N];
    explicit Table(const SourceRow (&source)[N]) {
        for (int i = 0; i < N; ++i) {
            const char *big5 = mjtext::Big5(source[i].name);
            // Blank-filled first so a short name ends in spaces rather than leftover bytes: a
            // 6-byte Big5 name gives its 6 bytes, two spaces and the terminator.
            std::memset(rows[i].name, ' ', 8);
            rows[i].name[8] = '\0';
            const size_t len = std::strlen(big5);
            // Longer names are cut at eight bytes, so a 10-byte name keeps its first 8; the
            // terminator written above stays in place.
            std::memcpy(rows[i].name, big5, len < 8 ? len : 8);
            rows[i].tai = source[i].tai;
        }
    }
};

} // namespace

// The rows are indexed by their enum values; the table is built on the first call only and lives
// to program exit, so the returned pointer may be kept.
const PatternRow *PatternTableTw() {
    static const Table<kPatternRowsTw> table(kTaiwan);
    return table.rows;
}

// Built separately from the Taiwan table, on its own first call.
const PatternRow *PatternTableHk() {
    static const Table<kPatternRowsHk> table(kHongKong);
    return table.rows;
}
