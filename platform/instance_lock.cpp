/*
 * Holds at most one lock file open in s_fd. Acquiring first releases any lock already held, then
 * opens or creates "<dir>/<name>.lock" and takes a non-blocking exclusive flock. Only EWOULDBLOCK
 * maps to kHeldElsewhere; every other failure is kFailed. Closing the descriptor drops the lock.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace plat {
namespace {
int s_fd = -1;
}

InstanceLock AcquireInstanceLock(const std::string &directory, const std::string &name) {
    ReleaseInstanceLock();
    std::string path = directory + "/" + name + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return InstanceLock::kFailed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? InstanceLock::kHeldElsewhere : InstanceLock::kFailed;
    }
    s_fd = fd;
    return InstanceLock::kAcquired;
}

void ReleaseInstanceLock() {
    if (s_fd >= 0) ::close(s_fd);
    s_fd = -1;
}

} // namespace plat
