// spheremodern's callbacks in freeglut's real loop, on the test's own 3.3
// core-profile window: what is drawn when, and what the buffers then hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BmpBytes.h"
#include "CoreContext.h"
#include "CoreGl.h"
#include "FreeglutTicks.h"
#include "GlContext.h"
#include "ModernViewer.h"
#include "RenderMode.h"
#include "ScratchFile.h"
#include "Shaders.h"
#include "Sphere.h"

namespace {

// Test inputs are made by calling the GLUT callbacks directly, after which freeglut's loop runs
// for a set number of timer ticks. Two running counters, framesDrawn and meshBuilds, are read
// before and after to show how much work an input caused. The GL buffers are then read back and
// compared with spheres built afresh from the current settings. Those settings, the window and the
// scene are globals that outlive a single input, so each step starts from what the step before
// left. A separate test links the lit program both ways and counts its samplers.
template <typename Element>
std::vector<Element> bufferContents(GLuint buffer) {
    // Index buffers are read through GL_ARRAY_BUFFER too: the element array binding belongs to the
    // bound vertex array, and using it here would change what the scene draws with.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    // The buffer's size must be a multiple of the element size, because the division drops a
    // remainder while the read copies all the bytes.
    std::vector<Element> contents(static_cast<std::size_t>(bytes) / sizeof(Element));
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, contents.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return contents;
}

// The buffers hold the meshes of `sectors` x `stacks` at the settings' shading
// and axis, turned inside out when space says so: the left one faceted.
void expectBuffersHold(const ModernState& state, int sectors, int stacks) {
    const MeshSettings& meshSettings = state.meshSettings;
    Sphere faceted(1.0f, sectors, stacks, false, meshSettings.upAxis);
    Sphere main(1.0f, sectors, stacks, meshSettings.smoothShading, meshSettings.upAxis);
    if (state.normalsReversed) {
        faceted.reverseNormals();
        main.reverseNormals();
    }
    const struct {
        const char* name;
        const Sphere& sphere;
        const SphereBuffers& buffers;
    } meshes[] = {{"faceted", faceted, state.gl.facetedBuffers},
                  {"main", main, state.gl.mainBuffers}};
    for (const auto& mesh : meshes) {
        SCOPED_TRACE(mesh.name);
        EXPECT_EQ(bufferContents<float>(mesh.buffers.packedVertexBuffer),
                  mesh.sphere.getPackedVertices());
        EXPECT_EQ(bufferContents<std::uint32_t>(mesh.buffers.triangleIndexBuffer),
                  mesh.sphere.getTriangleIndices());
        EXPECT_EQ(bufferContents<std::uint32_t>(mesh.buffers.edgeIndexBuffer),
                  mesh.sphere.getEdgeIndices());
        EXPECT_EQ(mesh.buffers.triangleIndexCount,
                  static_cast<GLsizei>(mesh.sphere.getTriangleIndices().size()));
        // Only lines mode holds the outlines: each triangle's three segments.
        const GLsizei outlines = state.renderMode == 1 ? 2 * mesh.buffers.triangleIndexCount : 0;
        EXPECT_EQ(mesh.buffers.outlineIndexCount, outlines);
        EXPECT_EQ(bufferContents<std::uint32_t>(mesh.buffers.outlineIndexBuffer).size(),
                  static_cast<std::size_t>(outlines));
    }
    EXPECT_EQ(state.meshFigures.vertexCount, main.getVertexCount());
    EXPECT_EQ(state.meshFigures.facetedVertexCount, faceted.getVertexCount());
}

// The one state that the callbacks work on in this test program.
ModernState& scene() {
    static ModernState state;
    return state;
}

// One window and one scene for the whole test program: its GL objects are made once.
class ModernCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ensureGlContext(createCoreProfileWindow)) {
            GTEST_SKIP() << "no private X server for a GL context";
        }
        static const bool sceneReady = createGlObjects(scene(), std::cout, std::cerr);
        ASSERT_TRUE(sceneReady);
        setCallbackState(scene());
        glutDisplayFunc(onDisplay);
        glutReshapeFunc(onReshape);
    }

    void TearDown() override {
        // TearDown also runs after a skip, when there may be no context to ask for errors.
        if (!IsSkipped()) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            // The window keeps the timer; leave it nothing to draw for later tests.
            glutDisplayFunc([] {});
            glutReshapeFunc(nullptr);
        }
    }
};

