#include "WindowFrame.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "GlutHeaders.h"

namespace {

struct FrameExtents {
    long left = 0;
    long right = 0;
    long top = 0;
    long bottom = 0;
};

// X window sides are 16-bit; anything larger is not a frame we believe.
constexpr long kLargestFrameSide = 65535;

bool isPlausibleSide(long side) {
    return side >= 0 && side <= kLargestFrameSide;
}

// Reads the frame the window manager put around `window`; zero on every side
// when there is no such property or it is not four 32-bit cardinals.
FrameExtents readFrameExtents(Display* display, Window window) {
    FrameExtents extents;
    const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
    if (property == None) {
        return extents;
    }
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long itemCount = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &actualType,
                           &actualFormat, &itemCount, &bytesAfter, &data);
    if (status == Success && data != nullptr && actualType == XA_CARDINAL && actualFormat == 32 &&
        itemCount == 4) {
        // Xlib hands 32-bit items back as longs.
        const long* sides = reinterpret_cast<const long*>(data);
        if (isPlausibleSide(sides[0]) && isPlausibleSide(sides[1]) && isPlausibleSide(sides[2]) &&
            isPlausibleSide(sides[3])) {
            extents = {sides[0], sides[1], sides[2], sides[3]};
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return extents;
}

}  // namespace

WindowSizes queryCurrentWindowSizes() {
    WindowSizes sizes;
    sizes.clientWidth = glutGet(GLUT_WINDOW_WIDTH);
    sizes.clientHeight = glutGet(GLUT_WINDOW_HEIGHT);

    // freeglut draws straight into its X window, so the current GLX drawable
    // is the viewer window and the current display is freeglut's connection.
    FrameExtents extents;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display != nullptr && drawable != 0) {
        extents = readFrameExtents(display, static_cast<Window>(drawable));
    }
    // Each side is at most 16 bits, so these sums cannot overflow an int.
    sizes.outerWidth = sizes.clientWidth + static_cast<int>(extents.left + extents.right);
    sizes.outerHeight = sizes.clientHeight + static_cast<int>(extents.top + extents.bottom);
    return sizes;
}

void printWindowSizeReport(std::ostream& out, int width, int height, const WindowSizes& sizes) {
    out << "window resized: " << width << " x " << height << std::endl;
    out << "=========================" << std::endl;
    out << "full window size with border: " << sizes.outerWidth << "x" << sizes.outerHeight
        << std::endl;
    out << "client window size: " << sizes.clientWidth << "x" << sizes.clientHeight << std::endl;
    out << "=========================" << std::endl;
}
