#pragma once

// What spheremesh does with a command line that it has read: builds the
// sphere and writes its mesh whole to the output file (WholeFile.h).
//
// Does: refuses an output name that is a folder (a usage error), builds the
// Sphere with the line's values and turns it inside out when asked, writes
// OBJ or PLY by the name's ending, and says on `out` what it wrote. On a
// failure, one line on `errors` says why, and that the file of that name,
// if any, is as it was. Does not: read the command line (MeshCommandLine.h).

#include <ostream>

#include "MeshCommandLine.h"
#include "Sphere.h"

// The sphere that the line's values describe, turned inside out when it asks.
Sphere sphereFor(const MeshCommandLine& commandLine);

// Returns the exit status: 0 once written, 2 for an output name that is a
// folder (with the usage text), 1 when the file could not be written.
int writeSphereMesh(const MeshCommandLine& commandLine, std::ostream& out, std::ostream& errors);
