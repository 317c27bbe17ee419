#include "engine/blit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/viewport.h"

namespace {

// --- pixel operations: one per kind and combination of key and translucency, so the inner loops
// test nothing but the pixel.

// kSkipsZero: the key leaves zero pixels alone. kCopies: the result depends on the source pixel alone
// (no key, no blending), so a screen row made from the same source row as the one above is a copy of it.
template <bool Key, bool Blend> struct IndexedOp {
    static constexpr bool kSkipsZero = Key;
    static constexpr bool kCopies = !Key && !Blend;
    const Colour *palette;
    int level;
    void operator()(Colour &d, uint8_t v) const {
        if (Key && v == 0) return;
        Colour c = palette[v];
        d = Blend ? BlendColour(c, d, level) : c;
    }
};

template <bool Key, bool Blend> struct WordOp {
    static constexpr bool kSkipsZero = Key;
    static constexpr bool kCopies = !Key && !Blend;
    int level;
    void operator()(Colour &d, uint16_t s) const {
        if (Key && s == 0) return;
        d = Blend ? BlendColour(s, d, level) : s;
    }
};

template <bool Blend> struct AlphaOp {
    static constexpr bool kSkipsZero = false;
    static constexpr bool kCopies = false;
    int level;
    void operator()(Colour &d, uint16_t s) const {
        unsigned a = s >> 12;
        if (a == 0) return;
        if (Blend) a = a * level / 256;
        const unsigned keep = 16 - a, twice = 2 * a;
        unsigned r = (((d >> 10) & 31) * keep + (s & 15) * twice) / 16;
        unsigned g = (((d >> 5) & 31) * keep + ((s >> 4) & 15) * twice) / 16;
        unsigned b = ((d & 31) * keep + ((s >> 8) & 15) * twice) / 16;
        d = static_cast<Colour>(r << 10 | g << 5 | b);
    }
};

// The part of a w x h picture at x, y that a viewport shows, in picture and screen coordinates.
struct Clip {
    int col0, cols; // visible picture columns col0 .. col0 + cols - 1 (before mirroring)
    int row0, rows;
    Colour *dst; // screen pixel of (col0, row0)
};

bool ClipTo(const ViewportSlot &v, int x, int y, int w, int h, Clip *c) {
    int c0 = std::max(0, -x), c1 = std::min(w, v.width - x);
    int r0 = std::max(0, -y), r1 = std::min(h, v.height - y);
    if (c0 >= c1 || r0 >= r1 || g_screen.drawBuffer == nullptr) return false;
    c->col0 = c0;
    c->cols = c1 - c0;
    c->row0 = r0;
    c->rows = r1 - r0;
    c->dst = g_screen.drawBuffer + g_screen.rowTable[v.y + y + r0] + v.x + x + c0;
    return true;
}

int ClampLevel(int level) { return std::clamp(level, 0, 256); }

// The palette an 8-bit picture is drawn through: the one given, else the picture's own, else the
// engine's default.
const Palette *SourcePalette(const Image *image, const Palette *palette) {
    return palette != nullptr ? palette : (image->palette != nullptr ? image->palette : &DefaultPalette());
}

const Colour *ChoosePalette(const Image *image, unsigned flags, const Palette *palette) {
    const Palette *p = SourcePalette(image, palette);
    if (flags & kDrawHalfBright) p = PaletteHalfBright(p);
    return p->entry;
}

// Unscaled drawing of kinds 0, 1 and 2: screen column i of the clip shows picture column col0 + i,
// or with mirroring w - 1 - (col0 + i); rows likewise with flipping.
template <typename Src, bool Mirror, typename Op>
void DirectRows(const Clip &c, const Src *src, int w, int h, bool flip, Op op) {
    const int col = Mirror ? w - 1 - c.col0 : c.col0;
    for (int r = 0; r < c.rows; ++r) {
        int row = flip ? h - 1 - (c.row0 + r) : c.row0 + r;
        const Src *__restrict s = src + static_cast<size_t>(row) * w + col;
        Colour *__restrict d = c.dst + r * kScreenWidth;
        int i = 0;
        if constexpr (Op::kSkipsZero && !Mirror) {
            // Keyed pictures have long transparent stretches: whole 8-byte blocks of key are skipped.
            constexpr int kBlock = 8 / sizeof(Src);
            for (; i + kBlock <= c.cols; i += kBlock) {
                uint64_t block;
                std::memcpy(&block, s + i, 8);
                if (block == 0) continue;
                for (int k = 0; k < kBlock; ++k)
                    op(d[i + k], s[i + k]);
            }
        }
        for (; i < c.cols; ++i)
            op(d[i], Mirror ? s[-i] : s[i]);
    }
}

template <typename Src, typename Op> void Direct(const Clip &c, const Src *src, int w, int h, unsigned flags, Op op) {
    if (flags & kDrawMirror)
        DirectRows<Src, true>(c, src, w, h, flags & kDrawFlip, op);
    else
        DirectRows<Src, false>(c, src, w, h, flags & kDrawFlip, op);
}

// The plain 8-bit copy (no mirror or translucency, keyed or not) is how most pictures are drawn. Where
// the processor has byte permutes across a whole register (AVX-512 VBMI), 64 pixels are looked up at
// once: the palette is split into its low and high bytes, four registers each, an index picks its
// byte from a pair of registers with its low 7 bits and bit 7 chooses the pair. Masked loads and
// stores take the end of a run (narrow pictures and the runs of packed pictures gain too), and with
// the key the store leaves the pixels of index 0 alone. Elsewhere these draws go through the per-pixel
// loop like every other mode; both give palette[index] for every pixel drawn.
#if defined(__x86_64__)
#define MJ_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
struct VbmiPalette {
    __m512i lo[4], hi[4];
};

MJ_VBMI inline void VbmiPaletteLoad(VbmiPalette *p, const Colour *palette) {
    // Byte j of a table is byte 2j (low) or 2j + 1 (high) of the 64 entries it holds.
    static constexpr auto kEvenBytes = [] {
        std::array<uint8_t, 64> even{};
        for (int j = 0; j < 64; ++j)
            even[j] = static_cast<uint8_t>(2 * j);
        return even;
    }();
    const __m512i evenBytes = _mm512_loadu_si512(kEvenBytes.data());
    const __m512i oddBytes = _mm512_add_epi8(evenBytes, _mm512_set1_epi8(1));
    for (int k = 0; k < 4; ++k) {
        const __m512i first = _mm512_loadu_si512(palette + 64 * k), second = _mm512_loadu_si512(palette + 64 * k + 32);
        p->lo[k] = _mm512_permutex2var_epi8(first, evenBytes, second);
        p->hi[k] = _mm512_permutex2var_epi8(first, oddBytes, second);
    }
}

// BlendColour on 32 pixels: each 5-bit channel (source x level) / 256 + (destination x (256 - level))
// / 256, each term truncated on its own.
MJ_VBMI __attribute__((always_inline)) inline __m512i BlendWords(__m512i source, __m512i destination, __m512i level,
                                                                 __m512i inverse) {
    const __m512i five = _mm512_set1_epi16(31);
    auto channel = [&](int shift) MJ_VBMI {
        const __m512i s = _mm512_and_si512(_mm512_srli_epi16(source, shift), five);
        const __m512i d = _mm512_and_si512(_mm512_srli_epi16(destination, shift), five);
        return _mm512_add_epi16(_mm512_srli_epi16(_mm512_mullo_epi16(s, level), 8),
                                _mm512_srli_epi16(_mm512_mullo_epi16(d, inverse), 8));
    };
    return _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(channel(10), 10), _mm512_slli_epi16(channel(5), 5)),
                           channel(0));
}

