#pragma once

// The d key of both viewers: filled, then lines, then points, then filled.
//
// Does: advances `renderMode` (0 filled, 1 lines, 2 points) and sets the
// polygon mode, depth test and face culling to match, in the current GL
// context. Does not: request a redraw.
void stepRenderMode(int& renderMode);
