/*
 * Runs the renderer inside a headless engine and checks what reaches a backend that records draws
 * instead of showing them. The fixture adds the render system with that backend and a camera; a
 * test then builds objects, steps the engine one frame and reads the recorded meshes, quads,
 * matrices and counters. Much of the code is about state the renderer keeps between frames, so
 * tests change something, step, and often step again without a change. The last test sets the
 * long-lived renderer against one built fresh for each frame. Mesh building, text layout and
 * particle simulation are checked here too.
 */
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/render/RecordingBackend.h"

using namespace Platform;
using TestSupport::RecordingBackend;
using TestSupport::SameDrawing;

namespace {

// Meshes are told apart by address: a draw recorded by `backend` is matched with the mesh held by
// an object's MeshFilter.
class RenderSystemTest : public ::testing::Test {
 protected:
  RenderSystemTest() {
    auto recording = std::make_unique<RecordingBackend>();
    // The raw pointer is taken before the unique_ptr is moved into the render system. Moving hands
    // over ownership but leaves the object where it is, so `backend` stays usable for as long as
    // the render system lives.
    backend = recording.get();
    render = &runner.engine().AddSubsystem<RenderSystem>(runner.engine(), std::move(recording));
    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.transform().SetPosition({0, 10, -10});
    // From (0, 10, -10), a pitch of 45 degrees looks down along (0, -1, 1), so the line of sight
    // passes through the origin. Boxes placed near the origin are therefore in view.
    cameraObject.transform().SetEulerAngles({45, 0, 0});
    camera = &cameraObject.AddComponent<Camera>();
  }

  // A box with its own mesh, so each one can be told apart in the draw list.
  MeshRenderer& Box(const char* name, int layer, Vector3 position = {}) {
    SceneObject& object = scene.CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    object.AddComponent<MeshFilter>().SetMesh(PrimitiveMesh::Create(PrimitiveType::Box));
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    // Boxes start out with the same Material object, so a write to `shared` reaches each box that
    // has not been given another material.
    renderer.SetSharedMaterial(shared);
    return renderer;
  }
  // The result is for comparing addresses only and owns nothing; the renderer's object must have a
  // MeshFilter, since the lookup is dereferenced unchecked.
  static const Mesh* MeshOf(const Renderer& renderer) {
    return renderer.sceneObject().GetComponent<MeshFilter>()->mesh().get();
  }

