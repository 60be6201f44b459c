#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"

namespace TestSupport {

// A behaviour that writes "object:Hook" for each hook into the log the test points `log` at, to
// check hook order.
class HookRecorder : public Platform::Behaviour {
 public:
  static inline std::vector<std::string>* log = nullptr;
  std::string tag;
  bool recordFrames = true;

 protected:
  void OnCreate() override { Write("Create"); }
  void OnStart() override { Write("Start"); }
  void OnFrame() override {
    if (recordFrames) Write("Frame");
  }
  void OnLateFrame() override {
    if (recordFrames) Write("Late");
  }
  void OnEnable() override { Write("Enable"); }
  void OnDisable() override { Write("Disable"); }
  void OnDestroy() override { Write("Destroy"); }

 private:
  void Write(const char* hook) {
    if (log) log->push_back((tag.empty() ? sceneObject().name() : tag) + ":" + hook);
  }
};

}  // namespace TestSupport
