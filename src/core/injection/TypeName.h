#pragma once

#include <string>
#include <typeindex>

namespace Injection {

// The readable name of a type ("Game::GameView"), for wiring errors.
std::string TypeName(std::type_index type);

}  // namespace Injection
