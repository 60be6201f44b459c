/*
 * Covers animation controllers from JSON text to use in a scene. Small texts are parsed against a
 * registry with one state behaviour, to check both what a good file yields and the message a
 * faulty one gets. The later tests go through the animation system: the game's own controller
 * files must offer the states and parameters asked of them, and a scene must refuse a broken
 * controller but share a good one between objects.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/animation/AnimationComponents.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/content/SceneLoader.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "support/TempAssets.h"

using namespace Platform;

namespace {

// A behaviour with a number and a vector, enough to test reading fields of two types. The names
// given in Fields are the ones a file must use, and their order is the order in which the
// unknown-field message lists them.
class WaitNode final : public StateBehaviour {
 public:
  float _time = 0;
  Vector3 _position;
  static void Fields(StateBehaviourFieldList<WaitNode>& f) { f("_time", &WaitNode::_time)("_position", &WaitNode::_position); }
};

// The name registered here is what a behaviour's "type" must match, and it appears in the expected
// message for an unknown type.
StateBehaviourRegistry Registry() {
  StateBehaviourRegistry registry;
  registry.Register<WaitNode>("WaitNode");
  return registry;
}

// Expects the text to be refused and returns the message. A text that is accepted fails the test
// here, with the text shown, and gives whatever message was left.
std::string ParseError(const std::string& text) {
  std::string error;
  const auto controller = AnimatorController::Parse("animation/test.json", text, Registry(), error);
  EXPECT_EQ(controller, nullptr) << text;
  return error;
}

TEST(AnimatorControllerTest, ReadsParametersLayersStatesTransitionsAndBehaviourFields) {
  std::string error;
  // The registry passed in is a temporary that is gone once parsing ends, yet the behaviour's
  // prototype is read further down, so the controller must not need the registry afterwards.
  const auto controller = AnimatorController::Parse("animation/test.json", R"({
    "parameters": [ { "name": "speed", "type": "float", "default": 0.5 }, { "name": "prepare", "type": "bool", "default": true },
                    { "name": "attack", "type": "trigger" } ],
    "layers": [
      { "name": "Base", "defaultState": "Walk",
        "states": [ { "name": "Idle", "length": 2, "loop": true, "motion": "idle" },
                    { "name": "Walk", "speed": 1.5, "motion": { "type": "walk", "blend": "speed" },
                      "behaviours": [ { "type": "WaitNode", "_time": 2.5, "_position": [1, 2, 3] } ] } ],
        "transitions": [ { "from": "Walk", "to": "Idle", "exitTime": 0.75,
                           "conditions": [ { "parameter": "speed", "less": 0.1 }, { "parameter": "prepare", "is": false } ] },
                         { "from": "AnyState", "to": "Idle", "conditions": [ { "parameter": "attack" } ] } ] },
      { "name": "Arms", "bones": ["ArmL"], "states": [ { "name": "Ready", "motion": "ready" } ] } ] })",
                                                     Registry(), error);
  ASSERT_NE(controller, nullptr) << error;
  ASSERT_EQ(controller->parameters().size(), 3u);
  // Defaults are held as floats for the parameter types read here, so a bool's true becomes 1.
  EXPECT_EQ(controller->parameters()[1].defaultValue, 1.0f);
  ASSERT_EQ(controller->layers().size(), 2u);
  const auto& base = controller->layers()[0];
  // The file names "Walk" as the default and the controller holds its index. Without that name the
  // first state, "Idle", would be the likely wrong answer.
  EXPECT_EQ(base.defaultState, 1);
  EXPECT_EQ(base.states[0].length, 2.0f);
  EXPECT_TRUE(base.states[0].loop);
  EXPECT_EQ(base.states[1].speed, 1.5f);
  // Transitions are listed per layer in the file but stored with the state they leave, here
  // "Walk". One from "AnyState" goes to a list of the layer's own instead, checked below.
  const auto& walkToIdle = base.states[1].transitions.at(0);
  EXPECT_TRUE(walkToIdle.hasExitTime);
  EXPECT_EQ(walkToIdle.exitTime, 0.75f);
  ASSERT_EQ(walkToIdle.conditions.size(), 2u);
  // For a bool parameter, "is": false is turned into the mode IfNot.
  EXPECT_EQ(walkToIdle.conditions[1].mode, AnimatorController::ConditionMode::IfNot);
  ASSERT_EQ(base.anyState.size(), 1u);
  // The cast relies on the file's "type" being "WaitNode", the one type registered. at() throws if
  // the behaviour was not read, where plain indexing would be undefined.
  const auto& node = static_cast<const WaitNode&>(*base.states[1].behaviours.at(0).prototype);
  EXPECT_EQ(node._time, 2.5f);
  EXPECT_EQ(node._position, Vector3(1, 2, 3));
  const auto& bones = controller->bones();
  // Gives the bone's index, or the size of the list if the bone is missing, which the assertion
  // below catches before the index is used as a shift.
  const auto armL = std::find(bones.begin(), bones.end(), "ArmL") - bones.begin();
  ASSERT_LT(static_cast<std::size_t>(armL), bones.size());
  // The mask has one bit for each bone, in the order of bones(): at index 3, "ArmL" would give 1
  // << 3 = 8 and nothing else.
  EXPECT_EQ(controller->layers()[1].boneMask, uint64_t{1} << armL) << "a layer's bones limit what it poses";
}

TEST(AnimatorControllerTest, RefusesFaultsNamingTheFileThePlaceAndWhatWasExpected) {
  // Two plain states shared by the cases whose fault lies in a transition or a parameter, so that
  // the states give no cause for refusal.
  const std::string states = R"("states": [ { "name": "Idle" }, { "name": "Walk" } ])";
  struct Case {
    std::string text;
    std::string error;
  };
  // Places in the messages are paths with indices from 0: /layers/0/states/1/name is the name of
  // the first layer's second state. The text with "layer" also lacks "layers", and its message has
  // to point at the misspelt member. The last text breaks off before its closing brackets, so just
  // the file's name is asked for there and not the parser's wording.
  const Case cases[] = {
      {R"({ "layers": [] })", "animation/test.json: /layers: expected a non-empty array of layers"},
      {R"({ "layer": [] })", "animation/test.json: /layer: unknown member"},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "Idle", "length": 0 } ] } ] })",
       "animation/test.json: /layers/0/states/0/length: expected a number above 0"},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "Idle" }, { "name": "Idle" } ] } ] })",
       "/layers/0/states/1/name: the layer already has a state \"Idle\""},
      {R"({ "layers": [ { "name": "Base", )" + states + R"(, "transitions": [ { "from": "Idle", "to": "Run", "exitTime": 1 } ] } ] })",
       "/layers/0/transitions/0/to: the layer has no state \"Run\""},
      {R"({ "layers": [ { "name": "Base", )" + states + R"(, "transitions": [ { "from": "Idle", "to": "Walk" } ] } ] })",
       "/layers/0/transitions/0: a transition needs an exitTime or at least one condition"},
      {R"({ "layers": [ { "name": "Base", )" + states +
           R"(, "transitions": [ { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "speed", "greater": 1 } ] } ] } ] })",
       "/layers/0/transitions/0/conditions/0/parameter: no parameter \"speed\" is declared"},
      {R"({ "parameters": [ { "name": "speed", "type": "float" } ], "layers": [ { "name": "Base", )" + states +
           R"(, "transitions": [ { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "speed", "greater": 1, "less": 2 } ] } ] } ] })",
       "/layers/0/transitions/0/conditions/0: a float condition takes exactly one of \"greater\" and \"less\""},
      {R"({ "parameters": [ { "name": "attack", "type": "trigger", "default": true } ], "layers": [ { "name": "Base", )" + states + "} ] }",
       "/parameters/0/default: a trigger has no default"},
      {R"({ "parameters": [ { "name": "speed", "type": "int" } ], "layers": [ { "name": "Base", )" + states + "} ] }",
       "/parameters/0/type: expected \"float\", \"bool\" or \"trigger\""},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "Idle", "behaviours": [ { "type": "Wait" } ] } ] } ] })",
       "/layers/0/states/0/behaviours/0/type: unknown state behaviour \"Wait\" (registered: WaitNode)"},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "Idle", "behaviours": [ { "type": "WaitNode", "time": 1 } ] } ] } ] })",
       "/layers/0/states/0/behaviours/0/time: unknown field of WaitNode (it declares _time, _position)"},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "Idle", "behaviours": [ { "type": "WaitNode", "_time": "1" } ] } ] } ] })",
       "animation/test.json: /layers/0/states/0/behaviours/0/_time: expected a number, found a string"},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "Idle", "motion": "dance" } ] } ] })",
       "/layers/0/states/0/motion: unknown motion \"dance\""},
      {R"({ "parameters": [ { "name": "prepare", "type": "bool" } ], "layers": [ { "name": "Base", "states": [ { "name": "Idle", "motion": { "type": "walk", "blend": "prepare" } } ] } ] })",
       "/layers/0/states/0/motion/blend: expected the name of a float parameter, found \"prepare\""},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "Idle", "motion": { "type": "lift", "height": 3 } } ] } ] })",
       "/layers/0/states/0/motion/height: unknown member of a \"lift\" motion (expected doorTravel, climb)"},
      {R"({ "layers": [ { "name": "Base", "bones": ["Tail"], "states": [ { "name": "Idle", "motion": "idle" } ] } ] })",
       "/layers/0/bones/0: no motion of the controller poses a bone \"Tail\""},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "AnyState" } ] } ] })",
       "/layers/0/states/0/name: \"AnyState\" names the source of any-state transitions"},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "Idle" } ] } )", "animation/test.json"},
  };
  for (const Case& c : cases) {
    const std::string error = ParseError(c.text);
    // The expected text may be any part of the message, which lets most cases leave out the file
    // name. A changed wording shows up here with the message received and the text that caused it.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nfor: " << c.text;
  }
}

TEST(AnimatorControllerTest, TheGamesControllersLoadWithTheStatesAndParametersTheGameUses) {
  // With default options the runner reads the game's own assets, so renaming a state or parameter
  // in those files fails here and not at play time.
  HeadlessRunner runner;
  auto& animation = runner.engine().AddSubsystem<AnimationSystem>();
  std::string error;
  const auto player = animation.LoadController("animation/player.json", error);
  ASSERT_NE(player, nullptr) << error;
  const auto enemy = animation.LoadController("animation/enemy.json", error);
  ASSERT_NE(enemy, nullptr) << error;
  const auto lift = animation.LoadController("animation/lift.json", error);
  ASSERT_NE(lift, nullptr) << error;
  // FindState gives an index, and a negative number for a name that is missing, so an index of 0
  // counts as found. Layer 0 is searched, and a failure names the file and the state.
  for (const auto* controller : {player.get(), enemy.get()})
    for (const char* state : {"Idle", "Walk", "Attack", "Died"})
      EXPECT_GE(controller->FindState(0, state), 0) << controller->file() << " " << state;
  EXPECT_GE(player->FindParameter("prepare"), 0);
  EXPECT_GE(enemy->FindParameter("speed"), 0);
  EXPECT_GE(enemy->FindParameter("attack"), 0);
  EXPECT_GE(lift->FindState(0, "CloseDoorsAndClimb"), 0);
  // Compares pointers: asking for the same path again must give the controller already loaded.
  EXPECT_EQ(animation.LoadController("animation/player.json", error), player) << "each file is read once";
}

TEST(AnimatorControllerTest, ASceneWithABrokenControllerIsRefusedWithBothFilesNamed) {
  TestSupport::TempAssets assets;
  // The fault is a speed given as a string. It lies inside the controller file, while the scene
  // that refers to it is well formed.
  assets.Write("animation/broken.json", R"({ "layers": [ { "name": "Base", "states": [ { "name": "Idle", "speed": "fast" } ] } ] })");
  assets.Write("animation/good.json", R"({ "layers": [ { "name": "Base", "states": [ { "name": "Idle" } ] } ] })");
  HeadlessRunner runner(HeadlessRunner::Options{assets.root(), 1, 1.0f / 60});
  // The animation system and the component types must be in place before a scene is loaded,
  // because the loader meets an "Animator" by its type name and needs its controller read.
  runner.engine().AddSubsystem<AnimationSystem>();
  RegisterAnimationComponents(runner.engine().registry());

  Scene scene(runner.engine(), Scene::Kind::Level, "scenes/level.json", -1);
  std::string error;
  EXPECT_FALSE(SceneLoader(runner.engine())
                   .LoadText("scenes/level.json",
                             R"({"objects": [{"name": "Guard", "components": [{"type": "Animator", "controller": "animation/broken.json"}]}]})",
                             scene, error));
  // The message must lead from the scene to the cause: first the place in the scene that names the
  // controller, then the place inside the controller file.
  EXPECT_NE(error.find("scenes/level.json: /objects/0/components/0/controller"), std::string::npos) << error;
  EXPECT_NE(error.find("animation/broken.json: /layers/0/states/0/speed: expected a number, found a string"),
            std::string::npos)
      << error;

  // A new scene in the same engine, so this also shows that a refused load does not spoil the next
  // one.
  Scene good(runner.engine(), Scene::Kind::Level, "scenes/level.json", -1);
  ASSERT_TRUE(SceneLoader(runner.engine())
                  .LoadText("scenes/level.json",
                            R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "animation/good.json"}]},
                                            {"name": "B", "components": [{"type": "Animator", "controller": "animation/good.json"}]}]})",
                            good, error))
      << error;
  // Both animators must point to one controller object. Controllers are therefore shared data, and
  // what changes while an object is animated cannot be kept in them.
  EXPECT_EQ(good.Find("A")->GetComponent<Animator>()->controller(), good.Find("B")->GetComponent<Animator>()->controller());
}

}  // namespace
