#include "MeshDiagram.h"

#include <gtest/gtest.h>

#include <map>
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
    ASSERT_EQ(picture.numbers.size(), vertexCount);
    for (std::uint32_t vertex = 0; vertex < vertexCount; ++vertex) {
        EXPECT_EQ(picture.numbers[vertex], vertex);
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

}  // namespace
