#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "Matrices.h"
#include "MeshControls.h"
#include "MouseInput.h"
#include "Picking.h"
#include "SceneConstants.h"
#include "Shaders.h"
#include "Sphere.h"
#include "SphereBuffers.h"

// spheremodern: the viewer's three spheres, drawn from GL buffers with GLSL
// shaders in an OpenGL 3.3 core-profile context, with live mesh controls.
//
// All its state is one ModernState, handed to each step: createGlObjects
// (init) and deleteGlObjects (cleanup) make and free what lives in the GL
// context, loseGlObjects forgets it when the context is lost, drawFrame
// draws, and the input steps change the settings. No step keeps state of its
// own or opens a window (runModernViewer does); all run on the thread of the
// freeglut main loop.

// What lives in the GL context: made together by createGlObjects, freed
// together by deleteGlObjects.
struct GlObjects {
    LitProgram litProgram;          // left and middle spheres
    LitProgram texturedProgram;     // right sphere
    EdgeProgram edgeProgram;        // the wire
    SphereBuffers facetedBuffers;   // left: the faceted mesh
    SphereBuffers mainBuffers;      // middle and right: the mesh of meshSettings
    unsigned int earthTexture = 0;  // 0 while the right sphere has no texture
    // Inspect mode's marker: a flat colour, with points several pixels wide,
    // and the picked triangle's three corners and its vertex in one buffer.
    EdgeProgram markerProgram;
    unsigned int markerArray = 0;
    unsigned int markerBuffer = 0;
};

// Inspect mode (the i key): a left click that does not drag names the vertex
// under the pointer on standard output and marks it in the picture.
struct InspectState {
    bool on = false;
    bool clickPending = false;  // the left button went down and has not dragged since
    VertexReadout marked;       // the last pick; sphere kNoSphere: none
    // The lists of the meshes in the buffers, which picking reads: made by
    // the first pick that needs them, kept while inspect mode is on and a
    // rebuild replaces them, dropped when it is left.
    std::optional<Sphere> facetedLists;
    std::optional<Sphere> mainLists;
};

struct ModernState {
    // The viewer's own controls, with its start values.
    int windowWidth = kStartWindowWidth;  // drawing area, pixels
    int windowHeight = kStartWindowHeight;
    DragState drag;      // buttons, pointer, orbit angles, view distance
    int renderMode = 0;  // 0 filled, 1 lines, 2 points

    // What the mesh keys and space ask for.
    MeshSettings meshSettings;
    bool normalsReversed = false;  // space has turned both meshes inside out

    // The image for the right sphere; "" for none (in a web page, until it
    // has arrived).
    std::string imageFile;
    bool imageNamed = false;  // the user named it on the command line

    GlObjects gl;
    bool glLost = false;  // the context is gone with gl's objects: nothing is drawn
    Matrix4 projection = identityMatrix();  // kept in step with the window
    // What the buffers hold: the settings and the turn they were built with,
    // and the figures that the title shows of them.
    MeshSettings builtSettings;
    bool builtReversed = false;
    MeshFigures meshFigures;

    InspectState inspect;

    // Frame pacing: the timer asks for a frame only when something visible
    // changed since the last one. Nothing is on screen at first.
    bool sceneChanged = true;
    std::uint64_t timerTicks = 0;   // timer ticks so far
    std::uint64_t framesDrawn = 0;  // frames so far, one buffer swap each
    std::uint64_t meshBuilds = 0;   // both meshes generated, so far
};

// Init: the programs, the fixed GL state, light and material, the render
// mode's and the viewport's GL state, both meshes built at the state's
// settings and copied into their buffers, the window title, and the earth
// texture (createEarthTexture). Everything comes from the state, so that a
// lost context's objects are remade the same. Call with the core-profile
// context current. False, with the compiler's log on `errors`, when a
// program does not build.
bool createGlObjects(ModernState& state, std::ostream& out, std::ostream& errors);

// Texture step: state.gl.earthTexture made anew from state.imageFile, or 0
// (the right sphere drawn plain) when that names none or gives none; the
// image report on `out`, the no-texture line on `errors`. Returns the
// reason alone when an image gave no texture, else "". createGlObjects
// takes it last; a web page again once its image has arrived.
std::string createEarthTexture(ModernState& state, std::ostream& out, std::ostream& errors);

// Cleanup: frees every program, buffer and texture of state.gl, whatever
// createGlObjects got to make, and sets their names back to 0.
void deleteGlObjects(ModernState& state);

// Loss: the context has gone, and its objects with it (a browser's lost
// WebGL context). Their names are void, so they are forgotten, not deleted,
// and nothing is drawn until createGlObjects remakes them from the state in
// the context that takes its place. Input goes on changing the state.
void loseGlObjects(ModernState& state);

// Frame: when the buffers hold other meshes than the settings ask for, builds
// and uploads those first; then draws the three spheres and swaps. Nothing
// while the context is lost.
void drawFrame(ModernState& state);

// Input. Each changes the state and, when that shows, sets sceneChanged so
// that the next tick draws; none draws, and none builds a mesh but the first
// pick of inspect mode, which builds the lists it picks from. resizeWindow
// also sets the viewport and prints the window-size report.
void resizeWindow(ModernState& state, int width, int height);
void pressKey(ModernState& state, unsigned char key);  // Escape frees the GL objects and quits
void pressSpecialKey(ModernState& state, int key);
// A button's press or release: pressMouseButton(state.drag, ...) (MouseInput.h),
// which shows nothing; a wheel notch, which moves the row; and in inspect
// mode the left button's click, which prints and marks what it picks.
void pressMouse(ModernState& state, int button, int buttonState, int x, int y);
void movePointer(ModernState& state, int x, int y);  // with a button held
// The web page's pointer (a mouse, a pen, or one finger as the left button):
// a press or release of a freeglut button code at window pixel (x, y), as
// pressMouseButton(state.drag, ...) takes it, without the wheel's buttons or
// inspect mode's click, since the page reads out what its pointer points at
// as it moves (inspectAt). A press drops the mark: the drag that begins
// turns the spheres or moves the row, and the mark would stay on a vertex
// the pointer has left.
void pressPagePointer(ModernState& state, int button, bool down, int x, int y);
// The mesh settings all at once, as the web page's controls ask for them.
void askForMesh(ModernState& state, const MeshSettings& wanted);

// Inspect mode on or off. The i key toggles it and prints a line on
// standard output that says which; the web page keeps it on while it points
// at the picture, and prints nothing. Leaving it drops the mark and the lists.
void setInspectMode(ModernState& state, bool on);
// In inspect mode: the vertex under window position (x, y) (pixels from the
// top-left corner, a pixel's centre at + 0.5), as the picture shows it now,
// marked in the picture (nothing marked on the background). Outside inspect
// mode: nothing under the pointer, and nothing changes.
VertexReadout inspectAt(ModernState& state, double x, double y);

// Parses the command line, prints the sphere report, creates the window and
// its context and the GL objects, then runs the freeglut main loop. Returns
// 0 only if that loop ever returns.
int runModernViewer(int argc, char** argv);

// freeglut callbacks, for the state last given to setCallbackState.
void setCallbackState(ModernState& state);
void onDisplay();
void onTimer(int value);
void onReshape(int width, int height);
void onKeyboard(unsigned char key, int x, int y);
void onSpecialKey(int key, int x, int y);
void onMouseButton(int button, int buttonState, int x, int y);
void onMouseMotion(int x, int y);
