#include "MeshDiagram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "Sphere.h"
#include "SvgText.h"

namespace {

// Picture geometry, in SVG user units (pixels at 100 %).
constexpr double cellWidth = 96.0;
constexpr double cellHeight = 96.0;
constexpr double gridLeft = 120.0;
constexpr double gridTop = 150.0;
constexpr double rightMargin = 110.0;
constexpr double legendRowHeight = 24.0;

// How far a faceted face is pulled toward its centre, and where its corner
// numbers sit between the centre and the pulled-in corner.
constexpr double faceScale = 0.80;
constexpr double cornerLabelScale = 0.56;

// Shared styles, as presentation attributes so that every SVG renderer
// shows them, including ones that ignore style sheets.
const char* const gridLineStyle = R"(stroke="#b8b8b8" stroke-width="1")";
const char* const seamStyle = R"(fill="#fde3c2" stroke="#e8902b" stroke-width="1.5")";
const char* const upperTriangleStyle =
    R"(fill="#cfe3f7" stroke="#5b87b5" stroke-width="1" stroke-linejoin="round")";
const char* const lowerTriangleStyle =
    R"(fill="#d6eed0" stroke="#5f9a55" stroke-width="1" stroke-linejoin="round")";
const char* const poleFaceStyle =
    R"(fill="#f8ddc6" stroke="#c07a42" stroke-width="1" stroke-linejoin="round")";
const char* const skippedStyle =
    R"(fill="none" stroke="#c0392b" stroke-width="1.5" stroke-dasharray="5 4")";
const char* const wireStyle = R"(stroke="#262626" stroke-width="2.5" stroke-linecap="round")";
const char* const vertexDotStyle = R"(fill="#262626")";
const char* const gridPointStyle = R"(fill="none" stroke="#8a8a8a" stroke-width="1")";
const char* const highlightStyle = R"(fill="none" stroke="#d0021b" stroke-width="2")";
// The marked vertex and its triangle, in a colour of their own.
const char* const markColour = "#7b1fa2";
const char* const markedSwatchStyle = R"(fill="none" stroke="#7b1fa2" stroke-width="3")";

// Class names mark the drawn mesh elements apart from the legend swatches,
// for styling and for tests that read the picture back.
const char* const triangleClass = " class=\"triangle\"";
const char* const skippedClass = " class=\"skipped\"";
const char* const wireClass = " class=\"wire\"";
const char* const vertexNumberClass = " class=\"vertex-number\"";

std::string vertexClass(std::uint32_t vertex) {
    return " class=\"vertex\" data-vertex=\"" + std::to_string(vertex) + "\"";
}

// Where texture coordinates land in the picture.
struct Frame {
    int sectors;
    int stacks;

