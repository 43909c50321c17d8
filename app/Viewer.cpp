#include "Viewer.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "CommandLine.h"
#include "EarthTexture.h"
#include "GlutHeaders.h"
#include "MouseInput.h"
#include "RenderMode.h"
#include "SceneConstants.h"
#include "ViewerWindow.h"
#include "WindowFrame.h"

// The start values come from SceneConstants.h; resetViewerState gives them again.
int windowWidth = kStartWindowWidth;
int windowHeight = kStartWindowHeight;
bool leftButtonHeld = false;
bool rightButtonHeld = false;
float lastMouseX = 0.0f;
float lastMouseY = 0.0f;
float orbitAngleX = 0.0f;
float orbitAngleY = 0.0f;
float viewDistance = kStartViewDistance;
int renderMode = 0;
std::uint32_t earthTexture = 0;
// Nothing is on screen yet, so the first frame is due.
bool sceneChanged = true;
std::uint64_t timerTicks = 0;
std::uint64_t framesDrawn = 0;

// Built before main runs, faceted first; destroyed in the reverse order.
Sphere facetedSphere(1.0f, 36, 18, false, 2);
Sphere smoothSphere(1.0f, 36, 18, true, 2);

namespace {

void setFixedGlState() {
    glShadeModel(GL_SMOOTH);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
}

void setLight() {
    glLightfv(GL_LIGHT0, GL_AMBIENT, kLightAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kLightDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kLightSpecular);
    glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);
    glEnable(GL_LIGHT0);
}

// A reader of standard output that goes away (`sphereviewer | head -3`) ends
// the reports, not the viewer: writes into the closed pipe then just fail.
void keepRunningWhenOutputCloses() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#else
    // No SIGPIPE on this system: such a write fails without one.
#endif
}

const ViewerDescription kViewerDescription = {
    "sphereviewer",
    "Shows a UV-sphere mesh three ways, side by side: faceted with its wire edges,\n"
    "smooth with its wire edges, and smooth with IMAGE wrapped around it.",
    ""};

// Each sphere turns about its own centre: the rotations follow the move to its slot.
void moveToSlotAndTurn(float slotX) {
    if (slotX != 0.0f) {
        glTranslatef(slotX, 0.0f, 0.0f);
    }
    glRotatef(orbitAngleX, 1.0f, 0.0f, 0.0f);
    glRotatef(orbitAngleY, 0.0f, 1.0f, 0.0f);
}

// The drag arithmetic is the one both viewers share (MouseInput.h), which
// works on a DragState; the viewer keeps that state in its plain globals, so
// each mouse event reads them into one and writes the result back.
template <typename Step>
void stepDrag(Step step) {
    DragState drag{leftButtonHeld, rightButtonHeld, lastMouseX,  lastMouseY,
                   orbitAngleX,    orbitAngleY,     viewDistance};
    step(drag);
    leftButtonHeld = drag.leftButtonHeld;
    rightButtonHeld = drag.rightButtonHeld;
    lastMouseX = drag.lastMouseX;
    lastMouseY = drag.lastMouseY;
    orbitAngleX = drag.orbitAngleX;
    orbitAngleY = drag.orbitAngleY;
    viewDistance = drag.viewDistance;
}

}  // namespace

void resetViewerState() {
    windowWidth = kStartWindowWidth;
    windowHeight = kStartWindowHeight;
    leftButtonHeld = false;
    rightButtonHeld = false;
    lastMouseX = 0.0f;
    lastMouseY = 0.0f;
    orbitAngleX = 0.0f;
    orbitAngleY = 0.0f;
    viewDistance = kStartViewDistance;
    renderMode = 0;
    sceneChanged = true;
}

void setUpGlState() {
    setFixedGlState();
    setLight();
}

