#pragma once

#include <cstdint>
#include <string>

// What the live mesh controls set. Both meshes follow the counts and the up
// axis; the shading is that of the mesh in the middle and on the right (the
// left one stays faceted, to compare with).
struct MeshSettings {
    int sectorCount = 36;
    int stackCount = 18;
    bool smoothShading = true;
    int upAxis = 2;  // 1 = X, 2 = Y, 3 = Z
};

// The smallest closed sphere and the largest the controls build.
inline constexpr int kFewestSectors = 3;
inline constexpr int kFewestStacks = 2;
inline constexpr int kMostSectors = 2048;
inline constexpr int kMostStacks = 1024;

// Keys of the mesh controls, on top of the viewer's own:
//   + (or =)  both counts doubled      - (or _)  both counts halved
//   f or F    smooth <-> faceted       x, y, z (either case)  the up axis
// Returns true when the settings changed, so that the meshes must be rebuilt.
bool applyMeshKey(unsigned char key, MeshSettings& settings);
// Arrow keys (GLUT's special-key codes): right / left one sector more / fewer,
// up / down one stack more / fewer.
bool applyMeshSpecialKey(int key, MeshSettings& settings);

// The settings that a control outside the keyboard asks for at once (the web
// page's): the counts held inside their ranges, an up axis other than 1, 2
// or 3 left as it was. Returns true when the settings changed.
bool applyMeshSettings(const MeshSettings& wanted, MeshSettings& settings);

// What the window title shows after every rebuild.
struct MeshFigures {
    std::uint32_t vertexCount = 0;  // of the middle and right mesh
    std::uint32_t indexCount = 0;   // its triangle indices
    std::uint32_t facetedVertexCount = 0;
    double generationMs = 0.0;  // building both meshes
    double uploadMs = 0.0;      // copying both into their buffers
};

// "spheremodern | smooth 36 x 18, Y up | 703 vertices, 3672 indices |
//  faceted left: 2520 vertices | generated in 0.52 ms, uploaded in 0.21 ms"
// (one line).
std::string windowTitle(const MeshSettings& settings, const MeshFigures& figures);
