// meshlists LISTS [SPHEREMESH_OPTION...]: the lists of the sphere that
// spheremesh makes from the same options, for the tests that read its files
// with other programs. LISTS gets, all little-endian: the vertex count and
// the triangle index count as 32-bit unsigned, then the positions, the
// normals and the texture coordinates as 32-bit floats, then the triangle
// indices as 32-bit unsigned.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "MeshCommandLine.h"
#include "Sphere.h"
#include "SphereMesh.h"

namespace {

void putLittleEndian(std::ostream& out, std::uint32_t value) {
    const char bytes[] = {static_cast<char>(value & 0xFFU), static_cast<char>((value >> 8) & 0xFFU),
                          static_cast<char>((value >> 16) & 0xFFU),
                          static_cast<char>((value >> 24) & 0xFFU)};
    out.write(bytes, sizeof bytes);
}

void putFloats(std::ostream& out, const std::vector<float>& values) {
    for (const float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        putLittleEndian(out, bits);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: meshlists LISTS [SPHEREMESH_OPTION...]\n";
        return 2;
    }
    // spheremesh's own reading of the options, with an output name to end
    // them; LISTS stands where that reading expects the program's name.
    std::vector<const char*> line(argv + 1, argv + argc);
    line.push_back("lists.obj");
    const MeshCommandLine options =
        parseMeshCommandLine(static_cast<int>(line.size()), line.data());
    if (options.action != MeshCommandLine::Action::run) {
        std::cerr << "meshlists: " << options.problem << "\n";
        return 2;
    }
    const Sphere sphere = sphereFor(options);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    putLittleEndian(out, sphere.getVertexCount());
    putLittleEndian(out, sphere.getIndexCount());
    putFloats(out, sphere.getVertexCoords());
    putFloats(out, sphere.getNormalCoords());
    putFloats(out, sphere.getTexCoords());
    for (const std::uint32_t index : sphere.getTriangleIndices()) {
        putLittleEndian(out, index);
    }
    out.close();
    if (!out) {
        std::cerr << "meshlists: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
