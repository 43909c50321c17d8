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

const char* const fontFamily = "DejaVu Sans, Verdana, Arial, sans-serif";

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

// Class names mark the drawn mesh elements apart from the legend swatches,
// for styling and for tests that read the picture back.
const char* const triangleClass = " class=\"triangle\"";
const char* const skippedClass = " class=\"skipped\"";
const char* const wireClass = " class=\"wire\"";
const char* const vertexNumberClass = " class=\"vertex-number\"";

std::string vertexClass(std::uint32_t vertex) {
    return " class=\"vertex\" data-vertex=\"" + std::to_string(vertex) + "\"";
}

struct Point {
    double x;
    double y;
};

// Fixed one-decimal formatting keeps the output byte-stable.
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void appendLine(std::string& svg, Point from, Point to, const char* style,
                const std::string& extra = "") {
    svg += "<line" + extra + " x1=\"" + number(from.x) + "\" y1=\"" + number(from.y) + "\" x2=\"" +
           number(to.x) + "\" y2=\"" + number(to.y) + "\" " + style + "/>\n";
}

void appendPolygon(std::string& svg, const std::vector<Point>& corners, const char* style,
                   const std::string& extra = "") {
    svg += "<polygon" + extra + " points=\"";
    for (std::size_t n = 0; n < corners.size(); ++n) {
        svg += (n == 0 ? "" : " ") + number(corners[n].x) + "," + number(corners[n].y);
    }
    svg += "\" " + std::string(style) + "/>\n";
}

void appendRect(std::string& svg, Point corner, double width, double height, const char* style) {
    svg += "<rect x=\"" + number(corner.x) + "\" y=\"" + number(corner.y) + "\" width=\"" +
           number(width) + "\" height=\"" + number(height) + "\" " + style + "/>\n";
}

void appendCircle(std::string& svg, Point centre, double radius, const char* style,
                  const std::string& extra = "") {
    svg += "<circle" + extra + " cx=\"" + number(centre.x) + "\" cy=\"" + number(centre.y) +
           "\" r=\"" + number(radius) + "\" " + style + "/>\n";
}

enum class Anchor { start, middle, end };

struct TextStyle {
    double size;
    Anchor anchor;
    const char* colour;
    bool bold;
    bool halo;  // a white outline under the glyphs, for text over lines
};

void appendText(std::string& svg, Point at, const std::string& text, const TextStyle& style,
                const std::string& extra = "") {
    static const char* const anchors[] = {"start", "middle", "end"};
    std::string attributes = "x=\"" + number(at.x) + "\" y=\"" + number(at.y) +
                             "\" font-family=\"" + fontFamily + "\" font-size=\"" +
                             number(style.size) + "\" text-anchor=\"" +
                             anchors[static_cast<int>(style.anchor)] + "\"" +
                             (style.bold ? " font-weight=\"bold\"" : "");
    // Drawn twice rather than with paint-order, which not every renderer knows.
    if (style.halo) {
        svg += "<text " + attributes +
               " fill=\"white\" stroke=\"white\" stroke-width=\"3\" stroke-linejoin=\"round\">" +
               escaped(text) + "</text>\n";
    }
    svg += "<text" + extra + " " + attributes + " fill=\"" + style.colour + "\">" + escaped(text) +
           "</text>\n";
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
    // at() rather than [] so that a broken index list stops the tool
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

Frame frameOf(const Sphere& sphere) {
    return {std::max(1, sphere.getSectorCount()), std::max(1, sphere.getStackCount())};
}

}  // namespace

