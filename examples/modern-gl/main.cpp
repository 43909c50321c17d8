/*
 * Sets up the standard streams first, then returns the viewer's status.
 */
#include "BinaryStdout.h"
#include "ModernViewer.h"
#include "StandardDescriptors.h"

int main(int argc, char** argv) {
    keepStandardDescriptorsOpen();
    keepStandardOutputLineEnds();
    return runModernViewer(argc, argv);
}
