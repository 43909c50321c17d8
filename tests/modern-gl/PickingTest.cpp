// Picking the vertex under the pointer: the line of sight through a pixel,
// where it meets a triangle, and what the lists hold at the vertex found, on
// the start window of 1500 x 500 with the row 4 units away.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Matrices.h"
#include "Picking.h"
#include "Sphere.h"

namespace {

// The view and the meshes of one row of the table below.
struct View {
    float orbitAngleX = 0.0f;
    float orbitAngleY = 0.0f;
    float viewDistance = 4.0f;
    bool insideOut = false;
    bool filled = true;  // lines and points modes cull nothing
};

VertexReadout pickAtPixel(const View& view, int x, int y) {
    Sphere faceted(1.0f, 36, 18, false, 2);
    Sphere main(1.0f, 36, 18, true, 2);
    if (view.insideOut) {
        faceted.reverseNormals();
        main.reverseNormals();
    }
    PickScene scene;
    scene.windowWidth = 1500;
    scene.windowHeight = 500;
    scene.projection = windowProjection(1500, 500);
    scene.orbitAngleX = view.orbitAngleX;
    scene.orbitAngleY = view.orbitAngleY;
    scene.viewDistance = view.viewDistance;
    scene.facetedMesh = &faceted;
    scene.mainMesh = &main;
    scene.cullBackFaces = view.filled;
    return pickVertex(scene, x + 0.5, y + 0.5);
}

// The middle sphere spans about x 573 to 927 and y 73 to 427 at the start,
// the left one about 140 to 500; ring 9 is the equator, and on the 36 x 18
// mesh vertex (i, j) of the smooth one is number 37i + j. A drag of one pixel
// turns by a degree.
TEST(PickVertex, NamesTheVertexThePictureShowsUnderThePixel) {
    const std::string middle = "middle sphere \xC2\xB7 ";
    const std::string dot = " \xC2\xB7 ";
    const struct {
        const char* what;
        View view;
        int x, y;
        std::string line;
    } cases[] = {
        {"start: the middle sphere's centre faces the viewer: (0, 0, 1), a quarter past the seam",
         {},
         750,
         250,
         middle + "ring 9, sector 27, vertex 360" + dot + "position (0.000, 0.000, 1.000)" + dot +
             "normal (0.000, 0.000, 1.000)" + dot + "texture (0.750, 0.500)"},
        {"start, higher up: ring 3, 60 degrees north",
         {},
         750,
         80,
         middle + "ring 3, sector 27, vertex 138" + dot + "position (0.000, 0.866, 0.500)" + dot +
             "normal (0.000, 0.866, 0.500)" + dot + "texture (0.750, 0.167)"},
        {"start, lower down: ring 15, 60 degrees south",
         {},
         750,
         420,
         middle + "ring 15, sector 27, vertex 582" + dot + "position (0.000, -0.866, 0.500)" + dot +
             "normal (0.000, -0.866, 0.500)" + dot + "texture (0.750, 0.833)"},
        {"above the middle sphere", {}, 750, 20, ""},
        {"between the left and the middle sphere", {}, 540, 250, ""},
        {"the window's corner", {}, 0, 0, ""},
        {"turned down by 90: the north pole faces the viewer",
         {90.0f, 0.0f},
         750,
         250,
         middle + "ring 0, sector 32, vertex 32" + dot + "position (0.000, 1.000, 0.000)" + dot +
             "normal (0.000, 1.000, 0.000)" + dot + "texture (0.889, 0.000)"},
        {"turned down by 30: ring 6, 30 degrees north, comes to the front",
         {30.0f, 0.0f},
         750,
         250,
         middle + "ring 6, sector 27, vertex 249" + dot + "position (0.000, 0.500, 0.866)" + dot +
             "normal (0.000, 0.500, 0.866)" + dot + "texture (0.750, 0.333)"},
        {"turned right by 90: what was at -x, sector 18, comes to the front",
         {0.0f, 90.0f},
         750,
         250,
         middle + "ring 9, sector 18, vertex 351" + dot + "position (-1.000, 0.000, 0.000)" + dot +
             "normal (-1.000, 0.000, 0.000)" + dot + "texture (0.500, 0.500)"},
        {"faceted, left: the quad below the equator, its first corner; the face's normal",
         {},
         321,
         250,
         "left sphere" + dot + "ring 9, sector 30, vertex 1380" + dot +
             "face 354 (stack 9, sector 30), corner 1 of 4" + dot +
             "position (0.500, 0.000, 0.866)" + dot + "normal (0.571, -0.087, 0.816)" + dot +
             "texture (0.833, 0.500)"},
        {"right: seen from the eye's left, sector 24",
         {},
         1179,
         250,
         "right sphere" + dot + "ring 9, sector 24, vertex 357" + dot +
             "position (-0.500, 0.000, 0.866)" + dot + "normal (-0.500, 0.000, 0.866)" + dot +
             "texture (0.667, 0.500)"},
        {"inside out: the near half is culled, the inside of the far half shows",
         {0.0f, 0.0f, 4.0f, true},
         750,
         250,
         middle + "ring 9, sector 9, vertex 342" + dot + "position (0.000, 0.000, -1.000)" + dot +
             "normal (0.000, 0.000, 1.000)" + dot + "texture (0.250, 0.500)"},
        {"inside out in lines mode: nothing culled, the near half is nearest",
         {0.0f, 0.0f, 4.0f, true, false},
         750,
         250,
         middle + "ring 9, sector 27, vertex 360" + dot + "position (0.000, 0.000, 1.000)" + dot +
             "normal (0.000, 0.000, -1.000)" + dot + "texture (0.750, 0.500)"},
        {"1.5 away: the near plane cuts off the front, the back is culled: a hole",
         {0.0f, 0.0f, 1.5f},
         750,
         250,
         ""},
        {"1.5 away in lines mode: the back of the far half",
         {0.0f, 0.0f, 1.5f, false, false},
         750,
         250,
         middle + "ring 9, sector 9, vertex 342" + dot + "position (0.000, 0.000, -1.000)" + dot +
             "normal (0.000, 0.000, -1.000)" + dot + "texture (0.250, 0.500)"},
        {"the row behind the eye", {0.0f, 0.0f, -4.0f}, 750, 250, ""},
        {"2.2 away the sphere overflows the window: its last row meets it 29 degrees south",
         {0.0f, 0.0f, 2.2f},
         750,
         499,
         middle + "ring 12, sector 27, vertex 471" + dot + "position (0.000, -0.500, 0.866)" + dot +
             "normal (0.000, -0.500, 0.866)" + dot + "texture (0.750, 0.667)"},
        {"and the row below the window shows nothing", {0.0f, 0.0f, 2.2f}, 750, 500, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VertexReadout picked = pickAtPixel(c.view, c.x, c.y);
        EXPECT_EQ(readoutLine(picked), c.line);
        if (picked.sphere == kNoSphere) {
            continue;
        }
        // The vertex is one of the triangle's corners, and a smooth vertex's
        // number is its place on the grid.
        EXPECT_TRUE(picked.vertex == picked.corners[0] || picked.vertex == picked.corners[1] ||
                    picked.vertex == picked.corners[2]);
        if (!picked.place.faceted) {
            EXPECT_EQ(picked.vertex,
                      static_cast<std::uint32_t>(37 * picked.place.ring + picked.place.sector));
        }
    }
}

TEST(PickVertex, TellsTheTriangleAndItsCornersAsListed) {
    Sphere main(1.0f, 36, 18, true, 2);
    const VertexReadout picked = pickAtPixel({}, 750, 250);
    ASSERT_EQ(picked.sphere, kMiddleSphere);
    const std::size_t first = 3 * static_cast<std::size_t>(picked.triangle);
    ASSERT_LT(first + 2, main.getTriangleIndices().size());
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(picked.corners[c], main.getTriangleIndices()[first + c]);
    }
    // Vertex 360 is the corner of six triangles; the one met is one of them.
    EXPECT_EQ(picked.vertex, 360u);
}

// The triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) in the plane z = 0, which winds
// counter-clockwise seen from +z.
TEST(IntersectTriangle, WorkedExamples) {
    const Point3 a{0, 0, 0};
    const Point3 b{1, 0, 0};
    const Point3 c{0, 1, 0};
    const struct {
        const char* what;
        Ray ray;
        bool reversed;  // the triangle given as a, c, b
        bool hit;
        double t;
        bool frontFacing;
    } cases[] = {
        {"straight down from z = 1, half way along",
         {{0.25, 0.25, 1}, {0, 0, -2}},
         false,
         true,
         0.5,
         true},
        {"the same, wound the other way: met, but from behind",
         {{0.25, 0.25, 1}, {0, 0, -2}},
         true,
         true,
         0.5,
         false},
        {"from below: met from behind", {{0.25, 0.25, -1}, {0, 0, 1}}, false, true, 1.0, false},
        {"slanting: from (1, 1, 1) to (0.2, 0.2, 0)",
         {{1, 1, 1}, {-0.8, -0.8, -1}},
         false,
         true,
         1.0,
         true},
        {"past the long edge", {{0.75, 0.75, 1}, {0, 0, -1}}, false, false, 0, false},
        {"beside the short edge", {{-0.01, 0.5, 1}, {0, 0, -1}}, false, false, 0, false},
        {"on an edge", {{0.5, 0, 1}, {0, 0, -1}}, false, true, 1.0, true},
        {"on a corner", {{0, 1, 1}, {0, 0, -1}}, false, true, 1.0, true},
        {"the plane behind the origin: t < 0",
         {{0.25, 0.25, 1}, {0, 0, 1}},
         false,
         true,
         -1.0,
         false},
        {"parallel to the plane", {{0.25, 0.25, 1}, {1, 0, 0}}, false, false, 0, false},
        {"in the plane: edge-on", {{-1, 0.25, 0}, {1, 0, 0}}, false, false, 0, false},
        {"no direction", {{0.25, 0.25, 1}, {0, 0, 0}}, false, false, 0, false},
        {"not a number", {{0.25, 0.25, NAN}, {0, 0, -1}}, false, false, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const TriangleHit hit =
            k.reversed ? intersectTriangle(k.ray, a, c, b) : intersectTriangle(k.ray, a, b, c);
        EXPECT_EQ(hit.hit, k.hit);
        if (k.hit) {
            EXPECT_NEAR(hit.t, k.t, 1e-12);
            EXPECT_EQ(hit.frontFacing, k.frontFacing);
        }
    }
    const Point3 alongAB{2, 0, 0};
    EXPECT_FALSE(intersectTriangle({{0.5, 0, 1}, {0, 0, -1}}, a, b, alongAB).hit)
        << "a triangle without area";
}

// With the identity as model-view the ray runs from the near plane (z = -1)
// to the far one (z = -1000); the window's edges are 20 degrees above and
// below the middle, and three times tan 20 degrees to the sides.
TEST(RayThroughWindow, RunsFromTheNearToTheFarPlaneThroughThePosition) {
    const Matrix4 projection = windowProjection(1500, 500);
    const double tan20 = std::tan(20.0 * std::acos(-1.0) / 180.0);
    const struct {
        const char* what;
        double x, y;
        Point3 nearPoint;
    } cases[] = {
        {"the middle", 750, 250, {0, 0, -1}},
        {"the top edge's middle", 750, 0, {0, tan20, -1}},
        {"the bottom-left corner", 0, 500, {-3 * tan20, -tan20, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ray ray = rayThroughWindow(projection, identityMatrix(), 1500, 500, c.x, c.y);
        EXPECT_NEAR(ray.origin.x, c.nearPoint.x, 1e-5);
        EXPECT_NEAR(ray.origin.y, c.nearPoint.y, 1e-5);
        EXPECT_NEAR(ray.origin.z, -1.0, 1e-5);
        // The far point lies 1000 times as far along the same line of sight.
        EXPECT_NEAR(ray.origin.x + ray.direction.x, 1000 * c.nearPoint.x, 1e-2);
        EXPECT_NEAR(ray.origin.y + ray.direction.y, 1000 * c.nearPoint.y, 1e-2);
        EXPECT_NEAR(ray.origin.z + ray.direction.z, -1000.0, 1e-2);
    }
    // In a sphere's model space: the start view's middle sphere, 4 away.
    const Ray toMiddle =
        rayThroughWindow(projection, sphereModelView(0, 0, 4, 0), 1500, 500, 750, 250);
    EXPECT_NEAR(toMiddle.origin.z, 3.0, 1e-5);
    EXPECT_NEAR(toMiddle.origin.z + toMiddle.direction.z, -996.0, 1e-2);

    // A window without area gives a ray that meets nothing.
    const Ray none = rayThroughWindow(windowProjection(1500, 0), identityMatrix(), 1500, 0, 0, 0);
    EXPECT_EQ(none.direction.x, 0.0);
    EXPECT_EQ(none.direction.y, 0.0);
    EXPECT_EQ(none.direction.z, 0.0);
}

TEST(FacesEye, OnlyTrianglesWoundCounterClockwiseTowardTheEye) {
    // The eye at the origin, the triangle 4 in front of it in the plane z = -4.
    const Matrix4 modelView = translationMatrix(0, 0, -4);
    const Point3 a{0, 0, 0};
    const Point3 b{1, 0, 0};
    const Point3 c{0, 1, 0};
    EXPECT_TRUE(facesEye(modelView, a, b, c));
    EXPECT_FALSE(facesEye(modelView, a, c, b));
    // Turned half a turn about Y, the same triangle shows its back.
    EXPECT_FALSE(facesEye(multiply(modelView, rotationMatrix(180, 0, 1, 0)), a, b, c));
}

// Every vertex of a faceted mesh copies the grid point its place names: the
// smooth mesh's vertex (ring, sector) has the same position and texture
// coordinates, bit for bit, for the shapes of each kind of stack.
TEST(GridPlace, EveryFacetedCornerCopiesTheGridPointItNames) {
    const int shapes[][2] = {{36, 18}, {3, 2}, {5, 1}, {4, 3}};
    for (const auto& shape : shapes) {
        const int sectors = shape[0];
        const int stacks = shape[1];
        SCOPED_TRACE(std::to_string(sectors) + " x " + std::to_string(stacks));
        const Sphere faceted(1.0f, sectors, stacks, false, 3);
        const Sphere smooth(1.0f, sectors, stacks, true, 3);
        const std::uint32_t count = faceted.getVertexCount();
        ASSERT_GT(count, 0u);
        for (std::size_t k = 0; k < count; ++k) {
            const GridPlace place =
                gridPlaceOf(static_cast<std::uint32_t>(k), sectors, stacks, false);
            ASSERT_TRUE(place.faceted);
            ASSERT_GE(place.corner, 1);
            ASSERT_LE(place.corner, place.cornerCount);
            ASSERT_EQ(place.face,
                      static_cast<std::uint32_t>(place.faceStack * sectors + place.faceSector));
            const std::size_t grid =
                static_cast<std::size_t>(place.ring) * static_cast<std::size_t>(sectors + 1) +
                static_cast<std::size_t>(place.sector);
            ASSERT_LT(grid, smooth.getVertexCount()) << "vertex " << k;
            for (std::size_t axis = 0; axis < 3; ++axis) {
                ASSERT_EQ(faceted.getVertexCoords()[3 * k + axis],
                          smooth.getVertexCoords()[3 * grid + axis])
                    << "vertex " << k;
            }
            ASSERT_EQ(faceted.getTexCoords()[2 * k], smooth.getTexCoords()[2 * grid]);
            ASSERT_EQ(faceted.getTexCoords()[2 * k + 1], smooth.getTexCoords()[2 * grid + 1]);
        }
    }
}

TEST(GridPlace, WorkedExamplesOfThe36By18Meshes) {
    const struct {
        std::uint32_t vertex;
        bool smooth;
        int ring, sector;
        std::uint32_t face;
        int corner, cornerCount;
    } cases[] = {
        {0, true, 0, 0, 0, 0, 0},        {36, true, 0, 36, 0, 0, 0},  // the seam's copy
        {37, true, 1, 0, 0, 0, 0},       {702, true, 18, 36, 0, 0, 0},
        {0, false, 0, 0, 0, 1, 3},       {2, false, 1, 1, 0, 3, 3},     // stack 0: P1, P2, P4
        {107, false, 1, 36, 35, 3, 3},   {108, false, 1, 0, 36, 1, 4},  // stack 1 begins
        {111, false, 2, 1, 36, 4, 4},    {2411, false, 17, 36, 611, 4, 4},
        {2412, false, 17, 0, 612, 1, 3},  // the last stack: P1, P2, P3
        {2414, false, 17, 1, 612, 3, 3}, {2519, false, 17, 36, 647, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.smooth ? "smooth vertex " : "faceted vertex ") + std::to_string(c.vertex));
        const GridPlace place = gridPlaceOf(c.vertex, 36, 18, c.smooth);
        EXPECT_EQ(place.ring, c.ring);
        EXPECT_EQ(place.sector, c.sector);
        EXPECT_EQ(place.faceted, !c.smooth);
        EXPECT_EQ(place.face, c.face);
        EXPECT_EQ(place.corner, c.corner);
        EXPECT_EQ(place.cornerCount, c.cornerCount);
    }
}

TEST(ReadoutLine, ThreeDecimalsAndNoSignOnAZero) {
    VertexReadout readout;
    EXPECT_EQ(readoutLine(readout), "") << "nothing under the pointer";
    readout.sphere = kRightSphere;
    readout.vertex = 5;
    readout.place.sector = 5;
    readout.position = {-0.0004f, 0.0006f, -1.25f};
    readout.normal = {-4.37114e-08f, 1.0f, -0.0f};
    readout.texCoord = {0.1389f, 0.0f};
    EXPECT_EQ(readoutLine(readout),
              "right sphere \xC2\xB7 ring 0, sector 5, vertex 5 \xC2\xB7 position (0.000, 0.001, "
              "-1.250) \xC2\xB7 normal (0.000, 1.000, 0.000) \xC2\xB7 texture (0.139, 0.000)");
}

}  // namespace