TEST_F(ModernCallbacksTest, AnUntouchedWindowStopsDrawingAndWhatActsShowsOnTheNextTick) {
    std::streambuf* const standardOutput = std::cout.rdbuf(nullptr);  // the resize reports
    glutTimerFunc(33, onTimer, 33);
    const ModernState& state = scene();
    const std::uint64_t& framesDrawn = state.framesDrawn;
    const std::uint64_t& timerTicks = state.timerTicks;
    const std::uint64_t& meshBuilds = state.meshBuilds;

    // The window's first repaints and the first tick draw the start picture...
    std::uint64_t frames = framesDrawn;
    ASSERT_TRUE(runTicks(timerTicks, 3));
    EXPECT_GE(framesDrawn - frames, 1u);
    // ...and then nothing more is swapped while nothing changes.
    frames = framesDrawn;
    ASSERT_TRUE(runTicks(timerTicks, 10));
    EXPECT_EQ(framesDrawn, frames) << "an unchanged picture was drawn again";

    struct Input {
        const char* what;
        std::function<void()> act;
        bool draws;
        bool builds;  // both meshes once more
    };
    const auto key = [](unsigned char k) { return [k] { onKeyboard(k, 0, 0); }; };
    const auto special = [](int k) { return [k] { onSpecialKey(k, 0, 0); }; };
    const Input inputs[] = {
        {"left press", [] { onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10); }, false, false},
        {"left drag", [] { onMouseMotion(15, 10); }, true, false},
        {"left held still", [] { onMouseMotion(15, 10); }, false, false},
        {"left release", [] { onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 15, 10); }, false, false},
        {"right drag down",
         [] {
             onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 40, 40);
             onMouseMotion(40, 45);
             onMouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 40, 45);
         },
         true, false},
        {"a wheel notch up and its release",
         [] {
             onMouseButton(3, GLUT_DOWN, 40, 45);
             onMouseButton(3, GLUT_UP, 40, 45);
         },
         true, false},
        {"the release of a notch alone", [] { onMouseButton(4, GLUT_UP, 40, 45); }, false, false},
        {"key i: inspect mode, which the page is told of", key('i'), true, false},
        {"a click in inspect mode on the background: nothing to mark",
         [] {
             onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
             onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
         },
         false, false},
        {"key I: out of it", key('I'), true, false},
        {"key d", key('d'), true, false},
        {"key D, then d back to filled",
         [] {
             onKeyboard('D', 0, 0);
             onKeyboard('d', 0, 0);
         },
         true, false},
        {"space", key(' '), true, true},
        {"right arrow", special(GLUT_KEY_RIGHT), true, true},
        {"plus, f and z in one tick",
         [] {
             onKeyboard('+', 0, 0);
             onKeyboard('f', 0, 0);
             onKeyboard('z', 0, 0);
         },
         true, true},
        {"a burst of arrows in one tick",
         [] {
             for (int press = 0; press < 10; ++press) {
                 onSpecialKey(GLUT_KEY_LEFT, 0, 0);
                 onSpecialKey(press % 2 == 0 ? GLUT_KEY_UP : GLUT_KEY_DOWN, 0, 0);
             }
         },
         true, true},
        {"right then left in one tick: the mesh it has",
         [] {
             onSpecialKey(GLUT_KEY_RIGHT, 0, 0);
             onSpecialKey(GLUT_KEY_LEFT, 0, 0);
         },
         true, false},
        {"space, f, y and minus: back to smooth, Y up, not inside out",
         [] {
             for (const unsigned char k : {' ', 'f', 'y', '-'}) {
                 onKeyboard(k, 0, 0);
             }
         },
         true, true},
        {"d, then a right arrow: lines mode at a new count",
         [] {
             onKeyboard('d', 0, 0);
             onSpecialKey(GLUT_KEY_RIGHT, 0, 0);
         },
         true, true},
        {"a left arrow, then d twice: filled again at the count before",
         [] {
             onSpecialKey(GLUT_KEY_LEFT, 0, 0);
             onKeyboard('d', 0, 0);
             onKeyboard('d', 0, 0);
         },
         true, true},
        {"an ignored key", key('q'), false, false},
        {"up arrow", special(GLUT_KEY_UP), true, true},
        {"reshape", [] { onReshape(64, 64); }, true, false},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.what);
        frames = framesDrawn;
        const std::uint64_t builds = meshBuilds;
        input.act();
        ASSERT_TRUE(runTicks(timerTicks, 1));
        EXPECT_EQ(framesDrawn - frames, input.draws ? 1u : 0u) << "next tick";
        EXPECT_EQ(meshBuilds - builds, input.builds ? 1u : 0u);
        // One frame shows it; later ticks draw and build nothing more.
        frames = framesDrawn;
        ASSERT_TRUE(runTicks(timerTicks, 2));
        EXPECT_EQ(framesDrawn, frames) << "later ticks";
        EXPECT_EQ(meshBuilds - builds, input.builds ? 1u : 0u) << "later ticks";
        // The buffers hold what the keys asked for last.
        expectBuffersHold(state, state.meshSettings.sectorCount, state.meshSettings.stackCount);
    }
    EXPECT_EQ(state.renderMode, 0);
    EXPECT_EQ(state.meshSettings.sectorCount, 32);
    EXPECT_EQ(state.meshSettings.stackCount, 19);
    EXPECT_FALSE(state.normalsReversed);
    std::cout.rdbuf(standardOutput);
}