int runViewer(int argc, char** argv) {
    // Help and usage errors come before any report or window.
    const ViewerCommandLine commandLine = parseViewerCommandLine(argc, argv);
    const int status = answerCommandLine(commandLine, kViewerDescription, std::cout, std::cerr);
    if (status >= 0) {
        return status;
    }
    keepRunningWhenOutputCloses();
    resetViewerState();
    // The first output, before any window exists.
    smoothSphere.printReport();

    // freeglut gets its own options, and nothing after "--".
    initFreeglut(commandLine);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(windowWidth, windowHeight);
    glutInitWindowPosition(kWindowPositionX, kWindowPositionY);
    const IndirectRequest indirect = currentIndirectRequest(commandLine);
    createWindowOrRefuseIndirect(argv[0], "sphereviewer", indirect);
    // A context that cannot draw is named as such, before the image is read.
    if (!contextCanDraw("sphereviewer", indirect, std::cerr)) {
        return 1;
    }

    glutDisplayFunc(onDisplay);
    glutTimerFunc(kFramePeriodMs, onTimer, kFramePeriodMs);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseMotion);

    setUpGlState();
    // Without its image the right sphere is drawn plain; one line on standard
    // error says why. Standard output keeps only the reports.
    earthTexture =
        createEarthTexture(commandLine.imageFile, commandLine.imageNamed, "sphereviewer");

    // freeglut ends the process with status 0 when the window is closed.
    glutMainLoop();
    return 0;
}

// Called for the timer's redraws and, by freeglut itself, whenever the window
// must be repainted (exposed, first shown).
void onDisplay() {
    sceneChanged = false;
    ++framesDrawn;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -viewDistance);

    glMaterialfv(GL_FRONT, GL_AMBIENT, kMaterialAmbient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, kMaterialDiffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, kMaterialSpecular);
    glMaterialf(GL_FRONT, GL_SHININESS, kMaterialShininess);

    glPushMatrix();
    moveToSlotAndTurn(-kSphereSpacing);
    glBindTexture(GL_TEXTURE_2D, 0);
    facetedSphere.drawFilledWithEdges(kEdgeColour);
    glPopMatrix();

    // The edge drawing leaves its colour in the diffuse material.
    glMaterialfv(GL_FRONT, GL_DIFFUSE, kMaterialDiffuse);

    glPushMatrix();
    moveToSlotAndTurn(0.0f);
    glBindTexture(GL_TEXTURE_2D, 0);
    smoothSphere.drawFilledWithEdges(kEdgeColour);
    glPopMatrix();

    glMaterialfv(GL_FRONT, GL_DIFFUSE, kMaterialDiffuse);

    glPushMatrix();
    moveToSlotAndTurn(kSphereSpacing);
    glBindTexture(GL_TEXTURE_2D, earthTexture);
    smoothSphere.drawFilled();
    glPopMatrix();

    glBindTexture(GL_TEXTURE_2D, 0);

    drawInfoOverlay();

    glPopMatrix();
    glutSwapBuffers();
}

void onTimer(int value) {
    glutTimerFunc(static_cast<unsigned int>(value), onTimer, value);
    ++timerTicks;
    // An unchanged picture is not drawn again: on a software renderer that
    // frame is most of an idle viewer's CPU.
    if (sceneChanged) {
        glutPostRedisplay();
    }
}

void onReshape(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    sceneChanged = true;

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A zero height gives a non-finite aspect; the empty viewport draws nothing then.
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    gluPerspective(kFieldOfViewDegrees, static_cast<double>(aspect), kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    printWindowSizeReport(std::cout, width, height, queryCurrentWindowSizes());
}

void onKeyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (key == kEscapeKey) {
        std::exit(0);
    }
    if (key == ' ') {
        facetedSphere.reverseNormals();
        smoothSphere.reverseNormals();
        sceneChanged = true;
        return;
    }
    if (key == 'd' || key == 'D') {
        stepRenderMode(renderMode);
        sceneChanged = true;
        return;
    }
    if (key == 'h' || key == '?') {
        // Standard error: standard output carries only the reports.
        printKeyList(std::cerr, kViewerDescription);
        std::cerr.flush();
    }
}

void onMouseButton(int button, int state, int x, int y) {
    stepDrag([&](DragState& drag) { pressMouseButton(drag, button, state, x, y); });
}

void onMouseMotion(int x, int y) {
    stepDrag([&](DragState& drag) {
        if (dragMouse(drag, x, y)) {
            sceneChanged = true;
        }
    });
}
