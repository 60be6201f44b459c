/*
 * Switches the menus and result screens and writes the counters, captions and progress strip that
 * other code asks for. StartGame notes the cash at the start of a level, ShowStageClear reports
 * the gain since then, and CloseWindows undoes what the result screens changed. The level's data
 * comes through Model, which prefers BonusCore's player to the HUD's own. Scene references are
 * tested before use, so a layout may leave some of them out.
 */
#include "ui/GameHud.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/utilities/MathUtil.h"
#include "core/Sounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Assert.h"
#include "platform/scene/World.h"
#include "services/GameplayAnalytics.h"
#include "ui/BonusCore.h"
#include "ui/HealthBarPlayer.h"

namespace Game::UI {

namespace {
void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool value) {
  if (object) object->SetActive(value);
}
}  // namespace

void GameHud::Fields(Platform::FieldList<GameHud>& f) {
  f("mainMenu", &GameHud::mainMenu)("gameMenu", &GameHud::gameMenu)("bonusMenu", &GameHud::bonusMenu);
  f("fieldInfo", &GameHud::fieldInfo)("contract", &GameHud::contract)("stage", &GameHud::stage);
  f("_enemiesText", &GameHud::_enemiesText)("_cashText", &GameHud::_cashText)("_cashIcon", &GameHud::_cashIcon);
  f("_winScreen", &GameHud::_winScreen)("_winScreenCloseButton", &GameHud::_winScreenCloseButton);
  f("_winTitle", &GameHud::_winTitle)("_winSubtitle", &GameHud::_winSubtitle);
  f("_loseScreenCloseButton", &GameHud::_loseScreenCloseButton)("_loseScreen", &GameHud::_loseScreen);
  f("Joystick", &GameHud::Joystick);
}

void GameHud::OnCreate() {
  instance = Platform::Ref<GameHud>(this);
  // Every control of the HUD taps when pressed (the bonus cards, made later, tap as they are taken).
  std::vector<Platform::Button*> buttons;
  sceneObject().GetComponentsInChildren(buttons, true);
  for (Platform::Button* button : buttons)
    button->onClick().AddListener([] { Platform::Audio::Play(Core::Sounds::kTap, 0.7f); });
  // OnCloseButton fires while the screen is still open. Losing also returns to the main menu here,
  // whereas the win button leaves the menus to the listeners.
  if (_loseScreenCloseButton)
    _loseScreenCloseButton->onClick().AddListener([this] {
      OnCloseButton.Invoke();
      CloseWindows();
      ToMainMenu();
    });
  if (_winScreenCloseButton)
    _winScreenCloseButton->onClick().AddListener([this] {
      OnCloseButton.Invoke();
      CloseWindows();
    });
}

// Tests the same two sources as Model, so a true result means Model will not assert.
bool GameHud::HasModel() const { return (BonusCore::instance && BonusCore::instance->player) || player; }

GameModel& GameHud::Model() const {
  if (BonusCore::instance && BonusCore::instance->player) return *BonusCore::instance->player;
  QC_ASSERT(player != nullptr, "GameHud: no game model yet; the play state hands it over when a level starts");
  return *player;
}

// The number is kept even when no label is set, since Enemies reads it back.
void GameHud::SetEnemies(int value) {
  _enemies = value;
  for (const auto& label : _enemiesText)
    if (label) label->SetText(std::to_string(value));
}

void GameHud::SetCash(int value) {
  for (const auto& label : _cashText)
    if (label) label->SetText(std::to_string(value));
}

void GameHud::SetCashScale(float value) {
  for (const auto& icon : _cashIcon)
    if (icon) icon->transform().SetLocalScale({value, value, value});
}

void GameHud::ShowWinScreen() { SetActive(_winScreen, true); }

void GameHud::ShowStageClear(bool lastStage) {
  // Starting at 100 and ending at 120 shows "+20 CASH"; a level that ends with less cash than it
  // began shows "+0 CASH".
  const int cashEarned = HasModel() ? std::max(Model().Cash - _levelStartCash, 0) : 0;
  if (_winTitle) _winTitle->SetText(lastStage ? "CONTRACT COMPLETE" : "STAGE CLEAR");
  // Appended piece by piece: GCC 12 takes a literal plus a temporary string for an overlapping copy
  // when optimising.
  std::string earned = "+";
  earned += std::to_string(cashEarned);
  earned += " CASH";
  if (_winSubtitle) _winSubtitle->SetText(earned);
  // The win screen is shared with ShowWinScreen, so the button hidden here is switched back on by
  // CloseWindows.
  if (_winScreenCloseButton) _winScreenCloseButton->sceneObject().SetActive(false);
  Platform::Audio::Play(Core::Sounds::kWin);
  ShowWinScreen();
}

