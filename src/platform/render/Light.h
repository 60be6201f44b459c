#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

enum class LightType { Directional = 0 };

// A directional light shining along its object's forward axis. Lit materials take the first
// enabled one in scene order plus the ambient light of the rendering settings.
class Light final : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;

  static void Fields(FieldList<Light>& f) {
    f("type", &Light::type)("color", &Light::color)("intensity", &Light::intensity);
  }
};

}  // namespace Platform
