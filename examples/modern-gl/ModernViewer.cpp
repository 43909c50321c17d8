#include "ModernViewer.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "CoreContext.h"
#include "CoreGl.h"
#include "CoreTexture.h"
#include "EarthImage.h"
#include "RenderMode.h"
#include "Sphere.h"
#include "ViewerWindow.h"
#include "WebPage.h"
#include "WindowFrame.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// GL_LIGHT_MODEL_AMBIENT keeps GL's default in the viewer; the fixed pipeline
// adds it, times the material's ambient, to every lit vertex.
constexpr float kSceneAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};

constexpr int kFilledMode = 0;  // the d key's first mode, the only one that culls
constexpr int kLinesMode = 1;   // its second

// Inspect mode's marker: magenta shows on grey, on the earth's blues, greens
// and ice, and on black.
constexpr float kMarkerColour[] = {1.0f, 0.0f, 1.0f, 1.0f};
constexpr const char* kNothingPicked = "nothing under the pointer";

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Both meshes as the settings ask: the left one faceted, the other with the
// settings' shading; and how long building them took.
struct Meshes {
    MeshSettings settings;
    bool reversed;
    Sphere faceted;
    Sphere main;
    double generationMs;
};

Meshes generateMeshes(const MeshSettings& settings, bool reversed) {
    const Clock::time_point start = Clock::now();
    Meshes meshes{
        settings, reversed,
        Sphere(kSphereRadius, settings.sectorCount, settings.stackCount, false, settings.upAxis),
        Sphere(kSphereRadius, settings.sectorCount, settings.stackCount, settings.smoothShading,
               settings.upAxis),
        0.0};
    if (reversed) {
        meshes.faceted.reverseNormals();
        meshes.main.reverseNormals();
    }
    meshes.generationMs = millisecondsSince(start);
    return meshes;
}

// Copies both meshes into their buffers and notes what the buffers now hold.
void uploadMeshes(ModernState& state, const Meshes& meshes) {
    const Clock::time_point start = Clock::now();
    uploadSphere(meshes.faceted, state.gl.facetedBuffers);
    uploadSphere(meshes.main, state.gl.mainBuffers);
    // glBufferData may return before the driver has taken the data; waiting
    // for GL makes the time include the whole copy.
    glFinish();
    MeshFigures& figures = state.meshFigures;
    figures.uploadMs = millisecondsSince(start);
    figures.generationMs = meshes.generationMs;
    figures.vertexCount = meshes.main.getVertexCount();
    figures.indexCount = meshes.main.getIndexCount();
    figures.facetedVertexCount = meshes.faceted.getVertexCount();
    state.builtSettings = meshes.settings;
    state.builtReversed = meshes.reversed;
}

// Inspect mode picks from the lists of the meshes in the buffers.
void holdLists(InspectState& inspect, Meshes&& meshes) {
    inspect.facetedLists.emplace(std::move(meshes.faceted));
    inspect.mainLists.emplace(std::move(meshes.main));
}

void dropLists(InspectState& inspect) {
    inspect.facetedLists.reset();
    inspect.mainLists.reset();
}

// Settings, then meshes, then buffers, then the title and the page's report.
// The lists go as soon
// as GL holds their copies, unless inspect mode picks from them: drawing
// needs only the buffers and their counts, and the next rebuild starts from
// the settings.
void rebuildMeshes(ModernState& state) {
    Meshes meshes = generateMeshes(state.meshSettings, state.normalsReversed);
    uploadMeshes(state, meshes);
    ++state.meshBuilds;
    glutSetWindowTitle(windowTitle(state.builtSettings, state.meshFigures).c_str());
    showMeshReportOnPage(meshes.main);
    // The mark's vertex numbers were those of the meshes before.
    InspectState& inspect = state.inspect;
    inspect.marked = VertexReadout{};
    if (inspect.on) {
        holdLists(inspect, std::move(meshes));
    } else {
        dropLists(inspect);
    }
}

bool meshesOutOfDate(const ModernState& state) {
    const MeshSettings& wanted = state.meshSettings;
    const MeshSettings& built = state.builtSettings;
    return wanted.sectorCount != built.sectorCount || wanted.stackCount != built.stackCount ||
           wanted.smoothShading != built.smoothShading || wanted.upAxis != built.upAxis ||
           state.normalsReversed != state.builtReversed;
}