// d[i] = palette[s[i]] for i < n (with the key: where s[i] is not 0; with keep: where keep[i] is not 0;
// blended: BlendColour at the level).
template <bool Keyed, bool Blend>
MJ_VBMI inline void VbmiSpan(Colour *d, const uint8_t *s, int n, const VbmiPalette &p, int level = 256,
                             const uint8_t *keep = nullptr) {
    // The byte interleave works within 128-bit lanes: the low half holds pixels 0-7, 16-23, 32-39
    // and 48-55, the high half the others; these put them back in order, 32 pixels a store.
    const __m512i pixels0to31 = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
    const __m512i pixels32to63 = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
    const __m512i levelWords = _mm512_set1_epi16(static_cast<short>(level));
    const __m512i inverseWords = _mm512_set1_epi16(static_cast<short>(256 - level));
    for (int i = 0; i < n; i += 64) {
        const int m = std::min(n - i, 64);
        const __mmask64 take = m == 64 ? ~__mmask64{0} : (__mmask64{1} << m) - 1;
        const __m512i index = _mm512_maskz_loadu_epi8(take, s + i);
        __mmask64 store = Keyed ? _mm512_mask_test_epi8_mask(take, index, index) : take;
        if (keep != nullptr) {
            const __m512i kept = _mm512_maskz_loadu_epi8(take, keep + i);
            store = _mm512_mask_test_epi8_mask(store, kept, kept);
        }
        if ((Keyed || keep != nullptr) && store == 0) continue;
        const __mmask64 upper = _mm512_movepi8_mask(index); // entries 128..255
        const __m512i low = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(p.lo[0], index, p.lo[1]),
                                                   _mm512_permutex2var_epi8(p.lo[2], index, p.lo[3]));
        const __m512i high = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(p.hi[0], index, p.hi[1]),
                                                    _mm512_permutex2var_epi8(p.hi[2], index, p.hi[3]));
        const __m512i lowHalf = _mm512_unpacklo_epi8(low, high), highHalf = _mm512_unpackhi_epi8(low, high);
        for (int half = 0; half < 2 && half * 32 < m; ++half) {
            const __mmask32 mask = static_cast<__mmask32>(store >> (32 * half));
            __m512i colours = _mm512_permutex2var_epi64(lowHalf, half == 0 ? pixels0to31 : pixels32to63, highHalf);
            if (Blend)
                colours =
                    BlendWords(colours, _mm512_maskz_loadu_epi16(mask, d + i + 32 * half), levelWords, inverseWords);
            _mm512_mask_storeu_epi16(d + i + 32 * half, mask, colours);
        }
    }
}

