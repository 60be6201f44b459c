/*
 * Moves and turns a thrown cash piece. A throw fixes the target once, and each later frame eases
 * the piece toward it. Until the first throw the frame handler does nothing.
 */
#include "cash/CashView.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Game::Cash {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
// Radians per second.
constexpr float kSpinSpeed = 2;
}  // namespace

void CashView::SetOutFlyDirection(const Platform::Vector3& direction, float angle) {
  Platform::Transform& placement = transform();
  placement.SetRotation(Platform::Quaternion::AngleAxis(angle * kDegreesPerRadian, Platform::Vector3::Up()));
  needFly = true;
  // Measured from the current place, so the view must be positioned before it is thrown.
  targetDirection = placement.position() + direction;
}

void CashView::OnFrame() {
  if (!needFly) return;
  const float deltaTime = Platform::Time::deltaTime();
  Platform::Transform& placement = transform();
  // At speed 5, a 0.02 s frame closes a tenth of the gap; the clamp stops frames over 0.2 s from
  // overshooting.
  const float k = Platform::Mathf::Clamp01(speed * deltaTime);
  const Platform::Vector3 position = placement.position();
  placement.SetPosition(position + (targetDirection - position) * k);
  // About the world's vertical axis through the piece itself, so the spin does not move it.
  placement.SetRotation(
      Platform::Quaternion::AngleAxis(kSpinSpeed * deltaTime * kDegreesPerRadian, Platform::Vector3::Up()) *
      placement.rotation());
}

}  // namespace Game::Cash
