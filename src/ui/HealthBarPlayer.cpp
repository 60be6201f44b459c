/*
 * Keeps the health bar over the player by projecting his position to the screen each late frame,
 * and refills it only when Health is called.
 */
#include "ui/HealthBarPlayer.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "ui/BonusCore.h"
#include "ui/GameHud.h"
#include "units/IPlayerVisualizer.h"
#include "units/LevelView.h"

namespace Game::UI {

void HealthBarPlayer::OnLateFrame() {
  const LevelView* level = LevelView::instance.Get();
  const IPlayerVisualizer* player = level ? level->PlayerVisualizer.Get() : nullptr;
  const Platform::Camera* camera = Platform::Camera::main();
  if (!player || !camera) return;
  // The offset is added in world space, before projection. Without a level, player or camera the
  // bar stays where it was.
  const Platform::Vector3 screen = camera->WorldToScreenPoint(player->transform().position() + offset);
  transform().SetPosition({screen.x, screen.y, 0});
}

// The casts avoid integer division: 30 of 120 fills 0.25 of the bar.
void HealthBarPlayer::Health() {
  if (!BonusCore::instance || !GameHud::instance) return;
  const GameModel* model = GameHud::instance->player.get();
  if (!model || !filler) return;
  // A record without a maximum (stored before health existed) shows an empty bar, not a NaN.
  const float fill =
      model->MaxHealth > 0 ? static_cast<float>(model->Health) / static_cast<float>(model->MaxHealth) : 0.0f;
  filler->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

}  // namespace Game::UI