  HeadlessRunner runner;
  // Declared after `runner` because its initialiser uses the engine; both exist before the
  // constructor body adds the camera.
  Scene& scene = runner.engine().CreateEmptyScene("Test");
  RecordingBackend* backend;
  RenderSystem* render;
  Camera* camera;
  std::shared_ptr<Material> shared = std::make_shared<Material>(Color::Red());
};

TEST_F(RenderSystemTest, CullingMaskLeavesOutLayersAndFollowsLayerChanges) {
  MeshRenderer& shown = Box("Guard", 8);
  MeshRenderer& hidden = Box("Hidden guard", 12, {2, 0, 0});
  // Clears bit 12 and leaves the others set, so layer 8 passes and layer 12 does not.
  camera->cullingMask = ~(1 << 12);
  runner.Step();
  EXPECT_TRUE(backend->Drew(MeshOf(shown)));
  EXPECT_FALSE(backend->Drew(MeshOf(hidden)));
  EXPECT_EQ(render->stats().meshesDrawn, 1);
  // A mesh on a masked layer is counted as culled, not passed over silently, so drawn and culled
  // add up to the two boxes.
  EXPECT_EQ(render->stats().meshesCulled, 1);

  // The enemies' visibility is a layer switch.
  shown.sceneObject().SetLayer(12);
  // The mask stays as it was and only the layers are exchanged, so a renderer that remembered last
  // frame's layer decision would draw the wrong box.
  hidden.sceneObject().SetLayer(8);
  runner.Step();
  EXPECT_FALSE(backend->Drew(MeshOf(shown)));
  EXPECT_TRUE(backend->Drew(MeshOf(hidden)));
}

TEST_F(RenderSystemTest, DrawsOnlyEnabledRenderersOnActiveObjectsInsideTheView) {
  MeshRenderer& disabled = Box("Disabled", 0);
  disabled.SetEnabled(false);
  MeshRenderer& inactive = Box("Inactive", 0);
  inactive.sceneObject().SetActive(false);
  // Relative to the eye this box lies at (0, 0, -20). Against the view direction (0, -1, 1) that
  // gives a negative product, so it is behind the camera, although it is enabled and active.
  MeshRenderer& behind = Box("Behind", 0, {0, 10, -30});
  MeshRenderer& visible = Box("Visible", 0);
  runner.Step();
  // Comparing the whole list, instead of asking for one mesh, also proves that none of the three
  // others was drawn.
  EXPECT_EQ(backend->meshes, std::vector<const Mesh*>{MeshOf(visible)});
  (void)behind;
}

// The renderer keeps its list of what to draw from across objects switched on and off (it
// holds inactive ones too), so a switch must show in the frame it was made, both ways, whether
// the object itself or an ancestor was switched, and the list must not outlive what it points at.
TEST_F(RenderSystemTest, ObjectsSwitchedOnAndOffAreDrawnOrNotTheSameFrame) {
  SceneObject& holder = scene.CreateObject("Holder");
  MeshRenderer& child = Box("Child", 0);
  child.transform().SetParent(&holder.transform(), false);
  MeshRenderer& own = Box("Own", 0, {2, 0, 0});
  runner.Step();
  // Opaque meshes come nearest first: the child is at the origin and the other box two units to
  // the side, so the child leads. The lists below rely on this order.
  const std::vector<const Mesh*> both{MeshOf(child), MeshOf(own)};
  EXPECT_EQ(backend->meshes, both);
  struct Case {
    const char* what;
    SceneObject* object;
    bool active;
    std::vector<const Mesh*> drawn;
  };
  // The rows build on each other, each starting from the state the one before left behind, so they
  // cannot be reordered. With the parent off, switching the child off changes nothing visible; the
  // next row, parent on again, shows that the child's own switch was remembered.
  const Case cases[] = {
      {"itself off", &own.sceneObject(), false, {MeshOf(child)}},
      {"itself on", &own.sceneObject(), true, both},
      {"its parent off", &holder, false, {MeshOf(own)}},
      {"itself off below an inactive parent", &child.sceneObject(), false, {MeshOf(own)}},
      {"its parent on, itself still off", &holder, true, {MeshOf(own)}},
      {"itself on below an active parent", &child.sceneObject(), true, both},
  };
  for (const Case& c : cases) {
    c.object->SetActive(c.active);
    runner.Step();
    EXPECT_EQ(backend->meshes, c.drawn) << c.what;
    // The second step has no change in it, so it shows that the list kept from the frame of the
    // switch is right as well.
    runner.Step();
    EXPECT_EQ(backend->meshes, c.drawn) << c.what << ", a frame later";
  }

  // Made while switched off, then switched on; destroyed while switched off.
  MeshRenderer& late = Box("Late", 0, {-2, 0, 0});
  // Switched off before any frame has run, so the renderer first meets this box while it is
  // inactive.
  late.sceneObject().SetActive(false);
  runner.Step();
  EXPECT_EQ(backend->meshes, both);
  late.sceneObject().SetActive(true);
  runner.Step();
  // `Late` at x = -2 and `Own` at x = 2 are equally far from the eye, so the order in which they
  // were made decides between them.
  EXPECT_EQ(backend->meshes, (std::vector<const Mesh*>{MeshOf(child), MeshOf(own), MeshOf(late)}));
  own.sceneObject().SetActive(false);
  runner.Step();
  // The object is already out of the picture when it is destroyed, so no visible change announces
  // that a kept entry has to go. The two steps that follow would use such an entry if it had
  // stayed.
  runner.engine().Destroy(own.sceneObject());
  runner.Step();
  runner.Step();
  EXPECT_EQ(backend->meshes, (std::vector<const Mesh*>{MeshOf(child), MeshOf(late)}));
}

TEST_F(RenderSystemTest, EveryEnabledCameraDrawsInDepthOrder) {
  Box("Box", 0);
  SceneObject& second = scene.CreateObject("Second camera");
  Camera& overlay = second.AddComponent<Camera>();
  overlay.depth = -1;
  runner.Step();
  EXPECT_EQ(backend->cameras, 2);
  // The record covers a whole frame and not one camera: one box seen by two cameras gives two
  // entries.
  EXPECT_EQ(backend->meshes.size(), 2u);
  overlay.SetEnabled(false);
  runner.Step();
  EXPECT_EQ(backend->cameras, 1);
}

TEST_F(RenderSystemTest, MaterialOfOneRendererIsItsOwnCopy) {
  MeshRenderer& a = Box("A", 0);
  MeshRenderer& b = Box("B", 0);
  // material() replaces this renderer's reference to `shared` with a copy before the colour is
  // written, so the write cannot reach B.
  a.material().color = Color::White();
  EXPECT_EQ(shared->color, Color::Red()) << "the shared material is left alone";
  EXPECT_EQ(b.sharedMaterial(), shared);
  Material& own = a.material();
  EXPECT_EQ(&own, &a.material()) << "the copy is made once";

  // A hit flash: save the array, swap the first slot, give the saved array back.
  auto flash = std::make_shared<Material>(Color::White(), false);
  auto extra = std::make_shared<Material>(Color::Blue());
  b.SetMaterials({shared, extra, extra});
  // Both variables are copies of the array of pointers, so replacing a slot in `flashed` leaves
  // `saved` as it was; the materials themselves are not copied.
  auto saved = b.materials();
  auto flashed = b.materials();
  flashed[0] = flash;
  b.SetMaterials(flashed);
  EXPECT_EQ(b.sharedMaterials()[0], flash);
  EXPECT_EQ(b.sharedMaterials()[1], extra);
  EXPECT_EQ(b.sharedMaterials()[2], extra);
  b.SetMaterials(saved);
  EXPECT_EQ(b.sharedMaterials()[0], shared);
}

TEST_F(RenderSystemTest, EachMaterialDrawsTheMeshOnceAndBonesUseTheirMaterial) {
  MeshRenderer& box = Box("Box", 0);
  box.SetMaterials({shared, std::make_shared<Material>(Color::Blue())});
  runner.Step();
  // One mesh with two materials is drawn twice, once for each, so draws are not the same as
  // objects.
  EXPECT_EQ(backend->meshes.size(), 2u);

  // Takes the box out of the picture, so the counts below concern the body alone.
  box.SetEnabled(false);
  SceneObject& body = scene.CreateObject("Body");
  SceneObject& head = scene.CreateObject("Head", &body.transform());
  head.transform().SetLocalPosition({0, 1.6f, 0});
  auto& skinned = body.AddComponent<SkinnedMeshRenderer>();
  auto torso = PrimitiveMesh::Create(PrimitiveType::Capsule);
  auto skull = PrimitiveMesh::Create(PrimitiveType::Sphere);
  skinned.SetMaterials({shared, std::make_shared<Material>(Color::Yellow())});
  // The last argument is an index into the materials set just above: 0 gives the torso the shared
  // red, 1 gives the skull yellow.
  skinned.AddBone(body.transform(), torso, 0);
  skinned.AddBone(head.transform(), skull, 1);
  runner.Step();
  EXPECT_TRUE(backend->Drew(torso.get()));
  EXPECT_TRUE(backend->Drew(skull.get()));
  EXPECT_EQ(backend->meshes.size(), 2u);
  // The renderer sits on the body and stays enabled; a part is also left out when the object its
  // bone belongs to is inactive.
  head.SetActive(false);
  runner.Step();
  EXPECT_EQ(backend->meshes, std::vector<const Mesh*>{torso.get()});
}

// A body's parts are found once and kept: they must follow its part list, a part destroyed, and a
// body placed while no camera drew its layer, the frame it shows again.
TEST_F(RenderSystemTest, BodyPartsFollowTheirListAndShowWhereTheyAreNow) {
  SceneObject& guard = scene.CreateObject("Guard");
  guard.SetLayer(12);
  SceneObject& head = scene.CreateObject("Head", &guard.transform());
  head.transform().SetLocalPosition({0, 1.6f, 0});
  auto& body = guard.AddComponent<SkinnedMeshRenderer>();
  auto torso = PrimitiveMesh::Create(PrimitiveType::Capsule);
  auto skull = PrimitiveMesh::Create(PrimitiveType::Sphere);
  auto cap = PrimitiveMesh::Create(PrimitiveType::Cylinder);
  auto yellow = std::make_shared<Material>(Color::Yellow());
  body.SetMaterials({shared, yellow});
  body.AddBone(guard.transform(), torso, 0);
  body.AddBone(head.transform(), skull, 1);
  camera->cullingMask = ~(1 << 12);
  // Drawn where its bone is this frame, with the material the part names.
  auto expectPart = [&](const Mesh* mesh, const Transform& bone, const Material* material, const char* after) {
    const MeshDraw* draw = backend->DrawOf(mesh);
    // A fatal assertion in a lambda leaves only the lambda. That is enough to avoid the null
    // dereference below, and the test then goes on with its next step.
    ASSERT_NE(draw, nullptr) << after;
    EXPECT_EQ(draw->material, material) << after;
    EXPECT_EQ(draw->model, bone.worldMatrix()) << after;
    // The expected product is worked out from the bone's present matrix, so a kept product that
    // missed a change of bone or view does not match.
    EXPECT_EQ(draw->modelViewProjection, backend->viewProjection * bone.worldMatrix()) << after;
  };

  runner.Step();
  EXPECT_TRUE(backend->meshes.empty());
  // The count is of parts, not bodies: the torso and the skull make two.
  EXPECT_EQ(render->stats().meshesCulled, 2) << "parts on a layer no camera draws are counted out";
  guard.transform().SetPosition({1, 0, 2});
  head.transform().SetLocalRotation(Quaternion::Euler(10, 30, 0));
  // This frame runs while the body is still hidden, so the moves are already in the past when it
  // is shown. A renderer that skipped hidden parts and then forgot that they had moved would draw
  // them at their old places.
  runner.Step();
  guard.SetLayer(8);
  runner.Step();
  expectPart(torso.get(), guard.transform(), shared.get(), "shown after moving while hidden");
  expectPart(skull.get(), head.transform(), yellow.get(), "shown after moving while hidden");
  head.transform().SetLocalPosition({0, 1.7f, 0});
  runner.Step();
  expectPart(skull.get(), head.transform(), yellow.get(), "a steady frame with the head posed");

  // A second camera that draws the hidden layer places the body for itself.
  guard.SetLayer(12);
  SceneObject& second = scene.CreateObject("Second camera");
  // Placed and turned like the first camera, so both look at the scene the same way and the matrix
  // check in expectPart holds for either.
  second.transform().SetPosition({0, 10, -10});
  second.transform().SetEulerAngles({45, 0, 0});
  second.AddComponent<Camera>().depth = 1;
  runner.Step();
  expectPart(skull.get(), head.transform(), yellow.get(), "drawn by the camera that draws its layer");
  // The first camera still masks layer 12 and counts out both parts, while the second draws them
  // and adds nothing to the count.
  EXPECT_EQ(render->stats().meshesCulled, 2) << "and counted out by the one that does not";
  Destroy(second);
  guard.SetLayer(8);

  // The three lists run in parallel: entry by entry a bone, its mesh and its material index. The
  // body is back on a drawn layer with one camera left, so exactly one draw is expected.
  body.SetBones({Ref<Transform>(head.transform())}, {cap}, {1});
  runner.Step();
  EXPECT_EQ(backend->meshes, std::vector<const Mesh*>{cap.get()}) << "the list was replaced";
  expectPart(cap.get(), head.transform(), yellow.get(), "the list was replaced");
  body.AddBone(guard.transform(), torso, 0);
  runner.Step();
  EXPECT_EQ(backend->meshes.size(), 2u) << "a part was added";
  // The cap hangs on the head and the torso on the guard itself, so destroying the head must drop
  // one part and keep the renderer working with the other.
  Destroy(head);
  runner.Step();
  EXPECT_EQ(backend->meshes, std::vector<const Mesh*>{torso.get()}) << "the head's part went with it";
}

TEST_F(RenderSystemTest, QuadsOfOneTextureShareOneDrawCall) {
  for (int i = 0; i < 5; ++i) {
    SceneObject& unit = scene.CreateObject("Unit");
    unit.transform().SetPosition({static_cast<float>(i), 0, 0});
    unit.AddComponent<BlobShadow>();
  }
  runner.Step();
  ASSERT_EQ(backend->quadDraws.size(), 1u);
  // An entry holds the number of quads in one draw. Five shadows at five positions end up in a
  // single entry of 5, and with no meshes in the scene that is the frame's only draw call.
  EXPECT_EQ(backend->quadDraws[0], 5u);
  EXPECT_EQ(render->stats().drawCalls, 1);
}

TEST_F(RenderSystemTest, TextMeshLaysItsGlyphsAroundItsAnchor) {
  SceneObject& object = scene.CreateObject("Next floor");
  // Raised by 1 so that ignoring the object's position would show; the loop below takes the 1 off
  // y again to measure from the anchor.
  object.transform().SetPosition({0, 1, 0});
  auto& label = object.AddComponent<TextMesh>();
  label.text = "NEXT\nFLOOR";
  label.characterSize = 0.5f;
  struct Case {
    TextAnchor anchor;
    float left, bottom;  // where the block's box must lie, relative to the origin: -1 before, 1 after
  };
  // Lower left puts the block to the right of and above the origin, upper right to the left of and
  // below it, and the middle gives 0 for both, meaning centred.
  for (Case c : {Case{TextAnchor::LowerLeft, 1, 1}, Case{TextAnchor::UpperRight, -1, -1}, Case{TextAnchor::MiddleCenter, 0, 0}}) {
    label.anchor = c.anchor;
    runner.Step();
    // NEXT has 4 letters and FLOOR 5, with no quad for the line break, so 9 quads of 4 corners
    // make 36 vertices.
    ASSERT_EQ(backend->quadVertices.size(), 9u * 4) << "one quad per visible letter";
    // The limits start at opposite extremes, so the first vertex replaces all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const QuadVertex& v : backend->quadVertices) {
      minX = std::min(minX, v.position.x);
      maxX = std::max(maxX, v.position.x);
      minY = std::min(minY, v.position.y - 1);
      maxY = std::max(maxY, v.position.y - 1);
    }
    // Adds the anchor's number to any failure reported in the rest of this pass of the loop.
    SCOPED_TRACE(static_cast<int>(c.anchor));
    EXPECT_GT(maxY - minY, 0.5f) << "two lines of half a unit each";
    EXPECT_LT(maxY - minY, 1.4f);
    // Left of the origin by at most a hair when the block starts there, and so on.
    if (c.left > 0) {
      EXPECT_GE(minX, -0.05f);
    } else if (c.left < 0) {
      EXPECT_LE(maxX, 0.05f);
    } else {
      // The sum of both edges is twice the middle of the block, so it is near 0 when the block is
      // centred: edges at -0.8 and 0.8 add up to 0.
      EXPECT_NEAR(minX + maxX, 0, 0.1f);
    }
    if (c.bottom > 0) {
      EXPECT_GE(minY, -0.2f);  // the last line's descenders may dip below the block
    } else if (c.bottom < 0) {
      EXPECT_LE(maxY, 0.05f);
    } else {
      EXPECT_NEAR(minY + maxY, 0, 0.2f);
    }
  }
}

