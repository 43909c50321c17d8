// What spheremodern holds once its largest meshes are uploaded: the resident
// memory (RSS) of a process that has built the 2048 x 1024 meshes, uploaded
// them, made the earth texture and drawn one frame, beside the bytes of the
// vertex and index buffers it uploaded, and beside a floor that holds buffers
// of the same sizes (FloorScene) with the same window and texture. Each
// measurement runs in a fresh process of its own (this program started again
// with --child), since freed memory stays counted in a process that has had
// it. Run it under an X server.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "CoreContext.h"
#include "CoreGl.h"
#include "CoreTexture.h"
#include "Matrices.h"
#include "ModernFloor.h"
#include "ModernViewer.h"
#include "SceneConstants.h"

namespace {

constexpr int kSectors = 2048;
constexpr int kStacks = 1024;
constexpr double kMiB = 1024.0 * 1024.0;

// VmRSS and VmHWM (the highest RSS so far) from /proc/self/status, in bytes.
struct Resident {
    std::int64_t now = 0;
    std::int64_t highest = 0;
};

Resident residentMemory() {
    Resident resident;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        long long kilobytes = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %lld kB", &kilobytes) == 1) {
            resident.now = kilobytes * 1024;
        } else if (std::sscanf(line.c_str(), "VmHWM: %lld kB", &kilobytes) == 1) {
            resident.highest = kilobytes * 1024;
        }
    }
    return resident;
}

void openWindow(int& argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(kStartWindowWidth, kStartWindowHeight);
    glutInitWindowPosition(kWindowPositionX, kWindowPositionY);
    createCoreProfileWindow("bench-modern-memory");
}

// The earth image as spheremodern wears it (or one of its size and depth).
unsigned int makeTexture(const ScratchFolder& scratch) {
    std::string image = UVSPHERE_EARTH_IMAGE;
    if (fileSize(image) <= 0) {
        image = scratch.file("earth2048.bmp");
        writeBmp24(image, 2048, 1024);
    }
    std::ostringstream report;
    return createCoreTexture(image.c_str(), report);
}

std::int64_t bufferBytes(GLenum target, GLuint buffer) {
    GLint64 bytes = 0;
    glBindBuffer(target, buffer);
    glGetBufferParameteri64v(target, GL_BUFFER_SIZE, &bytes);
    glBindBuffer(target, 0);
    return bytes;
}

// The six buffer sizes, faceted then main: vertices, triangles, edges.
using BufferSizes = std::array<std::int64_t, 6>;

void printResult(const BufferSizes& sizes) {
    const Resident resident = residentMemory();
    for (const std::int64_t size : sizes) {
        std::printf("%lld ", static_cast<long long>(size));
    }
    std::printf("%lld %lld\n", static_cast<long long>(resident.now),
                static_cast<long long>(resident.highest));
}

int measureModern(int argc, char** argv, bool smooth) {
    meshSettings.sectorCount = kSectors;
    meshSettings.stackCount = kStacks;
    meshSettings.smoothShading = smooth;
    openWindow(argc, argv);
    ScratchFolder scratch;
    if (!setUpModernScene(std::cerr)) {
        return 1;
    }
    earthTexture = makeTexture(scratch);
    std::streambuf* const standardOutput = std::cout.rdbuf(nullptr);
    onReshape(kStartWindowWidth, kStartWindowHeight);
    std::cout.rdbuf(standardOutput);
    onDisplay();
    glFinish();
    BufferSizes sizes{};
    int at = 0;
    for (const SphereBuffers* buffers : {&facetedBuffers, &mainBuffers}) {
        sizes[at++] = bufferBytes(GL_ARRAY_BUFFER, buffers->packedVertexBuffer);
        sizes[at++] = bufferBytes(GL_ARRAY_BUFFER, buffers->triangleIndexBuffer);
        sizes[at++] = bufferBytes(GL_ARRAY_BUFFER, buffers->edgeIndexBuffer);
    }
    printResult(sizes);
    return 0;
}

std::vector<std::uint32_t> indexList(std::int64_t bytes, std::uint32_t vertexCount) {
    std::vector<std::uint32_t> indices(static_cast<std::size_t>(bytes) / sizeof(std::uint32_t));
    for (std::size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<std::uint32_t>(i % vertexCount);
    }
    return indices;
}

