#pragma once

// spheremodern: the viewer's three spheres, drawn from GL buffers with GLSL
// shaders in an OpenGL 3.3 core-profile context, with live mesh controls.
// Prints the sphere report, creates the window and its context, the shaders,
// the buffers and the texture, then runs the freeglut main loop. Returns 0
// only if that loop ever returns.
int runModernViewer(int argc, char** argv);
