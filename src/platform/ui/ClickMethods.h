#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/scene/Object.h"

namespace Platform {

// The methods a scene file may bind to a button's click by name (the main menu's start control
// calls its panel's StartGame, a switch calls SetVibro): each component type registers the ones it
// offers, with no argument or one bool, int, float or string. Every scene object offers
// "SetActive" (bool). Names are resolved when the file loads, so a misspelt one is a load error.
class ClickMethods {
 public:
  // The argument a file gives a call: none, or one of the kinds a method may take.
  using Argument = std::variant<std::monostate, bool, int, float, std::string>;

  struct Entry {
    std::type_index type;
    std::string name;
    std::size_t argumentKind;  // the Argument alternative the method takes (0: none)
    bool (*accepts)(Object&);
    std::function<void(Object&, const Argument&)> call;
  };

  template <class T>
  static void Register(const std::string& name, void (T::*method)()) {
    Add(std::type_index(typeid(T)), name, 0, &Accepts<T>,
        [method](Object& target, const Argument&) { (static_cast<T&>(target).*method)(); });
  }
  template <class T, class A>
  static void Register(const std::string& name, void (T::*method)(A)) {
    using Value = std::remove_cv_t<std::remove_reference_t<A>>;
    static_assert(std::is_same_v<Value, bool> || std::is_same_v<Value, int> || std::is_same_v<Value, float> ||
                      std::is_same_v<Value, std::string>,
                  "a click method takes no argument or one bool, int, float or std::string");
    Add(std::type_index(typeid(T)), name, Argument(std::in_place_type<Value>).index(), &Accepts<T>,
        [method](Object& target, const Argument& argument) {
          (static_cast<T&>(target).*method)(std::get<Value>(argument));
        });
  }

  // The method of that name that `target` offers, or nullptr.
  static const Entry* Find(Object& target, const std::string& name);
  // "no argument", "a boolean", ... for messages.
  static const char* KindName(std::size_t argumentKind);

 private:
  template <class T>
  static bool Accepts(Object& object) {
    return dynamic_cast<T*>(&object) != nullptr;
  }
  static void Add(std::type_index type, const std::string& name, std::size_t argumentKind, bool (*accepts)(Object&),
                  std::function<void(Object&, const Argument&)> call);
  static std::vector<std::unique_ptr<Entry>>& Entries();
};

}  // namespace Platform
