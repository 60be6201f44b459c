#include "flow/GameExtension.h"

#include <memory>

#include "cash/CashController.h"
#include "cash/CashView.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/pool/ComponentPoolFactory.h"
#include "flow/states/GameStateManager.h"
#include "platform/base/Assert.h"
#include "units/GameManager.h"

namespace Game {

namespace {

// The controllers the game manager makes, for the game as it is played.
class GameUnitFactory : public IUnitFactory {
 public:
  MadeCash MakeCash(UI::Pool::ComponentPoolFactory& pool, Platform::Vector2 position, Injection::Context& context,
                    Injection::Injector& injector) override {
    Cash::CashView* view = pool.Get<Cash::CashView>();
    QC_ASSERT(view != nullptr, "GameManager::CreateCash: the cash pool's template has no CashView");
    auto cash = std::make_shared<Cash::CashController>(*view, position, context);
    injector.Inject(cash);
    return {cash, cash.get()};
  }
};

}  // namespace

void GameExtension::Extend(Injection::Context& context) {
  auto gameManager = std::make_shared<GameManager>(std::make_unique<GameUnitFactory>());
  auto gameStateManager = std::make_shared<States::GameStateManager>();
  auto injector = std::make_shared<Injection::Injector>(context);
  context.Install(gameManager, gameStateManager, injector);
}

}  // namespace Game
