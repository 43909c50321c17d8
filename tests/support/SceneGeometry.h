#pragma once

#include <cmath>

// Where the viewer's fixed projection (40 degree vertical field, aspect from
// the window) puts things, in window pixels from the top-left corner.
struct Projection {
    int width = 1500;
    int height = 500;
    double viewDistance = 4.0;
};

struct WindowPoint {
    double x;
    double y;
};

struct Box {
    double left;
    double right;
    double top;
    double bottom;
    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

inline double focalLength() {
    return 1.0 / std::tan(20.0 * std::acos(-1.0) / 180.0);
}

// A point in eye space (the eye at the origin looking down -Z).
inline WindowPoint projectEyePoint(const Projection& p, double x, double y, double z) {
    const double aspect = static_cast<double>(p.width) / p.height;
    const double ndcX = focalLength() / aspect * x / -z;
    const double ndcY = focalLength() * y / -z;
    return {(ndcX + 1) / 2 * p.width, (1 - ndcY) / 2 * p.height};
}

// The on-screen extent of a unit sphere centred at (centreX, 0, -viewDistance).
// Off the axis the outline is stretched outward, so it is found from the two
// tangent directions seen from the eye, not from the centre.
inline Box expectedSphereBox(const Projection& p, double centreX) {
    const double d = p.viewDistance;
    const double towardsCentre = std::atan2(centreX, d);
    const double halfAngle = std::asin(1.0 / std::hypot(centreX, d));
    const double aspect = static_cast<double>(p.width) / p.height;
    const auto columnOf = [&](double tangent) {
        return (focalLength() / aspect * tangent + 1) / 2 * p.width;
    };
    // The tangent planes through the eye along X touch the sphere at y/(-z) = +-1/sqrt(d^2 - 1).
    const double topTangent = 1.0 / std::sqrt(d * d - 1.0);
    return {columnOf(std::tan(towardsCentre - halfAngle)),
            columnOf(std::tan(towardsCentre + halfAngle)),
            (1 - focalLength() * topTangent) / 2 * p.height,
            (1 + focalLength() * topTangent) / 2 * p.height};
}

// A point of the right-hand (textured) sphere's surface, in eye space: texture
// coordinate s around the pole and latitude in degrees, with the sphere turned
// as the viewer turns it: first `turnY` degrees about its Y axis, then `turnX`
// about X. `facesEye` tells whether that point is on the visible side.
//
// The mesh runs s from 0 at +X through s = 0.25 at -Z, 0.5 at -X and 0.75 at +Z
// (facing the viewer) back to 1 at +X; north is +Y.
struct SurfacePoint {
    double x, y, z;
    bool facesEye;
};

inline SurfacePoint texturedSpherePoint(const Projection& p, double s, double latitudeDegrees,
                                        double turnYDegrees = 0, double turnXDegrees = 0) {
    const double pi = std::acos(-1.0);
    const double longitude = s * 2 * pi;
    const double latitude = latitudeDegrees * pi / 180;
    double x = std::cos(latitude) * std::cos(longitude);
    double y = std::sin(latitude);
    double z = -std::cos(latitude) * std::sin(longitude);
    // glRotatef about +Y: x' = x cos + z sin, z' = -x sin + z cos.
    const double turnY = turnYDegrees * pi / 180;
    const double yTurnedX = x * std::cos(turnY) + z * std::sin(turnY);
    const double yTurnedZ = -x * std::sin(turnY) + z * std::cos(turnY);
    x = yTurnedX;
    z = yTurnedZ;
    // glRotatef about +X: y' = y cos - z sin, z' = y sin + z cos.
    const double turnX = turnXDegrees * pi / 180;
    const double xTurnedY = y * std::cos(turnX) - z * std::sin(turnX);
    const double xTurnedZ = y * std::sin(turnX) + z * std::cos(turnX);
    y = xTurnedY;
    z = xTurnedZ;
    // On a unit sphere the outward normal is the offset from the centre.
    const double cx = 2.5;
    const double cz = -p.viewDistance;
    const double towardEye = x * -(cx + x) + y * -y + z * -(cz + z);
    return {cx + x, y, cz + z, towardEye > 0};
}
