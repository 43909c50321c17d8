/*
 * Pins down how many elements each list holds and which indices come first. A table of sizes runs
 * through closed formulas for both shadings and the three axes, including counts that give no
 * surface. The later tests spell out single triangles and segments, so a change in the order of
 * generation shows up even when the totals still agree. They rest on the numbering of vertices:
 * row by row with a repeated seam vertex for smooth, face after face for faceted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "MeshTestSupport.h"
#include "Sphere.h"

namespace {

// The last two fields count indices, not triangles or segments: 3672 stands for 1224 triangles and
// 2520 for 1260 segments.
struct SizeCase {
    int sectors;
    int stacks;
    bool smooth;
    std::size_t vertices;
    std::size_t triangleIndices;
    std::size_t edgeIndices;
};

// Smooth: (T+1)(S+1) vertices, 3S(2T-2) triangle and 2S(2T-1) edge indices.
// Faceted: 2S(2T-1) vertices, 6S(T-1) triangle and 2S(2T-1) edge indices for
// T >= 2; one stack gives 3S, 3S and 2S.
const SizeCase kSizeCases[] = {
    {36, 18, true, 703, 3672, 2520},
    {36, 18, false, 2520, 3672, 2520},
    {4, 2, true, 15, 24, 24},
    {4, 2, false, 24, 24, 24},
    {3, 2, true, 12, 18, 18},
    {3, 2, false, 18, 18, 18},
    {8, 3, true, 36, 96, 80},
    {3, 3, false, 30, 36, 30},
    {5, 1, true, 12, 0, 10},
    {5, 1, false, 15, 15, 10},
    {1, 1, true, 4, 0, 2},
    {1, 1, false, 3, 3, 2},
    {360, 180, true, std::size_t{361} * 181, std::size_t{3} * 360 * 358,
     std::size_t{2} * 360 * 359},
    {360, 180, false, std::size_t{2} * 360 * 359, std::size_t{6} * 360 * 179,
     std::size_t{2} * 360 * 359},
    // No sector or no stack: no surface at all.
    {0, 18, true, 0, 0, 0},
    {36, 0, true, 0, 0, 0},
    {0, 0, true, 0, 0, 0},
    {0, 18, false, 0, 0, 0},
    {36, 0, false, 0, 0, 0},
    {-1, 5, true, 0, 0, 0},
    {5, -1, true, 0, 0, 0},
    {-3, -3, false, 0, 0, 0},
    {5, -1, false, 0, 0, 0},
};

TEST(SphereSizes, ListsFollowTheClosedFormulas) {
    for (const SizeCase& c : kSizeCases) {
        for (int upAxis : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message()
                         << c.sectors << "x" << c.stacks << (c.smooth ? " smooth" : " faceted")
                         << " up " << upAxis);
            const Sphere sphere(1.0f, c.sectors, c.stacks, c.smooth, upAxis);
            // For 36 x 18 smooth, 703 vertices mean 2109 position floats, 2109 normal floats, 1406
            // texture floats and 5624 packed floats, eight to a vertex.
            EXPECT_EQ(sphere.getVertexCoords().size(), 3 * c.vertices);
            EXPECT_EQ(sphere.getNormalCoords().size(), 3 * c.vertices);
            EXPECT_EQ(sphere.getTexCoords().size(), 2 * c.vertices);
            EXPECT_EQ(sphere.getPackedVertices().size(), 8 * c.vertices);
            EXPECT_EQ(sphere.getTriangleIndices().size(), c.triangleIndices);
            EXPECT_EQ(sphere.getEdgeIndices().size(), c.edgeIndices);

            EXPECT_EQ(sphere.getVertexCount(), c.vertices);
            EXPECT_EQ(sphere.getNormalCount(), c.vertices);
            EXPECT_EQ(sphere.getTexCoordCount(), c.vertices);
            EXPECT_EQ(sphere.getIndexCount(), c.triangleIndices);
            EXPECT_EQ(sphere.getTriangleCount(), c.triangleIndices / 3);

            const auto& tris = sphere.getTriangleIndices();
            const auto& edges = sphere.getEdgeIndices();
            // max_element returns the end iterator for an empty list, which must not be
            // dereferenced; sizes without a surface and smooth single stacks get here with no
            // triangles.
            if (!tris.empty()) {
                EXPECT_LT(*std::max_element(tris.begin(), tris.end()), c.vertices);
            }
            if (!edges.empty()) {
                EXPECT_LT(*std::max_element(edges.begin(), edges.end()), c.vertices);
            }
        }
    }
}

TEST(SphereSizes, ConstructorKeepsTheParameters) {
    const Sphere sphere(2.5f, 7, 3, false, 1);
    EXPECT_EQ(sphere.getRadius(), 2.5f);
    EXPECT_EQ(sphere.getSectorCount(), 7);
    EXPECT_EQ(sphere.getStackCount(), 3);
    EXPECT_FALSE(sphere.getSmoothShading());
    EXPECT_EQ(sphere.getUpAxis(), 1);
    // The stride is in bytes: eight floats of four bytes.
    EXPECT_EQ(sphere.getPackedStride(), 32);
    // Counts are never clamped, even where they make no closed surface.
    const Sphere thin(1.0f, 1, 1, true, 2);
    EXPECT_EQ(thin.getSectorCount(), 1);
    EXPECT_EQ(thin.getStackCount(), 1);
}

TEST(SphereSizes, SmoothFirstTrianglesAndSegments) {
    const Sphere sphere(1.0f, 36, 18, true, 2);
    const auto& tris = sphere.getTriangleIndices();
    const auto& edges = sphere.getEdgeIndices();
    // With 37 vertices to a ring, sector 0 of the top stack keeps only its lower triangle, 1, 37,
    // 38, and sector 1 follows with 2, 38, 39.
    EXPECT_EQ(std::vector<std::uint32_t>(tris.begin(), tris.begin() + 6),
              (std::vector<std::uint32_t>{1, 37, 38, 2, 38, 39}));
    EXPECT_EQ(std::vector<std::uint32_t>(edges.begin(), edges.begin() + 4),
              (std::vector<std::uint32_t>{0, 37, 1, 38}));
    // Stack 0 has only its 36 meridian segments; stack 1 starts with its
    // meridian segment and then the first ring segment.
    EXPECT_EQ(std::vector<std::uint32_t>(edges.begin() + 72, edges.begin() + 76),
              (std::vector<std::uint32_t>{37, 74, 37, 38}));

    const Sphere small(1.0f, 4, 2, true, 3);
    // Four sectors make rings of five, so the second ring starts at vertex 5.
    EXPECT_EQ(std::vector<std::uint32_t>(small.getTriangleIndices().begin(),
                                         small.getTriangleIndices().begin() + 3),
              (std::vector<std::uint32_t>{1, 5, 6}));
}

TEST(SphereSizes, SmoothSegmentsAreMeridianOrRingPieces) {
    const int sectors = 36;
    // One more than the sectors, because the seam vertex is stored twice.
    const std::uint32_t ringSize = sectors + 1;
    const Sphere sphere(1.0f, sectors, 18, true, 2);
    const auto& edges = sphere.getEdgeIndices();
    int meridian = 0;
    int ring = 0;
    // Each segment is a pair of indices. A distance of one ring marks a meridian piece; anything
    // else has to join direct neighbours on a ring.
    for (std::size_t e = 0; e < edges.size(); e += 2) {
        const std::uint32_t a = edges[e];
        const std::uint32_t b = edges[e + 1];
        if (b == a + ringSize) {
            ++meridian;
        } else {
            ASSERT_EQ(b, a + 1) << "segment " << e / 2;
            // Remainder 36 is the last vertex of a ring; its successor belongs to the next ring,
            // so a segment starting there would jump across the sphere.
            ASSERT_NE(a % ringSize, static_cast<std::uint32_t>(sectors)) << "crosses the seam";
            // Neither pole ring carries ring segments.
            ASSERT_GE(a, ringSize);
            // Vertex 18 x 37 = 666 opens the south pole ring.
            ASSERT_LT(a, 18 * ringSize);
            ++ring;
        }
    }
    // 36 sectors x 18 stacks give 648 meridian pieces, and the 17 rings between the poles give 36
    // x 17 = 612. Together they are the 1260 segments behind the 2520 indices in the table.
    EXPECT_EQ(meridian, 648);
    EXPECT_EQ(ring, 612);
}

TEST(SphereSizes, OneStackHasOnlyMeridiansBetweenThePoles) {
    const Sphere sphere(1.0f, 5, 1, true, 3);
    // Each pole is a ring of six vertices, so vertex j pairs with j + 6. The seam vertices 5 and
    // 11 start or end no segment.
    EXPECT_EQ(sphere.getEdgeIndices(), (std::vector<std::uint32_t>{0, 6, 1, 7, 2, 8, 3, 9, 4, 10}));
    EXPECT_TRUE(sphere.getTriangleIndices().empty());
}

TEST(SphereSizes, FacetedFirstTrianglesAndSegments) {
    const Sphere sphere(1.0f, 36, 18, false, 2);
    const auto& tris = sphere.getTriangleIndices();
    const auto& edges = sphere.getEdgeIndices();
    // Pole faces own three vertices apiece, so the indices simply count upwards; the segments
    // start at 0 and 3 for the same reason.
    EXPECT_EQ(std::vector<std::uint32_t>(tris.begin(), tris.begin() + 6),
              (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(std::vector<std::uint32_t>(edges.begin(), edges.begin() + 4),
              (std::vector<std::uint32_t>{0, 1, 3, 4}));
    // Stack 1 begins at vertex 108: 36 triangles of 3 indices and 36
    // segments of 2 indices come before it.
    EXPECT_EQ(std::vector<std::uint32_t>(tris.begin() + 108, tris.begin() + 114),
              (std::vector<std::uint32_t>{108, 109, 110, 110, 109, 111}));
    EXPECT_EQ(std::vector<std::uint32_t>(edges.begin() + 72, edges.begin() + 76),
              (std::vector<std::uint32_t>{108, 109, 108, 110}));
    // The last stack begins at vertex 2412, after 16 stacks of quads.
    const std::size_t lastStack = 108 + 16 * 36 * 6;
    // The position in the list and the vertex number grow at different rates: a quad adds six
    // indices but four vertices. So the last stack starts at index 108 + 16 x 36 x 6 = 3564, yet
    // at vertex 108 + 16 x 36 x 4 = 2412.
    EXPECT_EQ(std::vector<std::uint32_t>(tris.begin() + lastStack, tris.begin() + lastStack + 3),
              (std::vector<std::uint32_t>{2412, 2413, 2414}));
    // The last stack adds 36 x 3 = 108 vertices to 2412, making 2520, so the highest index is
    // 2519. The edges reach it too, through the ring piece of the final face.
    EXPECT_EQ(*std::max_element(tris.begin(), tris.end()), 2519u);
    EXPECT_EQ(*std::max_element(edges.begin(), edges.end()), 2519u);
}

}  // namespace
