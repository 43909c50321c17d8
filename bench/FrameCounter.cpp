// Counts the frames that reach one X window over a given time, from outside
// the program that draws them: every buffer swap damages the window, and the
// X server's DAMAGE extension reports each change.
//
// Usage: bench_frame_counter WINDOW_ID SECONDS
// Prints "frames N seconds S".

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW_ID SECONDS\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const double seconds = std::strtod(argv[2], nullptr);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (XDamageQueryExtension(display, &damageEvent, &damageError) == False) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }
    // One report per change to an undamaged window; taking the damage away at
    // each report readies the next one.
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    // A new damage object starts with the whole window damaged: not a frame.
    XSync(display, False);
    XDamageSubtract(display, damage, None, None);
    XSync(display, True);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long frames = 0;
    for (Clock::time_point now = start; now < end; now = Clock::now()) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                ++frames;
                XDamageSubtract(display, damage, None, None);
            }
        }
        XFlush(display);
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        poll(&connection, 1, static_cast<int>(left.count()) + 1);
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    std::printf("frames %ld seconds %.3f\n", frames, elapsed.count());
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}
