// The headless back end: no window system. The desktop size comes from the configuration; a
// decorated window has a fixed frame; the clock is virtual (presents and sleeps move it); input comes
// from the input script; presented frames may be written as PNG; the watchdog posts a close after the
// configured number of passes, and ends the process with code 3 if the program is still running long
// after that.
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/input_script.h"
#include "platform/message_queue.h"
#include "platform/png_writer.h"

namespace plat {
namespace {
// The frame of a decorated window: borders and caption.
constexpr int kBorder = 4;
constexpr int kCaption = 20;

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(const Config &config, std::vector<ScriptStep> script)
        : config_(config), script_(std::move(script)), dumpAll_(true) {
        for (const ScriptStep &s : script_)
            if (s.kind == ScriptStep::kDump) dumpAll_ = false;
    }

    void PumpEvents() override {
        uint32_t now = TickMs();
        if (!scriptStarted_) {
            scriptStarted_ = true;
            dueAt_ = now;
        }
        while (next_ < script_.size() && static_cast<int32_t>(now - dueAt_) >= 0) {
            const ScriptStep &s = script_[next_++];
            switch (s.kind) {
            case ScriptStep::kWait:
                dueAt_ = now + static_cast<uint32_t>(s.a);
                break;
            case ScriptStep::kKeyDown:
                InputKey(s.a, s.b != 0, true, false);
                break;
            case ScriptStep::kKeyUp:
                InputKey(s.a, s.b != 0, false, false);
                break;
            case ScriptStep::kMove:
                mouseX_ = s.a;
                mouseY_ = s.b;
                InputMouseMove(s.a, s.b);
                break;
            case ScriptStep::kButtonDown:
            case ScriptStep::kButtonUp:
                mouseX_ = s.a;
                mouseY_ = s.b;
                InputMouseButton(s.c, s.kind == ScriptStep::kButtonDown, s.a, s.b);
                break;
            case ScriptStep::kClose:
                InputClose();
                break;
            case ScriptStep::kDump:
                ++dumpsAsked_;
                break;
            }
        }
    }

    void DesktopSize(int *width, int *height) override {
        *width = config_.desktopWidth;
        *height = config_.desktopHeight;
    }

    bool CreateWindow(const char *, int width, int height, bool decorated) override {
        // Created at the default position, like a window system would place it.
        outer_ = Rect{32, 32, 32 + width, 32 + height};
        decorated_ = decorated;
        return true;
    }

    Rect WindowRect() override { return outer_; }

    Rect ClientRect() override {
        if (!decorated_) return outer_;
        return Rect{outer_.left + kBorder, outer_.top + kCaption + kBorder, outer_.right - kBorder,
                    outer_.bottom - kBorder};
    }

    void PlaceWindow(int x, int y, int width, int height, bool decorated, bool) override {
        outer_ = Rect{x, y, x + width, y + height};
        decorated_ = decorated;
    }

    void ShowWindow() override {}
    // Every picture is kept, changed or not: frame dumps and the test harness see each pass.
    bool Show(const uint16_t *pixels) override {
        frame_.resize(800 * 600);
        ConvertX1r5g5b5(pixels, frame_.data(), 800 * 600);
        return true;
    }

    const std::vector<uint32_t> *Frame() const override { return &frame_; }

    int SetFullScreen() override { return config_.refuseFullScreen ? 1 : 0; }
    void RestoreMode() override {}

    void CursorPos(int *x, int *y) override {
        *x = mouseX_;
        *y = mouseY_;
    }

    void AfterPresent(uint64_t passes) override {
        if (!config_.frameDumpDir.empty() && (dumpAll_ || dumpsAsked_ > 0)) {
            if (!dumpAll_) --dumpsAsked_;
            char name[64];
            std::snprintf(name, sizeof name, "/frame%06llu.png", static_cast<unsigned long long>(passes));
            std::string error;
            if (!WritePng(config_.frameDumpDir + name, frame_.data(), 800, 600, &error)) {
                std::fprintf(stderr, "frame dump: %s\n", error.c_str());
            }
        }
        if (config_.watchdogPasses <= 0) return;
        uint64_t limit = static_cast<uint64_t>(config_.watchdogPasses);
        if (passes == limit) {
            std::fprintf(stderr, "watchdog: closing after %llu passes\n", static_cast<unsigned long long>(passes));
            InputClose();
        } else if (passes > limit && (passes - limit) % 600 == 0) {
            InputClose(); // a loop that missed the close is asked again
        }
        if (passes >= limit * 4 + 6000) {
            std::fprintf(stderr, "watchdog: still running %llu passes after the close; ending\n",
                         static_cast<unsigned long long>(passes - limit));
            std::fflush(stderr);
            std::_Exit(3);
        }
    }

    bool RealTime() const override { return false; }

private:
    Config config_;
    std::vector<ScriptStep> script_;
    size_t next_ = 0;
    bool scriptStarted_ = false;
    uint32_t dueAt_ = 0;
    bool dumpAll_;
    int dumpsAsked_ = 0;
    Rect outer_{0, 0, 0, 0};
    bool decorated_ = false;
    int mouseX_ = 0, mouseY_ = 0;
    std::vector<uint32_t> frame_;
};
} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const Config &config, std::string *error) {
    std::vector<ScriptStep> script;
    if (!config.inputScript.empty() && !LoadInputScript(config.inputScript, &script, error)) return nullptr;
    return std::make_unique<HeadlessBackend>(config, std::move(script));
}

} // namespace plat
