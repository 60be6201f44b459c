/*
 * Works out how many screen pixels one canvas unit covers, and from that the canvas's size, its
 * rectangle and the placement of its object. Everything is computed from the current screen on
 * each call, so a resized screen needs no notification, but Place has to run again to move the
 * object.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/render/Screen.h"

namespace Platform {

void Canvas::Fields(FieldList<Canvas>& f) {
  f("referenceResolution", &Canvas::_referenceResolution)("matchWidthOrHeight", &Canvas::_matchWidthOrHeight);
  f("sortingOrder", &Canvas::_sortingOrder);
}

float Canvas::scaleFactor() const {
  // Guards the divisions and logarithms below; without a usable reference, one unit is one pixel.
  if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0) return 1.0f;
  const float logWidth = std::log2(static_cast<float>(Screen::width()) / _referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(Screen::height()) / _referenceResolution.y);
  // With reference 1080x1920, screen 2160x1920 and match 0.5, the logs are 1 and 0, the blend is
  // 0.5 and the scale about 1.414.
  return std::exp2(Mathf::Lerp(logWidth, logHeight, _matchWidthOrHeight));
}

Vector2 Canvas::size() const {
  const float scale = scaleFactor();
  return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

Rect Canvas::rect() const {
  const Vector2 extent = size();
  return {-extent.x * 0.5f, -extent.y * 0.5f, extent.x, extent.y};
}

void Canvas::Place() {
  Transform& placement = transform();
  const float scale = scaleFactor();
  // Dividing by the parent's world scale cancels it, so the canvas ends up with the same world
  // scale wherever it sits. An axis with parent scale 0 is left undivided.
  Vector3 parentScale = placement.parent() ? placement.parent()->lossyScale() : Vector3::One();
  auto divide = [](float value, float by) { return by != 0 ? value / by : value; };
  placement.SetRotation(Quaternion::Identity());
  placement.SetLocalScale({divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z)});
  placement.SetPosition({static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f});
}

}  // namespace Platform