// Mesh keys only say what they want; the next frame builds it once, however
// many came since the last (a queue of arrow keys at 2048 x 1024 would
// otherwise rebuild for each, a second apiece, before Escape is read).
void requestMeshes(ModernState& state) {
    state.sceneChanged = true;
}

// glLightfv and glMaterialfv: set once, since they never change.
void setLightAndMaterial(const LitProgram& lit) {
    glUseProgram(lit.program);
    // A directional light (w = 0) given while the modelview matrix is the
    // identity: its direction is already in eye space.
    const float* p = kLightPosition;
    const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const float toLight[] = {p[0] / length, p[1] / length, p[2] / length};
    // GL's default viewer is at infinity (GL_LIGHT_MODEL_LOCAL_VIEWER false),
    // so the direction to it is (0, 0, 1) at every vertex and the half vector
    // is the same for all of them.
    float half[] = {toLight[0], toLight[1], toLight[2] + 1.0f};
    const float halfLength = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
    for (float& component : half) {
        component /= halfLength;
    }
    glUniform3fv(lit.lightDirection, 1, toLight);
    glUniform3fv(lit.halfVector, 1, half);
    glUniform4fv(lit.sceneAmbient, 1, kSceneAmbient);
    glUniform4fv(lit.lightAmbient, 1, kLightAmbient);
    glUniform4fv(lit.lightDiffuse, 1, kLightDiffuse);
    glUniform4fv(lit.lightSpecular, 1, kLightSpecular);
    glUniform4fv(lit.materialAmbient, 1, kMaterialAmbient);
    glUniform4fv(lit.materialDiffuse, 1, kMaterialDiffuse);
    glUniform4fv(lit.materialSpecular, 1, kMaterialSpecular);
    glUniform1f(lit.materialShininess, kMaterialShininess);
    glUniform1i(lit.earth, 0);  // texture unit 0
    glUseProgram(0);
}

// The depth test and culling are the render mode's (setRenderModeState);
// the cull face and front face stay GL's defaults: back faces culled,
// counter-clockwise in front.
void setFixedGlState() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
#if defined(__EMSCRIPTEN__)
    glClearDepthf(1.0f);  // WebGL has only the float form
#else
    glClearDepth(1.0);
#endif
    glDepthFunc(GL_LEQUAL);
}

// The picture as picking sees it, with the lists that inspect mode holds.
PickScene pickSceneOf(const ModernState& state) {
    PickScene scene;
    scene.windowWidth = state.windowWidth;
    scene.windowHeight = state.windowHeight;
    scene.projection = state.projection;
    scene.orbitAngleX = state.drag.orbitAngleX;
    scene.orbitAngleY = state.drag.orbitAngleY;
    scene.viewDistance = state.drag.viewDistance;
    scene.facetedMesh = state.inspect.facetedLists ? &*state.inspect.facetedLists : nullptr;
    scene.mainMesh = state.inspect.mainLists ? &*state.inspect.mainLists : nullptr;
    scene.cullBackFaces = state.renderMode == kFilledMode;
    return scene;
}

// Each sphere turns about its own centre, and is drawn where picking looks
// for it.
Matrix4 placeSphere(const ModernState& state, int sphere) {
    return modelViewOf(pickSceneOf(state), sphere);
}

void drawLit(const ModernState& state, const SphereBuffers& buffers, const Matrix4& modelView,
             bool textured) {
    const LitProgram& lit = textured ? state.gl.texturedProgram : state.gl.litProgram;
    glUseProgram(lit.program);
    const Matrix4 modelViewProjection = multiply(state.projection, modelView);
    const Matrix3 normals = normalMatrix(modelView);
    glUniformMatrix4fv(lit.modelViewProjection, 1, GL_FALSE, modelViewProjection.elements.data());
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, normals.elements.data());
    drawTriangles(buffers, state.renderMode);
}

