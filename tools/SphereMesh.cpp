/*
 * Turns a parsed command line into a mesh file and an exit status. The output name is looked at
 * before the sphere is built, so a folder is refused without the cost of a mesh. The mesh is then
 * streamed from inside the callback that writeWholeFile runs on its new file, and the outcome is
 * worded on one of the two streams.
 */
#include "SphereMesh.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "EarthImage.h"
#include "MeshFiles.h"
#include "WholeFile.h"

Sphere sphereFor(const MeshCommandLine& commandLine) {
    Sphere sphere(commandLine.radius, commandLine.sectorCount, commandLine.stackCount,
                  commandLine.smoothShading, commandLine.upAxis);
    if (commandLine.insideOut) {
        sphere.reverseNormals();
    }
    return sphere;
}

int writeSphereMesh(const MeshCommandLine& commandLine, std::ostream& out, std::ostream& errors) {
    namespace fs = std::filesystem;
    const std::string& name = commandLine.outputFile;
    const std::string shownName = quotedForTerminal(name);
    // Passed so that the file-system queries do not throw. Its value is not read: a name that
    // cannot be examined counts as no folder, and the write then finds the reason.
    std::error_code unknown;
    if (fs::is_directory(fs::path(name), unknown)) {
        MeshCommandLine refused;
        refused.action = MeshCommandLine::Action::usageError;
        refused.problem = shownName + " is a folder; name a file, such as " +
                          quotedForTerminal((fs::path(name) / "sphere.obj").string());
        return answerMeshCommandLine(refused, out, errors);
    }
    // Asked before the write, because the failure message needs the earlier state. symlink_status
    // looks at the link itself, so a link whose target is gone still counts as existing.
    const bool existed = fs::exists(fs::symlink_status(fs::path(name), unknown));

    const Sphere sphere = sphereFor(commandLine);
    const bool obj = commandLine.format == MeshCommandLine::Format::obj;
    std::string failure;
    const bool written = writeWholeFile(
        name,
        [&](std::ostream& file) {
            if (obj) {
                writeObj(sphere, file);
            } else {
                writePly(sphere, file);
            }
        },
        &failure);
    if (!written) {
        errors << "spheremesh: cannot write " << shownName << ": " << failure
               << (existed ? "; the file of that name is as it was" : "; nothing was written")
               << "\n"
               << std::flush;
        return 1;
    }
    out << "spheremesh: wrote " << shownName << " (" << (obj ? "OBJ" : "binary PLY")
        << "): " << sphere.getVertexCount() << " vertices, " << sphere.getTriangleCount()
        << " triangles\n"
        << std::flush;
    return 0;
}
