/*
 * Drives one cash piece through its states: each command switches the state manager to another
 * state, and the states do the timed work on the view. A state finds its piece through the child
 * context built here, which holds this controller alone. Scatter also aims the view before
 * switching.
 */
#include "cash/CashController.h"

#include <cmath>

#include "cash/CashView.h"
#include "cash/states/CashFlyToPlayerState.h"
#include "cash/states/CashIdleState.h"
#include "cash/states/CashScatterState.h"
#include "effects/EffectsController.h"
#include "platform/base/Assert.h"
#include "platform/time/Time.h"

namespace Game::Cash {

CashController::CashController(CashView& view, Platform::Vector2 position, Injection::Context& context)
    : _view(view),
      _childContext(std::make_shared<Injection::Context>(&context)),
      _childInjector(std::make_shared<Injection::Injector>(*_childContext)) {
  view.SetPosition(position);
  // Must come before the inject below, which resolves from this child context.
  _childContext->Install(*this, _childInjector);
  _cashStateManager = std::make_shared<Core::StateManager<States::CashState>>();
  _childInjector->Inject(_cashStateManager);
}

void CashController::Scatter(float alpha) {
  const float distance = Platform::Random::Range(2.2f, 3.2f);
  // An alpha of 0 with a distance of 3 gives the offset (3, 0, 0).
  _view->SetOutFlyDirection({std::cos(alpha) * distance, 0, std::sin(alpha) * distance}, alpha);
  _cashStateManager->SwitchToState(std::make_shared<States::CashScatterState>());
}

void CashController::Idle() { _cashStateManager->SwitchToState<States::CashIdleState>(); }

void CashController::FlyToPlayer() { _cashStateManager->SwitchToState<States::CashFlyToPlayerState>(); }

void CashController::Dispose() {
  // Comes before the view check, so the state ends even when the view is gone.
  _cashStateManager->Dispose();
  // The view goes with its pool when the game scene closes under a level still being played.
  if (!_view) return;
  QC_ASSERT(EffectsController::instance, "CashController::Dispose: no EffectsController in the game scene");
  EffectsController::instance->CreateParticle(_view->sceneObject(), "money");
}

}  // namespace Game::Cash
