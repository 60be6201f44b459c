// The desktop entry point. Until the window exists it runs the game headless on a simulated clock
// and reports what happened, so ./play shows the build works end to end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/Log.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace {

int CountObjects(const Platform::SceneObject& object) {
  int count = 1;
  for (const Platform::Transform* child : object.transform().children()) count += CountObjects(child->sceneObject());
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = "assets";
  float seconds = 3.0f;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assets = argv[++i];
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::strtof(argv[++i], nullptr);
    } else {
      std::fprintf(stderr, "usage: %s [--assets DIR] [--seconds S]\n", argv[0]);
      return 2;
    }
  }

  Platform::HeadlessRunner::Options options;
  options.assetsRoot = assets;
  Platform::HeadlessRunner runner(options);
  Platform::Engine& engine = runner.engine();
  if (!engine.LoadBuildList()) return 1;

  std::printf("Quiet Contract (headless): %d scenes in the build list\n",
              Platform::SceneManager::sceneCountInBuildSettings());
  Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single);
  runner.StepSeconds(seconds);

  for (int i = 0; i < Platform::SceneManager::sceneCount(); ++i) {
    Platform::Scene& scene = Platform::SceneManager::GetSceneAt(i);
    int objects = 0;
    for (const Platform::SceneObject* root : scene.rootObjects()) objects += CountObjects(*root);
    std::printf("  scene %d \"%s\": %d objects\n", scene.buildIndex(), scene.name().c_str(), objects);
  }
  std::printf("  ran %d frames, %.2f s of game time\n", engine.time().frameCount, engine.time().time);
  if (Platform::SceneManager::sceneCount() == 0) {
    std::fprintf(stderr, "the game scene did not load\n");
    return 1;
  }
  return 0;
}