// The filled pass pushed back by a polygon offset so that the wire drawn next
// over the same surface wins the depth test.
void drawLitWithEdges(const ModernState& state, const SphereBuffers& buffers,
                      const Matrix4& modelView) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    drawLit(state, buffers, modelView, false);
    glDisable(GL_POLYGON_OFFSET_FILL);

    const EdgeProgram& edge = state.gl.edgeProgram;
    glUseProgram(edge.program);
    const Matrix4 modelViewProjection = multiply(state.projection, modelView);
    glUniformMatrix4fv(edge.modelViewProjection, 1, GL_FALSE, modelViewProjection.elements.data());
    drawEdges(buffers);
}

// The outlines are held only while lines mode draws them.
void holdOutlinesForMode(ModernState& state) {
    for (SphereBuffers* buffers : {&state.gl.facetedBuffers, &state.gl.mainBuffers}) {
        const bool held = buffers->outlineIndexCount > 0;
        if (state.renderMode == kLinesMode && !held) {
            makeOutlines(*buffers);
        } else if (state.renderMode != kLinesMode && held) {
            dropOutlines(*buffers);
        }
    }
}

// The marked vertex and the outline of its triangle, over everything else.
// In filled mode a triangle turned away is culled, and so is its mark.
void drawMarker(const ModernState& state) {
    const InspectState& inspect = state.inspect;
    const VertexReadout& marked = inspect.marked;
    if (!inspect.on || marked.sphere == kNoSphere || !inspect.facetedLists || !inspect.mainLists) {
        return;
    }
    const Sphere& mesh = marked.sphere == kLeftSphere ? *inspect.facetedLists : *inspect.mainLists;
    const std::vector<float>& positions = mesh.getVertexCoords();
    // The triangle's three corners, then the vertex.
    std::array<float, 12> points{};
    for (std::size_t p = 0; p < 4; ++p) {
        const std::size_t vertex = p < 3 ? marked.corners[p] : marked.vertex;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            points[3 * p + axis] = positions[3 * vertex + axis];
        }
    }
    const auto corner = [&points](std::size_t p) {
        return Point3{points[3 * p], points[3 * p + 1], points[3 * p + 2]};
    };
    const Matrix4 modelView = placeSphere(state, marked.sphere);
    if (state.renderMode == kFilledMode && !facesEye(modelView, corner(0), corner(1), corner(2))) {
        return;
    }
    const GlObjects& gl = state.gl;
    glUseProgram(gl.markerProgram.program);
    const Matrix4 modelViewProjection = multiply(state.projection, modelView);
    glUniformMatrix4fv(gl.markerProgram.modelViewProjection, 1, GL_FALSE,
                       modelViewProjection.elements.data());
    glBindVertexArray(gl.markerArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.markerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof points, points.data(), GL_STREAM_DRAW);
    const GLboolean depthTested = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
#if !defined(__EMSCRIPTEN__)
    glEnable(GL_PROGRAM_POINT_SIZE);  // the shader's size; WebGL always takes it
#endif
    glDrawArrays(GL_LINE_LOOP, 0, 3);
    glDrawArrays(GL_POINTS, 3, 1);
#if !defined(__EMSCRIPTEN__)
    glDisable(GL_PROGRAM_POINT_SIZE);
