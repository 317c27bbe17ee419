/*
 * Writes a whole file through a temporary file beside it. The steps run in order: remove any stale
 * temporary, create it exclusively, write, fsync, close, rename over the target, then fsync the
 * directory. The create, write, sync and rename steps each pass through StepAllowed, where a test
 * hook can fail them with ENOSPC. The first failing step's errno and wording are kept in code and
 * what, later steps are skipped, and the temporary file is unlinked before the error is returned.
 */
#include "platform/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace plat {
namespace {

WriteFaultHook s_writeFaultHook = nullptr;

// A step the test hook refuses fails as a full disk would.
bool StepAllowed(WriteStep step) {
    // With no hook set, every step is allowed.
    if (!s_writeFaultHook || s_writeFaultHook(step)) return true;
    errno = ENOSPC;
    return false;
}

// Loops because write may take fewer bytes than asked. EINTR retries, and a zero return is
// reported as EIO so the loop cannot spin forever.
bool WriteAll(int fd, const uint8_t *p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The code comes in as an argument so callers can pass an errno saved before a later call such as
// the cleanup unlink changes it.
bool Fail(std::string *error, const char *what, int code) {
    if (error != nullptr) *error = std::string(what) + ": " + std::strerror(code);
    return false;
}

} // namespace

std::string WriteFileTemporary(const std::string &path) { return path + ".tmp"; }

void SetWriteFaultHook(WriteFaultHook hook) { s_writeFaultHook = hook; }

bool WriteFileAtomic(const std::string &path, const void *data, size_t size, std::string *error) {
    const std::string tmp = WriteFileTemporary(path);
    // A temporary file of an earlier run that died mid-write: never a whole file, always removed.
    if (unlink(tmp.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
        return Fail(error, "cannot remove the old temporary file", errno);
    // O_EXCL fails if the name still exists, and O_NOFOLLOW refuses a symbolic link in its place.
    int fd = !StepAllowed(WriteStep::kCreate)
                 ? -1
                 : open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create the temporary file", errno);
    int code = 0;
    const char *what = nullptr;
    if (!StepAllowed(WriteStep::kWrite) || !WriteAll(fd, static_cast<const uint8_t *>(data), size)) {
        code = errno;
        what = "cannot write";
    } else if (!StepAllowed(WriteStep::kSync) || fsync(fd) != 0) {
        code = errno;
        what = "cannot flush to disk";
    }
    // close can report a write error late; it is recorded only when no earlier step already
    // failed.
    if (close(fd) != 0 && what == nullptr) {
        code = errno;
        what = "cannot write";
    }
    // A crash here leaves only the temporary file behind; the old file is still whole.
    if (what == nullptr && (!StepAllowed(WriteStep::kRename) || std::rename(tmp.c_str(), path.c_str()) != 0)) {
        code = errno;
        what = "cannot replace the old file";
    }
    if (what != nullptr) {
        unlink(tmp.c_str());
        return Fail(error, what, code);
    }
    // Make the rename itself durable.
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    int dfd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that cannot be opened or synced is ignored: the file has already been replaced.
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

} // namespace plat
