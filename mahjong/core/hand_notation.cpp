/*
 * Turns the hand notation into tiles, melds and flowers, writes a parsed hand into a seat, and
 * prints tiles back as short names. ParseHand splits the text at each '|', reads the first part
 * through ParseTiles as the concealed hand and each later part as a keyword followed by tiles that
 * are checked for that meld kind. LoadSeatHand checks every size before touching g_seats, empties
 * the seat and copies the spec in. Every failure goes through Fail, so callers may pass a null
 * error string and only get false.
 */
#include "mahjong/core/hand_notation.h"

#include <cctype>
#include <cstdio>

#include "mahjong/core/play_state.h"
#include "mahjong/core/seat_tiles.h"

namespace {

// Returns false so a parser can record the message and leave in one statement; the message is
// dropped when error is null.
bool Fail(std::string *error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

// The casts to unsigned char keep std::isspace defined for characters with the high bit set.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Ranks follow the z notation: E is rank 0 like 1z and C is rank 6 like 7z; -1 sends any other
// character on to the suit letters.
int HonourLetter(char c) {
    switch (c) {
    case 'E':
        return 0;
    case 'S':
        return 1;
    case 'W':
        return 2;
    case 'N':
        return 3;
    case 'P':
        return 4;
    case 'F':
        return 5;
    case 'C':
        return 6;
    default:
        return -1;
    }
}

} // namespace

// Digits collect until a suit letter closes them, so "123m" gives 1m 2m 3m. Tiles are appended to
// out, which is never cleared, and tiles pushed before a failure stay in it.
bool ParseTiles(std::string_view text, std::vector<Tile> &out, std::string *error) {
    std::string digits;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A space may not split a number from its letter: "12 m" fails here.
            if (!digits.empty()) return Fail(error, "digits '" + digits + "' have no suit letter");
            continue;
        }
        if (c >= '0' && c <= '9') {
            digits += c;
            continue;
        }
        const int honour = HonourLetter(c);
        // An honour letter right after digits is not a suit letter, so "1E" reaches the switch and
        // fails as an unknown letter.
        if (honour >= 0 && digits.empty()) {
            out.push_back(MakeTile(kSuitHonours, honour));
            continue;
        }
        int suit, ranks;
        switch (c) {
        case 'm':
            suit = 0, ranks = 9;
            break;
        case 'p':
            suit = 1, ranks = 9;
            break;
        case 's':
            suit = 2, ranks = 9;
            break;
        case 'z':
            suit = kSuitHonours, ranks = 7;
            break;
        case 'f':
            suit = kSuitFlowers, ranks = 8;
            break;
        default:
            return Fail(error, std::string("unknown tile letter '") + c + "' in \"" + std::string(text) + "\"");
        }
        if (digits.empty()) return Fail(error, std::string("suit letter '") + c + "' without digits");
        for (char d : digits) {
            // Digit '1' is rank 0, so '0' gives -1 and fails, and "8z" gives rank 7, one past the
            // seven honours.
            const int rank = d - '1';
            if (rank < 0 || rank >= ranks)
                return Fail(error, std::string("no tile ") + d + c + " in \"" + std::string(text) + "\"");
            out.push_back(MakeTile(suit, rank));
        }
        digits.clear();
    }
    // Digits at the very end, as in "123", have no letter to close them.
    if (!digits.empty()) return Fail(error, "digits '" + digits + "' have no suit letter");
    return true;
}

