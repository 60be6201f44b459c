#pragma once

#include "units/UnitView.h"

namespace Game::Bullet {

// The pooled bullet on its way from a muzzle; moved by its BulletController.
class BulletView : public UnitView {};

}  // namespace Game::Bullet