MJ_VBMI void IndexedRowsVbmi(Colour *dst, const uint8_t *src, std::ptrdiff_t srcStride, int cols, int rows,
                             const Colour *palette, bool keyed) {
    VbmiPalette p;
    VbmiPaletteLoad(&p, palette);
    for (int r = 0; r < rows; ++r) {
        if (keyed)
            VbmiSpan<true, false>(dst + r * kScreenWidth, src + r * srcStride, cols, p);
        else
            VbmiSpan<false, false>(dst + r * kScreenWidth, src + r * srcStride, cols, p);
    }
}

// Packed runs of literal pixels, each clipped to the visible columns, looked up 64 at a time (and
// blended at the level when Blend).
// A visible packed row is first laid out as a row of indices and a row of "drawn" marks, then drawn
// as one span: pictures of many short runs (dithered art, the edges of shapes) would otherwise pay a
// register's set-up, or a branchy loop, for every run of two or three pixels. Every run writes at least
// its own pixels (a skip 128 marks, a literal of up to 16 pixels 16 of each), starting where it
// begins, so each column ends with what the run that holds it wrote; what lies past the last run of a
// row ends the data early) is cleared. Wider pictures than the row buffers take the run by run loop.
constexpr int kExpandWidth = 2048;
alignas(64) uint8_t s_rowIndex[kExpandWidth + 192];
alignas(64) uint8_t s_rowKeep[kExpandWidth + 192];

