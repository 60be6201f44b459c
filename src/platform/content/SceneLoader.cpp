/*
 * Turns scene and prefab documents into objects of a scene in two passes. The first creates the
 * hierarchy, places it and queues the JSON of each component's fields; the second loads those
 * fields and then runs the content checks, so a reference may name an object that comes later in
 * the file. Both passes share a Build record with the top-level objects, the queued fields and the
 * error. The queue points into the parsed document, which must therefore outlive both passes. When
 * a pass fails, the recorded top-level objects are destroyed before the error is handed back.
 */
#include "platform/content/SceneLoader.h"

#include "platform/content/AssetStore.h"
#include "platform/content/Cloner.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/TiledMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

namespace {

// A key that is not listed here makes the object fail, so a new member has to be added to this
// list as well as to the code that reads it.
const char* const kObjectKeys[] = {"name", "layer", "active", "position", "rotation", "scale",
                                   "components", "children", "prefab", "set"};

bool IsObjectKey(const std::string& key) {
  for (const char* known : kObjectKeys)
    if (key == known) return true;
  return false;
}

// References resolve from the root of the file: "@Guard/Cone" starts at a top-level object. A path
// that no top-level object starts is tried from the top-level object holding the referrer, so a
// prefab's parts can name each other without repeating the root's name. "@." is the referrer and
// "@.." its parent.
class LoaderContext final : public FieldContext {
 public:
  // Keeps references, so the engine, the root list and the object must outlive the context. It is
  // made on the stack for one object or one component at a time.
  LoaderContext(Engine& engine, const std::vector<SceneObject*>& roots, SceneObject& self)
      : _engine(engine), _roots(roots), _self(self) {}

  SceneObject& self() override { return _self; }

  SceneObject* ResolveObject(const std::string& path) override {
    // A dot counts as relative only when a slash or the end follows, so an object named ".lamp" is
    // still looked up by name.
    if (path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) return Relative(path);
    if (SceneObject* fromRoot = FindByPath(_roots, path)) return fromRoot;
    Transform& top = _self.transform().root();
    Transform* found = top.Find(path);
    return found ? &found->sceneObject() : nullptr;
  }

  SceneObject* ResolveAsset(const std::string& prefab, std::string& failure) override {
    return _engine.assets().Prefab(prefab, failure);
  }

  // Takes the first match in the object's component order and passes over components that have no
  // registered type.
  Component* FindComponent(SceneObject& object, const std::string& typeName) override {
    for (const auto& component : object.components())
      if (component->type() && component->type()->name() == typeName) return component.get();
    return nullptr;
  }

