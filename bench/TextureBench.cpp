// Where the viewer's start-up time goes: building the two spheres, opening the
// first window with its GL context, createTexture for the earth image, and the
// first frame of the viewer's scene, each timed on its own in one process (run
// it under an X server). The first frame compiles the GL driver's shaders,
// unless the driver's shader cache already holds them.

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "GlutHeaders.h"
#include "PeerTimes.h"
#include "Sphere.h"
#include "Texture.h"
#include "Viewer.h"

namespace {

constexpr int kWindowWidth = 1500;
constexpr int kWindowHeight = 500;

std::string& earthImagePath() {
    static std::string path;
    return path;
}

// The viewer's two spheres, faceted then smooth.
void BM_BuildSpheres(benchmark::State& state) {
    const double mean = timeIterations(state, "spheres", [] {
        Sphere facetedSphere(1.0f, 36, 18, false, 2);
        Sphere smoothSphere(1.0f, 36, 18, true, 2);
        benchmark::DoNotOptimize(facetedSphere.getPackedVertices().data());
        benchmark::DoNotOptimize(smoothSphere.getPackedVertices().data());
    });
    state.counters["ms"] = mean * 1e3;
}

// One window of the viewer's size and mode; its GL context is made current
// when it is created, and glFinish waits until the driver has it ready.
void BM_OpenWindow(benchmark::State& state) {
    int window = 0;
    const double mean = timeIterations(
        state, "window",
        [&] {
            window = glutCreateWindow("startup");
            glFinish();
        },
        [&] {
            glutDestroyWindow(window);
            glutMainLoopEvent();  // freeglut closes destroyed windows from its loop
        });
    state.counters["ms"] = mean * 1e3;
}

void BM_CreateTexture(benchmark::State& state) {
    const int window = glutCreateWindow("texture");
    std::ostringstream report;
    unsigned int texture = 0;
    bool made = true;
    const double mean = timeIterations(
        state, "texture",
        [&] {
            texture = createTexture(earthImagePath().c_str(), report);
            glFinish();
        },
        [&] {
            made = texture != 0 && made;
            glDeleteTextures(1, &texture);
            report.str("");
        });
    glutDestroyWindow(window);
    glutMainLoopEvent();
    if (!made) {
        state.SkipWithError("createTexture made no texture");
        return;
    }
    state.counters["ms"] = mean * 1e3;
}

BENCHMARK(BM_BuildSpheres)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateTexture)->UseManualTime()->Unit(benchmark::kMillisecond);

double secondsTaken(const std::function<void()>& step) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    step();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    return elapsed.count();
}

// The process's first window also loads and starts the GL driver, and its
// first frame compiles the driver's shaders: a real start-up pays both once,
// and the repeated benchmarks above never see them. The frame is the viewer's
// own, drawn as it starts: its GL state, the earth texture, the reshape, then
// onDisplay; glFinish waits for the drawing to end.
void timeFirstWindowAndFrame() {
    int window = 0;
    peerTimes()["first window"] = secondsTaken([&] {
        window = glutCreateWindow("first");
        glFinish();
    });
    setUpGlState();
    std::ostringstream report;
    earthTexture = createTexture(earthImagePath().c_str(), report);
    std::streambuf* const standardOutput = std::cout.rdbuf(report.rdbuf());
    onReshape(kWindowWidth, kWindowHeight);  // its window-size report goes nowhere
    std::cout.rdbuf(standardOutput);
    const auto drawFrame = [] {
        onDisplay();
        glFinish();
    };
    peerTimes()["first frame"] = secondsTaken(drawFrame);
    // The second frame starts from the state that the first one left, which
    // can still need shaders of its own.
    peerTimes()["second frame"] = secondsTaken(drawFrame);
    constexpr int kLaterFrames = 10;
    const double laterFrames = secondsTaken([&] {
        for (int frame = 0; frame < kLaterFrames; ++frame) {
            drawFrame();
        }
    });
    peerTimes()["later frame"] = laterFrames / kLaterFrames;
    glDeleteTextures(1, &earthTexture);
    earthTexture = 0;
    glutDestroyWindow(window);
    glutMainLoopEvent();
}

void printSummary(const std::string& imageNote) {
    const double spheres = peerTime("spheres");
    const double firstWindow = peerTime("first window");
    const double texture = peerTime("texture");
    const double firstFrame = peerTime("first frame");
    const double total = spheres + firstWindow + texture + firstFrame;
    std::printf("\n== summary: start-up (mean ms), image %s\n", imageNote.c_str());
    std::printf("%-16s %10s %10s\n", "step", "ms", "share");
    const auto row = [total](const char* name, double seconds) {
        std::printf("%-16s %10.2f %9.1f%%\n", name, seconds * 1e3,
                    total > 0.0 ? 100.0 * seconds / total : 0.0);
    };
    row("two spheres", spheres);
    row("first window", firstWindow);
    row("createTexture", texture);
    row("first frame", firstFrame);
    std::printf("%-16s %10.2f\n", "total", total * 1e3);
    std::printf("(a later window of the same kind: %.2f ms)\n", peerTime("window") * 1e3);
    std::printf("(the second frame: %.2f ms; later frames: %.2f ms each)\n",
                peerTime("second frame") * 1e3, peerTime("later frame") * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(kWindowWidth, kWindowHeight);
    glutInitWindowPosition(10, 10);

    // The project's earth image when it is there, else one of the same size
    // and depth made up for the run.
    ScratchFolder scratch;
    std::string imageNote;
    const std::string projectImage = UVSPHERE_EARTH_IMAGE;
    if (fileSize(projectImage) > 0) {
        earthImagePath() = projectImage;
        imageNote = projectImage;
    } else {
        earthImagePath() = scratch.file("earth2048.bmp");
        if (!writeBmp24(earthImagePath(), 2048, 1024)) {
            std::fprintf(stderr, "cannot write %s\n", earthImagePath().c_str());
            return 1;
        }
        imageNote = "generated 2048x1024 24-bit (no data/earth2048.bmp)";
    }
    timeFirstWindowAndFrame();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(imageNote);
    return 0;
}
