/*
 * Takes one mediator through Mediate and Unmediate and checks, by counters on the view, that timer
 * ticks reach it only in between.
 */
#include "core/ui/Mediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Timer.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace Game::Core::UI {
namespace {

class CounterView : public Platform::Component {
 public:
  int shown = 0;
  int ticks = 0;
};

class CounterMediator : public Mediator<CounterView> {
 public:
  explicit CounterMediator(Timer& timer) : _timer(timer) {}
  bool attached() const { return static_cast<bool>(_view); }

 protected:
  // Uses _view at once, so Mediate has to set it before calling Show.
  void Show() override {
    ++_view->shown;
    _timer.TICK += Handler::Of<&CounterMediator::TimerOnTICK>(this);
  }
  // Without this, a later tick would call TimerOnTICK with no view attached.
  void Hide() override { _timer.TICK -= Handler::Of<&CounterMediator::TimerOnTICK>(this); }

 private:
  void TimerOnTICK() { ++_view->ticks; }
  // Held by reference, so the timer must outlive the mediator; the test declares it first.
  Timer& _timer;
};

TEST(MediatorTest, ShowSeesTheViewAndHideLeavesNothingSubscribed) {
  Platform::HeadlessRunner runner;
  runner.engine().SetActiveScene(runner.engine().CreateEmptyScene("test"));
  auto& view = Platform::CreateSceneObject("view").AddComponent<CounterView>();
  Timer timer;
  std::vector<std::unique_ptr<Mediator<>>> mediators;
  auto& mediator = static_cast<CounterMediator&>(*mediators.emplace_back(std::make_unique<CounterMediator>(timer)));

  mediator.Mediate(view);
  EXPECT_EQ(view.shown, 1);
  timer.Tick();
  EXPECT_EQ(view.ticks, 1);

  // Called through the base type, as an owner of mixed mediators would do.
  for (auto& each : mediators) each->Unmediate();
  EXPECT_FALSE(mediator.attached());
  timer.Tick();
  EXPECT_EQ(view.ticks, 1);
}

}  // namespace
}  // namespace Game::Core::UI
