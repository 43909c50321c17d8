/*
 * Sorts a viewer's arguments into help, a usage error or a run, and answers the first two with
 * text and an exit status. parseViewerCommandLine prints nothing: its result carries the action,
 * the wording of a problem and the arguments kept for freeglut. answerCommandLine does the
 * printing afterwards, from that result and the program's description of itself.
 */
#include "CommandLine.h"

#include <cstring>

#include "EarthImage.h"
#include "SceneConstants.h"

namespace {

// freeglut's own options: glutInit takes them, and their values, out of the line.
constexpr const char* kFreeglutOptionsWithValue[] = {"-display", "-geometry"};
constexpr const char* kFreeglutFlags[] = {"-direct", "-indirect", "-iconic", "-gldebug", "-sync"};

// N is deduced from the list, so a new option needs no count beside it. The whole argument has to
// match: "-display=:0" is not "-display" and ends up as an unknown option.
template <std::size_t N>
bool isOneOf(const char* argument, const char* const (&names)[N]) {
    for (const char* name : names) {
        if (std::strcmp(argument, name) == 0) {
            return true;
        }
    }
    return false;
}

// Starts from a fresh result, so whatever was gathered from the line before the mistake is
// dropped.
ViewerCommandLine usageError(const std::string& problem) {
    ViewerCommandLine commandLine;
    commandLine.action = ViewerCommandLine::Action::usageError;
    commandLine.problem = problem;
    return commandLine;
}

}  // namespace

ViewerCommandLine parseViewerCommandLine(int argc, const char* const* argv) {
    ViewerCommandLine commandLine;
    commandLine.imageFile = kEarthImageFile;
    // The first slot is the program's name and is filled even when argv has none, so that an
    // option cannot slip into its place.
    commandLine.freeglutArguments.emplace_back(argc > 0 && argv[0] != nullptr ? argv[0] : "");
    bool optionsEnded = false;
    bool directContext = false;  // -direct was given
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // A lone "-" fails the last test and is taken as an image path. An empty argument fails
        // the second test, so argument[1] is not read past its end, and it is refused further
        // down.
        if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            // Help wins over what came before it, but not over an earlier mistake: "--bogus
            // --help" is a usage error. In "-display --help" the second word is the value of
            // -display and is not seen here.
            if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0) {
                ViewerCommandLine help;
                help.action = ViewerCommandLine::Action::help;
                return help;
            }
            if (std::strcmp(argument, "--") == 0) {
                // The marker itself is not kept. A second "--" is then an ordinary argument and
                // becomes the image path.
                optionsEnded = true;
            } else if (isOneOf(argument, kFreeglutOptionsWithValue)) {
                if (i + 1 == argc) {
                    return usageError(std::string(argument) + " needs a value");
                }
                commandLine.freeglutArguments.emplace_back(argument);
                // Stepping i past the value keeps the loop from reading it as an image: "-geometry
                // 800x600 a.bmp" hands freeglut two arguments and leaves a.bmp as the image.
                commandLine.freeglutArguments.emplace_back(argv[++i]);
            } else if (isOneOf(argument, kFreeglutFlags)) {
                commandLine.freeglutArguments.emplace_back(argument);
                directContext = directContext || std::strcmp(argument, "-direct") == 0;
                commandLine.indirectContext =
                    commandLine.indirectContext || std::strcmp(argument, "-indirect") == 0;
            } else {
                return usageError("unknown option " + quotedForTerminal(argument));
            }
            continue;
        }
        // The flag is tested rather than the path, so naming the default image and then another is
        // still one too many.
        if (commandLine.imageNamed) {
            return usageError("one image only; " + quotedForTerminal(argument) + " is a second");
        }
        if (argument[0] == '\0') {
            return usageError("the image path is empty");
        }
        commandLine.imageFile = argument;
        commandLine.imageNamed = true;
    }
    // freeglut would stop at the pair with a message of its own.
    if (directContext && commandLine.indirectContext) {
        // Tested after the loop, since the two flags can come in either order with other arguments
        // between them.
        return usageError("-direct and -indirect cannot both be given");
    }
    return commandLine;
}

// The program's own lines land between the shared keys and the closing two, so they need the same
// indent and column for the list to line up.
void printKeyList(std::ostream& out, const ViewerDescription& description) {
    out << description.programName << " keys and mouse, in its window:\n"
        << "  left-button drag   turn all three spheres, 1 degree per pixel\n"
        << "  right-button drag  up / down: move the row away / nearer\n"
        << "  d or D             filled, lines, points, filled again\n"
        << "  space              turn both meshes inside out, and back\n"
        << description.keyLines  //
        << "  h or ?             this list, on standard error\n"
        << "  Escape             quit (so does closing the window)\n";
}

void printUsage(std::ostream& out, const ViewerDescription& description) {
    out << "usage: " << description.programName << " [FREEGLUT_OPTION...] [IMAGE]\n"
        << description.shows << "\n"
        << "  IMAGE       a BMP file of 8, 24 or 32 bits to wrap around the right sphere\n"
        << "              (default: " << kEarthImageFile << " in the working directory)\n"
        << "  -h, --help  this text\n"
        << "  --          the next argument is IMAGE, even if it begins with -\n"
        << "freeglut takes its own options: -display NAME, -geometry WxH+X+Y, -iconic,\n"
        << "-direct, -indirect, -gldebug, -sync. The window is then set to " << kStartWindowWidth
        << " x " << kStartWindowHeight << "\nat (" << kWindowPositionX << ", " << kWindowPositionY
        << "), so -geometry changes nothing.\n"
        << "Reports go to standard output; why the image gave no texture, to standard error.\n";
    printKeyList(out, description);
}

int answerCommandLine(const ViewerCommandLine& commandLine, const ViewerDescription& description,
                      std::ostream& out, std::ostream& errors) {
    switch (commandLine.action) {
        case ViewerCommandLine::Action::help:
            printUsage(out, description);
            out.flush();
            return 0;
        case ViewerCommandLine::Action::usageError:
            errors << description.programName << ": " << commandLine.problem << "\n";
            printUsage(errors, description);
            errors.flush();
            return 2;
        case ViewerCommandLine::Action::run:
            // Leaves the switch for the -1 below, a value that cannot be mistaken for the statuses
            // 0 and 2.
            break;
    }
    return -1;
}
