#include "core/injection/TypeTable.h"

#include <unordered_map>

namespace Injection::Detail {

namespace {
// Facts about types, filled as types are first seen; never cleared.
std::unordered_map<std::type_index, FieldsFunction>& Table() {
  static std::unordered_map<std::type_index, FieldsFunction> table;
  return table;
}
}  // namespace

void AddType(std::type_index type, FieldsFunction fields) { Table().emplace(type, fields); }

FieldsFunction FindType(std::type_index type) {
  auto at = Table().find(type);
  return at == Table().end() ? nullptr : at->second;
}

}  // namespace Injection::Detail
