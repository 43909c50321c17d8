#include "ModernViewer.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "CoreContext.h"
#include "CoreGl.h"
#include "CoreTexture.h"
#include "EarthImage.h"
#include "Matrices.h"
#include "MeshControls.h"
#include "MouseInput.h"
#include "RenderMode.h"
#include "SceneConstants.h"
#include "Shaders.h"
#include "Sphere.h"
#include "SphereBuffers.h"
#include "WebPage.h"
#include "WindowFrame.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

// The viewer's state, with the same start values; the drag state (orbit
// angles, view distance) and the mouse callbacks are the viewer's own, from
// MouseInput.h.
int windowWidth = kStartWindowWidth;
int windowHeight = kStartWindowHeight;
int renderMode = 0;  // 0 filled, 1 lines, 2 points
unsigned int earthTexture = 0;

// The mesh controls' state: the settings and whether space has turned the
// meshes inside out, which a rebuild keeps.
MeshSettings meshSettings;
bool normalsReversed = false;
MeshFigures meshFigures;

// What the shaders draw with: the meshes in buffers.
SphereBuffers facetedBuffers;
SphereBuffers mainBuffers;

std::uint64_t timerTicks = 0;
std::uint64_t framesDrawn = 0;
std::uint64_t meshBuilds = 0;

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kRadius = 1.0f;
// GL_LIGHT_MODEL_AMBIENT keeps GL's default in the viewer; the fixed pipeline
// adds it, times the material's ambient, to every lit vertex.
constexpr float kSceneAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};

// Left: faceted. Middle and right: the mesh the title describes. Built (and
// timed) at start-up and by the first frame after mesh keys or space, and
// held only until their lists are in the buffers.
std::optional<Sphere> facetedSphere;
std::optional<Sphere> mainSphere;

// What the buffers hold: the settings and the turn inside out they were built with.
MeshSettings builtSettings;
bool builtReversed = false;

constexpr int kLinesMode = 1;  // the d key's second mode

// The programs, and the projection that onReshape keeps in step with the window.
LitProgram litProgram;
LitProgram texturedProgram;
EdgeProgram edgeProgram;
Matrix4 projection = identityMatrix();

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void generateMeshes() {
    const Clock::time_point start = Clock::now();
    facetedSphere.emplace(kRadius, meshSettings.sectorCount, meshSettings.stackCount, false,
                          meshSettings.upAxis);
    mainSphere.emplace(kRadius, meshSettings.sectorCount, meshSettings.stackCount,
                       meshSettings.smoothShading, meshSettings.upAxis);
    if (normalsReversed) {
        facetedSphere->reverseNormals();
        mainSphere->reverseNormals();
    }
    meshFigures.generationMs = millisecondsSince(start);
    meshFigures.vertexCount = mainSphere->getVertexCount();
    meshFigures.indexCount = mainSphere->getIndexCount();
    meshFigures.facetedVertexCount = facetedSphere->getVertexCount();
    builtSettings = meshSettings;
    builtReversed = normalsReversed;
    ++meshBuilds;
}

void uploadMeshes() {
    const Clock::time_point start = Clock::now();
    uploadSphere(*facetedSphere, facetedBuffers);
    uploadSphere(*mainSphere, mainBuffers);
    // glBufferData may return before the driver has taken the data; waiting
    // for GL makes the time include the whole copy.
    glFinish();
    meshFigures.uploadMs = millisecondsSince(start);
}

// The lists go once GL holds their copies: drawing needs only the buffers and
// their counts, and a rebuild starts from the settings.
void releaseMeshLists() {
    facetedSphere.reset();
    mainSphere.reset();
}

bool meshesOutOfDate() {
    return meshSettings.sectorCount != builtSettings.sectorCount ||
           meshSettings.stackCount != builtSettings.stackCount ||
           meshSettings.smoothShading != builtSettings.smoothShading ||
           meshSettings.upAxis != builtSettings.upAxis || normalsReversed != builtReversed;
}

void rebuildMeshes() {
    generateMeshes();
    uploadMeshes();
    releaseMeshLists();
    glutSetWindowTitle(windowTitle(meshSettings, meshFigures).c_str());
}

