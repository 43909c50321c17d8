#pragma once

// Makes an OpenGL 3.3 core-profile context current for the calling test
// process: a small freeglut window on the X display named by DISPLAY (Xvfb in
// the test runs), made once and kept until exit. Returns false when there is
// no display.
bool ensureCoreGlContext();
