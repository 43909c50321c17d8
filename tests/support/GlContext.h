#pragma once

// Makes a GL context current for the calling test process: a small freeglut
// window on the X display named by DISPLAY (Xvfb in the test runs). Safe to
// call from every test; the window is created once and kept until exit.
// Returns false when no display can be opened.
bool ensureGlContext();