TEST_F(RenderSystemTest, MeshRebuiltInPlaceKeepsItsStorage) {
  auto mesh = std::make_shared<Mesh>("cone");
  std::vector<Vector3> vertices = {{0, 0, 0}, {-1, 0, 2}, {1, 0, 2}};
  mesh->SetVertices(vertices);
  mesh->SetUVs(std::vector<Vector2>{{0.5f, 0}, {0, 1}, {1, 1}});
  mesh->SetTriangles(std::vector<int>{0, 1, 2});
  // Remembers the address of the vertex data. The second SetVertices passes the same number of
  // vertices, so it must fill this storage again and not allocate another.
  const Vector3* storage = mesh->vertices().data();
  uint64_t version = mesh->version();
  vertices[1] = {-0.5f, 0, 1};
  mesh->SetVertices(vertices);
  EXPECT_EQ(mesh->vertices().data(), storage);
  // As the address stays the same, it cannot tell anyone that the contents changed; the version
  // has to grow for that.
  EXPECT_GT(mesh->version(), version);
  // Vertex 1 moved from z = 2 to z = 1, but vertex 2 is still at 2, so the largest z stays 2.
  EXPECT_FLOAT_EQ(mesh->bounds().max().z, 2);
  EXPECT_TRUE(mesh->Valid());

  std::string why;
  // Three vertices allow the indices 0 to 2, so 3 is one too many. The setter takes it without
  // complaint, and it is Valid that reports it.
  mesh->SetTriangles(std::vector<int>{0, 1, 3});
  EXPECT_FALSE(mesh->Valid(&why));
  EXPECT_EQ(why, "a triangle refers to a missing vertex");
  // Mends the triangles before the next fault is made, so the second reason can come only from the
  // texture coordinates, one for three vertices.
  mesh->SetTriangles(std::vector<int>{0, 1, 2});
  mesh->SetUVs(std::vector<Vector2>{{0, 0}});
  EXPECT_FALSE(mesh->Valid(&why));
  EXPECT_EQ(why, "the texture coordinates are not one per vertex");
}