    double width() const { return sectors * cellWidth; }
    double height() const { return stacks * cellHeight; }
    Point at(double s, double t) const { return {gridLeft + s * width(), gridTop + t * height()}; }
    Point gridPoint(int ring, int sector) const {
        return at(static_cast<double>(sector) / sectors, static_cast<double>(ring) / stacks);
    }
};

Point vertexPoint(const Sphere& sphere, const Frame& frame, std::uint32_t vertex) {
    const std::vector<float>& texCoords = sphere.getTexCoords();
    // at() rather than [] so that a broken index list stops the program
    // instead of reading past the list.
    return frame.at(texCoords.at(2 * std::size_t{vertex}),
                    texCoords.at(2 * std::size_t{vertex} + 1));
}

Point towards(Point centre, Point corner, double scale) {
    return {centre.x + scale * (corner.x - centre.x), centre.y + scale * (corner.y - centre.y)};
}

bool samePoint(Point a, Point b) {
    return std::fabs(a.x - b.x) < 0.5 && std::fabs(a.y - b.y) < 0.5;
}

std::string sizeText(double width, double height) {
    return "width=\"" + number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " +
           number(width) + " " + number(height) + "\"";
}

enum class Swatch { fill, outline, line, dot, ring, band };

struct LegendEntry {
    Swatch swatch;
    const char* style;
    std::string label;
};

double pictureWidth(const Frame& frame) {
    return gridLeft + frame.width() + rightMargin;
}

double legendTop(const Frame& frame) {
    return gridTop + frame.height() + 84.0;
}

double pictureHeight(const Frame& frame, std::size_t legendEntries) {
    return legendTop(frame) + legendEntries * legendRowHeight + 16.0;
}

// The ring numbers on the left with the poles named, t on the right, j above
// and s below the grid, and the grid's own lines.
void appendGridLabels(std::string& svg, const Frame& frame) {
    for (int ring = 0; ring <= frame.stacks; ++ring) {
        appendLine(svg, frame.gridPoint(ring, 0), frame.gridPoint(ring, frame.sectors),
                   gridLineStyle);
        const Point left = frame.gridPoint(ring, 0);
        appendText(svg, {left.x - 18, left.y + 4}, "ring " + std::to_string(ring),
                   {12, Anchor::end, "#333333", true, false});
        const char* pole = ring == 0 ? "north pole" : ring == frame.stacks ? "south pole" : "";
        if (*pole != '\0') {
            appendText(svg, {left.x - 18, left.y + 19}, pole,
                       {11, Anchor::end, "#666666", false, false});
        }
        const Point right = frame.gridPoint(ring, frame.sectors);
        char t[32];
        std::snprintf(t, sizeof t, "t = %.4g", static_cast<double>(ring) / frame.stacks);
        appendText(svg, {right.x + 20, right.y + 4}, t,
                   {11, Anchor::start, "#555555", false, false});
    }
    for (int sector = 0; sector <= frame.sectors; ++sector) {
        appendLine(svg, frame.gridPoint(0, sector), frame.gridPoint(frame.stacks, sector),
                   gridLineStyle);
        const Point top = frame.gridPoint(0, sector);
        appendText(svg, {top.x, gridTop - 24}, "j = " + std::to_string(sector),
                   {12, Anchor::middle, "#333333", true, false});
        const Point bottom = frame.gridPoint(frame.stacks, sector);
        char s[32];
        std::snprintf(s, sizeof s, "s = %.4g", static_cast<double>(sector) / frame.sectors);
        appendText(svg, {bottom.x, bottom.y + 30}, s,
                   {11, Anchor::middle, "#555555", false, false});
    }
}

// Title, grid, ring and sector labels and the seam column: the part the two
// pictures share. The seam goes first so that everything else lies on top.
void appendFrame(std::string& svg, const Frame& frame, std::size_t legendEntries,
                 const std::string& title, const std::vector<std::string>& subtitle) {
    const double width = pictureWidth(frame);
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" " +
           sizeText(width, pictureHeight(frame, legendEntries)) + ">\n";
    appendRect(svg, {0, 0}, width, pictureHeight(frame, legendEntries), R"(fill="white")");
    appendText(svg, {24, 36}, title, {20, Anchor::start, "#111111", true, false});
    double line = 62;
    for (const std::string& text : subtitle) {
        appendText(svg, {24, line}, text, {13, Anchor::start, "#333333", false, false});
        line += 19;
    }

    const Point seamTop = frame.gridPoint(0, frame.sectors);
    appendRect(svg, {seamTop.x - 13, gridTop - 12}, 26, frame.height() + 24, seamStyle);
    appendText(svg, {seamTop.x, gridTop - 44}, "seam",
               {12, Anchor::middle, "#b35f00", true, false});

    appendGridLabels(svg, frame);
    const Point corner = frame.gridPoint(frame.stacks, 0);
    appendText(svg, {corner.x, corner.y + 52},
               "Texture coordinates: s grows to the right (around the axis), t grows downward "
               "(from pole to pole).",
               {12, Anchor::start, "#555555", false, false});
}

void appendLegend(std::string& svg, const Frame& frame, const std::vector<LegendEntry>& entries) {
    double y = legendTop(frame);
    for (const LegendEntry& entry : entries) {
        const double x = 40;
        switch (entry.swatch) {
            // The entry's style says whether the triangle is filled or only outlined.
            case Swatch::fill:
            case Swatch::outline:
                appendPolygon(svg, {{x, y + 8}, {x + 30, y + 8}, {x + 15, y - 8}}, entry.style);
                break;
            case Swatch::line:
                appendLine(svg, {x, y}, {x + 30, y}, entry.style);
                break;
            case Swatch::dot:
                appendCircle(svg, {x + 15, y}, 4, entry.style);
                break;
            case Swatch::ring:
                appendCircle(svg, {x + 15, y}, 7, entry.style);
                break;
            case Swatch::band:
                appendRect(svg, {x + 4, y - 9}, 22, 18, entry.style);
                break;
        }
        appendText(svg, {x + 44, y + 4}, entry.label, {13, Anchor::start, "#222222", false, false});
        y += legendRowHeight;
    }
}

// The grid point that the pictures pick out: one between the poles and away
// from the seam, so that all four faces around it exist.
struct MarkedPoint {
    int ring;
    int sector;
};

MarkedPoint markedPoint(const Frame& frame) {
    return {frame.stacks / 2, std::max(1, frame.sectors / 2)};
}

std::vector<std::uint32_t> verticesAt(const Sphere& sphere, const Frame& frame, Point where) {
    std::vector<std::uint32_t> found;
    for (std::uint32_t vertex = 0; vertex < sphere.getTexCoordCount(); ++vertex) {
        if (samePoint(vertexPoint(sphere, frame, vertex), where)) {
            found.push_back(vertex);
        }
    }
    return found;
}

std::string numberList(const std::vector<std::uint32_t>& numbers) {
    std::string text;
    for (std::size_t n = 0; n < numbers.size(); ++n) {
        text += (n == 0 ? "" : ", ") + std::to_string(numbers[n]);
    }
    return text;
}

std::string plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The title: which mesh, its counts, and how the picture shows it.
std::string titleOf(const char* mesh, const Sphere& sphere, const char* shown) {
    return std::string(mesh) + " mesh: " + std::to_string(sphere.getSectorCount()) +
           " sectors \u00d7 " + std::to_string(sphere.getStackCount()) + " stacks, " + shown;
}

// The subtitle's closing counts: "48 triangles, 40 wire segments."
std::string triangleAndWireCounts(const Sphere& sphere) {
    return plural(sphere.getTriangleCount(), "triangle", "triangles") + ", " +
           plural(sphere.getEdgeIndices().size() / 2, "wire segment", "wire segments") + ".";
}

Frame frameOf(const Sphere& sphere) {
    return {std::max(1, sphere.getSectorCount()), std::max(1, sphere.getStackCount())};
}

// What both pictures draw the same way once each knows where its dots are.
struct Drawing {
    const Sphere& sphere;
    Frame frame;
    std::vector<Point> dots;    // where each vertex is drawn
    std::vector<Point> labels;  // where its number is written
    TextStyle numberStyle;
    bool numbersShown;
    double markZoom;  // how much larger than its own size the mark is drawn
    std::optional<MarkedVertex> marked;
};

Drawing startDrawing(const Sphere& sphere, const DiagramOptions& options, TextStyle numberStyle) {
    const Frame frame = frameOf(sphere);
    const double width = pictureWidth(frame);
    // Shown at its own width unless a narrower one is given (a width that is
    // no number counts as none).
    const double scale = options.shownWidth > 0 ? std::min(1.0, options.shownWidth / width) : 1.0;
    std::optional<MarkedVertex> marked = options.marked;
    if (marked && marked->vertex >= sphere.getTexCoordCount()) {
        marked.reset();
    }
    if (marked && marked->triangle && *marked->triangle >= sphere.getTriangleCount()) {
        marked->triangle.reset();
    }
    return {sphere,      frame, {}, {}, numberStyle, numberStyle.size * scale >= kLegibleTextPixels,
            1.0 / scale, marked};
}

std::vector<std::uint32_t> cornersOf(const Sphere& sphere, std::uint32_t triangle) {
    const std::vector<std::uint32_t>& triangles = sphere.getTriangleIndices();
    const std::size_t first = 3 * std::size_t{triangle};
    return {triangles.at(first), triangles.at(first + 1), triangles.at(first + 2)};
}

// The legend's line on the mark: the vertex, the grid point it stands at,
// and the triangle it was found in.
std::vector<LegendEntry> withMarkEntry(const Drawing& drawing, std::vector<LegendEntry> legend) {
    if (!drawing.marked) {
        return legend;
    }
    const std::uint32_t vertex = drawing.marked->vertex;
    const std::vector<float>& texCoords = drawing.sphere.getTexCoords();
    const long sector = std::lround(texCoords.at(2 * std::size_t{vertex}) * drawing.frame.sectors);
    const long ring = std::lround(texCoords.at(2 * std::size_t{vertex} + 1) * drawing.frame.stacks);
    std::string label = "marked: vertex " + std::to_string(vertex) + " at grid point (ring " +
                        std::to_string(ring) + ", sector " + std::to_string(sector) + ")";
    if (drawing.marked->triangle) {
        const std::uint32_t triangle = *drawing.marked->triangle;
        label += ", found in triangle " + std::to_string(triangle) + ": (" +
                 numberList(cornersOf(drawing.sphere, triangle)) + ")";
    }
    legend.push_back({Swatch::ring, markedSwatchStyle, label});
    return legend;
}

void appendWires(std::string& svg, const Drawing& drawing) {
    const std::vector<std::uint32_t>& edges = drawing.sphere.getEdgeIndices();
    for (std::size_t n = 0; n + 1 < edges.size(); n += 2) {
        appendLine(svg, drawing.dots.at(edges[n]), drawing.dots.at(edges[n + 1]), wireStyle,
                   wireClass);
    }
}

void appendHighlights(std::string& svg, const Drawing& drawing,
                      const std::vector<std::uint32_t>& vertices, double radius) {
    for (std::uint32_t vertex : vertices) {
        appendCircle(svg, drawing.dots.at(vertex), radius, highlightStyle);
    }
}

// Each vertex's dot with its number, but for the marked vertex, whose number
// its mark writes.
void appendVertexDots(std::string& svg, const Drawing& drawing, double dotRadius) {
    for (std::uint32_t vertex = 0; vertex < drawing.dots.size(); ++vertex) {
        appendCircle(svg, drawing.dots[vertex], dotRadius, vertexDotStyle, vertexClass(vertex));
        if (drawing.numbersShown && !(drawing.marked && drawing.marked->vertex == vertex)) {
            appendText(svg, drawing.labels[vertex], std::to_string(vertex), drawing.numberStyle,
                       vertexNumberClass);
        }
    }
}

// The mark's outline, as thick as it is at the picture's own size however
// small the picture is shown.
std::string markStroke(double zoom) {
    return std::string(R"(stroke=")") + markColour + R"(" stroke-width=")" + number(3 * zoom) +
           "\"";
}

// Over the triangles and under the wires, so that the wire still shows.
void appendMarkedTriangle(std::string& svg, const Drawing& drawing) {
    if (!drawing.marked || !drawing.marked->triangle) {
        return;
    }
    const std::uint32_t triangle = *drawing.marked->triangle;
    std::vector<Point> corners;
    for (std::uint32_t vertex : cornersOf(drawing.sphere, triangle)) {
        corners.push_back(drawing.dots.at(vertex));
    }
    const std::string style =
        R"(fill="#e9c8f5" )" + markStroke(drawing.markZoom) + R"( stroke-linejoin="round")";
    appendPolygon(svg, corners, style.c_str(),
                  " class=\"marked-triangle\" data-triangle=\"" + std::to_string(triangle) + "\"");
}

// Over everything but the legend, with its number, at a size that reads
// whatever the picture's scale.
void appendMarkedVertex(std::string& svg, const Drawing& drawing) {
    if (!drawing.marked) {
        return;
    }
    const std::uint32_t vertex = drawing.marked->vertex;
    const double zoom = drawing.markZoom;
    const Point at = drawing.dots.at(vertex);
    const std::string style = R"(fill="none" )" + markStroke(zoom);
    appendCircle(svg, at, 10 * zoom, style.c_str(),
                 " class=\"marked-vertex\" data-vertex=\"" + std::to_string(vertex) + "\"");
    appendText(svg, {at.x + 12 * zoom, at.y - 12 * zoom}, std::to_string(vertex),
               {14 * zoom, Anchor::start, markColour, true, true}, " class=\"marked-number\"");
}

// The vertices at the grid point that the docs' pictures pick out.
std::vector<std::uint32_t> highlightedCopies(const Drawing& drawing) {
    const MarkedPoint point = markedPoint(drawing.frame);
    return verticesAt(drawing.sphere, drawing.frame,
                      drawing.frame.gridPoint(point.ring, point.sector));
}

// What lies over the triangles in both pictures, in this order: the wire,
// the rings around the picked-out grid point's copies, the dots with their
// numbers, the mark; then the legend and the closing tag.
std::string finished(std::string svg, const Drawing& drawing,
                     const std::vector<LegendEntry>& legend,
                     const std::vector<std::uint32_t>& highlighted, double highlightRadius,
                     double dotRadius) {
    appendWires(svg, drawing);
    appendHighlights(svg, drawing, highlighted, highlightRadius);
    appendVertexDots(svg, drawing, dotRadius);
    appendMarkedVertex(svg, drawing);
    appendLegend(svg, drawing.frame, legend);
    svg += "</svg>\n";
    return svg;
}

std::string numbersNote(const Drawing& drawing, const std::string& shown,
                        const std::string& leftOut) {
    return drawing.numbersShown ? shown : leftOut;
}

// --- the smooth picture

std::vector<LegendEntry> smoothLegend(const Drawing& drawing,
                                      const std::vector<std::uint32_t>& highlighted) {
    const Frame& frame = drawing.frame;
    const MarkedPoint point = markedPoint(frame);
    const std::string numbering = std::to_string(frame.sectors + 1);
    return withMarkEntry(
        drawing,
        {
            {Swatch::fill, upperTriangleStyle,
             "triangle with two corners on ring i and one on ring i + 1: (k1, k2, k1 + 1)"},
            {Swatch::fill, lowerTriangleStyle,
             "triangle with one corner on ring i and two on ring i + 1: (k1 + 1, k2, k2 + 1)"},
            {Swatch::outline, skippedStyle,
             "no triangle: at a pole two of its corners are the same point, so it has no area"},
            {Swatch::line, wireStyle,
             "wire segment from getEdgeIndices(): meridians, and the rings between the poles"},
            {Swatch::dot, vertexDotStyle,
             numbersNote(drawing, "vertex with its number i \u00d7 " + numbering + " + j",
                         "vertex, numbered i \u00d7 " + numbering +
                             " + j (too small to write at this size)") +
                 ": k1 is the first vertex of ring i, k2 of ring i + 1"},
            {Swatch::band, seamStyle,
             "seam: column j = " + std::to_string(frame.sectors) +
                 " repeats the position of column 0 with s = 1 instead of 0"},
            {Swatch::ring, highlightStyle,
             "grid point (ring " + std::to_string(point.ring) + ", sector " +
                 std::to_string(point.sector) + ") is stored once, as vertex " +
                 numberList(highlighted)},
        });
}

// Every triangle, shaded by which half of its cell it fills: the half whose
// two corners lie on the upper ring, or the one whose two lie on the lower.
// Returns which halves of which cells are covered, two per cell.
std::vector<bool> appendSmoothTriangles(std::string& svg, const Drawing& drawing) {
    const Frame& frame = drawing.frame;
    const std::vector<std::uint32_t>& triangles = drawing.sphere.getTriangleIndices();
    std::vector<bool> covered(2 * std::size_t(frame.sectors) * frame.stacks, false);
    for (std::size_t n = 0; n + 2 < triangles.size(); n += 3) {
        const Point corners[3] = {drawing.dots.at(triangles[n]), drawing.dots.at(triangles[n + 1]),
                                  drawing.dots.at(triangles[n + 2])};
        const double top = std::min({corners[0].y, corners[1].y, corners[2].y});
        const int onTopRing = static_cast<int>(std::count_if(
            std::begin(corners), std::end(corners), [&](Point p) { return p.y < top + 0.5; }));
        const bool upper = onTopRing == 2;
        appendPolygon(svg, {corners[0], corners[1], corners[2]},
                      upper ? upperTriangleStyle : lowerTriangleStyle, triangleClass);

        const double centreX = (corners[0].x + corners[1].x + corners[2].x) / 3;
        const double centreY = (corners[0].y + corners[1].y + corners[2].y) / 3;
        const int sector = static_cast<int>(std::floor((centreX - gridLeft) / cellWidth));
        const int ring = static_cast<int>(std::floor((centreY - gridTop) / cellHeight));
        if (sector >= 0 && sector < frame.sectors && ring >= 0 && ring < frame.stacks) {
            covered[2 * (std::size_t(ring) * frame.sectors + sector) + (upper ? 0 : 1)] = true;
        }
    }
    return covered;
}

void appendSkippedHalves(std::string& svg, const Frame& frame, const std::vector<bool>& covered) {
    for (int ring = 0; ring < frame.stacks; ++ring) {
        for (int sector = 0; sector < frame.sectors; ++sector) {
            const std::size_t cell = 2 * (std::size_t(ring) * frame.sectors + sector);
            if (!covered[cell]) {
                appendPolygon(svg,
                              {frame.gridPoint(ring, sector), frame.gridPoint(ring + 1, sector),
                               frame.gridPoint(ring, sector + 1)},
                              skippedStyle, skippedClass);
            }
            if (!covered[cell + 1]) {
                appendPolygon(svg,
                              {frame.gridPoint(ring, sector + 1), frame.gridPoint(ring + 1, sector),
                               frame.gridPoint(ring + 1, sector + 1)},
                              skippedStyle, skippedClass);
            }
        }
    }
}

// --- the faceted picture

// A face is a set of triangles joined by shared vertex numbers: a lone
// triangle at a pole, or the two triangles of a quad elsewhere.
struct Faces {
    // Each face's corners, in the order the triangle list first names them,
    // by the face's first corner.
    std::map<std::uint32_t, std::vector<std::uint32_t>> corners;
    std::vector<std::uint32_t> faceOf;  // of each vertex: its face's first corner
    std::vector<bool> inFace;           // false for a vertex that no triangle uses
};

Faces facesOf(const Sphere& sphere) {
    const std::vector<std::uint32_t>& triangles = sphere.getTriangleIndices();
    std::vector<std::uint32_t> parent(sphere.getTexCoordCount());
    std::iota(parent.begin(), parent.end(), 0u);
    auto root = [&](std::uint32_t vertex) {
        while (parent.at(vertex) != vertex) {
            vertex = parent[vertex] = parent[parent[vertex]];
        }
        return vertex;
    };
    for (std::size_t n = 0; n + 2 < triangles.size(); n += 3) {
        parent.at(root(triangles[n + 1])) = root(triangles[n]);
        parent.at(root(triangles[n + 2])) = root(triangles[n]);
    }
    Faces faces{
        {}, std::vector<std::uint32_t>(parent.size(), 0), std::vector<bool>(parent.size(), false)};
    for (const std::uint32_t vertex : triangles) {
        const std::uint32_t face = root(vertex);
        std::vector<std::uint32_t>& corners = faces.corners[face];
        if (std::find(corners.begin(), corners.end(), vertex) == corners.end()) {
            corners.push_back(vertex);
            faces.faceOf[vertex] = face;
            faces.inFace[vertex] = true;
        }
    }
    return faces;
}

std::size_t cornerCount(const Faces& faces, std::uint32_t vertex) {
    return faces.inFace.at(vertex) ? faces.corners.at(faces.faceOf[vertex]).size() : 0;
}

// Each corner copy pulled toward its face's centre, its number further in;
// a vertex that no triangle uses stays at its grid point.
void placeCornerCopies(Drawing& drawing, const Faces& faces) {
    std::map<std::uint32_t, Point> centres;  // by face
    for (const auto& face : faces.corners) {
        Point centre{0, 0};
        for (std::uint32_t vertex : face.second) {
            const Point p = vertexPoint(drawing.sphere, drawing.frame, vertex);
            centre.x += p.x / face.second.size();
            centre.y += p.y / face.second.size();
        }
        centres[face.first] = centre;
    }
    for (std::uint32_t vertex = 0; vertex < faces.inFace.size(); ++vertex) {
        const Point at = vertexPoint(drawing.sphere, drawing.frame, vertex);
        if (!faces.inFace[vertex]) {
            drawing.dots.push_back(at);
            drawing.labels.push_back({at.x, at.y + 4});
            continue;
        }
        const Point centre = centres.at(faces.faceOf[vertex]);
        drawing.dots.push_back(towards(centre, at, faceScale));
        const Point label = towards(centre, at, cornerLabelScale);
        drawing.labels.push_back({label.x, label.y + 4});
    }
}

std::vector<LegendEntry> facetedLegend(const Drawing& drawing,
                                       const std::vector<std::uint32_t>& highlighted) {
    const MarkedPoint point = markedPoint(drawing.frame);
    return withMarkEntry(
        drawing,
        {
            {Swatch::fill, upperTriangleStyle,
             "quad face: two triangles (k, k+1, k+2) and (k+2, k+1, k+3) over four own corners"},
            {Swatch::fill, poleFaceStyle, "pole face: one triangle over three own corners"},
            {Swatch::line, wireStyle,
             "wire segment from getEdgeIndices(): each face adds its meridian and ring piece"},
            {Swatch::dot, vertexDotStyle,
             numbersNote(drawing, "corner copy with its vertex number",
                         "corner copy (its vertex number too small to write at this size)") +
                 "; all copies of a face carry the face's normal"},
            {Swatch::ring, gridPointStyle, "grid point: where the copies of one corner really are"},
            {Swatch::band, seamStyle, "seam: the last column of corners has s = 1"},
            {Swatch::ring, highlightStyle,
             "grid point (ring " + std::to_string(point.ring) + ", sector " +
                 std::to_string(point.sector) + ") is stored " +
                 plural(highlighted.size(), "time", "times") + ": " + numberList(highlighted)},
        });
}

void appendFacetedTriangles(std::string& svg, const Drawing& drawing, const Faces& faces) {
    const std::vector<std::uint32_t>& triangles = drawing.sphere.getTriangleIndices();
    for (std::size_t n = 0; n + 2 < triangles.size(); n += 3) {
        const bool quad = cornerCount(faces, triangles[n]) > 3;
        appendPolygon(svg,
                      {drawing.dots.at(triangles[n]), drawing.dots.at(triangles[n + 1]),
                       drawing.dots.at(triangles[n + 2])},
                      quad ? upperTriangleStyle : poleFaceStyle, triangleClass);
    }
}

}  // namespace