template <bool Blend>
MJ_VBMI void PackedRowsVbmi(Colour *dst, const uint8_t *data, uint32_t size, int w, int col0, int cols, int row0,
                            int rows, const Colour *palette, int level) {
    VbmiPalette p;
    VbmiPaletteLoad(&p, palette);
    uint32_t at = 0;
    const int lastRow = row0 + rows, col1 = col0 + cols;
    const bool expand = w <= kExpandWidth;
    const __m512i none = _mm512_setzero_si512();
    const __m128i all = _mm_set1_epi8(-1);
    for (int row = 0; row < lastRow && at < size; ++row) {
        Colour *d = dst + (row - row0) * kScreenWidth - col0; // screen pixel of picture column 0
        const bool visible = row >= row0;
        int px = 0;
        if (visible && expand) {
            while (px < w && at < size) {
                const uint8_t b = data[at++];
                if (b & 0x80) {
                    _mm512_storeu_si512(s_rowKeep + px, none);
                    _mm512_storeu_si512(s_rowKeep + px + 64, none);
                    px += b & 0x7F;
                    continue;
                }
                const int n = static_cast<int>(std::min<uint32_t>(b, size - at));
                if (n <= 16 && size - at >= 16) {
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(s_rowIndex + px),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at)));
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(s_rowKeep + px), all);
                } else {
                    std::memcpy(s_rowIndex + px, data + at, n);
                    std::memset(s_rowKeep + px, 0xFF, n);
                }
                at += n;
                px += n;
            }
            if (px < w) std::memset(s_rowKeep + px, 0, w - px);
            VbmiSpan<false, Blend>(d + col0, s_rowIndex + col0, cols, p, level, s_rowKeep + col0);
            continue;
        }
        while (px < w && at < size) {
            const uint8_t b = data[at++];
            if (b & 0x80) {
                px += b & 0x7F;
                continue;
            }
            const int n = static_cast<int>(std::min<uint32_t>(b, size - at));
            if (visible) {
                const int from = std::max(px, col0), to = std::min(px + n, col1);
                if (from < to) VbmiSpan<false, Blend>(d + from, data + at + (from - px), to - from, p, level);
            }
            at += n;
            px += n;
        }
    }
}

bool HasBytePermute() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}
const bool s_hasBytePermute = HasBytePermute();
#else
constexpr bool s_hasBytePermute = false;
void IndexedRowsVbmi(Colour *, const uint8_t *, std::ptrdiff_t, int, int, const Colour *, bool) {}
template <bool Blend>
void PackedRowsVbmi(Colour *, const uint8_t *, uint32_t, int, int, int, int, int, const Colour *, int) {}
#endif

// Scaled drawing: picture column j of the scaled w x h picture comes from source column
// floor(j x step / 256), step = source width x 256 / w (integer division), as in a resized copy.
int s_colMap[kScreenWidth];

// The plain scaled 16-bit copy, where the processor has 16-bit permutes across a whole register (AVX-512
// BW): a block of 32 screen pixels whose source columns lie within 32 words of each other (every block
// of an enlargement, and of a slight reduction) is one masked load and one permute; the masks keep the
// load inside the source row. Other blocks take the per-pixel loop. Both give s[colMap[i]].
constexpr int kPermuteBlocks = (kScreenWidth + 31) / 32;
struct PermuteBlocks {
    int base[kPermuteBlocks]; // lowest source column of the block; -1 when its columns spread further
    alignas(64) uint16_t index[kPermuteBlocks][32];
};
PermuteBlocks s_permute;

void PreparePermuteBlocks(const int *colMap, int cols) {
    for (int b = 0; b * 32 < cols; ++b) {
        const int *m = colMap + b * 32;
        const int n = std::min(32, cols - b * 32);
        const auto [lo, hi] = std::minmax_element(m, m + n);
        s_permute.base[b] = *hi - *lo < 32 ? *lo : -1;
        for (int k = 0; k < 32; ++k)
            s_permute.index[b][k] = static_cast<uint16_t>(k < n && *hi - *lo < 32 ? m[k] - *lo : 0);
    }
}