 private:
  // A path from the referrer: "." is itself, ".." its parent, names go down to children.
  SceneObject* Relative(const std::string& path) {
    // Walks one segment at a time: "../Door/Handle" goes to the parent, then to "Door", then to
    // "Handle". A step that finds nothing leaves `at` null, which ends the loop and gives nullptr.
    // Empty segments are skipped, so "./Door/" means the same as "./Door".
    Transform* at = &_self.transform();
    std::size_t start = 0;
    while (at && start <= path.size()) {
      std::size_t slash = path.find('/', start);
      std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (segment == "..")
        at = at->parent();
      else if (segment != "." && !segment.empty())
        at = at->Find(segment);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return at ? &at->sceneObject() : nullptr;
  }

  Engine& _engine;
  const std::vector<SceneObject*>& _roots;
  SceneObject& _self;
};

}  // namespace

bool SceneLoader::LoadFile(const std::string& file, Scene& scene, std::string& error) {
  auto text = ReadTextFile(_engine.assetsRoot() + "/" + file, error);
  if (!text) {
    // Replaces the reader's message, so that the error begins with the file name as the caller
    // gave it.
    error = file + ": cannot be opened in " + _engine.assetsRoot();
    return false;
  }
  // A map is first turned into a scene document, so both kinds of file share LoadDocument. An
  // error from there points into the converted document, not into the map's own text, which is why
  // the final message comes from the map.
  if (IsTiledMap(file)) {
    auto map = ReadTiledMap(_engine, file, *text, error);
    if (!map) return false;
    if (LoadDocument(file, map->document, scene, error)) return true;
    error = map->Retell(file, error);
    return false;
  }
  return LoadText(file, *text, scene, error);
}

bool SceneLoader::LoadText(const std::string& file, const std::string& text, Scene& scene, std::string& error) {
  auto document = ParseJson(file, text, error);
  if (!document) return false;
  return LoadDocument(file, *document, scene, error);
}

bool SceneLoader::LoadDocument(const std::string& file, const Json& document, Scene& scene, std::string& error) {
  Build build{file, &scene, {}, {}, {}};
  if (!document.is_object()) {
    error = ContentError(file, "", "expected an object with \"objects\"");
    return false;
  }
  // Unknown members are refused before an object is created, so these early returns have nothing
  // to discard.
  for (const auto& [key, value] : document.items()) {
    if (key != "objects" && key != "settings") {
      error = ContentError(file, JsonPath("", key), "unknown member (expected \"objects\" or \"settings\")");
      return false;
    }
  }
  // A document without settings leaves those of the scene as they are.
  if (document.contains("settings")) {
    if (!document["settings"].is_object()) {
      error = ContentError(file, "/settings", "expected an object");
      return false;
    }
    scene.SetSettings(document["settings"]);
  }
  // The second pass runs only if the first built everything. Discard leaves build.error alone, so
  // it can still be read afterwards.
  if (!BuildObjects(build, document) || !FillFields(build)) {
    Discard(build);
    error = build.error;
    return false;
  }
  return true;
}

SceneObject* SceneLoader::LoadPrefab(const std::string& file, const std::string& text, Scene& scene,
                                     std::string& error) {
  auto document = ParseJson(file, text, error);
  if (!document) return nullptr;
  Build build{file, &scene, {}, {}, {}};
  // After these checks a successful build has exactly one root, which roots.front() below relies
  // on. The contains test has to come before the subscript, which would add a missing member to
  // the document.
  if (!document->is_object() || !document->contains("objects") || !(*document)["objects"].is_array() ||
      (*document)["objects"].size() != 1) {
    error = ContentError(file, "/objects", "a prefab holds exactly one root object");
    return nullptr;
  }
  if (!BuildObjects(build, *document) || !FillFields(build)) {
    Discard(build);
    error = build.error;
    return nullptr;
  }
  return build.roots.front();
}

bool SceneLoader::BuildObjects(Build& build, const Json& document) {
  // A missing list is an error, but an empty one is a valid scene without objects.
  auto at = document.find("objects");
  if (at == document.end() || !at->is_array()) {
    build.error = ContentError(build.file, "/objects", "expected an array of objects");
    return false;
  }
  for (std::size_t i = 0; i < at->size(); ++i) {
    if (!BuildObject(build, (*at)[i], JsonPath("/objects", i), nullptr, 0)) return false;
  }
  return true;
}

// Builds one object and then, depth first, its children: check the keys, clone a prefab or create
// an object with its components, apply name and placement, go down. A null result means
// build.error is set. What was created up to then stays in the scene until the caller discards the
// roots.
SceneObject* SceneLoader::BuildObject(Build& build, const Json& json, const std::string& pointer, Transform* parent,
                                      int depth) {
  auto fail = [&](const std::string& where, const std::string& what) -> SceneObject* {
    // Keeps the first error, which is the one closest to the cause.
    if (build.error.empty()) build.error = ContentError(build.file, where, what);
    return nullptr;
  };
  if (!json.is_object()) return fail(pointer, std::string("expected an object, found ") + JsonKind(json));
  for (const auto& [key, value] : json.items())
    if (!IsObjectKey(key)) return fail(JsonPath(pointer, key), "unknown member of an object");

  SceneObject* object = nullptr;
  if (auto prefab = json.find("prefab"); prefab != json.end()) {
    if (!prefab->is_string()) return fail(JsonPath(pointer, "prefab"), "expected the prefab's file name");
    if (json.contains("components"))
      return fail(JsonPath(pointer, "components"), "a prefab instance changes components through \"set\"");
    std::string error;
    SceneObject* source = _engine.assets().Prefab(prefab->get<std::string>(), error);
    if (!source) return fail(JsonPath(pointer, "prefab"), error);
    object = &CloneHierarchy(*source, *build.scene, parent);
    // Recorded as soon as it exists, so that Discard can reach it if a later step fails. Objects
    // with a parent are not listed, since they hang below a recorded root.
    if (!parent) build.roots.push_back(object);
    if (auto overrides = json.find("set"); overrides != json.end()) {
      std::string setPointer = JsonPath(pointer, "set");
      if (!overrides->is_object()) return fail(setPointer, "expected an object of fields by component type");
      for (const auto& [typeName, fields] : overrides->items()) {
        Component* target = nullptr;
        for (const auto& component : object->components())
          if (component->type() && component->type()->name() == typeName) target = component.get();
        if (!target) return fail(JsonPath(setPointer, typeName), "the prefab's root has no " + typeName);
        if (!fields.is_object()) return fail(JsonPath(setPointer, typeName), "expected an object of fields");
        // `fields` refers to the document's own member, not to a copy, so the document must stay
        // alive and unchanged until FillFields is done. The last value marks an override.
        build.fields.push_back({target, &fields, JsonPath(setPointer, typeName), true});
      }
    }
  } else {
    if (json.contains("set")) return fail(JsonPath(pointer, "set"), "\"set\" belongs to prefab instances");
    // In force while the object and its components are created, as their fields have not been read
    // yet.
    Engine::HookSuppression quiet(_engine);
    // The name is a placeholder: without "prefab", ApplyPlacement demands a "name" and replaces
    // this one.
    object = &build.scene->CreateObject("Object", parent);
    if (!parent) build.roots.push_back(object);
    if (auto components = json.find("components"); components != json.end()) {
      std::string listPointer = JsonPath(pointer, "components");
      if (!components->is_array()) return fail(listPointer, "expected an array of components");
      for (std::size_t i = 0; i < components->size(); ++i) {
        const Json& entry = (*components)[i];
        std::string entryPointer = JsonPath(listPointer, i);
        if (!entry.is_object()) return fail(entryPointer, "expected a component object");
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string())
          return fail(JsonPath(entryPointer, "type"), "expected the component's type name");
        const ComponentType* registered = _engine.registry().FindByName(type->get<std::string>());
        if (!registered)
          return fail(JsonPath(entryPointer, "type"), "unknown component type \"" + type->get<std::string>() + "\"");
        // The registered type goes in together with the component, because FillFields uses
        // component.type() without a null test.
        Component& component = object->Attach(registered->Create(), registered);
        // The whole entry is queued, "type" included; the false tells FillFields to skip that key.
        build.fields.push_back({&component, &entry, entryPointer, false});
      }
    }
  }

