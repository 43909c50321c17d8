#include "Sphere.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <utility>

#include "GlHeaders.h"

// In the order of docs/how-it-works.md: the tables of ring and sector values,
// the smooth vertices ring by ring, their triangles and segments, the faceted
// faces, the face normal, turning inside out, drawing and the report.

namespace {

struct Point {
    float x, y, z;
};

// Whether the parameters describe a mesh, decided before any list grows: a
// radius that is a positive normal float (else the positions or normals would
// not be finite, or the triangles would wind inward), at least one sector and
// one stack, and no more vertices than the lists can hold.
bool describesAMesh(float radius, int sectorCount, int stackCount, bool smooth) {
    if (!(radius >= FLT_MIN && radius <= FLT_MAX) || sectorCount <= 0 || stackCount <= 0) {
        return false;
    }
    return Sphere::vertexCountFor(sectorCount, stackCount, smooth) <= Sphere::kMaxVertexCount;
}

// Ring i lies at the stack angle pi/2 - i pi/T, sector j at the sector angle
// j 2pi/S. The vertices of a ring share their distance from the axis, their
// height and t; those of a sector their cosine, sine and s. So a mesh takes
// one cosine and sine per ring and per sector, not one per vertex.
struct Ring {
    float xy;  // r cos(stack angle): the distance from the axis
    float z;   // r sin(stack angle)
    float t;   // i / T
};

struct Sector {
    float cosine;  // cos(sector angle)
    float sine;    // sin(sector angle)
    float s;       // j / S
};

std::vector<Ring> ringsOf(float radius, int stackCount) {
    const float pi = std::acos(-1.0f);
    const float stackStep = pi / static_cast<float>(stackCount);
    std::vector<Ring> rings(static_cast<std::size_t>(stackCount) + 1);
    for (int i = 0; i <= stackCount; ++i) {
        // From the angle of ring i each time, so that rounding does not pile up.
        const float stackAngle = pi * 0.5f - static_cast<float>(i) * stackStep;
        rings[i] = {std::cos(stackAngle) * radius, std::sin(stackAngle) * radius,
                    static_cast<float>(i) / static_cast<float>(stackCount)};
    }
    return rings;
}

std::vector<Sector> sectorsOf(int sectorCount) {
    const float pi = std::acos(-1.0f);
    const float sectorStep = (pi + pi) / static_cast<float>(sectorCount);
    std::vector<Sector> sectors(static_cast<std::size_t>(sectorCount) + 1);
    for (int j = 0; j <= sectorCount; ++j) {
        const float sectorAngle = static_cast<float>(j) * sectorStep;
        sectors[j] = {std::cos(sectorAngle), std::sin(sectorAngle),
                      static_cast<float>(j) / static_cast<float>(sectorCount)};
    }
    return sectors;
}

// The grid point where a ring meets a sector, Z up.
Point gridPoint(const Ring& ring, const Sector& sector) {
    return {sector.cosine * ring.xy, sector.sine * ring.xy, ring.z};
}

// A row of a turn's matrix times (x, y, z), the products with the zero
// entries included: they decide the sign of a zero.
float row(Point p, float a, float b, float c) {
    return a * p.x + b * p.y + c * p.z;
}

// Runs make(turned) with the turn from Z up to the up axis, chosen once for
// all the vertices that make's loops turn.
template <typename Make>
void withTurnTo(int upAxis, Make&& make) {
    switch (upAxis) {
        case 1:  // a quarter turn about Y: the +Z pole to +X
            make([](Point p) { return Point{row(p, 0, 0, 1), row(p, 0, 1, 0), row(p, -1, 0, 0)}; });
            break;
        case 3:  // no turn
            make([](Point p) { return p; });
            break;
        default:  // a quarter turn about X: the +Z pole to +Y
            make([](Point p) { return Point{row(p, 1, 0, 0), row(p, 0, 0, 1), row(p, 0, -1, 0)}; });
            break;
    }
}

// Every list is written front to back through pointers that move past what
// they write. A vertex goes to the three attribute lists and, with the same
// values, to its packed entry (position, normal, s, t).
struct VertexWriter {
    float* position;
    float* normal;
    float* texCoord;
    float* packed;

