#include "MeshDiagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Sphere.h"

namespace {

// The picture read back: every drawn mesh element, by its class.
struct Picture {
    std::map<std::uint32_t, std::string> dotOfVertex;  // "x,y" of each vertex's dot
    std::vector<std::vector<std::string>> triangles;   // corner points, in drawing order
    std::vector<std::vector<std::string>> skipped;
    std::vector<std::pair<std::string, std::string>> wires;
    std::vector<std::uint32_t> numbers;  // the vertex numbers written as text
    int duplicateDots = 0;
    // The mark: its ring's vertex and centre, the number written beside it,
    // the marked triangle's number and corners.
    std::vector<std::pair<std::uint32_t, std::string>> markedVertices;
    std::vector<std::uint32_t> markedNumbers;
    std::vector<std::pair<std::uint32_t, std::vector<std::string>>> markedTriangles;
};

std::vector<std::string> points(const std::string& list) {
    std::vector<std::string> out;
    std::istringstream in(list);
    std::string point;
    while (in >> point) {
        out.push_back(point);
    }
    return out;
}

Picture readBack(const std::string& svg) {
    static const std::regex polygon(R"re(<polygon class="(triangle|skipped)" points="([^"]*)")re");
    static const std::regex line(
        R"re(<line class="wire" x1="([^"]*)" y1="([^"]*)" x2="([^"]*)" y2="([^"]*)")re");
    static const std::regex dot(
        R"re(<circle class="vertex" data-vertex="(\d+)" cx="([^"]*)" cy="([^"]*)")re");
    static const std::regex number(R"re(<text class="vertex-number"[^>]*>(\d+)</text>)re");
    static const std::regex markedVertex(
        R"re(<circle class="marked-vertex" data-vertex="(\d+)" cx="([^"]*)" cy="([^"]*)")re");
    static const std::regex markedNumber(R"re(<text class="marked-number"[^>]*>(\d+)</text>)re");
    static const std::regex markedTriangle(
        R"re(<polygon class="marked-triangle" data-triangle="(\d+)" points="([^"]*)")re");

    Picture picture;
    std::istringstream in(svg);
    std::string text;
    std::smatch match;
    while (std::getline(in, text)) {
        if (std::regex_search(text, match, polygon)) {
            (match[1] == "triangle" ? picture.triangles : picture.skipped)
                .push_back(points(match[2]));
        } else if (std::regex_search(text, match, line)) {
            picture.wires.emplace_back(match[1].str() + "," + match[2].str(),
                                       match[3].str() + "," + match[4].str());
        } else if (std::regex_search(text, match, dot)) {
            const auto vertex = static_cast<std::uint32_t>(std::stoul(match[1]));
            if (!picture.dotOfVertex.emplace(vertex, match[2].str() + "," + match[3].str())
                     .second) {
                ++picture.duplicateDots;
            }
        } else if (std::regex_search(text, match, number)) {
            picture.numbers.push_back(static_cast<std::uint32_t>(std::stoul(match[1])));
        } else if (std::regex_search(text, match, markedVertex)) {
            picture.markedVertices.emplace_back(static_cast<std::uint32_t>(std::stoul(match[1])),
                                                match[2].str() + "," + match[3].str());
        } else if (std::regex_search(text, match, markedNumber)) {
            picture.markedNumbers.push_back(static_cast<std::uint32_t>(std::stoul(match[1])));
        } else if (std::regex_search(text, match, markedTriangle)) {
            picture.markedTriangles.emplace_back(static_cast<std::uint32_t>(std::stoul(match[1])),
                                                 points(match[2]));
        }
    }
    return picture;
}

// Each triangle and wire of the picture must sit exactly on the dots of the
// vertices that the sphere's index lists name, in the lists' order.
void expectDrawnFromIndexLists(const Sphere& sphere, const Picture& picture) {
    const std::uint32_t vertexCount = sphere.getVertexCount();
    EXPECT_EQ(picture.duplicateDots, 0);
    ASSERT_EQ(picture.dotOfVertex.size(), vertexCount);
    // Every vertex's number once: beside its dot, or beside the mark.
    std::vector<std::uint32_t> numbers = picture.numbers;
    numbers.insert(numbers.end(), picture.markedNumbers.begin(), picture.markedNumbers.end());
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), vertexCount);
    for (std::uint32_t vertex = 0; vertex < vertexCount; ++vertex) {
        EXPECT_EQ(numbers[vertex], vertex);
    }

    const std::vector<std::uint32_t>& triangles = sphere.getTriangleIndices();
    ASSERT_EQ(picture.triangles.size(), triangles.size() / 3);
    for (std::size_t n = 0; n < picture.triangles.size(); ++n) {
        ASSERT_EQ(picture.triangles[n].size(), 3u);
        for (std::size_t corner = 0; corner < 3; ++corner) {
            EXPECT_EQ(picture.triangles[n][corner],
                      picture.dotOfVertex.at(triangles[3 * n + corner]))
                << "triangle " << n << " corner " << corner;
        }
    }
    const std::vector<std::uint32_t>& edges = sphere.getEdgeIndices();
    ASSERT_EQ(picture.wires.size(), edges.size() / 2);
    for (std::size_t n = 0; n < picture.wires.size(); ++n) {
        EXPECT_EQ(picture.wires[n].first, picture.dotOfVertex.at(edges[2 * n])) << "wire " << n;
        EXPECT_EQ(picture.wires[n].second, picture.dotOfVertex.at(edges[2 * n + 1]))
            << "wire " << n;
    }
}

struct Grid {
    int sectors;
    int stacks;
};

const Grid grids[] = {{8, 4}, {4, 2}, {3, 5}, {6, 1}};

TEST(SmoothMeshSvg, DrawsEveryTriangleAndWireOnItsVertices) {
    for (const Grid grid : grids) {
        SCOPED_TRACE(std::to_string(grid.sectors) + " x " + std::to_string(grid.stacks));
        const Sphere sphere(1.0f, grid.sectors, grid.stacks, true, 2);
        expectDrawnFromIndexLists(sphere, readBack(smoothMeshSvg(sphere)));
    }
}

TEST(SmoothMeshSvg, OutlinesTheMissingPoleHalvesOnly) {
    // Each pole stack leaves one half of every cell empty; a single stack
    // touches both poles and has no triangles at all.
    for (const Grid grid : grids) {
        SCOPED_TRACE(std::to_string(grid.sectors) + " x " + std::to_string(grid.stacks));
        const Sphere sphere(1.0f, grid.sectors, grid.stacks, true, 2);
        const Picture picture = readBack(smoothMeshSvg(sphere));
        EXPECT_EQ(picture.skipped.size(), 2u * grid.sectors);

        // Every skipped half has a corner on a pole ring.
        const std::string north = picture.dotOfVertex.at(0);
        const std::string south = picture.dotOfVertex.at(sphere.getVertexCount() - 1);
        const std::string northY = north.substr(north.find(',') + 1);
        const std::string southY = south.substr(south.find(',') + 1);
        for (const std::vector<std::string>& half : picture.skipped) {
            int onPole = 0;
            for (const std::string& corner : half) {
                const std::string y = corner.substr(corner.find(',') + 1);
                onPole += (y == northY || y == southY) ? 1 : 0;
            }
            EXPECT_GE(onPole, 2);
        }
    }
}

TEST(FacetedMeshSvg, DrawsEveryFaceOnItsOwnCornerCopies) {
    for (const Grid grid : grids) {
        SCOPED_TRACE(std::to_string(grid.sectors) + " x " + std::to_string(grid.stacks));
        const Sphere sphere(1.0f, grid.sectors, grid.stacks, false, 2);
        const Picture picture = readBack(facetedMeshSvg(sphere));
        expectDrawnFromIndexLists(sphere, picture);
        EXPECT_TRUE(picture.skipped.empty());
    }
}

TEST(FacetedMeshSvg, CopiesOfOneGridPointStandApart) {
    // Copies of one corner share texture coordinates, but every copy is
    // pulled toward its own face, so no two dots coincide.
    const Sphere sphere(1.0f, 8, 4, false, 2);
    const Picture picture = readBack(facetedMeshSvg(sphere));
    std::map<std::string, std::uint32_t> vertexAtDot;
    for (const auto& entry : picture.dotOfVertex) {
        const auto placed = vertexAtDot.emplace(entry.second, entry.first);
        EXPECT_TRUE(placed.second) << "vertices " << placed.first->second << " and " << entry.first
                                   << " drawn at " << entry.second;
    }
    EXPECT_NE(facetedMeshSvg(sphere).find("is stored 4 times"), std::string::npos);
}

// A pointed-at vertex, with the triangle it was found in, in the worked
// example of the docs' pictures: grid point (ring 2, sector 4) of 8 x 4.
// Smooth, it is vertex 2 x 9 + 4 = 22, and triangle 32 is the first of
// stack 2's fifth cell, (k1, k2, k1 + 1) = (22, 31, 23). Faceted, stack 1's
// fourth face starts at vertex 24 + 3 x 4 = 36, and 39 is its corner (2, 4),
// in the face's second triangle, number 8 + 3 x 2 + 1 = 15: (38, 37, 39).
TEST(MeshSvg, MarksTheVertexAndTheTriangleItWasFoundIn) {
    const struct {
        bool smooth;
        std::uint32_t vertex;
        std::uint32_t triangle;
        const char* legend;
    } cases[] = {
        {true, 22, 32,
         "marked: vertex 22 at grid point (ring 2, sector 4), found in triangle 32: "
         "(22, 31, 23)"},
        {false, 39, 15,
         "marked: vertex 39 at grid point (ring 2, sector 4), found in triangle 15: "
         "(38, 37, 39)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smooth ? "smooth" : "faceted");
        const Sphere sphere(1.0f, 8, 4, c.smooth, 2);
        const std::string svg = meshSvg(sphere, {MarkedVertex{c.vertex, c.triangle}});
        const Picture picture = readBack(svg);
        expectDrawnFromIndexLists(sphere, picture);

        ASSERT_EQ(picture.markedVertices.size(), 1u);
        EXPECT_EQ(picture.markedVertices[0].first, c.vertex);
        EXPECT_EQ(picture.markedVertices[0].second, picture.dotOfVertex.at(c.vertex));
        EXPECT_EQ(picture.markedNumbers, std::vector<std::uint32_t>{c.vertex});
        ASSERT_EQ(picture.markedTriangles.size(), 1u);
        EXPECT_EQ(picture.markedTriangles[0].first, c.triangle);
        EXPECT_EQ(picture.markedTriangles[0].second, picture.triangles.at(c.triangle));
        EXPECT_NE(svg.find(c.legend), std::string::npos);
    }
}

TEST(MeshSvg, MarksNothingPastTheMeshLists) {
    // 8 x 4 smooth: 45 vertices, 48 triangles.
    const Sphere sphere(1.0f, 8, 4, true, 2);
    const std::string unmarked = smoothMeshSvg(sphere);
    EXPECT_EQ(smoothMeshSvg(sphere, {MarkedVertex{45, 0}}), unmarked);
    EXPECT_EQ(smoothMeshSvg(sphere, {MarkedVertex{0xFFFFFFFFu, 0}}), unmarked);

    const struct {
        std::optional<std::uint32_t> triangle;
    } vertexOnly[] = {{std::nullopt}, {48}, {0xFFFFFFFFu}};
    for (const auto& c : vertexOnly) {
        const std::string svg = smoothMeshSvg(sphere, {MarkedVertex{44, c.triangle}});
        const Picture picture = readBack(svg);
        ASSERT_EQ(picture.markedVertices.size(), 1u);
        EXPECT_EQ(picture.markedVertices[0].first, 44u);
        EXPECT_TRUE(picture.markedTriangles.empty());
        EXPECT_NE(svg.find("marked: vertex 44 at grid point (ring 4, sector 8)</text>"),
                  std::string::npos);
    }
}

// Shown narrower than its own width, a picture keeps its vertex numbers
// only while they stay 8 pixels or larger: 12 units in the smooth picture,
// 11 in the faceted one, which is 96 units a sector plus 230 wide.
TEST(MeshSvg, LeavesOutVertexNumbersTooSmallToRead) {
    const struct {
        bool smooth;
        int sectors;
        int stacks;
        double shownWidth;
        bool numbers;
    } cases[] = {
        {true, 8, 4, 1500, true},            // 998 wide: shown at its own size
        {true, 36, 18, 0, true},             // its own width
        {true, 36, 18, std::nan(""), true},  // no width: as its own
        {true, 36, 18, 3686, true},          // exactly its own width
        {true, 36, 18, 1500, false},         // 12 x 1500 / 3686 = 4.9
        {true, 20, 10, 1500, true},          // 12 x 1500 / 2150 = 8.4
        {false, 16, 8, 1500, true},          // 11 x 1500 / 1766 = 9.3
        {false, 24, 8, 1500, false},         // 11 x 1500 / 2534 = 6.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sectors) + " x " + std::to_string(c.stacks) + " at " +
                     std::to_string(c.shownWidth));
        const Sphere sphere(1.0f, c.sectors, c.stacks, c.smooth, 2);
        DiagramOptions options;
        options.shownWidth = c.shownWidth;
        options.marked = MarkedVertex{5, std::nullopt};
        const std::string svg = meshSvg(sphere, options);
        const Picture picture = readBack(svg);
        EXPECT_EQ(picture.numbers.size(), c.numbers ? sphere.getVertexCount() - 1 : 0u);
        EXPECT_EQ(svg.find("too small to write at this size") == std::string::npos, c.numbers);
        // The mark's number is written either way, and its ring keeps its
        // size of 10 pixels as shown.
        EXPECT_EQ(picture.markedNumbers, std::vector<std::uint32_t>{5});
        std::smatch match;
        const std::regex ring(R"re(<circle class="marked-vertex"[^>]* r="([^"]*)")re");
        ASSERT_TRUE(std::regex_search(svg, match, ring));
        const double width = 96.0 * c.sectors + 230.0;
        const double scale = c.shownWidth > 0 ? std::min(1.0, c.shownWidth / width) : 1.0;
        EXPECT_NEAR(std::stod(match[1]) * scale, 10.0, 0.05);
    }
}

// The picture places vertices by their texture coordinates, which neither
// the up axis nor the turn inside out changes: inside out, only the order of
// each triangle's corners is reversed.
TEST(MeshSvg, IsTheSameForEveryUpAxisAndInsideOut) {
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "faceted");
        const Sphere yUp(1.0f, 6, 3, smooth, 2);
        const std::string picture = meshSvg(yUp);
        EXPECT_EQ(picture, smooth ? smoothMeshSvg(yUp) : facetedMeshSvg(yUp));
        for (const int upAxis : {1, 3}) {
            EXPECT_EQ(meshSvg(Sphere(1.0f, 6, 3, smooth, upAxis)), picture) << "up axis " << upAxis;
        }

        Sphere insideOut(1.0f, 6, 3, smooth, 2);
        insideOut.reverseNormals();
        const Picture outward = readBack(picture);
        const Picture inward = readBack(meshSvg(insideOut));
        expectDrawnFromIndexLists(insideOut, inward);
        EXPECT_EQ(inward.dotOfVertex, outward.dotOfVertex);
        EXPECT_EQ(inward.wires, outward.wires);
        ASSERT_EQ(inward.triangles.size(), outward.triangles.size());
        for (std::size_t n = 0; n < inward.triangles.size(); ++n) {
            std::vector<std::string> reversed = outward.triangles[n];
            std::reverse(reversed.begin(), reversed.end());
            EXPECT_EQ(inward.triangles[n], reversed) << "triangle " << n;
        }
    }
}

}  // namespace
