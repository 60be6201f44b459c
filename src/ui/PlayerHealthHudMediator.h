#pragma once

#include <memory>

#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "ui/PlayerHealthHud.h"
#include "units/GameModel.h"

namespace Game::UI {

// Shows the level model's health as a share of its maximum on the health fill, at once and at
// every change of the model.
class PlayerHealthHudMediator : public Core::UI::Mediator<PlayerHealthHud> {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&PlayerHealthHudMediator::_model);
  }

 protected:
  void Show() override;
  void Hide() override;

 private:
  void OnModelChanged();

  std::shared_ptr<GameModel> _model;
};

}  // namespace Game::UI
