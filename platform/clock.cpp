#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/environment.h"

namespace plat {
namespace {
// Headless tests that read the clock without Init run on the virtual clock too.
std::atomic<bool> s_virtual{EnvironmentConfig().headless};
std::atomic<uint32_t> s_virtualNow{0};
} // namespace

uint32_t TickMs() {
    if (s_virtual.load()) {
        // Every read moves the virtual clock by 1 ms, so busy waits always make progress.
        return s_virtualNow.fetch_add(1) + 1;
    }
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SleepMs(uint32_t ms) {
    if (s_virtual.load()) {
        s_virtualNow.fetch_add(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseVirtualClock(bool on, uint32_t start) {
    s_virtual.store(on);
    s_virtualNow.store(start);
}

bool VirtualClockOn() { return s_virtual.load(); }

void AdvanceVirtualClock(uint32_t ms) { s_virtualNow.fetch_add(ms); }

} // namespace plat
