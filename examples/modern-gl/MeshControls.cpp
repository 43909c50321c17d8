/*
 * Turns key presses, or a whole set of wanted values, into changes to a MeshSettings, and words
 * the window title from the result. Changes to the counts and the axis pass through small setters
 * that report whether the value moved, and that answer travels up as the return value, so a caller
 * can tell a real change from a key that did nothing. Nothing is drawn or rebuilt here.
 */
#include "MeshControls.h"

#include <algorithm>
#include <sstream>

#include "GlutHeaders.h"

namespace {

// Sets `count` to the wanted value held inside [fewest, most]; true if it moved.
bool setCount(int& count, int wanted, int fewest, int most) {
    const int held = std::clamp(wanted, fewest, most);
    // Compared after clamping, so asking for more at the upper limit reports no change.
    const bool changed = held != count;
    count = held;
    return changed;
}

bool setSectors(MeshSettings& settings, int wanted) {
    return setCount(settings.sectorCount, wanted, kFewestSectors, kMostSectors);
}

bool setStacks(MeshSettings& settings, int wanted) {
    return setCount(settings.stackCount, wanted, kFewestStacks, kMostStacks);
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
            // Both setters must run, hence the named results: called inside the ||, the second
            // would be skipped whenever the first reported a change.
            const bool sectors = setSectors(settings, 2 * settings.sectorCount);
            const bool stacks = setStacks(settings, 2 * settings.stackCount);
            return sectors || stacks;
        }
        case '-':
        case '_': {
            // Integer halving drops the remainder: 37 becomes 18, and doubling that gives 36, so
            // '-' then '+' need not restore the count.
            const bool sectors = setSectors(settings, settings.sectorCount / 2);
            const bool stacks = setStacks(settings, settings.stackCount / 2);
            return sectors || stacks;
        }
        case 'f':
        case 'F':
            settings.smoothShading = !settings.smoothShading;
            return true;
        case 'x':
        case 'X':
            // Choosing the axis already in use returns false, unlike the shading toggle above,
            // which changes something on each press.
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
            return setSectors(settings, settings.sectorCount + 1);
        case GLUT_KEY_LEFT:
            return setSectors(settings, settings.sectorCount - 1);
        case GLUT_KEY_UP:
            return setStacks(settings, settings.stackCount + 1);
        case GLUT_KEY_DOWN:
            return setStacks(settings, settings.stackCount - 1);
        default:
            return false;
    }
}

bool applyMeshSettings(const MeshSettings& wanted, MeshSettings& settings) {
    const bool sectors = setSectors(settings, wanted.sectorCount);
    const bool stacks = setStacks(settings, wanted.stackCount);
    const bool shading = settings.smoothShading != wanted.smoothShading;
    settings.smoothShading = wanted.smoothShading;
    // The range test comes first, so an axis such as 0 or 4 leaves the current one in place while
    // the other wanted values still apply. Counts out of range are clamped instead.
    const bool axis =
        wanted.upAxis >= 1 && wanted.upAxis <= 3 && setUpAxis(settings, wanted.upAxis);
    return sectors || stacks || shading || axis;
}

std::string windowTitle(const MeshSettings& settings, const MeshFigures& figures) {
    std::ostringstream title;
    // Fixed notation with a precision of 2 writes a floating-point 1.5 as 1.50; integer counts are
    // unaffected.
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