// Every GL name that a state's objects hold, with the query that tells
// whether GL still has such an object.
struct GlName {
    std::string what;
    GLuint name;
    bool (*exists)(GLuint);
};

std::vector<GlName> namesOf(const GlObjects& gl) {
    const auto program = [](GLuint name) { return glIsProgram(name) == GL_TRUE; };
    const auto buffer = [](GLuint name) { return glIsBuffer(name) == GL_TRUE; };
    const auto array = [](GLuint name) { return glIsVertexArray(name) == GL_TRUE; };
    const auto texture = [](GLuint name) { return glIsTexture(name) == GL_TRUE; };
    std::vector<GlName> names = {{"lit program", gl.litProgram.program, program},
                                 {"textured program", gl.texturedProgram.program, program},
                                 {"edge program", gl.edgeProgram.program, program},
                                 {"marker program", gl.markerProgram.program, program},
                                 {"marker array", gl.markerArray, array},
                                 {"marker buffer", gl.markerBuffer, buffer},
                                 {"earth texture", gl.earthTexture, texture}};
    const struct {
        const char* side;
        const SphereBuffers& buffers;
    } meshes[] = {{"faceted", gl.facetedBuffers}, {"main", gl.mainBuffers}};
    for (const auto& mesh : meshes) {
        const std::string of = std::string(" of ") + mesh.side;
        const SphereBuffers& buffers = mesh.buffers;
        names.push_back({"vertex array" + of, buffers.vertexArray, array});
        names.push_back({"packed vertices" + of, buffers.packedVertexBuffer, buffer});
        names.push_back({"triangles" + of, buffers.triangleIndexBuffer, buffer});
        names.push_back({"edges" + of, buffers.edgeIndexBuffer, buffer});
        names.push_back({"outlines" + of, buffers.outlineIndexBuffer, buffer});
    }
    return names;
}

// Making and freeing the GL objects are steps of their own: a state gets
// objects made from its own settings and image, cleanup frees every one, and
// making them again (as after a lost context) gives the same meshes.
TEST_F(ModernCallbacksTest, GlObjectsAreMadeFromTheStateAndEveryOneIsFreed) {
    const std::string image = scratchFilePath("modern_objects_", "earth");
    // 4 x 2 grey pixels of 3 bytes: rows of 12 bytes, which need no padding.
    ASSERT_TRUE(writeFile(image, makeBmp(imageHeader(4, 2, 24), ByteList(24, 0x80))));
    ModernState state;
    state.meshSettings = {5, 3, false, 1};
    state.normalsReversed = true;
    state.imageFile = image;
    for (const char* round : {"made", "made again"}) {
        SCOPED_TRACE(round);
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_TRUE(createGlObjects(state, out, errors)) << errors.str();
        EXPECT_EQ(errors.str(), "");
        EXPECT_EQ(out.str().rfind("===== Bmp =====\nWidth: 4 pixels\nHeight: 2 pixels\n", 0), 0u)
            << out.str();
        expectBuffersHold(state, 5, 3);
        EXPECT_EQ(state.meshSettings.upAxis, 1) << "the settings are the state's own";

        const std::vector<GlName> made = namesOf(state.gl);
        for (const GlName& object : made) {
            EXPECT_TRUE(object.exists(object.name)) << object.what << " " << object.name;
        }
        deleteGlObjects(state);
        for (const GlName& object : made) {
            EXPECT_FALSE(object.exists(object.name)) << object.what << " was left";
        }
        for (const GlName& object : namesOf(state.gl)) {
            EXPECT_EQ(object.name, 0u) << object.what << " keeps a freed name";
        }
    }
    std::remove(image.c_str());
}

