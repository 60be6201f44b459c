#pragma once

#include "platform/math/Vector3.h"
#include "units/UnitView.h"

namespace Game::Cash {

// A cash piece on the floor. After its burst it glides toward the point it was thrown to, closing a
// fixed share of the remaining way each frame and spinning about its own vertical axis. Its object
// also carries the rigid body whose velocity tells the piece's logic when it has come to rest.
class CashView : public UnitView {
 public:
  // Turns the piece to `angle` radians about the vertical axis and sends it gliding to its current
  // place plus `direction`.
  void SetOutFlyDirection(const Platform::Vector3& direction, float angle);

  // The world point the piece glides to (a point, not a direction, whatever the name says).
  Platform::Vector3 targetDirection;
  // Set by the first burst and kept: the glide runs for the rest of the piece's life.
  bool needFly = false;
  // The share of the remaining way closed per second of frame time.
  float speed = 5;

 protected:
  void OnFrame() override;
};

}  // namespace Game::Cash
