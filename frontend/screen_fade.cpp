#include "frontend/screen_fade.h"

#include <algorithm>
#include <cstdint>

#include "engine/fade.h"
#include "engine/screen.h"

namespace {

struct FadeState {
    int type = 0;
    int n = 1;
    int step = 0;
    int lutStep = -1; // the step the colour table below was made for
    uint16_t lut[32768];
} s_fade;

void Apply() {
    if (s_fade.type == 0 || g_screen.drawBuffer == nullptr) return;
    if (s_fade.lutStep != s_fade.step) {
        uint8_t level[32];
        for (int v = 0; v < 32; ++v)
            level[v] = static_cast<uint8_t>(FadeTableEntry(s_fade.type, s_fade.n, v, s_fade.step));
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
    s_fade.lutStep = -1;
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
