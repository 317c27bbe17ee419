// Screen layout shared by the screens and the data set generator: the positions, hot spots and hit
// boxes that the game leaves to its art. A picture's size and hot spot are drawn by the generator
// and read by the screen's hit tests, so both take them from here and cannot drift apart.
//
// Each screen adds one namespace below, named after its action file, with the places it uses; values
// are in screen pixels (800 x 600) unless a comment says otherwise.
#pragma once

namespace layout {

struct Point {
    int x, y;
};

// A rectangle: left, top, width and height.
struct Box {
    int x, y, width, height;
    constexpr bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    constexpr Point Centre() const { return {x + width / 2, y + height / 2}; }
};

} // namespace layout
