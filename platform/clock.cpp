#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/environment.h"

namespace plat {
namespace {
// Headless tests that read the clock without Init run on the virtual clock too.
std::atomic<bool> g_virtual{EnvironmentConfig().headless};
std::atomic<uint32_t> g_virtualNow{0};
} // namespace

uint32_t TickMs() {
    if (g_virtual.load()) {
        // Every read moves the virtual clock by 1 ms, so busy waits always make progress.
        return g_virtualNow.fetch_add(1) + 1;
    }
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SleepMs(uint32_t ms) {
    if (g_virtual.load()) {
        g_virtualNow.fetch_add(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseVirtualClock(bool on, uint32_t start) {
    g_virtual.store(on);
    g_virtualNow.store(start);
}

bool VirtualClockOn() { return g_virtual.load(); }

void AdvanceVirtualClock(uint32_t ms) { g_virtualNow.fetch_add(ms); }

} // namespace plat
