/*
 * Makes the HUD's component types known to the registry by name, then names the methods that scene
 * controls may call.
 */
#include "ui/HudComponents.h"

#include "core/RegisterComponent.h"
#include "platform/ui/ClickMethods.h"
#include "ui/BonusCore.h"
#include "ui/BonusItem.h"
#include "ui/CanvasFit.h"
#include "ui/CashHintHud.h"
#include "ui/GameHud.h"
#include "ui/HealthBarPlayer.h"
#include "ui/PlayerHealthHud.h"
#include "ui/Preferences.h"
#include "ui/ProgressElement.h"

namespace Game {

// Each string is the name under which content finds a type, so changing one means changing the
// content that uses it, while a C++ class can be renamed freely.
void RegisterHudComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<UI::GameHud>(registry, "GameHud");
  Core::RegisterComponent<UI::ProgressElement>(registry, "ProgressElement");
  Core::RegisterComponent<UI::Preferences>(registry, "Preferences");
  Core::RegisterComponent<BonusCore>(registry, "BonusCore");
  Core::RegisterComponent<BonusItem>(registry, "BonusItem");
  Core::RegisterComponent<UI::CashHintHud>(registry, "CashHintHud");
  Core::RegisterComponent<UI::PlayerHealthHud>(registry, "PlayerHealthHud");
  Core::RegisterComponent<UI::HealthBarPlayer>(registry, "HealthBarPlayer");
  Core::RegisterComponent<UI::CanvasFit>(registry, "CanvasFit");

  // Only presses wired in the scene need an entry; bonus cards and the result screens' close
  // buttons add their listeners in code. OpenClosePrefs also takes a bool.
  Platform::ClickMethods::Register<UI::GameHud>("StartGame", &UI::GameHud::StartGame);
  Platform::ClickMethods::Register<UI::GameHud>("ShowWinScreen", &UI::GameHud::ShowWinScreen);
  Platform::ClickMethods::Register<UI::Preferences>("SetSound", &UI::Preferences::SetSound);
  Platform::ClickMethods::Register<UI::Preferences>("SetVibro", &UI::Preferences::SetVibro);
  Platform::ClickMethods::Register<UI::Preferences>("OpenClosePrefs", &UI::Preferences::OpenClosePrefs);
}

}  // namespace Game
