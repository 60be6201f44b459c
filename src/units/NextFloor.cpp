#include "units/NextFloor.h"

#include <string>

#include "core/utilities/MathUtil.h"
#include "platform/base/Log.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "ui/GameHud.h"

namespace Game {

void NextFloor::OnStart() { StartRoutine(ShowFloor()); }

Platform::Routine NextFloor::ShowFloor() {
  co_await Platform::WaitForSeconds(0.5f);
  // The level's model reaches the HUD when the level starts, before this wait is over.
  Platform::TextMesh* label = GetComponent<Platform::TextMesh>();
  if (!label) {
    Platform::Log::Error("NextFloor on \"" + sceneObject().name() + "\": its object has no TextMesh to write on");
    co_return;
  }
  const UI::GameHud* hud = UI::GameHud::instance.Get();
  // The number only: the lift's sign draws the up arrow beside it.
  if (hud && hud->player) label->text = std::to_string(Utilities::MathUtil::AddSaturated(hud->player->Level, 1));
}

}  // namespace Game
