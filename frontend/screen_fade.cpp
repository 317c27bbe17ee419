#include "frontend/screen_fade.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/blit.h"
#include "engine/fade.h"
#include "engine/screen.h"

namespace {

struct FadeState {
    int type = 0;
    int n = 1;
    int step = 0;
    int levelStep = -1; // the step the channel levels were made for
    int lutStep = -1;   // the step the colour table below was made for
    uint8_t level[32];
    uint16_t lut[32768];
} s_fade;

#if defined(__x86_64__)
// The fade runs over the whole screen every pass while it lasts. Where the processor has 16-bit
// permutes across a whole register (AVX-512 BW), the 32 levels of a channel are one register and 32
// pixels are faded at once, three permutes each; elsewhere through the table of every colour. Both
// give each channel its level.
__attribute__((target("avx512f,avx512bw"))) void FadeLevelsAvx512(Colour *p, int count, const uint8_t level[32]) {
    alignas(64) uint16_t words[32];
    for (int v = 0; v < 32; ++v)
        words[v] = level[v];
    const __m512i table = _mm512_load_si512(words);
    const __m512i five = _mm512_set1_epi16(31);
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m512i px = _mm512_loadu_si512(p + i);
        const __m512i r = _mm512_permutexvar_epi16(_mm512_and_si512(_mm512_srli_epi16(px, 10), five), table);
        const __m512i g = _mm512_permutexvar_epi16(_mm512_and_si512(_mm512_srli_epi16(px, 5), five), table);
        const __m512i b = _mm512_permutexvar_epi16(_mm512_and_si512(px, five), table);
        _mm512_storeu_si512(p + i,
                            _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(r, 10), _mm512_slli_epi16(g, 5)), b));
    }
    for (; i < count; ++i)
        p[i] = static_cast<Colour>(level[(p[i] >> 10) & 31] << 10 | level[(p[i] >> 5) & 31] << 5 | level[p[i] & 31]);
}
#else
void FadeLevelsAvx512(Colour *, int, const uint8_t *) {}
#endif

void Apply() {
    if (s_fade.type == 0 || g_screen.drawBuffer == nullptr) return;
    // The levels change once a step; the fade is applied on every pass in between.
    if (s_fade.levelStep != s_fade.step) {
        for (int v = 0; v < 32; ++v)
            s_fade.level[v] = static_cast<uint8_t>(FadeTableEntry(s_fade.type, s_fade.n, v, s_fade.step));
        s_fade.levelStep = s_fade.step;
    }
    const uint8_t *level = s_fade.level;
    if (CpuHasWordPermute()) {
        FadeLevelsAvx512(g_screen.drawBuffer, kScreenPixels, level);
        return;
    }
    if (s_fade.lutStep != s_fade.step) {
        for (int c = 0; c < 32768; ++c)
            s_fade.lut[c] =
                static_cast<uint16_t>(level[(c >> 10) & 31] << 10 | level[(c >> 5) & 31] << 5 | level[c & 31]);
        s_fade.lutStep = s_fade.step;
    }
    Colour *p = g_screen.drawBuffer;
    for (int i = 0; i < kScreenPixels; ++i)
        p[i] = s_fade.lut[p[i] & 0x7FFF];
}

} // namespace

void ScreenFadeStart(int type, int n) {
    s_fade.type = (type >= 1 && type <= 3) ? type : 0;
    s_fade.n = std::clamp(n, 1, kFadeMaxSteps);
    s_fade.step = 0;
    s_fade.levelStep = s_fade.lutStep = -1;
    if (s_fade.type != 0) Apply();
}

void ScreenFadeStep() {
    if (s_fade.type == 0) return;
    if (++s_fade.step >= s_fade.n) {
        s_fade.type = 0;
        return;
    }
    Apply();
}

void ScreenFadeApply() { Apply(); }

int ScreenFadeType() { return s_fade.type; }
