/*
 * Builds the expected mesh for each size, shading and axis and compares it with the sphere's six
 * lists. gridPoint supplies the corners, smoothReference or facetedReference appends vertices and
 * indices with Z up, and turnAndPack then turns the result and fills the packed list, so it has to
 * run last and once per mesh. Since floats are compared by their bits, the grouping of each float
 * expression here is part of the expectation: an algebraically equal rewrite may round differently
 * and fail the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MeshTestSupport.h"
#include "Sphere.h"

// Every list of a generated sphere, bit for bit, against a mesh built here the
// plainest way: one value appended at a time, the grid point recomputed for
// every corner, the face normal worked out here rather than by faceNormal, the
// turn done as a full matrix product. A faster generator must give exactly
// these numbers.

namespace {

// A vertex takes three floats in vertices, three in normals, two in tex and eight in packed.
// Indices count vertices, not floats: three make a triangle, two an edge segment.
struct MeshLists {
    std::vector<float> vertices, normals, tex, packed;
    std::vector<std::uint32_t> triangles, edges;
};

struct GridPoint {
    float x, y, z, s, t;
};

// Grid point (i, j), Z up, in single precision with the angle taken afresh.
GridPoint gridPoint(float radius, int sectors, int stacks, int i, int j) {
    const float pi = std::acos(-1.0f);
    // i = 0 is the north pole at a quarter turn up and i = stacks the south pole; with 4 stacks, i
    // = 2 lies on the equator. The step is divided out first and then multiplied by i, which fixes
    // the rounding.
    const float stackAngle = pi * 0.5f - static_cast<float>(i) * (pi / static_cast<float>(stacks));
    const float sectorAngle = static_cast<float>(j) * ((pi + pi) / static_cast<float>(sectors));
    // The cosine of the rounded quarter turn is not exactly zero, so pole points keep a tiny x and
    // y. Setting them to zero would break the bitwise match.
    const float xy = std::cos(stackAngle) * radius;
    return {std::cos(sectorAngle) * xy, std::sin(sectorAngle) * xy, std::sin(stackAngle) * radius,
            static_cast<float>(j) / static_cast<float>(sectors),
            static_cast<float>(i) / static_cast<float>(stacks)};
}

void appendVertex(MeshLists& mesh, const GridPoint& p, Vec3 normal) {
    mesh.vertices.push_back(p.x);
    mesh.vertices.push_back(p.y);
    mesh.vertices.push_back(p.z);
    mesh.normals.push_back(normal.x);
    mesh.normals.push_back(normal.y);
    mesh.normals.push_back(normal.z);
    mesh.tex.push_back(p.s);
    mesh.tex.push_back(p.t);
}

MeshLists smoothReference(float radius, int sectors, int stacks) {
    MeshLists mesh;
    // Multiplying by the reciprocal can differ in the last bit from dividing by the radius, which
    // shows at radii such as 0.7.
    const float inverseRadius = 1.0f / radius;
    for (int i = 0; i <= stacks; ++i) {
        // Runs to sectors inclusive: the last column repeats the position of the first, up to
        // rounding, but has s = 1 instead of 0, so the texture closes at the seam. 4 sectors and 2
        // stacks make 5 x 3 = 15 vertices.
        for (int j = 0; j <= sectors; ++j) {
            const GridPoint p = gridPoint(radius, sectors, stacks, i, j);
            appendVertex(mesh, p, {p.x * inverseRadius, p.y * inverseRadius, p.z * inverseRadius});
        }
    }
    const auto vertex = [sectors](int i, int j) {
        return static_cast<std::uint32_t>(i * (sectors + 1) + j);
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < sectors; ++j) {
            const std::uint32_t upper = vertex(i, j);
            const std::uint32_t lower = vertex(i + 1, j);
            // In the top stack upper and upper + 1 both sit on the pole, so this triangle would
            // have no area. The bottom stack drops the other one for the same reason, and a single
            // stack therefore has no triangles.
            if (i != 0) {
                mesh.triangles.insert(mesh.triangles.end(), {upper, lower, upper + 1});
            }
            if (i != stacks - 1) {
                mesh.triangles.insert(mesh.triangles.end(), {upper + 1, lower, lower + 1});
            }
            mesh.edges.insert(mesh.edges.end(), {upper, lower});
            // Ring segments follow the upper border of a stack; the one at the pole would have no
            // length.
            if (i != 0) {
                mesh.edges.insert(mesh.edges.end(), {upper, upper + 1});
            }
        }
    }
    return mesh;
}

Vec3 unitNormal(const GridPoint& p, const GridPoint& q, const GridPoint& r) {
    const Vec3 n =
        cross(Vec3{q.x - p.x, q.y - p.y, q.z - p.z}, Vec3{r.x - p.x, r.y - p.y, r.z - p.z});
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Written as a negated greater-than so that a NaN length also ends in the zero normal. The
    // limit is absolute, so small enough faces get a zero normal whatever their shape.
    if (!(length > 0.000001f)) {
        return {0.0f, 0.0f, 0.0f};
    }
    const float inverse = 1.0f / length;
    return {n.x * inverse, n.y * inverse, n.z * inverse};
}

MeshLists facetedReference(float radius, int sectors, int stacks) {
    MeshLists mesh;
    // Index of the first vertex of the face being built. Faces share no vertices, since each
    // corner carries its own face's normal.
    std::uint32_t k = 0;
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < sectors; ++j) {
            const GridPoint p1 = gridPoint(radius, sectors, stacks, i, j);
            const GridPoint p2 = gridPoint(radius, sectors, stacks, i + 1, j);
            const GridPoint p3 = gridPoint(radius, sectors, stacks, i, j + 1);
            const GridPoint p4 = gridPoint(radius, sectors, stacks, i + 1, j + 1);
            // Here p1 and p3 meet at the pole, so p3 is dropped. A single stack is first and last
            // at once and must land in this branch: it yields one segment per sector, where the
            // last-stack branch would yield two.
            if (i == 0) {
                const Vec3 n = unitNormal(p1, p2, p4);
                for (const GridPoint* p : {&p1, &p2, &p4}) {
                    appendVertex(mesh, *p, n);
                }
                mesh.triangles.insert(mesh.triangles.end(), {k, k + 1, k + 2});
                mesh.edges.insert(mesh.edges.end(), {k, k + 1});
                k += 3;
            } else if (i == stacks - 1) {
                // Here p2 and p4 meet at the south pole, so p4 is dropped; the segments are the
                // meridian p1-p2 and the ring piece p1-p3.
                const Vec3 n = unitNormal(p1, p2, p3);
                for (const GridPoint* p : {&p1, &p2, &p3}) {
                    appendVertex(mesh, *p, n);
                }
                mesh.triangles.insert(mesh.triangles.end(), {k, k + 1, k + 2});
                mesh.edges.insert(mesh.edges.end(), {k, k + 1, k, k + 2});
                k += 3;
            } else {
                // Three corners decide the normal of all four. The two triangles share the
                // diagonal p2-p3 and run the same way round.
                const Vec3 n = unitNormal(p1, p2, p3);
                for (const GridPoint* p : {&p1, &p2, &p3, &p4}) {
                    appendVertex(mesh, *p, n);
                }
                mesh.triangles.insert(mesh.triangles.end(), {k, k + 1, k + 2, k + 2, k + 1, k + 3});
                mesh.edges.insert(mesh.edges.end(), {k, k + 1, k, k + 2});
                k += 4;
            }
        }
    }
    return mesh;
}

// Turn every position and normal from Z up to the up axis (the zero products
// decide the sign of zeros), then interleave the packed list.
void turnAndPack(MeshLists& mesh, int upAxis) {
    // Z up must skip the product altogether: even an identity matrix could turn -0.0 into 0.0 by
    // adding a zero.
    if (upAxis != 3) {
        // toX takes the pole (0, 0, 1) to (1, 0, 0) and toY takes it to (0, 1, 0). Both are pure
        // rotations, so the winding of the triangles stays valid.
        const float toX[3][3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
        const float toY[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
        const float(&m)[3][3] = upAxis == 1 ? toX : toY;
        for (std::vector<float>* list : {&mesh.vertices, &mesh.normals}) {
            for (std::size_t e = 0; e < list->size(); e += 3) {
                // The triple is overwritten in place, so all three rows must read this copy.
                const float old[3] = {(*list)[e], (*list)[e + 1], (*list)[e + 2]};
                for (int row = 0; row < 3; ++row) {
                    (*list)[e + row] = m[row][0] * old[0] + m[row][1] * old[1] + m[row][2] * old[2];
                }
            }
        }
    }
    for (std::size_t k = 0; 3 * k < mesh.vertices.size(); ++k) {
        for (int c = 0; c < 3; ++c) {
            mesh.packed.push_back(mesh.vertices[3 * k + c]);
        }
        for (int c = 0; c < 3; ++c) {
            mesh.packed.push_back(mesh.normals[3 * k + c]);
        }
        mesh.packed.push_back(mesh.tex[2 * k]);
        mesh.packed.push_back(mesh.tex[2 * k + 1]);
    }
}

// These overloads let expectSameList tell 0.0 from -0.0 in float lists while comparing indices by
// value.
bool same(float a, float b) {
    return sameBits(a, b);
}
bool same(std::uint32_t a, std::uint32_t b) {
    return a == b;
}

// Names the list and its first differing element, not a million of them.
template <typename T>
void expectSameList(const char* name, const std::vector<T>& actual,
                    const std::vector<T>& expected) {
    EXPECT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t e = 0; e < actual.size() && e < expected.size(); ++e) {
        if (!same(actual[e], expected[e])) {
            ADD_FAILURE() << name << " differs first at element " << e << ": " << actual[e]
                          << " instead of " << expected[e];
            return;
        }
    }
}

struct ReferenceCase {
    float radius;
    int sectors;
    int stacks;
};

// One and two stacks, odd counts, a flat wide band, the viewer's spheres and
// a large one; radii other than 1 so that normals differ from positions.
const ReferenceCase kReferenceCases[] = {
    {1.0f, 1, 1},   {0.7f, 5, 1},   {2.5f, 3, 2},   {1.0f, 4, 2},    {0.4f, 7, 5},     {1.0f, 8, 4},
    {10.0f, 64, 3}, {1.0f, 36, 18}, {1.3f, 37, 19}, {0.9f, 100, 50}, {1.0f, 512, 256},
};

TEST(SphereReference, EveryListMatchesAPlainBuildBitForBit) {
    for (const ReferenceCase& c : kReferenceCases) {
        for (bool smooth : {true, false}) {
            for (int upAxis : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message()
                             << c.radius << " " << c.sectors << "x" << c.stacks
                             << (smooth ? " smooth" : " faceted") << " up " << upAxis);
                const Sphere sphere(c.radius, c.sectors, c.stacks, smooth, upAxis);
                // Built afresh for each axis, because turnAndPack alters the lists in place and
                // appends to packed.
                MeshLists expected = smooth ? smoothReference(c.radius, c.sectors, c.stacks)
                                            : facetedReference(c.radius, c.sectors, c.stacks);
                turnAndPack(expected, upAxis);
                expectSameList("vertexCoords", sphere.getVertexCoords(), expected.vertices);
                expectSameList("normalCoords", sphere.getNormalCoords(), expected.normals);
                expectSameList("texCoords", sphere.getTexCoords(), expected.tex);
                expectSameList("packedVertices", sphere.getPackedVertices(), expected.packed);
                expectSameList("triangleIndices", sphere.getTriangleIndices(), expected.triangles);
                expectSameList("edgeIndices", sphere.getEdgeIndices(), expected.edges);
            }
        }
    }
}

}  // namespace