TEST_F(RenderSystemTest, PrimitivesAreClosedAndWoundClockwiseFromOutside) {
  for (PrimitiveType type : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                             PrimitiveType::Capsule, PrimitiveType::Cone, PrimitiveType::Quad, PrimitiveType::Plane}) {
    auto mesh = PrimitiveMesh::Create(type);
    SCOPED_TRACE(mesh->name());
    ASSERT_TRUE(mesh->Valid());
    ASSERT_FALSE(mesh->triangles().empty());
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    // Each three indices make a triangle, so `i` is the position of its first corner and i / 3 its
    // number in the messages.
    for (std::size_t i = 0; i < t.size(); i += 3) {
      // With x to the right, y up and z away from the viewer, the corners (0,0,0), (0,1,0),
      // (1,0,0) run clockwise. The cross product of the two edges is then (0, 0, -1), towards the
      // viewer. A clockwise triangle therefore has its face vector on the side it is seen from,
      // where its normals must point too.
      Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      // The comparison is strict, so a triangle without area fails as well, because its cross
      // product is zero.
      ASSERT_GT(Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0) << "triangle " << i / 3;
      Vector3 center = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      // For a solid around the origin, the vector from the origin to a triangle's middle points
      // outwards. The quad and the plane are flat and enclose nothing, so this test has no meaning
      // for them.
      if (type != PrimitiveType::Quad && type != PrimitiveType::Plane) {
        ASSERT_GT(Vector3::Dot(face, center), 0) << "triangle " << i / 3 << " faces inwards";
      }
    }
  }
}

