/*
 * Shows 800 x 600 pictures in an SDL window on an X display through a shared-memory image on a
 * second Xlib connection. The factory takes SDL's display and window, and Shm::Open builds the
 * image, creates and attaches the segment, and makes a GC. Callers then call WaitIdle, write rows
 * through Row and call Send. Only the last put of a Send asks for a completion event, which sets
 * pending_; WaitIdle reads the connection until that event clears it. Without X11 and XShm
 * support, Open returns null.
 */
#include "platform/x11_shm_window.h"

#if defined(MJ_HAVE_X11) && defined(MJ_HAVE_XSHM)
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace plat {
namespace {
constexpr int kWidth = ShownFrame::kWidth;
constexpr int kHeight = ShownFrame::kHeight;

// A plain flag because the Xlib error handler is a bare function; only the attach in Open clears
// and reads it.
bool s_xError = false;
int NoteError(Display *, XErrorEvent *) {
    s_xError = true;
    return 0;
}

class Shm : public X11ShmWindow {
public:
    // The order matters: wait for a pending copy before detaching, and unhook the data pointer so
    // XDestroyImage frees the XImage but not the shared segment. The early return covers an Open
    // that could not reach the display.
    ~Shm() override {
        if (display_ == nullptr) return;
        if (attached_) {
            WaitIdle();
            XShmDetach(display_, &info_);
        }
        if (image_ != nullptr) {
            image_->data = nullptr; // the segment is not Xlib's to free
            XDestroyImage(image_);
        }
        if (info_.shmaddr != nullptr) shmdt(info_.shmaddr);
        if (gc_ != nullptr) XFreeGC(display_, gc_);
        XCloseDisplay(display_);
    }

    // Returns false at the first step that fails; whatever was already made is released by the
    // destructor when the factory drops the object.
    bool Open(Display *sdlDisplay, Window window) {
        // A connection of our own: SDL reads its own for input and would take our completion events.
        display_ = XOpenDisplay(DisplayString(sdlDisplay));
        if (display_ == nullptr || !XShmQueryExtension(display_)) return false;
        window_ = window;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
        const Visual *v = attributes.visual;
        // These masks make a written 0xFFRRGGBB word land directly as the pixel, so Row needs no
        // conversion.
        if (v == nullptr || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF) return false;
        image_ = XShmCreateImage(display_, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
                                 &info_, kWidth, kHeight);
        if (image_ == nullptr || image_->bits_per_pixel != 32 || image_->byte_order != LSBFirst ||
            image_->bytes_per_line < kWidth * 4)
            return false;
        // bytes_per_line may include padding; at 3200 bytes a row the segment is 3200 * 600 =
        // 1,920,000 bytes.
        info_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * kHeight, IPC_CREAT | 0600);
        if (info_.shmid < 0) return false;
        void *at = shmat(info_.shmid, nullptr, 0);
        // Marked for removal at once: it goes when both sides let go, even if the program is killed.
        shmctl(info_.shmid, IPC_RMID, nullptr);
        // On failure shmaddr is still null, so the destructor skips shmdt.
        if (at == reinterpret_cast<void *>(-1)) return false;
        info_.shmaddr = image_->data = static_cast<char *>(at);
        info_.readOnly = False;
        // A display that cannot reach our memory (a remote one) refuses the attach with an error that
        // Xlib's default handler would end the process for.
        s_xError = false;
        XErrorHandler previous = XSetErrorHandler(NoteError);
        XShmAttach(display_, &info_);
        // XSync makes any error from the attach arrive while NoteError is installed, before the
        // previous handler is restored.
        XSync(display_, False);
        XSetErrorHandler(previous);
        if (s_xError) return false;
        attached_ = true;
        gc_ = XCreateGC(display_, window, 0, nullptr);
        // The completion event type is the extension's event base plus the ShmCompletion offset.
        completion_ = XShmGetEventBase(display_) + ShmCompletion;
        return gc_ != nullptr;
    }

    void WaitIdle() override {
        while (pending_) {
            XEvent e;
            XNextEvent(display_, &e); // nothing but our completions comes on this connection
            if (e.type == completion_) pending_ = false;
        }
    }

    uint32_t *Row(int y) override {
        return reinterpret_cast<uint32_t *>(image_->data + static_cast<size_t>(y) * image_->bytes_per_line);
    }

    // Each run copies full-width rows to the same place in the window. A count of 0 puts nothing
    // and leaves pending_ as it was. XFlush sends the requests without waiting for a reply.
    void Send(const ShownFrame::Run *runs, int count) override {
        for (int i = 0; i < count; ++i) {
            const bool last = i == count - 1;
            XShmPutImage(display_, window_, gc_, image_, 0, runs[i].first, 0, runs[i].first, kWidth,
                         static_cast<unsigned>(runs[i].count), last ? True : False);
            pending_ = pending_ || last;
        }
        XFlush(display_);
    }

private:
    Display *display_ = nullptr;
    Window window_ = 0;
    GC gc_ = nullptr;
    XImage *image_ = nullptr;
    XShmSegmentInfo info_{};
    bool attached_ = false;
    bool pending_ = false;
    int completion_ = 0;
};
} // namespace

std::unique_ptr<X11ShmWindow> X11ShmWindow::Open(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto shm = std::make_unique<Shm>();
    if (!shm->Open(info.info.x11.display, info.info.x11.window)) return nullptr;
    return shm;
}

} // namespace plat

#else
namespace plat {
// Without X11 and XShm support, the shared-memory path is never available.
std::unique_ptr<X11ShmWindow> X11ShmWindow::Open(SDL_Window *) { return nullptr; }
} // namespace plat
#endif
