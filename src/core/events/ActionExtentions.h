#pragma once

#include <exception>
#include <type_traits>

#include "core/events/Action.h"
#include "core/events/Delegate.h"

namespace Game::Core {

// Raising an action only when someone listens, optionally handing a failure to a handler instead
// of the caller.
struct ActionExtentions {
  using ExceptionAction = HandlerOf<const std::exception&>;

  // Does nothing when nobody listens; a failing handler's error passes to the caller.
  template <class... Args>
  static void SafeInvoke(Action<Args...>& invocationTarget, std::type_identity_t<Args>... args) {
    static_assert(sizeof...(Args) <= 4, "SafeInvoke takes at most four arguments");
    if (invocationTarget) invocationTarget.Invoke(args...);
  }

  // An error of a handler goes to `exceptionAction` instead of the caller, and nothing is logged.
  // Without an `exceptionAction` the error passes on, so no failure is ever lost.
  static void SafeInvoke(Action<>& invocationTarget, const ExceptionAction& exceptionAction) {
    Guarded(invocationTarget, exceptionAction);
  }
  template <class T>
  static void SafeInvoke(Action<T>& invocationTarget, std::type_identity_t<T> arg, const ExceptionAction& exceptionAction) {
    Guarded(invocationTarget, exceptionAction, arg);
  }
  template <class T1, class T2>
  static void SafeInvoke(Action<T1, T2>& invocationTarget, std::type_identity_t<T1> arg1, std::type_identity_t<T2> arg2,
                         const ExceptionAction& exceptionAction) {
    Guarded(invocationTarget, exceptionAction, arg1, arg2);
  }
  template <class T1, class T2, class T3>
  static void SafeInvoke(Action<T1, T2, T3>& invocationTarget, std::type_identity_t<T1> arg1,
                         std::type_identity_t<T2> arg2, std::type_identity_t<T3> arg3,
                         const ExceptionAction& exceptionAction) {
    Guarded(invocationTarget, exceptionAction, arg1, arg2, arg3);
  }

 private:
  template <class... Args>
  static void Guarded(Action<Args...>& invocationTarget, const ExceptionAction& exceptionAction, Args&... args) {
    if (!invocationTarget) return;
    try {
      invocationTarget.Invoke(args...);
    } catch (const std::exception& error) {
      if (!exceptionAction) throw;
      exceptionAction(error);
    }
  }
};

}  // namespace Game::Core
