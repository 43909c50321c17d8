#include "Picking.h"

#include <cmath>
#include <cstddef>
#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

#include "SceneConstants.h"

namespace {

Point3 operator-(const Point3& p, const Point3& q) {
    return {p.x - q.x, p.y - q.y, p.z - q.z};
}

double dot(const Point3& p, const Point3& q) {
    return p.x * q.x + p.y * q.y + p.z * q.z;
}

Point3 cross(const Point3& p, const Point3& q) {
    return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}

Point3 along(const Ray& ray, double t) {
    return {ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y,
            ray.origin.z + t * ray.direction.z};
}

// A 4 x 4 matrix in double, row by row.
using Rows = std::array<std::array<double, 4>, 4>;

// The inverse of m by Gauss-Jordan elimination with the largest pivot of
// each column; false when m has none (a window without area gives such a
// projection).
bool invert(const Matrix4& m, Rows& inverse) {
    Rows a{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            a[row][column] = m.elements[column * 4 + row];
            inverse[row][column] = row == column ? 1.0 : 0.0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::abs(a[row][column]) > std::abs(a[pivot][column])) {
                pivot = row;
            }
        }
        // Also false for a matrix with a value that is not a number.
        if (!(std::abs(a[pivot][column]) > 0.0)) {
            return false;
        }
        std::swap(a[pivot], a[column]);
        std::swap(inverse[pivot], inverse[column]);
        const double scale = 1.0 / a[column][column];
        for (int k = 0; k < 4; ++k) {
            a[column][k] *= scale;
            inverse[column][k] *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            const double factor = a[row][column];
            if (row == column || factor == 0.0) {
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                a[row][k] -= factor * a[column][k];
                inverse[row][k] -= factor * inverse[column][k];
            }
        }
    }
    return true;
}

// The point that the matrix maps to (x, y, z, 1), divided by its w.
Point3 transformed(const Rows& m, double x, double y, double z) {
    double out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row][0] * x + m[row][1] * y + m[row][2] * z + m[row][3];
    }
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

Point3 vertexAt(const std::vector<float>& positions, std::uint32_t vertex) {
    const std::size_t at = 3 * static_cast<std::size_t>(vertex);
    return {positions[at], positions[at + 1], positions[at + 2]};
}

// The mesh lies within the ball of its radius (its corners are on the
// sphere, up to rounding, and its triangles between them), so a line that
// passes outside that ball meets none of its triangles.
bool mayMeetMesh(const Ray& ray, float radius) {
    const double lengthSquared = dot(ray.direction, ray.direction);
    if (!(lengthSquared > 0.0)) {
        return false;
    }
    const double t = -dot(ray.origin, ray.direction) / lengthSquared;
    const Point3 closest = along(ray, t);
    const double reach = static_cast<double>(radius) * (1.0 + 1e-3);
    return !(dot(closest, closest) > reach * reach);
}

// Of the triangle's corners, the first of those nearest `point`.
std::uint32_t nearestCorner(const std::vector<float>& positions,
                            const std::array<std::uint32_t, 3>& corners, const Point3& point) {
    std::uint32_t nearest = corners[0];
    double nearestSquared = 0.0;
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const Point3 offset = vertexAt(positions, corners[c]) - point;
        const double squared = dot(offset, offset);
        if (c == 0 || squared < nearestSquared) {
            nearest = corners[c];
            nearestSquared = squared;
        }
    }
    return nearest;
}

std::array<std::uint32_t, 3> cornersOf(const Sphere& mesh, std::uint32_t triangle) {
    const std::vector<std::uint32_t>& indices = mesh.getTriangleIndices();
    const std::size_t first = 3 * static_cast<std::size_t>(triangle);
    return {indices[first], indices[first + 1], indices[first + 2]};
}

// A faceted face's corners, as offsets (ring, sector) from its upper-left grid
// point P1 = (i, j): P2 = (i + 1, j), P3 = (i, j + 1), P4 = (i + 1, j + 1).
// The first stack lists P1, P2, P4; the last P1, P2, P3; the others all four.
constexpr int kFirstStackCorners[3][2] = {{0, 0}, {1, 0}, {1, 1}};
constexpr int kLastStackCorners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
constexpr int kQuadCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

