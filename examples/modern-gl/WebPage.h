#pragma once

// spheremodern in a web page: what the page shows beside the canvas. The
// page's controls call back into the viewer through its exported functions
// (ModernViewer.cpp, and below for the mesh's picture and its OBJ file).
// Natively there is no page: the show functions do nothing (not even word
// the lines they would hand over), and the rest serves the tests.

#include <ostream>
#include <string>

#include "MeshControls.h"
#include "MeshDiagram.h"
#include "Picking.h"
#include "Sphere.h"

// The five overlay lines of the viewer for the middle mesh, one per line, in
// its own words ("Sphere Radius: 1.000" ... "Index Count: 3672").
std::string overlayLines(float radius, const MeshSettings& settings, const MeshFigures& figures);

// The page's pointer, in CSS pixels from the canvas's top-left corner, on a
// canvas of windowWidth x windowHeight pixels that the page shows cssWidth x
// cssHeight CSS pixels large: the centre of the window pixel under it, as
// freeglut's click there is picked. Off the canvas the position lies outside
// the window; with no CSS size it is not a number. Either picks nothing.
struct WindowPosition {
    double x;
    double y;
};
WindowPosition windowPositionOfCss(double cssX, double cssY, double cssWidth, double cssHeight,
                                   int windowWidth, int windowHeight);
// The window pixel under that CSS pixel, in whole pixels from the top-left
// corner, as freeglut reports the pointer to the drags; `known` is false with
// no CSS size, and for a position so far off the canvas (past 2^24 pixels)
// that the drags' floats would no longer count its pixels one by one.
struct WindowPixel {
    bool known;
    int x;
    int y;
};
WindowPixel windowPixelOfCss(double cssX, double cssY, double cssWidth, double cssHeight,
                             int windowWidth, int windowHeight);
// A distance of cssPixels on that canvas in window pixels (0 with no CSS size).
double windowPixelsOfCss(double cssPixels, double cssHeight, int windowHeight);
// A number from the page as a float: past the float's range, its largest
// either way (converting from beyond it is undefined); not a number stays so.
float floatOfPageNumber(double number);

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
// the mesh settings, the render mode, inside out or not, inspect mode on or
// not, and the window title and the overlay lines made of the settings and
// the figures. The page ignores a state that it already shows.
void showOnPage(const MeshSettings& settings, const MeshFigures& figures, int renderMode,
                bool insideOut, bool inspect);
// Hands the page each pick of inspect mode, when it has a Module.onPick:
// {line, sphere, triangle, corners, vertex}, with the readout's line
// (readoutLine: "" and sphere -1 for the background), the triangle's number
// in the triangle list, its three vertex numbers as listed, and the vertex
// picked.
void showPickOnPage(const VertexReadout& picked);

// Hands the page the report of a mesh just built for the middle and right
// spheres (Sphere::printReport's lines), which its reports panel shows in
// place of the one before: one per rebuild.
void showMeshReportOnPage(const Sphere& mesh);

// Hands the page what the earth image gave: a texture or none, the lines
// written about it (the image report, or the no-texture line), and without a
// texture the reason alone.
void showTextureOnPage(bool made, const std::string& lines, const std::string& refusal);
#else
inline void showOnPage(const MeshSettings& /*settings*/, const MeshFigures& /*figures*/,
                       int /*renderMode*/, bool /*insideOut*/, bool /*inspect*/) {}
inline void showPickOnPage(const VertexReadout& /*picked*/) {}
inline void showMeshReportOnPage(const Sphere& /*mesh*/) {}
inline void showTextureOnPage(bool /*made*/, const std::string& /*lines*/,
                              const std::string& /*refusal*/) {}
#endif
