#pragma once

// spheremodern in a web page: what the page shows beside the canvas. The
// page's controls call back into the viewer through its exported functions
// (ModernViewer.cpp, and below for the mesh's picture and its OBJ file).
// Natively there is no page: showOnPage does nothing, and the rest serves
// the tests.

#include <ostream>
#include <string>

#include "MeshControls.h"
#include "MeshDiagram.h"
#include "Sphere.h"

// The five overlay lines of the viewer for the middle mesh, one per line, in
// its own words ("Sphere Radius: 1.000" ... "Index Count: 3672").
std::string overlayLines(float radius, const MeshSettings& settings, const MeshFigures& figures);

// The middle sphere as the viewer draws it at the settings asked for (the
// counts held in their ranges, as the controls hold them), turned inside out
// when asked.
Sphere middleSphere(const MeshSettings& wanted, bool insideOut);

// The largest counts whose mesh the page unrolls: past them its triangles
// are too small to tell apart at the page's width, and the picture would
// take seconds to write and to show.
inline constexpr int kMostUnrolledSectors = 64;
inline constexpr int kMostUnrolledStacks = 32;

// The middle sphere's mesh unrolled (MeshDiagram.h) as SVG text, or, past
// kMostUnrolledSectors x kMostUnrolledStacks, the one line of text that says
// why there is none; only the picture starts with '<'.
std::string unrolledMesh(const MeshSettings& wanted, bool insideOut, const DiagramOptions& options);

// The middle sphere's mesh as a Wavefront OBJ file, the bytes of
// spheremesh's for the same settings, handed to `out` in pieces of some
// 64 KiB as meshfiles writes them (so the text of a large mesh never sits in
// memory whole).
void writeMiddleSphereObj(const MeshSettings& wanted, bool insideOut, std::ostream& out);

#if defined(__EMSCRIPTEN__)
// Hands the page the state that it shows and that its controls start from:
// the mesh settings, the render mode, inside out or not, the title figures
// and the overlay lines. The page ignores a state that it already shows.
void showOnPage(const MeshSettings& settings, int renderMode, bool insideOut,
                const std::string& title, const std::string& overlay);
#else
inline void showOnPage(const MeshSettings& /*settings*/, int /*renderMode*/, bool /*insideOut*/,
                       const std::string& /*title*/, const std::string& /*overlay*/) {}
#endif