// What one input prints on standard output.
std::string printedBy(const std::function<void()>& input) {
    std::ostringstream out;
    std::streambuf* const standardOutput = std::cout.rdbuf(out.rdbuf());
    input();
    std::cout.rdbuf(standardOutput);
    return out.str();
}

// A click is a press and a release of the left button with no drag between;
// it picks at the centre of its pixel, in the picture of the start window.
TEST_F(ModernCallbacksTest, InspectModeNamesTheClickedVertexMarksItAndLetsDragsTurn) {
    ModernState& state = scene();
    printedBy([&] { resizeWindow(state, 1500, 500); });
    const auto click = [&](int x, int y) {
        return printedBy([&] {
            onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
            onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
        });
    };
    const std::string dot = " \xC2\xB7 ";
    const std::string front = "middle sphere" + dot + "ring 9, sector 27, vertex 360" + dot +
                              "position (0.000, 0.000, 1.000)" + dot +
                              "normal (0.000, 0.000, 1.000)" + dot + "texture (0.750, 0.500)\n";

    EXPECT_EQ(click(750, 250), "") << "outside inspect mode a click prints nothing";
    EXPECT_EQ(printedBy([] { onKeyboard('i', 0, 0); }),
              "inspect mode on: a left click names the vertex under the pointer\n");
    EXPECT_FALSE(state.inspect.facetedLists.has_value()) << "the lists wait for the first pick";
    state.sceneChanged = false;
    EXPECT_EQ(click(750, 250), front);
    EXPECT_EQ(state.inspect.marked.sphere, kMiddleSphere);
    EXPECT_EQ(state.inspect.marked.vertex, 360u);
    EXPECT_TRUE(state.sceneChanged) << "the mark shows";
    drawFrame(state);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "drawing the mark";

    // A press, a drag and a release turn the spheres and pick nothing.
    EXPECT_EQ(printedBy([] {
                  onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 750, 250);
                  onMouseMotion(840, 250);
                  onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 840, 250);
              }),
              "");
    EXPECT_EQ(state.drag.orbitAngleY, 90.0f);
    EXPECT_EQ(state.inspect.marked.vertex, 360u) << "the mark stays on its vertex";
    // Turned right by 90, sector 18 faces the viewer.
    EXPECT_EQ(click(750, 250).rfind("middle sphere" + dot + "ring 9, sector 18, vertex 351", 0),
              0u);
    EXPECT_EQ(click(750, 20), "nothing under the pointer\n");
    EXPECT_EQ(state.inspect.marked.sphere, kNoSphere);

    // Space rebuilds the meshes inside out: the mark goes with the old ones,
    // and the new lists show the inside of the far half.
    state.drag.orbitAngleY = 0.0f;
    click(750, 250);
    ASSERT_EQ(state.inspect.marked.sphere, kMiddleSphere);
    onKeyboard(' ', 0, 0);
    drawFrame(state);
    EXPECT_EQ(state.inspect.marked.sphere, kNoSphere);
    EXPECT_EQ(click(750, 250).rfind("middle sphere" + dot + "ring 9, sector 9, vertex 342", 0), 0u);
    onKeyboard(' ', 0, 0);
    drawFrame(state);

    // The wheel moves the row in inspect mode as out of it, and clicks nothing.
    state.sceneChanged = false;
    EXPECT_EQ(printedBy([] {
                  onMouseButton(3, GLUT_DOWN, 750, 250);
                  onMouseButton(3, GLUT_UP, 750, 250);
              }),
              "");
    EXPECT_FLOAT_EQ(state.drag.viewDistance, 3.6f);
    EXPECT_TRUE(state.sceneChanged);
    onMouseButton(4, GLUT_DOWN, 750, 250);
    EXPECT_FLOAT_EQ(state.drag.viewDistance, 4.0f);

    // Leaving inspect mode drops the mark and the lists; clicks print nothing again.
    click(750, 250);
    state.sceneChanged = false;
    EXPECT_EQ(printedBy([] { onKeyboard('I', 0, 0); }), "inspect mode off\n");
    EXPECT_TRUE(state.sceneChanged) << "the mark goes from the picture";
    EXPECT_EQ(state.inspect.marked.sphere, kNoSphere);
    EXPECT_FALSE(state.inspect.facetedLists.has_value());
    EXPECT_FALSE(state.inspect.mainLists.has_value());
    EXPECT_EQ(click(750, 250), "");
}

