/*
 * Base fixture for the UI tests: it writes a scene into temporary assets, loads it through the
 * engine's build list and runs it without a window. A test calls Load first, then reaches objects
 * by path with Find and Get, and reads the result through Draw. The screen size is global state,
 * so it is set before the UI is installed and put back at the end.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "support/TempAssets.h"

namespace UiTest {

// An engine with the UI installed and one scene file of UI objects, loaded and run for a frame.
class UiScene : public ::testing::Test {
 protected:
  UiScene() : runner(Platform::HeadlessRunner::Options{assets.root(), 1, 1.0f / 60}) {
    Platform::Screen::SetSize(1080, 1920);
    ui = &Platform::UiSystem::Install(runner.engine());
  }
  ~UiScene() override { Platform::Screen::SetSize(1080, 1920); }

  // `objects` is the JSON array of the scene's root objects.
  void Load(const std::string& objects) {
    assets.Write("build.json", R"({"scenes": ["ui.json"]})");
    assets.Write("ui.json", std::string(R"({"objects": )") + objects + "}");
    ASSERT_TRUE(runner.engine().LoadBuildList());
    Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single);
    runner.Step();
    // A failed assertion here returns from Load alone; called from SetUp, it still keeps the test
    // body from running.
    ASSERT_EQ(Platform::SceneManager::sceneCount(), 1);
  }

  Platform::SceneObject& Find(const std::string& path) {
    Platform::SceneObject* found = Platform::SceneManager::GetSceneAt(0).Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* component = Find(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }

  const Platform::UiDrawList& Draw() {
    // One list is reused, so each call replaces what earlier references show.
    drawList.Clear();
    ui->BuildUiDrawList(drawList, Platform::Screen::width(), Platform::Screen::height());
    return drawList;
  }

  // Must stay declared ahead of the runner, whose options take assets.root() during construction.
  TestSupport::TempAssets assets;
  Platform::HeadlessRunner runner;
  Platform::UiSystem* ui = nullptr;
  Platform::UiDrawList drawList;
};

}  // namespace UiTest
