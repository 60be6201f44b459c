#include "units/UnitComponents.h"

#include "core/RegisterComponent.h"
#include "units/LevelView.h"
#include "units/LiftView.h"
#include "units/NextFloor.h"

namespace Game {

void RegisterUnitComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<LevelView>(registry, "LevelView");
  Core::RegisterComponent<LiftView>(registry, "LiftView");
  Core::RegisterComponent<NextFloor>(registry, "NextFloor");
}

}  // namespace Game
