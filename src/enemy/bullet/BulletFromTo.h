#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace Game::Bullet {

// The visual shot an enemy fires: a copy of a template that closes in on `endPos` faster and faster
// and removes itself when its progress reaches 0.5 (half a second at speed 1). The hit it shows
// has already been dealt when it is fired.
class BulletFromTo : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<BulletFromTo>& f) { f("endPos", &BulletFromTo::endPos)("speed", &BulletFromTo::speed); }

  Platform::Vector3 endPos;
  // Progress gained per second.
  float speed = 1;
  float timer = 0;

 protected:
  void OnFrame() override;
};

}  // namespace Game::Bullet
