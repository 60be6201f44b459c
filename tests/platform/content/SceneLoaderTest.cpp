/*
 * Checks how JSON scene and prefab files become live objects, components and references between
 * them. The fixture registers two component types, Guard and Cone, that point at each other, and
 * writes a prefab using both; tests then load scene text against it or clone objects with
 * Instantiate. References must end at the right object: inside a copy they lead to the copy's own
 * parts, and outside it they stay as they were. Files with faults must be refused with the file
 * and place named, and must leave no objects in the scene.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/content/AssetStore.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneLoader.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/TempAssets.h"

using namespace Platform;

namespace {

// Guard and Cone hold references to each other, so one of the two has to be declared ahead.
class Cone;

// Has a field of each kind the tests load: numbers, text, a vector, a colour, references to an
// object, a transform and a component, a list of references and a prefab. The initial values
// matter, because a field left out of the file must keep them.
class Guard final : public Behaviour {
 public:
  float attackSpeed = 0.1f;
  int hits = 3;
  std::string label = "guard";
  Vector3 offset;
  Color tint = Color::White();
  Ref<SceneObject> partner;
  Ref<Transform> eye;
  Ref<Cone> cone;
  std::vector<Ref<SceneObject>> waypoints;
  Ref<SceneObject> bulletPrefab;

  // The strings are the keys used in the JSON, both under "components" and under a prefab's "set".
  // A key without an entry here is refused as "no serialised field", so a new member that files
  // should fill needs its own entry.
  static void Fields(FieldList<Guard>& f) {
    f("attackSpeed", &Guard::attackSpeed)("hits", &Guard::hits)("label", &Guard::label)("offset", &Guard::offset);
    f("tint", &Guard::tint)("partner", &Guard::partner)("eye", &Guard::eye)("cone", &Guard::cone);
    f("waypoints", &Guard::waypoints)("bulletPrefab", &Guard::bulletPrefab);
  }
  // Checked once the whole file is in: a partner is a reference that may resolve later.
  std::string ContentFault() const { return hits < 0 && !partner ? "a guard without a partner needs hits" : ""; }
};

// The other half of the reference cycle. It also records what its fields held when OnCreate ran,
// which lets a test tell a clone filled in time from one filled too late.
class Cone final : public Behaviour {
 public:
  float range = 5;
  Ref<Guard> owner;
  // What OnCreate saw: a clone must be filled before its hooks run.
  float rangeAtCreate = -1;
  bool ownerAtCreate = false;

  static void Fields(FieldList<Cone>& f) { f("range", &Cone::range)("owner", &Cone::owner); }

 protected:
  // Copies the values instead of leaving the test to read the fields later, when they would look
  // right even if they had been filled after this hook.
  void OnCreate() override {
    rangeAtCreate = range;
    ownerAtCreate = static_cast<bool>(owner);
  }
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  // The runner is given the asset folder's root, so assets must be declared before runner. Both
  // types are registered here because files name them by the strings "Guard" and "Cone", and every
  // test loads such files or the prefab below.
  SceneLoaderTest() : runner(HeadlessRunner::Options{assets.root(), 1, 1.0f / 60}) {
    runner.engine().registry().Register<Guard>("Guard");
    runner.engine().registry().Register<Cone>("Cone");
    // The references take three forms: a path from the root with a component after the colon, the
    // name of a child, and ".." for the parent. All of them stay inside the prefab, so each
    // instance must get its own set.
    assets.Write("prefabs/guard.json", R"({"objects": [{
      "name": "Guard", "layer": 9,
      "components": [{"type": "Guard", "cone": "@Guard/Cone:Cone", "eye": "@Cone"}],
      "children": [{"name": "Cone", "position": [0, 1, 0],
                    "components": [{"type": "Cone", "owner": "@.."}]}]}]})");
  }

  // Loads `text` as a scene and makes it live, or fails the test with the loader's error.
  Scene& Load(const std::string& text) {
    // Each scene is held by its own pointer, so the returned reference stays valid when a later
    // Load makes the vector grow.
    scenes.push_back(std::make_unique<Scene>(runner.engine(), Scene::Kind::Level, "test.json", -1));
    std::string error;
    EXPECT_TRUE(SceneLoader(runner.engine()).LoadText("test.json", text, *scenes.back(), error)) << error;
    return *scenes.back();
  }

  // Members are destroyed in reverse order: the scenes go first, then the runner whose engine they
  // were built with, and the asset folder last.
  TestSupport::TempAssets assets;
  HeadlessRunner runner;
  std::vector<std::unique_ptr<Scene>> scenes;
};

TEST_F(SceneLoaderTest, FieldsAndReferencesLoadByPath) {
  Scene& scene = Load(R"({"objects": [
    {"name": "Post", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Guard", "attackSpeed": 0.25, "hits": 5, "label": "north", "offset": [1, 0, -1],
                     "tint": [1, 0.5, 0, 1], "partner": "@Other", "eye": "@Post/Eye", "cone": "@Other:Cone",
                     "waypoints": ["@Post/Eye", "@Other"], "bulletPrefab": "asset:prefabs/guard.json"}],
     "children": [{"name": "Eye", "active": false}]},
    {"name": "Other", "components": [{"type": "Cone", "owner": "@Post:Guard"}, {"type": "Guard"}]}
  ]})");
  SceneObject& post = *scene.Find("Post");
  auto& guard = *post.GetComponent<Guard>();
  EXPECT_FLOAT_EQ(guard.attackSpeed, 0.25f);
  EXPECT_EQ(guard.hits, 5);
  EXPECT_EQ(guard.label, "north");
  EXPECT_EQ(guard.tint, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(guard.partner.Get(), scene.Find("Other"));
  // A path without a colon is enough for a Transform field: it takes the transform of the object
  // named. Eye is inactive and is still found.
  EXPECT_EQ(guard.eye.Get(), &scene.Find("Post/Eye")->transform());
  EXPECT_EQ(guard.cone.Get(), scene.Find("Other")->GetComponent<Cone>());
  ASSERT_EQ(guard.waypoints.size(), 2u);
  EXPECT_FALSE(scene.Find("Post/Eye")->activeSelf());
  // Post comes first in the file and points at Other, while Other points back at Post, so
  // references have to work in both directions.
  EXPECT_EQ(scene.Find("Other")->GetComponent<Cone>()->owner.Get(), &guard);
  // A turn of 90 degrees about y takes forward to right. The comparison allows a small error
  // because the rotation is computed in floats.
  EXPECT_LT((post.transform().forward() - Vector3::Right()).Magnitude(), 1e-5f);
  ASSERT_TRUE(guard.bulletPrefab);
  // An "asset:" reference leads to the shared template in the asset store's own scene; it does not
  // place an instance in the loaded scene.
  EXPECT_EQ(&guard.bulletPrefab->scene(), &runner.engine().assets().templates());
  EXPECT_FLOAT_EQ(scene.Find("Other")->GetComponent<Guard>()->attackSpeed, 0.1f) << "left-out fields keep defaults";
}

TEST_F(SceneLoaderTest, PrefabInstancesAreRemappedAndOverridden) {
  assets.Write("prefabs/post.json", R"({"objects": [{"name": "Post", "children": [
    {"prefab": "prefabs/guard.json", "name": "Inner", "position": [2, 0, 0]}]}]})");
  // The first instance overrides the root's name, position and two Guard fields. Its partner
  // "@Post" names an object of the scene, the root of the second instance, which comes later in
  // the file.
  Scene& scene = Load(R"({"objects": [
    {"prefab": "prefabs/guard.json", "name": "Guard 2", "position": [10, 0, 3],
     "set": {"Guard": {"attackSpeed": 0.2, "partner": "@Post"}}},
    {"prefab": "prefabs/post.json"}
  ]})");
  SceneObject& second = *scene.Find("Guard 2");
  auto& guard = *second.GetComponent<Guard>();
  EXPECT_FLOAT_EQ(guard.attackSpeed, 0.2f);
  // The layer is not overridden, so it comes from the prefab.
  EXPECT_EQ(second.layer(), 9);
  EXPECT_EQ(guard.partner.Get(), scene.Find("Post"));
  // The prefab's own references point into this instance, not at the template.
  EXPECT_EQ(guard.cone.Get(), scene.Find("Guard 2/Cone")->GetComponent<Cone>());
  EXPECT_EQ(guard.eye.Get(), &scene.Find("Guard 2/Cone")->transform());
  EXPECT_EQ(guard.cone->owner.Get(), &guard);
  // Nested prefab.
  SceneObject* inner = scene.Find("Post/Inner");
  ASSERT_NE(inner, nullptr);
  // The guard prefab sits inside the post prefab here, so its references must still end at this
  // instance's Cone after both levels have been copied.
  EXPECT_EQ(inner->GetComponent<Guard>()->cone.Get(), scene.Find("Post/Inner/Cone")->GetComponent<Cone>());
  EXPECT_EQ(inner->transform().localPosition(), Vector3(2, 0, 0));
}

TEST_F(SceneLoaderTest, InstantiateRemapsInsideReferencesAndKeepsOutsideOnes) {
  Scene& scene = runner.engine().CreateEmptyScene("Live");
  SceneObject& outsider = scene.CreateObject("Outsider");
  // An inactive live template, as pools keep them.
  SceneObject& templ = scene.CreateObject("Template");
  // The template is switched off before its components are added, and the copy is switched on
  // before the values recorded by OnCreate are read.
  templ.SetActive(false);
  auto& guard = templ.AddComponent<Guard>();
  SceneObject& coneObject = scene.CreateObject("Cone", &templ.transform());
  auto& cone = coneObject.AddComponent<Cone>();
  cone.range = 9;
  cone.owner = guard;
  guard.cone = cone;
  guard.partner = outsider;
  // One waypoint lies inside the template and one outside, so a single list must have its first
  // entry remapped and its second kept.
  guard.waypoints = {Ref<SceneObject>(coneObject), Ref<SceneObject>(outsider)};

  SceneObject& copy = Instantiate(templ, &outsider.transform());
  copy.SetActive(true);
  auto& copyGuard = *copy.GetComponent<Guard>();
  auto& copyCone = *copy.transform().Find("Cone")->sceneObject().GetComponent<Cone>();
  EXPECT_EQ(copyGuard.cone.Get(), &copyCone);
  EXPECT_EQ(copyCone.owner.Get(), &copyGuard);
  EXPECT_EQ(copyGuard.partner.Get(), &outsider);
  EXPECT_EQ(copyGuard.waypoints[0].Get(), &copyCone.sceneObject());
  EXPECT_EQ(copyGuard.waypoints[1].Get(), &outsider);
  // 9 shows that the range was filled before OnCreate ran. A hook that ran too early would have
  // recorded the default 5, and one that never ran would have left -1.
  EXPECT_FLOAT_EQ(copyCone.rangeAtCreate, 9.0f);
  EXPECT_TRUE(copyCone.ownerAtCreate);
  EXPECT_EQ(copy.transform().parent(), &outsider.transform());

  // An active prefab template's copy runs its creation hooks inside Instantiate.
  std::string error;
  SceneObject* prefab = runner.engine().assets().Prefab("prefabs/guard.json", error);
  ASSERT_NE(prefab, nullptr) << error;
  SceneObject& fromPrefab = Instantiate(*prefab);
  EXPECT_TRUE(fromPrefab.transform().Find("Cone")->sceneObject().GetComponent<Cone>()->ownerAtCreate);
  // Without a parent the copy goes into the live scene, although its template belongs to another
  // one.
  EXPECT_EQ(&fromPrefab.scene(), &scene);
}

TEST_F(SceneLoaderTest, MalformedFilesAreRefusedWithFileAndJsonPath) {
  // The text to load and a piece of the error it must give. In the first case the text is 26
  // characters long, so the fault is at column 27, just past its end. The layer 4294967304 is 2^32
  // + 8: cut to 32 bits it would pass as layer 8, so the range has to be checked before the value
  // is narrowed.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"objects": [{"name": "A",)", "test.json: line 1, column 27: not valid JSON"},
      {R"({"things": []})", "test.json: /things: unknown member"},
      {R"({"objects": {}})", "test.json: /objects: expected an array of objects"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Guard", "attackSpeed": "fast"}]}]})",
       "test.json: /objects/0/components/0/attackSpeed: expected a number, found a string"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Guard", "hits": 2.5}]}]})",
       "test.json: /objects/0/components/0/hits: expected a whole number"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Guard", "offset": [1, 2]}]}]}]})",
       "test.json: /objects/0/children/0/components/0/offset: expected [x, y, z]"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Guard", "partner": "@Nobody"}]}]})",
       "test.json: /objects/0/components/0/partner: the reference \"@Nobody\" names no object"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Guard", "cone": "@A"}]}]})",
       "test.json: /objects/0/components/0/cone: the object of \"@A\" has no component of this field's type"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Guard", "speed": 1}]}]})",
       "test.json: /objects/0/components/0/speed: Guard has no serialised field \"speed\""},
      {R"({"objects": [{"name": "A", "layer": 40}]})", "test.json: /objects/0/layer: expected a layer from 0 to 31"},
      // Numbers past their field's type are refused, never wrapped or made infinite.
      {R"({"objects": [{"name": "A", "layer": 4294967304}]})",
       "test.json: /objects/0/layer: expected a whole number from -2147483648 to 2147483647, found 4294967304"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Guard", "hits": -9223372036854775808}]}]})",
       "test.json: /objects/0/components/0/hits: expected a whole number from"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Guard", "attackSpeed": 1e39}]}]})",
       "test.json: /objects/0/components/0/attackSpeed: expected a number within float range"},
      {R"({"objects": [{"name": "A", "position": [0, -1e300, 0]}]})",
       "test.json: /objects/0/position/1: expected a number within float range"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "test.json: /objects/0/colour: unknown member of an object"},
      {R"({"objects": [{"position": [0, 0, 0]}]})", "test.json: /objects/0/name: every object needs a name"},
      {R"({"objects": [{"prefab": "prefabs/missing.json"}]})", "test.json: /objects/0/prefab: prefabs/missing.json: cannot be opened"},
      {R"({"objects": [{"prefab": "prefabs/guard.json", "set": {"Cone": {"range": 1}}}]})",
       "test.json: /objects/0/set/Cone: the prefab's root has no Cone"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Guard", "hits": -1}]}]})",
       "test.json: /objects/0/components/0: a guard without a partner needs hits"},
      {R"({"objects": [{"prefab": "prefabs/guard.json", "set": {"Guard": {"hits": -1}}}]})",
       "test.json: /objects/0/set/Guard: a guard without a partner needs hits"},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so that the check for no root objects speaks of this file alone.
    Scene scene(runner.engine(), Scene::Kind::Level, "test.json", -1);
    std::string error;
    EXPECT_FALSE(SceneLoader(runner.engine()).LoadText("test.json", c.text, scene, error)) << c.text;
    // The expected text may stand anywhere in the error, as some cases give only the start of a
    // longer message.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
    EXPECT_TRUE(scene.rootObjects().empty()) << "a refused file leaves nothing behind: " << c.text;
  }
}

// A chain of children deep enough to run the loader out of stack is refused at the limit, with
// the place where it passes it.
TEST_F(SceneLoaderTest, ChildrenNestedBeyondTheLimitAreRefusedWithTheirPlace) {
  // Both loops run depth + 1 times: the root object counts as depth 0, and the innermost object
  // has an empty children array.
  auto chain = [](int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i <= depth; ++i) text += R"({"name": "A", "children": [)";
    for (int i = 0; i <= depth; ++i) text += "]}";
    return text + "]}";
  };
  {
    Scene scene(runner.engine(), Scene::Kind::Level, "test.json", -1);
    std::string error;
    // A chain that reaches exactly kMaxDepth is still accepted.
    EXPECT_TRUE(SceneLoader(runner.engine()).LoadText("test.json", chain(SceneLoader::kMaxDepth), scene, error)) << error;
  }
  std::string place = "/objects/0";
  // The object that breaks the limit is at depth kMaxDepth + 1, so its path has one more step than
  // the limit. At the limit of 64 given in the message, that chain nests 2 + 2 * 66 = 134 arrays
  // and objects, still under the JSON reader's 256, so the loader's own check is the one that
  // answers.
  for (int i = 0; i <= SceneLoader::kMaxDepth; ++i) place += "/children/0";
  // Just past the loader's limit, with the path; far past it the JSON reader's own depth limit
  // refuses the text first.
  const std::pair<int, std::string> cases[] = {
      {SceneLoader::kMaxDepth + 1, "test.json: " + place + ": children nest deeper than 64 levels"},
      {20000, "nested deeper than 256 arrays and objects"}};
  for (const auto& [depth, message] : cases) {
    Scene scene(runner.engine(), Scene::Kind::Level, "test.json", -1);
    std::string error;
    EXPECT_FALSE(SceneLoader(runner.engine()).LoadText("test.json", chain(depth), scene, error));
    EXPECT_NE(error.find(message), std::string::npos) << error.substr(0, 300);
    EXPECT_TRUE(scene.rootObjects().empty());
  }
}

TEST_F(SceneLoaderTest, AComponentsOwnCheckSeesReferencesResolvedLaterInTheFile) {
  // A has negative hits, which its ContentFault accepts only with a partner, and its partner B
  // comes later in the file. Checking A as soon as it was read would find the partner still empty
  // and refuse a good file.
  Scene& scene = Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Guard", "hits": -1, "partner": "@B"}]}, {"name": "B"}]})");
  EXPECT_EQ(scene.rootObjects().size(), 2u);
}

TEST_F(SceneLoaderTest, APrefabThatContainsItselfIsRefused) {
  assets.Write("prefabs/loop.json", R"({"objects": [{"name": "Loop", "children": [{"prefab": "prefabs/loop.json"}]}]})");
  std::string error;
  // The prefab names itself as its own child, so loading it could never finish without this check.
  // The caller gets null and the reason in error.
  EXPECT_EQ(runner.engine().assets().Prefab("prefabs/loop.json", error), nullptr);
  EXPECT_NE(error.find("contains an instance of itself"), std::string::npos) << error;
}

}  // namespace
