#include "MeshControls.h"

#include <algorithm>
#include <sstream>

#include "GlutHeaders.h"

namespace {

// Sets `count` to the wanted value held inside [fewest, most]; true if it moved.
bool setCount(int& count, int wanted, int fewest, int most) {
    const int held = std::clamp(wanted, fewest, most);
    const bool changed = held != count;
    count = held;
    return changed;
}

bool setUpAxis(MeshSettings& settings, int axis) {
    const bool changed = settings.upAxis != axis;
    settings.upAxis = axis;
    return changed;
}

char axisName(int axis) {
    return axis == 1 ? 'X' : axis == 2 ? 'Y' : 'Z';
}

}  // namespace

bool applyMeshKey(unsigned char key, MeshSettings& settings) {
    switch (key) {
        case '+':
        case '=': {
            const bool sectors = setCount(settings.sectorCount, 2 * settings.sectorCount,
                                          kFewestSectors, kMostSectors);
            const bool stacks =
                setCount(settings.stackCount, 2 * settings.stackCount, kFewestStacks, kMostStacks);
            return sectors || stacks;
        }
        case '-':
        case '_': {
            const bool sectors = setCount(settings.sectorCount, settings.sectorCount / 2,
                                          kFewestSectors, kMostSectors);
            const bool stacks =
                setCount(settings.stackCount, settings.stackCount / 2, kFewestStacks, kMostStacks);
            return sectors || stacks;
        }
        case 'f':
        case 'F':
            settings.smoothShading = !settings.smoothShading;
            return true;
        case 'x':
        case 'X':
            return setUpAxis(settings, 1);
        case 'y':
        case 'Y':
            return setUpAxis(settings, 2);
        case 'z':
        case 'Z':
            return setUpAxis(settings, 3);
        default:
            return false;
    }
}

bool applyMeshSpecialKey(int key, MeshSettings& settings) {
    switch (key) {
        case GLUT_KEY_RIGHT:
            return setCount(settings.sectorCount, settings.sectorCount + 1, kFewestSectors,
                            kMostSectors);
        case GLUT_KEY_LEFT:
            return setCount(settings.sectorCount, settings.sectorCount - 1, kFewestSectors,
                            kMostSectors);
        case GLUT_KEY_UP:
            return setCount(settings.stackCount, settings.stackCount + 1, kFewestStacks,
                            kMostStacks);
        case GLUT_KEY_DOWN:
            return setCount(settings.stackCount, settings.stackCount - 1, kFewestStacks,
                            kMostStacks);
        default:
            return false;
    }
}

std::string windowTitle(const MeshSettings& settings, const MeshFigures& figures) {
    std::ostringstream title;
    title.setf(std::ios::fixed);
    title.precision(2);
    title << "spheremodern | " << (settings.smoothShading ? "smooth " : "faceted ")
          << settings.sectorCount << " x " << settings.stackCount << ", "
          << axisName(settings.upAxis) << " up | " << figures.vertexCount << " vertices, "
          << figures.indexCount << " indices | faceted left: " << figures.facetedVertexCount
          << " vertices | generated in " << figures.generationMs << " ms, uploaded in "
          << figures.uploadMs << " ms";
    return title.str();
}
