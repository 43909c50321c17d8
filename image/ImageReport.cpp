/*
 * Turns the fields of a loaded Bmp into the wording for one image: the refusal functions only
 * build and return strings, while the two print functions write to whatever stream the caller
 * passes. Nothing here calls GL, so a limit such as the largest side has to be handed in.
 */
#include "ImageReport.h"

#include <filesystem>
#include <system_error>

namespace {

std::string sizeText(const Bmp& image) {
    return std::to_string(image.width) + " x " + std::to_string(image.height);
}

}  // namespace

void printImageReport(const Bmp& image, std::ostream& out) {
    // The last newline comes from std::endl, which makes the empty line and also flushes the
    // report.
    out << "===== Bmp =====\n"
        << "Width: " << image.width << " pixels\n"
        << "Height: " << image.height << " pixels\n"
        << "Bit Count: " << image.bitCount << " bits\n"
        << "Data Size: " << image.dataSize << " bytes\n"
        << std::endl;
}

std::string depthRefusal(std::int32_t bitCount) {
    return "A texture needs an 8-, 24- or 32-bit image; this one has " + std::to_string(bitCount) +
           " bits per pixel.";
}

std::string sideRefusal(const Bmp& image, int largestSide) {
    return "The image is " + sizeText(image) + " pixels; GL takes textures of at most " +
           std::to_string(largestSide) + " pixels a side.";
}

std::string roomRefusal(const Bmp& image) {
    return "GL cannot hold a texture of " + sizeText(image) + " pixels at " +
           std::to_string(image.bitCount) + " bits.";
}

void printNoTextureLine(std::ostream& errors, const char* programName, const char* fileName,
                        const std::string& reason) {
    // Passing an error code keeps current_path from throwing for a failed lookup, so the reason
    // still gets printed.
    std::error_code unknown;
    const std::string directory = std::filesystem::current_path(unknown).string();
    errors << programName << ": no earth texture: " << fileName << " in "
           << (unknown ? "an unknown working directory" : directory) << ": " << reason << "\n";
}
