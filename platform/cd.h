// The CD audio device: our stand-in for the system's CD audio commands.
//
// Calls go to the current drive. The real back end has no drive (this system plays no audio CDs), so
// opening fails and the CD player takes its "no drive" path. Tests put a fake drive in its place
// (platform/cd_fake.h) to walk the player through its states.
//
// The end-of-play notice: when a track started with CdPlayTrack plays to its end, the drive calls the
// notify hook with the device. The default hook posts the CD notice message (kMmMciNotify) to the main
// window, whose procedure then calls CdAudioRepeat; tests may set their own. Only the natural end of a
// track sends the notice, not a stop.
#pragma once

#include <cstdint>

namespace plat {

using CdDevice = uint32_t; // 0: none

// A place on the disc in tracks, minutes, seconds and frames (75 a second).
struct CdPosition {
    int track;
    int minute;
    int second;
    int frame;
};

class CdDrive {
public:
    virtual ~CdDrive() = default;
    virtual bool Open(bool shareable) = 0;
    virtual bool SetTimeFormatTmsf() = 0;
    virtual bool TrackLength(int track, int *minute, int *second) = 0;
    virtual bool Play(int track) = 0; // from the track's start; the end notice follows
    virtual bool Position(CdPosition *out) = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
};

// Puts a drive behind the calls; nullptr (the default) means there is none.
void CdSetDrive(CdDrive *drive);
using CdNotifyHook = void (*)(CdDevice device);
// nullptr drops the notices; CdPostNotice is the default.
void CdSetNotifyHook(CdNotifyHook hook);
void CdPostNotice(CdDevice device);
// Called by a drive when a track started with CdPlayTrack has played to its end.
void CdNotifyEnd();

// Opens the drive (exclusively, or shared with other programs); 0 when there is none or it refuses.
CdDevice CdOpen(bool shareable);
bool CdSetTimeFormatTmsf(CdDevice device);
bool CdTrackLength(CdDevice device, int track, int *minute, int *second);
bool CdPlayTrack(CdDevice device, int track);
bool CdGetPosition(CdDevice device, CdPosition *out);
void CdStop(CdDevice device);
void CdClose(CdDevice device);

} // namespace plat
