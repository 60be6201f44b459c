/*
 * Makes state behaviours from their registered type. Create runs the stored factory and marks the
 * instance with its type; Clone starts from Create and then runs the copy function of each
 * declared field. Lookups that match nothing return nullptr.
 */
#include "platform/animation/StateBehaviourRegistry.h"

namespace Platform {

const StateBehaviourField* StateBehaviourType::FindField(const std::string& field) const {
  for (const StateBehaviourField& candidate : _fields)
    if (candidate.name == field) return &candidate;
  return nullptr;
}

std::unique_ptr<StateBehaviour> StateBehaviourType::Create() const {
  std::unique_ptr<StateBehaviour> behaviour = _create();
  behaviour->_type = this;
  return behaviour;
}

std::unique_ptr<StateBehaviour> StateBehaviourType::Clone(const StateBehaviour& prototype) const {
  std::unique_ptr<StateBehaviour> behaviour = Create();
  // The copy functions cast both objects to the class that declared the fields, so the prototype
  // must be of this type.
  for (const StateBehaviourField& field : _fields) field.copy(prototype, *behaviour);
  return behaviour;
}

const StateBehaviourType* StateBehaviourRegistry::FindByName(const std::string& name) const {
  auto at = _byName.find(name);
  return at == _byName.end() ? nullptr : at->second;
}

std::string StateBehaviourRegistry::Names() const {
  std::string names;
  for (const auto& type : _types) names += (names.empty() ? "" : ", ") + type->name();
  return names.empty() ? "none are registered" : names;
}

}  // namespace Platform
