#include "ModernViewer.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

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

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kRadius = 1.0f;
// GL_LIGHT_MODEL_AMBIENT keeps GL's default in the viewer; the fixed pipeline
// adds it, times the material's ambient, to every lit vertex.
constexpr float kSceneAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};

// The viewer's state, with the same start values; the drag state (orbit
// angles, view distance) and the mouse callbacks are the viewer's own, from
// MouseInput.h.
int windowWidth = kStartWindowWidth;
int windowHeight = kStartWindowHeight;
int renderMode = 0;  // 0 filled, 1 lines, 2 points
GLuint earthTexture = 0;

// The mesh controls' state: the settings and whether space has turned the
// meshes inside out, which a rebuild keeps.
MeshSettings meshSettings;
bool normalsReversed = false;
MeshFigures meshFigures;

// Left: faceted. Middle and right: the mesh the title describes. Built (and
// timed) at start-up and after every mesh key.
std::optional<Sphere> facetedSphere;
std::optional<Sphere> mainSphere;

// What the shaders draw with: the meshes in buffers, the programs, and the
// projection that onReshape keeps in step with the window.
SphereBuffers facetedBuffers;
SphereBuffers mainBuffers;
LitProgram litProgram;
EdgeProgram edgeProgram;
Matrix4 projection = identityMatrix();

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void generateMeshes() {
    // Freed first, so that the old and the new meshes are never held at once.
    facetedSphere.reset();
    mainSphere.reset();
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

void rebuildMeshes() {
    generateMeshes();
    uploadMeshes();
    glutSetWindowTitle(windowTitle(meshSettings, meshFigures).c_str());
}

// glLightfv and glMaterialfv: set once, since they never change.
void setLightAndMaterial() {
    glUseProgram(litProgram.program);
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
    glUniform3fv(litProgram.lightDirection, 1, toLight);
    glUniform3fv(litProgram.halfVector, 1, half);
    glUniform4fv(litProgram.sceneAmbient, 1, kSceneAmbient);
    glUniform4fv(litProgram.lightAmbient, 1, kLightAmbient);
    glUniform4fv(litProgram.lightDiffuse, 1, kLightDiffuse);
    glUniform4fv(litProgram.lightSpecular, 1, kLightSpecular);
    glUniform4fv(litProgram.materialAmbient, 1, kMaterialAmbient);
    glUniform4fv(litProgram.materialDiffuse, 1, kMaterialDiffuse);
    glUniform4fv(litProgram.materialSpecular, 1, kMaterialSpecular);
    glUniform1f(litProgram.materialShininess, kMaterialShininess);
    glUniform1i(litProgram.earth, 0);  // texture unit 0

    glUseProgram(edgeProgram.program);
    glUniform4fv(edgeProgram.colour, 1, kEdgeColour);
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
    glUseProgram(litProgram.program);
    const Matrix4 modelViewProjection = multiply(projection, modelView);
    const Matrix3 normals = normalMatrix(modelView);
    glUniformMatrix4fv(litProgram.modelViewProjection, 1, GL_FALSE,
                       modelViewProjection.elements.data());
    glUniformMatrix3fv(litProgram.normalMatrix, 1, GL_FALSE, normals.elements.data());
    glUniform1i(litProgram.textured, textured ? 1 : 0);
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

void onDisplay() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const Matrix4 view = translationMatrix(0.0f, 0.0f, -viewDistance);
    drawLitWithEdges(facetedBuffers, placeSphere(view, -kSphereSpacing));
    drawLitWithEdges(mainBuffers, placeSphere(view, 0.0f));
    drawLit(mainBuffers, placeSphere(view, kSphereSpacing), earthTexture != 0);
    glutSwapBuffers();
    showOnPage(meshSettings, renderMode, normalsReversed, windowTitle(meshSettings, meshFigures),
               *mainSphere);
}

void onTimer(int value) {
    glutTimerFunc(static_cast<unsigned int>(value), onTimer, value);
    glutPostRedisplay();
}

void onReshape(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    glViewport(0, 0, width, height);
    // A zero height gives a non-finite aspect; the empty viewport draws nothing then.
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    projection =
        perspectiveMatrix(kFieldOfViewDegrees, static_cast<double>(aspect), kNearPlane, kFarPlane);
    printWindowSizeReport(std::cout, width, height, queryCurrentWindowSizes());
}

void onKeyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (key == kEscapeKey) {
        std::exit(0);
    }
    if (key == ' ') {
        // Normals and winding change, so both lists go to GL again.
        normalsReversed = !normalsReversed;
        facetedSphere->reverseNormals();
        mainSphere->reverseNormals();
        uploadMeshes();
        return;
    }
    if (key == 'd' || key == 'D') {
        stepRenderMode(renderMode);
        return;
    }
    if (applyMeshKey(key, meshSettings)) {
        rebuildMeshes();
    }
}

void onSpecialKey(int key, int /*x*/, int /*y*/) {
    if (applyMeshSpecialKey(key, meshSettings)) {
        rebuildMeshes();
    }
}

}  // namespace

#if defined(__EMSCRIPTEN__)
// What the page's controls call: the mesh settings all at once (one rebuild
// for any number of changes), and the viewer's own keys (d, space).
extern "C" {
EMSCRIPTEN_KEEPALIVE void spheremodernSetMesh(int sectors, int stacks, int smooth, int upAxis) {
    const MeshSettings wanted{sectors, stacks, smooth != 0, upAxis};
    if (applyMeshSettings(wanted, meshSettings)) {
        rebuildMeshes();
    }
}

EMSCRIPTEN_KEEPALIVE void spheremodernKey(int key) {
    onKeyboard(static_cast<unsigned char>(key), 0, 0);
}
}
#endif

int runModernViewer(int argc, char** argv) {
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

    litProgram = buildLitProgram(std::cerr);
    edgeProgram = buildEdgeProgram(std::cerr);
    if (litProgram.program == 0 || edgeProgram.program == 0) {
        return 1;
    }
    setFixedGlState();
    setLightAndMaterial();
    glActiveTexture(GL_TEXTURE0);
    std::string textureFailure;
    earthTexture = createCoreTexture(kEarthImageFile, std::cout, &textureFailure);
    if (earthTexture == 0) {
        // The right sphere is drawn plain, as the viewer's; the same line says why.
        printNoTextureLine(std::cerr, "spheremodern", kEarthImageFile, textureFailure);
    }

    facetedBuffers = createSphereBuffers();
    mainBuffers = createSphereBuffers();
    uploadMeshes();
    glutSetWindowTitle(windowTitle(meshSettings, meshFigures).c_str());

    // freeglut ends the process with status 0 when the window is closed.
    glutMainLoop();
    return 0;
}
