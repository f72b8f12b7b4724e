#pragma once

namespace engine {

// The solid shapes a PrimitiveRenderer draws, each of unit size around its centre:
//   Box       a cube of side 1;
//   Cylinder  radius 0.5, height 1, upright;
//   Sphere    radius 0.5;
//   Capsule   radius 0.5, height 2 (a cylinder of height 1 with a half sphere at each end);
//   Cone      radius 0.5 at the base (y = -0.5), the tip at y = 0.5;
//   Disc      radius 0.5, flat in the x-z plane, facing up.
// Stored in files by name ("Capsule").
enum class PrimitiveShape { Box = 0, Cylinder = 1, Sphere = 2, Capsule = 3, Cone = 4, Disc = 5 };

inline constexpr int kPrimitiveShapeCount = 6;

const char* PrimitiveShapeName(PrimitiveShape shape);

}  // namespace engine
