#pragma once

// The window-size report that both viewers print after every reshape.
//
// Does: asks the window system for the current freeglut window's outer and
// client sizes, and writes the five-line report. Does not: change the window,
// the viewport or the projection.

#include <ostream>

// Sizes of the current freeglut window as the window system sees it.
struct WindowSizes {
    int outerWidth = 0;  // drawing area plus the frame around it
    int outerHeight = 0;
    int clientWidth = 0;  // drawing area only
    int clientHeight = 0;
};

// On Windows both sizes come from the window itself: the active window, or
// the one the GL context draws into when none is active. On X11 the client
// size comes from freeglut and the frame from the window manager's
// _NET_FRAME_EXTENTS. Where the window system tells no frame (no window
// manager, no usable extents, or a platform without such a query, as macOS
// through GLUT), the outer size equals the client size.
WindowSizes queryCurrentWindowSizes();

// The five-line report written after every reshape.
void printWindowSizeReport(std::ostream& out, int width, int height, const WindowSizes& sizes);
