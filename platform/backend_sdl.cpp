// The SDL2 back end: one window with a renderer and a streaming texture of 800 x 600; desktop full
// screen keeps the 800 x 600 logical size (scaled, letterboxed), so mouse coordinates stay in picture
// pixels. Keys are mapped from SDL scan codes to keyboard set 1, the codes the game's key state uses.
#include <SDL.h>
#include <SDL_syswm.h>
#ifdef MJ_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <cstdio>

#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"

namespace plat {
namespace {
struct SetOne {
    uint8_t code;
    bool extended;
};

// SDL (USB usage) scan code to set 1; 0 where the key has no set-1 code we know.
SetOne SetOneOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return {kLetterScanCodes[sc - SDL_SCANCODE_A], false};
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
        return {static_cast<uint8_t>(0x02 + (sc - SDL_SCANCODE_1)), false};
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return {static_cast<uint8_t>(0x3B + (sc - SDL_SCANCODE_F1)), false};
    switch (sc) {
    case SDL_SCANCODE_RETURN:
        return {0x1C, false};
    case SDL_SCANCODE_ESCAPE:
        return {0x01, false};
    case SDL_SCANCODE_BACKSPACE:
        return {0x0E, false};
    case SDL_SCANCODE_TAB:
        return {0x0F, false};
    case SDL_SCANCODE_SPACE:
        return {0x39, false};
    case SDL_SCANCODE_MINUS:
        return {0x0C, false};
    case SDL_SCANCODE_EQUALS:
        return {0x0D, false};
    case SDL_SCANCODE_LEFTBRACKET:
        return {0x1A, false};
    case SDL_SCANCODE_RIGHTBRACKET:
        return {0x1B, false};
    case SDL_SCANCODE_BACKSLASH:
        return {0x2B, false};
    case SDL_SCANCODE_SEMICOLON:
        return {0x27, false};
    case SDL_SCANCODE_APOSTROPHE:
        return {0x28, false};
    case SDL_SCANCODE_GRAVE:
        return {0x29, false};
    case SDL_SCANCODE_COMMA:
        return {0x33, false};
    case SDL_SCANCODE_PERIOD:
        return {0x34, false};
    case SDL_SCANCODE_SLASH:
        return {0x35, false};
    case SDL_SCANCODE_CAPSLOCK:
        return {0x3A, false};
    case SDL_SCANCODE_F11:
        return {0x57, false};
    case SDL_SCANCODE_F12:
        return {0x58, false};
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return {0x45, false};
    case SDL_SCANCODE_SCROLLLOCK:
        return {0x46, false};
    case SDL_SCANCODE_KP_7:
        return {0x47, false};
    case SDL_SCANCODE_KP_8:
        return {0x48, false};
    case SDL_SCANCODE_KP_9:
        return {0x49, false};
    case SDL_SCANCODE_KP_MINUS:
        return {0x4A, false};
    case SDL_SCANCODE_KP_4:
        return {0x4B, false};
    case SDL_SCANCODE_KP_5:
        return {0x4C, false};
    case SDL_SCANCODE_KP_6:
        return {0x4D, false};
    case SDL_SCANCODE_KP_PLUS:
        return {0x4E, false};
    case SDL_SCANCODE_KP_1:
        return {0x4F, false};
    case SDL_SCANCODE_KP_2:
        return {0x50, false};
    case SDL_SCANCODE_KP_3:
        return {0x51, false};
    case SDL_SCANCODE_KP_0:
        return {0x52, false};
    case SDL_SCANCODE_KP_PERIOD:
        return {0x53, false};
    case SDL_SCANCODE_KP_MULTIPLY:
        return {0x37, false};
    case SDL_SCANCODE_KP_ENTER:
        return {0x1C, true};
    case SDL_SCANCODE_KP_DIVIDE:
        return {0x35, true};
    case SDL_SCANCODE_NONUSBACKSLASH:
        return {0x56, false};
    case SDL_SCANCODE_INTERNATIONAL1:
        return {0x73, false};
    case SDL_SCANCODE_LCTRL:
        return {0x1D, false};
    case SDL_SCANCODE_RCTRL:
        return {0x1D, true};
    case SDL_SCANCODE_LSHIFT:
        return {0x2A, false};
    case SDL_SCANCODE_RSHIFT:
        return {0x36, false};
    case SDL_SCANCODE_LALT:
        return {0x38, false};
    case SDL_SCANCODE_RALT:
        return {0x38, true};
    case SDL_SCANCODE_LGUI:
        return {0x5B, true};
    case SDL_SCANCODE_RGUI:
        return {0x5C, true};
    case SDL_SCANCODE_APPLICATION:
        return {0x5D, true};
    case SDL_SCANCODE_INSERT:
        return {0x52, true};
    case SDL_SCANCODE_DELETE:
        return {0x53, true};
    case SDL_SCANCODE_HOME:
        return {0x47, true};
    case SDL_SCANCODE_END:
        return {0x4F, true};
    case SDL_SCANCODE_PAGEUP:
        return {0x49, true};
    case SDL_SCANCODE_PAGEDOWN:
        return {0x51, true};
    case SDL_SCANCODE_UP:
        return {0x48, true};
    case SDL_SCANCODE_DOWN:
        return {0x50, true};
    case SDL_SCANCODE_LEFT:
        return {0x4B, true};
    case SDL_SCANCODE_RIGHT:
        return {0x4D, true};
    default:
        return {0, false};
    }
}

// True unless the window lives on an X display that no window manager runs. There nobody carries out
// a desktop full screen: SDL takes the request as done and scales the picture for the desktop's size,
// while the window keeps its own, so only the top left of the picture would show.
bool FullScreenCarriedOut(SDL_Window *window) {
#ifdef MJ_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    Display *display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                      &format, &count, &after, &data);
    const bool managed = rc == Success && type == XA_WINDOW && count == 1 && data != nullptr;
    if (data != nullptr) XFree(data);
    return managed;
#else
    (void)window;
    return true;
#endif
}

class SdlBackend : public Backend {
public:
    explicit SdlBackend(const Config &config) : refuseFullScreen_(config.refuseFullScreen) {}

