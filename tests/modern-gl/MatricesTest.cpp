// spheremodern's matrices against the ones the fixed pipeline builds for the
// same calls, read back from a real GL context.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GlContext.h"
#include "GlHeaders.h"
#include "Matrices.h"

namespace {

// GL writes the 16 floats column by column, and elements is taken to be in that same order.
Matrix4 glMatrix(GLenum which) {
    Matrix4 matrix{};
    glGetFloatv(which, matrix.elements.data());
    return matrix;
}

// The tolerance grows with the fixed pipeline's value: 2e-6 at 0, about 8.8e-6 at -3.4. Elements
// run down the columns, so number 14 is row 2, column 3.
void expectSameMatrix(const Matrix4& ours, const Matrix4& fixed) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(ours.elements[i], fixed.elements[i], 2e-6 * (1 + std::abs(fixed.elements[i])))
            << "element " << i << " (row " << i % 4 << ", column " << i / 4 << ")";
    }
}

// Starts each test with an identity modelview matrix as the current one, since the GL calls
// multiply onto whatever is there.
class MatricesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ensureGlContext()) {
            GTEST_SKIP() << "no X display for a GL context";
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

TEST_F(MatricesTest, TranslateAndRotateMatchTheFixedPipelineAndCompose) {
    // Covers no turn, negative angles, more than one full turn, and axes such as (1, 2, 3) and (0,
    // 0, -2) that are not unit long and so must be normalised, as glRotatef does.
    const struct {
        float angle, x, y, z;
    } turns[] = {{0, 1, 0, 0},  {30, 1, 0, 0},  {-135, 0, 1, 0},          {720.5f, 0, 0, 1},
                 {47, 1, 2, 3}, {90, 0, 0, -2}, {1e4f, 0.3f, -0.5f, 0.8f}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(std::to_string(turn.angle) + " degrees about (" + std::to_string(turn.x) +
                     ", " + std::to_string(turn.y) + ", " + std::to_string(turn.z) + ")");
        glLoadIdentity();
        glRotatef(turn.angle, turn.x, turn.y, turn.z);
        expectSameMatrix(rotationMatrix(turn.angle, turn.x, turn.y, turn.z),
                         glMatrix(GL_MODELVIEW_MATRIX));
    }

    // A sphere's modelview as the display callback builds it, call for call.
    glLoadIdentity();
    glTranslatef(0, 0, -3.4f);
    glTranslatef(-2.5f, 0, 0);
    glRotatef(-40, 1, 0, 0);
    glRotatef(75, 0, 1, 0);
    // GL multiplies each new matrix on the right of the current one, so ours must take the factors
    // in call order; swapping a translation and a rotation would give another matrix.
    Matrix4 ours = multiply(translationMatrix(0, 0, -3.4f), translationMatrix(-2.5f, 0, 0));
    ours = multiply(ours, rotationMatrix(-40, 1, 0, 0));
    ours = multiply(ours, rotationMatrix(75, 0, 1, 0));
    expectSameMatrix(ours, glMatrix(GL_MODELVIEW_MATRIX));
}

TEST_F(MatricesTest, PerspectiveMatchesGluPerspective) {
    const struct {
        double fieldOfView, aspect, nearPlane, farPlane;
    } views[] = {
        {40, 3.0, 1, 1000}, {40, 900.0 / 400.0, 1, 1000}, {90, 0.5, 0.1, 10}, {10, 1.0, 5, 6}};
    glMatrixMode(GL_PROJECTION);
    for (const auto& view : views) {
        SCOPED_TRACE(std::to_string(view.fieldOfView) + " degrees, aspect " +
                     std::to_string(view.aspect));
        // gluPerspective multiplies onto the current matrix, so the previous view has to be
        // cleared first.
        glLoadIdentity();
        gluPerspective(view.fieldOfView, view.aspect, view.nearPlane, view.farPlane);
        expectSameMatrix(
            perspectiveMatrix(view.fieldOfView, view.aspect, view.nearPlane, view.farPlane),
            glMatrix(GL_PROJECTION_MATRIX));
    }
    // Leaves the projection stack at identity and the modelview stack selected, as SetUp does.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

// The normal matrix keeps normals at right angles to the surface: for any
// tangent t of a normal n, (M t) . (N n) = 0. A turn keeps them unit long.
TEST(NormalMatrixTest, KeepsNormalsPerpendicularToTheTurnedSurface) {
    // A pure turn with a shift, and the same with unequal scaling. Only the scaled one can tell a
    // true normal matrix from a plain copy of the upper 3 x 3.
    Matrix4 turned = multiply(translationMatrix(1, -2, 3), rotationMatrix(33, 1, 1, 0));
    Matrix4 squashed = identityMatrix();
    squashed.elements[0] = 2.0f;
    squashed.elements[5] = 0.5f;
    squashed.elements[10] = 3.0f;
    const Matrix4 cases[] = {turned, multiply(turned, squashed)};

    // The normal is unit long, 0.36 + 0.64 = 1, and at right angles to both tangents: for the
    // second, 0.48 - 0.48 = 0.
    const float normal[] = {0.6f, 0.0f, 0.8f};
    const float tangents[][3] = {{0, 1, 0}, {0.8f, 0, -0.6f}};
    for (const Matrix4& modelView : cases) {
        const Matrix3 normals = normalMatrix(modelView);
        float turnedNormal[3] = {};
        for (int row = 0; row < 3; ++row) {
            for (int k = 0; k < 3; ++k) {
                turnedNormal[row] += normals.elements[k * 3 + row] * normal[k];
            }
        }
        for (const auto& tangent : tangents) {
            float dot = 0.0f;
            for (int row = 0; row < 3; ++row) {
                float turnedTangent = 0.0f;
                for (int k = 0; k < 3; ++k) {
                    // Only columns 0 to 2 are used: a tangent is a direction, so the translation
                    // in column 3 must not move it.
                    turnedTangent += modelView.elements[k * 4 + row] * tangent[k];
                }
                dot += turnedTangent * turnedNormal[row];
            }
            EXPECT_NEAR(dot, 0.0f, 1e-6f);
        }
    }
    // For a rigid turn the inverse transpose is the rotation itself, so the result must equal the
    // modelview's upper 3 x 3.
    const Matrix3 rigid = normalMatrix(turned);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            EXPECT_NEAR(rigid.elements[column * 3 + row], turned.elements[column * 4 + row], 1e-6f);
        }
    }
}

}  // namespace
