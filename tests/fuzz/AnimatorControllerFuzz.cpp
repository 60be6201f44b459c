// Animation controller files, with the state behaviours the game registers.
#include "FuzzSupport.h"
#include "enemy/nodes/NodeKinds.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateBehaviourRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzSupport::QuietLog quiet;
  // Made on the first input and kept for the whole run, so later inputs pay for parsing and not
  // for registering the node kinds again.
  static Platform::StateBehaviourRegistry* registry = [] {
    auto* made = new Platform::StateBehaviourRegistry();
    Game::Enemy::RegisterNodeKinds(*made);
    return made;
  }();
  std::string error;
  auto controller = Platform::AnimatorController::Parse("animation/fuzz.json", FuzzSupport::Text(data, size), *registry, error);
  // A refused text gives no controller. The lookups run on whatever was accepted, where the names
  // may well be missing, so their results are ignored.
  if (controller) {
    for (std::size_t layer = 0; layer < controller->layers().size(); ++layer)
      (void)controller->FindState(static_cast<int>(layer), "Idle");
    (void)controller->FindParameter("Speed");
  }
  return 0;
}
