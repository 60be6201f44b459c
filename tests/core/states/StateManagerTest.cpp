/*
 * Checks the life of states in a StateManager: making, injecting, initializing, announcing,
 * disposing and finally releasing them. The fixture installs the machine, a service and a journal
 * in one injection context, then injects the machine. States get the journal through injection and
 * write their phases to it, and the fixture adds a line for each CHANGE_STATE. Comparing the whole
 * journal therefore checks the order of the steps as well as their number.
 */
#include "core/states/StateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/injection/NotFoundError.h"
#include "platform/runner/HeadlessRunner.h"

namespace Game::Core {
namespace {

struct Trace {
  std::vector<std::string> lines;
};
// Empty, because only its address matters: tests compare pointers to see which instance was
// injected.
struct Service {};
// Not installed by the fixture, so a state that needs it cannot be injected until a test installs
// one.
struct Unavailable {};

class MachineState : public State {};
class Machine : public StateManager<MachineState> {};

// Records its phases; `name` tells instances apart.
class Idle : public MachineState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    // Both fields must be filled before Initialize, which uses _trace without a null check.
    inject.Private(&Idle::_trace).Private(&Idle::_service);
  }
  void Initialize() override { _trace->lines.push_back("init " + name); }
  void Dispose() override { _trace->lines.push_back("dispose " + name); }
  Service* service() const { return _service; }
  std::string name = "Idle";

 private:
  // Neither pointer owns its object; the fixture's shared pointers keep the injected objects
  // alive.
  Trace* _trace = nullptr;
  Service* _service = nullptr;
};

// Switches on to Idle from inside its own Initialize.
class Chain : public MachineState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&Chain::_trace).Private(&Chain::_machine);
  }
  // The inner switch runs while the outer one is still inside this call, so Chain is disposed
  // before its own Initialize returns.
  void Initialize() override {
    _trace->lines.push_back("init Chain");
    _machine->SwitchToState<Idle>();
  }
  void Dispose() override { _trace->lines.push_back("dispose Chain"); }

 private:
  Trace* _trace = nullptr;
  Machine* _machine = nullptr;
};

class NeedsUnavailable : public MachineState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&NeedsUnavailable::_unavailable);
  }
  // Counting in the constructor shows whether a later switch made a new instance or took the kept
  // one.
  NeedsUnavailable() { ++made; }
  void Initialize() override {}
  void Dispose() override {}
  // Static, so it carries over between tests; compare it with a value read beforehand, not with a
  // fixed number.
  static inline int made = 0;

 private:
  Unavailable* _unavailable = nullptr;
};

class StateManagerTest : public ::testing::Test {
 protected:
  StateManagerTest() {
    // The machine and the injector are installed too, since Chain and Ticking ask for the machine
    // by injection. Injecting the machine comes next, as a machine without it refuses to switch.
    context.Install(injector, machine, trace, service);
    injector->Inject(machine);
    machine->CHANGE_STATE += HandlerOf<MachineState*>::Of<&StateManagerTest::OnChange>(this);
  }
  void OnChange(MachineState* state) {
    // The cast gives null for a state that is not an Idle, and the journal then says "other".
    auto* idle = dynamic_cast<Idle*>(state);
    trace->lines.push_back("change " + (idle ? idle->name : std::string("other")));
  }
  std::vector<std::string>& lines() { return trace->lines; }

  Platform::HeadlessRunner runner;
  Injection::Context context;
  // Built from the context, which is declared above it and so exists already.
  std::shared_ptr<Injection::Injector> injector = std::make_shared<Injection::Injector>(context);
  std::shared_ptr<Machine> machine = std::make_shared<Machine>();
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();
  std::shared_ptr<Service> service = std::make_shared<Service>();
};

TEST_F(StateManagerTest, AStateThatSwitchesInItsInitializeIsDisposedOnceAndNeverAnnounced) {
  machine->SwitchToState<Chain>();
  EXPECT_NE(dynamic_cast<Idle*>(machine->Current()), nullptr);
  // The inner switch finishes first and announces Idle. The outer one then announces too, and by
  // that time the current state is Idle, hence the same line twice.
  EXPECT_EQ(lines(), (std::vector<std::string>{"init Chain", "dispose Chain", "init Idle", "change Idle", "change Idle"}));
}

TEST_F(StateManagerTest, SwitchingByTypeReusesOneInstanceAndInjectsItEachTime) {
  machine->SwitchToState<Idle>();
  auto* first = static_cast<Idle*>(machine->Current());
  EXPECT_EQ(first->service(), service.get());

  auto replacement = std::make_shared<Service>();
  // Takes the place of the first Service, so a state that kept its old pointer would fail the
  // check below.
  context.Install(replacement);
  machine->SwitchToState<Idle>();
  EXPECT_EQ(machine->Current(), first);
  EXPECT_EQ(first->service(), replacement.get());
  // Switching to the type already current is a full switch: the same instance is disposed and
  // initialized again.
  EXPECT_EQ(lines(), (std::vector<std::string>{"init Idle", "change Idle", "dispose Idle", "init Idle", "change Idle"}));
}

