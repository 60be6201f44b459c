#include "ui/PlayerHealthHudMediator.h"

#include <algorithm>

#include "core/events/Delegate.h"
#include "core/utilities/Log.h"

namespace Game::UI {

void PlayerHealthHudMediator::Show() {
  _model->Changed += Core::Handler::Of<&PlayerHealthHudMediator::OnModelChanged>(this);
  OnModelChanged();
}

void PlayerHealthHudMediator::Hide() {
  if (_model) _model->Changed -= Core::Handler::Of<&PlayerHealthHudMediator::OnModelChanged>(this);
}

void PlayerHealthHudMediator::OnModelChanged() {
  // A model without a maximum (a record stored without health) shows an empty bar.
  const float f = _model->MaxHealth > 0
                      ? std::clamp(static_cast<float>(_model->Health) / static_cast<float>(_model->MaxHealth), 0.0f, 1.0f)
                      : 0.0f;
  Log::Info("PlayerHealthHudMediator ", f);
  _view->SetFactor(f);
}

}  // namespace Game::UI
