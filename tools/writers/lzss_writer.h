// LZSS packing in the layout the engine unpacks: a 4,096-byte ring that starts as spaces with the
// write position at 4078, flag bytes read least significant bit first, 1 for a literal byte and 0
// for a (ring position, length 3..18) pair.
#pragma once

#include "tools/writers/byte_writer.h"

namespace mjw {

// Greedy longest-match packing. Matches only reach back over bytes this stream wrote itself, so the
// result never depends on the ring's initial spaces.
Bytes LzssEncode(const uint8_t *data, size_t size);
inline Bytes LzssEncode(const Bytes &data) { return LzssEncode(data.data(), data.size()); }

// Every byte as a literal (flag 0xFF groups): the simplest valid stream, for tests.
Bytes LzssEncodeLiterals(const uint8_t *data, size_t size);

} // namespace mjw
