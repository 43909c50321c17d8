#include "BinaryStdout.h"
#include "Viewer.h"

int main(int argc, char** argv) {
    keepStandardOutputLineEnds();
    return runViewer(argc, argv);
}
