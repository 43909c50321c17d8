// Reading a large 24-bit bitmap: Bmp::load beside stb_image and beside the
// least any reader must do (one read of the file, one copy of its pixels).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stb_image.h>

#include "BenchFiles.h"
#include "Bmp.h"
#include "PeerTimes.h"

namespace {

struct ImageFile {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string path;
    long long bytes = 0;
    std::string label() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// Filled by main before any benchmark runs, keyed by width.
std::map<std::int64_t, ImageFile>& imageFiles() {
    static std::map<std::int64_t, ImageFile> files;
    return files;
}

const ImageFile* imageFor(benchmark::State& state) {
    auto found = imageFiles().find(state.range(0));
    if (found == imageFiles().end()) {
        state.SkipWithError("no image file of this width");
        return nullptr;
    }
    return &found->second;
}

// The mean time of every run of each benchmark, by its peer key. Google
// Benchmark first runs a benchmark with growing iteration counts until the
// time is long enough, then repeats it with the count it settled on; the
// summary takes the median of the runs at that count, so that one disturbed
// repetition does not decide it.
struct TimedRun {
    benchmark::IterationCount iterations;
    double seconds;
};

std::map<std::string, std::vector<TimedRun>>& timedRuns() {
    static std::map<std::string, std::vector<TimedRun>> runs;
    return runs;
}

double medianOfRepetitions(const std::string& key) {
    const auto found = timedRuns().find(key);
    if (found == timedRuns().end() || found->second.empty()) {
        return 0.0;
    }
    benchmark::IterationCount settled = 0;
    for (const TimedRun& run : found->second) {
        settled = std::max(settled, run.iterations);
    }
    std::vector<double> times;
    for (const TimedRun& run : found->second) {
        if (run.iterations == settled) {
            times.push_back(run.seconds);
        }
    }
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

void reportCounters(benchmark::State& state, const ImageFile& image, const std::string& key,
                    double meanSeconds) {
    timedRuns()[key].push_back({state.iterations(), meanSeconds});
    state.counters["ms"] = meanSeconds * 1e3;
    state.counters["MB/s"] =
        meanSeconds > 0.0 ? static_cast<double>(image.bytes) / meanSeconds / 1e6 : 0.0;
    state.counters["x_floor"] = ratioTo(meanSeconds, "floor " + image.label());
}

void BM_ReadFloor(benchmark::State& state) {
    const ImageFile* image = imageFor(state);
    if (image == nullptr) {
        return;
    }
    bool ok = true;
    const std::string key = "floor " + image->label();
    const auto fileBytes = static_cast<std::size_t>(image->bytes);
    const double mean = timeIterations(
        state, key, [&] { ok = readAndCopyOnce(image->path, fileBytes, kBmpHeaderBytes) && ok; });
    if (!ok) {
        state.SkipWithError("could not read the image file");
        return;
    }
    reportCounters(state, *image, key, mean);
}

void BM_BmpLoad(benchmark::State& state) {
    const ImageFile* image = imageFor(state);
    if (image == nullptr) {
        return;
    }
    bool ok = true;
    const std::string key = "Bmp::load " + image->label();
    const double mean = timeIterations(state, key, [&] {
        Bmp bmp;
        ok = bmp.load(image->path.c_str()) && ok;
        benchmark::DoNotOptimize(bmp.pixelsRgb.data());
    });
    if (!ok) {
        state.SkipWithError("Bmp::load refused the image file");
        return;
    }
    reportCounters(state, *image, key, mean);
}

void BM_StbiLoad(benchmark::State& state) {
    const ImageFile* image = imageFor(state);
    if (image == nullptr) {
        return;
    }
    bool ok = true;
    const std::string key = "stbi_load " + image->label();
    const double mean = timeIterations(state, key, [&] {
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_uc* pixels = stbi_load(image->path.c_str(), &width, &height, &channels, 0);
        ok = pixels != nullptr && ok;
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    });
    if (!ok) {
        state.SkipWithError("stbi_load refused the image file");
        return;
    }
    reportCounters(state, *image, key, mean);
}

// Each run's x_floor is its ratio to the floor's latest run (0 while the
// floor has not run); the summary at the end compares the medians.
BENCHMARK(BM_ReadFloor)->Arg(2048)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpLoad)->Arg(2048)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbiLoad)->Arg(2048)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond);

// With --warm_heap, freed buffers stay in the process: no reader pays the
// kernel for fresh pages. Without it, every reader pays for them on every
// load, as the viewer's one load does.
bool takeWarmHeapFlag(int& argc, char** argv) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--warm_heap") == 0) {
            found = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return found;
}

void keepFreedMemory() {
    constexpr int kLarge = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, kLarge);
    mallopt(M_TRIM_THRESHOLD, kLarge);
}

void printSummary(bool warmHeap) {
    std::printf(
        "\n== summary: 24-bit bottom-up bitmap load (ms per file, median of the "
        "repetitions), %s\n",
        warmHeap ? "warm heap (freed memory kept)" : "fresh memory on every load");
    std::printf("%-10s %9s %11s %11s %12s %12s\n", "image", "floor", "Bmp::load", "stbi_load",
                "load/floor", "stbi/load");
    for (const auto& entry : imageFiles()) {
        const std::string label = entry.second.label();
        const double floor = medianOfRepetitions("floor " + label);
        const double load = medianOfRepetitions("Bmp::load " + label);
        const double stbi = medianOfRepetitions("stbi_load " + label);
        std::printf("%-10s %9.2f %11.2f %11.2f %12.2f %12.2f\n", label.c_str(), floor * 1e3,
                    load * 1e3, stbi * 1e3, floor > 0.0 ? load / floor : 0.0,
                    load > 0.0 ? stbi / load : 0.0);
    }
    std::printf("targets: load/floor at most 1.0, stbi/load at least 1.5\n");
}

// The repetitions of the three run in a shuffled order unless the command
// line says otherwise, so that a shared machine that slows down or speeds up
// during the run weighs on all three alike.
std::vector<char*> withShuffledRepetitions(int argc, char** argv) {
    constexpr char kFlag[] = "--benchmark_enable_random_interleaving";
    static char shuffled[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    for (const char* argument : arguments) {
        if (std::strncmp(argument, kFlag, sizeof kFlag - 1) == 0) {
            return arguments;
        }
    }
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), shuffled);
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    const bool warmHeap = takeWarmHeapFlag(argc, argv);
    if (warmHeap) {
        keepFreedMemory();
    } else {
        mapLargeBuffersAfresh();
    }
    std::vector<char*> arguments = withShuffledRepetitions(argc, argv);
    argc = static_cast<int>(arguments.size());
    benchmark::Initialize(&argc, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(argc, arguments.data())) {
        return 1;
    }
    ScratchFolder scratch;
    for (std::int32_t width : {2048, 8192}) {
        ImageFile image;
        image.width = width;
        image.height = width / 2;
        image.path = scratch.file("bottom-up-" + image.label() + ".bmp");
        if (!writeBmp24(image.path, image.width, image.height)) {
            std::fprintf(stderr, "cannot write %s\n", image.path.c_str());
            return 1;
        }
        image.bytes = fileSize(image.path);
        imageFiles()[width] = image;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(warmHeap);
    return 0;
}
