#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"

namespace Misc {

// Removes its own object `kill` seconds of game time after it starts: one-shot effects.
class KillMe : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<KillMe>& f) { f("kill", &KillMe::kill); }

  float kill = 1;

 protected:
  void OnStart() override;
};

}  // namespace Misc
