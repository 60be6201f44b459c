#pragma once

#include "platform/scene/Ref.h"

namespace Game::Core::UI {

// Binds one view to the game's logic while attached: Show subscribes (and may write to the view at
// once), Hide removes every one of those subscriptions. `Mediator<>` lets one list hold mediators
// of every view type. A mediator receives its collaborators by injection before it is attached.
template <class T = void>
class Mediator;

template <>
class Mediator<void> {
 public:
  virtual ~Mediator() = default;
  virtual void Unmediate() = 0;
};

template <class T>
class Mediator : public Mediator<void> {
 public:
  // Neither call checks the state: attaching twice shows twice, and a mediator that was never
  // attached hides with no view.
  void Mediate(T& view) {
    _view = Platform::Ref<T>(view);
    Show();
  }

  void Unmediate() override {
    Hide();
    _view.Reset();
  }

 protected:
  virtual void Show() = 0;
  virtual void Hide() = 0;

  Platform::Ref<T> _view;
};

}  // namespace Game::Core::UI