  // Comes after cloning, so the values given here overwrite those of a prefab instance, while
  // members left out keep what the clone has.
  if (!ApplyPlacement(build, *object, json, pointer)) return nullptr;

  if (auto children = json.find("children"); children != json.end()) {
    std::string listPointer = JsonPath(pointer, "children");
    if (!children->is_array()) return fail(listPointer, "expected an array of objects");
    // Top-level objects are at depth 0, so children may go down to depth kMaxDepth, which also
    // bounds this recursion. An empty list is accepted at the limit. Levels inside a cloned prefab
    // are not counted.
    if (!children->empty() && depth + 1 > kMaxDepth)
      return fail(JsonPath(listPointer, 0), "children nest deeper than " + std::to_string(kMaxDepth) + " levels");
    // For a prefab instance these objects come in addition to the children the clone already has.
    for (std::size_t i = 0; i < children->size(); ++i)
      if (!BuildObject(build, (*children)[i], JsonPath(listPointer, i), &object->transform(), depth + 1)) return nullptr;
  }
  return object;
}

// Each member is read into a local and set on the object only when it is good; a missing one
// changes nothing. The context serves here to name the file and collect the error, as none of
// these members is a reference.
bool SceneLoader::ApplyPlacement(Build& build, SceneObject& object, const Json& json, const std::string& pointer) {
  Engine::HookSuppression quiet(_engine);
  LoaderContext context(_engine, build.roots, object);
  context.file = build.file;
  if (auto name = json.find("name"); name != json.end()) {
    std::string value;
    if (!FieldTraits<std::string>::Load(*name, value, context, JsonPath(pointer, "name"))) return build.error = context.error, false;
    object.SetName(value);
  } else if (!json.contains("prefab")) {
    build.error = ContentError(build.file, JsonPath(pointer, "name"), "every object needs a name");
    return false;
  }
  if (auto layer = json.find("layer"); layer != json.end()) {
    int value = 0;
    if (!FieldTraits<int>::Load(*layer, value, context, JsonPath(pointer, "layer"))) return build.error = context.error, false;
    // The int reader accepts the whole range of int, so -1 and 32 get this far and are refused
    // here.
    if (value < 0 || value > 31) {
      build.error = ContentError(build.file, JsonPath(pointer, "layer"), "expected a layer from 0 to 31");
      return false;
    }
    object.SetLayer(value);
  }
  Transform& transform = object.transform();
  if (auto position = json.find("position"); position != json.end()) {
    Vector3 value;
    if (!FieldTraits<Vector3>::Load(*position, value, context, JsonPath(pointer, "position"))) return build.error = context.error, false;
    transform.SetLocalPosition(value);
  }
  if (auto rotation = json.find("rotation"); rotation != json.end()) {
    Quaternion value;
    if (!FieldTraits<Quaternion>::Load(*rotation, value, context, JsonPath(pointer, "rotation"))) return build.error = context.error, false;
    transform.SetLocalRotation(value);
  }
  if (auto scale = json.find("scale"); scale != json.end()) {
    Vector3 value;
    if (!FieldTraits<Vector3>::Load(*scale, value, context, JsonPath(pointer, "scale"))) return build.error = context.error, false;
    transform.SetLocalScale(value);
  }
  // Comes last, when name, layer and transform are already in place. Children and component fields
  // are still to follow.
  if (auto active = json.find("active"); active != json.end()) {
    bool value = true;
    if (!FieldTraits<bool>::Load(*active, value, context, JsonPath(pointer, "active"))) return build.error = context.error, false;
    object.SetActive(value);
  }
  return true;
}

