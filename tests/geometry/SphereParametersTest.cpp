/*
 * Feeds the sphere unusual up axes and radii, and regenerates it with the other shading, then
 * holds its accessors and report against the mesh it ended with. The expected axis letter is
 * measured from vertex 0, so report and geometry are checked against each other. Radii that should
 * give a mesh go through expectSoundSurface, which does its geometry in double at unit scale; the
 * rest must leave the mesh empty. The last test calls both generators in turn on one object, since
 * each must replace what the previous one left.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
#include "Sphere.h"

// Parameters that describe no sphere, and a sphere told to generate the other
// way: whatever mesh the sphere ends with, its accessors and its report say
// what that mesh is.

namespace {

// The axis (1 = X, 2 = Y, 3 = Z) along which vertex 0, the north pole, lies.
int poleAxis(const Sphere& sphere) {
    const Vec3 pole = positionOf(sphere, 0);
    const float along[3] = {std::fabs(pole.x), std::fabs(pole.y), std::fabs(pole.z)};
    int axis = 0;
    // Picks the largest magnitude instead of looking for the one non-zero coordinate, because the
    // cosine of a rounded quarter turn can leave a tiny remainder on the other axes.
    for (int a = 1; a < 3; ++a) {
        if (along[a] > along[axis]) {
            axis = a;
        }
    }
    return axis + 1;
}

// The accessor gives the up axis as it was asked for, like the other
// parameters; the report names the axis the mesh was turned to.
TEST(SphereUpAxis, ReportNamesTheAxisOfThePoles) {
    for (bool smooth : {true, false}) {
        for (int upAxis : {1, 2, 3, 0, 4, -1, INT_MAX, INT_MIN}) {
            SCOPED_TRACE(testing::Message() << (smooth ? "smooth" : "faceted") << " up " << upAxis);
            const Sphere sphere(1.0f, 8, 4, smooth, upAxis);
            EXPECT_EQ(sphere.getUpAxis(), upAxis);
            // The letter comes from the mesh itself, so for values such as 0 or INT_MIN the test
            // fixes no particular axis, only that report and mesh agree. poleAxis counts from 1,
            // hence the minus 1.
            EXPECT_EQ(reportValue(sphere, "       Up Axis: "),
                      std::string(1, "XYZ"[poleAxis(sphere) - 1]));
        }
    }
}

struct Vec3d {
    double x, y, z;
};

// The double factor promotes each float before the product, so coordinates near FLT_MAX are
// brought down to unit size without overflowing.
Vec3d scaled(Vec3 v, double factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}
Vec3d minus(Vec3d a, Vec3d b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(Vec3d a, Vec3d b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3d cross(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Every value finite, every normal of unit length pointing out of its
// triangle, every triangle counter-clockwise seen from outside. Worked out in
// double on positions divided by the radius, so that a sphere of any size is
// judged alike.
void expectSoundSurface(const Sphere& sphere) {
    for (const std::vector<float>* list : {&sphere.getVertexCoords(), &sphere.getNormalCoords(),
                                           &sphere.getTexCoords(), &sphere.getPackedVertices()}) {
        for (std::size_t e = 0; e < list->size(); ++e) {
            ASSERT_TRUE(std::isfinite((*list)[e])) << "element " << e;
        }
    }
    const double toUnit = 1.0 / sphere.getRadius();
    const auto& idx = sphere.getTriangleIndices();
    // An empty mesh would pass the loop below without a single check, so it has to fail here.
    ASSERT_GT(idx.size(), 0u);
    for (std::size_t t = 0; t < idx.size() / 3; ++t) {
        const Vec3d a = scaled(positionOf(sphere, idx[3 * t]), toUnit);
        const Vec3d b = scaled(positionOf(sphere, idx[3 * t + 1]), toUnit);
        const Vec3d c = scaled(positionOf(sphere, idx[3 * t + 2]), toUnit);
        const Vec3d middle{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
        // The middle of a triangle points away from the origin, so a positive product means
        // counter-clockwise from outside. A triangle without area gives 0 and fails too.
        ASSERT_GT(dot(cross(minus(b, a), minus(c, a)), middle), 0.0) << "triangle " << t;
        for (int corner = 0; corner < 3; ++corner) {
            // Normals do not scale with the radius; the factor 1.0 only converts to double.
            const Vec3d n = scaled(normalOf(sphere, idx[3 * t + corner]), 1.0);
            ASSERT_NEAR(dot(n, n), 1.0, 1e-5) << "triangle " << t << " corner " << corner;
            ASSERT_GT(dot(n, middle), 0.0) << "triangle " << t << " corner " << corner;
        }
    }
}

struct RadiusCase {
    const char* what;
    float radius;
    bool meshMade;
};

TEST(SphereRadius, EitherASoundSurfaceOrNoMeshAtAll) {
    const float inf = std::numeric_limits<float>::infinity();
    const RadiusCase cases[] = {
        {"one", 1.0f, true},
        {"3e38", 3e38f, true},
        {"the largest float", FLT_MAX, true},
        {"zero", 0.0f, false},
        {"negative zero", -0.0f, false},
        {"negative", -1.0f, false},
        {"the most negative float", -FLT_MAX, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), false},
        {"infinite", inf, false},
        {"minus infinity", -inf, false},
        {"below the smallest normal float", FLT_MIN / 2, false},
    };
    for (const RadiusCase& c : cases) {
        for (bool smooth : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (smooth ? " smooth" : " faceted"));
            const Sphere sphere(c.radius, 8, 4, smooth, 2);
            // Compared by bits because NaN is unequal to itself and -0.0 equals 0.0, so EXPECT_EQ
            // would fail the first and miss a lost sign in the second.
            EXPECT_TRUE(sameBits(sphere.getRadius(), c.radius));
            expectReportCountsTheLists(sphere);
            if (c.meshMade) {
                expectSoundSurface(sphere);
            } else {
                EXPECT_TRUE(meshIsEmpty(sphere));
            }
        }
    }
}

// Only finiteness is asked here: products of edge lengths near 1e-38 underflow to zero in float,
// so unit face normals cannot be expected.
TEST(SphereRadius, TheSmallestNormalFloatStillGivesFiniteValues) {
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "faceted");
        const Sphere sphere(FLT_MIN, 8, 4, smooth, 2);
        EXPECT_EQ(sphere.getVertexCount(), smooth ? 45u : 112u);
        for (const std::vector<float>* list :
             {&sphere.getVertexCoords(), &sphere.getNormalCoords(), &sphere.getPackedVertices()}) {
            for (std::size_t e = 0; e < list->size(); ++e) {
                ASSERT_TRUE(std::isfinite((*list)[e])) << "element " << e;
            }
        }
    }
}

TEST(SphereShading, GeneratingTheOtherWayIsWhatTheSphereReports) {
    for (bool builtSmooth : {true, false}) {
        Sphere sphere(1.0f, 8, 4, builtSmooth, 2);
        // Switches to the other shading first and then back, so both directions are covered from
        // either start.
        for (bool smooth : {!builtSmooth, builtSmooth}) {
            SCOPED_TRACE(testing::Message() << "built " << (builtSmooth ? "smooth" : "faceted")
                                            << ", generated " << (smooth ? "smooth" : "faceted"));
            if (smooth) {
                sphere.generateSmooth();
            } else {
                sphere.generateFaceted();
            }
            EXPECT_EQ(sphere.getSmoothShading(), smooth);
            EXPECT_EQ(reportValue(sphere, "Smooth Shading: "), smooth ? "true" : "false");
            // For 8 sectors and 4 stacks, smooth gives 9 x 5 = 45 and faceted 2 x 8 x 7 = 112. A
            // generator that appended to the old lists would show 157.
            EXPECT_EQ(sphere.getVertexCount(), smooth ? 45u : 112u);
            expectReportCountsTheLists(sphere);
        }
    }
}

}  // namespace
