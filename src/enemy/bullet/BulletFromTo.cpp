#include "enemy/bullet/BulletFromTo.h"

#include "platform/math/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace Game::Bullet {

void BulletFromTo::OnFrame() {
  timer += Platform::Time::deltaTime() * speed;
  // A share of what is left of the way, growing each frame: the shot speeds up as it closes in.
  Platform::Transform& at = transform();
  at.SetPosition(Platform::Vector3::Lerp(at.position(), endPos, Platform::Mathf::Clamp01(timer)));
  if (timer >= 0.5f) Platform::Destroy(sceneObject());
}

}  // namespace Game::Bullet
