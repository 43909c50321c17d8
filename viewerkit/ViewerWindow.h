#pragma once

// Starting freeglut for both viewers.
//
// Does: hands glutInit only the freeglut options that the command line gave
// before "--". Does not: open a window.

#include "CommandLine.h"

// glutInit with the program's name and the freeglut options of the command
// line (ViewerCommandLine::freeglutArguments), and nothing else.
void initFreeglut(const ViewerCommandLine& commandLine);
