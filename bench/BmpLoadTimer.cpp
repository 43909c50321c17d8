// Times Bmp::load on large 24-bit bottom-up bitmaps beside the floor of
// bench_bmp (one read of the file, one copy of its pixels), with nothing but
// the standard library, so that the same program builds for every platform:
// the Windows leg runs its Windows build under Wine and its native build on
// the same files, and compares the two.
//
// Usage: bmp_load_timer FOLDER [LOADS]
//   FOLDER  where the images are, as bottom-up-WxH.bmp; a missing one (or one
//           of the wrong size) is written first
//   LOADS   loads of each image by each reader (default 15); the median counts

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "Bmp.h"

namespace {

struct Image {
    std::int32_t width;
    std::int32_t height;
};
constexpr Image kImages[] = {{2048, 1024}, {8192, 4096}};
constexpr int kDefaultLoads = 15;
constexpr int kMostLoads = 1000;

using Clock = std::chrono::steady_clock;

template <typename Body>
double secondsOf(Body&& body) {
    const Clock::time_point start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A refusal is said on the standard error.
bool loadOnce(const std::string& path) {
    Bmp bmp;
    if (bmp.load(path.c_str())) {
        return true;
    }
    std::fprintf(stderr, "%s: %s\n", path.c_str(), bmp.lastError.c_str());
    return false;
}

// The file of image, written unless it is there with the size it must have.
bool prepare(const std::string& path, const Image& image) {
    const long long rowBytes = (image.width * 3LL + 3) / 4 * 4;
    const long long expected = static_cast<long long>(kBmpHeaderBytes) + rowBytes * image.height;
    return fileSize(path) == expected || writeBmp24(path, image.width, image.height);
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s FOLDER [LOADS]   (LOADS from 1 to %d, default %d)\n", program,
                 kMostLoads, kDefaultLoads);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        return usage(argv[0]);
    }
    const std::string folder = argv[1];
    int loads = kDefaultLoads;
    if (argc == 3) {
        char* end = nullptr;
        const long given = std::strtol(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || given < 1 || given > kMostLoads) {
            return usage(argv[0]);
        }
        loads = static_cast<int>(given);
    }
    mapLargeBuffersAfresh();

    std::printf("24-bit bottom-up bitmap load, ms per file, median of %d loads each\n", loads);
    std::printf("%-10s %9s %11s %11s\n", "image", "floor", "Bmp::load", "load/floor");
    for (const Image& image : kImages) {
        const std::string label = std::to_string(image.width) + "x" + std::to_string(image.height);
        const std::string path = folder + "/bottom-up-" + label + ".bmp";
        if (!prepare(path, image)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        const auto fileBytes = static_cast<std::size_t>(fileSize(path));
        if (!loadOnce(path)) {
            return 1;
        }

        // Floor and load take turns, each first every other time, so that a
        // machine that slows down during the run weighs on both alike.
        std::vector<double> floorTimes;
        std::vector<double> loadTimes;
        bool ok = true;
        for (int round = 0; round < loads; ++round) {
            const auto timeFloor = [&] {
                floorTimes.push_back(secondsOf(
                    [&] { ok = readAndCopyOnce(path, fileBytes, kBmpHeaderBytes) && ok; }));
            };
            const auto timeLoad = [&] {
                loadTimes.push_back(secondsOf([&] { ok = loadOnce(path) && ok; }));
            };
            if (round % 2 == 0) {
                timeFloor();
                timeLoad();
            } else {
                timeLoad();
                timeFloor();
            }
        }
        if (!ok) {
            std::fprintf(stderr, "%s could not be read on every load\n", path.c_str());
            return 1;
        }
        const double floor = median(floorTimes);
        const double load = median(loadTimes);
        std::printf("%-10s %9.2f %11.2f %11.2f\n", label.c_str(), floor * 1e3, load * 1e3,
                    load / floor);
    }
    return 0;
}
