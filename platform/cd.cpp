/*
 * Routes the CD audio calls to the one drive set by CdSetDrive, and hands out a device number only
 * while that drive is open. Each command first asks Opened whether its device is the open one, so
 * a zero or stale device gets false or no action and never reaches the drive. The drive reports a
 * finished track through CdNotifyEnd, which passes the open device to the current hook.
 */
#include "platform/cd.h"

#include <atomic>

#include "platform/message_queue.h"
#include "platform/messages.h"

namespace plat {
namespace {
constexpr CdDevice kDeviceId = 1; // one drive at most, so one device id

CdDrive *s_drive = nullptr;
CdDevice s_open = 0;
constexpr WParam kNotifySuccessful = 1;

// Read and set atomically, so the hook can be swapped while a notice is being sent.
std::atomic<CdNotifyHook> s_hook{CdPostNotice};

CdDrive *Opened(CdDevice device) { return device != 0 && device == s_open ? s_drive : nullptr; }
} // namespace

void CdSetDrive(CdDrive *drive) {
    s_drive = drive;
    // A new drive starts closed, so a device opened on the old drive no longer matches.
    s_open = 0;
}

// The notice reaches the main window as a message, as a drive's notice would.
void CdPostNotice(CdDevice device) {
    if (const Hwnd window = InputWindow())
        PostMessage(window, kMmMciNotify, kNotifySuccessful, static_cast<LParam>(device));
}

void CdSetNotifyHook(CdNotifyHook hook) { s_hook.store(hook); }

void CdNotifyEnd() {
    if (s_open == 0) return;
    if (CdNotifyHook hook = s_hook.load()) hook(s_open);
}

CdDevice CdOpen(bool shareable) {
    // Only one open at a time: a second CdOpen fails while a device is still open.
    if (s_drive == nullptr || s_open != 0 || !s_drive->Open(shareable)) return 0;
    s_open = kDeviceId;
    return s_open;
}

bool CdSetTimeFormatTmsf(CdDevice device) {
    CdDrive *d = Opened(device);
    return d != nullptr && d->SetTimeFormatTmsf();
}

bool CdTrackLength(CdDevice device, int track, int *minute, int *second) {
    CdDrive *d = Opened(device);
    return d != nullptr && minute != nullptr && second != nullptr && d->TrackLength(track, minute, second);
}

bool CdPlayTrack(CdDevice device, int track) {
    CdDrive *d = Opened(device);
    return d != nullptr && d->Play(track);
}

bool CdGetPosition(CdDevice device, CdPosition *out) {
    CdDrive *d = Opened(device);
    return d != nullptr && out != nullptr && d->Position(out);
}

void CdStop(CdDevice device) {
    if (CdDrive *d = Opened(device)) d->Stop();
}

void CdClose(CdDevice device) {
    if (CdDrive *d = Opened(device)) {
        d->Close();
        s_open = 0;
    }
}

} // namespace plat
