#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "MeshTestSupport.h"
#include "Sphere.h"

namespace {

struct FaceNormalCase {
    const char* what;
    Vec3 p, q, r;
    Vec3 expected;
};

TEST(FaceNormal, WorkedCases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float third = 1.0f / std::sqrt(3.0f);
    // A cross product of length exactly 0.000001 is still degenerate; the next
    // float above it is not.
    const float boundary = 0.000001f;
    const float aboveBoundary = std::nextafter(boundary, 1.0f);
    const FaceNormalCase cases[] = {
        {"counter-clockwise in XY", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"clockwise in XY", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {"long edges", {0, 0, 0}, {2, 0, 0}, {0, 0, 3}, {0, -1, 0}},
        {"off the origin", {5, 5, 5}, {5, 6, 5}, {5, 5, 7}, {1, 0, 0}},
        {"collinear", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}},
        {"coincident", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
        {"length exactly 1e-6", {0, 0, 0}, {1, 0, 0}, {0, boundary, 0}, {0, 0, 0}},
        {"length just above 1e-6", {0, 0, 0}, {1, 0, 0}, {0, aboveBoundary, 0}, {0, 0, 1}},
        {"not a number", {nan, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
        {"an infinite corner", {inf, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
        // Finite corners whose cross product, or even whose edges, overflow.
        {"edges too long to square", {0, 0, 0}, {3e38f, 0, 0}, {0, 3e38f, 0}, {0, 0, 1}},
        {"corners too far apart to subtract",
         {-3e38f, 0, 0},
         {3e38f, 0, 0},
         {-3e38f, 3e38f, 0},
         {0, 0, 1}},
    };
    for (const FaceNormalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> n =
            Sphere::faceNormal(c.p.x, c.p.y, c.p.z, c.q.x, c.q.y, c.q.z, c.r.x, c.r.y, c.r.z);
        ASSERT_EQ(n.size(), 3u);
        EXPECT_FLOAT_EQ(n[0], c.expected.x);
        EXPECT_FLOAT_EQ(n[1], c.expected.y);
        EXPECT_FLOAT_EQ(n[2], c.expected.z);
    }

    const std::vector<float> tilted = Sphere::faceNormal(1, 0, 0, 0, 1, 0, 0, 0, 1);
    for (float component : tilted) {
        EXPECT_NEAR(component, third, 1e-7f);
    }
}

TEST(FaceNormal, ScalesByTheReciprocalLength) {
    // Cross product (3, 1, 1): 3 * (1 / sqrt(11)) and 3 / sqrt(11) differ in
    // the last bit, and the faceted lists are built from the former.
    const std::vector<float> n = Sphere::faceNormal(0, 0, 0, 1, 0, -3, 0, 1, -1);
    const float lengthInv = 1.0f / std::sqrt(11.0f);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0], 3.0f * lengthInv);
    EXPECT_NE(n[0], 3.0f / std::sqrt(11.0f));
    EXPECT_EQ(n[1], lengthInv);
    EXPECT_EQ(n[2], lengthInv);
}

struct FacetedCase {
    float radius;
    int sectors;
    int stacks;
};

const FacetedCase kFacetedCases[] = {{1.0f, 36, 18}, {2.5f, 3, 2}, {0.5f, 5, 4}, {3.0f, 16, 3}};

// Whether every triangle's three corners carry the same normal, and on which
// side of the surface that normal points (+1 outward, -1 inward).
void expectOneNormalPerFace(const Sphere& sphere, float side) {
    const auto& idx = sphere.getTriangleIndices();
    ASSERT_GT(idx.size(), 0u);
    for (std::size_t t = 0; t < idx.size() / 3; ++t) {
        const Vec3 n = normalOf(sphere, idx[3 * t]);
        const Vec3 n1 = normalOf(sphere, idx[3 * t + 1]);
        const Vec3 n2 = normalOf(sphere, idx[3 * t + 2]);
        ASSERT_TRUE(sameBits({n.x, n.y, n.z}, {n1.x, n1.y, n1.z})) << "triangle " << t;
        ASSERT_TRUE(sameBits({n.x, n.y, n.z}, {n2.x, n2.y, n2.z})) << "triangle " << t;
        ASSERT_GT(side * dot(n, centroid(sphere, t)), 0.0f) << "triangle " << t;
    }
}

TEST(SphereFaceted, EachFaceHasOneOutwardNormal) {
    for (const FacetedCase& c : kFacetedCases) {
        for (int upAxis : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << c.sectors << "x" << c.stacks << " up " << upAxis);
            Sphere sphere(c.radius, c.sectors, c.stacks, false, upAxis);
            expectOneNormalPerFace(sphere, 1.0f);
            sphere.reverseNormals();
            expectOneNormalPerFace(sphere, -1.0f);
        }
    }
}

TEST(SphereFaceted, NoVertexIsSharedBetweenFaces) {
    const Sphere sphere(1.0f, 8, 4, false, 2);
    const auto& idx = sphere.getTriangleIndices();
    // A vertex belongs to one triangle, or to the two triangles of one quad,
    // which come one after the other.
    std::vector<long> firstTriangle(sphere.getVertexCount(), -1);
    std::vector<int> uses(sphere.getVertexCount(), 0);
    for (std::size_t t = 0; t < idx.size() / 3; ++t) {
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = idx[3 * t + c];
            if (uses[v]++ == 0) {
                firstTriangle[v] = static_cast<long>(t);
            } else {
                ASSERT_EQ(uses[v], 2) << "vertex " << v;
                ASSERT_EQ(firstTriangle[v] + 1, static_cast<long>(t)) << "vertex " << v;
            }
        }
    }
    for (std::size_t v = 0; v < uses.size(); ++v) {
        EXPECT_GT(uses[v], 0) << "vertex " << v << " is in no triangle";
    }
}

TEST(SphereFaceted, CornersAreTheSmoothGridPoints) {
    // Both generations place grid point (i, j) the same way, so a faceted
    // corner is bit for bit the smooth vertex at the same grid point.
    const int sectors = 36;
    const Sphere faceted(1.0f, sectors, 18, false, 3);
    const Sphere smooth(1.0f, sectors, 18, true, 3);
    auto gridVertex = [&](int i, int j) -> std::uint32_t { return i * (sectors + 1) + j; };
    struct Corner {
        std::uint32_t facetedVertex;
        int i, j;
    };
    const Corner corners[] = {
        // Stack 0, sector 0: P1, P2, P4.
        {0, 0, 0},
        {1, 1, 0},
        {2, 1, 1},
        // Stack 1, sector 0: P1, P2, P3, P4.
        {108, 1, 0},
        {109, 2, 0},
        {110, 1, 1},
        {111, 2, 1},
        // Last stack, last sector: P1, P2, P3; P3 is the seam column.
        {2517, 17, 35},
        {2518, 18, 35},
        {2519, 17, 36},
    };
    const auto& fTex = faceted.getTexCoords();
    const auto& sTex = smooth.getTexCoords();
    for (const Corner& c : corners) {
        SCOPED_TRACE(testing::Message() << "faceted vertex " << c.facetedVertex);
        const Vec3 f = positionOf(faceted, c.facetedVertex);
        const Vec3 s = positionOf(smooth, gridVertex(c.i, c.j));
        EXPECT_TRUE(sameBits({f.x, f.y, f.z}, {s.x, s.y, s.z}));
        const std::size_t fk = c.facetedVertex;
        const std::size_t sk = gridVertex(c.i, c.j);
        EXPECT_TRUE(sameBits(std::vector<float>{fTex[2 * fk], fTex[2 * fk + 1]},
                             std::vector<float>{sTex[2 * sk], sTex[2 * sk + 1]}));
    }
}

TEST(SphereFaceted, SingleStackFacesHaveNoArea) {
    const Sphere sphere(1.0f, 6, 1, false, 2);
    ASSERT_EQ(sphere.getVertexCount(), 18u);
    // North pole to two points of the south pole: the normal is the zero vector.
    for (float component : sphere.getNormalCoords()) {
        EXPECT_EQ(component, 0.0f);
    }
    EXPECT_EQ(sphere.getEdgeIndices(),
              (std::vector<std::uint32_t>{0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16}));
}

TEST(SphereFaceted, TwoStacksHaveNoQuads) {
    const int sectors = 5;
    const Sphere sphere(1.0f, sectors, 2, false, 3);
    const auto& idx = sphere.getTriangleIndices();
    ASSERT_EQ(idx.size(), 6u * sectors);
    // Every triangle is k, k+1, k+2 with its own three vertices.
    for (std::size_t t = 0; t < idx.size() / 3; ++t) {
        EXPECT_EQ(idx[3 * t], 3 * t);
        EXPECT_EQ(idx[3 * t + 1], 3 * t + 1);
        EXPECT_EQ(idx[3 * t + 2], 3 * t + 2);
    }
}

}  // namespace
