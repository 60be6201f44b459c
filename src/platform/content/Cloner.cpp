/*
 * Copies an object tree in two passes. The first creates the objects and components and records
 * each original with its copy in a map; the second copies the component fields with that complete
 * map. A field can therefore refer to an object or component anywhere in the tree, even one
 * created after its owner.
 */
#include "platform/content/Cloner.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Engine.h"

namespace Platform {

namespace {

// A component and its copy, kept from the first pass for the field copy in the second.
struct Pair {
  const Component* original;
  Component* clone;
};

// Builds one object, then its children by recursion, adding to the shared map and pairs; component
// fields still have their defaults when it returns.
SceneObject& CloneObject(const SceneObject& original, Scene& target, Transform* parent, CloneMap& map,
                         std::vector<Pair>& pairs) {
  SceneObject& clone = target.CreateObject(original.name(), parent);
  clone.SetLayer(original.layer());
  const Transform& from = original.transform();
  Transform& to = clone.transform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  map.Add(original, clone);
  map.Add(from, to);
  for (const auto& component : original.components()) {
    const ComponentType* type = component->type();
    QC_ASSERT(type != nullptr,
              "Instantiate: the object has a component of an unregistered type; register it with "
              "ComponentRegistry::Register so that it can be cloned");
    Component& copy = clone.Attach(type->Create(), type);
    // The copy is created from the original's own registered type, so if the original is a
    // Behaviour, the copy is one too. The enabled flag is carried over here, apart from the
    // declared fields.
    if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get()))
      static_cast<Behaviour&>(copy).SetEnabled(behaviour->enabled());
    map.Add(*component, copy);
    pairs.push_back({component.get(), &copy});
  }
  for (const Transform* child : from.children()) CloneObject(child->sceneObject(), target, &to, map, pairs);
  // Activity last, so the copy's children were made under an active parent like the original's.
  clone.SetActive(original.activeSelf());
  return clone;
}

}  // namespace

SceneObject& CloneHierarchy(const SceneObject& original, Scene& target, Transform* parent) {
  // Holds hooks back until this function returns, as they would otherwise run on components whose
  // fields are not yet filled.
  Engine::HookSuppression quiet(target.engine());
  CloneMap map;
  std::vector<Pair> pairs;
  SceneObject& root = CloneObject(original, target, parent, map, pairs);
  for (const Pair& pair : pairs)
    for (const FieldInfo& field : pair.original->type()->fields()) field.copy(*pair.original, *pair.clone, map);
  return root;
}

}  // namespace Platform
