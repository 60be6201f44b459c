#include "ui/Preferences.h"

#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/services/Haptics.h"

namespace Game::UI {

namespace {
void Show(Preferences::PrefStat& stat, bool value) {
  stat.current = value;
  if (stat.on) stat.on->SetActive(value);
  if (stat.off) stat.off->SetActive(!value);
}
}  // namespace

void Preferences::Fields(Platform::FieldList<Preferences>& f) {
  f("prefsMenu", &Preferences::prefsMenu)("prefsOpenMenu", &Preferences::prefsOpenMenu);
  f("sound", &Preferences::sound)("vibro", &Preferences::vibro);
}

void Preferences::InitializePreferences(std::shared_ptr<GameModel> pl) {
  player = std::move(pl);
  // What the two presses of an inverted switch would end in, shown, applied and saved at once: a
  // save between two presses would store a switch inverted, and a crash just then would keep it.
  Show(sound, player->Sound);
  Platform::Haptics::SetEnabled(player->Vibro);
  Show(vibro, player->Vibro);
  player->Save();
}

void Preferences::SetSound() {
  // Before the first level has started there is no model to switch.
  if (!player) return;
  player->Sound = !player->Sound;
  Platform::Audio::SetMuted(!player->Sound);
  Show(sound, player->Sound);
  player->Save();
}

void Preferences::SetVibro() {
  if (!player) return;
  player->Vibro = !player->Vibro;
  Platform::Haptics::SetEnabled(player->Vibro);
  Show(vibro, player->Vibro);
  player->Save();
}

void Preferences::OpenClosePrefs(bool open) {
  if (prefsOpenMenu) prefsOpenMenu->SetActive(open);
  if (prefsMenu) prefsMenu->SetActive(!open);
}

}  // namespace Game::UI