TEST_F(RenderSystemTest, ParticleSystemPlaysItsBurstOnCreationAndEnds) {
  SceneObject& effect = scene.CreateObject("Blood");
  effect.transform().SetPosition({1, 1, 1});
  auto& particles = effect.AddComponent<ParticleSystem>();
  // Set before creation would be the scene file's job; here the defaults play at once.
  EXPECT_TRUE(particles.isPlaying());
  // Times and counts are parallel lists: 12 particles at 0 s and 5 at 0.5 s.
  particles.burstTimes = {0.0f, 0.5f};
  particles.burstCounts = {12, 5};
  particles.startLifetime = 0.8f;
  // Without random variation each particle lives exactly the start lifetime, which the counts
  // below depend on.
  particles.randomness = 0;
  particles.gravity = 1;
  // Starts over from time zero with the new settings, since the system has been playing since it
  // was added.
  particles.Play();
  particles.Simulate(0.1f);
  EXPECT_EQ(particles.particleCount(), 12);
  float firstY = particles.particles()[0].position.y;
  particles.Simulate(0.45f);
  // The clock is at 0.55 s: the second burst has fired and the first, 0.55 s old, still lives, so
  // 12 + 5 = 17.
  EXPECT_EQ(particles.particleCount(), 17);
  EXPECT_LT(particles.particles()[0].velocity.y, particles.startSpeed) << "gravity pulls";
  (void)firstY;
  particles.Simulate(0.5f);
  EXPECT_FALSE(particles.isEmitting());
  // At 1.05 s the first burst is past its lifetime, while the second is only 0.55 s old.
  EXPECT_EQ(particles.particleCount(), 5) << "the first burst has lived its 0.8 s";
  // At 1.55 s the second burst is 1.05 s old and gone too, so nothing is left to play.
  particles.Simulate(0.5f);
  EXPECT_FALSE(particles.isPlaying());

  particles.loop = true;
  particles.duration = 1.0f;
  particles.Play();
  particles.Simulate(0.1f);
  // One long step from 0.1 s to 1.1 s crosses both the burst at 0.5 s and the start of the next
  // cycle at 1.0 s, and neither may be skipped. The first 12 particles die on the way, the 5 are
  // 0.6 s old and 12 new ones have come.
  particles.Simulate(1.0f);
  EXPECT_TRUE(particles.isEmitting());
  EXPECT_EQ(particles.particleCount(), 5 + 12) << "a loop bursts again at the start of each cycle";
}

TEST_F(RenderSystemTest, ParticleSystemNeverExceedsItsCapacity) {
  SceneObject& effect = scene.CreateObject("Money");
  auto& particles = effect.AddComponent<ParticleSystem>();
  particles.maxParticles = 10;
  particles.burstTimes = {0};
  // The burst asks for five times the capacity; 10 particles are made and the other 40 dropped.
  particles.burstCounts = {50};
  particles.Play();
  particles.Simulate(0.01f);
  EXPECT_EQ(particles.particleCount(), 10);
}

// The renderer keeps what it worked out of a mesh draw (bounds, whether it is seen, the product of
// the matrices) from frame to frame; each change below must reach the next frame's draws.
TEST_F(RenderSystemTest, KeptDrawsFollowEveryChangeOfPlacementMeshAndView) {
  SceneObject& group = scene.CreateObject("Group");
  MeshRenderer& child = Box("Child", 0);
  // The group is what moves below, so the child's own local placement never changes and the
  // renderer has to notice a move made further up.
  child.transform().SetParent(&group.transform(), false);
  MeshRenderer& still = Box("Still", 0, {1, 0, 0});
  MeshFilter& filter = *child.sceneObject().GetComponent<MeshFilter>();
  const std::shared_ptr<Mesh> original = filter.mesh();
  // Drawn with the placement and the view of this frame (or not drawn, when `drawn` is false).
  auto expectDraw = [&](const Mesh* mesh, const Transform& transform, bool drawn, const char* after) {
    const MeshDraw* draw = backend->DrawOf(mesh);
    // Checks presence against expectation in both directions; when both say the mesh is absent
    // there is no draw to look into, hence the return that follows.
    ASSERT_EQ(draw != nullptr, drawn) << after;
    if (!draw) return;
    EXPECT_EQ(draw->model, transform.worldMatrix()) << after;
    EXPECT_EQ(draw->modelViewProjection, backend->viewProjection * transform.worldMatrix()) << after;
  };
  // Checks the changed child and also the untouched box, so a change to one that spoils the
  // other's kept draw is found. The child's mesh is fetched anew each time because some steps
  // replace it.
  auto step = [&](const char* after, bool childDrawn, bool stillDrawn = true) {
    runner.Step();
    expectDraw(filter.mesh().get(), child.transform(), childDrawn, after);
    expectDraw(MeshOf(still), still.transform(), stillDrawn, after);
  };

  step("first frame", true);
  step("a steady frame", true);
  group.transform().SetPosition({0, 0, -200});
  step("the parent moved out of view", false);
  group.transform().SetPosition({-1, 0, 1});
  step("the parent moved back", true);
  std::vector<Vector3> far(original->vertices());
  for (Vector3& v : far) v += Vector3(0, 0, -300);
  // Moves the vertices and not the object: no transform changes, so only the mesh can reveal that
  // its bounds are now behind the camera.
  original->SetVertices(far);
  step("the mesh was edited to lie behind the camera", false);
  filter.SetMesh(PrimitiveMesh::Create(PrimitiveType::Box));
  step("another mesh was given", true);
  // The box has no vertex 999, so the mesh fails its own validity check and must drop out of the
  // frame instead of reaching the backend.
  filter.mesh()->SetTriangles(std::vector<int>{0, 1, 999});
  step("the mesh became invalid", false);
  const auto mended = PrimitiveMesh::Create(PrimitiveType::Box);
  // The indices come from another box made the same way, so they fit the vertices this mesh still
  // has.
  filter.mesh()->SetTriangles(mended->triangles().data(), mended->triangles().size());
  step("the mesh was mended", true);
  Transform& eye = camera->transform();
  // Pitch -45 with yaw 180 looks along (0, 1, -1), exactly opposite to the usual direction, so
  // both boxes fall out of view though neither moved.
  eye.SetEulerAngles({-45, 180, 0});
  step("the camera turned away", false, false);
  eye.SetEulerAngles({45, 0, 0});
  step("the camera turned back", true);
  eye.SetPosition({0.5f, 9, -10});
  step("the camera moved", true);
  EXPECT_EQ(render->stats().meshesCulled, 0);
}

