#pragma once

// The fixed look of the scene: window, light, material, camera and layout.
// The viewer draws with them through the fixed pipeline and spheremodern
// through its shaders, so both programs take the same numbers from here.

inline constexpr int kStartWindowWidth = 1500;
inline constexpr int kStartWindowHeight = 500;
inline constexpr int kWindowPositionX = 10;
inline constexpr int kWindowPositionY = 10;
inline constexpr int kFramePeriodMs = 33;

inline constexpr float kLightAmbient[] = {0.3f, 0.3f, 0.3f, 1.0f};
inline constexpr float kLightDiffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
inline constexpr float kLightSpecular[] = {1.0f, 1.0f, 1.0f, 1.0f};
// Directional (w = 0) from the viewer's side; set while the modelview matrix is
// the identity, so it stays fixed to the eye while the spheres turn under it.
inline constexpr float kLightPosition[] = {0.0f, 0.0f, 1.0f, 0.0f};

inline constexpr float kMaterialAmbient[] = {0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr float kMaterialDiffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
inline constexpr float kMaterialSpecular[] = {1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr float kMaterialShininess = 128.0f;

inline constexpr float kEdgeColour[] = {0.2f, 0.2f, 0.2f, 1.0f};

// Every sphere of the scene has this radius.
inline constexpr float kSphereRadius = 1.0f;

// Sphere centres lie on the X axis at -spacing, 0 and +spacing; the row
// starts this far in front of the eye.
inline constexpr float kSphereSpacing = 2.5f;
inline constexpr float kStartViewDistance = 4.0f;

// The perspective: vertical field of view in degrees, near and far planes.
inline constexpr double kFieldOfViewDegrees = 40.0;
inline constexpr double kNearPlane = 1.0;
inline constexpr double kFarPlane = 1000.0;

inline constexpr float kDegreesPerPixel = 1.0f;   // left-button drag
inline constexpr float kDistancePerPixel = 0.2f;  // vertical right-button drag

inline constexpr unsigned char kEscapeKey = 27;
