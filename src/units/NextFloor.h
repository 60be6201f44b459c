#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Behaviour.h"

namespace Game {

// The lift's label, on the object of a world text: half a second after the level starts it shows
// the floor the lift leads to: the next level's number, beside the sign's up arrow.
class NextFloor : public Platform::Behaviour {
 protected:
  void OnStart() override;

 private:
  Platform::Routine ShowFloor();
};

}  // namespace Game
