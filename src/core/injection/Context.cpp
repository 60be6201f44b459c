/*
 * Keeps entries in a flat vector, searched linearly by concrete type. Installs go through Put,
 * which keeps types unique, and lookups go through Find, whose nullptr both Get overloads turn
 * into an error. ApplyInstall needs an Injector among the entries, or its own Get throws.
 */
#include "core/injection/Context.h"

#include <algorithm>

#include "core/injection/Injector.h"
#include "core/injection/NotFoundError.h"
#include "core/injection/TypeName.h"

namespace Injection {

namespace {
// More than a context ever holds; a child copies only what its parent holds and a few more.
constexpr std::size_t kRootCapacity = 100;
constexpr std::size_t kChildSlack = 8;
}  // namespace

Context::Context() {
  _objectsMap.reserve(kRootCapacity);
  Install(*this);
}

Context::Context(Context* parent) {
  if (!parent) throw Game::Core::MissingObjectError("Context: a child context needs its parent");
  _objectsMap.reserve(parent->_objectsMap.size() + kChildSlack);
  // Copied entries share their owners, so the child also keeps the parent's shared objects alive.
  // With 12 entries copied, room for 20 is reserved.
  _objectsMap = parent->_objectsMap;
  // The copied Context entry still points to the parent until this replaces it.
  Install(*this);
}

void Context::Put(Entry entry) {
  for (Entry& held : _objectsMap) {
    if (held.type == entry.type) {
      // Assigning over the entry also drops the context's share in the earlier object.
      held = std::move(entry);
      return;
    }
  }
  _objectsMap.push_back(std::move(entry));
}

void Context::Remove(std::type_index type) {
  auto at = std::find_if(_objectsMap.begin(), _objectsMap.end(), [&](const Entry& held) { return held.type == type; });
  if (at != _objectsMap.end()) _objectsMap.erase(at);
}

const Context::Entry* Context::Find(std::type_index type) const {
  for (const Entry& held : _objectsMap) {
    if (held.type != type) continue;
    // Types are unique, so the search can end here. The dead entry stays in the list, which lets
    // FailLookup tell a destroyed object from one never installed.
    if (held.anchor && !held.anchor->target) return nullptr;
    return &held;
  }
  return nullptr;
}

const Context::Entry& Context::Get(std::type_index type) const {
  if (const Entry* entry = Find(type)) return *entry;
  FailLookup(type, {});
}

const Context::Entry& Context::Get(std::type_index type, std::type_index wantedBy) const {
  if (const Entry* entry = Find(type)) return *entry;
  FailLookup(type, " (wanted by a marked field of " + TypeName(wantedBy) + ")");
}

void Context::FailLookup(std::type_index type, const std::string& wantedBy) const {
  bool destroyed = std::any_of(_objectsMap.begin(), _objectsMap.end(), [&](const Entry& held) { return held.type == type; });
  throw NotFoundError((destroyed ? "Context: the " + TypeName(type) + " installed in the context was destroyed"
                                 : "Context: no object of type " + TypeName(type) + " is installed") +
                      wantedBy);
}

void Context::ApplyInstall() {
  Injector& injector = Get<Injector>();
  // By index and by copy: an injected object cannot change the context, but nothing here relies on it.
  for (std::size_t i = 0; i < _objectsMap.size(); ++i) {
    Entry entry = _objectsMap[i];
    // A destroyed component's object pointer dangles, so it must not reach the injector.
    if (entry.anchor && !entry.anchor->target) continue;
    injector.Inject(entry.type, entry.object);
  }
}

}  // namespace Injection