int measureFloor(int argc, char** argv, const BufferSizes& sizes) {
    openWindow(argc, argv);
    ScratchFolder scratch;
    const unsigned int texture = makeTexture(scratch);
    std::optional<FloorScene> floor;
    {
        std::vector<float> vertices[2];
        std::vector<std::uint32_t> triangles[2];
        std::vector<std::uint32_t> edges[2];
        for (int mesh = 0; mesh < 2; ++mesh) {
            vertices[mesh].assign(static_cast<std::size_t>(sizes[3 * mesh]) / sizeof(float), 0.0f);
            const auto vertexCount = static_cast<std::uint32_t>(vertices[mesh].size() / 8);
            triangles[mesh] = indexList(sizes[3 * mesh + 1], vertexCount);
            edges[mesh] = indexList(sizes[3 * mesh + 2], vertexCount);
        }
        floor.emplace(FloorScene::Mesh{&vertices[0], &triangles[0], &edges[0]},
                      FloorScene::Mesh{&vertices[1], &triangles[1], &edges[1]});
    }
    if (!floor->ready() || texture == 0) {
        return 1;
    }
    glViewport(0, 0, kStartWindowWidth, kStartWindowHeight);
    floor->drawFrame(perspectiveMatrix(kFieldOfViewDegrees,
                                       static_cast<double>(kStartWindowWidth) / kStartWindowHeight,
                                       kNearPlane, kFarPlane));
    glFinish();
    printResult(sizes);
    return 0;
}

struct Measurement {
    BufferSizes sizes{};
    std::int64_t resident = 0;
    std::int64_t highest = 0;
    bool ok = false;
    std::int64_t uploaded() const {
        std::int64_t sum = 0;
        for (const std::int64_t size : sizes) {
            sum += size;
        }
        return sum;
    }
};

Measurement runChild(const std::vector<std::string>& arguments) {
    // popen hands the line to a shell, for which /proc/self/exe is the shell.
    std::array<char, 4096> self{};
    if (readlink("/proc/self/exe", self.data(), self.size() - 1) <= 0) {
        return {};
    }
    std::string command = std::string("'") + self.data() + "' --child";
    for (const std::string& argument : arguments) {
        command += " " + argument;
    }
    Measurement measurement;
    std::FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) {
        return measurement;
    }
    long long values[8] = {};
    const int read =
        std::fscanf(child, "%lld %lld %lld %lld %lld %lld %lld %lld", &values[0], &values[1],
                    &values[2], &values[3], &values[4], &values[5], &values[6], &values[7]);
    const int status = pclose(child);
    measurement.ok = read == 8 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (int i = 0; i < 6; ++i) {
        measurement.sizes[i] = values[i];
    }
    measurement.resident = values[6];
    measurement.highest = values[7];
    return measurement;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string what = argv[2];
        if (what == "modern" && argc == 4) {
            return measureModern(argc, argv, std::strcmp(argv[3], "smooth") == 0);
        }
        if (what == "floor" && argc == 9) {
            BufferSizes sizes{};
            for (int i = 0; i < 6; ++i) {
                sizes[i] = std::stoll(argv[3 + i]);
            }
            return measureFloor(argc, argv, sizes);
        }
        std::fprintf(stderr, "unknown child: %s\n", what.c_str());
        return 2;
    }

    std::printf("\n== summary: resident memory at %dx%d after the upload and one frame (MiB)\n",
                kSectors, kStacks);
    std::printf("%-8s %10s %14s %9s %10s %9s %14s\n", "mesh", "uploaded", "spheremodern",
                "x upload", "floor", "x upload", "modern peak");
    int status = 0;
    for (const char* mesh : {"smooth", "faceted"}) {
        const Measurement modern = runChild({"modern", mesh});
        if (!modern.ok) {
            std::fprintf(stderr, "the %s measurement failed\n", mesh);
            status = 1;
            continue;
        }
        std::vector<std::string> sizes = {"floor"};
        for (const std::int64_t size : modern.sizes) {
            sizes.push_back(std::to_string(size));
        }
        const Measurement floor = runChild(sizes);
        const double uploaded = static_cast<double>(modern.uploaded());
        std::printf("%-8s %10.0f %14.0f %9.2f %10.0f %9.2f %14.0f\n", mesh, uploaded / kMiB,
                    static_cast<double>(modern.resident) / kMiB,
                    static_cast<double>(modern.resident) / uploaded,
                    floor.ok ? static_cast<double>(floor.resident) / kMiB : 0.0,
                    floor.ok ? static_cast<double>(floor.resident) / uploaded : 0.0,
                    static_cast<double>(modern.highest) / kMiB);
        status = floor.ok ? status : 1;
    }
    std::printf("target: spheremodern at most 1.3x the bytes it uploaded\n");
    return status;
}
