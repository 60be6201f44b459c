/*
 * Stateless front for the current engine: each call looks the engine up afresh and forwards to it.
 * Two kinds of index pass through here, a position in the loaded list and a build index, and they
 * are not interchangeable. With scenes of build index 4 and 7 loaded, GetSceneAt(1) gives the
 * second, while GetSceneByBuildIndex(1) gives nullptr.
 */
#include "platform/scene/SceneManager.h"

#include "platform/content/BuildList.h"

namespace Platform {

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { Engine::Current().RequestLoad(buildIndex, mode); }

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
  return Engine::Current().RequestUnload(scene);
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().loadedScenes().size()); }

Scene& SceneManager::GetSceneAt(int index) {
  const auto& scenes = Engine::Current().loadedScenes();
  QC_ASSERT(index >= 0 && index < static_cast<int>(scenes.size()),
            "SceneManager::GetSceneAt: index out of range; check sceneCount()");
  return *scenes[static_cast<std::size_t>(index)];
}

// A linear search in loaded order, so the first match wins if two loaded scenes share a build
// index.
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  for (const auto& scene : Engine::Current().loadedScenes())
    if (scene->buildIndex() == buildIndex) return scene.get();
  return nullptr;
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
void SceneManager::SetActiveScene(Scene& scene) { Engine::Current().SetActiveScene(scene); }

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(Engine::Current().buildList().scenes.size());
}

}  // namespace Platform