    void put(Point p, Point n, float s, float t) {
        position[0] = packed[0] = p.x;
        position[1] = packed[1] = p.y;
        position[2] = packed[2] = p.z;
        normal[0] = packed[3] = n.x;
        normal[1] = packed[4] = n.y;
        normal[2] = packed[5] = n.z;
        texCoord[0] = packed[6] = s;
        texCoord[1] = packed[7] = t;
        position += 3;
        normal += 3;
        texCoord += 2;
        packed += kPackedFloats;
    }
};

// Vertex numbers fit 32 bits: the size of the mesh was checked.
void putTriangle(std::uint32_t*& at, std::size_t a, std::size_t b, std::size_t c) {
    at[0] = static_cast<std::uint32_t>(a);
    at[1] = static_cast<std::uint32_t>(b);
    at[2] = static_cast<std::uint32_t>(c);
    at += 3;
}

void putSegment(std::uint32_t*& at, std::size_t a, std::size_t b) {
    at[0] = static_cast<std::uint32_t>(a);
    at[1] = static_cast<std::uint32_t>(b);
    at += 2;
}

inline Point unitNormal(Point p, Point q, Point r);  // below, with faceNormal

}  // namespace

Sphere::Sphere(float radius, int sectorCount, int stackCount, bool smoothShading, int upAxis)
    : radius(radius),
      sectorCount(sectorCount),
      stackCount(stackCount),
      smoothShading(smoothShading),
      upAxis(upAxis),
      packedStride(kPackedStride) {
    if (smoothShading) {
        generateSmooth();
    } else {
        generateFaceted();
    }
}

// Empty lists, their storage released. Generation writes the packed list in
// the same pass as the others, so all six go together.
void Sphere::clearMesh() {
    std::vector<float>().swap(vertexCoords);
    std::vector<float>().swap(normalCoords);
    std::vector<float>().swap(texCoords);
    std::vector<std::uint32_t>().swap(triangleIndices);
    std::vector<std::uint32_t>().swap(edgeIndices);
    std::vector<float>().swap(packedVertices);
}

// Every list at its final size, before any value is written.
void Sphere::sizeMesh(std::size_t vertices, std::size_t triangles, std::size_t segments) {
    vertexCoords.resize(3 * vertices);
    normalCoords.resize(3 * vertices);
    texCoords.resize(2 * vertices);
    packedVertices.resize(kPackedFloats * vertices);
    triangleIndices.resize(3 * triangles);
    edgeIndices.resize(2 * segments);
}

void Sphere::generateSmooth() {
    smoothShading = true;
    clearMesh();
    if (!describesAMesh(radius, sectorCount, stackCount, true)) {
        return;
    }
    const std::vector<Ring> ringTable = ringsOf(radius, stackCount);
    const std::vector<Sector> sectorTable = sectorsOf(sectorCount);
    const auto sectors = static_cast<std::size_t>(sectorCount);
    const auto stacks = static_cast<std::size_t>(stackCount);
    const std::size_t ringSize = sectors + 1;
    // Two triangles per sector in every stack but the two by the poles, which
    // keep one; a meridian segment per sector in every stack, and a ring
    // segment per sector on every ring between the poles.
    sizeMesh(ringSize * (stacks + 1), 2 * sectors * (stacks - 1), sectors * (2 * stacks - 1));

    // Vertex (i, j) is number i (S + 1) + j, ring by ring from the +Z pole; the
    // last of each ring repeats the first with s = 1. The normal, the position
    // times the reciprocal of the radius, has the same bits scaled after the
    // turn as before it: the turn only moves and negates coordinates.
    const float inverseRadius = 1.0f / radius;
    VertexWriter out{vertexCoords.data(), normalCoords.data(), texCoords.data(),
                     packedVertices.data()};
    withTurnTo(upAxis, [&](auto turned) {
        for (const Ring ring : ringTable) {
            for (const Sector& sector : sectorTable) {
                const Point p = turned(gridPoint(ring, sector));
                out.put(p, {p.x * inverseRadius, p.y * inverseRadius, p.z * inverseRadius},
                        sector.s, ring.t);
            }
        }
    });

    // k1 is vertex (i, j) on the upper ring of stack i, k2 the one below it.
    // Their cell makes two triangles, counter-clockwise seen from outside, but
    // by a pole only the one off the pole ring; its segments are the meridian
    // piece (k1, k2) and, below ring 0, the ring piece (k1, k1 + 1).
    std::uint32_t* triangle = triangleIndices.data();
    std::uint32_t* segment = edgeIndices.data();
    for (std::size_t i = 0; i < stacks; ++i) {
        const bool belowNorthPole = i != 0;
        const bool aboveSouthPole = i != stacks - 1;
        std::size_t k1 = i * ringSize;
        std::size_t k2 = k1 + ringSize;
        for (std::size_t j = 0; j < sectors; ++j, ++k1, ++k2) {
            if (belowNorthPole) {
                putTriangle(triangle, k1, k2, k1 + 1);
            }
            if (aboveSouthPole) {
                putTriangle(triangle, k1 + 1, k2, k2 + 1);
            }
            putSegment(segment, k1, k2);
            if (belowNorthPole) {
                putSegment(segment, k1, k1 + 1);
            }
        }
    }
}