#if defined(__x86_64__)
__attribute__((target("avx512f,avx512bw"))) void PermuteWordRow(Colour *d, const uint16_t *s, int srcW,
                                                                const int *colMap, int cols) {
    for (int b = 0; b * 32 < cols; ++b) {
        const int i = b * 32, n = std::min(32, cols - i), base = s_permute.base[b];
        if (base < 0) {
            for (int k = 0; k < n; ++k)
                d[i + k] = s[colMap[i + k]];
            continue;
        }
        const int avail = srcW - base;
        const __mmask32 load = avail >= 32 ? ~__mmask32{0} : (__mmask32{1} << avail) - 1;
        const __mmask32 store = n == 32 ? ~__mmask32{0} : (__mmask32{1} << n) - 1;
        const __m512i words = _mm512_maskz_loadu_epi16(load, s + base);
        const __m512i index = _mm512_load_si512(s_permute.index[b]);
        _mm512_mask_storeu_epi16(d + i, store, _mm512_permutexvar_epi16(index, words));
    }
}

bool HasWordPermute() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
const bool s_hasWordPermute = HasWordPermute();
#else
constexpr bool s_hasWordPermute = false;
void PermuteWordRow(Colour *, const uint16_t *, int, const int *, int) {}
#endif

template <typename Src, typename Op>
void Mapped(const Clip &c, const Src *src, int srcW, int srcH, int w, int h, unsigned flags, Op op) {
    const uint32_t colStep = static_cast<uint32_t>(srcW) * 256 / w;
    const uint32_t rowStep = static_cast<uint32_t>(srcH) * 256 / h;
    const bool mirror = flags & kDrawMirror, flip = flags & kDrawFlip;
    for (int i = 0; i < c.cols; ++i) {
        int j = mirror ? w - 1 - (c.col0 + i) : c.col0 + i;
        s_colMap[i] = static_cast<int>(static_cast<uint32_t>(j) * colStep >> 8);
    }
    const int *__restrict colMap = s_colMap;
    constexpr bool kPlainWords = std::is_same_v<Op, WordOp<false, false>>;
    const bool permute = kPlainWords && s_hasWordPermute;
    if (permute) PreparePermuteBlocks(colMap, c.cols);
    int lastRow = -1;
    for (int r = 0; r < c.rows; ++r) {
        const int j = flip ? h - 1 - (c.row0 + r) : c.row0 + r;
        const int row = static_cast<int>(static_cast<uint32_t>(j) * rowStep >> 8);
        Colour *__restrict d = c.dst + r * kScreenWidth;
        if (Op::kCopies && row == lastRow) {
            // Enlarged pictures repeat source rows: the row above already holds this one.
            std::memcpy(d, d - kScreenWidth, c.cols * sizeof(Colour));
            continue;
        }
        lastRow = row;
        const Src *__restrict s = src + static_cast<size_t>(row) * srcW;
        if constexpr (kPlainWords) {
            if (permute) {
                PermuteWordRow(d, s, srcW, colMap, c.cols);
                continue;
            }
        }
        for (int i = 0; i < c.cols; ++i)
            op(d[i], s[colMap[i]]);
    }
}

// Runs an operation chosen by key and translucency.
template <template <bool, bool> class Op, typename F, typename... Args>
void WithKeyBlend(unsigned flags, F f, Args... args) {
    const bool key = flags & kDrawKey, blend = flags & kDrawTranslucent;
    if (key && blend)
        f(Op<true, true>{args...});
    else if (key)
        f(Op<true, false>{args...});
    else if (blend)
        f(Op<false, true>{args...});
    else
        f(Op<false, false>{args...});
}

template <typename F> void WithAlpha(unsigned flags, int level, F f) {
    if (flags & kDrawTranslucent)
        f(AlphaOp<true>{level});
    else
        f(AlphaOp<false>{level});
}

