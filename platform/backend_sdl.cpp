// The SDL2 back end: one window, shown through its own surface while it is 800 x 600; a scaled picture
// (desktop full screen, a resized window) is letterboxed into the window's surface by the processor, or
// drawn by a renderer with a streaming texture of 800 x 600 where a graphics processor does the scaling.
// Mouse coordinates stay in picture pixels. Keys are mapped from SDL scan codes to keyboard set 1, the
// codes the game's key state uses.
#include <SDL.h>
#include <SDL_syswm.h>
#ifdef MJ_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/process_end.h"
#include "platform/shown_frame.h"
#include "platform/x11_shm_window.h"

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

// With NumLock on, a keypad digit or point pressed while a text entry is open is a typed character: it
// arrives as typed text, and its key (the same code as Home, End, the arrows or Delete) must not move the
// caret first. Its release goes on; one without a press is dropped.
bool TypedOnKeypad(const SDL_Keysym &key) {
    const bool digitOrPoint = key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_PERIOD;
    return digitOrPoint && (key.mod & KMOD_NUM) != 0 && TextEntryPoll() == EntryState::kEditing;
}

// SDL's video drivers that show a window somewhere, in SDL's order, joined by `separator`; the others
// draw into memory only (offscreen, dummy, and dummy with evdev input).
std::string DriversThatShow(const char *separator) {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char *name = SDL_GetVideoDriver(i);
        if (name == nullptr || std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
            std::strcmp(name, "evdev") == 0)
            continue;
        if (!list.empty()) list += separator;
        list += name;
    }
    return list;
}

// `NAME ":0"` or `NAME not set`, for saying where a window system was looked for.
std::string Described(const char *variable) {
    const char *value = std::getenv(variable);
    if (value == nullptr || *value == '\0') return std::string(variable) + " not set";
    return std::string(variable) + " \"" + value + "\"";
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

// Whether a graphics processor may draw for this window, decided without loading OpenGL: an OpenGL
// that the processor rasterises keeps its library, its shader compiler and a thread per core in the
// process for the rest of the run (some 50 MiB more at rest) once a renderer has tried it. No device
// under /dev/dri means no graphics processor; on X, a server that offers neither DRI3 nor DRI2 (Xvfb, a
// remote display) gives the window no direct rendering either.
bool MayHaveGpu(SDL_Window *window) {
    bool device = false;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) device = true;
    }
    if (!device) return false;
#ifdef MJ_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        int opcode = 0, event = 0, error = 0;
        Display *display = info.info.x11.display;
        return XQueryExtension(display, "DRI3", &opcode, &event, &error) != 0 ||
               XQueryExtension(display, "DRI2", &opcode, &event, &error) != 0;
    }
#else
    (void)window;
#endif
    return true;
}