#endif
    if (depthTested == GL_TRUE) {
        glEnable(GL_DEPTH_TEST);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

// The marker's program and its buffer of four points at attribute 0.
void createMarker(GlObjects& gl) {
    glUseProgram(gl.markerProgram.program);
    glUniform4fv(gl.markerProgram.colour, 1, kMarkerColour);
    glUseProgram(0);
    glGenVertexArrays(1, &gl.markerArray);
    glGenBuffers(1, &gl.markerBuffer);
    glBindVertexArray(gl.markerArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.markerBuffer);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(kPositionAttribute);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

const ViewerDescription kModernDescription = {
    "spheremodern",
    "Shows the viewer's three spheres drawn from GL buffers with shaders (OpenGL 3.3\n"
    "core profile): faceted with its wire edges, smooth with its wire edges, and\n"
    "smooth with IMAGE wrapped around it. The mesh keys rebuild both meshes.",
    "  + or =, - or _     both counts doubled, halved\n"
    "  arrow keys         right / left: a sector more / fewer; up / down: a stack\n"
    "  f or F             middle and right mesh smooth or faceted\n"
    "  x, y or z          the poles on that axis\n"
    "  mouse wheel        up / down: move the row nearer / away, 0.4 units a notch,\n"
    "                     from 2 to 100 units away\n"
    "  i or I             inspect: a left click prints the vertex under the pointer\n"};

}  // namespace

bool createGlObjects(ModernState& state, std::ostream& out, std::ostream& errors) {
    GlObjects& gl = state.gl;
    gl.litProgram = buildLitProgram(errors, false);
    gl.texturedProgram = buildLitProgram(errors, true);
    gl.edgeProgram = buildEdgeProgram(errors);
    gl.markerProgram = buildMarkerProgram(errors);
    if (gl.litProgram.program == 0 || gl.texturedProgram.program == 0 ||
        gl.edgeProgram.program == 0 || gl.markerProgram.program == 0) {
        return false;
    }
    setFixedGlState();
    setLightAndMaterial(gl.litProgram);
    setLightAndMaterial(gl.texturedProgram);
    glUseProgram(gl.edgeProgram.program);
    glUniform4fv(gl.edgeProgram.colour, 1, kEdgeColour);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    setRenderModeState(state.renderMode);
    glViewport(0, 0, state.windowWidth, state.windowHeight);
    gl.facetedBuffers = createSphereBuffers();
    gl.mainBuffers = createSphereBuffers();
    createMarker(gl);
    rebuildMeshes(state);
    createEarthTexture(state, out, errors);
    state.glLost = false;
    state.sceneChanged = true;
    return true;
}

std::string createEarthTexture(ModernState& state, std::ostream& out, std::ostream& errors) {
    GlObjects& gl = state.gl;
    glDeleteTextures(1, &gl.earthTexture);
    gl.earthTexture = 0;
    if (state.imageFile.empty()) {
        return "";
    }
    // Without it the right sphere is drawn plain, as the viewer's; the same line says why.
    std::string refusal;
    gl.earthTexture = makeEarthTexture(createCoreTexture, state.imageFile, state.imageNamed,
                                       "spheremodern", out, errors, &refusal);
    state.sceneChanged = true;
    return refusal;
}

void deleteGlObjects(ModernState& state) {
    GlObjects& gl = state.gl;
    // Name 0 is passed over by every one of these calls.
    glDeleteProgram(gl.litProgram.program);
    glDeleteProgram(gl.texturedProgram.program);
    glDeleteProgram(gl.edgeProgram.program);
    glDeleteProgram(gl.markerProgram.program);
    deleteSphereBuffers(gl.facetedBuffers);
    deleteSphereBuffers(gl.mainBuffers);
    glDeleteVertexArrays(1, &gl.markerArray);
    glDeleteBuffers(1, &gl.markerBuffer);
    glDeleteTextures(1, &gl.earthTexture);
    gl = GlObjects{};
}

void loseGlObjects(ModernState& state) {
    state.gl = GlObjects{};
    state.glLost = true;
}

void drawFrame(ModernState& state) {
    if (state.glLost) {
        return;
    }
    state.sceneChanged = false;
    ++state.framesDrawn;
    if (meshesOutOfDate(state)) {
        rebuildMeshes(state);
    }
    holdOutlinesForMode(state);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const GlObjects& gl = state.gl;
    drawLitWithEdges(state, gl.facetedBuffers, placeSphere(state, kLeftSphere));
    drawLitWithEdges(state, gl.mainBuffers, placeSphere(state, kMiddleSphere));
    drawLit(state, gl.mainBuffers, placeSphere(state, kRightSphere), gl.earthTexture != 0);
    drawMarker(state);
    glutSwapBuffers();
    showOnPage(state.meshSettings, state.meshFigures, state.renderMode, state.normalsReversed,
               state.inspect.on);
}

void resizeWindow(ModernState& state, int width, int height) {
    state.windowWidth = width;
    state.windowHeight = height;
    state.sceneChanged = true;
    glViewport(0, 0, width, height);
    // The empty viewport of a zero height draws nothing.
    state.projection = windowProjection(width, height);
    printWindowSizeReport(std::cout, width, height, queryCurrentWindowSizes());
}

void pressKey(ModernState& state, unsigned char key) {
    if (key == kEscapeKey) {
        deleteGlObjects(state);
        std::exit(0);
    }
    if (key == 'h' || key == '?') {
        printKeyList(std::cerr, kModernDescription);
        std::cerr.flush();
        return;
    }
    if (key == ' ') {
        // Normals and winding change; the lists are gone, so the meshes are built again.
        state.normalsReversed = !state.normalsReversed;
        requestMeshes(state);
        return;
    }
    if (key == 'd' || key == 'D') {
        stepRenderMode(state.renderMode);
        state.sceneChanged = true;
        return;
    }
    if (key == 'i' || key == 'I') {
        const bool on = !state.inspect.on;
        setInspectMode(state, on);
        std::cout << (on ? "inspect mode on: a left click names the vertex under the pointer"
                         : "inspect mode off")
                  << std::endl;
        return;
    }
    if (applyMeshKey(key, state.meshSettings)) {
        requestMeshes(state);
    }
}

void pressSpecialKey(ModernState& state, int key) {
    if (applyMeshSpecialKey(key, state.meshSettings)) {
        requestMeshes(state);
    }
}

void pressMouse(ModernState& state, int button, int buttonState, int x, int y) {
    pressMouseButton(state.drag, button, buttonState, x, y);
    if (turnWheel(state.drag, static_cast<float>(wheelNotches(button, buttonState)))) {
        state.sceneChanged = true;
    }
    InspectState& inspect = state.inspect;
    if (!inspect.on || button != GLUT_LEFT_BUTTON) {
        return;
    }
    const bool clicked = buttonState == GLUT_UP && inspect.clickPending;
    inspect.clickPending = buttonState == GLUT_DOWN;
    if (clicked) {
        const std::string line = readoutLine(inspectAt(state, x + 0.5, y + 0.5));
        std::cout << (line.empty() ? kNothingPicked : line) << std::endl;
    }
}

void pressPagePointer(ModernState& state, int button, bool down, int x, int y) {
    pressMouseButton(state.drag, button, down ? GLUT_DOWN : GLUT_UP, x, y);
    // What was pointed at turns or moves away with the drag that begins.
    InspectState& inspect = state.inspect;
    if (down && inspect.marked.sphere != kNoSphere) {
        inspect.marked = VertexReadout{};
        state.sceneChanged = true;
    }
}

void movePointer(ModernState& state, int x, int y) {
    if (dragMouse(state.drag, x, y)) {
        state.sceneChanged = true;
        state.inspect.clickPending = false;  // a drag, not a click
    }
}

void askForMesh(ModernState& state, const MeshSettings& wanted) {
    if (applyMeshSettings(wanted, state.meshSettings)) {
        requestMeshes(state);
    }
}

void setInspectMode(ModernState& state, bool on) {
    InspectState& inspect = state.inspect;
    if (inspect.on == on) {
        return;
    }
    // A mark on screen goes with it; and the page learns of the mode from
    // the state that each frame hands it.
    state.sceneChanged = true;
    if (!on) {
        inspect = InspectState{};
    }
    inspect.on = on;
}

VertexReadout inspectAt(ModernState& state, double x, double y) {
    InspectState& inspect = state.inspect;
    if (!inspect.on) {
        return {};
    }
    if (!inspect.facetedLists || !inspect.mainLists) {
        holdLists(inspect, generateMeshes(state.builtSettings, state.builtReversed));
    }
    const VertexReadout picked = pickVertex(pickSceneOf(state), x, y);
    const VertexReadout& before = inspect.marked;
    if (picked.sphere != before.sphere || picked.triangle != before.triangle ||
        picked.vertex != before.vertex) {
        state.sceneChanged = true;
    }
    inspect.marked = picked;
    showPickOnPage(picked);
    return picked;
}

int runModernViewer(int argc, char** argv) {
    const ViewerCommandLine commandLine = parseViewerCommandLine(argc, argv);
    const int status = answerCommandLine(commandLine, kModernDescription, std::cout, std::cerr);
    if (status >= 0) {
        return status;
    }
    // Static: in the browser the main loop does not come back here, and this
    // function's stack is given up when it starts.
    static ModernState state;
    // A web page hands its image over once it has arrived
    // (spheremodernUseImage), and shows the report of each mesh drawn in
    // place of the first one.
#if !defined(__EMSCRIPTEN__)
    state.imageFile = commandLine.imageFile;
    state.imageNamed = commandLine.imageNamed;
    // The first output, before any window exists, as the viewer's. The
    // buffers get meshes of their own once the context exists.
    middleSphere(state.meshSettings, false).printReport();
#endif

    reportFreeglutErrors();
    // freeglut gets its own options, and nothing after "--".
    initFreeglut(commandLine);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(state.windowWidth, state.windowHeight);
    glutInitWindowPosition(kWindowPositionX, kWindowPositionY);
    createCoreProfileWindow("spheremodern", currentIndirectRequest(commandLine));

    setCallbackState(state);
    glutDisplayFunc(onDisplay);
    glutTimerFunc(kFramePeriodMs, onTimer, kFramePeriodMs);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutSpecialFunc(onSpecialKey);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseMotion);

    if (!createGlObjects(state, std::cout, std::cerr)) {
        return 1;
    }
    // freeglut ends the process with status 0 when the window is closed.
    glutMainLoop();
    return 0;
}