// Draws kinds 0, 1 and 2 at the size w x h (the image's own size, or scaled).
void DrawSized(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, int w, int h,
               int level) {
    const ViewportSlot &v = ViewportChecked(viewport, "ImageDraw");
    Clip c;
    if (image->width <= 0 || image->height <= 0 || !ClipTo(v, x, y, w, h, &c)) return;
    level = ClampLevel(level);
    const bool scaled = w != image->width || h != image->height;
    const int sw = image->width, sh = image->height;
    auto run = [&](const auto *src) {
        return [&, src](auto op) {
            if (scaled)
                Mapped(c, src, sw, sh, w, h, flags, op);
            else
                Direct(c, src, sw, sh, flags, op);
        };
    };
    switch (image->kind) {
    case kImageIndexed:
        if (s_hasBytePermute && !scaled && (flags & (kDrawMirror | kDrawTranslucent)) == 0) {
            const bool flip = flags & kDrawFlip;
            const int row = flip ? sh - 1 - c.row0 : c.row0;
            IndexedRowsVbmi(c.dst, image->Bytes8() + static_cast<size_t>(row) * sw + c.col0, flip ? -sw : sw, c.cols,
                            c.rows, ChoosePalette(image, flags, palette), (flags & kDrawKey) != 0);
            break;
        }
        WithKeyBlend<IndexedOp>(flags, run(image->Bytes8()), ChoosePalette(image, flags, palette), level);
        break;
    case kImage555:
        if (!scaled && (flags & (kDrawKey | kDrawMirror | kDrawTranslucent)) == 0) {
            // The plain copy: each visible row as one block.
            for (int r = 0; r < c.rows; ++r) {
                int row = (flags & kDrawFlip) ? sh - 1 - (c.row0 + r) : c.row0 + r;
                std::memcpy(c.dst + r * kScreenWidth, image->Words() + static_cast<size_t>(row) * sw + c.col0,
                            c.cols * sizeof(Colour));
            }
            break;
        }
        WithKeyBlend<WordOp>(flags, run(image->Words()), level);
        break;
    case kImage4444:
        WithAlpha(flags, level, run(image->Words()));
        break;
    default:
        break;
    }
}

bool ScaledSizeFits(int w, int h) { return w <= 32767 && h <= 32767; }

// PaletteHalfBright's answer, good until its next call.
Palette s_halfBright;

} // namespace

bool CpuHasWordPermute() {
    // Asked at the first call, not read from this file's flag: a caller's own start-up may come first.
    static const bool has = [] {
#if defined(__x86_64__)
        return HasWordPermute();
#else
        return false;
#endif
    }();
    return has;
}

const Palette *PaletteHalfBright(const Palette *palette) {
    const Palette &p = palette != nullptr ? *palette : DefaultPalette();
    for (int i = 0; i < 256; ++i)
        s_halfBright[i] = static_cast<Colour>((p[i] >> 1) & 0x3DEF);
    return &s_halfBright;
}

void ImageBlitIndexed(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette,
                      int level) {
    DrawSized(viewport, x, y, image, flags, palette, image->width, image->height, level);
}

void ImageBlit555(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, int level) {
    DrawSized(viewport, x, y, image, flags, palette, image->width, image->height, level);
}

void ImageBlit4444(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, int level) {
    DrawSized(viewport, x, y, image, flags, palette, image->width, image->height, level);
}

void ImageBlitPacked(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette,
                     int level) {
    const ViewportSlot &v = ViewportChecked(viewport, "ImageDraw");
    Clip c;
    const int w = image->width, h = image->height;
    if (w <= 0 || h <= 0 || !ClipTo(v, x, y, w, h, &c)) return;
    level = ClampLevel(level);
    const uint8_t *data = image->Bytes8();
    const uint32_t size = image->bytes;
    const bool mirror = flags & kDrawMirror;
    auto pal = ChoosePalette(image, flags, palette);
    if (s_hasBytePermute && !mirror) {
        if (flags & kDrawTranslucent)
            PackedRowsVbmi<true>(c.dst, data, size, w, c.col0, c.cols, c.row0, c.rows, pal, level);
        else
            PackedRowsVbmi<false>(c.dst, data, size, w, c.col0, c.cols, c.row0, c.rows, pal, level);
        return;
    }
    // Screen columns of the clip, in picture columns: visible are col0 .. col0 + cols - 1 after
    // mirroring, so picture column p is visible when its drawn column is. Each run of literal pixels is
    // clipped once; the loop over its pixels tests nothing.
    const int col1 = c.col0 + c.cols;
    auto draw = [&](auto op) {
        uint32_t at = 0;
        const int lastRow = c.row0 + c.rows;
        for (int row = 0; row < lastRow && at < size; ++row) {
            Colour *d = c.dst + (row - c.row0) * kScreenWidth - c.col0; // screen pixel of drawn column 0
            const bool visible = row >= c.row0;
            int px = 0;
            while (px < w && at < size) {
                uint8_t b = data[at++];
                if (b & 0x80) {
                    px += b & 0x7F;
                    continue;
                }
                const int n = static_cast<int>(std::min<uint32_t>(b, size - at));
                if (visible) {
                    const uint8_t *s = data + at;
                    if (mirror) {
                        // Picture column p is drawn at w - 1 - p: the run covers w - px - n .. w - 1 - px.
                        const int from = std::max(w - px - n, c.col0), to = std::min(w - px, col1);
                        for (int col = from; col < to; ++col)
                            op(d[col], s[w - 1 - px - col]);
                    } else {
                        const int from = std::max(px, c.col0), to = std::min(px + n, col1);
                        for (int col = from; col < to; ++col)
                            op(d[col], s[col - px]);
                    }
                }
                at += n;
                px += n;
            }
        }
    };
    if (flags & kDrawTranslucent)
        draw(IndexedOp<false, true>{pal, level});
    else
        draw(IndexedOp<false, false>{pal, level});
}

