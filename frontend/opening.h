// The opening that the main flow runs first: two logo films, then the title demo, five picture sets
// shown twice with scrolling strips, a flash and a whole-screen fade at each change, ending in a fade to
// white. A left click during a logo ends the whole opening; one during the title demo ends the demo.
// Every film, sound and sprite is loaded above a memory save point and a sound mark and freed before
// returning. Leaves the flow state at the home menu.
#pragma once

void TitleDemo();
