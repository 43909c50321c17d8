// Mesh generation: constructing a Sphere (which generates its whole mesh)
// beside the least any generator must do: write the same number of floats
// and indices into fresh arrays of the final sizes, one array per list.
// bench/threejs/compare.mjs runs this program in rounds beside three.js.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "PeerTimes.h"
#include "Sphere.h"

namespace {

constexpr float kRadius = 1.0f;
constexpr int kUpAxisY = 2;  // the viewer's spheres stand on Y

std::string meshLabel(bool smooth, int sectors, int stacks) {
    return std::string(smooth ? "smooth " : "faceted ") + std::to_string(sectors) + "x" +
           std::to_string(stacks);
}

// Element counts of every list a generated mesh ends with.
struct MeshSizes {
    std::size_t floatLists[4] = {};  // positions, normals, texture coordinates, packed list
    std::size_t indexLists[2] = {};  // triangles and wire segments
    std::uint32_t vertices = 0;
};

MeshSizes sizesOf(const Sphere& sphere) {
    MeshSizes sizes;
    sizes.floatLists[0] = sphere.getVertexCoords().size();
    sizes.floatLists[1] = sphere.getNormalCoords().size();
    sizes.floatLists[2] = sphere.getTexCoords().size();
    sizes.floatLists[3] = sphere.getPackedVertices().size();
    sizes.indexLists[0] = sphere.getTriangleIndices().size();
    sizes.indexLists[1] = sphere.getEdgeIndices().size();
    sizes.vertices = sphere.getVertexCount();
    return sizes;
}

std::unique_ptr<float[]> writeFloats(std::size_t count) {
    std::unique_ptr<float[]> values(new float[count]);
    // A 32-bit counter converts to float in vector registers; a size_t would not.
    const auto last = static_cast<std::int32_t>(count);
    for (std::int32_t i = 0; i < last; ++i) {
        values[i] = static_cast<float>(i) * 0.5f;
    }
    benchmark::DoNotOptimize(values.get());
    return values;
}

std::unique_ptr<std::uint32_t[]> writeIndices(std::size_t count) {
    std::unique_ptr<std::uint32_t[]> values(new std::uint32_t[count]);
    const auto last = static_cast<std::uint32_t>(count);
    for (std::uint32_t i = 0; i < last; ++i) {
        values[i] = i;
    }
    benchmark::DoNotOptimize(values.get());
    return values;
}

// One fresh array per list, all alive together as in a mesh, so that the
// allocator hands out, reuses and returns memory as it does for the mesh.
void writeMeshVolume(const MeshSizes& sizes) {
    std::unique_ptr<float[]> floats[4];
    std::unique_ptr<std::uint32_t[]> indices[2];
    for (int list = 0; list < 4; ++list) {
        floats[list] = writeFloats(sizes.floatLists[list]);
    }
    for (int list = 0; list < 2; ++list) {
        indices[list] = writeIndices(sizes.indexLists[list]);
    }
    benchmark::ClobberMemory();
}

// Vertex count of every mesh measured, by label, for the summary.
std::map<std::string, std::uint32_t>& vertexCounts() {
    static std::map<std::string, std::uint32_t> counts;
    return counts;
}

// Page faults this process has taken so far that the kernel served without
// reading a file: each is a fresh page of memory handed to a list.
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Fresh pages per iteration, by label: whether a floor and its construction
// met the same memory (recycled by the allocator or new from the kernel).
std::map<std::string, double>& faultsPerIteration() {
    static std::map<std::string, double> faults;
    return faults;
}

// key: the name the time was recorded under ("floor smooth 512x256" or
// "smooth 512x256"); label: the mesh.
void reportCounters(benchmark::State& state, const std::string& key, const std::string& label,
                    std::uint32_t vertices, double meanSeconds, long faults) {
    const double perIteration = state.iterations() > 0 ? static_cast<double>(faults) /
                                                             static_cast<double>(state.iterations())
                                                       : 0.0;
    faultsPerIteration()[key] = perIteration;
    state.counters["faults"] = perIteration;
    vertexCounts()[label] = vertices;
    state.counters["vertices"] = vertices;
    state.counters["ns/vertex"] = vertices > 0 ? meanSeconds * 1e9 / vertices : 0.0;
    state.counters["x_floor"] = ratioTo(meanSeconds, "floor " + label);
}

// Arguments: sectors, stacks, smooth (1) or faceted (0).
void BM_MeshFloor(benchmark::State& state) {
    const int sectors = static_cast<int>(state.range(0));
    const int stacks = static_cast<int>(state.range(1));
    const bool smooth = state.range(2) != 0;
    const std::string label = meshLabel(smooth, sectors, stacks);
    // The sizes come from a real mesh, so the floor always matches the generator.
    const MeshSizes sizes = sizesOf(Sphere(kRadius, sectors, stacks, smooth, kUpAxisY));
    const long faultsBefore = minorFaults();
    const double mean = timeIterations(state, "floor " + label, [&] { writeMeshVolume(sizes); });
    reportCounters(state, "floor " + label, label, sizes.vertices, mean,
                   minorFaults() - faultsBefore);
}

void BM_ConstructSphere(benchmark::State& state) {
    const int sectors = static_cast<int>(state.range(0));
    const int stacks = static_cast<int>(state.range(1));
    const bool smooth = state.range(2) != 0;
    const std::string label = meshLabel(smooth, sectors, stacks);
    std::uint32_t vertices = 0;
    const long faultsBefore = minorFaults();
    const double mean = timeIterations(state, label, [&] {
        Sphere sphere(kRadius, sectors, stacks, smooth, kUpAxisY);
        vertices = sphere.getVertexCount();
        benchmark::DoNotOptimize(sphere.getPackedVertices().data());
    });
    reportCounters(state, label, label, vertices, mean, minorFaults() - faultsBefore);
}

// Each mesh's floor runs just before its construction, so that the two see
// the same machine and construction can state its ratio to the floor.
void registerBenchmarks() {
    for (int smooth : {1, 0}) {
        for (int sectors : {36, 512, 2048}) {
            auto add = [&](const char* name, void (*run)(benchmark::State&)) {
                benchmark::RegisterBenchmark(name, run)
                    ->Args({sectors, sectors / 2, smooth})
                    ->ArgNames({"sectors", "stacks", "smooth"})
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            };
            add("BM_MeshFloor", BM_MeshFloor);
            add("BM_ConstructSphere", BM_ConstructSphere);
        }
    }
}

void printSummary() {
    std::printf("\n== summary: Sphere construction (ns per vertex)\n");
    std::printf("%-18s %10s %12s %10s %14s\n", "mesh", "floor", "construct", "x_floor",
                "fresh pages");
    for (bool smooth : {true, false}) {
        for (int sectors : {36, 512, 2048}) {
            const int stacks = sectors / 2;
            const std::string label = meshLabel(smooth, sectors, stacks);
            const std::uint32_t vertices = vertexCounts()[label];
            const double perVertex = vertices > 0 ? 1e9 / vertices : 0.0;
            const double floor = peerTime("floor " + label);
            const double construct = peerTime(label);
            std::printf("%-18s %10.2f %12.2f %10.2f %7.0f/%-6.0f\n", label.c_str(),
                        floor * perVertex, construct * perVertex,
                        floor > 0.0 ? construct / floor : 0.0,
                        faultsPerIteration()["floor " + label], faultsPerIteration()[label]);
        }
    }
    std::printf("fresh pages: page faults per iteration, floor/construct\n");
    std::printf("target: smooth and faceted 512x256 and 2048x1024 at most 1.2 x_floor\n");
}

}  // namespace

int main(int argc, char** argv) {
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
