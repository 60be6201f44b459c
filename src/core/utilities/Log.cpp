/*
 * Logs an exception as its type name and message; typeid sees the dynamic type.
 */
#include "core/utilities/Log.h"

#include <string>

#include "core/injection/TypeName.h"
#include "platform/base/Log.h"

namespace Game {

void Log::Exception(const std::exception& exception) {
  Platform::Log::Error(Injection::TypeName(typeid(exception)) + ": " + exception.what());
}

}  // namespace Game