// Needs every object of the file to exist already, because a field may refer to one further down.
// Entries are filled in the order in which they were queued, and the first fault ends the pass.
bool SceneLoader::FillFields(Build& build) {
  Engine::HookSuppression quiet(_engine);
  for (const PendingFields& pending : build.fields) {
    Component& component = *pending.component;
    const ComponentType& type = *component.type();
    // Made anew for each component, because relative references start from that component's own
    // object.
    LoaderContext context(_engine, build.roots, component.sceneObject());
    context.file = build.file;
    for (const auto& [key, value] : pending.json->items()) {
      // In a component entry "type" has already chosen the class. Under "set" the type name is the
      // key outside the fields, so a "type" inside is looked up like an ordinary field.
      if (!pending.overrides && key == "type") continue;
      std::string pointer = JsonPath(pending.pointer, key);
      // Handled before the field lookup, so a serialised field of this name would not be reached.
      // The switch belongs to Behaviour, and a component of another kind is refused.
      if (key == "enabled") {
        auto* behaviour = dynamic_cast<Behaviour*>(&component);
        bool enabled = true;
        if (!behaviour) {
          build.error = ContentError(build.file, pointer, type.name() + " cannot be switched off");
          return false;
        }
        if (!FieldTraits<bool>::Load(value, enabled, context, pointer)) return build.error = context.error, false;
        behaviour->SetEnabled(enabled);
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      // An unknown name is an error and is not skipped, so a misspelt field does not silently keep
      // its default.
      if (!field) {
        build.error = ContentError(build.file, pointer, type.name() + " has no serialised field \"" + key + "\"");
        return false;
      }
      if (!field->load(component, value, context, pointer)) {
        build.error = context.error;
        return false;
      }
    }
  }
  // Once every field of the file is in, so that a check may look at the components it refers to.
  for (const PendingFields& pending : build.fields) {
    // An empty string means no fault. The error points at the component's entry as a whole, since
    // the check returns no single field.
    std::string fault = pending.component->type()->ContentFault(*pending.component);
    if (!fault.empty()) {
      build.error = ContentError(build.file, pending.pointer, fault);
      return false;
    }
  }
  return true;
}

// Destroys the recorded top-level objects and empties the list, so no pointer to them remains
// there. The queued fields still point at their components, so the build must not be filled after
// this.
void SceneLoader::Discard(Build& build) {
  Engine::HookSuppression quiet(_engine);
  for (SceneObject* root : build.roots) _engine.DestroyImmediate(*root);
  build.roots.clear();
}

}  // namespace Platform
