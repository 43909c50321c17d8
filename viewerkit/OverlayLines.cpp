/*
 * Writes each mesh figure with its label into one reused string stream and collects the finished
 * lines in a fixed order.
 */
#include "OverlayLines.h"

#include <sstream>

std::array<std::string, 5> meshFigureLines(float radius, int sectorCount, int stackCount,
                                           std::uint32_t vertexCount, std::uint32_t indexCount) {
    std::stringstream line;
    line << std::fixed;
    line.precision(3);
    std::array<std::string, 5> lines;
    std::size_t next = 0;
    // Nothing checks next: five calls fill the five slots, and a sixth would write past the array.
    const auto take = [&line, &lines, &next] {
        lines[next++] = line.str();
        // Clears only the text, not the number format; without it each line would repeat those
        // before it.
        line.str("");
    };
    line << "Sphere Radius: " << radius;
    take();
    line << "Sector Count: " << sectorCount;
    take();
    line << "Stack Count: " << stackCount;
    take();
    line << "Vertex Count: " << vertexCount;
    take();
    line << "Index Count: " << indexCount;
    take();
    return lines;
}
