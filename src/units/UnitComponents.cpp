#include "units/UnitComponents.h"

#include "core/RegisterComponent.h"
#include "units/LiftView.h"
#include "units/NextFloor.h"

namespace Game {

// LevelView is registered with the game flow's components, beside its loading.
void RegisterUnitComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<LiftView>(registry, "LiftView");
  Core::RegisterComponent<NextFloor>(registry, "NextFloor");
}

}  // namespace Game