// Opaque draws go front to back and transparent ones back to front, ties in scene order, however
// far the order moved since the last frame (the sort starts from the last frame's order).
TEST_F(RenderSystemTest, DrawOrderFollowsDistancesAsTheyChange) {
  auto glass = std::make_shared<Material>(Color(1, 1, 1, 0.5f), true, true);
  std::vector<MeshRenderer*> opaque, transparent;
  for (int i = 0; i < 6; ++i) {
    // Opaque and glass boxes of one index share a z on either side of x = 0, so they are equally
    // far from the eye and one list of indices describes both rows.
    opaque.push_back(&Box("Opaque", 0, {-3, 0, static_cast<float>(i)}));
    transparent.push_back(&Box("Glass", 0, {3, 0, static_cast<float>(i)}));
    transparent.back()->SetSharedMaterial(glass);
  }
  // Two more beyond them, at the same distance from the eye either side of its line of sight.
  MeshRenderer& left = Box("Left", 0, {-1, 0, 20});
  MeshRenderer& right = Box("Right", 0, {1, 0, 20});
  // `nearest`: the indices of the opaque boxes (and of the glass ones beside them) from the eye out.
  auto expectOrder = [&](const std::vector<int>& nearest, std::vector<const MeshRenderer*> pair, const char* after) {
    // Expected are the opaque boxes nearest first, then the pair, which at z = 19 or 20 is behind
    // all of them, then the glass ones farthest first. For {5, 4, 2, 3, 1, 0} the glass is drawn
    // 0, 1, 3, 2, 4, 5.
    runner.Step();
    std::vector<const Mesh*> expected;
    for (int i : nearest) expected.push_back(MeshOf(*opaque[static_cast<std::size_t>(i)]));
    for (const MeshRenderer* one : pair) expected.push_back(MeshOf(*one));
    for (auto at = nearest.rbegin(); at != nearest.rend(); ++at)
      expected.push_back(MeshOf(*transparent[static_cast<std::size_t>(*at)]));
    EXPECT_EQ(backend->meshes, expected) << after;
  };
  // The argument gives the z for each box by index, not the order of drawing: {5, 4, 3, 2, 1, 0}
  // puts box 5 at z = 0, nearest to the eye.
  auto place = [&](const std::vector<int>& z) {
    for (std::size_t i = 0; i < z.size(); ++i) {
      opaque[i]->transform().SetPosition({-3, 0, static_cast<float>(z[i])});
      transparent[i]->transform().SetPosition({3, 0, static_cast<float>(z[i])});
    }
  };
  expectOrder({0, 1, 2, 3, 4, 5}, {&left, &right}, "first frame");
  expectOrder({0, 1, 2, 3, 4, 5}, {&left, &right}, "a steady frame");
  place({5, 4, 3, 2, 1, 0});
  expectOrder({5, 4, 3, 2, 1, 0}, {&left, &right}, "every box moved to the other end");
  // Only boxes 2 and 3 trade places, at z = 2 and z = 3, which is a small repair to an order that
  // is otherwise already sorted.
  place({5, 4, 2, 3, 1, 0});
  expectOrder({5, 4, 2, 3, 1, 0}, {&left, &right}, "two neighbours swapped places");
  right.transform().SetPosition({1, 0, 19});
  expectOrder({5, 4, 2, 3, 1, 0}, {&right, &left}, "the right one came nearer");
  right.transform().SetPosition({1, 0, 20});
  // The frame before had the right box first. Starting from that order, the sort must still put
  // the left one first, so distance alone is not enough and scene order has to be part of the
  // comparison.
  expectOrder({5, 4, 2, 3, 1, 0}, {&left, &right}, "tied again: scene order, not the last frame's");
}

// Runs a change from its late hook, after every other hook of the frame and before the frame is drawn.
class LateChange final : public Behaviour {
 public:
  // Holds at most one pending change; empty means that the hook does nothing.
  std::function<void()> change;
  void OnLateFrame() override {
    if (!change) return;
    // Moved out and cleared before it is called, so it runs once and may set a new `change` for
    // the next frame without destroying the function being run. The explicit null is needed
    // because a moved-from std::function is not guaranteed to be empty.
    const auto run = std::move(change);
    change = nullptr;
    run();
  }
};

