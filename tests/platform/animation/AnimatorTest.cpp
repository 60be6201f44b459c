/*
 * Drives animators built from small JSON controllers and checks which states they enter, in what
 * order and at what time. The fixture registers the recording behaviours by name before a
 * controller is parsed, since the JSON names them by type. While an update runs, each entry into a
 * state calls its behaviours, which append to the fixture's list through a file-wide pointer. Most
 * tests call Update() themselves for exact times; the later ones also step the engine to cover
 * frame order and destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/AnimationComponents.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

// Behaviours are created from the JSON by type name, so a test has no constructor through which to
// hand them its list. The pointer is set while a fixture lives and is null otherwise, which is why
// it is tested before each write.
std::vector<std::string>* gEntries = nullptr;

// Writes "State@layer" for each entry it hears.
class Recorder : public StateBehaviour {
 public:
  std::string tag;
  // Binds the "tag" key of the JSON to the field. Two recorders on one state can then be told
  // apart: tag "a" on Shoot gives "Shoot@0:a", and no tag gives just "Shoot@0".
  static void Fields(StateBehaviourFieldList<Recorder>& f) { f("tag", &Recorder::tag); }
  void OnStateEnter(Animator&, const AnimatorStateInfo& state, int layer) override {
    if (gEntries) gEntries->push_back(state.name() + "@" + std::to_string(layer) + (tag.empty() ? "" : ":" + tag));
  }
};

// Holds its state the way a behaviour node does: playback stops on entry, and the test releases it.
class Hold final : public Recorder {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override {
    Recorder::OnStateEnter(animator, state, layer);
    // The speed changes while an update is still running, so the rest of that update's time must
    // be dropped too, not just that of later updates.
    animator.SetSpeed(0);
  }
};

// Asks its own animator for another state and an immediate update from inside the entry call.
class Redirect final : public Recorder {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override {
    Recorder::OnStateEnter(animator, state, layer);
    // The entry is recorded before this request, so the list shows Turn even though Idle is asked
    // for at once.
    animator.Play("Idle");
    animator.Update(0);
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // The initialiser uses runner, so runner has to stay declared above animation: members are built
  // in declaration order, whatever order is written here.
  AnimatorTest() : animation(runner.engine().AddSubsystem<AnimationSystem>()) {
    animation.behaviours().Register<Recorder>("Recorder");
    animation.behaviours().Register<Hold>("Hold");
    animation.behaviours().Register<Redirect>("Redirect");
    RegisterAnimationComponents(runner.engine().registry());
    gEntries = &entries;
    scene = &runner.engine().CreateEmptyScene("Test");
  }
  // The body of a destructor runs before the members go, and entries goes before runner. Clearing
  // the pointer here keeps a behaviour that is still alive during the engine's teardown from
  // writing to a destroyed list.
  ~AnimatorTest() override { gEntries = nullptr; }

  Animator& Make(const std::string& text) {
    std::string error;
    auto controller = AnimatorController::Parse("animation/test.json", text, animation.behaviours(), error);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method must return a
    // reference. After a parse error the test therefore runs on, with the parser's message already
    // reported.
    EXPECT_NE(controller, nullptr) << error;
    SceneObject& object = scene->CreateObject("Unit");
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(controller);
    return animator;
  }

  HeadlessRunner runner;
  AnimationSystem& animation;
  Scene* scene = nullptr;
  std::vector<std::string> entries;
};

// Start and Wait hold, while Aim and Shoot only record. No state gives a length, which makes it 1
// second, and each leaves at exitTime 1, its end. The two tagged recorders on Shoot check that
// behaviours of one state are called in the order listed.
const char* kNodeChain = R"({ "layers": [ { "name": "Graph",
  "states": [ { "name": "Start", "behaviours": [ { "type": "Hold" } ] },
              { "name": "Aim", "behaviours": [ { "type": "Recorder" } ] },
              { "name": "Shoot", "behaviours": [ { "type": "Recorder", "tag": "a" }, { "type": "Recorder", "tag": "b" } ] },
              { "name": "Wait", "behaviours": [ { "type": "Hold" } ] } ],
  "transitions": [ { "from": "Start", "to": "Aim", "exitTime": 1 }, { "from": "Aim", "to": "Shoot", "exitTime": 1 },
                   { "from": "Shoot", "to": "Wait", "exitTime": 1 }, { "from": "Wait", "to": "Start", "exitTime": 1 } ] } ] })";

TEST_F(AnimatorTest, AtSpeedTenThousandOneUpdatePassesThroughSeveralStatesReportingEachEntryInOrder) {
  Animator& animator = Make(kNodeChain);
  // Start has to be entered before the speed is raised below. Its Hold sets the speed to 0 on
  // entry and would otherwise undo the 10000.
  animator.Update(0);
  EXPECT_EQ(entries, std::vector<std::string>{"Start@0"}) << "the default state is entered on the first update";
  for (int i = 0; i < 10; ++i) animator.Update(1.0f);
  EXPECT_EQ(entries.size(), 1u) << "a held state stays while the speed is 0";

  animator.SetSpeed(10000);
  entries.clear();
  // One frame at this speed is 10000 / 60, about 167 seconds of playback. Leaving Start, Aim and
  // Shoot takes at most 3 of them; Wait then sets the speed to 0 and the rest is discarded, so its
  // normalized time is still 0.
  animator.Update(1.0f / 60);
  EXPECT_EQ(entries, (std::vector<std::string>{"Aim@0", "Shoot@0:a", "Shoot@0:b", "Wait@0"}));
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Wait"));
  EXPECT_EQ(animator.speed(), 0.0f) << "the next holding state stopped playback again mid-update";
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, ALoopOfExitTimeTransitionsStopsAtTheCapOfEntriesPerUpdate) {
  // Captures the log from before the first update, so that a warning from either of the two
  // updates is counted.
  LogCapture log;
  Animator& animator = Make(R"({ "layers": [ { "name": "Loop",
    "states": [ { "name": "A", "behaviours": [ { "type": "Recorder" } ] }, { "name": "B", "behaviours": [ { "type": "Recorder" } ] } ],
    "transitions": [ { "from": "A", "to": "B", "exitTime": 1 }, { "from": "B", "to": "A", "exitTime": 1 } ] } ] })");
  // A million seconds of playback against states of 1 second: without a cap the update would go
  // round A and B about a million times. The entry into the default state counts towards the cap
  // as well, since the list holds exactly that many with A first.
  animator.SetSpeed(1e6f);
  animator.Update(1.0f);
  EXPECT_EQ(entries.size(), static_cast<std::size_t>(Animator::kMaxEntriesPerUpdate));
  EXPECT_EQ(entries[0], "A@0");
  EXPECT_EQ(entries[1], "B@0");
  entries.clear();
  animator.Update(1.0f);
  EXPECT_EQ(entries.size(), static_cast<std::size_t>(Animator::kMaxEntriesPerUpdate)) << "each update gets its own cap";
  int warnings = 0;
  // Adds 1 for each matching line, as a bool converts to 0 or 1. The 32 is spelled out here while
  // the sizes above use the constant, so a change of the cap has to be made in this text too.
  for (const auto& line : log.Lines()) warnings += line.level == LogLevel::Warning && line.message.find("entered 32 states") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "warned once, not every frame";
}

// Both layers react to "attack", Base only from Idle and Upper from any state, so the tests can
// see which layer gets the trigger. The order of Idle's transitions matters: when attack and speed
// both hold, the one listed first, to Attack, is taken. Idle and Died exist on both layers, which
// lets Play() be tested with and without a layer number.
const char* kUnit = R"({
  "parameters": [ { "name": "attack", "type": "trigger" }, { "name": "prepare", "type": "bool" },
                  { "name": "speed", "type": "float" } ],
  "layers": [
    { "name": "Base",
      "states": [ { "name": "Idle", "loop": true, "behaviours": [ { "type": "Recorder" } ] },
                  { "name": "Walk", "loop": true, "behaviours": [ { "type": "Recorder" } ] },
                  { "name": "Attack", "length": 0.5, "behaviours": [ { "type": "Recorder" } ] },
                  { "name": "Died", "behaviours": [ { "type": "Recorder" } ] } ],
      "transitions": [ { "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "attack" } ] },
                       { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "speed", "greater": 0.1 } ] },
                       { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "speed", "less": 0.1 } ] },
                       { "from": "Attack", "to": "Idle", "exitTime": 1 } ] },
    { "name": "Upper",
      "states": [ { "name": "Idle", "behaviours": [ { "type": "Recorder" } ] },
                  { "name": "Ready", "behaviours": [ { "type": "Recorder" } ] },
                  { "name": "Died", "behaviours": [ { "type": "Recorder" } ] },
                  { "name": "Aim", "behaviours": [ { "type": "Recorder" } ] } ],
      "transitions": [ { "from": "Idle", "to": "Ready", "conditions": [ { "parameter": "prepare" } ] },
                       { "from": "Ready", "to": "Idle", "conditions": [ { "parameter": "prepare", "is": false } ] },
                       { "from": "AnyState", "to": "Died", "conditions": [ { "parameter": "attack" } ] } ] } ] })";

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndStaysSetUntilATransitionUsesIt) {
  Animator& animator = Make(kUnit);
  // Enters the default states of both layers, so that clearing the list leaves only what the
  // trigger causes.
  animator.Update(0);
  entries.clear();
  animator.SetTrigger("attack");
  animator.Update(0);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Attack"));
  // The any-state transition of the upper layer tests the same trigger in the same update: the
  // base layer used it up first.
  EXPECT_EQ(entries, std::vector<std::string>{"Attack@0"});
  animator.Update(0.25f);
  EXPECT_EQ(entries.size(), 1u) << "the used trigger does not re-enter Attack";
  // Attack is 0.5 seconds long and 0.25 + 0.3 = 0.55 have now been played, so its exit time of 1
  // has been passed.
  animator.Update(0.3f);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle")) << "Attack leaves at its exit time";

  // Died has no transitions on the base layer, so that layer cannot use the trigger and it is
  // still set when the upper layer is evaluated.
  animator.Play("Died", 0);
  animator.Update(0);
  animator.SetTrigger("attack");
  animator.Update(0);
  EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Died")) << "the upper layer's any-state transition used it";
  // Walk goes back to Idle when speed is below 0.1, and from Idle the base layer would take the
  // trigger. A speed of 0.5 keeps it in Walk.
  animator.SetFloat("speed", 0.5f);
  animator.Play("Walk", 0);
  animator.SetTrigger("attack");
  animator.Update(1);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Walk"));
  EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Died")) << "an any-state transition never re-enters its own target";
  animator.Play("Idle", 0);
  // Idle is entered and left within this one update of no length: a transition without an exit
  // time is tested as soon as its state is entered.
  animator.Update(0);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Attack")) << "the trigger waited, set, for a transition to use it";
}

TEST_F(AnimatorTest, BoolAndFloatConditionsChooseTheTransition) {
  Animator& animator = Make(kUnit);
  struct Step {
    const char* parameter;
    float value;
    const char* base;
    const char* upper;
  };
  // The rows build on each other, as neither the states nor the parameters are reset between them.
  // At speed 0.1 the answer is Idle when coming from Idle and Walk when coming from Walk. The
  // first row also needs the limit compared as a float: 0.1f is slightly more than the double 0.1,
  // which would count as greater.
  const Step steps[] = {
      {"speed", 0.1f, "Idle", "Idle"},    // greater is strict
      {"speed", 0.5f, "Walk", "Idle"},
      {"prepare", 1, "Walk", "Ready"},
      {"speed", 0.1f, "Walk", "Ready"},   // less is strict
      {"speed", 0.0f, "Idle", "Ready"},
      {"prepare", 0, "Idle", "Idle"},
  };
  for (const Step& step : steps) {
    if (std::string(step.parameter) == "speed")
      animator.SetFloat(step.parameter, step.value);
    else
      animator.SetBool(step.parameter, step.value != 0);
    animator.Update(0.1f);
    EXPECT_EQ(animator.GetCurrentStateInfo(0).name(), step.base) << step.parameter << " = " << step.value;
    EXPECT_EQ(animator.GetCurrentStateInfo(1).name(), step.upper) << step.parameter << " = " << step.value;
  }
  EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 0.0f);
  EXPECT_FALSE(animator.GetBool("prepare"));
}

TEST_F(AnimatorTest, PlayFindsTheLayerTakesEffectAtTheNextUpdateAndKeepsAPlayingState) {
  LogCapture log;
  Animator& animator = Make(kUnit);
  EXPECT_EQ(animator.layerCount(), 2);
  EXPECT_TRUE(animator.HasState(1, "Ready"));
  EXPECT_FALSE(animator.HasState(1, "Walk"));
  EXPECT_FALSE(animator.HasState(2, "Idle"));

  // Requested before the first update, so it takes the place of the default state: the list below
  // has no "Idle@0", while the other layer starts normally.
  EXPECT_TRUE(animator.Play("Died"));
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).name().empty()) << "nothing happens before the update";
  animator.Update(0);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Died")) << "layer -1 is the first layer holding the state";
  EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Idle"));
  EXPECT_EQ(entries, (std::vector<std::string>{"Died@0", "Idle@1"}));

  EXPECT_TRUE(animator.Play("Aim"));
  animator.Update(0);
  EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Aim")) << "found on layer 1 when layer 0 lacks it";

  // Died is 1 second long by default and has only had updates of 0 so far, so this brings it to a
  // normalized time of 0.4. That is the value which must survive the next Play().
  animator.Update(0.4f);
  entries.clear();
  animator.Play("Died", 0);
  animator.Update(0);
  EXPECT_TRUE(entries.empty()) << "playing the state that plays goes on with it";
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime(), 0.4f);
  // The third argument is the normalized start time. Giving it, even as 0, is what tells a restart
  // from a request to go on.
  animator.Play("Died", 0, 0.0f);
  animator.Update(0);
  EXPECT_EQ(entries, std::vector<std::string>{"Died@0"}) << "an explicit start time restarts it";

  EXPECT_FALSE(animator.Play("Run"));
  // Walk exists on layer 0, but naming a layer limits the search to that one.
  EXPECT_FALSE(animator.Play("Walk", 1));
  bool named = false;
  for (const auto& line : log.Lines()) named = named || line.message.find("layer 1 has no state \"Walk\"") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(AnimatorTest, LoopingExitTimesBelowOneComeRoundOncePerLoop) {
  // With a length of 2 seconds, exit time 0.5 comes at 1 second, then at 3, 5 and so on. The
  // condition is looked at when playback crosses one of these points.
  Animator& animator = Make(R"({ "parameters": [ { "name": "go", "type": "bool" } ], "layers": [ { "name": "Base",
    "states": [ { "name": "Loop", "loop": true, "length": 2 }, { "name": "Next" } ],
    "transitions": [ { "from": "Loop", "to": "Next", "exitTime": 0.5, "conditions": [ { "parameter": "go" } ] } ] } ] })");
  animator.Update(0.9f);
  animator.SetBool("go", true);
  // Goes from 0.9 to 1.1 seconds, across the point at 1.
  animator.Update(0.2f);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Next")) << "crossed 0.5 with the condition true";

  animator.Play("Loop", 0, 0.0f);
  animator.SetBool("go", false);
  animator.Update(1.2f);  // past 0.5 with the condition false
  animator.SetBool("go", true);
  // Now at 1.7 seconds, or 0.85 of the loop. The point at 1 second went by while the condition was
  // false, and the next is at 3.
  animator.Update(0.5f);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Loop")) << "the exit time passed; it waits for the next loop";
  // Goes from 1.7 to 3.1 seconds, across the point at 3.
  animator.Update(1.4f);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Next"));
  // Crossed at 1.5 loops, 0.1 s before the end of the update: Next plays on for that 0.1 s.
  EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime(), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, AnUpdateRequestedFromInsideAnEntryIsAppliedByTheNextUpdate) {
  Animator& animator = Make(R"({ "layers": [ { "name": "Base",
    "states": [ { "name": "Idle", "behaviours": [ { "type": "Recorder" } ] },
                { "name": "Turn", "behaviours": [ { "type": "Redirect" } ] } ] } ] })");
  animator.Update(0);
  animator.Play("Turn");
  // Entering Turn makes Redirect call Play() and Update() while this update is running. The inner
  // call must not enter Idle, or the check for Turn below would fail.
  animator.Update(0);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Turn"));
  animator.Update(0);
  EXPECT_EQ(entries, (std::vector<std::string>{"Idle@0", "Turn@0", "Idle@0"}));
}

TEST_F(AnimatorTest, TheEngineAdvancesAnimatorsAfterFrameHooksAndBeforeLateOnes) {
  class Driver final : public Behaviour {
   public:
    Animator* animator = nullptr;
    std::string seenInFrame, seenInLate;
    void OnFrame() override {
      seenInFrame = animator->GetCurrentStateInfo(0).name();
      // Frame 3 is the single Step() after the first two frames. The trigger is set in the frame
      // hook, so OnLateFrame() sees Attack in the same frame only if the animator is advanced
      // between the two hooks.
      if (Time::frameCount() == 3) animator->SetTrigger("attack");
    }
    void OnLateFrame() override { seenInLate = animator->GetCurrentStateInfo(0).name(); }
  };
  Animator& animator = Make(kUnit);
  auto& driver = animator.sceneObject().AddComponent<Driver>();
  driver.animator = &animator;
  // Two frames are needed: in the first frame hook the animator has not been updated yet and its
  // state has no name, in the second it has entered Idle.
  runner.StepFrames(2);
  EXPECT_EQ(driver.seenInFrame, "Idle");
  runner.Step();
  EXPECT_EQ(driver.seenInFrame, "Idle");
  EXPECT_EQ(driver.seenInLate, "Attack");

  animator.SetEnabled(false);
  // Attack lasts 0.5 seconds, so a full second would have taken an animator that still ran back to
  // Idle.
  runner.StepSeconds(1);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Attack")) << "a switched-off animator stands still";
  animator.SetEnabled(true);
  runner.StepSeconds(1);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehavioursWhichGoWithIt) {
  Animator& original = Make(kNodeChain);
  // The copy shares the parsed controller, but its behaviours must be its own objects, since they
  // carry state for one animator.
  SceneObject& copy = Instantiate(original.sceneObject());
  auto* cloned = copy.GetComponent<Animator>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->controller(), original.controller());
  // A Ref turns false once its object is gone, so it can be tested after the destruction where a
  // raw pointer could not.
  Ref<Hold> mine(original.GetBehaviour<Hold>());
  Ref<Hold> theirs(cloned->GetBehaviour<Hold>());
  ASSERT_TRUE(mine);
  ASSERT_TRUE(theirs);
  EXPECT_NE(mine.Get(), theirs.Get());

  // Both must enter Start before the original is sped up, because Hold sets the speed to 0 on
  // entry.
  original.Update(0);
  cloned->Update(0);
  original.SetSpeed(10000);
  original.Update(1);
  EXPECT_TRUE(original.GetCurrentStateInfo(0).IsName("Wait"));
  EXPECT_TRUE(cloned->GetCurrentStateInfo(0).IsName("Start")) << "the copy runs on its own";

  Destroy(copy);
  // The references are checked after a full frame, so the test does not ask Destroy() to act at
  // once.
  runner.Step();
  EXPECT_FALSE(theirs) << "a behaviour goes with its animator";
  EXPECT_TRUE(mine);
}

}  // namespace
