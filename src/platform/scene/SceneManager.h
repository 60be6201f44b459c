#pragma once

#include <memory>

#include "platform/scene/Engine.h"

namespace Platform {

// Scene loading by build index on the current engine. Loads and unloads complete at the start of
// a later frame, never inside the call that asks for them.
struct SceneManager {
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
  // Loaded level scenes (the holder of kept objects is not counted).
  static int sceneCount();
  static Scene& GetSceneAt(int index);
  // The loaded scene of that build index, or nullptr.
  static Scene* GetSceneByBuildIndex(int buildIndex);
  static Scene* GetActiveScene();
  static void SetActiveScene(Scene& scene);
  static int sceneCountInBuildSettings();
};

}  // namespace Platform
