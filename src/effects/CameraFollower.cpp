#include "effects/CameraFollower.h"

#include <algorithm>
#include <cmath>

#include "effects/CameraEffect.h"
#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"

namespace Game::Camera {

void CameraFollower::OnCreate() {
  instance = Platform::Ref<CameraFollower>(this);
  _defaultPosition = transform().position();
  if (transform().childCount() > 0) _navigator = Platform::Ref<Platform::Transform>(transform().GetChild(0));
  _camera = Platform::Ref<Platform::Camera>(sceneObject().GetComponentInChildren<Platform::Camera>());
}

void CameraFollower::SetBounds(Platform::Vector2 min, Platform::Vector2 max) {
  _hasBounds = true;
  _boundsMin = min;
  _boundsMax = max;
}

// The depth of the player's row before the camera: the offset along the camera's view.
namespace {
float Depth(const Platform::Vector3& offset, const Platform::Vector3& forward) {
  return std::max(Platform::Vector3::Dot(offset, forward), 0.1f);
}
// The camera seen from the side: its pitch below the horizon, half its vertical field of view,
// and how far it stands over and behind the point it follows.
struct SideViewOf {
  float pitch, half, height, back;
};
SideViewOf SideView(const Platform::Camera& camera, Platform::Vector3 difference) {
  const Platform::Vector3 forward = camera.transform().forward();
  return {std::asin(std::clamp(-forward.y, -1.0f, 1.0f)), camera.fieldOfView * 0.5f * Platform::Mathf::kDeg2Rad,
          -difference.y,
          std::max(Platform::Vector3::Dot(difference, Platform::Vector3(forward.x, 0, forward.z).Normalized()), 0.0f)};
}
}  // namespace

float CameraFollower::FieldOfViewFor(float aspect) const {
  const Platform::Vector3 forward = _camera ? _camera->transform().forward() : transform().forward();
  const float depth = Depth(_difference, forward);
  // Wider than a 9:16 portrait (a landscape window) the view keeps that portrait's height and
  // shows more to the sides, instead of zooming in until the width fits.
  const float fitted = std::clamp(aspect, 0.01f, kWidestFitted);
  return 2 * std::atan(unitsAcross / (2 * depth * fitted)) * Platform::Mathf::kRad2Deg;
}

// Seen from the side: the camera stands `height` over the player's floor and `back` behind him,
// pitched down; the screen's lower and upper edges meet the floor at the angles below.
float CameraFollower::FloorBehind() const {
  if (!_camera) return 0;
  const auto [pitch, half, height, back] = SideView(*_camera, _difference);
  const float lower = pitch + half;
  if (lower >= Platform::Mathf::kPi * 0.5f) return back + height * std::tan(lower - Platform::Mathf::kPi * 0.5f);
  return back - height / std::tan(lower);
}

float CameraFollower::FloorAhead() const {
  if (!_camera) return 0;
  const auto [pitch, half, height, back] = SideView(*_camera, _difference);
  const float upper = pitch - half;
  // Up to the horizon the floor goes on; past a steep limit it counts as the level's whole length.
  if (upper <= 0.05f) return 1e6f;
  return height / std::tan(upper) - back;
}

void CameraFollower::Frame() {
  if (!_camera) return;
  const float aspect = static_cast<float>(Platform::Screen::width()) / static_cast<float>(std::max(Platform::Screen::height(), 1));
  // Fitted again only when the screen's shape changes, and never in the middle of a kill zoom,
  // which narrows from and restores the field of view it found.
  if (aspect == _framedAspect) return;
  if (CameraEffect::instance && CameraEffect::instance->killEffect()) return;
  _camera->fieldOfView = FieldOfViewFor(aspect);
  _framedAspect = aspect;
}

Platform::Vector3 CameraFollower::HeldInBounds(Platform::Vector3 position) const {
  if (!_hasBounds) return position;
  const float half = unitsAcross * 0.5f * std::max(1.0f, _framedAspect / kWidestFitted);
  const float left = _boundsMin.x - boundsMargin + half;
  const float right = _boundsMax.x + boundsMargin - half;
  position.x = left <= right ? std::clamp(position.x, left, right) : (_boundsMin.x + _boundsMax.x) * 0.5f;
  const float low = _boundsMin.y - boundsMargin + FloorBehind();
  const float high = _boundsMax.y + boundsMargin - FloorAhead();
  // The floor behind the player wins over the floor ahead in a level shorter than the view.
  position.z = std::max(std::min(position.z, high), low);
  return position;
}

void CameraFollower::SetTarget(Platform::SceneObject* target) {
  SetEnabled(target != nullptr);
  if (!target) return;
  Platform::Transform& rig = transform();
  rig.SetPosition(_defaultPosition);
  player = Platform::Ref<Platform::SceneObject>(target);
  _transform = Platform::Ref<Platform::Transform>(rig);
  _clampedPosition = rig.position();
  _startPos = rig.position() + target->transform().position();
  rig.SetPosition(_startPos);
  _difference = target->transform().position() - rig.position();
  _framedAspect = 0;
  Frame();
  // The first frame of a level shows the framed view at once, not a glide into it.
  const Platform::Vector3 held = HeldInBounds(target->transform().position()) - _difference;
  rig.SetPosition(Platform::Vector3::ClampMagnitude(held, Radius));
}

void CameraFollower::OnFrame() {
  if (!player || !_transform) return;
  Platform::Transform& rig = *_transform;
  Frame();
  const Platform::Vector3 desired = HeldInBounds(player->transform().position()) - _difference;
  const float f = Platform::Mathf::Clamp01(lerpFactor);
  Platform::Vector3 p = rig.position();
  p = p + (desired - p) * f;
  _clampedPosition = Platform::Vector3::ClampMagnitude(p, Radius);
  p = p + (_clampedPosition - p) * f;
  // The two shares of the way alone settle outside the sphere when the player stands beyond it
  // (at 53 of 50 units with a share of one half), so the result is held to it as well.
  rig.SetPosition(Platform::Vector3::ClampMagnitude(p, Radius));
}

void CameraFollower::CameraShaker() { StartRoutine(Shake()); }

Platform::Routine CameraFollower::Shake() {
  for (int i = 0; i < 10; ++i) {
    const float x = Platform::Random::Range(minMaxX.x, minMaxX.y);
    const float y = Platform::Random::Range(minMaxY.x, minMaxY.y);
    if (_navigator) _navigator->SetLocalPosition({x / 10, y / 10, 0});
    // Real time: the kill zoom's half speed does not stretch the shake, and a game paused at time
    // scale 0 does not hold it forever.
    co_await Platform::WaitForSecondsRealtime(vibroIteration);
  }
  if (_navigator) _navigator->SetLocalPosition({0, 0, 0});
}

}  // namespace Game::Camera