std::string smoothMeshSvg(const Sphere& sphere, const DiagramOptions& options) {
    Drawing drawing = startDrawing(sphere, options, {12, Anchor::start, "#111111", true, true});
    const Frame& frame = drawing.frame;
    for (std::uint32_t vertex = 0; vertex < sphere.getTexCoordCount(); ++vertex) {
        const Point at = vertexPoint(sphere, frame, vertex);
        drawing.dots.push_back(at);
        drawing.labels.push_back({at.x + 7, at.y - 7});
    }
    const std::vector<std::uint32_t> highlighted = highlightedCopies(drawing);
    const std::vector<LegendEntry> legend = smoothLegend(drawing, highlighted);

    std::string svg;
    appendFrame(svg, frame, legend.size(), titleOf("Smooth", sphere, "unrolled in texture space"),
                {plural(sphere.getVertexCount(), "vertex", "vertices") + " (one per grid point), " +
                     triangleAndWireCounts(sphere),
                 "Neighbouring triangles share their corners, and every vertex has the radial "
                 "normal of its grid point."});
    const std::vector<bool> covered = appendSmoothTriangles(svg, drawing);
    appendMarkedTriangle(svg, drawing);
    appendSkippedHalves(svg, frame, covered);
    return finished(std::move(svg), drawing, legend, highlighted, 9, 4);
}

