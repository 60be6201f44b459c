#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game {

// The scene component types of the cash pieces: CashView.
void RegisterCashComponents(Platform::ComponentRegistry& registry);

}  // namespace Game
