/*
 * Holds the GLSL sources for lit, textured and single-colour drawing and turns them into linked GL
 * programs. Each public builder picks a vertex and fragment source, has both stages compiled and
 * linked, and then looks up the uniform locations its caller will set. A failed compile or link
 * writes the driver's log to the caller's stream and comes back as program 0, so callers test that
 * number before drawing. A GL context must be current for every build, and the caller owns the
 * program it receives.
 */
#include "Shaders.h"

#include <string>
#include <vector>

namespace {

// The first lines of every shader: GLSL 3.30 for the core profile, GLSL ES
// 3.00 in the browser, which also wants a default float precision. The
// shaders below are written in what the two have in common.
#if defined(__EMSCRIPTEN__)
constexpr const char* kVersionLines = "#version 300 es\nprecision highp float;\n";
#else
// The newline at the end matters: the shader text is appended directly, and a #version directive
// must have its line to itself.
constexpr const char* kVersionLines = "#version 330 core\n";
#endif

// glLightfv, glMaterialfv and glLightModel become uniforms; the lighting
// equation that GL 1.1 evaluates for every vertex becomes these lines.
constexpr const char* kLitVertexShader = R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;

uniform mat4 modelViewProjection;
uniform mat3 normalMatrix;

uniform vec3 lightDirection;  // towards the light, in eye space
uniform vec3 halfVector;      // between the light and the viewer at infinity
uniform vec4 sceneAmbient;
uniform vec4 lightAmbient;
uniform vec4 lightDiffuse;
uniform vec4 lightSpecular;
uniform vec4 materialAmbient;
uniform vec4 materialDiffuse;
uniform vec4 materialSpecular;
uniform float materialShininess;

out vec4 litColour;
out vec2 surfaceTexCoord;

void main() {
    gl_Position = modelViewProjection * vec4(position, 1.0);
    // Points are drawn one pixel wide, as the fixed pipeline's; WebGL takes
    // their size only from here.
    gl_PointSize = 1.0;

    // Not normalised again: the fixed pipeline does that only with GL_NORMALIZE.
    vec3 eyeNormal = normalMatrix * normal;
    float facingLight = dot(eyeNormal, lightDirection);
    float diffuse = max(facingLight, 0.0);
    // Only the side that the light reaches has a highlight.
    float specular = 0.0;
    if (facingLight > 0.0) {
        specular = pow(max(dot(eyeNormal, halfVector), 0.0), materialShininess);
    }
    vec3 colour = sceneAmbient.rgb * materialAmbient.rgb
                + lightAmbient.rgb * materialAmbient.rgb
                + diffuse * lightDiffuse.rgb * materialDiffuse.rgb
                + specular * lightSpecular.rgb * materialSpecular.rgb;
    // Clamped per vertex, before it is spread across the triangle.
    litColour = clamp(vec4(colour, materialDiffuse.a), 0.0, 1.0);
    surfaceTexCoord = texCoord;
}
)";

// The spheres without the texture: no sampler at all, since a software
// renderer fetches texels even on a branch that a uniform turns off.
constexpr const char* kLitFragmentShader = R"(in vec4 litColour;

out vec4 fragmentColour;

void main() {
    fragmentColour = litColour;
}
)";

// GL_MODULATE: the texel multiplies the lit colour, highlight included.
constexpr const char* kTexturedFragmentShader = R"(in vec4 litColour;
in vec2 surfaceTexCoord;

uniform sampler2D earth;

out vec4 fragmentColour;

void main() {
    fragmentColour = litColour * texture(earth, surfaceTexCoord);
}
)";

// Position is at location 0 here as in the lit shader, so a vertex array set up for one feeds the
// other's positions too.
constexpr const char* kEdgeVertexShader = R"(layout(location = 0) in vec3 position;

uniform mat4 modelViewProjection;

void main() {
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

// The marked vertex is a point large enough to find on any sphere.
constexpr const char* kMarkerVertexShader = R"(layout(location = 0) in vec3 position;

uniform mat4 modelViewProjection;
uniform float pointSize;

void main() {
    gl_Position = modelViewProjection * vec4(position, 1.0);
    gl_PointSize = pointSize;
}
)";

// Shared by the edge and marker programs: neither vertex shader passes anything on, so the colour
// is one uniform for the whole draw.
constexpr const char* kEdgeFragmentShader = R"(uniform vec4 colour;

out vec4 fragmentColour;

void main() {
    fragmentColour = colour;
}
)";

// GL reports the log's length with its terminating zero counted, so a buffer of that size holds
// the whole text.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, already zero: a shader without a log reports length 0, and the result is
    // then an empty string rather than a read from an empty buffer.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

