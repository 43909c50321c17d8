#include "ViewerWindow.h"

#include <string>
#include <vector>

#include "GlutHeaders.h"

void initFreeglut(const ViewerCommandLine& commandLine) {
    // glutInit takes its options out of the list it is given, so it gets a
    // copy; the list ends with a null pointer, as main's does.
    std::vector<std::string> arguments = commandLine.freeglutArguments;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    glutInit(&argc, argv.data());
}
