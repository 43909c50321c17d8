#include "BinaryStdout.h"
#include "ModernViewer.h"

int main(int argc, char** argv) {
    keepStandardOutputLineEnds();
    return runModernViewer(argc, argv);
}
