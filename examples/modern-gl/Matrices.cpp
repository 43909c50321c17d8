/*
 * Builds the transforms for drawing the spheres: small matrices are made from an identity or from
 * zeros, then multiplied into a model-view, from which the normal matrix is derived. Points are
 * column vectors, so the rightmost factor of a product acts first. Each function returns a new
 * value and shares no state.
 */
#include "Matrices.h"

#include <cmath>

#include "SceneConstants.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

float& at(Matrix4& matrix, int row, int column) {
    // Row 0, column 3, the x of a translation, is element 12.
    return matrix.elements[column * 4 + row];
}

float at(const Matrix4& matrix, int row, int column) {
    return matrix.elements[column * 4 + row];
}

}  // namespace

Matrix4 identityMatrix() {
    Matrix4 identity{};
    for (int i = 0; i < 4; ++i) {
        at(identity, i, i) = 1.0f;
    }
    return identity;
}

Matrix4 multiply(const Matrix4& left, const Matrix4& right) {
    Matrix4 product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += at(left, row, k) * at(right, k, column);
            }
            at(product, row, column) = sum;
        }
    }
    return product;
}

Matrix4 translationMatrix(float x, float y, float z) {
    Matrix4 translation = identityMatrix();
    // Column 3 is multiplied by a point's w, so points (w = 1) move and directions (w = 0) do not.
    at(translation, 0, 3) = x;
    at(translation, 1, 3) = y;
    at(translation, 2, 3) = z;
    return translation;
}

Matrix4 rotationMatrix(float angleDegrees, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // Dividing by a zero length below would fill the matrix with NaN.
    if (length == 0.0f) {
        return identityMatrix();  // no axis, no turn
    }
    x /= length;
    y /= length;
    z /= length;
    const float radians = static_cast<float>(angleDegrees * kPi / 180.0);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    // Each element is the axis product times t, plus c on the diagonal or a signed axis component
    // times s off it. For 90 degrees about Z, s = 1, c = 0 and t = 1, so (0, 1) is -1 and (1, 0)
    // is 1: the X axis turns onto Y.
    const float t = 1.0f - c;

    Matrix4 rotation = identityMatrix();
    at(rotation, 0, 0) = x * x * t + c;
    at(rotation, 0, 1) = x * y * t - z * s;
    at(rotation, 0, 2) = x * z * t + y * s;
    at(rotation, 1, 0) = y * x * t + z * s;
    at(rotation, 1, 1) = y * y * t + c;
    at(rotation, 1, 2) = y * z * t - x * s;
    at(rotation, 2, 0) = z * x * t - y * s;
    at(rotation, 2, 1) = z * y * t + x * s;
    at(rotation, 2, 2) = z * z * t + c;
    return rotation;
}

Matrix4 perspectiveMatrix(double fieldOfViewDegrees, double aspect, double nearPlane,
                          double farPlane) {
    // Worked in double and stored as float, as a double matrix handed to GL is.
    const double halfAngle = fieldOfViewDegrees / 2.0 * kPi / 180.0;
    // A 40 degree field gives cot 20 = 2.747. Only x is divided by the aspect, so widening the
    // window shows more at the sides and keeps the height.
    const double cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    const double depth = farPlane - nearPlane;

    Matrix4 projection{};
    at(projection, 0, 0) = static_cast<float>(cotangent / aspect);
    at(projection, 1, 1) = static_cast<float>(cotangent);
    // With planes at 1 and 1000 these two are about -1.002 and -2.002. After the division by w, z
    // = -1 lands on depth -1 and z = -1000 on 1.
    at(projection, 2, 2) = static_cast<float>(-(farPlane + nearPlane) / depth);
    at(projection, 2, 3) = static_cast<float>(-2.0 * nearPlane * farPlane / depth);
    // Makes w equal to -z, the distance in front of the eye, which GL then divides by.
    at(projection, 3, 2) = -1.0f;
    return projection;
}

Matrix4 windowProjection(int width, int height) {
    // A zero height gives a non-finite aspect, which goes on unchanged.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return perspectiveMatrix(kFieldOfViewDegrees, static_cast<double>(aspect), kNearPlane,
                             kFarPlane);
}

Matrix4 sphereModelView(float orbitAngleX, float orbitAngleY, float viewDistance, float slotX) {
    const Matrix4 view = translationMatrix(0.0f, 0.0f, -viewDistance);
    Matrix4 modelView = multiply(view, translationMatrix(slotX, 0.0f, 0.0f));
    modelView = multiply(modelView, rotationMatrix(orbitAngleX, 1.0f, 0.0f, 0.0f));
    // The sphere's centre is unmoved by both turns and ends at (slotX, 0, -viewDistance), so
    // orbiting never swings a sphere out of its slot.
    return multiply(modelView, rotationMatrix(orbitAngleY, 0.0f, 1.0f, 0.0f));
}

Matrix3 normalMatrix(const Matrix4& modelView) {
    // With a, b, c the columns of the upper 3 x 3, its inverse transpose has
    // the columns b x c, c x a and a x b, each divided by the determinant.
    float a[3], b[3], c[3];
    for (int row = 0; row < 3; ++row) {
        a[row] = at(modelView, row, 0);
        b[row] = at(modelView, row, 1);
        c[row] = at(modelView, row, 2);
    }
    const auto cross = [](const float* u, const float* v, float* out) {
        out[0] = u[1] * v[2] - u[2] * v[1];
        out[1] = u[2] * v[0] - u[0] * v[2];
        out[2] = u[0] * v[1] - u[1] * v[0];
    };
    float bc[3], ca[3], ab[3];
    cross(b, c, bc);
    cross(c, a, ca);
    cross(a, b, ab);
    // Must not be zero, so modelView may not flatten space. It is 1 for turns and moves alone; a
    // scale of 2 along x gives 2, and the normal's x is then multiplied by 1 / 2.
    const float determinant = a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2];

    Matrix3 normals{};
    for (int row = 0; row < 3; ++row) {
        normals.elements[0 * 3 + row] = bc[row] / determinant;
        normals.elements[1 * 3 + row] = ca[row] / determinant;
        normals.elements[2 * 3 + row] = ab[row] / determinant;
    }
    return normals;
}
