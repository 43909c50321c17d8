#pragma once

#include <ostream>

#include "CoreGl.h"

// The two programs spheremodern draws with.
//
// Lit: the fixed pipeline's per-vertex lighting of one directional light
// with the viewer at infinity; its textured variant then modulates the lit
// colour with the texture, and only that one samples it.
// Edge: the wire segments in one flat colour, unlit and untextured.
// Marker: the same, for inspect mode's mark.
//
// Both read the packed vertex list through attribute locations 0 (position),
// 1 (normal) and 2 (texture coordinates).
inline constexpr GLuint kPositionAttribute = 0;
inline constexpr GLuint kNormalAttribute = 1;
inline constexpr GLuint kTexCoordAttribute = 2;

struct LitProgram {
    GLuint program = 0;
    GLint modelViewProjection = -1;
    GLint normalMatrix = -1;
    GLint lightDirection = -1;
    GLint halfVector = -1;
    GLint sceneAmbient = -1;
    GLint lightAmbient = -1;
    GLint lightDiffuse = -1;
    GLint lightSpecular = -1;
    GLint materialAmbient = -1;
    GLint materialDiffuse = -1;
    GLint materialSpecular = -1;
    GLint materialShininess = -1;
    GLint earth = -1;  // the textured variant's sampler; -1 in the other
};

struct EdgeProgram {
    GLuint program = 0;
    GLint modelViewProjection = -1;
    GLint colour = -1;
};

// Compile and link; on failure the compiler's log goes to `errors` and the
// program name is 0.
LitProgram buildLitProgram(std::ostream& errors, bool textured);
EdgeProgram buildEdgeProgram(std::ostream& errors);
// The edge program's flat colour, with points kMarkerPointSize pixels wide:
// inspect mode's marker. Where GL takes the point size from the state
// instead, GL_PROGRAM_POINT_SIZE hands it the shader's.
inline constexpr float kMarkerPointSize = 7.0f;
EdgeProgram buildMarkerProgram(std::ostream& errors);
