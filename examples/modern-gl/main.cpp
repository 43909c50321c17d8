#include "ModernViewer.h"

int main(int argc, char** argv) {
    return runModernViewer(argc, argv);
}
