#pragma once

#include <memory>

#include "cash/CashView.h"
#include "cash/states/CashState.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "units/ICashController.h"

namespace Game::Cash {

// One cash piece of a kill: it bursts out, idles until calm and flies to the player. Its view is
// borrowed from the cash pool; the game manager owns the controller and gives the view back.
class CashController : public ICashController {
 public:
  // Puts the view on the floor at `position` and builds the piece's own child context (this
  // controller and its injector over `context`), from which its states are injected.
  CashController(CashView& view, Platform::Vector2 position, Injection::Context& context);
  CashController(const CashController&) = delete;
  CashController& operator=(const CashController&) = delete;

  CashView& View() const override { return *_view; }

  // Bursts out at `alpha` radians, measured on the floor from world +X toward world +Z, to a
  // distance of 2.2 to 3.2 units.
  void Scatter(float alpha) override;
  void Idle();
  void FlyToPlayer();
  // Ends the current state and plays the "money" effect where the piece is.
  void Dispose() override;

  Core::StateManager<States::CashState>& stateManager() const { return *_cashStateManager; }

 private:
  Platform::Ref<CashView> _view;
  std::shared_ptr<Injection::Context> _childContext;
  std::shared_ptr<Injection::Injector> _childInjector;
  std::shared_ptr<Core::StateManager<States::CashState>> _cashStateManager;
};

}  // namespace Game::Cash
