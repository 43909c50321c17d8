#pragma once

// A sphere's mesh as a file that other programs read: Wavefront OBJ text or
// binary little-endian PLY.
//
// Both hold what the sphere's lists hold, in their order: one vertex per
// vertex of the sphere with its position, normal and texture coordinates
// exactly as stored (s, t as the sphere has them: t = 0 at the pole the up
// axis points to), and its triangles as getTriangleIndices() gives them, in
// the same winding. Every float reads back as the same float: the OBJ text
// prints 9 significant digits (max_digits10) in the classic locale whatever
// the stream's own, and the PLY stores the float's bytes. A comment header
// names the counts, the shading, the up axis and which way the normals point
// (inward when the sphere has been turned inside out).
//
// Does not: write the wire segments (getEdgeIndices), the interleaved list,
// materials or textures; open, flush or close files; change the stream's own
// format settings; check the stream. Errors of the stream (a full disk, say)
// are the caller's to check, after the call. Open a file stream in binary
// mode: in text mode Windows turns each "\n" into "\r\n", which breaks a PLY
// and changes an OBJ's bytes.

#include <ostream>
#include <string>

#include "Sphere.h"

// Lines "v x y z", then "vt s t", then "vn nx ny nz", one of each per vertex,
// then one "f a/a/a b/b/b c/c/c" per triangle, numbering vertices from 1.
void writeObj(const Sphere& sphere, std::ostream& out);

// The OBJ text in a string: for a program with no files, such as a web page
// that hands it to the browser as a download.
std::string objText(const Sphere& sphere);

// A text header, then per vertex eight little-endian floats (x y z nx ny nz
// s t), then per triangle the count 3 as one byte and three little-endian
// 32-bit unsigned vertex numbers, numbered from 0.
void writePly(const Sphere& sphere, std::ostream& out);
