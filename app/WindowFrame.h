#pragma once

#include <ostream>

// Sizes of the current freeglut window as the window system sees it.
struct WindowSizes {
    int outerWidth = 0;  // drawing area plus the frame the window manager draws
    int outerHeight = 0;
    int clientWidth = 0;  // drawing area only
    int clientHeight = 0;
};

// The client size comes from freeglut, the frame from the window manager's
// _NET_FRAME_EXTENTS. Without a window manager, or when it publishes no
// usable extents, the outer size equals the client size.
WindowSizes queryCurrentWindowSizes();

// The five-line report written after every reshape.
void printWindowSizeReport(std::ostream& out, int width, int height, const WindowSizes& sizes);
