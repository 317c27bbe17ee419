// The two pattern tables and the names of their rows. A row's index is its place in its table and its flag
// in PatternFlags; code names a row only through the enums below, never by its number. Each name carries
// its row number, the one docs/rules.md gives, so a row named there can be found here and in the checks.
#pragma once

#include <cstdint>

struct PatternRow {
    char name[9]; // 8 bytes of Big5 text padded with blanks, then a NUL for convenience
    uint8_t tai;
};

// Taiwan rows (16-tile rules).
enum PatternTw : int {
    kTwDealer = 0,               // 莊家: flag = continuation count + 1
    kTwSelfDrawn = 1,            // 自摸
    kTwConcealed = 2,            // 門清: no meld but concealed kongs
    kTwConcealedSelfDrawn = 3,   // 門清自摸: takes the place of the two rows above
    kTwRoundWind = 4,            // 圈風: flag = round + 1
    kTwSeatWind = 5,             // 門風: flag = seat wind + 1
    kTwOwnFlowers = 6,           // 花牌: flag = flowers of the seat's own wind
    kTwFourFlowers = 7,          // 梅蘭竹菊: plum, orchid, bamboo and chrysanthemum
    kTwFourSeasons = 8,          // 春夏秋冬: spring, summer, autumn and winter
    kTwEightFlowers = 9,         // 八仙過海 (no check sets it)
    kTwSevenFlowersRobOne = 10,  // 七搶一 (no check sets it)
    kTwWhiteDragon = 11,         // 白板
    kTwGreenDragon = 12,         // 青發
    kTwRedDragon = 13,           // 紅中
    kTwLittleThreeDragons = 14,  // 小三元
    kTwBigThreeDragons = 15,     // 大三元
    kTwLastTile = 16,            // 海底撈月
    kTwKongReplacement = 17,     // 槓上開花
    kTwAllChows = 18,            // 平胡
    kTwThreeConcealedPongs = 19, // 三暗刻
    kTwFourConcealedPongs = 20,  // 四暗刻
    kTwFiveConcealedPongs = 21,  // 五暗刻
    kTwAllPongs = 22,            // 碰碰胡
    kTwAllMelded = 23,           // 全求
    kTwOneSuit = 24,             // 清一色
    kTwOneSuitWithHonours = 25,  // 混一色
    kTwFourKongs = 26,           // 四槓
    kTwLittleFourWinds = 27,     // 小四喜
    kTwBigFourWinds = 28,        // 大四喜
    kTwHeavenlyWin = 29,         // 天胡
    kTwEarthlyWin = 30,          // 地胡
    kTwHeavenlyReady = 31,       // 天聽
    kTwEarthlyReady = 32,        // 地聽
    kTwSingleWait = 33,          // 獨聽
    kTwReady = 34,               // 立直 (no check sets it)
    kTwChickenHand = 35,         // 屁胡: the result panel's row for a hand of no pattern
};

// Hong Kong rows (13-tile rules).
enum PatternHk : int {
    kHkRoundWind = 0,                   // 圈風: flag = round + 1
    kHkSeatWind = 1,                    // 門風: flag = seat wind + 1
    kHkAllChows = 2,                    // 平胡
    kHkConcealedSelfDrawn = 3,          // 門清自摸: takes the place of 門清 and 自摸
    kHkWhiteDragon = 4,                 // 白板
    kHkGreenDragon = 5,                 // 青發
    kHkRedDragon = 6,                   // 紅中
    kHkLittleThreeDragons = 7,          // 小三元
    kHkBigThreeDragons = 8,             // 大三元
    kHkLastTile = 9,                    // 海底撈月
    kHkKongReplacement = 10,            // 槓上開花
    kHkThreeConcealedPongs = 11,        // 三暗刻
    kHkFourConcealedPongs = 12,         // 四暗刻
    kHkAllPongs = 13,                   // 對對胡
    kHkFourExposedPongs = 14,           // 清四碰
    kHkSingleWait = 15,                 // 獨聽
    kHkAllMelded = 16,                  // 全求: four melds, won on a discard
    kHkAllMeldedSelfDrawn = 17,         // 半求: four melds, self-drawn
    kHkOneSuit = 18,                    // 清一色
    kHkOneSuitWithHonours = 19,         // 湊一色
    kHkTwoSuits = 20,                   // 缺門: two suits and no honours
    kHkAllFiveGroups = 21,              // 五門齊: three suits, winds and dragons
    kHkStraight = 22,                   // 一條龍: 1-2-3, 4-5-6, 7-8-9 of one suit
    kHkTwoKongs = 23,                   // 二槓
    kHkThreeKongs = 24,                 // 三槓
    kHkFourKongs = 25,                  // 四槓
    kHkLittleFourWinds = 26,            // 小四喜
    kHkBigFourWinds = 27,               // 大四喜
    kHkHeavenlyWin = 28,                // 天胡
    kHkEarthlyWin = 29,                 // 地胡
    kHkPairOf258 = 30,                  // 將: a pair of 2s, 5s or 8s
    kHkAllSimples = 31,                 // 短么: no terminal, no honour
    kHkAllOrphans = 32,                 // 全么 (no check sets it)
    kHkNoFives = 33,                    // 缺五
    kHkIdenticalChows = 34,             // 般高: one pair of identical chows
    kHkTwoIdenticalChowPairs = 35,      // 雙龍抱
    kHkSameChowThreeSuits = 36,         // 三相逢
    kHkOldAndYoung = 37,                // 老少: 1-2-3 and 7-8-9, or 1s and 9s pongs, of one suit
    kHkFourInPongAndChow = 38,          // 四歸一: a kind held four times, as a pong and in a chow
    kHkFourInPairAndChows = 39,         // 四歸二: a kind held four times, as the pair and in two chows
    kHkTerminalOrHonourInEverySet = 40, // 渾帶么
    kHkTerminalInEverySet = 41,         // 清么
    kHkAllOutside = 42,                 // 全帶 (no check sets it)
    kHkAllPongsOf258 = 43,              // 全將碰
    kHkThreeNumbers = 44,               // 三數
    kHkTwoNumbers = 45,                 // 二數
    kHkClosedFive = 46,                 // 卡五: won on the 5 in the middle of 4-5-6
    kHkSevenPairs = 47,                 // 七對子
    kHkThirteenOrphans = 48,            // 十三么
    kHkThreeConsecutivePongs = 49,      // 三連刻
    kHkFourConsecutivePongs = 50,       // 四連刻
    kHkThreeColourPongs = 51,           // 三色同刻
    kHkAllHonours = 52,                 // 字一色
    kHkAllGreen = 53,                   // 綠一色
    kHkTerminalsAndHonours = 54,        // 混老頭
    kHkAllTerminals = 55,               // 清老頭
    kHkNineGates = 56,                  // 九連寶燈
    kHkConcealed = 57,                  // 門清
    kHkSelfDrawn = 58,                  // 自摸
    kHkReady = 59,                      // 立直: declared ready with a concealed hand
    kHkHeavenlyReady = 60,              // 天聽
    kHkEarthlyReady = 61,               // 地聽
    kHkChickenHand = 62,                // 屁胡: the result panel's row for a hand of no pattern
};

constexpr int kPatternRowsTw = kTwChickenHand + 1;
constexpr int kPatternRowsHk = kHkChickenHand + 1;
static_assert(kPatternRowsTw == 36 && kPatternRowsHk == 63, "the tables' sizes");

// The tables themselves (rows converted to Big5 on first use).
const PatternRow *PatternTableTw();
const PatternRow *PatternTableHk();