// Keys only say what they want; the next frame builds it once, however many
// came since the last (a queue of arrow keys at 2048 x 1024 would otherwise
// rebuild for each, a second apiece, before Escape is read).
void requestMeshes() {
    sceneChanged = true;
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

void setFixedGlState() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);  // GL's defaults: back faces culled, counter-clockwise in front
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
#if defined(__EMSCRIPTEN__)
    glClearDepthf(1.0f);  // WebGL has only the float form
#else
    glClearDepth(1.0);
#endif
    glDepthFunc(GL_LEQUAL);
}

// glTranslatef to the slot, then the two glRotatef: each sphere turns about
// its own centre.
Matrix4 placeSphere(const Matrix4& view, float slotX) {
    Matrix4 modelView = multiply(view, translationMatrix(slotX, 0.0f, 0.0f));
    modelView = multiply(modelView, rotationMatrix(orbitAngleX, 1.0f, 0.0f, 0.0f));
    return multiply(modelView, rotationMatrix(orbitAngleY, 0.0f, 1.0f, 0.0f));
}

void drawLit(const SphereBuffers& buffers, const Matrix4& modelView, bool textured) {
    const LitProgram& lit = textured ? texturedProgram : litProgram;
    glUseProgram(lit.program);
    const Matrix4 modelViewProjection = multiply(projection, modelView);
    const Matrix3 normals = normalMatrix(modelView);
    glUniformMatrix4fv(lit.modelViewProjection, 1, GL_FALSE, modelViewProjection.elements.data());
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, normals.elements.data());
    drawTriangles(buffers, renderMode);
}

// The filled pass pushed back by a polygon offset so that the wire drawn next
// over the same surface wins the depth test.
void drawLitWithEdges(const SphereBuffers& buffers, const Matrix4& modelView) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    drawLit(buffers, modelView, false);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glUseProgram(edgeProgram.program);
    const Matrix4 modelViewProjection = multiply(projection, modelView);
    glUniformMatrix4fv(edgeProgram.modelViewProjection, 1, GL_FALSE,
                       modelViewProjection.elements.data());
    drawEdges(buffers);
}

}  // namespace

bool setUpModernScene(std::ostream& errors) {
    litProgram = buildLitProgram(errors, false);
    texturedProgram = buildLitProgram(errors, true);
    edgeProgram = buildEdgeProgram(errors);
    if (litProgram.program == 0 || texturedProgram.program == 0 || edgeProgram.program == 0) {
        return false;
    }
    setFixedGlState();
    setLightAndMaterial(litProgram);
    setLightAndMaterial(texturedProgram);
    glUseProgram(edgeProgram.program);
    glUniform4fv(edgeProgram.colour, 1, kEdgeColour);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    facetedBuffers = createSphereBuffers();
    mainBuffers = createSphereBuffers();
    if (!mainSphere) {
        generateMeshes();
    }
    uploadMeshes();
    releaseMeshLists();
    glutSetWindowTitle(windowTitle(meshSettings, meshFigures).c_str());
    return true;
}

