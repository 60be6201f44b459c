#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "core/MissingObjectError.h"
#include "core/events/ListenerEvent.h"
#include "core/events/OneListener.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "core/states/State.h"
#include "core/utilities/Log.h"
#include "platform/scene/World.h"

namespace Game::Core {

// Holds the current state of a machine whose states derive from T, creates one instance per state
// type on demand, injects each state before entering it and announces each switch on CHANGE_STATE.
template <class T>
class StateManager {
  static_assert(std::is_base_of_v<State, T>, "StateManager<T> needs T to derive from State");

 public:
  StateManager() { _statesMap.reserve(10); }
  StateManager(const StateManager&) = delete;
  StateManager& operator=(const StateManager&) = delete;
  virtual ~StateManager() = default;

 protected:
  OneListener<T*> _onChangeState;

 public:
  ListenerEvent<T*> CHANGE_STATE{_onChangeState};

  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Protected(&StateManager::_injector);
  }

  virtual void Dispose() {
    if (!_state) return;
    _state->Dispose();
    Retire(std::move(_state));
  }

  virtual T* Current() const { return _state.get(); }

  // This manager's own instance of S if it has entered S before, current or not.
  template <class S>
  S* Cached() const {
    auto at = _statesMap.find(std::type_index(typeid(S)));
    return at == _statesMap.end() ? nullptr : static_cast<S*>(at->second.get());
  }

  // Enters this manager's own instance of S, made on the first switch to S. It is injected on
  // every entry, so its fields follow what the context holds now.
  template <class S>
  void SwitchToState() {
    static_assert(std::is_base_of_v<T, S>, "SwitchToState: the state type does not derive from the manager's state type");
    static_assert(std::is_default_constructible_v<S>, "SwitchToState: a state made by type needs a constructor without arguments");
    RequireInjector();
    std::shared_ptr<T>& cached = _statesMap[std::type_index(typeid(S))];
    if (!cached) cached = std::make_shared<S>();
    std::shared_ptr<T> state = cached;
    _injector->Inject(static_cast<S*>(state.get()));
    SetCurrent(std::move(state));
  }

  // Enters the given instance, which is not cached: it lives while it is current and while others
  // hold it.
  template <class S>
  void SwitchToState(std::shared_ptr<S> state) {
    static_assert(std::is_base_of_v<T, S>, "SwitchToState: the state does not derive from the manager's state type");
    RequireInjector();
    if (!state) throw MissingObjectError("StateManager::SwitchToState: the state to enter is missing");
    _injector->Inject(state.get());
    SetCurrent(std::move(state));
  }

 protected:
  // Disposes the current state, makes `state` current and initializes it. An Initialize may switch
  // on by itself; the announcement then names the state that is current afterwards.
  virtual void SetCurrent(std::shared_ptr<T> state) {
    if (_state) _state->Dispose();
    std::shared_ptr<T> previous = std::exchange(_state, state);
    Retire(std::move(previous));
    Log::Info("Change state ", typeid(*state));
    state->Initialize();
    _onChangeState.Invoke(_state.get());
  }

  Injection::Injector* _injector = nullptr;

 private:
  void RequireInjector() const {
    if (!_injector)
      throw MissingObjectError("StateManager: no injector; inject the manager before switching its states");
  }

  // A state is often left from inside one of its own handlers; it is released after the frame so
  // that the handler can finish.
  static void Retire(std::shared_ptr<T> state) {
    if (state && Platform::Engine::HasCurrent()) Platform::ReleaseAfterFrame(std::move(state));
  }

  std::unordered_map<std::type_index, std::shared_ptr<T>> _statesMap;

 protected:
  std::shared_ptr<T> _state;
};

}  // namespace Game::Core
