/*
 * Helpers shared by the platform tests: a global record of messages, a loop that dispatches the
 * queue until it is empty, a headless start, and the fixture's window opening, which handles
 * start-up messages and then clears the record.
 */
#include "platform_test_support.h"

namespace plattest {

std::vector<plat::Msg> g_seen;

void DrainMessages() {
    plat::Msg m;
    while (plat::PeekMessage(&m))
        plat::DispatchMessage(m);
}

// `config` is taken by value, so forcing headless leaves the caller's copy as it was.
bool StartHeadless(plat::Config config, std::string *error) {
    config.headless = true;
    return plat::Init(config, error);
}

plat::Hwnd OpenTestWindow(plat::WndProc proc) { return plat::CreateMainWindow("t", 800, 600, false, proc); }

plat::LResult RecordMessage(plat::Hwnd w, uint32_t m, plat::WParam wp, plat::LParam lp) {
    g_seen.push_back(plat::Msg{w, m, wp, lp, 0});
    return plat::DefWindowProc(w, m, wp, lp);
}

void RecordedWindowTest::OpenRecorded(plat::WndProc proc) {
    window_ = OpenTestWindow(proc);
    ASSERT_NE(window_, 0u);
    // The window's start-up messages are dispatched and then forgotten, so each test's record
    // holds only what it caused.
    DrainMessages();
    g_seen.clear();
}

} // namespace plattest