// Called for the timer's redraws and, by freeglut itself, whenever the window
// must be repainted (exposed, first shown).
void onDisplay() {
    sceneChanged = false;
    ++framesDrawn;
    if (meshesOutOfDate()) {
        rebuildMeshes();
    }
    // The outlines are held only while lines mode draws them.
    for (SphereBuffers* buffers : {&facetedBuffers, &mainBuffers}) {
        const bool held = buffers->outlineIndexCount > 0;
        if (renderMode == kLinesMode && !held) {
            makeOutlines(*buffers);
        } else if (renderMode != kLinesMode && held) {
            dropOutlines(*buffers);
        }
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const Matrix4 view = translationMatrix(0.0f, 0.0f, -viewDistance);
    drawLitWithEdges(facetedBuffers, placeSphere(view, -kSphereSpacing));
    drawLitWithEdges(mainBuffers, placeSphere(view, 0.0f));
    drawLit(mainBuffers, placeSphere(view, kSphereSpacing), earthTexture != 0);
    glutSwapBuffers();
    showOnPage(meshSettings, renderMode, normalsReversed, windowTitle(meshSettings, meshFigures),
               overlayLines(kRadius, meshSettings, meshFigures));
}

void onTimer(int value) {
    glutTimerFunc(static_cast<unsigned int>(value), onTimer, value);
    ++timerTicks;
    // An unchanged picture is not drawn again, as in the viewer.
    if (sceneChanged) {
        glutPostRedisplay();
    }
}

void onReshape(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    sceneChanged = true;
    glViewport(0, 0, width, height);
    // A zero height gives a non-finite aspect; the empty viewport draws nothing then.
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    projection =
        perspectiveMatrix(kFieldOfViewDegrees, static_cast<double>(aspect), kNearPlane, kFarPlane);
    printWindowSizeReport(std::cout, width, height, queryCurrentWindowSizes());
}

namespace {

const ViewerDescription kModernDescription = {
    "spheremodern",
    "Shows the viewer's three spheres drawn from GL buffers with shaders (OpenGL 3.3\n"
    "core profile): faceted with its wire edges, smooth with its wire edges, and\n"
    "smooth with IMAGE wrapped around it. The mesh keys rebuild both meshes.",
    "  + or =, - or _     both counts doubled, halved\n"
    "  arrow keys         right / left: a sector more / fewer; up / down: a stack\n"
    "  f or F             middle and right mesh smooth or faceted\n"
    "  x, y or z          the poles on that axis\n"};

}  // namespace

void onKeyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (key == kEscapeKey) {
        std::exit(0);
    }
    if (key == 'h' || key == '?') {
        printKeyList(std::cerr, kModernDescription);
        std::cerr.flush();
        return;
    }
    if (key == ' ') {
        // Normals and winding change; the lists are gone, so the meshes are built again.
        normalsReversed = !normalsReversed;
        requestMeshes();
        return;
    }
    if (key == 'd' || key == 'D') {
        stepRenderMode(renderMode);
        sceneChanged = true;
        return;
    }
    if (applyMeshKey(key, meshSettings)) {
        requestMeshes();
    }
}

void onSpecialKey(int key, int /*x*/, int /*y*/) {
    if (applyMeshSpecialKey(key, meshSettings)) {
        requestMeshes();
    }
}

#if defined(__EMSCRIPTEN__)
// What the page's controls call: the mesh settings all at once (one rebuild
// for any number of changes, by the next frame), and the viewer's own keys
// (d, space).
extern "C" {
EMSCRIPTEN_KEEPALIVE void spheremodernSetMesh(int sectors, int stacks, int smooth, int upAxis) {
    const MeshSettings wanted{sectors, stacks, smooth != 0, upAxis};
    if (applyMeshSettings(wanted, meshSettings)) {
        requestMeshes();
    }
}

EMSCRIPTEN_KEEPALIVE void spheremodernKey(int key) {
    onKeyboard(static_cast<unsigned char>(key), 0, 0);
}
}
#endif

int runModernViewer(int argc, char** argv) {
    const ViewerCommandLine commandLine = parseViewerCommandLine(argc, argv);
    const int status = answerCommandLine(commandLine, kModernDescription, std::cout, std::cerr);
    if (status >= 0) {
        return status;
    }
    generateMeshes();
    // The first output, before any window exists, as the viewer's.
    mainSphere->printReport();

    reportFreeglutErrors();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(windowWidth, windowHeight);
    glutInitWindowPosition(kWindowPositionX, kWindowPositionY);
    createCoreProfileWindow("spheremodern");

    glutDisplayFunc(onDisplay);
    glutTimerFunc(kFramePeriodMs, onTimer, kFramePeriodMs);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutSpecialFunc(onSpecialKey);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseMotion);

    if (!setUpModernScene(std::cerr)) {
        return 1;
    }
    // Without it the right sphere is drawn plain, as the viewer's; the same line says why.
    earthTexture = makeEarthTexture(createCoreTexture, commandLine.imageFile,
                                    commandLine.imageNamed, "spheremodern", std::cout, std::cerr);

    // freeglut ends the process with status 0 when the window is closed.
    glutMainLoop();
    return 0;
}
