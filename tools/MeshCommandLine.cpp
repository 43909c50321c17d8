/*
 * Turns the program's arguments into a MeshCommandLine that says whether to run, print help or
 * report a usage error. parseMeshCommandLine walks the arguments once; its helpers check single
 * values and hand back a problem text, empty when all is well, and the first problem ends the
 * parse. The vertex limit is checked after the walk, when the counts and the shading are final.
 * The caller then passes the result to answerMeshCommandLine, which prints what is due and says
 * whether to go on.
 */
#include "MeshCommandLine.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

#include "EarthImage.h"
#include "Sphere.h"

namespace {

// Starts from a fresh object, so options read before the error are dropped and the other fields
// hold their defaults.
MeshCommandLine usageError(const std::string& problem) {
    MeshCommandLine commandLine;
    commandLine.action = MeshCommandLine::Action::usageError;
    commandLine.problem = problem;
    return commandLine;
}

// A float printed so that it reads back as itself, in the classic locale.
std::string exactText(float value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // max_digits10 is 9 for an IEEE float, so FLT_MAX comes out as 3.40282347e+38.
    text.precision(std::numeric_limits<float>::max_digits10);
    text << value;
    return text.str();
}

// The whole argument must be the number: no leading blank (which strtof and
// strtol would skip), nothing after it.
bool startsWithNumber(const char* text) {
    // Looks at the first character only: "abc" passes here and is refused later, because the
    // conversion stops at its "a". The cast is needed because isspace is undefined for negative
    // char values.
    return text[0] != '\0' && std::isspace(static_cast<unsigned char>(text[0])) == 0;
}

bool readRadius(const char* text, float* radius) {
    if (!startsWithNumber(text)) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    // An overflowing text such as 1e50 gives infinity, which the range test refuses. That test is
    // written as a negated "in range" so that not-a-number, for which both comparisons are false,
    // fails as well.
    const float value = std::strtof(text, &end);
    // Zero, negative, subnormal, infinite and not-a-number radii make no mesh.
    if (*end != '\0' || !(value >= FLT_MIN && value <= FLT_MAX)) {
        return false;
    }
    *radius = value;
    return true;
}

bool readCount(const char* text, int* count) {
    if (!startsWithNumber(text)) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    // Base 10 makes "010" ten and stops "0x10" at the x, which is then refused as trailing text.
    // strtol does not clear errno, so it is zeroed first. Where long has 32 bits, an overflow is
    // clamped to INT_MAX and only ERANGE reveals it.
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || value < 1 || value > INT_MAX) {
        return false;
    }
    *count = static_cast<int>(value);
    return true;
}

bool readAxis(const char* text, int* upAxis) {
    const char* const names[] = {"x", "y", "z"};
    const char* const capitals[] = {"X", "Y", "Z"};
    for (int axis = 1; axis <= 3; ++axis) {
        if (std::strcmp(text, names[axis - 1]) == 0 || std::strcmp(text, capitals[axis - 1]) == 0) {
            *upAxis = axis;
            return true;
        }
    }
    return false;
}

// What is wrong with the output name, or "" when it will do.
std::string outputNameProblem(const std::string& name, MeshCommandLine::Format* format) {
    if (name.empty()) {
        return "the output path is empty";
    }
    std::string ending = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
    for (char& c : ending) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t lastSlash = name.find_last_of("/\\");
    // Something must stand before the ending in the last path part: "out/.obj" leaves 8 - 4 = 4
    // characters and is refused, "out/a.obj" leaves 5 and passes. A backslash counts as a
    // separator too.
    const bool hasStem = name.size() - (lastSlash == std::string::npos ? 0 : lastSlash + 1) > 4;
    if (hasStem && ending == ".obj") {
        *format = MeshCommandLine::Format::obj;
        return "";
    }
    if (hasStem && ending == ".ply") {
        *format = MeshCommandLine::Format::ply;
        return "";
    }
    return "the output file must be named NAME.obj (Wavefront OBJ) or NAME.ply (binary PLY), not " +
           quotedForTerminal(name);
}

// Reads the value of the option at argv[*i], moving *i onto it. Returns the
// problem, or "" when the value was read.
std::string readOptionValue(int argc, const char* const* argv, int* i, MeshCommandLine* line) {
    // The caller must pass one of the four options that take a value: whatever is not matched
    // below is read as --up, so a new option needs its own branch before the last return.
    const std::string option = argv[*i];
    if (*i + 1 == argc) {
        return option + " needs a value";
    }
    // The next argument is taken as the value even if it looks like an option: in "--radius
    // --faceted" the radius is "--faceted", which is refused.
    const char* value = argv[++*i];
    const std::string notOne = "; " + quotedForTerminal(value) + " is not one";
    if (option == "--radius") {
        return readRadius(value, &line->radius)
                   ? ""
                   : "--radius takes a number from " + exactText(FLT_MIN) + " to " +
                         exactText(FLT_MAX) + notOne;
    }
    if (option == "--sectors" || option == "--stacks") {
        int* count = option == "--sectors" ? &line->sectorCount : &line->stackCount;
        return readCount(value, count)
                   ? ""
                   : option + " takes a whole number from 1 to " + std::to_string(INT_MAX) + notOne;
    }
    return readAxis(value, &line->upAxis) ? "" : "--up takes x, y or z" + notOne;
}

}  // namespace

