#pragma once

#include <functional>

// Makes a GL context current for the calling test process: a small freeglut
// window on a private Xvfb that the process starts for itself, so that tests
// running at once never share a display or race for its number (on Windows
// and macOS, a window on the desktop). Safe to call from every test; server
// and window are made once and kept until exit. Returns false when no server
// can be started.
bool ensureGlContext();

// The same, with `createWindow(title)` making the window and its context in
// place of a plain glutCreateWindow (after glutInit, the display mode and the
// size are set): for a context of another version or profile. The first call
// in a process decides which context it gets.
bool ensureGlContext(void (*createWindow)(const char* title));

// While one lives, the calling thread has no current GL context, as in a
// program that calls GL before its window exists; the context that was
// current comes back when it goes.
class WithoutCurrentGlContext {
public:
    WithoutCurrentGlContext();
    WithoutCurrentGlContext(const WithoutCurrentGlContext&) = delete;
    WithoutCurrentGlContext& operator=(const WithoutCurrentGlContext&) = delete;
    ~WithoutCurrentGlContext();

private:
    std::function<void()> restore_;
};
