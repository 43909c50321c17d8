#pragma once

// Which vertex of spheremodern's meshes lies under a point of its window, and
// what the lists hold there.
//
// Does: the line of sight through a window position, made with the inverse of
// the very projection and model-view that a sphere is drawn with; where it
// meets a triangle; the triangle of a mesh that the picture shows there (the
// nearest between the near and the far plane, only those that face the eye
// when back faces are culled); of that triangle's corners the vertex nearest
// the point met; where that vertex sits on the grid of rings and sectors; and
// one line of text naming it. Does not: touch GL or freeglut, draw, or keep
// any state. Arithmetic in double, from the float matrices and lists as they
// are drawn.

#include <array>
#include <cstdint>
#include <string>

#include "Matrices.h"
#include "Sphere.h"

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The line of sight through one window position, in a sphere's model space:
// origin + t * direction lies on the near plane at t = 0 and on the far plane
// at t = 1, so that a smaller t is nearer the eye, as the depth test has it.
struct Ray {
    Point3 origin;
    Point3 direction;
};

// Window positions are in pixels from the top-left corner, y growing
// downward, as freeglut reports the pointer: pixel (x, y) covers x to x + 1
// and its centre is (x + 0.5, y + 0.5).
Ray rayThroughWindow(const Matrix4& projection, const Matrix4& modelView, int windowWidth,
                     int windowHeight, double x, double y);

struct TriangleHit {
    bool hit = false;
    double t = 0.0;            // where along the ray's line, at any t
    bool frontFacing = false;  // its corners wind counter-clockwise as seen from the eye
};

// Where the ray's line meets the triangle a, b, c; its edges and corners
// count. A triangle without area, or one seen exactly edge-on, is never met.
TriangleHit intersectTriangle(const Ray& ray, const Point3& a, const Point3& b, const Point3& c);

struct MeshHit {
    bool hit = false;
    std::uint32_t triangle = 0;  // its corners are indices 3 * triangle to 3 * triangle + 2
    double t = 0.0;
    Point3 point;              // where the ray meets it
    std::uint32_t vertex = 0;  // the corner nearest that point
};

// The mesh's triangle that the ray meets first between the near and the far
// plane; with cullBackFaces only those facing the eye count, as the filled
// picture culls the others. Of equally near triangles (an edge) and equally
// near corners, the first listed wins.
MeshHit pickInMesh(const Ray& ray, const Sphere& mesh, bool cullBackFaces);

// True when the triangle a, b, c, drawn with this model-view, winds
// counter-clockwise as the eye sees it: the filled picture draws it.
bool facesEye(const Matrix4& modelView, const Point3& a, const Point3& b, const Point3& c);

// Where a vertex sits on its mesh's grid. Smooth: vertex k is ring
// k / (S + 1), sector k mod (S + 1). Faceted: every face (stack i, sector j:
// face i * S + j) lists its own copies of its corners, three in the first
// and last stacks, four elsewhere; corner c of a face is its c-th copy.
struct GridPlace {
    int ring = 0;
    int sector = 0;
    bool faceted = false;
    // Faceted only:
    std::uint32_t face = 0;
    int faceStack = 0;
    int faceSector = 0;
    int corner = 0;  // 1 to cornerCount
    int cornerCount = 0;
};

// For a vertex number below the mesh's vertex count and counts of at least 1.
GridPlace gridPlaceOf(std::uint32_t vertex, int sectorCount, int stackCount, bool smoothShading);

// The spheres from left to right, and what picking calls them.
inline constexpr int kLeftSphere = 0;
inline constexpr int kMiddleSphere = 1;
inline constexpr int kRightSphere = 2;
inline constexpr int kNoSphere = -1;
// "left sphere", "middle sphere", "right sphere"; "" for any other number.
const char* sphereName(int sphere);

// The vertex under the pointer, as the lists hold it.
struct VertexReadout {
    int sphere = kNoSphere;  // kNoSphere: nothing under the pointer
    std::uint32_t triangle = 0;
    std::array<std::uint32_t, 3> corners{};  // the triangle's vertex numbers, as listed
    std::uint32_t vertex = 0;
    GridPlace place;
    std::array<float, 3> position{};
    std::array<float, 3> normal{};
    std::array<float, 2> texCoord{};
};

// "middle sphere · ring 9, sector 27, vertex 360 · position (0.000, 0.000,
// 1.000) · normal (0.000, 0.000, 1.000) · texture (0.750, 0.500)" on one
// line; a faceted vertex adds " · face 315 (stack 8, sector 27), corner 2 of
// 4" after its number. Three decimals, a value that rounds to zero shown
// without a sign. "" for nothing under the pointer.
std::string readoutLine(const VertexReadout& readout);

// What the picture shows, for picking: the window, the view, and the meshes
// as drawn.
struct PickScene {
    int windowWidth = 0;
    int windowHeight = 0;
    Matrix4 projection = identityMatrix();
    float orbitAngleX = 0.0f;
    float orbitAngleY = 0.0f;
    float viewDistance = 0.0f;
    const Sphere* facetedMesh = nullptr;  // the left sphere's
    const Sphere* mainMesh = nullptr;     // the middle and the right sphere's
    bool cullBackFaces = true;            // filled mode
};

// The model-view that the sphere of that number is drawn with.
Matrix4 modelViewOf(const PickScene& scene, int sphere);

// The vertex nearest the pointer on the triangle that the picture shows at
// window position (x, y), over all three spheres; nothing outside the window.
VertexReadout pickVertex(const PickScene& scene, double x, double y);
