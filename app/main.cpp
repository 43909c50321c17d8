/*
 * Prepares the standard streams before runViewer, whose result becomes the exit status.
 */
#include "BinaryStdout.h"
#include "StandardDescriptors.h"
#include "Viewer.h"

int main(int argc, char** argv) {
    keepStandardDescriptorsOpen();
    keepStandardOutputLineEnds();
    return runViewer(argc, argv);
}
