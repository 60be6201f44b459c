#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace Game::Core {

namespace Detail {
template <class MemberFunction>
struct MemberClass;
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...)> {
  using Type = C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) const> {
  using Type = const C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) noexcept> {
  using Type = C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) const noexcept> {
  using Type = const C;
};
}  // namespace Detail

template <class Signature>
class Delegate;

// A handler bound to one member function of one object (or to a free function). Two delegates are
// equal when they call the same function on the same object, which is what lets a handler list
// find and remove a subscription. The delegate does not own its object.
template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;

  // `Handler::Of<&PlayerLiveState::TimerOnTICK>(this)`
  template <auto Method, class T>
  static Delegate Of(T* instance) {
    static_assert(std::is_member_function_pointer_v<decltype(Method)>, "Of<&Class::Method>(object) takes a member function");
    using C = typename Detail::MemberClass<decltype(Method)>::Type;
    static_assert(std::is_base_of_v<std::remove_const_t<C>, std::remove_const_t<T>>,
                  "the object must be of the class that declares the member function, or derived from it");
    static_assert(std::is_invocable_r_v<R, decltype(Method), C&, Args...>,
                  "the member function does not match the handler's signature");
    // The object is stored as the declaring class, so a base and a derived pointer to one object
    // make equal delegates.
    C* declaring = instance;
    Delegate delegate;
    delegate._instance = const_cast<void*>(static_cast<const void*>(declaring));
    delegate._thunk = &CallMember<Method, C>;
    return delegate;
  }

  template <auto Function>
  static Delegate Of() {
    static_assert(std::is_invocable_r_v<R, decltype(Function), Args...>,
                  "the function does not match the handler's signature");
    Delegate delegate;
    delegate._thunk = &CallFree<Function>;
    return delegate;
  }

  explicit operator bool() const { return _thunk != nullptr; }

  R operator()(Args... args) const { return _thunk(_instance, std::forward<Args>(args)...); }

  // The object the handler is bound to, nullptr for a free function.
  const void* instance() const { return _instance; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a._thunk == b._thunk && a._instance == b._instance;
  }

 private:
  using Thunk = R (*)(void*, Args...);

  template <auto Method, class C>
  static R CallMember(void* instance, Args... args) {
    return std::invoke(Method, *static_cast<C*>(instance), std::forward<Args>(args)...);
  }
  template <auto Function>
  static R CallFree(void*, Args... args) {
    return std::invoke(Function, std::forward<Args>(args)...);
  }

  void* _instance = nullptr;
  Thunk _thunk = nullptr;
};

// The handler of events without arguments: the timer's TICK, POST_TICK and ONE_SECOND_TICK.
using Handler = Delegate<void()>;
// The handler of events with arguments.
template <class... Args>
using HandlerOf = Delegate<void(Args...)>;

}  // namespace Game::Core