// The web page's pointer: inspect mode on and off without a word, what it
// points at read out and marked, and its buttons turning and moving the row
// as the mouse's do, without inspect mode's click.
TEST_F(ModernCallbacksTest, ThePagesPointerPointsTurnsAndMovesWithoutPrinting) {
    ModernState& state = scene();
    printedBy([&] { resizeWindow(state, 1500, 500); });
    EXPECT_EQ(printedBy([&] { setInspectMode(state, true); }), "");
    EXPECT_EQ(inspectAt(state, 750.5, 250.5).vertex, 360u);
    EXPECT_EQ(state.inspect.marked.sphere, kMiddleSphere);

    state.sceneChanged = false;
    EXPECT_EQ(printedBy([&] {
                  pressPagePointer(state, GLUT_LEFT_BUTTON, true, 750, 250);
                  movePointer(state, 840, 250);
                  pressPagePointer(state, GLUT_LEFT_BUTTON, false, 840, 250);
              }),
              "");
    EXPECT_EQ(state.drag.orbitAngleY, 90.0f);
    EXPECT_EQ(state.inspect.marked.sphere, kNoSphere) << "the press took the mark away";
    EXPECT_TRUE(state.sceneChanged);

    // A press and a release where it went down: no click, nothing printed.
    inspectAt(state, 750.5, 250.5);
    EXPECT_EQ(printedBy([&] {
                  pressPagePointer(state, GLUT_LEFT_BUTTON, true, 750, 250);
                  pressPagePointer(state, GLUT_LEFT_BUTTON, false, 750, 250);
              }),
              "");
    EXPECT_FALSE(state.drag.leftButtonHeld);

    // The right button moves the row as the mouse's does, with no limit.
    pressPagePointer(state, GLUT_RIGHT_BUTTON, true, 750, 250);
    movePointer(state, 750, 275);
    pressPagePointer(state, GLUT_RIGHT_BUTTON, false, 750, 275);
    EXPECT_FLOAT_EQ(state.drag.viewDistance, -1.0f);
    EXPECT_FALSE(state.drag.rightButtonHeld);

    EXPECT_EQ(printedBy([&] { setInspectMode(state, false); }), "");
    EXPECT_FALSE(state.inspect.mainLists.has_value());
    state.drag = DragState{};
}

// The texture step makes the state's image into the texture, replacing the
// one before, or says why not: the line on `errors`, the reason alone as its
// result. No image named: no texture, and nothing said.
TEST_F(ModernCallbacksTest, TheTextureStepMakesTheStatesImageOrSaysWhyNot) {
    const std::string image = scratchFilePath("modern_texture_step_", "earth");
    ASSERT_TRUE(writeFile(image, makeBmp(imageHeader(4, 2, 24), ByteList(24, 0x80))));
    const std::string missing = scratchFilePath("modern_texture_step_", "missing");
    const struct {
        std::string file;
        bool made;
        const char* reportStart;
        const char* errorsStart;
        std::string refusal;
    } cases[] = {
        {"", false, "", "", ""},
        {image, true, "===== Bmp =====\nWidth: 4 pixels\nHeight: 2 pixels\n", "", ""},
        {missing, false, "",
         "spheremodern: no earth texture: ", "Failed to open a BMP file to read."},
    };
    ModernState state;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.empty() ? "no image" : c.file);
        // Each round starts with a texture of the image, which the step replaces.
        state.imageFile = image;
        std::ostringstream ignored;
        createEarthTexture(state, ignored, ignored);
        const unsigned int before = state.gl.earthTexture;
        ASSERT_NE(before, 0U);

        state.imageFile = c.file;
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(createEarthTexture(state, out, errors), c.refusal);
        EXPECT_EQ(state.gl.earthTexture != 0, c.made);
        EXPECT_EQ(glIsTexture(before), GL_FALSE) << "the texture before was left";
        EXPECT_EQ(out.str().rfind(c.reportStart, 0), 0U) << out.str();
        EXPECT_EQ(errors.str().rfind(c.errorsStart, 0), 0U) << errors.str();
        EXPECT_EQ(out.str().empty() && errors.str().empty(), c.file.empty());
    }
    deleteGlObjects(state);
    std::remove(image.c_str());
}