std::string facetedMeshSvg(const Sphere& sphere, const DiagramOptions& options) {
    Drawing drawing = startDrawing(sphere, options, {11, Anchor::middle, "#111111", false, true});
    const Frame& frame = drawing.frame;
    const Faces faces = facesOf(sphere);
    placeCornerCopies(drawing, faces);
    const std::vector<std::uint32_t> highlighted = highlightedCopies(drawing);
    const std::vector<LegendEntry> legend = facetedLegend(drawing, highlighted);
    const std::size_t gridPoints = std::size_t(frame.sectors + 1) * (frame.stacks + 1);

    std::string svg;
    appendFrame(
        svg, frame, legend.size(), titleOf("Faceted", sphere, "every face with its own corners"),
        {plural(sphere.getVertexCount(), "vertex", "vertices") + " for " +
             std::to_string(gridPoints) + " grid points, " +
             plural(faces.corners.size(), "face", "faces") + ", " + triangleAndWireCounts(sphere),
         "Each face is drawn pulled in toward its centre so that its own copies of the "
         "corners stand apart from its neighbours'."});
    for (int ring = 0; ring <= frame.stacks; ++ring) {
        for (int sector = 0; sector <= frame.sectors; ++sector) {
            appendCircle(svg, frame.gridPoint(ring, sector), 3, gridPointStyle);
        }
    }
    appendFacetedTriangles(svg, drawing, faces);
    appendMarkedTriangle(svg, drawing);
    return finished(std::move(svg), drawing, legend, highlighted, 6, 2.5);
}

std::string meshSvg(const Sphere& sphere, const DiagramOptions& options) {
    return sphere.getSmoothShading() ? smoothMeshSvg(sphere, options)
                                     : facetedMeshSvg(sphere, options);
}
