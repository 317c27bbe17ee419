// The pictures and voices of the scoring patterns on the hand result panel, for the generator and the
// panel alike: which picture of the table group's pattern-name actions and which voice of the rule
// set's voice set shows and says each listed line, and the texts they are made from.
//
// A row's picture is its row number; the combined wind line (round and seat wind the same wind) and the
// Taiwan dealer's continuation lines (n = continuation + 1 from 2 on) follow the rows. A row's voice is
// the pattern-voice base + the row; the extra lines' voices follow in the same order as their pictures.
// The number of tai is said by the voice tai-voice base + n while n is within the number table.
//
// The names are the pattern tables' own (mahjong/core/pattern_tables.cpp); a test keeps them equal.
#pragma once

#include "resources/layout.h"

namespace pattern_art {

constexpr int kRowsTw = 36;
constexpr int kRowsHk = 63;

// Pictures of the Taiwan action (table group action 33).
constexpr int kTwCombinedWind = kRowsTw;       // 圈風門風
constexpr int kTwDealerRunFirst = kRowsTw + 1; // + (n - 2) for n = 2-10: 連莊 n - 1
constexpr int kTwDealerRuns = 9;
constexpr int kPicturesTw = kTwDealerRunFirst + kTwDealerRuns;
// Pictures of the Hong Kong action (table group action 34).
constexpr int kHkCombinedWind = kRowsHk;
constexpr int kPicturesHk = kRowsHk + 1;

// Voices, counted from the voice set's first sound.
constexpr int kTaiVoiceFirst = layout::voice_set::kTaiFirst; // + n tai, n = 0-27
constexpr int kTaiVoices = layout::voice_set::kPatternFirst - layout::voice_set::kTaiFirst;
constexpr int kPatternVoiceFirst = layout::voice_set::kPatternFirst; // + picture number (rows, then extras)
constexpr int kVoicesTw = kPatternVoiceFirst + kPicturesTw;
constexpr int kVoicesHk = kPatternVoiceFirst + kPicturesHk;

constexpr const char *kNamesTw[kRowsTw] = {
    "莊家",     "自摸",   "門清",   "門清自摸", "圈風",   "門風",   "花牌",   "梅蘭竹菊", "春夏秋冬",
    "八仙過海", "七搶一", "白板",   "青發",     "紅中",   "小三元", "大三元", "海底撈月", "槓上開花",
    "平胡",     "三暗刻", "四暗刻", "五暗刻",   "碰碰胡", "全求",   "清一色", "混一色",   "四槓",
    "小四喜",   "大四喜", "天胡",   "地胡",     "天聽",   "地聽",   "獨聽",   "立直",     "屁胡"};

constexpr const char *kNamesHk[kRowsHk] = {
    "圈風",     "門風",     "平胡",     "門清自摸", "白板",   "青發",   "紅中",     "小三元", "大三元",
    "海底撈月", "槓上開花", "三暗刻",   "四暗刻",   "對對胡", "清四碰", "獨聽",     "全求",   "半求",
    "清一色",   "湊一色",   "缺門",     "五門齊",   "一條龍", "二槓",   "三槓",     "四槓",   "小四喜",
    "大四喜",   "天胡",     "地胡",     "將",       "短么",   "全么",   "缺五",     "般高",   "雙龍抱",
    "三相逢",   "老少",     "四歸一",   "四歸二",   "渾帶么", "清么",   "全帶",     "全將碰", "三數",
    "二數",     "卡五",     "七對子",   "十三么",   "三連刻", "四連刻", "三色同刻", "字一色", "綠一色",
    "混老頭",   "清老頭",   "九連寶燈", "門清",     "自摸",   "立直",   "天聽",     "地聽",   "屁胡"};

constexpr const char kCombinedWindName[] = "圈風門風";
// The Taiwan dealer's line for n = 2-10 reads 連莊 and the continuation in Chinese numerals.
constexpr const char *kNumerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// The picture of a listed line: row, or the combined wind line, or the dealer's line by n.
constexpr int PictureTw(int row, int dealerN, bool combinedWind) {
    if (row == 4 && combinedWind) return kTwCombinedWind;
    if (row == 0 && dealerN >= 2) return kTwDealerRunFirst + (dealerN > 10 ? 10 : dealerN) - 2;
    return row;
}
constexpr int PictureHk(int row, bool combinedWind) { return row == 0 && combinedWind ? kHkCombinedWind : row; }

} // namespace pattern_art
