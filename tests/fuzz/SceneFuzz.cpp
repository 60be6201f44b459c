// Scene, level and prefab files, read by the scene loader with every component the game registers
// (prefab instances and references to shipped prefabs resolve against the real assets folder).
#include <memory>

#include "FuzzSupport.h"
#include "flow/GameInstaller.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneLoader.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzSupport::QuietLog quiet;
  static Platform::HeadlessRunner* runner = [] {
    auto* made = new Platform::HeadlessRunner(Platform::HeadlessRunner::Options{});
    Game::AddGameServices(made->engine());
    Game::RegisterGameComponents(made->engine().registry());
    made->engine().LoadBuildList();
    return made;
  }();
  Platform::Engine& engine = runner->engine();
  const std::string text = FuzzSupport::Text(data, size);
  std::string error;
  {
    Platform::Scene scene(engine, Platform::Scene::Kind::Level, "levels/fuzz.json", -1);
    if (!Platform::SceneLoader(engine).LoadText("levels/fuzz.json", text, scene, error) && !scene.rootObjects().empty())
      __builtin_trap();  // a refused file leaves nothing behind
  }
  {
    Platform::Scene templates(engine, Platform::Scene::Kind::Assets, "prefabs", -1);
    (void)Platform::SceneLoader(engine).LoadPrefab("prefabs/fuzz.json", text, templates, error);
  }
  return 0;
}
