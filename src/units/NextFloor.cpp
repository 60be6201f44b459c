#include "units/NextFloor.h"

#include <string>

#include "core/utilities/MathUtil.h"
#include "platform/base/Log.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace Game {

void NextFloor::OnStart() { StartRoutine(ShowFloor()); }

Platform::Routine NextFloor::ShowFloor() {
  co_await Platform::WaitForSeconds(0.5f);
  Platform::TextMesh* label = GetComponent<Platform::TextMesh>();
  if (!label) {
    Platform::Log::Error("NextFloor on \"" + sceneObject().name() + "\": its object has no TextMesh to write on");
    co_return;
  }
  // The game plays the record's level by loading the scene of that build index beside the game
  // scene, so this scene's index is the level being played. Without the game scene no level is
  // being played, and the label stays empty.
  const Platform::Scene* game = Platform::SceneManager::GetSceneByBuildIndex(0);
  const int level = sceneObject().scene().buildIndex();
  // The number only: the lift's sign draws the up arrow beside it.
  if (game && game->isLoaded() && level > 0) label->text = std::to_string(Utilities::MathUtil::AddSaturated(level, 1));
}

}  // namespace Game
