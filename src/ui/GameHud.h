#pragma once

#include <string>

#include <memory>
#include <vector>

#include "core/events/Action.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ProgressElement.h"
#include "ui/RecordTraits.h"
#include "units/GameModel.h"

namespace Game::UI {

// The game's screen layout: the main menu between levels, the in-game menu with its counters,
// captions and progress strip, the bonus menu and the result screens. It holds no rules; the
// states, the HUD mediator, the bonus choice and the game manager drive it, and it reports a
// closed result screen or a won level on OnCloseButton.
class GameHud : public Platform::Behaviour {
 public:
  // The look of the progress strip; every parent gets a strip of its own.
  struct ProgressField {
    Platform::Color complete = Platform::Color::White();
    Platform::Color current = Platform::Color::White();
    Platform::Color future = Platform::Color::White();
    Platform::Vector3 currentScale = Platform::Vector3::One();
    Platform::Ref<ProgressElement> fieldTemplate;
    std::vector<Platform::Ref<Platform::Transform>> fieldParent;

    template <class V>
    static void Members(V& v) {
      v("complete", &ProgressField::complete)("current", &ProgressField::current)("future", &ProgressField::future);
      v("currentScale", &ProgressField::currentScale)("fieldTemplate", &ProgressField::fieldTemplate);
      v("fieldParent", &ProgressField::fieldParent);
    }
  };

  // Cells per strip: the stages of a contract.
  static constexpr int kCells = 10;

  static void Fields(Platform::FieldList<GameHud>& f);
  // The player's walk reads the stick through Joystick, which must be the HUD's Joystick.
  std::string ContentFault() const;

  // Set when the component is created, never cleared.
  static inline Platform::Ref<GameHud> instance;

  int Enemies() const { return _enemies; }
  void SetEnemies(int value);
  // Shown only; there is nothing to read back.
  void SetCash(int value);
  void SetCashScale(float value);

  void ShowWinScreen();
  // The stage-clear moment of a won level while the lift climbs and before the transition closes:
  // the cash earned since the start control was pressed, and the contract's last stage told as
  // its own. It needs no tap; the level's end closes it.
  void ShowStageClear(bool lastStage);
  // Reports the lost level with the share of its enemies killed, then shows the lose screen.
  void ShowLoseScreen();
  void BonusAndElements(bool create, int levelId);
  void ToMainMenu();
  // The main menu's start control: the level that is loaded begins.
  void StartGame();
  void Win(bool bonus);
  void CloseWindows();
  void JoystickDelay();
  void SetStats();
  void SetProgressInfo(int currentLevel);

  Platform::Ref<Platform::SceneObject> mainMenu;
  Platform::Ref<Platform::SceneObject> gameMenu;
  Platform::Ref<Platform::SceneObject> bonusMenu;
  ProgressField fieldInfo;
  std::vector<Platform::Ref<ProgressElement>> elements;
  std::shared_ptr<GameModel> player;
  std::vector<Platform::Ref<Platform::Text>> contract;
  std::vector<Platform::Ref<Platform::Text>> stage;
  // Switched on once a level has loaded.
  Platform::Ref<Platform::Behaviour> Joystick;
  Core::Action<> OnCloseButton;

 protected:
  void OnCreate() override;

 private:
  // The level's model: the bonus choice's, which is the same object, when the scene has one.
  GameModel& Model() const;
  bool HasModel() const;

  std::vector<Platform::Ref<Platform::Text>> _enemiesText;
  std::vector<Platform::Ref<Platform::Text>> _cashText;
  std::vector<Platform::Ref<Platform::Image>> _cashIcon;
  Platform::Ref<Platform::SceneObject> _winScreen;
  Platform::Ref<Platform::Button> _winScreenCloseButton;
  Platform::Ref<Platform::Text> _winTitle;
  Platform::Ref<Platform::Text> _winSubtitle;
  Platform::Ref<Platform::Button> _loseScreenCloseButton;
  Platform::Ref<Platform::SceneObject> _loseScreen;
  int _enemies = 0;
  int _levelStartCash = 0;
};

}  // namespace Game::UI

namespace Platform {
template <>
struct FieldTraits<Game::UI::GameHud::ProgressField> : Game::UI::RecordTraits<Game::UI::GameHud::ProgressField> {};
}  // namespace Platform
