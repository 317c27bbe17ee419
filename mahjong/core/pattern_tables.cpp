// The Taiwan and Hong Kong pattern tables: names in UTF-8 here, turned into 8-byte blank-padded Big5 once.
#include <cstring>

#include "mahjong/core/scoring.h"
#include "platform/text/big5.h"

namespace {

struct SourceRow {
    const char *name;
    uint8_t tai;
};

constexpr SourceRow kTaiwan[kPatternRowsTw] = {
    {"莊家", 1},   {"自摸", 1},     {"門清", 1},     {"門清自摸", 3}, {"圈風", 1},     {"門風", 1},
    {"花牌", 1},   {"梅蘭竹菊", 2}, {"春夏秋冬", 2}, {"八仙過海", 8}, {"七搶一", 8},   {"白板", 1},
    {"青發", 1},   {"紅中", 1},     {"小三元", 4},   {"大三元", 8},   {"海底撈月", 1}, {"槓上開花", 1},
    {"平胡", 2},   {"三暗刻", 2},   {"四暗刻", 5},   {"五暗刻", 8},   {"碰碰胡", 4},   {"全求", 2},
    {"清一色", 8}, {"混一色", 4},   {"四槓", 8},     {"小四喜", 8},   {"大四喜", 16},  {"天胡", 24},
    {"地胡", 16},  {"天聽", 8},     {"地聽", 4},     {"獨聽", 1},     {"立直", 0},     {"屁胡", 0},
};

constexpr SourceRow kHongKong[kPatternRowsHk] = {
    {"圈風", 1},      {"門風", 1},    {"平胡", 1},     {"門清自摸", 3}, {"白板", 1},    {"青發", 1},    {"紅中", 1},
    {"小三元", 5},    {"大三元", 10}, {"海底撈月", 1}, {"槓上開花", 1}, {"三暗刻", 2},  {"四暗刻", 30}, {"對對胡", 3},
    {"清四碰", 1},    {"獨聽", 1},    {"全求", 3},     {"半求", 2},     {"清一色", 10}, {"湊一色", 3},  {"缺門", 1},
    {"五門齊", 5},    {"一條龍", 3},  {"二槓", 1},     {"三槓", 10},    {"四槓", 40},   {"小四喜", 20}, {"大四喜", 40},
    {"天胡", 20},     {"地胡", 10},   {"將", 1},       {"短么", 1},     {"全么", 10},   {"缺五", 1},    {"般高", 1},
    {"雙龍抱", 10},   {"三相逢", 3},  {"老少", 1},     {"四歸一", 1},   {"四歸二", 2},  {"渾帶么", 2},  {"清么", 3},
    {"全帶", 10},     {"全將碰", 20}, {"三數", 10},    {"二數", 20},    {"卡五", 1},    {"七對子", 7},  {"十三么", 40},
    {"三連刻", 2},    {"四連刻", 40}, {"三色同刻", 2}, {"字一色", 40},  {"綠一色", 40}, {"混老頭", 2},  {"清老頭", 40},
    {"九連寶燈", 40}, {"門清", 1},    {"自摸", 1},     {"立直", 1},     {"天聽", 8},    {"地聽", 4},    {"屁胡", 0},
};

template <int N> struct Table {
    PatternRow rows[N];
    explicit Table(const SourceRow (&source)[N]) {
        for (int i = 0; i < N; ++i) {
            const char *big5 = mjtext::Big5(source[i].name);
            std::memset(rows[i].name, ' ', 8);
            rows[i].name[8] = '\0';
            const size_t len = std::strlen(big5);
            std::memcpy(rows[i].name, big5, len < 8 ? len : 8);
            rows[i].tai = source[i].tai;
        }
    }
};

} // namespace

const PatternRow *PatternTableTw() {
    static const Table<kPatternRowsTw> table(kTaiwan);
    return table.rows;
}

const PatternRow *PatternTableHk() {
    static const Table<kPatternRowsHk> table(kHongKong);
    return table.rows;
}
