#pragma once

// The d key of both viewers: filled, then lines, then points, then filled.
//
// Does: advances `renderMode` (0 filled, 1 lines, 2 points) and sets the
// polygon mode, depth test and face culling to match, in the current GL
// context. Does not: request a redraw. WebGL has no polygon mode: in the
// browser only the depth test and culling are set, and the caller draws its
// triangles as lines or points itself.
void stepRenderMode(int& renderMode);

// Sets the polygon mode, depth test and face culling of `renderMode`, as
// stepRenderMode leaves them, in the current GL context: for a context made
// after the mode was chosen.
void setRenderModeState(int renderMode);
