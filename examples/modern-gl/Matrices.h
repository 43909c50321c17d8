#pragma once

#include <array>

// A 4 x 4 matrix stored as GL keeps its own: column after column, so element
// (row, column) is at [column * 4 + row]. glUniformMatrix4fv takes it as it is.
struct Matrix4 {
    std::array<float, 16> elements;
};

// A 3 x 3 matrix, column after column, for the normals.
struct Matrix3 {
    std::array<float, 9> elements;
};

Matrix4 identityMatrix();
// left * right: a point is moved by `right` first, then by `left`, as
// glMultMatrix(right) does with `left` on the stack.
Matrix4 multiply(const Matrix4& left, const Matrix4& right);

// The matrices that glTranslatef, glRotatef and gluPerspective build.
Matrix4 translationMatrix(float x, float y, float z);
// Turns by angleDegrees counter-clockwise about the axis (x, y, z), looking
// down the axis toward the origin; the axis need not be of unit length.
Matrix4 rotationMatrix(float angleDegrees, float x, float y, float z);
Matrix4 perspectiveMatrix(double fieldOfViewDegrees, double aspect, double nearPlane,
                          double farPlane);

// What spheremodern draws with. The projection of a window of width x height
// pixels: 40 degrees from the bottom edge to the top, the aspect divided in
// float, near and far planes at 1 and 1000.
Matrix4 windowProjection(int width, int height);
// One sphere's model-view: the row moved viewDistance away from the eye, the
// sphere to its place at x = slotX, then turned about its own centre, first
// about Y by orbitAngleY and then about X by orbitAngleX (the glTranslatef,
// glTranslatef, glRotatef about X, glRotatef about Y of the viewer).
Matrix4 sphereModelView(float orbitAngleX, float orbitAngleY, float viewDistance, float slotX);

// How normals turn under `modelView`: the inverse transpose of its upper
// 3 x 3, which the fixed pipeline computes for itself. It keeps normals at
// right angles to their surface also under a scale that differs per axis.
Matrix3 normalMatrix(const Matrix4& modelView);
