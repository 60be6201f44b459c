/*
 * Fills an object known only by its run-time type: the type table yields the marked fields, and
 * each is looked up in the context and assigned. The typed overload in the header ends in the same
 * Fill.
 */
#include "core/injection/Injector.h"

#include <stdexcept>

#include "core/injection/TypeName.h"

namespace Injection {

void Injector::Inject(std::type_index concreteType, void* object) {
  if (!object) return;
  // The table stores a function rather than a list; the list is built on that function's first
  // call.
  Detail::FieldsFunction fields = Detail::FindType(concreteType);
  if (!fields)
    throw std::logic_error("Injector: the marked fields of " + TypeName(concreteType) +
                           " are unknown, since it reached the injector through a base type; declare the type "
                           "once with Injection::Register<" +
                           TypeName(concreteType) + ">() (Game::Core::RegisterComponent for scene components)");
  Fill(fields(), concreteType, object);
}

void Injector::Fill(const std::vector<Field>& fields, std::type_index concreteType, void* object) {
  for (const Field& field : fields) {
    const Context::Entry& entry = _context->Get(field.type, concreteType);
    field.assign(object, entry.object, entry.owner);
  }
}

}  // namespace Injection
