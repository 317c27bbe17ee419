// Set-up shared by the platform tests: the layer started headless, the test's main window, and a
// record of the messages a window procedure saw.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_queue.h"
#include "platform/window.h"

namespace plattest {

// Handles every queued message (on the SDL back end the first look also moves every pushed SDL event
// into the queue).
void DrainMessages();

// Starts the layer headless with the other switches of `config`; false with the reason in *error.
bool StartHeadless(plat::Config config, std::string *error);

// The test's 800 x 600 main window, undecorated, with the given window procedure.
plat::Hwnd OpenTestWindow(plat::WndProc proc);

// The messages RecordMessage saw, in order.
extern std::vector<plat::Msg> g_seen;
// Records the message in g_seen and hands it on to the default procedure.
plat::LResult RecordMessage(plat::Hwnd w, uint32_t m, plat::WParam wp, plat::LParam lp);

// A started layer with the test's main window, its start-up messages handled and the record cleared;
// the layer is shut down after the test.
class RecordedWindowTest : public ::testing::Test {
protected:
    // Opens window_ with proc on the layer the fixture started.
    void OpenRecorded(plat::WndProc proc);
    void TearDown() override { plat::Shutdown(); }
    static void Drain() { DrainMessages(); }
    plat::Hwnd window_ = 0;
};

} // namespace plattest