void Sphere::generateFaceted() {
    smoothShading = false;
    clearMesh();
    if (!describesAMesh(radius, sectorCount, stackCount, false)) {
        return;
    }
    const std::vector<Ring> ringTable = ringsOf(radius, stackCount);
    const std::vector<Sector> sectorTable = sectorsOf(sectorCount);
    const auto sectors = static_cast<std::size_t>(sectorCount);
    const auto stacks = static_cast<std::size_t>(stackCount);
    // A face by a pole has 3 corners and a triangle, a quad 4 and two; each has
    // two segments but in the first stack, which a single stack counts as.
    if (stacks == 1) {
        sizeMesh(3 * sectors, sectors, sectors);
    } else {
        sizeMesh(2 * sectors * (2 * stacks - 1), 2 * sectors * (stacks - 1),
                 sectors * (2 * stacks - 1));
    }

    // Each face has its own copies of its corners, all with the face's normal,
    // and k numbers its first corner. P1, P3 lie on the upper ring of stack i,
    // P2, P4 below them. The first stack's faces are the triangles P1, P2, P4
    // (its upper ring is the pole), the last stack's P1, P2, P3; between them
    // quads, planar, so that the normal of P1, P2, P3 serves all four corners.
    // Segment (k, k + 1) is the meridian piece P1-P2, (k, k + 2) the ring
    // piece P1-P3, which the first stack lacks.
    VertexWriter out{vertexCoords.data(), normalCoords.data(), texCoords.data(),
                     packedVertices.data()};
    std::uint32_t* triangle = triangleIndices.data();
    std::uint32_t* segment = edgeIndices.data();
    withTurnTo(upAxis, [&](auto turned) {
        std::size_t k = 0;
        for (std::size_t i = 0; i < stacks; ++i) {
            const bool firstStack = i == 0;  // tested first: a single stack is a first one
            const bool quads = !firstStack && i != stacks - 1;
            const Ring upper = ringTable[i];
            const Ring lower = ringTable[i + 1];
            // Each face's left corners are the right corners of the face before.
            Point p1 = gridPoint(upper, sectorTable[0]);
            Point p2 = gridPoint(lower, sectorTable[0]);
            Point turned1 = turned(p1);
            Point turned2 = turned(p2);
            for (std::size_t j = 0; j < sectors; ++j) {
                const float leftS = sectorTable[j].s;
                const Sector right = sectorTable[j + 1];
                const Point p3 = gridPoint(upper, right);
                const Point p4 = gridPoint(lower, right);
                // The normal first: it takes longest, and the turns overlap it.
                const Point n = turned(unitNormal(p1, p2, firstStack ? p4 : p3));
                const Point turned3 = turned(p3);
                const Point turned4 = turned(p4);
                out.put(turned1, n, leftS, upper.t);
                out.put(turned2, n, leftS, lower.t);
                if (firstStack) {
                    out.put(turned4, n, right.s, lower.t);
                } else {
                    out.put(turned3, n, right.s, upper.t);
                }
                putTriangle(triangle, k, k + 1, k + 2);
                putSegment(segment, k, k + 1);
                if (!firstStack) {
                    putSegment(segment, k, k + 2);
                }
                if (quads) {
                    out.put(turned4, n, right.s, lower.t);
                    putTriangle(triangle, k + 2, k + 1, k + 3);
                }
                k += quads ? 4 : 3;
                p1 = p3;
                p2 = p4;
                turned1 = turned3;
                turned2 = turned4;
            }
        }
    });
}