void placeFacetedCorner(std::uint32_t vertex, int sectorCount, int stackCount, GridPlace& place) {
    const std::uint64_t k = vertex;
    const std::uint64_t sectors = static_cast<std::uint64_t>(sectorCount);
    const std::uint64_t firstStack = 3 * sectors;  // vertices of stack 0
    const std::uint64_t middleStacks =
        stackCount > 2 ? static_cast<std::uint64_t>(stackCount) - 2 : 0;
    const std::uint64_t quads = 4 * sectors * middleStacks;  // vertices of stacks 1 to T - 2
    std::uint64_t stack = 0;
    std::uint64_t sector = 0;
    std::uint64_t corner = 0;
    const int(*offsets)[2] = kFirstStackCorners;
    place.cornerCount = 3;
    // A single stack is a first stack.
    if (k < firstStack || stackCount == 1) {
        sector = k / 3;
        corner = k % 3;
    } else if (k - firstStack < quads) {
        const std::uint64_t m = k - firstStack;
        stack = 1 + m / (4 * sectors);
        sector = m % (4 * sectors) / 4;
        corner = m % 4;
        offsets = kQuadCorners;
        place.cornerCount = 4;
    } else {
        const std::uint64_t m = k - firstStack - quads;
        stack = static_cast<std::uint64_t>(stackCount) - 1;
        sector = m / 3;
        corner = m % 3;
        offsets = kLastStackCorners;
    }
    place.faceted = true;
    place.faceStack = static_cast<int>(stack);
    place.faceSector = static_cast<int>(sector);
    place.face = static_cast<std::uint32_t>(stack * sectors + sector);
    place.corner = static_cast<int>(corner) + 1;
    place.ring = static_cast<int>(stack) + offsets[corner][0];
    place.sector = static_cast<int>(sector) + offsets[corner][1];
}

VertexReadout readoutOf(const Sphere& mesh, int sphere, const MeshHit& hit) {
    VertexReadout readout;
    readout.sphere = sphere;
    readout.triangle = hit.triangle;
    readout.corners = cornersOf(mesh, hit.triangle);
    readout.vertex = hit.vertex;
    readout.place = gridPlaceOf(hit.vertex, mesh.getSectorCount(), mesh.getStackCount(),
                                mesh.getSmoothShading());
    const std::size_t k = hit.vertex;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        readout.position[axis] = mesh.getVertexCoords()[3 * k + axis];
        readout.normal[axis] = mesh.getNormalCoords()[3 * k + axis];
    }
    readout.texCoord = {mesh.getTexCoords()[2 * k], mesh.getTexCoords()[2 * k + 1]};
    return readout;
}

// Three decimals; the sign of a value that rounds to zero says nothing at
// that precision and is left out.
std::string decimals(float value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(3) << value;
    const std::string shown = text.str();
    return shown == "-0.000" ? "0.000" : shown;
}

template <std::size_t count>
std::string coordinates(const std::array<float, count>& values) {
    std::string text = "(";
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "" : ", ") + decimals(values[i]);
    }
    return text + ")";
}

// U+00B7 MIDDLE DOT between spaces, in UTF-8.
constexpr const char* kSeparator = " \xC2\xB7 ";

}  // namespace

Ray rayThroughWindow(const Matrix4& projection, const Matrix4& modelView, int windowWidth,
                     int windowHeight, double x, double y) {
    Rows inverse{};
    if (windowWidth <= 0 || windowHeight <= 0 ||
        !invert(multiply(projection, modelView), inverse)) {
        return {};  // no direction: it meets nothing
    }
    const double ndcX = 2.0 * x / windowWidth - 1.0;
    const double ndcY = 1.0 - 2.0 * y / windowHeight;
    const Point3 nearPoint = transformed(inverse, ndcX, ndcY, -1.0);
    const Point3 farPoint = transformed(inverse, ndcX, ndcY, 1.0);
    return {nearPoint, farPoint - nearPoint};
}

TriangleHit intersectTriangle(const Ray& ray, const Point3& a, const Point3& b, const Point3& c) {
    // Solves origin + t * direction = a + u * (b - a) + v * (c - a).
    const Point3 edge1 = b - a;
    const Point3 edge2 = c - a;
    const Point3 p = cross(ray.direction, edge2);
    // The determinant is -direction . ((b - a) x (c - a)): positive when the
    // triangle's counter-clockwise normal points back along the ray.
    const double determinant = dot(edge1, p);
    if (determinant == 0.0 || std::isnan(determinant)) {
        return {};
    }
    const double inverse = 1.0 / determinant;
    const Point3 s = ray.origin - a;
    const double u = dot(s, p) * inverse;
    if (!(u >= 0.0 && u <= 1.0)) {
        return {};
    }
    const Point3 q = cross(s, edge1);
    const double v = dot(ray.direction, q) * inverse;
    if (!(v >= 0.0 && u + v <= 1.0)) {
        return {};
    }
    return {true, dot(edge2, q) * inverse, determinant > 0.0};
}

