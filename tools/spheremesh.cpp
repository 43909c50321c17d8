// spheremesh: writes a UV sphere's mesh to an OBJ or PLY file, for other
// programs to read. Its usage text (spheremesh --help) lists its options.

#include <csignal>
#include <iostream>
#include <new>

#include "BinaryStdout.h"
#include "MeshCommandLine.h"
#include "SphereMesh.h"
#include "StandardDescriptors.h"

int main(int argc, char** argv) {
    // Before anything is opened: the new file must never get the number of
    // a closed standard output, or the report would be written into it.
    keepStandardDescriptorsOpen();
    keepStandardOutputLineEnds();
#if defined(SIGXFSZ)
    // Past a file-size limit (ulimit -f) a write then fails and the new file
    // is removed, instead of the signal ending the program and leaving it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const MeshCommandLine commandLine = parseMeshCommandLine(argc, argv);
    const int status = answerMeshCommandLine(commandLine, std::cout, std::cerr);
    if (status >= 0) {
        return status;
    }
    try {
        return writeSphereMesh(commandLine, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Caught so that the stack unwinds and the new file is removed.
        std::cerr << "spheremesh: not enough memory for a mesh of that size; no file was written"
                  << std::endl;
        return 1;
    }
}
