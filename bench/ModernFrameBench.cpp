// spheremodern's frame at its start view (36 x 18, unturned, the earth on the
// right sphere) beside a floor that draws the same triangles and edges from
// one vertex buffer with the plainest shaders (FloorScene), and the same frame
// without the texture (the right sphere plain, as when there is no image), so
// that one run says how much of the difference is the texture's. Each
// iteration is one whole frame, swap included, and is timed in CPU time of
// the whole process, since Mesa's software renderer draws on several threads.
// The repetitions of the three take turns in a shuffled order (run it under an
// X server).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "CoreContext.h"
#include "CoreGl.h"
#include "CoreTexture.h"
#include "Matrices.h"
#include "ModernFloor.h"
#include "ModernViewer.h"
#include "SceneConstants.h"
#include "Sphere.h"

namespace {

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds per frame of every run, with its iteration count, by name.
// Google Benchmark first runs a benchmark with fewer iterations while it
// settles their number; only the runs with the settled count are repetitions.
struct Run {
    benchmark::IterationCount iterations;
    double perFrame;
};

std::map<std::string, std::vector<Run>>& runs() {
    static std::map<std::string, std::vector<Run>> all;
    return all;
}

std::vector<double> repetitions(const std::string& name) {
    const std::vector<Run>& all = runs()[name];
    benchmark::IterationCount settled = 0;
    for (const Run& run : all) {
        settled = std::max(settled, run.iterations);
    }
    std::vector<double> times;
    for (const Run& run : all) {
        if (run.iterations == settled) {
            times.push_back(run.perFrame);
        }
    }
    return times;
}

template <typename Frame>
void timeFrames(benchmark::State& state, const std::string& name, Frame&& frame) {
    double total = 0.0;
    for (auto _ : state) {
        const double start = processCpuSeconds();
        frame();
        glFinish();
        const double used = processCpuSeconds() - start;
        state.SetIterationTime(used);
        total += used;
    }
    const double perFrame =
        total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    runs()[name].push_back({state.iterations(), perFrame});
    state.counters["cpu_ms"] = perFrame * 1e3;
}

ModernState& modern() {
    static ModernState state;
    return state;
}

std::optional<FloorScene>& floorScene() {
    static std::optional<FloorScene> scene;
    return scene;
}

Matrix4 startProjection() {
    return perspectiveMatrix(kFieldOfViewDegrees,
                             static_cast<double>(kStartWindowWidth) / kStartWindowHeight,
                             kNearPlane, kFarPlane);
}

void BM_ModernFrame(benchmark::State& state) {
    timeFrames(state, "spheremodern", [] { drawFrame(modern()); });
}

void BM_ModernFrameWithoutTexture(benchmark::State& state) {
    unsigned int& earthTexture = modern().gl.earthTexture;
    const unsigned int texture = earthTexture;
    earthTexture = 0;
    timeFrames(state, "no texture", [] { drawFrame(modern()); });
    earthTexture = texture;
}

void BM_FloorFrame(benchmark::State& state) {
    const Matrix4 projection = startProjection();
    timeFrames(state, "floor", [&] { floorScene()->drawFrame(projection); });
}

BENCHMARK(BM_ModernFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ModernFrameWithoutTexture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(BM_FloorFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void printSummary() {
    const std::vector<double> floor = repetitions("floor");
    const struct {
        const char* name;
        std::vector<double> times;
        const char* note;
    } rows[] = {{"spheremodern", repetitions("spheremodern"), "; target at most 1.2"},
                {"no texture", repetitions("no texture"), ""}};
    std::printf(
        "\n== summary: CPU ms per frame at 36x18, 1500x500, median of %zu repetitions "
        "(lowest-highest)\n",
        floor.size());
    const auto row = [](const char* name, const std::vector<double>& times) {
        if (times.empty()) {
            return;
        }
        std::printf("%-14s %8.3f  (%.3f-%.3f)\n", name, median(times) * 1e3,
                    *std::min_element(times.begin(), times.end()) * 1e3,
                    *std::max_element(times.begin(), times.end()) * 1e3);
    };
    row("floor", floor);
    for (const auto& each : rows) {
        row(each.name, each.times);
    }
    // The ratio within each pair of repetitions, then their median and spread.
    for (const auto& each : rows) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < std::min(each.times.size(), floor.size()); ++i) {
            ratios.push_back(floor[i] > 0.0 ? each.times[i] / floor[i] : 0.0);
        }
        if (!ratios.empty()) {
            std::printf("%s / floor: %.2f (%.2f-%.2f)%s\n", each.name, median(ratios),
                        *std::min_element(ratios.begin(), ratios.end()),
                        *std::max_element(ratios.begin(), ratios.end()), each.note);
        }
    }
}

// Repetitions in a shuffled order unless the command line says otherwise, so
// that a machine that slows down during the run weighs on both alike.
std::vector<char*> withDefaults(int argc, char** argv) {
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char repetitionCount[] = "--benchmark_repetitions=9";
    std::vector<char*> arguments(argv, argv + argc);
    const auto given = [&](const char* flag) {
        return std::any_of(arguments.begin(), arguments.end(), [flag](const char* argument) {
            return std::strncmp(argument, flag, std::strlen(flag)) == 0;
        });
    };
    if (!given("--benchmark_enable_random_interleaving")) {
        arguments.insert(arguments.begin() + 1, interleaving);
    }
    if (!given("--benchmark_repetitions")) {
        arguments.insert(arguments.begin() + 1, repetitionCount);
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments = withDefaults(argc, argv);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    glutInit(&count, arguments.data());
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(kStartWindowWidth, kStartWindowHeight);
    glutInitWindowPosition(kWindowPositionX, kWindowPositionY);
    createCoreProfileWindow("bench-modern-frame");
    std::ostringstream reports;
    if (!createGlObjects(modern(), reports, std::cerr)) {
        return 1;
    }
    ScratchFolder scratch;
    std::string image = UVSPHERE_EARTH_IMAGE;
    if (fileSize(image) <= 0) {
        image = scratch.file("earth2048.bmp");
        writeBmp24(image, 2048, 1024);
    }
    unsigned int& earthTexture = modern().gl.earthTexture;
    earthTexture = createCoreTexture(image.c_str(), reports);
    if (earthTexture == 0) {
        std::fprintf(stderr, "no texture from %s\n", image.c_str());
        return 1;
    }
    std::streambuf* const standardOutput = std::cout.rdbuf(reports.rdbuf());
    resizeWindow(modern(), kStartWindowWidth, kStartWindowHeight);  // its report goes nowhere
    std::cout.rdbuf(standardOutput);

    {
        const Sphere faceted(1.0f, 36, 18, false, 2);
        const Sphere smooth(1.0f, 36, 18, true, 2);
        floorScene().emplace(
            FloorScene::Mesh{&faceted.getPackedVertices(), &faceted.getTriangleIndices(),
                             &faceted.getEdgeIndices()},
            FloorScene::Mesh{&smooth.getPackedVertices(), &smooth.getTriangleIndices(),
                             &smooth.getEdgeIndices()});
    }
    if (!floorScene()->ready()) {
        return 1;
    }
    // The first frames of each compile the driver's shaders for their state.
    const unsigned int texture = earthTexture;
    for (int frame = 0; frame < 3; ++frame) {
        drawFrame(modern());
        earthTexture = 0;
        drawFrame(modern());
        earthTexture = texture;
        floorScene()->drawFrame(startProjection());
    }
    glFinish();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    floorScene().reset();
    return 0;
}
