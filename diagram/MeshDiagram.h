#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Sphere;

// SVG pictures of a sphere's mesh unrolled in texture space: s runs across,
// t runs down, so ring i of the sphere is a row and sector j a column.
// Everything drawn comes from the sphere's own lists: triangles from
// getTriangleIndices(), wire segments from getEdgeIndices(), positions in the
// picture from getTexCoords(). The output is plain text with fixed number
// formatting, so two runs on the same mesh give the same bytes.
//
// The picture is the same for every up axis (the turn moves positions and
// normals, not texture coordinates) and after reverseNormals() but for the
// order in which each triangle's corners are written.
//
// Does not: write files, or know who shows the picture.

// One vertex picked out of the picture, as the pointer finds it: its number
// in the sphere's lists and, if known, the triangle it was found in (that
// triangle's place in getTriangleIndices(), counted in triangles). A number
// past the mesh's lists marks nothing: no vertex, or no triangle.
struct MarkedVertex {
    std::uint32_t vertex = 0;
    std::optional<std::uint32_t> triangle;
};

// A text whose font would be shown smaller than this many pixels is not
// worth writing.
inline constexpr double kLegibleTextPixels = 8.0;

// How a picture is drawn, beyond the mesh itself.
struct DiagramOptions {
    // Ringed, its triangle filled over the others, its number written
    // whatever the picture's scale, and named in the legend.
    std::optional<MarkedVertex> marked;
    // How many pixels across the picture is shown in; 0 for its own width.
    // Shown narrower than that, the vertex numbers are left out when they
    // would be smaller than kLegibleTextPixels, and the mark keeps its own
    // size.
    double shownWidth = 0.0;
};

// The smooth mesh: one numbered dot per vertex, every triangle shaded by its
// shape, the halves of the pole cells that have no triangle outlined as
// skipped, the seam column marked and the wire segments drawn on top.
std::string smoothMeshSvg(const Sphere& sphere, const DiagramOptions& options = {});

// The faceted mesh: every face drawn shrunk toward its own centre with its
// own numbered corner copies, so that the copies of one grid point that
// neighbouring faces share in space stand apart in the picture.
std::string facetedMeshSvg(const Sphere& sphere, const DiagramOptions& options = {});

// The picture of the sphere's own shading: smooth or faceted.
std::string meshSvg(const Sphere& sphere, const DiagramOptions& options = {});
