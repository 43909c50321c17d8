/*
 * Checks reverseNormals and the printed report. Reversal is measured against a second sphere built
 * with the same parameters and left alone: once must flip winding and normals and keep positions,
 * texture coordinates and edges, twice must restore all six lists. The report is compared as whole
 * text, so labels, padding and line order count as much as the numbers, and a counting stream
 * buffer sees how often it is flushed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
#include "Sphere.h"

namespace {

TEST(SphereReverse, OnceFlipsEveryTriangleAndNormal) {
    for (bool smooth : {true, false}) {
        for (int upAxis : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << (smooth ? "smooth" : "faceted") << " up " << upAxis);
            const Sphere outward(1.0f, 36, 18, smooth, upAxis);
            Sphere inward(1.0f, 36, 18, smooth, upAxis);
            inward.reverseNormals();

            const auto& before = outward.getTriangleIndices();
            const auto& after = inward.getTriangleIndices();
            ASSERT_EQ(after.size(), before.size());
            // Swapping the first and third index reverses the winding while the middle one stays
            // put.
            for (std::size_t i = 0; i < before.size(); i += 3) {
                ASSERT_EQ(after[i], before[i + 2]);
                ASSERT_EQ(after[i + 1], before[i + 1]);
                ASSERT_EQ(after[i + 2], before[i]);
            }
            // The geometric counterpart of the index check: seen against its centroid, each
            // triangle must now face the origin.
            for (std::size_t t = 0; t < inward.getTriangleCount(); ++t) {
                ASSERT_LT(dot(windingNormal(inward, t), centroid(inward, t)), 0.0f);
            }

            const auto& n0 = outward.getNormalCoords();
            const auto& n1 = inward.getNormalCoords();
            ASSERT_EQ(n1.size(), n0.size());
            for (std::size_t e = 0; e < n0.size(); ++e) {
                // Bits are compared so that zeros count too: 0.0 must become -0.0, which an
                // ordinary comparison would accept unchanged.
                ASSERT_TRUE(sameBits(n1[e], -n0[e])) << "element " << e;
            }
            // The shading flag in the condition skips this loop for the faceted sphere; smooth
            // normals run along the position, so reversed ones must oppose it.
            for (std::uint32_t k = 0; smooth && k < inward.getVertexCount(); ++k) {
                ASSERT_LT(dot(normalOf(inward, k), positionOf(inward, k)), 0.0f) << k;
            }

            EXPECT_TRUE(sameBits(inward.getVertexCoords(), outward.getVertexCoords()));
            EXPECT_TRUE(sameBits(inward.getTexCoords(), outward.getTexCoords()));
            EXPECT_EQ(inward.getEdgeIndices(), outward.getEdgeIndices());
        }
    }
    Sphere viewerSphere(1.0f, 36, 18, true, 2);
    viewerSphere.reverseNormals();
    // Unreversed, this sphere starts with 1, 37, 38: pole vertex 1, then two vertices of the next
    // ring of 37.
    EXPECT_EQ(std::vector<std::uint32_t>(viewerSphere.getTriangleIndices().begin(),
                                         viewerSphere.getTriangleIndices().begin() + 3),
              (std::vector<std::uint32_t>{38, 37, 1}));
}

TEST(SphereReverse, TwiceGivesTheListsBackBitForBit) {
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "faceted");
        const Sphere original(0.7f, 20, 9, smooth, 1);
        Sphere sphere(0.7f, 20, 9, smooth, 1);
        // An index swap and a sign change both undo themselves without rounding, which is why
        // exact equality can be demanded.
        sphere.reverseNormals();
        sphere.reverseNormals();
        EXPECT_TRUE(sameBits(sphere.getVertexCoords(), original.getVertexCoords()));
        EXPECT_TRUE(sameBits(sphere.getNormalCoords(), original.getNormalCoords()));
        EXPECT_TRUE(sameBits(sphere.getTexCoords(), original.getTexCoords()));
        EXPECT_TRUE(sameBits(sphere.getPackedVertices(), original.getPackedVertices()));
        EXPECT_EQ(sphere.getTriangleIndices(), original.getTriangleIndices());
        EXPECT_EQ(sphere.getEdgeIndices(), original.getEdgeIndices());
    }
}

TEST(SphereReport, ViewerSmoothSphere) {
    // 36 x (2 x 18 - 2) = 1224 triangles, three indices each, and 37 x 19 = 703 vertices. Normals
    // and texture coordinates come one per vertex.
    EXPECT_EQ(reportOf(Sphere(1.0f, 36, 18, true, 2)),
              "===== Sphere =====\n"
              "        Radius: 1\n"
              "  Sector Count: 36\n"
              "   Stack Count: 18\n"
              "Smooth Shading: true\n"
              "       Up Axis: Y\n"
              "Triangle Count: 1224\n"
              "   Index Count: 3672\n"
              "  Vertex Count: 703\n"
              "  Normal Count: 703\n"
              "TexCoord Count: 703\n");
}

TEST(SphereReport, OtherAxesShadingAndEmptyMeshes) {
    struct ReportCase {
        Sphere sphere;
        const char* expected;
    };
    // The counts follow from the sizes: 8 x 4 smooth has 8 x 6 = 48 triangles and 9 x 5 = 45
    // vertices, 6 x 3 faceted has 24 and 2 x 6 x 5 = 60. The -2 sectors are printed as given,
    // beside counts of zero.
    const ReportCase cases[] = {
        {Sphere(2.5f, 8, 4, true, 1),
         "===== Sphere =====\n"
         "        Radius: 2.5\n"
         "  Sector Count: 8\n"
         "   Stack Count: 4\n"
         "Smooth Shading: true\n"
         "       Up Axis: X\n"
         "Triangle Count: 48\n"
         "   Index Count: 144\n"
         "  Vertex Count: 45\n"
         "  Normal Count: 45\n"
         "TexCoord Count: 45\n"},
        {Sphere(0.75f, 6, 3, false, 3),
         "===== Sphere =====\n"
         "        Radius: 0.75\n"
         "  Sector Count: 6\n"
         "   Stack Count: 3\n"
         "Smooth Shading: false\n"
         "       Up Axis: Z\n"
         "Triangle Count: 24\n"
         "   Index Count: 72\n"
         "  Vertex Count: 60\n"
         "  Normal Count: 60\n"
         "TexCoord Count: 60\n"},
        // Any axis other than 1 and 3 turns the mesh, and is reported, as Y;
        // six significant digits.
        {Sphere(1.0f / 3.0f, -2, 5, false, 7),
         "===== Sphere =====\n"
         "        Radius: 0.333333\n"
         "  Sector Count: -2\n"
         "   Stack Count: 5\n"
         "Smooth Shading: false\n"
         "       Up Axis: Y\n"
         "Triangle Count: 0\n"
         "   Index Count: 0\n"
         "  Vertex Count: 0\n"
         "  Normal Count: 0\n"
         "TexCoord Count: 0\n"},
    };
    for (const ReportCase& c : cases) {
        EXPECT_EQ(reportOf(c.sphere), c.expected);
    }
}

// Counts flushes, to see that the report leaves nothing in the stream's buffer.
class FlushCounter : public std::stringbuf {
public:
    int flushes = 0;

protected:
    // Flushing an ostream ends up here through pubsync. The base result is passed on because a
    // failure value would set the stream's badbit.
    int sync() override {
        ++flushes;
        return std::stringbuf::sync();
    }
};

TEST(SphereReport, EndsWithAFlush) {
    FlushCounter buffer;
    std::ostream out(&buffer);
    Sphere(1.0f, 4, 2, true, 2).printReport(out);
    // Exactly one, so a report that flushed after each line would fail as well.
    EXPECT_EQ(buffer.flushes, 1);
    EXPECT_EQ(buffer.str().back(), '\n');
}

}  // namespace