// The renderer keeps the camera's sorted mesh draws from frame to frame and works out again only
// what moved; after each change below its frame must be the one a renderer made this frame draws.
// Between frames it looks again only at the meshes at and below a transform that moved or whose
// object was switched, re-layered or given another mesh or materials, and at meshes edited.
TEST_F(RenderSystemTest, KeptDrawsAreWhatAFreshRendererDrawsAfterEveryChange) {
  auto glass = std::make_shared<Material>(Color(1, 1, 1, 0.5f), true, true);
  SceneObject& group = scene.CreateObject("Group");
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 8; ++i) {
    // Two rows of four: x goes from -1.5 to 1.5 and z is 0 or 2, so box 5 stands at (-0.5, 0, 2).
    boxes.push_back(&Box("Box", 0, {static_cast<float>(i % 4) - 1.5f, 0, static_cast<float>(i / 4) * 2}));
    // Boxes 0, 3 and 6 carry an opaque and a transparent material, so each has a draw in both
    // parts of the sorted list. Boxes 6 and 7 hang under the group.
    if (i % 3 == 0) boxes.back()->SetMaterials({shared, glass});
    if (i >= 6) boxes.back()->transform().SetParent(&group.transform());
  }
  SceneObject& guard = scene.CreateObject("Guard");
  SceneObject& arm = scene.CreateObject("Arm", &guard.transform());
  arm.transform().SetLocalPosition({0.5f, 1, 0});
  auto& body = guard.AddComponent<SkinnedMeshRenderer>();
  body.SetMaterials({shared, glass});
  body.AddBone(guard.transform(), PrimitiveMesh::Create(PrimitiveType::Capsule), 0);
  body.AddBone(arm.transform(), PrimitiveMesh::Create(PrimitiveType::Box), 1);
  // These pointers are filled in by some changes and used by later ones; the lambdas capture them
  // by reference, so they see the value at the time they run.
  SceneObject* second = nullptr;
  Scene* other = nullptr;
  SceneObject* holder = nullptr;
  SceneObject& hall = scene.CreateObject("Hall");
  LateChange& late = scene.CreateObject("Late changes").AddComponent<LateChange>();
  auto meshOf = [&](std::size_t box) { return boxes[box]->sceneObject().GetComponent<MeshFilter>(); };

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes build on each other and must keep their order. A destroyed box keeps its place in
  // `boxes` so that the other indices hold, but its pointer is dead: no row after its destruction
  // may use box 7, nor boxes 1 and 6 once the group they hang under is destroyed.
  const Case cases[] = {
      {"a steady frame", [] {}},
      {"a box moved", [&] { boxes[1]->transform().SetPosition({0.2f, 0, 5}); }},
      {"a box moved past another", [&] { boxes[0]->transform().SetPosition({0, 0, 7}); }},
      {"a glass box moved nearer", [&] { boxes[3]->transform().SetPosition({0.5f, 0, -1}); }},
      {"the group moved", [&] { group.transform().SetPosition({0, 0, 1}); }},
      {"a box moved out of view", [&] { boxes[2]->transform().SetPosition({0, 0, -300}); }},
      {"it came back", [&] { boxes[2]->transform().SetPosition({1, 0, 1}); }},
      {"a box was re-parented", [&] { boxes[1]->transform().SetParent(&group.transform()); }},
      {"a renderer disabled", [&] { boxes[4]->SetEnabled(false); }},
      {"enabled again", [&] { boxes[4]->SetEnabled(true); }},
      {"an object switched off", [&] { boxes[5]->sceneObject().SetActive(false); }},
      {"switched on", [&] { boxes[5]->sceneObject().SetActive(true); }},
      {"the group switched off", [&] { group.SetActive(false); }},
      {"the group switched on", [&] { group.SetActive(true); }},
      {"a box destroyed", [&] { runner.engine().Destroy(boxes[7]->sceneObject()); }},
      {"a box added", [&] { boxes.push_back(&Box("Late", 0, {0, 0, 3})); }},
      {"a box's materials swapped", [&] { boxes[4]->SetMaterials({glass}); }},
      {"swapped back", [&] { boxes[4]->SetMaterials({shared}); }},
      {"a shared material turned transparent", [&] { shared->transparent = true; }},
      {"and opaque again", [&] { shared->transparent = false; }},
      {"a material's queue moved", [&] { glass->renderQueue = -5; }},
      {"a renderer's own material", [&] { boxes[6]->material().color = Color::Blue(); }},
      {"a mesh edited", [&] { boxes[0]->sceneObject().GetComponent<MeshFilter>()->mesh()->SetVertices(
                                  PrimitiveMesh::Create(PrimitiveType::Sphere)->vertices()); }},
      {"another mesh given", [&] { boxes[0]->sceneObject().GetComponent<MeshFilter>()->SetMesh(
                                       PrimitiveMesh::Create(PrimitiveType::Cylinder)); }},
      {"a layer changed", [&] { boxes[3]->sceneObject().SetLayer(5); }},
      {"the camera's mask left it out", [&] { camera->cullingMask = ~(1 << 5); }},
      {"the body posed", [&] { arm.transform().SetLocalRotation(Quaternion::Euler(30, 0, 0)); }},
      {"the body's parts replaced", [&] { body.SetBones({Ref<Transform>(arm.transform())}, {PrimitiveMesh::Create(PrimitiveType::Sphere)}, {1}); }},
      {"the camera moved", [&] { camera->transform().SetPosition({0.5f, 9, -10}); }},
      {"the camera turned", [&] { camera->transform().SetEulerAngles({40, 5, 0}); }},
      {"a second camera", [&] {
         second = &scene.CreateObject("Second camera");
         second->transform().SetPosition({0, 5, -8});
         second->AddComponent<Camera>().depth = 1;
       }},
      {"a box moved under two cameras", [&] { boxes[5]->transform().SetPosition({-1, 0, 4}); }},
      {"the second camera gone", [&] { runner.engine().Destroy(*second); }},
      {"the group hung under a hall", [&] { group.transform().SetParent(&hall.transform()); }},
      {"the hall moved", [&] { hall.transform().SetPosition({0.5f, 0, 0.5f}); }},
      {"the hall turned, in a late hook", [&] { late.change = [&] { hall.transform().SetEulerAngles({0, 20, 0}); }; }},
      {"a box moved while switched off", [&] {
         // The move happens while the object is off, so the frame shows nothing of it; the next
         // row checks that the new place was not missed.
         boxes[5]->sceneObject().SetActive(false);
         boxes[5]->transform().SetPosition({1, 0, 3});
       }},
      {"switched on where it now is", [&] { boxes[5]->sceneObject().SetActive(true); }},
      {"the hall switched off and on in one frame", [&] {
         // The state is the same before and after, so the frame must not lose the boxes below the
         // hall to the first of the two notices.
         hall.SetActive(false);
         hall.SetActive(true);
       }},
      {"a mesh edited while switched off", [&] {
         // Switched off first, so the mesh changes while no draw of it is wanted, and the edit has
         // to be noticed when the box returns.
         boxes[2]->sceneObject().SetActive(false);
         meshOf(2)->mesh()->SetVertices(PrimitiveMesh::Create(PrimitiveType::Capsule)->vertices());
       }},
      {"switched on with the edited mesh", [&] { boxes[2]->sceneObject().SetActive(true); }},
      {"a box's mesh taken away", [&] { meshOf(2)->SetMesh(nullptr); }},
      {"given back", [&] { meshOf(2)->SetMesh(PrimitiveMesh::Create(PrimitiveType::Box)); }},
      {"a mesh emptied", [&] { meshOf(4)->mesh()->Clear(); }},
      {"a box moved to the layer no camera draws", [&] { boxes[2]->sceneObject().SetLayer(5); }},
      {"and moved there", [&] { boxes[2]->transform().SetPosition({0, 0, 2}); }},
      {"back to a drawn layer", [&] { boxes[2]->sceneObject().SetLayer(0); }},
      {"a part of the body switched off", [&] { arm.SetActive(false); }},
      {"and on", [&] { arm.SetActive(true); }},
      {"a box moved to and fro more often in a frame than the renderer keeps count of", [&] {
         // Running up to and including kChangeLog makes one move more than that constant. The x
         // value cycles from 0 to 0.6, for example i = 13 gives 13 % 7 = 6 and so 0.6.
         for (uint64_t i = 0; i <= Transform::kChangeLog; ++i)
           boxes[0]->transform().SetPosition({static_cast<float>(i % 7) * 0.1f, 0, 2});
       }},
      {"a renderer added in a late hook", [&] {
         // Only stored here and run during the next step, so `holder` stays null until that frame
         // and may be used only by later rows.
         late.change = [&] {
           holder = &scene.CreateObject("Holder");
           holder->AddComponent<MeshFilter>().SetMesh(PrimitiveMesh::Create(PrimitiveType::Sphere));
           holder->AddComponent<MeshRenderer>().SetSharedMaterial(glass);
         };
       }},
      {"its material's colour and texture changed", [&] {
         // Written straight into a material that several renderers share, without a call on any of
         // them, so their draws have to pick up the new values by themselves.
         glass->color = Color(0.2f, 0.4f, 0.6f, 0.5f);
         glass->texture = std::make_shared<Texture>(2, 2);
       }},
      {"a renderer given its own material", [&] { holder->GetComponent<MeshRenderer>()->material().color = Color::Red(); }},
      {"the group destroyed with its boxes", [&] { runner.engine().Destroy(group); }},
      {"a scene loaded beside", [&] {
         other = &runner.engine().CreateEmptyScene("Other");
         SceneObject& extra = other->CreateObject("Extra");
         extra.AddComponent<MeshFilter>().SetMesh(PrimitiveMesh::Create(PrimitiveType::Box));
         extra.AddComponent<MeshRenderer>().SetSharedMaterial(glass);
       }},
      {"that scene unloaded", [&] { runner.engine().RequestUnload(*other); }},
  };
  // The change's frame, then a steady one after it.
  for (const Case& c : cases) {
    c.change();
    // The first frame contains the change; the second has none and would show a kept result that
    // was right only for the moment.
    for (const char* frame : {"the frame of the change", "a frame later"}) {
      runner.Step();
      // Built after the step, on the same engine and the same state of the scene, with nothing
      // kept from earlier frames. It is not added as a subsystem, so the engine does not drive it
      // and Render is called by hand.
      RenderSystem fresh(runner.engine(), std::make_unique<RecordingBackend>());
      fresh.Render();
      EXPECT_TRUE(SameDrawing(*backend, static_cast<RecordingBackend&>(fresh.backend()))) << c.what << ", " << frame;
      // Compares the raw bytes, so a counter added to RenderStats is covered without a change
      // here. In return, anything in it that differs between two equal frames, such as a time or
      // unset padding, would fail this check.
      EXPECT_EQ(std::memcmp(&render->stats(), &fresh.stats(), sizeof(RenderStats)), 0) << c.what << ", " << frame;
    }
  }
  // Two renderers that both drew nothing would also agree, so this makes sure that the last frame
  // still had a picture to compare.
  EXPECT_GT(render->stats().meshesDrawn, 6);
}

}  // namespace