void ImageDraw(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, int level) {
    if (image == nullptr || (flags & kDrawHidden)) return;
    switch (image->kind) {
    case kImageIndexed:
        ImageBlitIndexed(viewport, x, y, image, flags, palette, level);
        break;
    case kImage555:
        ImageBlit555(viewport, x, y, image, flags, palette, level);
        break;
    case kImage4444:
        ImageBlit4444(viewport, x, y, image, flags, palette, level);
        break;
    case kImagePacked:
        ImageBlitPacked(viewport, x, y, image, flags, palette, level);
        break;
    default:
        break;
    }
}

void ImageDrawSize(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, int width,
                   int height, int level) {
    if (image == nullptr || (flags & kDrawHidden)) return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!ScaledSizeFits(width, height)) return;
    const ViewportSlot &v = ViewportChecked(viewport, "ImageDrawSize");
    if (x >= v.width || y >= v.height || x + width <= 0 || y + height <= 0) return;
    if (image->kind == kImagePacked || (width == image->width && height == image->height)) {
        ImageDraw(viewport, x, y, image, flags, palette, level);
        return;
    }
    DrawSized(viewport, x, y, image, flags, palette, width, height, level);
}

void ImageDrawRate(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette, double rate,
                   int level) {
    if (image == nullptr || (flags & kDrawHidden)) return;
    if (rate == 1.0) {
        ImageDraw(viewport, x, y, image, flags, palette, level);
        return;
    }
    double w = std::floor(rate * image->width), h = std::floor(rate * image->height);
    if (!(w <= 32767.0 && h <= 32767.0)) return; // also refuses a rate that is not a number
    ImageDrawSize(viewport, x, y, image, flags, palette, std::max(1, static_cast<int>(w)),
                  std::max(1, static_cast<int>(h)), level);
}