// The same steps as shaderLog, through the program queries: link errors, such as mismatched stage
// interfaces, are kept in the program's log, not in either shader's.
std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

// Returns a shader object that the caller must delete, or 0 after writing the log to errors. GL
// never gives a real shader the number 0, so it can stand for failure.
GLuint compileShader(GLenum stage, const char* source, const char* what, std::ostream& errors) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the two strings in this order, which puts #version ahead of everything else as GLSL
    // demands. The null length array below means both are zero-terminated.
    const char* parts[] = {kVersionLines, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log belongs to the shader object, so it is read before the object is deleted.
        errors << "the " << what << " shader does not compile: " << shaderLog(shader) << '\n';
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a linked program, or 0 when either stage or the link fails; no shader or program object
// is left behind on failure.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, const char* what,
                   std::ostream& errors) {
    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertexSource, what, errors);
    // Compiled even when the vertex stage has failed, so one run reports the errors of both.
    const GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentSource, what, errors);
    GLuint program = 0;
    if (vertexShader != 0 && fragmentShader != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            errors << "the " << what << " program does not link: " << programLog(program) << '\n';
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A linked program keeps what it needs; the shader objects can go.
    glDeleteShader(vertexShader);
    // Deleting 0 is silently ignored by GL, so both calls also serve the path where a stage did
    // not compile. A shader still attached is only marked, and goes when its program is deleted.
    glDeleteShader(fragmentShader);
    return program;
}

}  // namespace

// Both variants share the lit vertex shader, so the lighting uniforms are the same and only the
// fragment stage differs. The untextured one leaves surfaceTexCoord unread, which GLSL allows.
LitProgram buildLitProgram(std::ostream& errors, bool textured) {
    LitProgram lit;
    lit.program = textured ? linkProgram(kLitVertexShader, kTexturedFragmentShader,
                                         "textured lighting", errors)
                           : linkProgram(kLitVertexShader, kLitFragmentShader, "lighting", errors);
    // Without a program there is nothing to query: the locations keep their initial values.
    if (lit.program == 0) {
        return lit;
    }
    // Locations hold for this linked program only; the other variant may number the same names
    // differently, so each build looks up its own.
    const GLuint p = lit.program;
    lit.modelViewProjection = glGetUniformLocation(p, "modelViewProjection");
    lit.normalMatrix = glGetUniformLocation(p, "normalMatrix");
    lit.lightDirection = glGetUniformLocation(p, "lightDirection");
    lit.halfVector = glGetUniformLocation(p, "halfVector");
    lit.sceneAmbient = glGetUniformLocation(p, "sceneAmbient");
    lit.lightAmbient = glGetUniformLocation(p, "lightAmbient");
    lit.lightDiffuse = glGetUniformLocation(p, "lightDiffuse");
    lit.lightSpecular = glGetUniformLocation(p, "lightSpecular");
    lit.materialAmbient = glGetUniformLocation(p, "materialAmbient");
    lit.materialDiffuse = glGetUniformLocation(p, "materialDiffuse");
    lit.materialSpecular = glGetUniformLocation(p, "materialSpecular");
    lit.materialShininess = glGetUniformLocation(p, "materialShininess");
    // The untextured program has no such sampler, so this becomes -1, a location that glUniform
    // calls ignore.
    lit.earth = glGetUniformLocation(p, "earth");
    return lit;
}

namespace {

// Works for any vertex shader that declares modelViewProjection and passes no outputs to the flat
// fragment shader.
EdgeProgram buildFlatProgram(const char* vertexShader, const char* what, std::ostream& errors) {
    EdgeProgram flat;
    flat.program = linkProgram(vertexShader, kEdgeFragmentShader, what, errors);
    if (flat.program == 0) {
        return flat;
    }
    flat.modelViewProjection = glGetUniformLocation(flat.program, "modelViewProjection");
    flat.colour = glGetUniformLocation(flat.program, "colour");
    return flat;
}

}  // namespace

EdgeProgram buildEdgeProgram(std::ostream& errors) {
    return buildFlatProgram(kEdgeVertexShader, "edge", errors);
}

// The marker's size is set once here, since a program keeps its uniform values between uses;
// callers set only the matrix and the colour.
EdgeProgram buildMarkerProgram(std::ostream& errors) {
    EdgeProgram marker = buildFlatProgram(kMarkerVertexShader, "marker", errors);
    if (marker.program != 0) {
        // glUniform1f writes to the program in use, so this one must be bound first. Afterwards no
        // program is bound, whatever was in use before the call.
        glUseProgram(marker.program);
        glUniform1f(glGetUniformLocation(marker.program, "pointSize"), kMarkerPointSize);
        glUseProgram(0);
    }
    return marker;
}
