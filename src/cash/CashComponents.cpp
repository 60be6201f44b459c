/*
 * Makes CashView available to the component registry under the string "CashView".
 */
#include "cash/CashComponents.h"

#include "cash/CashView.h"
#include "core/RegisterComponent.h"

namespace Game {

void RegisterCashComponents(Platform::ComponentRegistry& registry) {
  Core::RegisterComponent<Cash::CashView>(registry, "CashView");
}

}  // namespace Game
