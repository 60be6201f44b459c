/*
 * Looks up registered component types by file name or C++ type, and their fields by name. Each
 * lookup gives nullptr for something unknown, so the caller decides whether that is an error.
 */
#include "platform/content/ComponentRegistry.h"

namespace Platform {

const FieldInfo* ComponentType::FindField(const std::string& field) const {
  // A linear scan in order of declaration; if a name were declared twice, the first would be
  // found.
  for (const FieldInfo& info : _fields)
    if (info.name == field) return &info;
  return nullptr;
}

const ComponentType* ComponentRegistry::FindByName(const std::string& name) const {
  auto at = _byName.find(name);
  return at == _byName.end() ? nullptr : at->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
  auto at = _byType.find(std::type_index(type));
  return at == _byType.end() ? nullptr : at->second;
}

}  // namespace Platform
