// The single-instance lock: an exclusive lock on a file named after the lock's name in the lock
// directory. The lock lasts until it is released or the process ends, like a named mutex.
#pragma once

#include <string>

namespace plat {

enum class InstanceLock {
    kAcquired,
    kHeldElsewhere, // another copy holds it
    kFailed,        // the lock file cannot be made: counts as no other copy
};

InstanceLock AcquireInstanceLock(const std::string &directory, const std::string &name);
void ReleaseInstanceLock();

} // namespace plat