// The share is cut to a whole percent: 1 kill out of 3 is sent as 33. A level with no enemies
// sends 0 and avoids a division by zero.
void GameHud::ShowLoseScreen() {
  CustomAnalytics::GameplayAnalytics& analytics = CustomAnalytics::GameplayAnalytics::Instance();
  int progress = 0;
  if (analytics.totalEnemiesOnLevel != 0)
    progress = static_cast<int>(static_cast<float>(analytics.enemiesKilledOnLevel) * 100.0f /
                                static_cast<float>(analytics.totalEnemiesOnLevel));
  analytics.SendLevelFinishEvent("lose", progress);
  Platform::Audio::Play(Core::Sounds::kLose);
  SetActive(_loseScreen, true);
}

// Opening shows the bonus menu before the cards are generated, and closing clears the cards before
// hiding it. levelId matters only when opening; closing leads to the main menu and leaves the game
// menu as it is.
void GameHud::BonusAndElements(bool create, int levelId) {
  if (create) {
    SetActive(bonusMenu, true);
    SetActive(gameMenu, false);
    SetActive(mainMenu, false);
    if (BonusCore::instance) BonusCore::instance->GenerateBonusList(levelId);
  } else {
    if (BonusCore::instance) BonusCore::instance->ClearBonusList();
    SetActive(bonusMenu, false);
    SetActive(mainMenu, true);
  }
}

void GameHud::ToMainMenu() {
  SetActive(mainMenu, true);
  SetActive(gameMenu, false);
}

void GameHud::StartGame() {
  // Taken before play begins, as the baseline for the cash that ShowStageClear reports.
  if (HasModel()) _levelStartCash = Model().Cash;
  SetActive(mainMenu, false);
  SetActive(gameMenu, true);
  if (HealthBarPlayer::instance) HealthBarPlayer::instance->sceneObject().SetActive(true);
  // Runs before the bar's Health call below, so the bar is filled from the health this call leaves
  // behind.
  if (BonusCore::instance) BonusCore::instance->HealthToNormal();
  if (HealthBarPlayer::instance) HealthBarPlayer::instance->Health();
  CustomAnalytics::GameplayAnalytics& analytics = CustomAnalytics::GameplayAnalytics::Instance();
  analytics.SendLevelStartEvent(analytics.currentLevelId, Utilities::MathUtil::AddSaturated(analytics.currentLoopId, 1),
                                "level_" + std::to_string(analytics.currentLevelId - 1));
}

// Raises the same event as a press on a close button, so listeners need no separate path for a won
// level. The argument has no effect.
void GameHud::Win(bool /*bonus*/) {
  OnCloseButton.Invoke();
  CloseWindows();
  SetActive(gameMenu, false);
  SetActive(mainMenu, true);
}

void GameHud::CloseWindows() {
  SetActive(_winScreen, false);
  if (_winScreenCloseButton) _winScreenCloseButton->sceneObject().SetActive(true);
  SetActive(_loseScreen, false);
}

void GameHud::JoystickDelay() {
  if (Joystick) Joystick->SetEnabled(true);
}

// Needs a model, or Model asserts. World and LevelProgress count from 0 and are shown from 1, so 0
// reads "STAGE 1"; the saturated add keeps the largest int from overflowing.
void GameHud::SetStats() {
  const GameModel& m = Model();
  for (const auto& label : contract)
    if (label) label->SetText("CONTRACT " + std::to_string(Utilities::MathUtil::AddSaturated(m.World, 1)));
  for (const auto& label : stage)
    if (label) label->SetText("STAGE " + std::to_string(Utilities::MathUtil::AddSaturated(m.LevelProgress, 1)));
  SetProgressInfo(m.LevelProgress);
}

// Rebuilds each strip from nothing. With currentLevel 3, cells 0 to 2 are complete, cell 3 is
// current and enlarged by currentScale, and 4 to 9 are future; at 10 or more every cell is
// complete.
void GameHud::SetProgressInfo(int currentLevel) {
  for (const auto& cell : elements)
    if (cell) Platform::Destroy(cell->sceneObject());
  // Cleared before the template check, so no references to destroyed cells remain even when no new
  // strip is built.
  elements.clear();
  if (!fieldInfo.fieldTemplate) return;
  const Platform::Vector3 one = Platform::Vector3::One();
  for (const auto& parent : fieldInfo.fieldParent) {
    if (!parent) continue;
    for (int j = 0; j < kCells; ++j) {
      ProgressElement& cell = Platform::Instantiate(*fieldInfo.fieldTemplate, parent.Get());
      if (j < currentLevel)
        cell.SetInfo(fieldInfo.complete, one);
      else if (j == currentLevel)
        cell.SetInfo(fieldInfo.current, fieldInfo.currentScale);
      else
        cell.SetInfo(fieldInfo.future, one);
      elements.emplace_back(cell);
    }
  }
}

}  // namespace Game::UI
