#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/MissingObjectError.h"
#include "core/injection/TypeTable.h"
#include "platform/scene/Object.h"

namespace Injection {

class Injector;

namespace Detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace Detail

// A registry of one object per type, keyed by the object's concrete type; only that exact type
// finds it again (no lookup by base class). Installing an object by std::shared_ptr makes the
// context keep it alive; installing it by reference does not (scene components, which their scene
// owns, and a unit's controller in its own child context). Scene components are watched: one that
// was destroyed is no longer found.
class Context {
 public:
  struct Entry {
    std::type_index type;
    // The object itself, as its concrete type.
    void* object;
    // Set when the context keeps the object alive.
    std::shared_ptr<void> owner;
    // Set for scene objects and components, whose scene owns them.
    std::shared_ptr<Platform::Detail::Anchor> anchor;
  };

  // A root context: it holds only itself, under Context.
  Context();
  // A snapshot of `parent` as it is now, with Context mapped to the new context. Later installs
  // reach neither of them from the other.
  explicit Context(Context* parent);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Each object in turn under its concrete type; an object of a type already held replaces the
  // earlier one and keeps its place in the order of ApplyInstall.
  template <class... Objects>
  void Install(Objects&&... objects) {
    (Put(MakeEntry(std::forward<Objects>(objects))), ...);
  }

  // Removes the entry under each object's concrete type, whatever object it holds.
  template <class... Objects>
  void Uninstall(Objects&&... objects) {
    (Remove(MakeEntry(std::forward<Objects>(objects)).type), ...);
  }

  // Fills the marked fields of every object held, in the order their types were first installed,
  // with this context's Injector.
  void ApplyInstall();

  // The object installed under exactly T; a NotFoundError names T when there is none.
  template <class T>
  T& Get() const {
    return *static_cast<T*>(Get(typeid(T)).object);
  }
  const Entry& Get(std::type_index type) const;
  // The same for a marked field of a `wantedBy` object, which the error names too.
  const Entry& Get(std::type_index type, std::type_index wantedBy) const;
  // The entry, or nullptr; a destroyed scene component counts as absent.
  const Entry* Find(std::type_index type) const;
  template <class T>
  bool Has() const {
    return Find(typeid(T)) != nullptr;
  }

  const std::vector<Entry>& entries() const { return _objectsMap; }

 private:
  template <class Object>
  static Entry MakeEntry(Object&& object) {
    using D = std::remove_cvref_t<Object>;
    if constexpr (Detail::IsSharedPtr<D>::value) {
      if (!object) throw Game::Core::MissingObjectError("Context: an empty std::shared_ptr was given to install");
      Entry entry = MakeEntry(*object);
      entry.owner = object;
      return entry;
    } else if constexpr (std::is_pointer_v<D>) {
      if (!object) throw Game::Core::MissingObjectError("Context: a null pointer was given to install");
      return MakeEntry(*object);
    } else {
      static_assert(std::is_lvalue_reference_v<Object&&>,
                    "Context: install an object by reference (not kept alive) or by std::shared_ptr (kept alive)");
      using T = std::remove_const_t<D>;
      T& target = const_cast<T&>(object);
      Register<T>();
      void* concrete = &target;
      if constexpr (std::is_polymorphic_v<T>) concrete = dynamic_cast<void*>(&target);
      Entry entry{std::type_index(typeid(target)), concrete, nullptr, nullptr};
      if constexpr (std::is_base_of_v<Platform::Object, T>) entry.anchor = target.Anchor();
      return entry;
    }
  }

  [[noreturn]] void FailLookup(std::type_index type, const std::string& wantedBy) const;
  void Put(Entry entry);
  void Remove(std::type_index type);

  std::vector<Entry> _objectsMap;
};

}  // namespace Injection
