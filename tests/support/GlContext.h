#pragma once

// Makes a GL context current for the calling test process: a small freeglut
// window on a private Xvfb that the process starts for itself, so that tests
// running at once never share a display or race for its number. Safe to call
// from every test; server and window are made once and kept until exit.
// Returns false when no server can be started.
bool ensureGlContext();
