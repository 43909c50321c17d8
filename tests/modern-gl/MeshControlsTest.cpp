/*
 * Checks how keys and direct requests change the mesh settings, and how the window title presents
 * them. The key test carries one settings object through a long sequence, so each row depends on
 * those before it; the request test starts afresh for every case. Both compare the returned flag
 * as well as the settings, because a key or request can be held at a limit and change nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "GlutHeaders.h"
#include "MeshControls.h"

namespace {

// One key press and what must follow it: changes is the expected return value, and the fields
// after it are the settings once the key has been handled.
struct Step {
    const char* what;
    // Needed because the two kinds of key code overlap: GLUT_KEY_LEFT is 100, which is also the
    // character 'd'.
    bool special;  // an arrow key rather than a character
    int key;
    bool changes;
    int sectors, stacks;
    bool smooth;
    int upAxis;
};

// One run of keys from the start settings; each row gives the settings after it.
TEST(MeshControlsTest, KeysStepTheSettingsWithinTheirLimits) {
    // Limits apply to each count separately. Doubling 1152 x 576 would give 2304 x 1152 and is
    // held at 2048 x 1024, so halving then gives 1024 x 512 and does not retrace the way up.
    // Halving 4 x 2 would give 2 x 1 and is held at 3 x 2, which still counts as a change because
    // the sectors moved. Adding or moving a row shifts the expected values of all the rows after
    // it.
    const Step steps[] = {
        {"+ doubles both", false, '+', true, 72, 36, true, 2},
        {"= is + unshifted", false, '=', true, 144, 72, true, 2},
        {"+", false, '+', true, 288, 144, true, 2},
        {"+", false, '+', true, 576, 288, true, 2},
        {"+", false, '+', true, 1152, 576, true, 2},
        {"+ stops at 2048 x 1024", false, '+', true, 2048, 1024, true, 2},
        {"+ at the top", false, '+', false, 2048, 1024, true, 2},
        {"right at the top", true, GLUT_KEY_RIGHT, false, 2048, 1024, true, 2},
        {"up at the top", true, GLUT_KEY_UP, false, 2048, 1024, true, 2},
        {"- halves both", false, '-', true, 1024, 512, true, 2},
        {"_ is - shifted", false, '_', true, 512, 256, true, 2},
        {"-", false, '-', true, 256, 128, true, 2},
        {"-", false, '-', true, 128, 64, true, 2},
        {"-", false, '-', true, 64, 32, true, 2},
        {"-", false, '-', true, 32, 16, true, 2},
        {"-", false, '-', true, 16, 8, true, 2},
        {"-", false, '-', true, 8, 4, true, 2},
        {"- keeps 2 stacks", false, '-', true, 4, 2, true, 2},
        {"- keeps 3 sectors", false, '-', true, 3, 2, true, 2},
        {"- at the bottom", false, '-', false, 3, 2, true, 2},
        {"left at the bottom", true, GLUT_KEY_LEFT, false, 3, 2, true, 2},
        {"down at the bottom", true, GLUT_KEY_DOWN, false, 3, 2, true, 2},
        {"right: one sector more", true, GLUT_KEY_RIGHT, true, 4, 2, true, 2},
        {"up: one stack more", true, GLUT_KEY_UP, true, 4, 3, true, 2},
        {"left: one sector fewer", true, GLUT_KEY_LEFT, true, 3, 3, true, 2},
        {"down: one stack fewer", true, GLUT_KEY_DOWN, true, 3, 2, true, 2},
        {"f: faceted", false, 'f', true, 3, 2, false, 2},
        {"F: smooth again", false, 'F', true, 3, 2, true, 2},
        {"x", false, 'x', true, 3, 2, true, 1},
        {"X again", false, 'X', false, 3, 2, true, 1},
        {"Z", false, 'Z', true, 3, 2, true, 3},
        {"y", false, 'y', true, 3, 2, true, 2},
        {"d is the viewer's", false, 'd', false, 3, 2, true, 2},
        {"space is the viewer's", false, ' ', false, 3, 2, true, 2},
        {"page up is no control", true, GLUT_KEY_PAGE_UP, false, 3, 2, true, 2},
    };
    // Declared outside the loop so that it carries over; its defaults, 36 x 18, smooth and Y up,
    // are the start the first row counts from.
    MeshSettings settings;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const bool changed = step.special
                                 ? applyMeshSpecialKey(step.key, settings)
                                 : applyMeshKey(static_cast<unsigned char>(step.key), settings);
        EXPECT_EQ(changed, step.changes);
        EXPECT_EQ(settings.sectorCount, step.sectors);
        EXPECT_EQ(settings.stackCount, step.stacks);
        EXPECT_EQ(settings.smoothShading, step.smooth);
        EXPECT_EQ(settings.upAxis, step.upAxis);
    }
}

// What a control outside the keyboard asks for, from the start settings each time.
TEST(MeshControlsTest, SettingsAskedForAtOnceAreHeldInRange) {
    // wanted and held list sectors, stacks, smooth shading and up axis. Counts out of range go to
    // the nearest limit, but an axis other than 1, 2 or 3 has no nearest one: the present axis
    // stays, and the rest of the request still applies.
    const struct {
        const char* what;
        MeshSettings wanted;
        bool changes;
        MeshSettings held;
    } cases[] = {
        {"the start settings", {36, 18, true, 2}, false, {36, 18, true, 2}},
        {"all four at once", {72, 36, false, 3}, true, {72, 36, false, 3}},
        {"counts above the largest", {5000, 2000, true, 2}, true, {2048, 1024, true, 2}},
        {"counts below the smallest", {-7, 0, true, 2}, true, {3, 2, true, 2}},
        {"only the shading", {36, 18, false, 2}, true, {36, 18, false, 2}},
        {"an axis that is none", {36, 18, true, 4}, false, {36, 18, true, 2}},
        {"no axis and a count", {40, 18, true, 0}, true, {40, 18, true, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MeshSettings settings;
        // The flag tells whether the held result differs from the present settings, not whether
        // the request did: asking only for axis 4 returns false.
        EXPECT_EQ(applyMeshSettings(c.wanted, settings), c.changes);
        EXPECT_EQ(settings.sectorCount, c.held.sectorCount);
        EXPECT_EQ(settings.stackCount, c.held.stackCount);
        EXPECT_EQ(settings.smoothShading, c.held.smoothShading);
        EXPECT_EQ(settings.upAxis, c.held.upAxis);
    }
}

TEST(MeshControlsTest, TitleGivesSettingsCountsAndTimes) {
    MeshSettings settings;
    // Filled in by hand so that the expected title does not hang on real timings.
    MeshFigures figures;
    figures.vertexCount = 703;
    figures.indexCount = 3672;
    figures.facetedVertexCount = 2520;
    // Times are shown with two decimals: 0.4151 appears as 0.42 and 12.0 as 12.00.
    figures.generationMs = 0.4151;
    figures.uploadMs = 12.0;
    EXPECT_EQ(windowTitle(settings, figures),
              "spheremodern | smooth 36 x 18, Y up | 703 vertices, 3672 indices | faceted left: "
              "2520 vertices | generated in 0.42 ms, uploaded in 12.00 ms");
    // The figures stay as they were, so only the part of the title that names the settings is
    // searched for. Axes 1, 2 and 3 appear as X, Y and Z.
    settings.smoothShading = false;
    settings.upAxis = 1;
    EXPECT_NE(windowTitle(settings, figures).find("| faceted 36 x 18, X up |"), std::string::npos);
    settings.upAxis = 3;
    EXPECT_NE(windowTitle(settings, figures).find(", Z up |"), std::string::npos);
}

}  // namespace
