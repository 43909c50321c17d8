#pragma once

// spheremesh's command line:
//   spheremesh [--radius R] [--sectors N] [--stacks N] [--faceted] [--up x|y|z]
//              [--inside-out] OUT.obj|OUT.ply
//
// Does: reads the options and the output name, refusing with the reason any
// value the Sphere cannot make a mesh of (a radius that is not a positive
// normal float, a count below 1, counts whose mesh would have more vertices
// than Sphere::kMaxVertexCount, an axis other than x, y or z, or X, Y, Z)
// and an output name without .obj or .ply (in either case) at its end;
// words the usage text. Does not: look at the file system (writeSphereMesh
// does, in SphereMesh.h) or build the sphere.

#include <ostream>
#include <string>

struct MeshCommandLine {
    enum class Action { run, help, usageError };
    enum class Format { obj, ply };
    Action action = Action::run;
    float radius = 1.0f;
    int sectorCount = 36;
    int stackCount = 18;
    bool smoothShading = true;
    int upAxis = 2;  // 1 = X, 2 = Y, 3 = Z, as the Sphere takes it
    bool insideOut = false;
    std::string outputFile;
    Format format = Format::obj;
    std::string problem;  // for usageError: what was wrong, for the user
};

MeshCommandLine parseMeshCommandLine(int argc, const char* const* argv);

// The usage text, ending with "\n".
void printMeshUsage(std::ostream& out);

// Help goes to `out` and ends the program with 0; a usage error goes to
// `errors` as "spheremesh: PROBLEM" and the usage text, and ends it with 2.
// Returns -1 to go on, or the exit status to end with.
int answerMeshCommandLine(const MeshCommandLine& commandLine, std::ostream& out,
                          std::ostream& errors);
