#pragma once

// The five lines of mesh figures that both viewers show in the top-left
// corner (and the web page beside its canvas), in one wording.
//
// Does: composes the text, the radius to 3 decimals. Does not: draw it.

#include <array>
#include <cstdint>
#include <string>

std::array<std::string, 5> meshFigureLines(float radius, int sectorCount, int stackCount,
                                           std::uint32_t vertexCount, std::uint32_t indexCount);
