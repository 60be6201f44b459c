#pragma once

#include <memory>

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "ui/RecordTraits.h"
#include "units/GameModel.h"

namespace Game::UI {

// The settings panel: the sound and vibration switches, kept in the game model and saved with it
// at every press; the vibration switch also drives the haptics' global switch.
class Preferences : public Platform::Behaviour {
 public:
  // One switch: exactly one of `on` and `off` is shown.
  struct PrefStat {
    bool current = false;
    Platform::Ref<Platform::SceneObject> on;
    Platform::Ref<Platform::SceneObject> off;

    template <class V>
    static void Members(V& v) {
      v("current", &PrefStat::current)("on", &PrefStat::on)("off", &PrefStat::off);
    }
  };

  static void Fields(Platform::FieldList<Preferences>& f);

  // Set when the component is created, never cleared.
  static inline Platform::Ref<Preferences> instance;

  // Shows the model's settings on the switches (and saves the model) without changing them.
  void InitializePreferences(std::shared_ptr<GameModel> pl);
  void SetSound();
  void SetVibro();
  void OpenClosePrefs(bool open);

  std::shared_ptr<GameModel> player;
  // The control that opens the panel, shown while it is closed.
  Platform::Ref<Platform::SceneObject> prefsMenu;
  Platform::Ref<Platform::SceneObject> prefsOpenMenu;
  PrefStat sound;
  PrefStat vibro;

 protected:
  void OnCreate() override { instance = Platform::Ref<Preferences>(this); }
};

}  // namespace Game::UI

namespace Platform {
template <>
struct FieldTraits<Game::UI::Preferences::PrefStat> : Game::UI::RecordTraits<Game::UI::Preferences::PrefStat> {};
}  // namespace Platform
