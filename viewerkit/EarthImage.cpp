#include "EarthImage.h"

#include <filesystem>
#include <system_error>

void printNoTextureLine(std::ostream& errors, const char* programName, const char* fileName,
                        const std::string& reason) {
    std::error_code unknown;
    const std::string directory = std::filesystem::current_path(unknown).string();
    errors << programName << ": no earth texture: " << fileName << " in "
           << (unknown ? "an unknown working directory" : directory) << ": " << reason << "\n";
}
