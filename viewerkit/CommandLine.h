#pragma once

// The command line of both viewers: `PROGRAM [FREEGLUT_OPTION...] [IMAGE]`.
//
// Does: tells help, an image path and freeglut's own options apart before
// freeglut sees the line (so that --help opens no window), keeps the options
// meant for freeglut (those before "--"), and words the usage text. Does
// not: call freeglut (initFreeglut in ViewerWindow.h hands it its options),
// or open the image.

#include <ostream>
#include <string>
#include <vector>

struct ViewerCommandLine {
    enum class Action { run, help, usageError };
    Action action = Action::run;
    std::string imageFile;    // the image to wear: the argument, else kEarthImageFile
    bool imageNamed = false;  // the image came from the command line
    std::string problem;      // for usageError: what was wrong, for the user
    // What glutInit gets: the program's name (argv[0]), then freeglut's own
    // options before "--", each with its value. An argument after "--" is
    // never one of them, whatever it looks like.
    std::vector<std::string> freeglutArguments;
    bool indirectContext = false;  // -indirect is among them
};

ViewerCommandLine parseViewerCommandLine(int argc, const char* const* argv);

// What a program says of itself: its name, one line of what it shows, and
// its own keys' lines ("  KEY   what it does"), each ending with "\n".
struct ViewerDescription {
    const char* programName;
    const char* shows;
    const char* keyLines;
};

// The key list that h and ? print on standard error.
void printKeyList(std::ostream& out, const ViewerDescription& description);

// The usage text: arguments, freeglut's options, the keys and the image.
void printUsage(std::ostream& out, const ViewerDescription& description);

// Help goes to `out` and ends the program with 0; a usage error goes, with
// the usage text, to `errors` and ends it with 2. Returns -1 to go on and
// run, or the exit status to end with.
int answerCommandLine(const ViewerCommandLine& commandLine, const ViewerDescription& description,
                      std::ostream& out, std::ostream& errors);
