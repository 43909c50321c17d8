#include "WindowFrame.h"

#include "GlutHeaders.h"

#if !defined(_WIN32) && !defined(__APPLE__) && !defined(__EMSCRIPTEN__)
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

// What every platform knows: the drawing area as freeglut has it, and no frame.
WindowSizes clientSizesOnly() {
    WindowSizes sizes;
    sizes.clientWidth = glutGet(GLUT_WINDOW_WIDTH);
    sizes.clientHeight = glutGet(GLUT_WINDOW_HEIGHT);
    sizes.outerWidth = sizes.clientWidth;
    sizes.outerHeight = sizes.clientHeight;
    return sizes;
}

}  // namespace

#if defined(_WIN32)

namespace {

// The viewer's window is the active one while it has the focus. A window in
// the background still has its frame, so then the window that freeglut made
// current for the callback is asked instead.
HWND viewerWindow() {
    HWND window = GetActiveWindow();
    if (window == nullptr) {
        const HDC drawing = wglGetCurrentDC();
        if (drawing != nullptr) {
            window = WindowFromDC(drawing);
        }
    }
    return window;
}

}  // namespace

WindowSizes queryCurrentWindowSizes() {
    HWND window = viewerWindow();
    RECT rect{};
    if (window == nullptr || GetWindowRect(window, &rect) == 0) {
        return clientSizesOnly();
    }
    WindowSizes sizes;
    sizes.outerWidth = rect.right - rect.left;
    sizes.outerHeight = rect.bottom - rect.top;
    if (GetClientRect(window, &rect) == 0) {
        return clientSizesOnly();
    }
    sizes.clientWidth = rect.right - rect.left;
    sizes.clientHeight = rect.bottom - rect.top;
    return sizes;
}

#elif defined(__APPLE__) || defined(__EMSCRIPTEN__)

// Apple's GLUT tells nothing of the frame around its window; in the browser
// the window is the page's canvas, which has no frame.
WindowSizes queryCurrentWindowSizes() {
    return clientSizesOnly();
}

#else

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
    WindowSizes sizes = clientSizesOnly();
    // freeglut draws straight into its X window, so the current GLX drawable
    // is the viewer window and the current display is freeglut's connection.
    FrameExtents extents;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display != nullptr && drawable != 0) {
        extents = readFrameExtents(display, static_cast<Window>(drawable));
    }
    // Each side is at most 16 bits, so these sums cannot overflow an int.
    sizes.outerWidth += static_cast<int>(extents.left + extents.right);
    sizes.outerHeight += static_cast<int>(extents.top + extents.bottom);
    return sizes;
}

#endif

void printWindowSizeReport(std::ostream& out, int width, int height, const WindowSizes& sizes) {
    out << "window resized: " << width << " x " << height << std::endl;
    out << "=========================" << std::endl;
    out << "full window size with border: " << sizes.outerWidth << "x" << sizes.outerHeight
        << std::endl;
    out << "client window size: " << sizes.clientWidth << "x" << sizes.clientHeight << std::endl;
    out << "=========================" << std::endl;
}