MeshHit pickInMesh(const Ray& ray, const Sphere& mesh, bool cullBackFaces) {
    MeshHit best;
    if (!mayMeetMesh(ray, mesh.getRadius())) {
        return best;
    }
    const std::vector<float>& positions = mesh.getVertexCoords();
    const std::vector<std::uint32_t>& indices = mesh.getTriangleIndices();
    const std::size_t vertexCount = positions.size() / 3;
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
        const std::uint32_t a = indices[first];
        const std::uint32_t b = indices[first + 1];
        const std::uint32_t c = indices[first + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            continue;
        }
        const TriangleHit hit = intersectTriangle(ray, vertexAt(positions, a),
                                                  vertexAt(positions, b), vertexAt(positions, c));
        // Nearer than the near plane or beyond the far one, it is clipped.
        if (!hit.hit || (cullBackFaces && !hit.frontFacing) || hit.t < 0.0 || hit.t > 1.0 ||
            (best.hit && hit.t >= best.t)) {
            continue;
        }
        best.hit = true;
        best.triangle = static_cast<std::uint32_t>(first / 3);
        best.t = hit.t;
    }
    if (best.hit) {
        best.point = along(ray, best.t);
        best.vertex = nearestCorner(positions, cornersOf(mesh, best.triangle), best.point);
    }
    return best;
}

bool facesEye(const Matrix4& modelView, const Point3& a, const Point3& b, const Point3& c) {
    Rows inverse{};
    if (!invert(modelView, inverse)) {
        return false;
    }
    const Point3 eye = transformed(inverse, 0.0, 0.0, 0.0);
    return dot(cross(b - a, c - a), eye - a) > 0.0;
}

GridPlace gridPlaceOf(std::uint32_t vertex, int sectorCount, int stackCount, bool smoothShading) {
    GridPlace place;
    if (sectorCount < 1 || stackCount < 1) {
        return place;
    }
    if (smoothShading) {
        const std::uint32_t ringLength = static_cast<std::uint32_t>(sectorCount) + 1;
        place.ring = static_cast<int>(vertex / ringLength);
        place.sector = static_cast<int>(vertex % ringLength);
        return place;
    }
    placeFacetedCorner(vertex, sectorCount, stackCount, place);
    return place;
}

const char* sphereName(int sphere) {
    switch (sphere) {
        case kLeftSphere:
            return "left sphere";
        case kMiddleSphere:
            return "middle sphere";
        case kRightSphere:
            return "right sphere";
        default:
            return "";
    }
}

std::string readoutLine(const VertexReadout& readout) {
    if (readout.sphere == kNoSphere) {
        return "";
    }
    const GridPlace& place = readout.place;
    std::string line = std::string(sphereName(readout.sphere)) + kSeparator + "ring " +
                       std::to_string(place.ring) + ", sector " + std::to_string(place.sector) +
                       ", vertex " + std::to_string(readout.vertex);
    if (place.faceted) {
        line += kSeparator + ("face " + std::to_string(place.face)) + " (stack " +
                std::to_string(place.faceStack) + ", sector " + std::to_string(place.faceSector) +
                "), corner " + std::to_string(place.corner) + " of " +
                std::to_string(place.cornerCount);
    }
    return line + kSeparator + "position " + coordinates(readout.position) + kSeparator +
           "normal " + coordinates(readout.normal) + kSeparator + "texture " +
           coordinates(readout.texCoord);
}

Matrix4 modelViewOf(const PickScene& scene, int sphere) {
    const float slotX = static_cast<float>(sphere - kMiddleSphere) * kSphereSpacing;
    return sphereModelView(scene.orbitAngleX, scene.orbitAngleY, scene.viewDistance, slotX);
}

VertexReadout pickVertex(const PickScene& scene, double x, double y) {
    // The picture ends at the window's edges, though the view goes on.
    if (!(x >= 0.0 && x < scene.windowWidth && y >= 0.0 && y < scene.windowHeight)) {
        return {};
    }
    int pickedSphere = kNoSphere;
    MeshHit picked;
    for (int sphere = kLeftSphere; sphere <= kRightSphere; ++sphere) {
        const Sphere* mesh = sphere == kLeftSphere ? scene.facetedMesh : scene.mainMesh;
        if (mesh == nullptr) {
            continue;
        }
        // t runs from the near to the far plane along the same line of sight
        // for every sphere, so the spheres' hits compare as the depth test does.
        const Ray ray = rayThroughWindow(scene.projection, modelViewOf(scene, sphere),
                                         scene.windowWidth, scene.windowHeight, x, y);
        const MeshHit hit = pickInMesh(ray, *mesh, scene.cullBackFaces);
        if (hit.hit && (pickedSphere == kNoSphere || hit.t < picked.t)) {
            pickedSphere = sphere;
            picked = hit;
        }
    }
    if (pickedSphere == kNoSphere) {
        return {};
    }
    const Sphere& mesh = pickedSphere == kLeftSphere ? *scene.facetedMesh : *scene.mainMesh;
    return readoutOf(mesh, pickedSphere, picked);
}
