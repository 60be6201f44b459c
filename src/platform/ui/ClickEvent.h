#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/FieldTraits.h"
#include "platform/scene/Ref.h"
#include "platform/ui/ClickMethods.h"

namespace Platform {

// What a button does when clicked: the calls its scene file binds (methods by name on objects of
// the file), then the listeners code adds. Listeners are never removed one by one: whoever adds
// one keeps it for the button's life (RemoveAllListeners clears them all). A clone gets the
// file's calls, aimed at the clone's own objects where they point inside it, but no listeners.
class ClickEvent {
 public:
  struct PersistentCall {
    Ref<Object> target;
    const ClickMethods::Entry* method = nullptr;
    ClickMethods::Argument argument;
  };

  void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { _listeners.clear(); }
  std::size_t listenerCount() const { return _listeners.size(); }
  const std::vector<PersistentCall>& persistentCalls() const { return _calls; }
  void AddPersistentCall(PersistentCall call) { _calls.push_back(std::move(call)); }

  // Runs the calls whose target still exists, then the listeners, each once, in order. A listener
  // may add listeners or clear them; those added run from the next click on.
  void Invoke();

 private:
  std::vector<PersistentCall> _calls;
  std::vector<std::function<void()>> _listeners;
};

// A file writes the calls as an array:
// [{"target": "@path/to/object:Type", "method": "Name", "argument": value}, ...]
// "argument" only for a method that takes one; without ":Type" the object's first component that
// offers the method is called (or the object itself, for "SetActive").
template <>
struct FieldTraits<ClickEvent> {
  static bool Load(const Json& json, ClickEvent& out, FieldContext& context, const std::string& pointer);
  static void Copy(const ClickEvent& from, ClickEvent& to, const CloneMap& map);
};

}  // namespace Platform