namespace {

// freeglut's callbacks take no user pointer, so they reach the state through
// this one.
ModernState* callbackState = nullptr;

}  // namespace

void setCallbackState(ModernState& state) {
    callbackState = &state;
}

// Called for the timer's redraws and, by freeglut itself, whenever the window
// must be repainted (exposed, first shown).
void onDisplay() {
    drawFrame(*callbackState);
}

void onTimer(int value) {
    glutTimerFunc(static_cast<unsigned int>(value), onTimer, value);
    ModernState& state = *callbackState;
    ++state.timerTicks;
    // An unchanged picture is not drawn again, as in the viewer.
    if (state.sceneChanged) {
        glutPostRedisplay();
    }
}

void onReshape(int width, int height) {
    resizeWindow(*callbackState, width, height);
}

void onKeyboard(unsigned char key, int /*x*/, int /*y*/) {
    pressKey(*callbackState, key);
}

void onSpecialKey(int key, int /*x*/, int /*y*/) {
    pressSpecialKey(*callbackState, key);
}

void onMouseButton(int button, int buttonState, int x, int y) {
    pressMouse(*callbackState, button, buttonState, x, y);
}

void onMouseMotion(int x, int y) {
    movePointer(*callbackState, x, y);
}

#if defined(__EMSCRIPTEN__)
// What the page calls: from its controls, the mesh settings all at once (one
// rebuild for any number of changes, by the next frame) and the viewer's own
// keys (d, space); from its layout, the canvas's new size; then the earth
// image once it is in the program's files, and the context's loss and return;
// and what the page's tests read of the turn.
extern "C" {
EMSCRIPTEN_KEEPALIVE void spheremodernSetMesh(int sectors, int stacks, int smooth, int upAxis) {
    askForMesh(*callbackState, MeshSettings{sectors, stacks, smooth != 0, upAxis});
}

EMSCRIPTEN_KEEPALIVE void spheremodernKey(int key) {
    onKeyboard(static_cast<unsigned char>(key), 0, 0);
}

// Inspect mode on (non-zero) or off, as the i key toggles it.
EMSCRIPTEN_KEEPALIVE void spheremodernInspect(int on) {
    setInspectMode(*callbackState, on != 0);
}

// In inspect mode, the vertex under CSS pixel (cssX, cssY) of the canvas,
// which the page shows cssWidth x cssHeight CSS pixels large; marked in the
// picture, and handed to the page's Module.onPick (WebPage.h). Returns the
// sphere, 0 to 2 from the left, or -1 for the background, off the canvas, or
// outside inspect mode (which hands nothing over).
EMSCRIPTEN_KEEPALIVE int spheremodernPick(double cssX, double cssY, double cssWidth,
                                          double cssHeight) {
    ModernState& state = *callbackState;
    const WindowPosition at =
        windowPositionOfCss(cssX, cssY, cssWidth, cssHeight, state.windowWidth, state.windowHeight);
    return inspectAt(state, at.x, at.y).sphere;
}

// Two fingers' distance grew by spreadCssPixels on a canvas shown cssHeight
// CSS pixels high: the row moves as a right-button drag down of as many
// window pixels.
EMSCRIPTEN_KEEPALIVE void spheremodernPinch(double spreadCssPixels, double cssHeight) {
    ModernState& state = *callbackState;
    const double spread = windowPixelsOfCss(spreadCssPixels, cssHeight, state.windowHeight);
    if (pinch(state.drag, floatOfPageNumber(spread))) {
        state.sceneChanged = true;
    }
}

// The page's pointer: a press (down non-zero) or release of a freeglut
// button code at CSS pixel (cssX, cssY) of a canvas shown cssWidth x
// cssHeight CSS pixels large (pressPagePointer). A release off any pixel
// (no CSS size) still releases, where the pointer last was.
EMSCRIPTEN_KEEPALIVE void spheremodernButton(int button, int down, double cssX, double cssY,
                                             double cssWidth, double cssHeight) {
    ModernState& state = *callbackState;
    const WindowPixel at =
        windowPixelOfCss(cssX, cssY, cssWidth, cssHeight, state.windowWidth, state.windowHeight);
    if (at.known) {
        pressPagePointer(state, button, down != 0, at.x, at.y);
    } else if (down == 0) {
        // The stored pointer holds whole pixels, well within an int.
        pressPagePointer(state, button, false, static_cast<int>(state.drag.lastMouseX),
                         static_cast<int>(state.drag.lastMouseY));
    }
}

// The page's pointer moved to CSS pixel (cssX, cssY) with a button held.
EMSCRIPTEN_KEEPALIVE void spheremodernMove(double cssX, double cssY, double cssWidth,
                                           double cssHeight) {
    ModernState& state = *callbackState;
    const WindowPixel at =
        windowPixelOfCss(cssX, cssY, cssWidth, cssHeight, state.windowWidth, state.windowHeight);
    if (at.known) {
        movePointer(state, at.x, at.y);
    }
}

// The wheel turned by this many notches, up positive, parts of one included.
EMSCRIPTEN_KEEPALIVE void spheremodernWheel(double notches) {
    ModernState& state = *callbackState;
    if (turnWheel(state.drag, floatOfPageNumber(notches))) {
        state.sceneChanged = true;
    }
}

// The texture from kEarthImageFile, whether or not it came: what became of
// it goes to the page. 0, with nothing done, while the context is lost: the
// page hands the image over again once it is back.
EMSCRIPTEN_KEEPALIVE int spheremodernUseImage() {
    ModernState& state = *callbackState;
    if (state.glLost) {
        return 0;
    }
    state.imageFile = kEarthImageFile;
    std::ostringstream out;
    std::ostringstream errors;
    const std::string refusal = createEarthTexture(state, out, errors);
    showTextureOnPage(state.gl.earthTexture != 0, out.str() + errors.str(), refusal);
    return 1;
}

EMSCRIPTEN_KEEPALIVE void spheremodernContextLost() {
    loseGlObjects(*callbackState);
}

// 1 once every object is made again in the restored context. The image gives
// the texture it gave before, whose lines the page shows already.
EMSCRIPTEN_KEEPALIVE int spheremodernContextRestored() {
    std::ostringstream imageLines;
    std::ostringstream errors;
    if (!createGlObjects(*callbackState, imageLines, errors)) {
        std::cerr << errors.str() << std::flush;
        return 0;
    }
    return 1;
}

// The canvas's drawing buffer as the page lays it out: width x height
// pixels, pixelDensity of them to a CSS pixel. It goes the way of a window
// resize (GLUT's reshape: viewport, projection, window-size report), and a
// drag goes on turning one degree per CSS pixel.
EMSCRIPTEN_KEEPALIVE void spheremodernResize(int width, int height, double pixelDensity) {
    if (width < 1 || height < 1) {
        return;
    }
    const bool usable = std::isfinite(pixelDensity) && pixelDensity > 0.0;
    callbackState->drag.pixelDensity = usable ? static_cast<float>(pixelDensity) : 1.0f;
    glutReshapeWindow(width, height);
}

// How far the drags have turned the spheres, in degrees: about X for axis 1,
// about Y for any other.
EMSCRIPTEN_KEEPALIVE float spheremodernOrbitAngle(int axis) {
    return axis == 1 ? callbackState->drag.orbitAngleX : callbackState->drag.orbitAngleY;
}
}
#endif