// True when the renderer draws through OpenGL that a processor rasterises (Mesa's llvmpipe, softpipe
// or swrast) although a graphics device was found: the scaled picture then goes through the window's
// surface instead.
bool RasterisedOnCpu(SDL_Renderer *renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char *(*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    const unsigned char *name = getString(0x1F01); // GL_RENDERER
    if (name == nullptr) return false;
    const char *text = reinterpret_cast<const char *>(name);
    for (const char *software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(text, software) != nullptr) return true;
    return false;
}

// Four ways to the screen, chosen at every present:
// - when the window shows the picture pixel for pixel (a window of 800 x 600), on an X display with
//   shared memory and 32-bit XRGB pixels: the changed rows are converted straight into a shared image
//   and the server is asked to copy those rows, without waiting for it (X11ShmWindow);
// - the same elsewhere through the window's own surface (SDL's; on X it would wait for the server's
//   copy). Neither loads a renderer, a texture or OpenGL.
// - when the picture must be scaled (desktop full screen, or a window the window system sized
//   otherwise) and no graphics processor is at hand (MayHaveGpu): the changed rows are converted,
//   stretched (nearest pixel) into the window's own surface, letterboxed, and only the window rows they
//   cover are sent. No renderer, texture or OpenGL either.
// - with a graphics processor, a renderer with one streaming texture, letterboxed with the 800 x 600
//   logical size; should its OpenGL turn out to rasterise on the processor, the surface way instead.
// A picture the window already shows is not sent again; an expose sends the kept one again.
class SdlBackend : public Backend {
public:
    explicit SdlBackend(const Config &config) : refuseFullScreen_(config.refuseFullScreen) {}

    ~SdlBackend() override {
        direct_.reset();
        DropRenderer();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool Open(std::string *error) {
        // The window's surface is a plain picture in memory (shared with X where it can be), never a
        // texture SDL would draw through OpenGL behind our back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SIGTERM and SIGINT are the layer's own (platform/process_end.h): SDL's handlers only queue a
        // quit event, which a run stuck in a window-system call never reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        EndOnTerminationSignals();
        EndWhenDisplayLost();
        // Unless a driver is asked for by name (SDL_VIDEODRIVER), only drivers that show a window are
        // tried: when no window system answers (an X server that does not accept connections yet, say)
        // SDL would fall back to its offscreen driver, and the game would run with no window anywhere.
        const char *asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        const bool named = asked != nullptr && *asked != '\0';
        const std::string showing = DriversThatShow(",");
        if (!named) {
            if (showing.empty()) {
                *error = "cannot open the display: this SDL has no video driver that shows a window";
                return false;
            }
            // Over an SDL_VIDEODRIVER set empty in the environment, too.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, showing.c_str(), SDL_HINT_OVERRIDE);
        }
        const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (!named) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!opened) {
            *error = named ? std::string("cannot open the display: ") + SDL_GetError()
                           : "cannot open the display: no window system answered (tried " + DriversThatShow(", ") +
                                 "; " + Described("DISPLAY") + ", " + Described("WAYLAND_DISPLAY") + ")";
            return false;
        }
        return true;
    }

    void PumpEvents() override {
        // A termination signal closes the window as its close button does (once there is a window).
        if (InputWindow() != 0 && TakeTerminationRequest()) InputClose();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            switch (e.type) {
            case SDL_QUIT:
                InputClose();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) InputClose();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    resend_ = true;
                    InputPaint();
                }
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resend_ = true;
                if (e.window.event == SDL_WINDOWEVENT_MOVED) InputMoved(e.window.data1, e.window.data2);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.type == SDL_KEYDOWN && TypedOnKeypad(e.key.keysym)) break;
                SetOne k = SetOneOf(e.key.keysym.scancode);
                if (k.code != 0) InputKey(k.code, k.extended, e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            }
            case SDL_TEXTINPUT:
                InputText(e.text.text);
                break;
            case SDL_MOUSEMOTION: {
                int x = e.motion.x, y = e.motion.y;
                ScaledToPicture(&x, &y);
                InputMouseMove(x, y);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int button = e.button.button == SDL_BUTTON_LEFT ? 0 : (e.button.button == SDL_BUTTON_RIGHT ? 1 : -1);
                int x = e.button.x, y = e.button.y;
                ScaledToPicture(&x, &y);
                // The press's own time: a press made while the game pumped nothing waited in SDL's queue.
                const Uint32 age = SDL_GetTicks() - e.button.timestamp;
                if (button >= 0) InputMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, x, y, age);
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
        // The size asked for is the outer size; the client area is what the frame leaves.
        ApplyOuter(width, height);
        // A window that can show no picture at all is no window.
        return DirectFits() || SurfaceFits() != nullptr || ScaledFits() || MakeRenderer();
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

    bool Show(const uint16_t *pixels) override {
        if (PixelForPixel()) scaled_ = nullptr;
        if (DirectFits()) return ShowDirect(pixels);
        SDL_Surface *surface = SurfaceFits();
        if (surface != nullptr) {
            if (surface != surface_) {
                surface_ = surface;
                shown_.Forget();
            }
            return ShowOnSurface(pixels);
        }
        surface_ = nullptr;
        if (ScaledFits()) return ShowScaled(pixels);
        if (renderer_ == nullptr && !MakeRenderer()) return false;
        if (renderer_ == nullptr) return scaled_ != nullptr && ShowScaled(pixels); // its OpenGL ran on the processor
        return ShowThroughRenderer(pixels);
    }

    int SetFullScreen() override {
        if (refuseFullScreen_ || !FullScreenCarriedOut(window_)) return 1;
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return 1;
        fullScreen_ = true;
        resend_ = true;
        return 0;
    }

    void RestoreMode() override {
        if (fullScreen_) SDL_SetWindowFullscreen(window_, 0);
        fullScreen_ = false;
        resend_ = true;
    }

    void CursorPos(int *x, int *y) override {
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        ScaledToPicture(&wx, &wy);
        float lx = static_cast<float>(wx), ly = static_cast<float>(wy);
        if (renderer_ != nullptr) SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
        *x = lx < 0 ? 0 : (lx > 799 ? 799 : static_cast<int>(lx));
        *y = ly < 0 ? 0 : (ly > 599 ? 599 : static_cast<int>(ly));
    }

    bool RealTime() const override { return true; }

private:
    static constexpr int kWidth = ShownFrame::kWidth;
    static constexpr int kHeight = ShownFrame::kHeight;

    void ApplyOuter(int width, int height) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        int w = width - left - right, h = height - top - bottom;
        SDL_SetWindowSize(window_, w > 1 ? w : 1, h > 1 ? h : 1);
    }

    bool PixelForPixel() {
        if (fullScreen_) return false;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return w == kWidth && h == kHeight;
    }

    // True when the picture goes to the X server's shared image; opened on the way in, closed when the
    // picture is scaled (a renderer may make the window anew).
    bool DirectFits() {
        if (!PixelForPixel()) {
            direct_.reset();
            return false;
        }
        if (direct_ == nullptr && !directRefused_) {
            if (renderer_ != nullptr) DropRenderer();
            direct_ = X11ShmWindow::Open(window_);
            directRefused_ = direct_ == nullptr;
            shown_.Forget(); // the next Take converts and sends every row
        }
        return direct_ != nullptr;
    }

    bool ShowDirect(const uint16_t *pixels) {
        // At 60 passes a second the server took the last picture long ago: this seldom waits.
        direct_->WaitIdle();
        ShownFrame::Run runs[ShownFrame::kMaxRuns];
        X11ShmWindow *shm = direct_.get();
        const int count =
            shown_.Take(pixels, runs, [shm](int y, const uint16_t *row) { ConvertX1r5g5b5(row, shm->Row(y), kWidth); });
        if (count == 0 && !resend_) return false;
        if (resend_) {
            resend_ = false;
            const ShownFrame::Run all{0, kHeight};
            direct_->Send(&all, 1);
        } else {
            direct_->Send(runs, count);
        }
        return true;
    }

    // The window's surface when the picture goes there pixel for pixel, else null.
    SDL_Surface *SurfaceFits() {
        if (surfaceRefused_ || !PixelForPixel()) return nullptr;
        if (renderer_ != nullptr) DropRenderer(); // a renderer may own the window's drawing
        SDL_Surface *s = SDL_GetWindowSurface(window_);
        if (s == nullptr) {
            surfaceRefused_ = true;
            return nullptr;
        }
        // 0xFFRRGGBB is what the conversion writes: 32-bit XRGB or ARGB only.
        const SDL_PixelFormat *f = s->format;
        if (s->w != kWidth || s->h != kHeight || f->BytesPerPixel != 4 || f->Rmask != 0xFF0000u ||
            f->Gmask != 0xFF00u || f->Bmask != 0xFFu) {
            surfaceRefused_ = true;
            return nullptr;
        }
        return s;
    }

    bool ShowOnSurface(const uint16_t *pixels) {
        SDL_Surface *s = surface_;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        auto *dst = static_cast<uint8_t *>(s->pixels);
        const int pitch = s->pitch;
        ShownFrame::Run runs[ShownFrame::kMaxRuns];
        const int count = shown_.Take(pixels, runs, [dst, pitch](int y, const uint16_t *row) {
            ConvertX1r5g5b5(row, reinterpret_cast<uint32_t *>(dst + y * pitch), kWidth);
        });
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        if (count == 0 && !resend_) return false;
        if (resend_) {
            resend_ = false;
            SDL_UpdateWindowSurface(window_);
        } else {
            SDL_Rect rects[ShownFrame::kMaxRuns];
            for (int i = 0; i < count; ++i)
                rects[i] = SDL_Rect{0, runs[i].first, kWidth, runs[i].count};
            SDL_UpdateWindowSurfaceRects(window_, rects, count);
        }
        return true;
    }

    // True when the scaled picture goes into the window's own surface (no graphics processor to scale
    // it); the geometry follows the surface, which SDL makes anew when the window's size changes.
    bool ScaledFits() {
        if (PixelForPixel() || scaledRefused_) {
            scaled_ = nullptr;
            return false;
        }
        if (gpu_ < 0) gpu_ = MayHaveGpu(window_) ? 1 : 0;
        if (gpu_ == 1) {
            scaled_ = nullptr;
            return false;
        }
        if (renderer_ != nullptr) DropRenderer(); // a renderer may own the window's drawing
        SDL_Surface *s = SDL_GetWindowSurface(window_);
        const SDL_PixelFormat *f = s != nullptr ? s->format : nullptr;
        if (s == nullptr || f->BytesPerPixel != 4 || f->Rmask != 0xFF0000u || f->Gmask != 0xFF00u ||
            f->Bmask != 0xFFu) {
            scaledRefused_ = true; // a renderer then
            scaled_ = nullptr;
            return false;
        }
        if (s != scaled_ || s->w != scaledW_ || s->h != scaledH_) {
            scaled_ = s;
            scaledW_ = s->w;
            scaledH_ = s->h;
            const double scale = std::min(s->w / double(kWidth), s->h / double(kHeight));
            pictureW_ = std::max(1, static_cast<int>(kWidth * scale));
            pictureH_ = std::max(1, static_cast<int>(kHeight * scale));
            pictureX_ = (s->w - pictureW_) / 2;
            pictureY_ = (s->h - pictureH_) / 2;
            columns_.resize(static_cast<size_t>(pictureW_));
            for (int x = 0; x < pictureW_; ++x)
                columns_[static_cast<size_t>(x)] = static_cast<uint16_t>(int64_t{x} * kWidth / pictureW_);
            SDL_FillRect(s, nullptr, 0); // the bars
            shown_.Forget();
            resend_ = true;
        }
        return true;
    }

    // The first window row (from the picture's top) that shows picture row y; y = kHeight gives the end.
    int ScaledRow(int y) const { return static_cast<int>((int64_t{y} * pictureH_ + kHeight - 1) / kHeight); }

    bool ShowScaled(const uint16_t *pixels) {
        SDL_Surface *s = scaled_;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        auto *base = static_cast<uint8_t *>(s->pixels) + static_cast<size_t>(pictureY_) * s->pitch +
                     static_cast<size_t>(pictureX_) * 4;
        const int pitch = s->pitch;
        uint32_t line[kWidth];
        ShownFrame::Run runs[ShownFrame::kMaxRuns];
        const int count = shown_.Take(pixels, runs, [&](int y, const uint16_t *row) {
            const int from = ScaledRow(y), to = ScaledRow(y + 1);
            if (from >= to) return; // a window smaller than the picture skips this row
            ConvertX1r5g5b5(row, line, kWidth);
            auto *first = reinterpret_cast<uint32_t *>(base + static_cast<size_t>(from) * pitch);
            for (int x = 0; x < pictureW_; ++x)
                first[x] = line[columns_[static_cast<size_t>(x)]];
            for (int d = from + 1; d < to; ++d)
                std::memcpy(base + static_cast<size_t>(d) * pitch, first, static_cast<size_t>(pictureW_) * 4);
        });
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        if (count == 0 && !resend_) return false;
        if (resend_) {
            resend_ = false;
            SDL_UpdateWindowSurface(window_);
            return true;
        }
        SDL_Rect rects[ShownFrame::kMaxRuns];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const int from = ScaledRow(runs[i].first), to = ScaledRow(runs[i].first + runs[i].count);
            if (to > from) rects[n++] = SDL_Rect{pictureX_, pictureY_ + from, pictureW_, to - from};
        }
        if (n > 0) SDL_UpdateWindowSurfaceRects(window_, rects, n);
        return true;
    }

    // A window point to the picture's pixels while the picture is scaled into the window's surface.
    void ScaledToPicture(int *x, int *y) const {
        if (scaled_ == nullptr) return;
        const int px = static_cast<int>(int64_t{*x - pictureX_} * kWidth / pictureW_);
        const int py = static_cast<int>(int64_t{*y - pictureY_} * kHeight / pictureH_);
        *x = std::clamp(px, 0, kWidth - 1);
        *y = std::clamp(py, 0, kHeight - 1);
    }

    bool ShowThroughRenderer(const uint16_t *pixels) {
        // Unlocking uploads the whole locked rectangle, so the texture is locked only from the first
        // changed row down, and not at all for a picture the texture already holds. Only the changed
        // rows are written: the renderers SDL has on Linux (OpenGL, GLES2, software) keep the texture's
        // other pixels across a lock.
        uint8_t *rows = nullptr;
        int pitch = 0;
        int top = 0;
        bool failed = false;
        ShownFrame::Run runs[ShownFrame::kMaxRuns];
        const int count = shown_.Take(pixels, runs, [&](int y, const uint16_t *row) {
            if (rows == nullptr && !failed) {
                const SDL_Rect below{0, y, kWidth, kHeight - y};
                void *dst = nullptr;
                failed = SDL_LockTexture(texture_, &below, &dst, &pitch) != 0;
                rows = static_cast<uint8_t *>(dst);
                top = y;
            }
            if (!failed) ConvertX1r5g5b5(row, reinterpret_cast<uint32_t *>(rows + (y - top) * pitch), kWidth);
        });
        if (failed) {
            shown_.Forget(); // no row counts as shown that never reached the texture
            return false;
        }
        if (rows != nullptr) SDL_UnlockTexture(texture_);
        if (count == 0 && !resend_) return false;
        resend_ = false;
        // The picture covers the whole output at 800 x 600; a scaled, letterboxed one has bars to clear.
        int outW = 0, outH = 0;
        if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW != kWidth || outH != kHeight) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return true;
    }

    bool MakeRenderer() {
        if (!cpuRasterised_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (renderer_ != nullptr && RasterisedOnCpu(renderer_)) {
                cpuRasterised_ = true; // known for the rest of the run
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
                gpu_ = 0; // the window's surface from now on
                if (ScaledFits()) return true;
            }
        }
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) return false;
        SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
        // The conversion gives 0xFFRRGGBB, which reads the same as 32-bit XRGB and as ARGB. A texture in
        // the window's own format, when that is XRGB, is copied to the window without a per-pixel
        // conversion; either way the texture is opaque (no blending).
        const Uint32 native = SDL_GetWindowPixelFormat(window_);
        const Uint32 format = native == SDL_PIXELFORMAT_RGB888 ? native : Uint32{SDL_PIXELFORMAT_ARGB8888};
        texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
        if (texture_ == nullptr) {
            DropRenderer();
            return false;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        surface_ = nullptr;
        shown_.Forget();
        return true;
    }

    void DropRenderer() {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        texture_ = nullptr;
        renderer_ = nullptr;
        surface_ = nullptr;
        shown_.Forget();
    }

    SDL_Window *window_ = nullptr;
    SDL_Surface *surface_ = nullptr; // the window surface the kept picture is on, when that is the path
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *texture_ = nullptr;
    std::unique_ptr<X11ShmWindow> direct_;
    bool directRefused_ = false; // no shared image on this display: the window's surface instead
    ShownFrame shown_;
    bool resend_ = true;            // the window lost its picture (expose, size, mode): send it whole
    bool surfaceRefused_ = false;   // the window's surface cannot take the picture as it is
    bool cpuRasterised_ = false;    // the accelerated renderer turned out to run on the processor
    int gpu_ = -1;                  // MayHaveGpu, asked once: -1 not yet
    SDL_Surface *scaled_ = nullptr; // the window surface the scaled picture is on, when that is the path
    bool scaledRefused_ = false;    // the window's surface cannot take the picture's pixels
    int scaledW_ = 0, scaledH_ = 0; // the surface's size the geometry below was made for
    int pictureX_ = 0, pictureY_ = 0, pictureW_ = kWidth, pictureH_ = kHeight; // the picture in it
    std::vector<uint16_t> columns_;                                            // picture column of each window column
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
