/*
 * Checks that scene text in JSON turns into working render components, and that faulty text is
 * refused with a message naming the place of the fault. Each test loads text into a scene owned by
 * a headless engine, after the component types have been registered with that engine. The first
 * test takes one valid level through loading, going live and copying; the second feeds in broken
 * fragments and compares the messages.
 */
#include "platform/render/RenderComponents.h"

#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextureLibrary.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

class RenderComponentsTest : public ::testing::Test {
 protected:
  // `runner` is already built when this body runs, and registering here puts the type names in the
  // registry before a test calls Load, which looks up names such as "MeshFilter".
  RenderComponentsTest() { RegisterRenderComponents(runner.engine().registry()); }

  // The name "level.json" is only a label for the text, and it comes back as the prefix of each
  // error the second test expects.
  bool Load(const std::string& text, std::string& error) {
    return SceneLoader(runner.engine()).LoadText("level.json", text, scene, error);
  }

  HeadlessRunner runner;
  // Must stay declared below `runner`: members are initialised in order of declaration, and this
  // one calls into the engine.
  Scene& scene = runner.engine().CreateEmptyScene("Level");
};

TEST_F(RenderComponentsTest, SceneFilesSetEveryRendererFromTheirFields) {
  std::string error;
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 50, "cullingMask": -4097, "isMain": true,
                                       "depthTextureMode": 1}]},
    {"name": "Guard", "layer": 8, "components": [
      {"type": "SkinnedMeshRenderer", "materials": [{"color": [0.9, 0.6, 0.2, 1]}, {"color": [0.1, 0.1, 0.1]}],
       "bones": ["@Guard/Head"], "boneMeshes": ["sphere"], "boneMaterials": [1]}],
     "children": [
      {"name": "Head", "position": [0, 1.6, 0]},
      {"name": "Cone", "components": [
        {"type": "MeshFilter", "mesh": "quad"},
        {"type": "MeshRenderer", "materials": [{"name": "cone", "color": [1, 1, 1, 0.35], "texture": "generated:cone",
                                                "lit": false, "transparent": true, "renderQueue": 10}]}]},
      {"name": "Label", "components": [{"type": "TextMesh", "text": "NEXT FLOOR", "anchor": 7, "characterSize": 0.3}]},
      {"name": "Blood", "components": [{"type": "ParticleSystem", "burstTimes": [0], "burstCounts": [12], "gravity": 1,
                                        "playOnCreate": false}]}]}]})",
                   error))
      << error;
  // The scene goes live before anything is read, so the checks see components in their running
  // state, including Camera::main() and whether the particles started.
  runner.engine().GoLive(scene);
  SceneObject* guard = scene.Find("Guard");
  ASSERT_NE(guard, nullptr);
  Camera& camera = *scene.Find("Camera")->GetComponent<Camera>();
  EXPECT_EQ(camera.fieldOfView, 50);
  // The mask -4097 is ~4096, all bits set but bit 12, so layer 12 is left out while layer 8, the
  // guard's, is drawn.
  EXPECT_FALSE(camera.DrawsLayer(12));
  EXPECT_TRUE(camera.DrawsLayer(8));
  EXPECT_EQ(Camera::main(), &camera);
  EXPECT_EQ(camera.depthTextureMode, kDepthTextureDepth);

  auto& body = *guard->GetComponent<SkinnedMeshRenderer>();
  ASSERT_EQ(body.sharedMaterials().size(), 2u);
  // The text names "@Guard/Head" before the Head object appears among the children, so a reference
  // may point forward to an object described later.
  EXPECT_EQ(body.bones()[0].Get(), &scene.Find("Guard/Head")->transform());
  EXPECT_EQ(body.boneMeshes()[0], PrimitiveMesh::Shared(PrimitiveType::Sphere));
  // An index into the renderer's materials: 1 picks the second one, whose colour was given with
  // three numbers and no alpha.
  EXPECT_EQ(body.boneMaterials()[0], 1);

  const Material& cone = *scene.Find("Guard/Cone")->GetComponent<MeshRenderer>()->sharedMaterial();
  EXPECT_EQ(cone.name, "cone");
  EXPECT_FLOAT_EQ(cone.color.a, 0.35f);
  EXPECT_EQ(cone.texture, TextureLibrary::Get("cone"));
  EXPECT_FALSE(cone.lit);
  // The file's renderQueue is an offset from the base queue of the material's kind, here the
  // transparent one, and not an absolute position.
  EXPECT_EQ(cone.queue(), Material::kTransparentQueue + 10);
  EXPECT_EQ(scene.Find("Guard/Label")->GetComponent<TextMesh>()->anchor, TextAnchor::LowerCenter);
  auto& blood = *scene.Find("Guard/Blood")->GetComponent<ParticleSystem>();
  EXPECT_FALSE(blood.isPlaying()) << "playOnCreate off";

  // A copy shares the template's materials until it asks for its own, and its bones are its own.
  SceneObject& copy = Instantiate(*guard);
  auto& copyBody = *copy.GetComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(copyBody.sharedMaterial(), body.sharedMaterial());
  // The bone must lead to the Head below the copy; still pointing at the template's Head would
  // make the copy follow the wrong body.
  EXPECT_EQ(copyBody.bones()[0].Get(), &copy.transform().Find("Head")->transform());
  // Asking through material() gives the copy its own material, so this has to come after the check
  // that the two pointers are equal.
  copyBody.material().color = Color::Red();
  EXPECT_NE(body.sharedMaterial()->color, Color::Red());
}

TEST_F(RenderComponentsTest, FaultyFieldsAreRefusedWithTheirPlace) {
  // `component` is the JSON of one component and `error` is the beginning of the message it must
  // cause.
  struct Case {
    const char* component;
    const char* error;
  };
  const Case cases[] = {
      {R"({"type": "MeshFilter", "mesh": "teapot"})",
       "level.json: /objects/0/components/0/mesh: expected a primitive mesh"},
      {R"({"type": "MeshRenderer", "materials": [{"texture": "cone.png"}]})",
       "level.json: /objects/0/components/0/materials/0/texture: expected a texture \"generated:NAME\""},
      {R"({"type": "MeshRenderer", "materials": [{"shininess": 2}]})",
       "level.json: /objects/0/components/0/materials/0/shininess: unknown material key"},
      {R"({"type": "MeshRenderer", "materials": [{"color": "red"}]})",
       "level.json: /objects/0/components/0/materials/0/color: expected [r, g, b, a]"},
      {R"({"type": "SpriteRenderer", "sprite": "generated:nothing"})",
       "level.json: /objects/0/components/0/sprite: expected a texture"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Each fragment becomes the only component of the only object, which is why the expected paths
    // all start with /objects/0/components/0.
    EXPECT_FALSE(Load(std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}", error))
        << c.component;
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // message free to say more after it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