namespace {

// (Q - P) x (R - P): it points to where P, Q, R are seen counter-clockwise.
Point crossProduct(Point p, Point q, Point r) {
    const Point e1{q.x - p.x, q.y - p.y, q.z - p.z};
    const Point e2{r.x - p.x, r.y - p.y, r.z - p.z};
    return {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
}

// n times the reciprocal of its length, or (0, 0, 0) when that length is at
// most 1e-6 or not a number.
Point unitLength(Point n) {
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 0.000001f) {
        const float lengthInv = 1.0f / length;
        return {n.x * lengthInv, n.y * lengthInv, n.z * lengthInv};
    }
    return {0.0f, 0.0f, 0.0f};
}

// Finite corners far from the origin (a sphere of radius 3e38) overflow the
// edges or the cross product; scaled by a power of two into (-1, 1), which
// turns no direction, they do not. Corners that are not finite have no normal.
Point normalOfFarCorners(Point p, Point q, Point r) {
    const float farthest =
        std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z), std::fabs(q.x), std::fabs(q.y),
                  std::fabs(q.z), std::fabs(r.x), std::fabs(r.y), std::fabs(r.z)});
    if (!(farthest <= FLT_MAX)) {
        return {0.0f, 0.0f, 0.0f};
    }
    int exponent = 0;
    std::frexp(farthest, &exponent);
    auto scaled = [exponent](Point a) {
        return Point{std::ldexp(a.x, -exponent), std::ldexp(a.y, -exponent),
                     std::ldexp(a.z, -exponent)};
    };
    return unitLength(crossProduct(scaled(p), scaled(q), scaled(r)));
}

// The unit normal of the triangle P, Q, R, or (0, 0, 0) for a degenerate one.
inline Point unitNormal(Point p, Point q, Point r) {
    const Point n = crossProduct(p, q, r);
    if (std::isfinite(n.x * n.x + n.y * n.y + n.z * n.z)) {
        return unitLength(n);
    }
    return normalOfFarCorners(p, q, r);
}

}  // namespace

std::vector<float> Sphere::faceNormal(float x1, float y1, float z1, float x2, float y2, float z2,
                                      float x3, float y3, float z3) {
    const Point normal = unitNormal({x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3});
    return {normal.x, normal.y, normal.z};
}

// The normal of packed entry k is its floats 3 to 5.
void Sphere::reverseNormals() {
    for (std::size_t k = 0; 3 * k < normalCoords.size(); ++k) {
        for (std::size_t c = 0; c < 3; ++c) {
            normalCoords[3 * k + c] *= -1.0f;
            packedVertices[kPackedFloats * k + 3 + c] = normalCoords[3 * k + c];
        }
    }
    for (std::size_t i = 0; i < triangleIndices.size(); i += 3) {
        std::swap(triangleIndices[i], triangleIndices[i + 2]);
    }
}

#if !defined(__EMSCRIPTEN__)
// The browser has no fixed pipeline: there spheremodern draws from GL buffers.
void Sphere::drawFilled() const {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    // An empty mesh has no storage to offset into; its draw reads nothing.
    const auto* packed = reinterpret_cast<const char*>(packedVertices.data());
    auto attribute = [packed](std::size_t offset) {
        return packed != nullptr ? packed + offset : packed;
    };
    glVertexPointer(3, GL_FLOAT, packedStride, attribute(kPackedPositionOffset));
    glNormalPointer(GL_FLOAT, packedStride, attribute(kPackedNormalOffset));
    glTexCoordPointer(2, GL_FLOAT, packedStride, attribute(kPackedTexCoordOffset));

    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangleIndices.size()), GL_UNSIGNED_INT,
                   triangleIndices.data());

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void Sphere::drawFilledWithEdges(const float* lineColor) const {
    // Push the surface back a little so the segments on it are not hidden.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    drawFilled();
    glDisable(GL_POLYGON_OFFSET_FILL);

    glColor4fv(lineColor);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, lineColor);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertexCoords.data());
    glDrawElements(GL_LINES, static_cast<GLsizei>(edgeIndices.size()), GL_UNSIGNED_INT,
                   edgeIndices.data());
    glDisableClientState(GL_VERTEX_ARRAY);

    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}
#endif

void Sphere::printReport(std::ostream& out) const {
    out << "===== Sphere =====\n"
        << "        Radius: " << radius << "\n"
        << "  Sector Count: " << sectorCount << "\n"
        << "   Stack Count: " << stackCount << "\n"
        << "Smooth Shading: " << (smoothShading ? "true" : "false") << "\n"
        << "       Up Axis: " << getUpAxisName() << "\n"
        << "Triangle Count: " << getTriangleCount() << "\n"
        << "   Index Count: " << getIndexCount() << "\n"
        << "  Vertex Count: " << getVertexCount() << "\n"
        << "  Normal Count: " << getNormalCount() << "\n"
        << "TexCoord Count: " << getTexCoordCount() << std::endl;
}
