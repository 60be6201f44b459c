/*
 * Ties each of the player's component types to a name in the registry it is given, with one call
 * per type and no state of its own.
 */
#include "player/PlayerComponents.h"

#include "core/RegisterComponent.h"
#include "player/Joystick.h"
#include "player/PlantTransformation.h"
#include "player/PlayerAnimBackCommand.h"
#include "player/PlayerDamage.h"
#include "player/PlayerRadar.h"
#include "player/PlayerView.h"
#include "player/PlayerVisualizer.h"

namespace Game {

void RegisterPlayerComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<Player::PlayerView>(registry, "PlayerView");
  Core::RegisterComponent<Player::PlayerVisualizer>(registry, "PlayerVisualizer");
  Core::RegisterComponent<Player::PlayerAnimBackCommand>(registry, "PlayerAnimBackCommand");
  Core::RegisterComponent<Player::Joystick>(registry, "Joystick");
  Core::RegisterComponent<Player::PlantTransformation>(registry, "PlantTransformation");
  Core::RegisterComponent<Player::PlayerDamage>(registry, "PlayerDamage");
  // PlayerRadar is declared in the global namespace, unlike the six types above, so it takes no
  // Player:: qualifier.
  Core::RegisterComponent<PlayerRadar>(registry, "PlayerRadar");
}

}  // namespace Game
