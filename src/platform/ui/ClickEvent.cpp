/*
 * Keeps the table of methods a click can call by name, loads click events from JSON against it,
 * and runs them. Loading resolves each target and method name once and stores a pointer to the
 * table entry, so Invoke does no name lookup. Entries must therefore keep their addresses and stay
 * in the table as long as a loaded event may run. Invoke runs the persistent calls first, in file
 * order, then the listeners added in code.
 */
#include "platform/ui/ClickEvent.h"

#include "platform/scene/SceneObject.h"

namespace Platform {

namespace {

void SetActive(SceneObject& object, bool value) { object.SetActive(value); }

// A null `json` means the key was left out. The value must fit the method's registered kind;
// otherwise the error is reported at `pointer` and the result is false.
bool LoadArgument(const Json* json, const ClickMethods::Entry& method, ClickMethods::Argument& out,
                  FieldContext& context, const std::string& pointer) {
  const std::string expected =
      std::string("\"") + method.name + "\" takes " + ClickMethods::KindName(method.argumentKind);
  if (method.argumentKind == 0) {
    if (json) return context.Fail(pointer, expected + "; leave \"argument\" out"), false;
    out = std::monostate{};
    return true;
  }
  if (!json) return context.Fail(pointer, expected + "; give it as \"argument\""), false;
  switch (method.argumentKind) {
    case 1:
      // A break anywhere in this switch leads to the shared mismatch error below it.
      if (!json->is_boolean()) break;
      out = json->get<bool>();
      return true;
    case 2:
      // No conversion from fractions: 3.0 is refused here, while kind 3 accepts both 3 and 3.5.
      if (!json->is_number_integer()) break;
      out = json->get<int>();
      return true;
    case 3:
      if (!json->is_number()) break;
      out = json->get<float>();
      return true;
    case 4:
      if (!json->is_string()) break;
      out = json->get<std::string>();
      return true;
    default:
      break;
  }
  context.Fail(pointer, expected + ", found " + JsonKind(*json));
  return false;
}

}  // namespace

// Built on first use, so methods can be registered without regard to initialisation order. Each
// entry is held by pointer because the vector may reallocate as it grows, and loaded calls point
// at the entries themselves.
std::vector<std::unique_ptr<ClickMethods::Entry>>& ClickMethods::Entries() {
  static std::vector<std::unique_ptr<Entry>> entries = [] {
    std::vector<std::unique_ptr<Entry>> builtIn;
    builtIn.push_back(std::make_unique<Entry>(Entry{
        std::type_index(typeid(SceneObject)), "SetActive", 1, &Accepts<SceneObject>,
        [](Object& target, const Argument& argument) {
          SetActive(static_cast<SceneObject&>(target), std::get<bool>(argument));
        }}));
    return builtIn;
  }();
  return entries;
}

void ClickMethods::Add(std::type_index type, const std::string& name, std::size_t argumentKind,
                       bool (*accepts)(Object&), std::function<void(Object&, const Argument&)> call) {
  // Registering again (another engine in the same process) updates the entry in place: calls
  // already loaded point at it.
  for (auto& entry : Entries()) {
    // Type and name together form the key, so two types can each register a method of the same
    // name.
    if (entry->type == type && entry->name == name) {
      entry->argumentKind = argumentKind;
      entry->accepts = accepts;
      entry->call = std::move(call);
      return;
    }
  }
  Entries().push_back(std::make_unique<Entry>(Entry{type, name, argumentKind, accepts, std::move(call)}));
}

// The first entry in registration order that has the name and accepts the target wins.
const ClickMethods::Entry* ClickMethods::Find(Object& target, const std::string& name) {
  for (const auto& entry : Entries())
    if (entry->name == name && entry->accepts(target)) return entry.get();
  return nullptr;
}

const char* ClickMethods::KindName(std::size_t argumentKind) {
  switch (argumentKind) {
    case 0: return "no argument";
    case 1: return "a boolean";
    case 2: return "a whole number";
    case 3: return "a number";
    case 4: return "a string";
    default: return "an unknown argument";
  }
}

void ClickEvent::Invoke() {
  for (std::size_t i = 0; i < _calls.size(); ++i) {
    const PersistentCall& call = _calls[i];
    // A call whose target no longer resolves is skipped, and the remaining calls still run.
    if (Object* target = call.target.Get()) call.method->call(*target, call.argument);
  }
  // A copy: a listener may clear the list or add to it while this click runs.
  const std::vector<std::function<void()>> listeners = _listeners;
  for (const auto& listener : listeners) listener();
}

// Reads an array of calls, stopping at the first error. The calls gather in a local event that
// replaces `out` only at the end, so a failed load leaves `out` as it was.
bool FieldTraits<ClickEvent>::Load(const Json& json, ClickEvent& out, FieldContext& context,
                                   const std::string& pointer) {
  if (!json.is_array()) return context.Fail(pointer, std::string("expected an array of calls, found ") + JsonKind(json)), false;
  ClickEvent loaded;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const Json& entry = json[i];
    const std::string at = JsonPath(pointer, i);
    if (!entry.is_object())
      return context.Fail(at, std::string("expected a call {\"target\": \"@path:Type\", \"method\": \"Name\"}, found ") +
                                  JsonKind(entry)),
             false;
    // Refusing unknown keys makes a misspelt "argument" an error at that key.
    for (auto item = entry.begin(); item != entry.end(); ++item)
      if (item.key() != "target" && item.key() != "method" && item.key() != "argument")
        return context.Fail(JsonPath(at, item.key()), "unknown key (expected target, method or argument)"), false;
    auto target = entry.find("target");
    auto method = entry.find("method");
    // rfind with position 0 tests only whether the text starts with "@".
    if (target == entry.end() || !target->is_string() || target->get<std::string>().rfind('@', 0) != 0)
      return context.Fail(JsonPath(at, "target"), "expected a reference to an object of this file, \"@path\" or \"@path:Type\""),
             false;
    if (method == entry.end() || !method->is_string())
      return context.Fail(JsonPath(at, "method"), "expected the name of a method"), false;
    const std::string name = method->get<std::string>();
    const std::string text = target->get<std::string>();

    Object* object = nullptr;
    const ClickMethods::Entry* found = nullptr;
    // A colon names one component, and only that component is asked for the method. Without it,
    // the object's components are tried in order and the object itself last: "@Panel" with
    // "SetActive" reaches the object's own SetActive only if no component accepts that name.
    if (text.find(':') != std::string::npos) {
      Ref<Component> component;
      if (!FieldTraits<Ref<Component>>::Load(*target, component, context, JsonPath(at, "target"))) return false;
      object = component.Get();
      found = ClickMethods::Find(*object, name);
    } else {
      Ref<SceneObject> sceneObject;
      if (!FieldTraits<Ref<SceneObject>>::Load(*target, sceneObject, context, JsonPath(at, "target"))) return false;
      for (const auto& component : sceneObject->components()) {
        if ((found = ClickMethods::Find(*component, name))) {
          object = component.get();
          break;
        }
      }
      if (!found && (found = ClickMethods::Find(*sceneObject, name))) object = sceneObject.Get();
    }
    // `object` is set whenever `found` is, so past this check both can be used.
    if (!found)
      return context.Fail(JsonPath(at, "method"), "no click method \"" + name + "\" is registered for \"" + text + "\""),
             false;

    ClickEvent::PersistentCall call;
    call.target = Ref<Object>(object);
    call.method = found;
    auto argument = entry.find("argument");
    if (!LoadArgument(argument == entry.end() ? nullptr : &*argument, *found, call.argument, context,
                      JsonPath(at, "argument")))
      return false;
    loaded.AddPersistentCall(std::move(call));
  }
  out = std::move(loaded);
  return true;
}

// Copies the persistent calls with their targets passed through the clone map, while method and
// argument carry over unchanged. Listeners added in code are not copied, and whatever `to` held
// before is dropped.
void FieldTraits<ClickEvent>::Copy(const ClickEvent& from, ClickEvent& to, const CloneMap& map) {
  to = ClickEvent();
  for (const ClickEvent::PersistentCall& call : from.persistentCalls()) {
    ClickEvent::PersistentCall copy = call;
    copy.target = Ref<Object>(map.Map(call.target.Get()));
    to.AddPersistentCall(std::move(copy));
  }
}

}  // namespace Platform
