#pragma once

#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace Platform {

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Cone, Quad, Plane };

// The shapes characters, props and levels are built from, centred on the origin: a unit box; a
// sphere of diameter 1; a cylinder and a capsule of diameter 1 and height 2 along Y; a cone of base
// diameter 1 and height 1 along Y with its base at y = -0.5; a unit quad in the XY plane facing -Z;
// a 10 x 10 plane in XZ facing +Y.
class PrimitiveMesh {
 public:
  // A new mesh the caller may change.
  static std::shared_ptr<Mesh> Create(PrimitiveType type);
  // One shared mesh per type, for renderers that only show it. Never change it.
  static std::shared_ptr<Mesh> Shared(PrimitiveType type);
  // "box", "sphere", "cylinder", "capsule", "cone", "quad", "plane".
  static bool FromName(const std::string& name, PrimitiveType& type);
  static const char* Name(PrimitiveType type);
};

}  // namespace Platform