// out is reset first, so nothing from an earlier parse leaks in. Empty text gives an empty hand,
// but a trailing '|' gives an empty section that fails as unknown.
bool ParseHand(std::string_view text, HandSpec &out, std::string *error) {
    out = HandSpec{};
    bool first = true;
    while (true) {
        const size_t bar = text.find('|');
        std::string_view part = Trim(text.substr(0, bar));
        if (first) {
            if (!ParseTiles(part, out.hand, error)) return false;
            first = false;
        } else {
            const size_t space = part.find(' ');
            const std::string_view word = part.substr(0, space);
            // With no space the whole part is the keyword and the tile text is empty, which every
            // keyword below rejects.
            std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(part.substr(space));
            int position = 0;
            if (word == "chow") {
                // Only a chow takes '@'; in any other section it reaches ParseTiles and fails as
                // an unknown letter.
                const size_t at = rest.find('@');
                if (at != std::string_view::npos) {
                    const std::string_view pos = Trim(rest.substr(at + 1));
                    if (pos.size() != 1 || pos[0] < '0' || pos[0] > '2')
                        return Fail(error, "chow position must be 0, 1 or 2 in \"" + std::string(part) + "\"");
                    position = pos[0] - '0';
                    rest = Trim(rest.substr(0, at));
                }
            }
            std::vector<Tile> tiles;
            if (!ParseTiles(rest, tiles, error)) return false;
            // Accepts one to n copies of a single playing tile, so "pong 5s" and "pong 555s" both
            // give the same meld, as do "kong E" and "kong EEEE".
            auto sameKind = [&](size_t n) {
                if (tiles.empty() || tiles.size() > n || !IsPlayingTile(tiles[0])) return false;
                for (Tile t : tiles)
                    if (t != tiles[0]) return false;
                return true;
            };
            if (word == "chow") {
                // Rank at most 6 keeps the run inside the suit: 7m, rank 6, starts 7-8-9m. Either
                // the whole run or its lowest tile alone is accepted, and both store the lowest
                // tile.
                const bool run = tiles.size() == 3 && IsPlayingTile(tiles[0]) && TileSuit(tiles[0]) < 3 &&
                                 TileRank(tiles[0]) <= 6 && tiles[1] == tiles[0] + 1 && tiles[2] == tiles[0] + 2;
                if (!run && !(tiles.size() == 1 && IsPlayingTile(tiles[0]) && TileSuit(tiles[0]) < 3 &&
                              TileRank(tiles[0]) <= 6))
                    return Fail(error, "a chow is three running suit tiles: \"" + std::string(part) + "\"");
                out.melds.push_back(MakeMeld(kMeldChow, tiles[0], position));
            } else if (word == "pong" || word == "kong" || word == "ckong") {
                if (!sameKind(word == "pong" ? 3 : 4))
                    return Fail(error,
                                "a " + std::string(word) + " is one playing kind: \"" + std::string(part) + "\"");
                const int kind = word == "pong" ? kMeldPong : word == "kong" ? kMeldKong : kMeldConcealedKong;
                out.melds.push_back(MakeMeld(kind, tiles[0]));
            } else if (word == "flowers") {
                for (Tile t : tiles)
                    if (!IsFlowerTile(t)) return Fail(error, "not a flower: " + TileName(t));
                // Flower sections may repeat; each appends.
                out.flowers.insert(out.flowers.end(), tiles.begin(), tiles.end());
            } else if (word == "win") {
                if (tiles.size() != 1 || !IsPlayingTile(tiles[0]))
                    return Fail(error, "win takes one playing tile: \"" + std::string(part) + "\"");
                // A second win section replaces the first.
                out.win = tiles[0];
            } else {
                return Fail(error, "unknown section \"" + std::string(part) + "\"");
            }
        }
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return true;
}

bool LoadSeatHand(int seat, const HandSpec &parsed, std::string *error) {
    if (seat < 0 || seat >= kSeats) return Fail(error, "no seat " + std::to_string(seat));
    // A hand of 16 at most leaves slot 16 for the winning tile written below.
    if (parsed.hand.size() > 16) return Fail(error, "more than 16 concealed tiles");
    if (parsed.melds.size() > kMeldSlots) return Fail(error, "more than 5 melds");
    if (parsed.flowers.size() > kFlowerSlots) return Fail(error, "more than 8 flowers");
    Seat &s = g_seats[seat];
    EmptySeatTiles(s);
    for (size_t i = 0; i < parsed.hand.size(); ++i)
        s.hand[i] = parsed.hand[i];
    for (size_t i = 0; i < parsed.melds.size(); ++i)
        s.melds[i] = parsed.melds[i];
    for (size_t i = 0; i < parsed.flowers.size(); ++i)
        s.flowers[i] = parsed.flowers[i];
    // With no win section this writes kNoTile, so slot 16 stays empty.
    s.hand[kDrawnSlot] = parsed.win;
    return true;
}

std::string TileName(Tile t) {
    if (t == kNoTile) return "--";
    static const char *const kHonours[7] = {"E", "S", "W", "N", "P", "F", "C"};
    // Honours print as letters rather than digits with 'z'; both forms parse back to the same
    // tile.
    if (IsPlayingTile(t) && TileSuit(t) == kSuitHonours) return kHonours[TileRank(t)];
    if (IsPlayingTile(t) || IsFlowerTile(t)) {
        static const char kSuits[] = "mpszf";
        return std::string(1, static_cast<char>('1' + TileRank(t))) + kSuits[TileSuit(t)];
    }
    char buf[8];
    // Values that are neither a playing tile, a flower nor empty print as '?' and four hex digits.
    std::snprintf(buf, sizeof buf, "?%04X", t);
    return buf;
}

std::string TilesText(const Tile *tiles, int n) {
    // Each tile is named separately, so a run prints "1m 2m 3m", which ParseTiles reads back the
    // same as "123m".
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i > 0) s += ' ';
        s += TileName(tiles[i]);
    }
    return s;
}