std::string smoothMeshSvg(const Sphere& sphere) {
    const Frame frame = frameOf(sphere);
    const std::vector<std::uint32_t>& triangles = sphere.getTriangleIndices();
    const std::vector<std::uint32_t>& edges = sphere.getEdgeIndices();
    const MarkedPoint marked = markedPoint(frame);
    const std::vector<std::uint32_t> markedCopies =
        verticesAt(sphere, frame, frame.gridPoint(marked.ring, marked.sector));

    const std::vector<LegendEntry> legend = {
        {Swatch::fill, upperTriangleStyle,
         "triangle with two corners on ring i and one on ring i + 1: (k1, k2, k1 + 1)"},
        {Swatch::fill, lowerTriangleStyle,
         "triangle with one corner on ring i and two on ring i + 1: (k1 + 1, k2, k2 + 1)"},
        {Swatch::outline, skippedStyle,
         "no triangle: at a pole two of its corners are the same point, so it has no area"},
        {Swatch::line, wireStyle,
         "wire segment from getEdgeIndices(): meridians, and the rings between the poles"},
        {Swatch::dot, vertexDotStyle,
         "vertex with its number i \u00d7 " + std::to_string(frame.sectors + 1) +
             " + j: k1 is the first vertex of ring i, k2 of ring i + 1"},
        {Swatch::band, seamStyle,
         "seam: column j = " + std::to_string(frame.sectors) +
             " repeats the position of column 0 with s = 1 instead of 0"},
        {Swatch::ring, highlightStyle,
         "grid point (ring " + std::to_string(marked.ring) + ", sector " +
             std::to_string(marked.sector) + ") is stored once, as vertex " +
             numberList(markedCopies)},
    };

    std::string svg;
    appendFrame(svg, frame, legend.size(),
                "Smooth mesh: " + std::to_string(sphere.getSectorCount()) + " sectors \u00d7 " +
                    std::to_string(sphere.getStackCount()) + " stacks, unrolled in texture space",
                {plural(sphere.getVertexCount(), "vertex", "vertices") + " (one per grid point), " +
                     plural(sphere.getTriangleCount(), "triangle", "triangles") + ", " +
                     plural(edges.size() / 2, "wire segment", "wire segments") + ".",
                 "Neighbouring triangles share their corners, and every vertex has the radial "
                 "normal of its grid point."});

    // Which half of which cell each triangle fills: the half whose two
    // corners lie on the upper ring, or the one whose two lie on the lower.
    std::vector<bool> covered(2 * std::size_t(frame.sectors) * frame.stacks, false);
    for (std::size_t n = 0; n + 2 < triangles.size(); n += 3) {
        const Point corners[3] = {vertexPoint(sphere, frame, triangles[n]),
                                  vertexPoint(sphere, frame, triangles[n + 1]),
                                  vertexPoint(sphere, frame, triangles[n + 2])};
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

    for (std::size_t n = 0; n + 1 < edges.size(); n += 2) {
        appendLine(svg, vertexPoint(sphere, frame, edges[n]),
                   vertexPoint(sphere, frame, edges[n + 1]), wireStyle, wireClass);
    }
    for (std::uint32_t vertex : markedCopies) {
        appendCircle(svg, vertexPoint(sphere, frame, vertex), 9, highlightStyle);
    }
    for (std::uint32_t vertex = 0; vertex < sphere.getTexCoordCount(); ++vertex) {
        const Point at = vertexPoint(sphere, frame, vertex);
        appendCircle(svg, at, 4, vertexDotStyle, vertexClass(vertex));
        appendText(svg, {at.x + 7, at.y - 7}, std::to_string(vertex),
                   {12, Anchor::start, "#111111", true, true}, vertexNumberClass);
    }

    appendLegend(svg, frame, legend);
    svg += "</svg>\n";
    return svg;
}

std::string facetedMeshSvg(const Sphere& sphere) {
    const Frame frame = frameOf(sphere);
    const std::vector<std::uint32_t>& triangles = sphere.getTriangleIndices();
    const std::vector<std::uint32_t>& edges = sphere.getEdgeIndices();
    const std::uint32_t vertexCount = sphere.getTexCoordCount();

    // A face is a set of triangles joined by shared vertex numbers: a lone
    // triangle at a pole, or the two triangles of a quad elsewhere.
    std::vector<std::uint32_t> parent(vertexCount);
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
    std::map<std::uint32_t, std::vector<std::uint32_t>> faces;  // by root, in vertex order
    for (const std::uint32_t vertex : triangles) {
        std::vector<std::uint32_t>& corners = faces[root(vertex)];
        if (std::find(corners.begin(), corners.end(), vertex) == corners.end()) {
            corners.push_back(vertex);
        }
    }
    std::vector<Point> centreOf(vertexCount, Point{0, 0});
    std::vector<bool> inFace(vertexCount, false);
    for (const auto& face : faces) {
        Point centre{0, 0};
        for (std::uint32_t vertex : face.second) {
            const Point p = vertexPoint(sphere, frame, vertex);
            centre.x += p.x / face.second.size();
            centre.y += p.y / face.second.size();
        }
        for (std::uint32_t vertex : face.second) {
            centreOf[vertex] = centre;
            inFace[vertex] = true;
        }
    }
    auto shrunk = [&](std::uint32_t vertex, double scale) {
        return towards(centreOf.at(vertex), vertexPoint(sphere, frame, vertex), scale);
    };

    const MarkedPoint marked = markedPoint(frame);
    const std::vector<std::uint32_t> markedCopies =
        verticesAt(sphere, frame, frame.gridPoint(marked.ring, marked.sector));
    const std::size_t gridPoints = std::size_t(frame.sectors + 1) * (frame.stacks + 1);

    const std::vector<LegendEntry> legend = {
        {Swatch::fill, upperTriangleStyle,
         "quad face: two triangles (k, k+1, k+2) and (k+2, k+1, k+3) over four own corners"},
        {Swatch::fill, poleFaceStyle, "pole face: one triangle over three own corners"},
        {Swatch::line, wireStyle,
         "wire segment from getEdgeIndices(): each face adds its meridian and ring piece"},
        {Swatch::dot, vertexDotStyle,
         "corner copy with its vertex number; all copies of a face carry the face's normal"},
        {Swatch::ring, gridPointStyle, "grid point: where the copies of one corner really are"},
        {Swatch::band, seamStyle, "seam: the last column of corners has s = 1"},
        {Swatch::ring, highlightStyle,
         "grid point (ring " + std::to_string(marked.ring) + ", sector " +
             std::to_string(marked.sector) + ") is stored " +
             plural(markedCopies.size(), "time", "times") + ": " + numberList(markedCopies)},
    };

    std::string svg;
    appendFrame(
        svg, frame, legend.size(),
        "Faceted mesh: " + std::to_string(sphere.getSectorCount()) + " sectors \u00d7 " +
            std::to_string(sphere.getStackCount()) + " stacks, every face with its own corners",
        {plural(sphere.getVertexCount(), "vertex", "vertices") + " for " +
             std::to_string(gridPoints) + " grid points, " + plural(faces.size(), "face", "faces") +
             ", " + plural(sphere.getTriangleCount(), "triangle", "triangles") + ", " +
             plural(edges.size() / 2, "wire segment", "wire segments") + ".",
         "Each face is drawn pulled in toward its centre so that its own copies of the "
         "corners stand apart from its neighbours'."});

    for (int ring = 0; ring <= frame.stacks; ++ring) {
        for (int sector = 0; sector <= frame.sectors; ++sector) {
            appendCircle(svg, frame.gridPoint(ring, sector), 3, gridPointStyle);
        }
    }
    for (std::size_t n = 0; n + 2 < triangles.size(); n += 3) {
        const bool quad = faces[root(triangles[n])].size() > 3;
        appendPolygon(svg,
                      {shrunk(triangles[n], faceScale), shrunk(triangles[n + 1], faceScale),
                       shrunk(triangles[n + 2], faceScale)},
                      quad ? upperTriangleStyle : poleFaceStyle, triangleClass);
    }
    for (std::size_t n = 0; n + 1 < edges.size(); n += 2) {
        appendLine(svg, shrunk(edges[n], faceScale), shrunk(edges[n + 1], faceScale), wireStyle,
                   wireClass);
    }
    for (std::uint32_t vertex : markedCopies) {
        appendCircle(
            svg, inFace[vertex] ? shrunk(vertex, faceScale) : vertexPoint(sphere, frame, vertex), 6,
            highlightStyle);
    }
    for (std::uint32_t vertex = 0; vertex < vertexCount; ++vertex) {
        // A vertex that no triangle uses still gets its dot, at its grid point.
        const Point corner =
            inFace[vertex] ? shrunk(vertex, faceScale) : vertexPoint(sphere, frame, vertex);
        const Point label = inFace[vertex] ? shrunk(vertex, cornerLabelScale) : corner;
        appendCircle(svg, corner, 2.5, vertexDotStyle, vertexClass(vertex));
        appendText(svg, {label.x, label.y + 4}, std::to_string(vertex),
                   {11, Anchor::middle, "#111111", false, true}, vertexNumberClass);
    }

    appendLegend(svg, frame, legend);
    svg += "</svg>\n";
    return svg;
}
