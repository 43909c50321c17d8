#include "ImageReport.h"

void printImageReport(const Bmp& image, std::ostream& out) {
    out << "===== Bmp =====\n"
        << "Width: " << image.width << " pixels\n"
        << "Height: " << image.height << " pixels\n"
        << "Bit Count: " << image.bitCount << " bits\n"
        << "Data Size: " << image.dataSize << " bytes\n"
        << std::endl;
}