// A lost context (a browser's): its objects are forgotten, not deleted;
// nothing is drawn while it lasts, though keys still change the state; and
// making the objects again gives what the state now asks for, the render
// mode's GL state and the viewport included, with the texture from the same
// image.
TEST_F(ModernCallbacksTest, ALostContextsObjectsAreMadeAgainFromTheState) {
    std::streambuf* const standardOutput = std::cout.rdbuf(nullptr);  // the image report
    const std::string image = scratchFilePath("modern_lost_", "earth");
    ASSERT_TRUE(writeFile(image, makeBmp(imageHeader(4, 2, 24), ByteList(24, 0x80))));
    ModernState state;
    state.imageFile = image;
    state.windowWidth = 64;
    state.windowHeight = 48;
    ASSERT_TRUE(createGlObjects(state, std::cout, std::cerr));

    const GlObjects forgotten = state.gl;
    loseGlObjects(state);
    EXPECT_TRUE(state.glLost);
    for (const GlName& object : namesOf(state.gl)) {
        EXPECT_EQ(object.name, 0U) << object.what << " is still held";
    }
    // Here the context is still there, so what was forgotten still exists in it.
    for (const GlName& object : namesOf(forgotten)) {
        EXPECT_TRUE(object.exists(object.name)) << object.what << " was deleted";
    }

    const std::uint64_t frames = state.framesDrawn;
    pressKey(state, 'd');
    pressSpecialKey(state, GLUT_KEY_RIGHT);
    drawFrame(state);
    EXPECT_EQ(state.framesDrawn, frames) << "drawn while the context was lost";
    EXPECT_EQ(state.renderMode, 1);
    // The context that takes its place is in another mode's state.
    setRenderModeState(0);

    ASSERT_TRUE(createGlObjects(state, std::cout, std::cerr));
    EXPECT_FALSE(state.glLost);
    drawFrame(state);
    EXPECT_EQ(state.framesDrawn, frames + 1);
    expectBuffersHold(state, 37, 18);
    EXPECT_NE(glIsTexture(state.gl.earthTexture), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE) << "lines mode sees through";
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_FALSE);
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_LINE);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 64, 48}));

    setRenderModeState(0);
    deleteGlObjects(state);
    ModernState leftovers;
    leftovers.gl = forgotten;
    deleteGlObjects(leftovers);
    std::remove(image.c_str());
    std::cout.rdbuf(standardOutput);
}

// Only the program of the textured sphere has a sampler: a software renderer
// fetches texels for one even where a uniform turns the texture off.
TEST_F(ModernCallbacksTest, OnlyTheTexturedLitProgramSamplesATexture) {
    for (const bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "plain");
        std::ostringstream errors;
        const LitProgram lit = buildLitProgram(errors, textured);
        ASSERT_NE(lit.program, 0U) << errors.str();
        GLint uniforms = 0;
        // Only uniforms the linked program really uses are active, so a sampler that is declared
        // but never read would not count.
        glGetProgramiv(lit.program, GL_ACTIVE_UNIFORMS, &uniforms);
        int samplers = 0;
        for (GLint index = 0; index < uniforms; ++index) {
            GLint size = 0;
            GLenum type = 0;
            char name[64] = {};
            glGetActiveUniform(lit.program, static_cast<GLuint>(index), sizeof name, nullptr, &size,
                               &type, name);
            samplers += type == GL_SAMPLER_2D ? 1 : 0;
        }
        EXPECT_EQ(samplers, textured ? 1 : 0);
        // GL gives -1 as the location of a uniform the program does not have.
        EXPECT_EQ(lit.earth != -1, textured);
        glDeleteProgram(lit.program);
    }
}

}  // namespace
