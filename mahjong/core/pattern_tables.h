// The two pattern tables and the names of their rows. A row's index is its place in its table and its flag
// in PatternFlags; code names a row only through the enums below, never by its number.
#pragma once

#include <cstdint>

struct PatternRow {
    char name[9]; // 8 bytes of Big5 text padded with blanks, then a NUL for convenience
    uint8_t tai;
};

// Taiwan rows (16-tile rules).
enum PatternTw : int {
    kTwDealer,              // 莊家: flag = continuation count + 1
    kTwSelfDrawn,           // 自摸
    kTwConcealed,           // 門清: no meld but concealed kongs
    kTwConcealedSelfDrawn,  // 門清自摸: takes the place of the two rows above
    kTwRoundWind,           // 圈風: flag = round + 1
    kTwSeatWind,            // 門風: flag = seat wind + 1
    kTwOwnFlowers,          // 花牌: flag = flowers of the seat's own wind
    kTwFourFlowers,         // 梅蘭竹菊: plum, orchid, bamboo and chrysanthemum
    kTwFourSeasons,         // 春夏秋冬: spring, summer, autumn and winter
    kTwEightFlowers,        // 八仙過海 (no check sets it)
    kTwSevenFlowersRobOne,  // 七搶一 (no check sets it)
    kTwWhiteDragon,         // 白板
    kTwGreenDragon,         // 青發
    kTwRedDragon,           // 紅中
    kTwLittleThreeDragons,  // 小三元
    kTwBigThreeDragons,     // 大三元
    kTwLastTile,            // 海底撈月
    kTwKongReplacement,     // 槓上開花
    kTwAllChows,            // 平胡
    kTwThreeConcealedPongs, // 三暗刻
    kTwFourConcealedPongs,  // 四暗刻
    kTwFiveConcealedPongs,  // 五暗刻
    kTwAllPongs,            // 碰碰胡
    kTwAllMelded,           // 全求
    kTwOneSuit,             // 清一色
    kTwOneSuitWithHonours,  // 混一色
    kTwFourKongs,           // 四槓
    kTwLittleFourWinds,     // 小四喜
    kTwBigFourWinds,        // 大四喜
    kTwHeavenlyWin,         // 天胡
    kTwEarthlyWin,          // 地胡
    kTwHeavenlyReady,       // 天聽
    kTwEarthlyReady,        // 地聽
    kTwSingleWait,          // 獨聽
    kTwReady,               // 立直 (no check sets it)
    kTwChickenHand,         // 屁胡: the result panel's row for a hand of no pattern
};

// Hong Kong rows (13-tile rules).
enum PatternHk : int {
    kHkRoundWind,                  // 圈風: flag = round + 1
    kHkSeatWind,                   // 門風: flag = seat wind + 1
    kHkAllChows,                   // 平胡
    kHkConcealedSelfDrawn,         // 門清自摸: takes the place of 門清 and 自摸
    kHkWhiteDragon,                // 白板
    kHkGreenDragon,                // 青發
    kHkRedDragon,                  // 紅中
    kHkLittleThreeDragons,         // 小三元
    kHkBigThreeDragons,            // 大三元
    kHkLastTile,                   // 海底撈月
    kHkKongReplacement,            // 槓上開花
    kHkThreeConcealedPongs,        // 三暗刻
    kHkFourConcealedPongs,         // 四暗刻
    kHkAllPongs,                   // 對對胡
    kHkFourExposedPongs,           // 清四碰
    kHkSingleWait,                 // 獨聽
    kHkAllMelded,                  // 全求: four melds, won on a discard
    kHkAllMeldedSelfDrawn,         // 半求: four melds, self-drawn
    kHkOneSuit,                    // 清一色
    kHkOneSuitWithHonours,         // 湊一色
    kHkTwoSuits,                   // 缺門: two suits and no honours
    kHkAllFiveGroups,              // 五門齊: three suits, winds and dragons
    kHkStraight,                   // 一條龍: 1-2-3, 4-5-6, 7-8-9 of one suit
    kHkTwoKongs,                   // 二槓
    kHkThreeKongs,                 // 三槓
    kHkFourKongs,                  // 四槓
    kHkLittleFourWinds,            // 小四喜
    kHkBigFourWinds,               // 大四喜
    kHkHeavenlyWin,                // 天胡
    kHkEarthlyWin,                 // 地胡
    kHkPairOf258,                  // 將: a pair of 2s, 5s or 8s
    kHkAllSimples,                 // 短么: no terminal, no honour
    kHkAllOrphans,                 // 全么 (no check sets it)
    kHkNoFives,                    // 缺五
    kHkIdenticalChows,             // 般高: one pair of identical chows
    kHkTwoIdenticalChowPairs,      // 雙龍抱
    kHkSameChowThreeSuits,         // 三相逢
    kHkOldAndYoung,                // 老少: 1-2-3 and 7-8-9, or 1s and 9s pongs, of one suit
    kHkFourInPongAndChow,          // 四歸一: a kind held four times, as a pong and in a chow
    kHkFourInPairAndChows,         // 四歸二: a kind held four times, as the pair and in two chows
    kHkTerminalOrHonourInEverySet, // 渾帶么
    kHkTerminalInEverySet,         // 清么
    kHkAllOutside,                 // 全帶 (no check sets it)
    kHkAllPongsOf258,              // 全將碰
    kHkThreeNumbers,               // 三數
    kHkTwoNumbers,                 // 二數
    kHkClosedFive,                 // 卡五: won on the 5 in the middle of 4-5-6
    kHkSevenPairs,                 // 七對子
    kHkThirteenOrphans,            // 十三么
    kHkThreeConsecutivePongs,      // 三連刻
    kHkFourConsecutivePongs,       // 四連刻
    kHkThreeColourPongs,           // 三色同刻
    kHkAllHonours,                 // 字一色
    kHkAllGreen,                   // 綠一色
    kHkTerminalsAndHonours,        // 混老頭
    kHkAllTerminals,               // 清老頭
    kHkNineGates,                  // 九連寶燈
    kHkConcealed,                  // 門清
    kHkSelfDrawn,                  // 自摸
    kHkReady,                      // 立直: declared ready with a concealed hand
    kHkHeavenlyReady,              // 天聽
    kHkEarthlyReady,               // 地聽
    kHkChickenHand,                // 屁胡: the result panel's row for a hand of no pattern
};

constexpr int kPatternRowsTw = kTwChickenHand + 1;
constexpr int kPatternRowsHk = kHkChickenHand + 1;

// The tables themselves (rows converted to Big5 on first use).
const PatternRow *PatternTableTw();
const PatternRow *PatternTableHk();