namespace {

// Rotated drawing's per-column products (column offset times cosine and sine), one screen row long.
int64_t s_colCos[kScreenWidth], s_colSin[kScreenWidth];

// Rotated drawing: every screen pixel of the clipped bounding box is mapped back into the picture by
// the inverse rotation and the inverse rate, on the engine's sine and cosine tables.
template <typename Src, typename Op>
void Rotary(int viewport, int x, int y, const Image *image, const Src *src, double rate, int angle, int pivotX,
            int pivotY, Op op) {
    const ViewportSlot &v = ViewportChecked(viewport, "ImageDrawRotary");
    const int w = image->width, h = image->height;
    if (w <= 0 || h <= 0 || !(rate > 0.0) || g_screen.drawBuffer == nullptr) return;
    const int64_t cs = g_screen.cosTable[angle], sn = g_screen.sinTable[angle];
    const int64_t k = static_cast<int64_t>(256.0 / rate);
    // Bounding box of the corners turned about the pivot and scaled, relative to x, y.
    int64_t minU = INT64_MAX, maxU = INT64_MIN, minV = INT64_MAX, maxV = INT64_MIN;
    const int64_t cornersX[2] = {-pivotX, w - pivotX}, cornersY[2] = {-pivotY, h - pivotY};
    for (int64_t cx : cornersX) {
        for (int64_t cy : cornersY) {
            double u = static_cast<double>((cx * cs >> 16) - (cy * sn >> 16)) * rate;
            double vv = static_cast<double>((cx * sn >> 16) + (cy * cs >> 16)) * rate;
            minU = std::min(minU, static_cast<int64_t>(std::floor(u)) - 1);
            maxU = std::max(maxU, static_cast<int64_t>(std::ceil(u)) + 1);
            minV = std::min(minV, static_cast<int64_t>(std::floor(vv)) - 1);
            maxV = std::max(maxV, static_cast<int64_t>(std::ceil(vv)) + 1);
        }
    }
    const int64_t x0 = std::max<int64_t>(x + minU, 0), x1 = std::min<int64_t>(x + maxU, v.width - 1);
    const int64_t y0 = std::max<int64_t>(y + minV, 0), y1 = std::min<int64_t>(y + maxV, v.height - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int64_t sx = x0; sx <= x1; ++sx) {
        int64_t u = sx - x;
        s_colCos[sx - x0] = u * cs >> 16;
        s_colSin[sx - x0] = u * sn >> 16;
    }
    for (int64_t sy = y0; sy <= y1; ++sy) {
        const int64_t vv = sy - y;
        const int64_t rowSin = vv * sn >> 16, rowCos = vv * cs >> 16;
        Colour *d = g_screen.drawBuffer + g_screen.rowTable[v.y + sy] + v.x;
        for (int64_t sx = x0; sx <= x1; ++sx) {
            const int64_t i = sx - x0;
            const int64_t px = pivotX + (k * (rowSin + s_colCos[i]) >> 8);
            const int64_t py = pivotY + (k * (rowCos - s_colSin[i]) >> 8);
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            op(d[sx], src[py * w + px]);
        }
    }
}

int NormaliseAngle(int angle) {
    int a = angle % 360;
    return a < 0 ? a + 360 : a;
}

} // namespace

void ImageBlitRotaryIndexed(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette,
                            double rate, int angle, int pivotX, int pivotY, int level) {
    WithKeyBlend<IndexedOp>(
        flags,
        [&](auto op) {
            Rotary(viewport, x, y, image, image->Bytes8(), rate, NormaliseAngle(angle), pivotX, pivotY, op);
        },
        SourcePalette(image, palette)->entry, ClampLevel(level));
}

void ImageBlitRotary555(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *, double rate,
                        int angle, int pivotX, int pivotY, int level) {
    WithKeyBlend<WordOp>(
        flags,
        [&](auto op) {
            Rotary(viewport, x, y, image, image->Words(), rate, NormaliseAngle(angle), pivotX, pivotY, op);
        },
        ClampLevel(level));
}

void ImageBlitRotary4444(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *, double rate,
                         int angle, int pivotX, int pivotY, int level) {
    WithAlpha(flags, ClampLevel(level), [&](auto op) {
        Rotary(viewport, x, y, image, image->Words(), rate, NormaliseAngle(angle), pivotX, pivotY, op);
    });
}

void ImageDrawRotary(int viewport, int x, int y, const Image *image, unsigned flags, const Palette *palette,
                     double rate, int angle, int pivotX, int pivotY, int level) {
    if (image == nullptr || (flags & kDrawHidden)) return;
    switch (image->kind) {
    case kImageIndexed:
        ImageBlitRotaryIndexed(viewport, x, y, image, flags, palette, rate, angle, pivotX, pivotY, level);
        break;
    case kImage555:
        ImageBlitRotary555(viewport, x, y, image, flags, palette, rate, angle, pivotX, pivotY, level);
        break;
    case kImage4444:
        ImageBlitRotary4444(viewport, x, y, image, flags, palette, rate, angle, pivotX, pivotY, level);
        break;
    case kImagePacked:
        ImageBlitPacked(viewport, x, y, image, flags, palette, level);
        break;
    default:
        break;
    }
}