    ~SdlBackend() override {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool Open(std::string *error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            *error = std::string("cannot open the display: ") + SDL_GetError();
            return false;
        }
        return true;
    }

    void PumpEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            switch (e.type) {
            case SDL_QUIT:
                InputClose();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) InputClose();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) InputPaint();
                if (e.window.event == SDL_WINDOWEVENT_MOVED) InputMoved(e.window.data1, e.window.data2);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SetOne k = SetOneOf(e.key.keysym.scancode);
                if (k.code != 0) InputKey(k.code, k.extended, e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            }
            case SDL_TEXTINPUT:
                InputText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                InputMouseMove(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int button = e.button.button == SDL_BUTTON_LEFT ? 0 : (e.button.button == SDL_BUTTON_RIGHT ? 1 : -1);
                if (button >= 0) InputMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
                break;
            }
            default:
                break;
            }
        }
    }

    void DesktopSize(int *width, int *height) override {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            *width = mode.w;
            *height = mode.h;
        } else {
            *width = 800;
            *height = 600;
        }
    }

    bool CreateWindow(const char *title, int width, int height, bool decorated) override {
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        Uint32 flags = SDL_WINDOW_HIDDEN | (decorated ? 0 : SDL_WINDOW_BORDERLESS);
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
        if (window_ == nullptr) return false;
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) return false;
        SDL_RenderSetLogicalSize(renderer_, 800, 600);
        // The conversion gives 0xFFRRGGBB, which reads the same as 32-bit XRGB and as ARGB. A texture in
        // the window's own format, when that is XRGB, is copied to the window without a per-pixel
        // conversion; either way the texture is opaque (no blending).
        const Uint32 native = SDL_GetWindowPixelFormat(window_);
        const Uint32 format = native == SDL_PIXELFORMAT_RGB888 ? native : Uint32{SDL_PIXELFORMAT_ARGB8888};
        texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, 800, 600);
        if (texture_ == nullptr) return false;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        // The size asked for is the outer size; the client area is what the frame leaves.
        ApplyOuter(width, height);
        return true;
    }

    Rect WindowRect() override {
        Rect c = ClientRect();
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        return Rect{c.left - left, c.top - top, c.right + right, c.bottom + bottom};
    }

    Rect ClientRect() override {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
        return Rect{x, y, x + w, y + h};
    }

    void PlaceWindow(int x, int y, int width, int height, bool decorated, bool topmost) override {
        SDL_SetWindowBordered(window_, decorated ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(window_, topmost ? SDL_TRUE : SDL_FALSE);
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        if (fullScreen_) return; // the desktop full screen keeps its own geometry
        SDL_SetWindowPosition(window_, x + left, y + top);
        ApplyOuter(width, height);
    }

    void ShowWindow() override { SDL_ShowWindow(window_); }

    void Show(const uint16_t *pixels) override {
        // Converted straight into the texture: one pass over the picture, no copy in between.
        void *dst = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &dst, &pitch) == 0) {
            auto *rows = static_cast<uint8_t *>(dst);
            if (pitch == 800 * 4) {
                ConvertX1r5g5b5(pixels, reinterpret_cast<uint32_t *>(rows), 800 * 600);
            } else {
                for (int y = 0; y < 600; ++y)
                    ConvertX1r5g5b5(pixels + y * 800, reinterpret_cast<uint32_t *>(rows + y * pitch), 800);
            }
            SDL_UnlockTexture(texture_);
        }
        // The frame covers the whole output when it is 800 x 600 (a plain window); only a scaled,
        // letterboxed full screen has bars to clear.
        int outW = 0, outH = 0;
        if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW != 800 || outH != 600) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    int SetFullScreen() override {
        if (refuseFullScreen_ || !FullScreenCarriedOut(window_)) return 1;
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return 1;
        fullScreen_ = true;
        return 0;
    }

    void RestoreMode() override {
        if (fullScreen_) SDL_SetWindowFullscreen(window_, 0);
        fullScreen_ = false;
    }

    void CursorPos(int *x, int *y) override {
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
        *x = lx < 0 ? 0 : (lx > 799 ? 799 : static_cast<int>(lx));
        *y = ly < 0 ? 0 : (ly > 599 ? 599 : static_cast<int>(ly));
    }

    bool RealTime() const override { return true; }

private:
    void ApplyOuter(int width, int height) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        int w = width - left - right, h = height - top - bottom;
        SDL_SetWindowSize(window_, w > 1 ? w : 1, h > 1 ? h : 1);
    }

    SDL_Window *window_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *texture_ = nullptr;
    bool fullScreen_ = false;
    bool refuseFullScreen_ = false; // MJ_WINDOWED=1
};
} // namespace

std::unique_ptr<Backend> MakeSdlBackend(const Config &config, std::string *error) {
    auto b = std::make_unique<SdlBackend>(config);
    if (!b->Open(error)) return nullptr;
    return b;
}

} // namespace plat
