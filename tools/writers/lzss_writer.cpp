/*
 * Packs bytes into the engine's LZSS stream. LzssEncode walks the input once and finds earlier
 * positions with the same three leading bytes through hash chain heads and per-position back
 * links. It keeps the longest match up to 18 bytes and passes each literal or pair to GroupWriter.
 * GroupWriter opens a flag byte before every eight items. Positions join the chains only once
 * passed, so matches always point backwards.
 */
#include "tools/writers/lzss_writer.h"

#include <algorithm>

namespace mjw {
namespace {

constexpr int kRing = 4096;
constexpr int kStart = 4078; // ring position of output byte 0
constexpr int kMaxLen = 18;
constexpr int kMinLen = 3;
constexpr int kMaxDistance = kRing - kMaxLen; // the source bytes of a copy are never overwritten during it
constexpr int kHashBits = 14;
// The chain walk stops after 96 entries to bound the search, so a longer, older match can be
// missed.
constexpr int kChainSteps = 96;

// Collects items behind one flag byte.
class GroupWriter {
public:
    explicit GroupWriter(Bytes &out) : out_(out) {}
    void Literal(uint8_t c) {
        Begin();
        out_[flagAt_] |= static_cast<uint8_t>(1u << bits_);
        out_.push_back(c);
        ++bits_;
    }
    void Pair(int position, int length) {
        Begin();
        out_.push_back(static_cast<uint8_t>(position & 0xFF));
        // The 12-bit position is split: the low 8 bits go in the first byte, the high 4 bits in
        // the second byte's upper nibble, and length minus 3 in its lower nibble. Example:
        // position 0xABC with length 5 gives 0xBC, 0xA2.
        out_.push_back(static_cast<uint8_t>(((position >> 4) & 0xF0) | (length - kMinLen)));
        ++bits_;
    }

private:
    void Begin() {
        if (bits_ == 8) {
            flagAt_ = out_.size();
            out_.push_back(0);
            bits_ = 0;
        }
    }
    Bytes &out_;
    size_t flagAt_ = 0;
    // Starting at 8 makes the first item open a flag byte; empty input writes nothing.
    int bits_ = 8;
};

uint32_t Hash3(const uint8_t *p) { return ((p[0] << 16 | p[1] << 8 | p[2]) * 2654435761u) >> (32 - kHashBits); }

} // namespace

Bytes LzssEncode(const uint8_t *data, size_t size) {
    Bytes out;
    out.reserve(size / 2 + 16);
    GroupWriter group(out);
    std::vector<int64_t> head(size_t{1} << kHashBits, -1);
    std::vector<int64_t> prev(size, -1);
    auto insert = [&](size_t i) {
        // The final two positions lack three bytes to hash and never join a chain.
        if (i + kMinLen > size) return;
        uint32_t h = Hash3(data + i);
        prev[i] = head[h];
        head[h] = static_cast<int64_t>(i);
    };
    size_t i = 0;
    while (i < size) {
        int bestLen = 0;
        size_t bestAt = 0;
        if (i + kMinLen <= size) {
            int limit = static_cast<int>(std::min<size_t>(kMaxLen, size - i));
            int64_t j = head[Hash3(data + i)];
            for (int steps = 0; j >= 0 && steps < kChainSteps; ++steps, j = prev[j]) {
                // Chains run from newer to older positions, so the first one too far back ends the
                // search.
                if (i - static_cast<size_t>(j) > static_cast<size_t>(kMaxDistance)) break;
                int len = 0;
                // Overlapping copies read bytes the copy itself has just written, as the decoder does.
                while (len < limit && data[j + len] == data[i + len])
                    ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestAt = static_cast<size_t>(j);
                    if (len == limit) break;
                }
            }
        }
        if (bestLen >= kMinLen) {
            // Input offset k sits at ring position (4078 + k) mod 4096: byte 0 is at 4078 and byte
            // 20 at 2.
            group.Pair(static_cast<int>((kStart + bestAt) & (kRing - 1)), bestLen);
            // Every covered position is inserted, so later matches can start inside this one.
            for (int k = 0; k < bestLen; ++k)
                insert(i + k);
            i += bestLen;
        } else {
            group.Literal(data[i]);
            insert(i);
            ++i;
        }
    }
    return out;
}

Bytes LzssEncodeLiterals(const uint8_t *data, size_t size) {
    Bytes out;
    GroupWriter group(out);
    for (size_t i = 0; i < size; ++i)
        group.Literal(data[i]);
    return out;
}

} // namespace mjw
