#pragma once

#include <string>

class Sphere;

// SVG pictures of a sphere's mesh unrolled in texture space: s runs across,
// t runs down, so ring i of the sphere is a row and sector j a column.
// Everything drawn comes from the sphere's own lists: triangles from
// getTriangleIndices(), wire segments from getEdgeIndices(), positions in the
// picture from getTexCoords(). The output is plain text with fixed number
// formatting, so two runs on the same mesh give the same bytes.

// The smooth mesh: one numbered dot per vertex, every triangle shaded by its
// shape, the halves of the pole cells that have no triangle outlined as
// skipped, the seam column marked and the wire segments drawn on top.
std::string smoothMeshSvg(const Sphere& sphere);

// The faceted mesh: every face drawn shrunk toward its own centre with its
// own numbered corner copies, so that the copies of one grid point that
// neighbouring faces share in space stand apart in the picture.
std::string facetedMeshSvg(const Sphere& sphere);