TEST_F(StateManagerTest, APassedInstanceLeavesTheCachedOneAlone) {
  machine->SwitchToState<Idle>();
  MachineState* cached = machine->Current();
  auto passed = std::make_shared<Idle>();
  passed->name = "Passed";
  // A passed instance is injected like a cached one but does not replace it, so the next switch by
  // type returns to the first Idle.
  machine->SwitchToState(passed);
  EXPECT_EQ(machine->Current(), passed.get());
  EXPECT_EQ(passed->service(), service.get());
  machine->SwitchToState<Idle>();
  EXPECT_EQ(machine->Current(), cached);
}

TEST_F(StateManagerTest, DisposeEndsTheCurrentStateOnce) {
  // With no current state there is nothing to dispose, and the journal stays empty.
  machine->Dispose();
  EXPECT_TRUE(lines().empty());
  machine->SwitchToState<Idle>();
  machine->Dispose();
  EXPECT_EQ(machine->Current(), nullptr);
  // The machine can be used again after Dispose. The journal would show a second "dispose Idle"
  // here if the ended state were still held.
  machine->SwitchToState<Idle>();
  EXPECT_EQ(lines(), (std::vector<std::string>{"init Idle", "change Idle", "dispose Idle", "init Idle", "change Idle"}));
}

TEST_F(StateManagerTest, FailedSwitchesLeaveTheCurrentStateAsItWas) {
  Machine uninjected;
  EXPECT_THROW(uninjected.SwitchToState<Idle>(), MissingObjectError);
  EXPECT_EQ(uninjected.Current(), nullptr);
  EXPECT_THROW(machine->SwitchToState(std::shared_ptr<Idle>()), MissingObjectError);

  machine->SwitchToState<Idle>();
  MachineState* idle = machine->Current();
  int madeBefore = NeedsUnavailable::made;
  // The injection fails before the current Idle is touched. The one "dispose Idle" in the journal
  // comes from the successful switch further down.
  EXPECT_THROW(machine->SwitchToState<NeedsUnavailable>(), Injection::NotFoundError);
  EXPECT_EQ(machine->Current(), idle);

  // The instance made for the failed switch was kept.
  context.Install(std::make_shared<Unavailable>());
  machine->SwitchToState<NeedsUnavailable>();
  EXPECT_EQ(NeedsUnavailable::made, madeBefore + 1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"init Idle", "change Idle", "dispose Idle", "change other"}));
}

// A passed state that leaves for a new one of its kind from inside its own TICK handler and
// then still uses its own fields, as states do when they switch from a timer event.
class Ticking : public MachineState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&Ticking::_timer).Private(&Ticking::_machine);
  }
  void Initialize() override { _timer->TICK += Handler::Of<&Ticking::TimerOnTICK>(this); }
  void Dispose() override { _timer->TICK -= Handler::Of<&Ticking::TimerOnTICK>(this); }
  void TimerOnTICK() {
    ++ticks;
    // This switch disposes the running state. The increment after it still writes to the object,
    // so the machine must not release it yet.
    if (ticks == 1) _machine->SwitchToState(std::make_shared<Ticking>());
    ++ticks;
  }
  int ticks = 0;

 private:
  Timer* _timer = nullptr;
  Machine* _machine = nullptr;
};

TEST_F(StateManagerTest, AStateLeftFromItsOwnHandlerLivesUntilTheFrameEnds) {
  auto timer = std::make_shared<Timer>();
  context.Install(timer);
  auto first = std::make_shared<Ticking>();
  std::weak_ptr<Ticking> watched = first;
  // Moved in, so the test keeps only the weak pointer and cannot prolong the state's life itself.
  machine->SwitchToState(std::move(first));

  timer->Tick();
  ASSERT_FALSE(watched.expired());
  // One increment before the switch and one after it.
  EXPECT_EQ(watched.lock()->ticks, 2);
  auto* second = static_cast<Ticking*>(machine->Current());
  // Subscribed during the raise, so first called by the next one.
  EXPECT_EQ(second->ticks, 0);

  // The end of the frame drops the last reference to the state that was left.
  runner.Step();
  EXPECT_TRUE(watched.expired());
  // The second state counts to 1, switches to a third and counts to 2. It can still be read
  // because no frame has ended since.
  timer->Tick();
  EXPECT_EQ(second->ticks, 2);
}

}  // namespace
}  // namespace Game::Core
