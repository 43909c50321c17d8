/*
 * Checks the mesh that Sphere builds: positions, normals, texture coordinates, indices and the
 * interleaved copy. The broad properties are tested over a shared table of radii, grid sizes,
 * shading modes and up axes, with the shape's description traced so that a failure names its case.
 * Other tests fix one small grid and compare exact floats or bits, which pins the order of the
 * arithmetic as well as the result. The regeneration test copies the lists before calling a
 * mutating method, then compares the copies. Tests build their own spheres and share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "MeshTestSupport.h"
#include "Sphere.h"

namespace {

// Holds the Sphere constructor's arguments in their order. For upAxis, 1 is X, 2 is Y and 3 is Z.
struct ShapeCase {
    float radius;
    int sectors;
    int stacks;
    bool smooth;
    int upAxis;
};

// Closed surfaces only: at least 3 sectors and 2 stacks.
std::vector<ShapeCase> closedShapes() {
    // Three axes times two shading modes times four sizes give 24 cases.
    std::vector<ShapeCase> cases;
    for (int upAxis : {1, 2, 3}) {
        for (bool smooth : {true, false}) {
            cases.push_back({1.0f, 36, 18, smooth, upAxis});
            // The smallest closed grid, 3 sectors by 2 stacks, where an off-by-one in the ring or
            // pole handling has the least room to hide.
            cases.push_back({2.5f, 3, 2, smooth, upAxis});
            cases.push_back({0.4f, 7, 5, smooth, upAxis});
            cases.push_back({10.0f, 64, 3, smooth, upAxis});
        }
    }
    return cases;
}

// Builds the trace label, for example "2.5 3x2 faceted up 1".
std::string describe(const ShapeCase& c) {
    return testing::PrintToString(c.radius) + " " + std::to_string(c.sectors) + "x" +
           std::to_string(c.stacks) + (c.smooth ? " smooth" : " faceted") + " up " +
           std::to_string(c.upAxis);
}

TEST(SphereSurface, VerticesLieOnTheSphereWithUnitNormals) {
    for (const ShapeCase& c : closedShapes()) {
        SCOPED_TRACE(describe(c));
        const Sphere sphere(c.radius, c.sectors, c.stacks, c.smooth, c.upAxis);
        for (std::uint32_t k = 0; k < sphere.getVertexCount(); ++k) {
            // The tolerance scales with the radius because float rounding does: 1e-5 at radius 10,
            // 4e-7 at radius 0.4. ASSERT leaves the test at the first bad vertex, and k in the
            // message names it.
            ASSERT_NEAR(length(positionOf(sphere, k)), c.radius, 1e-6f * c.radius) << k;
            ASSERT_NEAR(length(normalOf(sphere, k)), 1.0f, 1e-6f) << k;
        }
    }
}

TEST(SphereSurface, SmoothNormalIsPositionTimesInverseRadius) {
    for (const ShapeCase& c : closedShapes()) {
        if (!c.smooth) {
            continue;
        }
        SCOPED_TRACE(describe(c));
        const Sphere sphere(c.radius, c.sectors, c.stacks, true, c.upAxis);
        // The comparison below is exact, so the reciprocal is taken first and multiplied in.
        // Dividing each coordinate by the radius can round differently in the last bit.
        const float inverseRadius = 1.0f / c.radius;
        const auto& v = sphere.getVertexCoords();
        const auto& n = sphere.getNormalCoords();
        for (std::size_t e = 0; e < v.size(); ++e) {
            ASSERT_EQ(n[e], v[e] * inverseRadius) << "element " << e;
        }
    }
    // At radius 1 the two lists are the same numbers.
    const Sphere unit(1.0f, 36, 18, true, 2);
    EXPECT_EQ(unit.getNormalCoords(), unit.getVertexCoords());
}

TEST(SphereSurface, TrianglesWindCounterClockwiseFromOutside) {
    for (const ShapeCase& c : closedShapes()) {
        SCOPED_TRACE(describe(c));
        const Sphere sphere(c.radius, c.sectors, c.stacks, c.smooth, c.upAxis);
        // Without this an empty mesh would pass, since the loop below would have nothing to check.
        ASSERT_GT(sphere.getTriangleCount(), 0u);
        for (std::size_t t = 0; t < sphere.getTriangleCount(); ++t) {
            // The sphere is centred on the origin, so a triangle's centroid also serves as its
            // outward direction. A positive dot product means that the winding faces the same way;
            // a zero normal would give 0 and fail too.
            ASSERT_GT(dot(windingNormal(sphere, t), centroid(sphere, t)), 0.0f) << "triangle " << t;
        }
    }
}

TEST(SphereSurface, EveryIndexNamesAVertex) {
    for (const ShapeCase& c : closedShapes()) {
        SCOPED_TRACE(describe(c));
        const Sphere sphere(c.radius, c.sectors, c.stacks, c.smooth, c.upAxis);
        const std::uint32_t vertices = sphere.getVertexCount();
        for (std::uint32_t index : sphere.getTriangleIndices()) {
            // The indices are unsigned, so only the upper bound needs a check; an index equal to
            // the count is already one past the end.
            ASSERT_LT(index, vertices);
        }
        for (std::uint32_t index : sphere.getEdgeIndices()) {
            ASSERT_LT(index, vertices);
        }
        // Triangles take three indices each and edges two, so a remainder would mean a primitive
        // cut short.
        EXPECT_EQ(sphere.getTriangleIndices().size() % 3, 0u);
        EXPECT_EQ(sphere.getEdgeIndices().size() % 2, 0u);
    }
}

TEST(SphereSurface, SeamRepeatsTheFirstColumnWithSOne) {
    const int sectors = 36;
    const int stacks = 18;
    const float radius = 2.5f;
    const Sphere sphere(radius, sectors, stacks, true, 3);
    const auto& tex = sphere.getTexCoords();
    for (int i = 0; i <= stacks; ++i) {
        // A ring has sectors + 1 vertices because the seam column is stored twice: ring 1 runs
        // from 37 to 73.
        const std::uint32_t first = i * (sectors + 1);
        const std::uint32_t last = first + sectors;
        SCOPED_TRACE(testing::Message() << "ring " << i);
        const Vec3 gap = positionOf(sphere, last) - positionOf(sphere, first);
        // Positions get a tolerance because the sine of single-precision 2 pi is not exactly 0.
        // The texture coordinates are exact, as 0/36 and 36/36 divide without rounding.
        EXPECT_LT(length(gap), 1e-6f * radius);
        EXPECT_EQ(tex[2 * std::size_t{first}], 0.0f);
        EXPECT_EQ(tex[2 * std::size_t{last}], 1.0f);
        EXPECT_EQ(tex[2 * first + 1], tex[2 * last + 1]);
    }
    for (int j = 0; j <= sectors; ++j) {
        EXPECT_EQ(tex[2 * j + 1], 0.0f);
        // The last ring starts at vertex 18 * 37 = 666, and its t is 18/18, exactly 1.
        EXPECT_EQ(tex[2 * (stacks * (sectors + 1) + j) + 1], 1.0f);
    }
}

TEST(SphereSurface, PolesBeforeAndAfterTurning) {
    // The cosine of single-precision pi/2 is about -4.37e-8, not 0.
    const Sphere zUp(1.0f, 36, 18, true, 3);
    const Vec3 north = positionOf(zUp, 0);
    EXPECT_LT(north.x, -4.0e-8f);
    EXPECT_GT(north.x, -5.0e-8f);
    // EXPECT_EQ treats -0 and +0 as equal; the sign of this zero is checked by bits at the end of
    // the test.
    EXPECT_EQ(north.y, 0.0f);
    EXPECT_EQ(north.z, 1.0f);
    EXPECT_EQ(positionOf(zUp, zUp.getVertexCount() - 1).z, -1.0f);

    const Sphere yUp(1.0f, 36, 18, true, 2);
    const Vec3 top = positionOf(yUp, 0);
    // Turning to Y up keeps x, so the pole's tiny negative x must survive unchanged.
    EXPECT_EQ(top.x, north.x);
    EXPECT_EQ(top.y, 1.0f);
    EXPECT_EQ(top.z, 0.0f);
    // Vertex 37 is the first of ring 1, after the 36 + 1 vertices of the pole ring. One stack step
    // is 180 / 18 = 10 degrees, which puts it at 80 degrees of elevation.
    const Vec3 ring1 = positionOf(yUp, 37);
    const float eighty = 80.0f * std::acos(-1.0f) / 180.0f;
    EXPECT_NEAR(ring1.x, std::cos(eighty), 1e-6f);
    EXPECT_NEAR(ring1.y, std::sin(eighty), 1e-6f);
    EXPECT_EQ(ring1.z, 0.0f);
    const auto& packed = yUp.getPackedVertices();
    // An entry is three position floats, three normal floats and s, t. Elements 1 and 4 are thus
    // the pole's y in position and normal, showing that the packed copy was turned as well.
    EXPECT_EQ(packed[1], 1.0f);
    EXPECT_EQ(packed[4], 1.0f);
    EXPECT_EQ(packed[6], 0.0f);
    EXPECT_EQ(packed[7], 0.0f);

    const Sphere xUp(1.0f, 36, 18, true, 1);
    const Vec3 east = positionOf(xUp, 0);
    EXPECT_EQ(east.x, 1.0f);
    EXPECT_EQ(east.y, 0.0f);
    EXPECT_EQ(east.z, -north.x);
    // The Z-up pole's y is -0 (sine 0 times a tiny negative ring radius); the
    // full matrix product, zero terms included, makes the turned y +0.
    EXPECT_TRUE(sameBits(north.y, -0.0f));
    EXPECT_TRUE(sameBits(east.y, 0.0f));
}

TEST(SphereSurface, TurningMovesThePoleFromZToTheUpAxis) {
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "faceted");
        const Sphere zUp(1.5f, 9, 5, smooth, 3);
        const Sphere xUp(1.5f, 9, 5, smooth, 1);
        const Sphere yUp(1.5f, 9, 5, smooth, 2);
        const Sphere otherUp(1.5f, 9, 5, smooth, 0);  // any axis but 1 and 3 turns like Y
        // The loop below reads xUp with zUp's vertex numbers, so a different count has to stop the
        // test here.
        ASSERT_EQ(xUp.getVertexCount(), zUp.getVertexCount());
        for (std::uint32_t k = 0; k < zUp.getVertexCount(); ++k) {
            // Both helpers have the same signature, so one loop can hold normals to the same
            // rotation as positions.
            for (auto get : {&positionOf, &normalOf}) {
                const Vec3 z = get(zUp, k);
                const Vec3 x = get(xUp, k);
                const Vec3 y = get(yUp, k);
                const Vec3 other = get(otherUp, k);
                // (x, y, z) becomes (z, y, -x) for X up and (x, z, -y) for Y up.
                ASSERT_TRUE(x.x == z.z && x.y == z.y && x.z == -z.x) << k;
                ASSERT_TRUE(y.x == z.x && y.y == z.z && y.z == -z.y) << k;
                ASSERT_TRUE(other.x == y.x && other.y == y.y && other.z == y.z) << k;
            }
        }
        // Turning concerns positions and normals only; texture coordinates and indices must match
        // the unturned mesh.
        EXPECT_TRUE(sameBits(xUp.getTexCoords(), zUp.getTexCoords()));
        EXPECT_EQ(xUp.getTriangleIndices(), zUp.getTriangleIndices());
        EXPECT_EQ(yUp.getEdgeIndices(), zUp.getEdgeIndices());
        // The axis is reported as it was given, not replaced by the 2 that it behaves like.
        EXPECT_EQ(otherUp.getUpAxis(), 0);
    }
}

TEST(SphereSurface, SmoothValuesAreSinglePrecisionAsGenerated) {
    // Every value of a small Z-up sphere recomputed in single precision; a
    // double-precision step or an accumulated angle shows up as a bit change.
    const int sectors = 7;
    const int stacks = 5;
    const float radius = 2.5f;
    const Sphere sphere(radius, sectors, stacks, true, 3);
    const float pi = std::acos(-1.0f);
    const float stackStep = pi / static_cast<float>(stacks);
    const float sectorStep = (pi + pi) / static_cast<float>(sectors);
    const auto& v = sphere.getVertexCoords();
    const auto& tex = sphere.getTexCoords();
    for (int i = 0; i <= stacks; ++i) {
        const float stackAngle = pi * 0.5f - static_cast<float>(i) * stackStep;
        // The ring radius is rounded before the sector's cosine or sine multiplies it. Float
        // multiplication is not associative, so grouping the factors otherwise could change the
        // last bit.
        const float xy = std::cos(stackAngle) * radius;
        for (int j = 0; j <= sectors; ++j) {
            // With 8 vertices to a ring, i = 2 and j = 3 give k = 19, whose position starts at
            // v[57] and texture pair at tex[38].
            const std::size_t k = i * (sectors + 1) + j;
            const float sectorAngle = static_cast<float>(j) * sectorStep;
            SCOPED_TRACE(testing::Message() << "vertex " << k);
            EXPECT_TRUE(sameBits(v[3 * k], std::cos(sectorAngle) * xy));
            EXPECT_TRUE(sameBits(v[3 * k + 1], std::sin(sectorAngle) * xy));
            EXPECT_TRUE(sameBits(v[3 * k + 2], std::sin(stackAngle) * radius));
            EXPECT_TRUE(sameBits(tex[2 * k], static_cast<float>(j) / sectors));
            EXPECT_TRUE(sameBits(tex[2 * k + 1], static_cast<float>(i) / stacks));
        }
    }
}

// Rebuilds each 8-float entry from the separate lists and compares bits, so a -0 in one and +0 in
// the other counts as a difference. A failed ASSERT returns from this helper only; the calling
// test goes on.
void expectPackedMatchesAttributes(const Sphere& sphere) {
    const auto& v = sphere.getVertexCoords();
    const auto& n = sphere.getNormalCoords();
    const auto& tex = sphere.getTexCoords();
    const auto& packed = sphere.getPackedVertices();
    // Checked first because the loop reads eight floats per vertex from the packed list.
    ASSERT_EQ(packed.size(), 8u * sphere.getVertexCount());
    for (std::size_t k = 0; k < sphere.getVertexCount(); ++k) {
        const float expected[8] = {v[3 * k],     v[3 * k + 1], v[3 * k + 2], n[3 * k],
                                   n[3 * k + 1], n[3 * k + 2], tex[2 * k],   tex[2 * k + 1]};
        ASSERT_TRUE(sameBits(&packed[8 * k], expected, std::size(expected))) << "entry " << k;
    }
}

TEST(SphereSurface, PackedEntryHoldsTheVertexAttributes) {
    for (const ShapeCase& c : closedShapes()) {
        SCOPED_TRACE(describe(c));
        Sphere sphere(c.radius, c.sectors, c.stacks, c.smooth, c.upAxis);
        expectPackedMatchesAttributes(sphere);
        // Reversing must update the normals in the packed list along with the separate ones, or
        // the second comparison fails.
        sphere.reverseNormals();
        expectPackedMatchesAttributes(sphere);
    }
}

// Owns its copies, so a snapshot keeps its values when the sphere it came from is generated again.
struct MeshLists {
    std::vector<float> vertices, normals, tex, packed;
    std::vector<std::uint32_t> triangles, edges;
};

MeshLists copyLists(const Sphere& sphere) {
    // The order must follow the member declarations. The four float lists share a type, so a
    // swapped pair would still compile.
    return {sphere.getVertexCoords(),   sphere.getNormalCoords(),    sphere.getTexCoords(),
            sphere.getPackedVertices(), sphere.getTriangleIndices(), sphere.getEdgeIndices()};
}

void expectSameLists(const MeshLists& a, const MeshLists& b) {
    EXPECT_TRUE(sameBits(a.vertices, b.vertices));
    EXPECT_TRUE(sameBits(a.normals, b.normals));
    EXPECT_TRUE(sameBits(a.tex, b.tex));
    EXPECT_TRUE(sameBits(a.packed, b.packed));
    EXPECT_EQ(a.triangles, b.triangles);
    EXPECT_EQ(a.edges, b.edges);
}

TEST(SphereSurface, GeneratingAgainReplacesTheWholeMesh) {
    for (int upAxis : {1, 2, 3}) {
        SCOPED_TRACE(upAxis);
        Sphere smooth(1.25f, 12, 6, true, upAxis);
        const MeshLists first = copyLists(smooth);

        // Generating must replace, not append: the mesh has 13 * 7 = 91 vertices, and appending
        // would leave 182.
        smooth.generateSmooth();
        expectSameLists(copyLists(smooth), first);

        // Regeneration starts from fresh Z-up data: outward again, turned once.
        smooth.reverseNormals();
        smooth.generateSmooth();
        expectSameLists(copyLists(smooth), first);

        // Switching to faceted and back leaves nothing of the faceted mesh behind.
        smooth.generateFaceted();
        // A sphere constructed as faceted with the same arguments is the reference for one
        // switched to faceted later.
        expectSameLists(copyLists(smooth), copyLists(Sphere(1.25f, 12, 6, false, upAxis)));
        smooth.generateSmooth();
        expectSameLists(copyLists(smooth), first);
    }
}

TEST(SphereSurface, EmptyMeshStaysEmptyThroughEveryOperation) {
    for (bool smooth : {true, false}) {
        // Zero sectors and stacks give a mesh with no vertices, and none of the three calls that
        // follow may add any.
        Sphere sphere(1.0f, 0, 0, smooth, 2);
        sphere.reverseNormals();
        sphere.generateSmooth();
        sphere.generateFaceted();
        EXPECT_TRUE(sphere.getVertexCoords().empty());
        EXPECT_TRUE(sphere.getNormalCoords().empty());
        EXPECT_TRUE(sphere.getTexCoords().empty());
        EXPECT_TRUE(sphere.getTriangleIndices().empty());
        EXPECT_TRUE(sphere.getEdgeIndices().empty());
        EXPECT_TRUE(sphere.getPackedVertices().empty());
    }
}

}  // namespace
