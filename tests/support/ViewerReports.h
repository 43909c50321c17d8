#pragma once

#include <string>

// What the viewer writes to standard output: the smooth sphere's report, the
// image report, then a window-size report after every reshape.

inline const std::string kSphereReport =
    "===== Sphere =====\n"
    "        Radius: 1\n"
    "  Sector Count: 36\n"
    "   Stack Count: 18\n"
    "Smooth Shading: true\n"
    "       Up Axis: Y\n"
    "Triangle Count: 1224\n"
    "   Index Count: 3672\n"
    "  Vertex Count: 703\n"
    "  Normal Count: 703\n"
    "TexCoord Count: 703\n";

// The report of a 24-bit image.
inline std::string imageReport24(int width, int height) {
    return "===== Bmp =====\n"
           "Width: " +
           std::to_string(width) +
           " pixels\n"
           "Height: " +
           std::to_string(height) +
           " pixels\n"
           "Bit Count: 24 bits\n"
           "Data Size: " +
           std::to_string(width * height * 3) + " bytes\n\n";
}

inline std::string windowReport(int width, int height, int outerWidth, int outerHeight) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    return "window resized: " + std::to_string(width) + " x " + std::to_string(height) + "\n" +
           "=========================\n" +
           "full window size with border: " + std::to_string(outerWidth) + "x" +
           std::to_string(outerHeight) + "\n" + "client window size: " + size + "\n" +
           "=========================\n";
}
