// What spheremodern holds once its largest meshes are uploaded: the resident
// memory (RSS) of a process that has built the 2048 x 1024 meshes, uploaded
// them, made the earth texture and drawn one frame (also in lines mode, which
// adds the outlines), beside the bytes of the vertex and index buffers it
// uploaded, and beside a floor that holds the same
// meshes in one pair of buffers (FloorScene) with the same window and texture. Each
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
#include "Sphere.h"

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

void printResult(std::int64_t uploadedBytes) {
    const Resident resident = residentMemory();
    std::printf("%lld %lld %lld\n", static_cast<long long>(uploadedBytes),
                static_cast<long long>(resident.now), static_cast<long long>(resident.highest));
}

// In spheremodern's order: the meshes built, uploaded and let go, then the
// texture. In lines mode the frame makes the outlines too.
int measureModern(int argc, char** argv, bool smooth, bool linesMode) {
    ModernState state;
    state.meshSettings.sectorCount = kSectors;
    state.meshSettings.stackCount = kStacks;
    state.meshSettings.smoothShading = smooth;
    state.renderMode = linesMode ? 1 : 0;
    openWindow(argc, argv);
    ScratchFolder scratch;
    if (!createGlObjects(state, std::cout, std::cerr)) {
        return 1;
    }
    state.gl.earthTexture = makeTexture(scratch);
    std::streambuf* const standardOutput = std::cout.rdbuf(nullptr);
    resizeWindow(state, kStartWindowWidth, kStartWindowHeight);
    std::cout.rdbuf(standardOutput);
    drawFrame(state);
    glFinish();
    std::int64_t uploaded = 0;
    for (const SphereBuffers* buffers : {&state.gl.facetedBuffers, &state.gl.mainBuffers}) {
        for (const GLuint buffer : {buffers->packedVertexBuffer, buffers->triangleIndexBuffer,
                                    buffers->edgeIndexBuffer, buffers->outlineIndexBuffer}) {
            uploaded += bufferBytes(GL_ARRAY_BUFFER, buffer);
        }
    }
    printResult(uploaded);
    return 0;
}

// The same meshes, built the same way, in the floor's one pair of buffers; the
// lists go once they are uploaded, as spheremodern's do. It draws them too:
// the renderer keeps memory for the triangles it has binned.
int measureFloor(int argc, char** argv, bool smooth) {
    openWindow(argc, argv);
    ScratchFolder scratch;
    const unsigned int texture = makeTexture(scratch);
    std::optional<FloorScene> floor;
    {
        const Sphere faceted(1.0f, kSectors, kStacks, false, 2);
        const Sphere main(1.0f, kSectors, kStacks, smooth, 2);
        floor.emplace(FloorScene::Mesh{&faceted.getPackedVertices(), &faceted.getTriangleIndices(),
                                       &faceted.getEdgeIndices()},
                      FloorScene::Mesh{&main.getPackedVertices(), &main.getTriangleIndices(),
                                       &main.getEdgeIndices()});
    }
    if (!floor->ready() || texture == 0) {
        return 1;
    }
    glViewport(0, 0, kStartWindowWidth, kStartWindowHeight);
    floor->drawFrame(perspectiveMatrix(kFieldOfViewDegrees,
                                       static_cast<double>(kStartWindowWidth) / kStartWindowHeight,
                                       kNearPlane, kFarPlane));
    glFinish();
    printResult(floor->uploadedBytes());
    return 0;
}

struct Measurement {
    std::int64_t uploaded = 0;
    std::int64_t resident = 0;
    std::int64_t highest = 0;
    bool ok = false;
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
    long long values[3] = {};
    const int read = std::fscanf(child, "%lld %lld %lld", &values[0], &values[1], &values[2]);
    const int status = pclose(child);
    measurement.ok = read == 3 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    measurement.uploaded = values[0];
    measurement.resident = values[1];
    measurement.highest = values[2];
    return measurement;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string what = argv[2];
        const bool smooth = argc == 4 && std::strcmp(argv[3], "faceted") != 0;
        if (what == "modern" && argc == 4) {
            return measureModern(argc, argv, smooth, std::strcmp(argv[3], "lines") == 0);
        }
        if (what == "floor" && argc == 4) {
            return measureFloor(argc, argv, smooth);
        }
        std::fprintf(stderr, "unknown child: %s\n", what.c_str());
        return 2;
    }

    std::printf("\n== summary: resident memory at %dx%d after the upload and one frame (MiB)\n",
                kSectors, kStacks);
    std::printf("%-8s %10s %14s %9s %10s %9s %14s\n", "mesh", "uploaded", "spheremodern",
                "x upload", "floor", "x upload", "modern peak");
    int status = 0;
    // "lines": the smooth meshes in lines mode, which holds their outlines
    // too; the floor draws no outlines, so it has no row of its own there.
    for (const char* mesh : {"smooth", "faceted", "lines"}) {
        const Measurement modern = runChild({"modern", mesh});
        if (!modern.ok) {
            std::fprintf(stderr, "the %s measurement failed\n", mesh);
            status = 1;
            continue;
        }
        const double uploaded = static_cast<double>(modern.uploaded);
        std::printf("%-8s %10.0f %14.0f %9.2f", mesh, uploaded / kMiB,
                    static_cast<double>(modern.resident) / kMiB,
                    static_cast<double>(modern.resident) / uploaded);
        if (std::strcmp(mesh, "lines") == 0) {
            std::printf(" %10s %9s", "-", "-");
        } else {
            const Measurement floor = runChild({"floor", mesh});
            status = floor.ok ? status : 1;
            std::printf(
                " %10.0f %9.2f", static_cast<double>(floor.resident) / kMiB,
                floor.ok ? static_cast<double>(floor.resident) / static_cast<double>(floor.uploaded)
                         : 0.0);
        }
        std::printf(" %14.0f\n", static_cast<double>(modern.highest) / kMiB);
    }
    std::printf("target: spheremodern at most 1.3x the bytes it uploaded\n");
    return status;
}