MeshCommandLine parseMeshCommandLine(int argc, const char* const* argv) {
    MeshCommandLine line;
    bool optionsEnded = false;
    bool outputNamed = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // A lone "-" and an empty argument are not options; they go on to the output name check,
        // which refuses them.
        if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            const std::string option = argument;
            // Help ends the parse at once, so later mistakes go unreported, but a mistake before
            // it has already returned its error.
            if (option == "-h" || option == "--help") {
                MeshCommandLine help;
                help.action = MeshCommandLine::Action::help;
                return help;
            }
            if (option == "--") {
                optionsEnded = true;
            } else if (option == "--faceted") {
                line.smoothShading = false;
            } else if (option == "--inside-out") {
                line.insideOut = true;
            } else if (option == "--radius" || option == "--sectors" || option == "--stacks" ||
                       option == "--up") {
                // Moves i onto the value, so the loop's own increment goes on to the argument
                // after it.
                const std::string problem = readOptionValue(argc, argv, &i, &line);
                if (!problem.empty()) {
                    return usageError(problem);
                }
            } else {
                return usageError("unknown option " + quotedForTerminal(argument));
            }
            continue;
        }
        if (outputNamed) {
            return usageError("one output file only; " + quotedForTerminal(argument) +
                              " is a second");
        }
        const std::string problem = outputNameProblem(argument, &line.format);
        if (!problem.empty()) {
            return usageError(problem);
        }
        line.outputFile = argument;
        outputNamed = true;
    }
    if (!outputNamed) {
        return usageError("name the file to write: OUT.obj or OUT.ply");
    }
    // Checked only here because --sectors, --stacks and --faceted may come in any order, even
    // after the output name, and a repeated count replaces the earlier one.
    const std::uint64_t vertices =
        Sphere::vertexCountFor(line.sectorCount, line.stackCount, line.smoothShading);
    if (vertices > Sphere::kMaxVertexCount) {
        return usageError(
            std::to_string(line.sectorCount) + " sectors and " + std::to_string(line.stackCount) +
            (line.stackCount == 1 ? " stack " : " stacks ") +
            (line.smoothShading ? "smooth" : "faceted") + " make " + std::to_string(vertices) +
            " vertices; a sphere holds at most " + std::to_string(Sphere::kMaxVertexCount));
    }
    return line;
}

// The defaults quoted here are literals and must be kept in step with the initial values in
// MeshCommandLine.
void printMeshUsage(std::ostream& out) {
    out << "usage: spheremesh [--radius R] [--sectors N] [--stacks N] [--faceted] [--up x|y|z]\n"
           "                  [--inside-out] OUT.obj|OUT.ply\n"
           "Writes a UV sphere's mesh to OUT: Wavefront OBJ text (.obj) or binary PLY (.ply),\n"
           "with positions, normals, texture coordinates and triangles.\n"
           "  --radius R    radius, a positive number (default 1)\n"
           "  --sectors N   divisions around the axis through the poles, 1 or more (default 36)\n"
           "  --stacks N    divisions from pole to pole, 1 or more (default 18)\n"
           "  --faceted     flat faces: each with its own copies of its corners and its normal\n"
           "                (default: smooth, one vertex per grid point with the radial normal)\n"
           "  --up x|y|z    the axis through the poles (default y)\n"
           "  --inside-out  normals pointing in, triangles wound the other way\n"
           "  -h, --help    this text\n"
           "  --            the next argument is OUT, even if it begins with -\n"
           "OUT is written whole or not at all: to a new file beside it, which replaces OUT\n"
           "once complete. An old OUT stays as it was when the writing fails.\n";
}

int answerMeshCommandLine(const MeshCommandLine& commandLine, std::ostream& out,
                          std::ostream& errors) {
    switch (commandLine.action) {
        case MeshCommandLine::Action::help:
            printMeshUsage(out);
            out.flush();
            return 0;
        case MeshCommandLine::Action::usageError:
            errors << "spheremesh: " << commandLine.problem << "\n";
            printMeshUsage(errors);
            errors.flush();
            return 2;
        case MeshCommandLine::Action::run:
            // Leaves the switch for the -1 below, which cannot be mistaken for the exit statuses 0
            // and 2.
            break;
    }
    return -1;
}
