/*
 * Assembles a complete demo room in code: camera, light, floor, walls, props, figures, cash,
 * particles and a HUD. The helpers each create scene objects and attach components, and
 * BuildTestScene calls them in turn and returns the filled scene. Two small behaviours then act
 * per frame: one turns the cash pieces, the other moves the health bar to the player's place on
 * screen. The player figure has to exist before the HUD is built, because the bar takes its
 * transform as target. Layer 12 links the camera mask with the hidden guard, so those two must
 * change together.
 */
#include "TestScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {

// Cash pieces spin while they lie on the floor.
class Spin final : public Behaviour {
 public:
  // A default only; BuildTestScene gives each cash piece its own speed.
  float degreesPerSecond = 120;

 protected:
  void OnFrame() override {
    // Scaling by the frame time keeps the speed independent of the frame rate: at 120 degrees per
    // second a frame of 1/60 s turns the piece by 2 degrees.
    transform().Rotate({0, degreesPerSecond * Engine::Current().time().deltaTime, 0});
  }
};

// Keeps a HUD element over a point of the world, as the health bar floats over the player.
class FollowOnScreen final : public Behaviour {
 public:
  Ref<Transform> target;
  Vector3 offset;

 protected:
  void OnLateFrame() override {
    Camera* camera = Camera::main();
    // Without a main camera or a target the element simply keeps its last position.
    if (!camera || !target) return;
    Vector3 screen = camera->WorldToScreenPoint(target->position() + offset);
    // Only x and y of the projected point are used; z is set to 0 so the point's depth does not
    // move the element off the canvas plane.
    transform().SetPosition({screen.x, screen.y, 0});
  }
};

// The anchor doubles as the pivot, so the offset runs between the same point of parent and widget.
// With top right and {-40, -40}, the widget's top right corner lies 40 units left of and 40 below
// the parent's.
SceneObject& Widget(Scene& scene, Transform& parent, const char* name, Vector2 anchor, Vector2 size, Vector2 at) {
  SceneObject& object = scene.CreateObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors(anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return object;
}

// Adds the text to an existing widget and centres it in that widget's rectangle, so the size
// passed to Widget decides where the words end up.
void Label(SceneObject& object, const char* text, float size) {
  auto& label = object.AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetAlignment(TextAnchor::MiddleCenter);
  object.AddComponent<Outline>();
}

Image& Picture(SceneObject& object, const char* texture, Color color = Color::White()) {
  auto& image = object.AddComponent<Image>();
  // A null texture is allowed and leaves the image a plain coloured rectangle, as the health bar's
  // fill uses it.
  if (texture) image.SetTexture(TextureLibrary::Get(texture));
  image.SetColor(color);
  return image;
}

// The in-level HUD at the portrait reference size: captions and the progress strip at the top,
// the enemy and cash counters in the corners, the cash hint, the health bar over the player and
// the joystick where the thumb rests.
void Hud(Scene& scene, Transform& player) {
  SceneObject& root = scene.CreateObject("Hud");
  root.AddComponent<Canvas>();
  Transform& hud = root.transform();
  const Vector2 top(0.5f, 1), topLeft(0, 1), topRight(1, 1), middle(0.5f, 0.5f), bottom(0.5f, 0);
  Label(Widget(scene, hud, "Contract", top, {700, 80}, {0, -70}), "CONTRACT 1", 52);
  Label(Widget(scene, hud, "Stage", top, {700, 70}, {0, -140}), "STAGE 3", 40);
  SceneObject& strip = Widget(scene, hud, "Strip", top, {820, 70}, {0, -205});
  // The group spaces the cells, which is why they are created with no offset. Nine cells of 56,
  // one of 68 and nine gaps of 14 take 698 units, which fits the strip's 820.
  strip.AddComponent<HorizontalLayoutGroup>().SetSpacing(14);
  for (int i = 0; i < 10; ++i) {
    // Index 2 is the third cell, matching the "STAGE 3" caption. Cells 0 and 1 are drawn as done
    // in near-solid white, and those after the current one are faint.
    bool current = i == 2;
    Vector2 size = current ? Vector2(68, 50) : Vector2(56, 34);
    Color color = i < 2 ? Color(1, 1, 1, 0.95f) : current ? Color(1.0f, 0.84f, 0.25f) : Color(1, 1, 1, 0.35f);
    Picture(Widget(scene, strip.transform(), "Cell", middle, size, {}), "rounded", color);
  }
  SceneObject& enemies = Widget(scene, hud, "Enemies", topLeft, {260, 100}, {40, -40});
  Picture(Widget(scene, enemies.transform(), "Target", {0, 0.5f}, {72, 72}, {0, 0}), "ring", Color(1, 0.35f, 0.3f));
  // Both pictures are anchored at their left edge, so the offset of 24 centres the dot in the
  // ring: (72 - 24) / 2.
  Picture(Widget(scene, enemies.transform(), "Dot", {0, 0.5f}, {24, 24}, {24, 0}), "circle", Color(1, 0.35f, 0.3f));
  Label(Widget(scene, enemies.transform(), "Count", {0, 0.5f}, {150, 100}, {96, 0}), "3", 64);
  SceneObject& cash = Widget(scene, hud, "Cash", topRight, {300, 100}, {-40, -40});
  Picture(Widget(scene, cash.transform(), "Icon", {1, 0.5f}, {100, 100}, {0, 0}), "cash");
  // Shifted left by the icon's width of 100, so the number ends where the icon begins.
  Label(Widget(scene, cash.transform(), "Count", {1, 0.5f}, {190, 100}, {-100, 0}), "1250", 64);
  Label(Widget(scene, hud, "Hint", topRight, {200, 70}, {-60, -140}), "+3", 48);

  SceneObject& bar = Widget(scene, hud, "Health bar", middle, {150, 22}, {0, 0});
  Picture(bar, "rounded", Color(0.1f, 0.1f, 0.14f, 0.6f));
  // 142 by 14 inside a bar of 150 by 22 leaves a border of 4 units on each side.
  Image& fill = Picture(Widget(scene, bar.transform(), "Fill", middle, {142, 14}, {}), nullptr, Color(0.36f, 0.86f, 0.4f));
  fill.SetType(Image::Type::Filled);
  fill.SetFillMethod(Image::FillMethod::Horizontal);
  fill.SetFillAmount(2.0f / 3.0f);
  auto& follow = bar.AddComponent<FollowOnScreen>();
  follow.target = &player;
  // World units above the player's origin at his feet. His head is centred at 1.62, so the bar
  // floats clear of it.
  follow.offset = {0, 2.2f, 0};

  SceneObject& ring = Widget(scene, hud, "Joystick", bottom, {300, 300}, {0, 330});
  Picture(ring, "ring", Color(1, 1, 1, 0.55f));
  // The knob is drawn as if pushed: {45, 55} is about 71 units from the centre, and with its own
  // radius of 65 it reaches 136, inside the ring's 150.
  Picture(Widget(scene, ring.transform(), "Knob", middle, {130, 130}, {45, 55}), "circle", Color(1, 1, 1, 0.9f));
}

// Each call makes a new material. Keep the returned pointer and pass it on where several objects
// should share one, as the walls and crates do.
std::shared_ptr<Material> Lit(Color color) { return std::make_shared<Material>(color, true); }

SceneObject& Solid(Scene& scene, const char* name, PrimitiveType shape, Vector3 position, Vector3 scale,
                   std::shared_ptr<Material> material, Transform* parent = nullptr) {
  SceneObject& object = scene.CreateObject(name, parent);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalScale(scale);
  // The mesh is shared between objects, so size must come from the transform's scale and the mesh
  // itself must not be edited. The floor, which needs its own texture coordinates, creates a
  // separate mesh for that reason.
  object.AddComponent<MeshFilter>().SetMesh(PrimitiveMesh::Shared(shape));
  object.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
  return object;
}

// A figure on a rig of primitive parts: body, head, two arms, two legs and an accent band.
SceneObject& Figure(Scene& scene, const char* name, Vector3 position, float heading, float size, Color suit,
                    Color accent, bool armed) {
  static const Color skin(0.93f, 0.76f, 0.62f);
  SceneObject& root = scene.CreateObject(name);
  root.SetLayer(8);
  root.transform().SetPosition(position);
  root.transform().SetEulerAngles({0, heading, 0});
  root.transform().SetLocalScale({size, size, size});
  // One renderer on the root draws all the parts, and the joints only carry transforms. That is
  // why setting the layer on the returned root is enough to hide a whole figure.
  auto& body = root.AddComponent<SkinnedMeshRenderer>();
  // The order matters, since the bone calls below pick a material by index: 0 suit, 1 accent, 2
  // skin, 3 weapon.
  body.SetMaterials({Lit(suit), Lit(accent), Lit(skin), Lit(Color(0.16f, 0.17f, 0.2f))});
  // Positions are local to the root, so the figure's size scales them too: at 1.12 a head at 1.62
  // sits about 1.81 above the floor.
  auto bone = [&](const char* part, Vector3 at, Vector3 scale, PrimitiveType shape, int material, Vector3 euler = {}) {
    SceneObject& joint = scene.CreateObject(part, &root.transform());
    joint.transform().SetLocalPosition(at);
    joint.transform().SetLocalEulerAngles(euler);
    joint.transform().SetLocalScale(scale);
    body.AddBone(joint.transform(), PrimitiveMesh::Shared(shape), material);
  };
  bone("Body", {0, 1.05f, 0}, {0.5f, 0.33f, 0.34f}, PrimitiveType::Capsule, 0);
  bone("Head", {0, 1.62f, 0}, {0.34f, 0.34f, 0.34f}, PrimitiveType::Sphere, 2);
  bone("Band", {0, 1.38f, 0}, {0.36f, 0.05f, 0.3f}, PrimitiveType::Cylinder, 1);
  // The arms mirror each other: x and the roll about z change sign, while the forward tilt of -20
  // stays the same.
  bone("Left arm", {-0.33f, 1.08f, 0.05f}, {0.14f, 0.24f, 0.14f}, PrimitiveType::Capsule, 0, {-20, 0, 8});
  bone("Right arm", {0.33f, 1.08f, 0.05f}, {0.14f, 0.24f, 0.14f}, PrimitiveType::Capsule, 0, {-20, 0, -8});
  bone("Left leg", {-0.13f, 0.42f, 0}, {0.17f, 0.22f, 0.17f}, PrimitiveType::Capsule, 0);
  bone("Right leg", {0.13f, 0.42f, 0}, {0.17f, 0.22f, 0.17f}, PrimitiveType::Capsule, 0);
  if (armed) bone("Weapon", {0.36f, 0.95f, 0.3f}, {0.09f, 0.1f, 0.45f}, PrimitiveType::Box, 3);
  root.AddComponent<BlobShadow>().radius = 0.45f;
  return root;
}

// The vision cone of a guard: the nine-ray fan laid on the floor in front of him.
void Cone(Scene& scene, SceneObject& guard, Color color, float cut) {
  SceneObject& cone = scene.CreateObject("Cone", &guard.transform());
  // Raised slightly so the fan does not lie in the same plane as the floor and flicker against it.
  // As a child of the guard it also takes his heading and scale.
  cone.transform().SetLocalPosition({0, 0.03f, 0.2f});
  const float width = 2.5f, length = 4.5f;
  // Vertex 0 is the tip at the cone's origin, and 1 to 9 are the ray ends from left to right.
  std::vector<Vector3> vertices(10);
  std::vector<Vector2> uv(10);
  uv[0] = {0.5f, 0};
  for (int k = 1; k <= 9; ++k) {
    // Spreads the nine rays evenly from -1 to 1 in steps of 0.25: k = 1 gives -1, k = 5 gives 0
    // and k = 9 gives 1.
    float f = -1.0f + 0.25f * static_cast<float>(k - 1);
    // Rays on the right are cut short, as a wall would.
    float r = (k >= 7) ? cut : 1.0f;
    // Scaling the whole vector shortens a ray without turning it. With a cut of 0.55, ray 7 ends
    // at (0.6875, 0, 2.475) instead of (1.25, 0, 4.5).
    vertices[static_cast<std::size_t>(k)] = Vector3(width * f, 0, length) * r;
    Vector3 v = vertices[static_cast<std::size_t>(k)];
    // A shortened ray samples the texture only as far as it reaches, so the picture is cropped
    // rather than squeezed. Ray 7 at 0.55 gets (0.6375, 0.55). For a full ray both formulas agree:
    // ray 7 gets u = 0.75 either way.
    uv[static_cast<std::size_t>(k)] = r < 1 ? Vector2(v.x / width * 0.5f + 0.5f, v.z / length)
                                            : Vector2(static_cast<float>(k - 1) / 8.0f, 1);
  }
  std::vector<int> triangles;
  // Eight triangles join the tip to neighbouring ray ends. Keep k before k + 1, because swapping
  // them reverses the winding and so the side the fan faces.
  for (int k = 1; k <= 8; ++k) triangles.insert(triangles.end(), {0, k, k + 1});
  auto mesh = std::make_shared<Mesh>("cone");
  mesh->SetVertices(vertices);
  mesh->SetUVs(uv);
  mesh->SetTriangles(triangles);
  cone.AddComponent<MeshFilter>().SetMesh(mesh);
  auto material = std::make_shared<Material>(color, false, true);
  material->texture = TextureLibrary::Get("cone");
  cone.AddComponent<MeshRenderer>().SetSharedMaterial(material);
}

void Footprints(Scene& scene, Vector3 from, Vector3 to, int count) {
  // Dividing by count, not count - 1, makes the last print stop one step short of the end. From x
  // = -5 to -1.8 with 9 prints the step is about 0.36 and the last lies near -2.16. The count must
  // be above zero.
  Vector3 step = (to - from) / static_cast<float>(count);
  // x comes first because heading 0 points along +z; a walk along +x gives 90 degrees.
  float heading = std::atan2(step.x, step.z) * Mathf::kRad2Deg;
  // The walking direction turned a quarter to the right on the floor, normalised so the sideways
  // offset does not depend on the step length.
  Vector3 right = Vector3(step.z, 0, -step.x).Normalized();
  for (int i = 0; i < count; ++i) {
    SceneObject& print = scene.CreateObject("Footstep");
    float side = (i % 2 == 0) ? 0.12f : -0.12f;
    print.transform().SetPosition(from + step * static_cast<float>(i) + right * side + Vector3(0, 0.02f, 0));
    // The 90 degree pitch lays the upright sprite flat on the floor, and the heading then points
    // it along the walk.
    print.transform().SetEulerAngles({90, heading, 0});
    auto& sprite = print.AddComponent<SpriteRenderer>();
    sprite.sprite = TextureLibrary::Get("footprint");
    sprite.size = {0.22f, 0.36f};
    // Older prints have faded more.
    sprite.color = Color(1, 1, 1, 0.25f + 0.75f * static_cast<float>(i + 1) / static_cast<float>(count));
  }
}

}  // namespace

Scene& BuildTestScene(Engine& engine) {
  Scene& scene = engine.CreateEmptyScene("Test scene");

  SceneObject& rig = scene.CreateObject("Camera Rig");
  rig.transform().SetPosition({0, 12, -8});
  // From a height of 12 at z = -8, a downward pitch of 55 degrees meets the floor near z = 0.4,
  // about the middle of the room.
  rig.transform().SetEulerAngles({55, 0, 0});
  Camera& camera = rig.AddComponent<Camera>();
  camera.fieldOfView = 50;
  // The health bar's follower looks up Camera::main(), and this is the only camera created here.
  camera.isMain = true;
  camera.backgroundColor = Color(0.80f, 0.83f, 0.87f);
  // Draws every layer except 12, the one given to the hidden guard.
  camera.cullingMask = ~(1 << 12);

  SceneObject& sun = scene.CreateObject("Sun");
  // From the upper left, behind the camera's shoulder, so the faces the camera sees are lit.
  sun.transform().SetEulerAngles({40, 30, 0});
  sun.AddComponent<Light>().intensity = 0.55f;

  // Floor: light cool grey with a faint tile grid, one tile per unit.
  auto floorMesh = PrimitiveMesh::Create(PrimitiveType::Plane);
  std::vector<Vector2> tiles = floorMesh->uv();
  // The 20 belongs with the floor's scale of 2 set below; change one without the other and the
  // tiles no longer measure one unit.
  for (Vector2& t : tiles) t = Vector2(t.x * 20, t.y * 20);
  floorMesh->SetUVs(tiles);
  SceneObject& floor = scene.CreateObject("Floor");
  floor.transform().SetLocalScale({2, 1, 2});
  floor.AddComponent<MeshFilter>().SetMesh(floorMesh);
  auto floorMaterial = Lit(Color(0.83f, 0.86f, 0.90f));
  floorMaterial->texture = TextureLibrary::Get("grid");
  floor.AddComponent<MeshRenderer>().SetSharedMaterial(floorMaterial);

  // Walls: off-white blocks with a darker top edge.
  auto wall = Lit(Color(0.95f, 0.95f, 0.93f));
  auto wallTop = Lit(Color(0.55f, 0.58f, 0.64f));
  struct Block {
    Vector3 at, size;
  };
  // Each entry is a centre and a full size, so y = 1 with a height of 2 stands on the floor. The
  // back wall's width of 13 spans -6.5 to 6.5, reaching the outer faces of the side walls.
  const Block walls[] = {{{-6, 1, 2}, {1, 2, 12}}, {{6, 1, 2}, {1, 2, 12}}, {{0, 1, 8}, {13, 2, 1}},
                         {{-3.5f, 1, 3}, {4, 2, 0.6f}}, {{3.5f, 1, -1}, {3, 2, 0.6f}}};
  for (const Block& b : walls) {
    Solid(scene, "Wall", PrimitiveType::Box, b.at, b.size, wall).SetLayer(10);
    // The cap rests on the wall: for a height of 2 its centre is at 2.04 and it fills 2.00 to
    // 2.08. It overhangs by 0.01 on each side so its faces do not coincide with the wall's.
    Solid(scene, "Wall top", PrimitiveType::Box, b.at + Vector3(0, b.size.y * 0.5f + 0.04f, 0),
          {b.size.x + 0.02f, 0.08f, b.size.z + 0.02f}, wallTop)
        .SetLayer(10);
  }

  // Props in two muted accents.
  auto crate = Lit(Color(0.78f, 0.62f, 0.42f));
  auto desk = Lit(Color(0.42f, 0.55f, 0.66f));
  // Boxes are placed at half their height so that they rest on the floor; resizing one means
  // changing its y as well.
  Solid(scene, "Crate", PrimitiveType::Box, {-4.6f, 0.45f, -2.5f}, {0.9f, 0.9f, 0.9f}, crate);
  Solid(scene, "Crate", PrimitiveType::Box, {-4.5f, 0.35f, -1.4f}, {0.7f, 0.7f, 0.7f}, crate)
      .transform()
      .SetEulerAngles({0, 20, 0});
  Solid(scene, "Desk", PrimitiveType::Box, {4.2f, 0.4f, 4.5f}, {2.0f, 0.8f, 1.0f}, desk);
  Solid(scene, "Pillar", PrimitiveType::Cylinder, {0, 1, 5.2f}, {0.7f, 1, 0.7f}, Lit(Color(0.86f, 0.87f, 0.9f)));
  SceneObject& plant = Solid(scene, "Plant pot", PrimitiveType::Cylinder, {4.6f, 0.3f, 0.5f}, {0.6f, 0.3f, 0.6f},
                             Lit(Color(0.72f, 0.45f, 0.32f)));
  Solid(scene, "Plant", PrimitiveType::Sphere, {4.6f, 1.0f, 0.5f}, {1.0f, 0.9f, 1.0f}, Lit(Color(0.36f, 0.66f, 0.38f)));
  plant.AddComponent<BlobShadow>().radius = 0.5f;

  // The player: navy suit, red band.
  SceneObject& player = Figure(scene, "Player", {0, 0, -1.5f}, 20, 1.0f, Color(0.16f, 0.2f, 0.34f), Color(0.9f, 0.16f, 0.16f), false);
  // Guards: mustard and orange, a little larger, armed; one sees the player (red cone).
  SceneObject& guard = Figure(scene, "Guard", {-2.5f, 0, 5.5f}, 150, 1.12f, Color(0.93f, 0.66f, 0.2f),
                              Color(0.3f, 0.3f, 0.32f), true);
  // A cut of 1 leaves all nine rays at full length.
  Cone(scene, guard, Color(1, 0.2f, 0.2f, 0.45f), 1.0f);
  SceneObject& patrol = Figure(scene, "Guard 2", {2.8f, 0, 1.6f}, 250, 1.12f, Color(0.95f, 0.5f, 0.22f),
                               Color(0.3f, 0.3f, 0.32f), true);
  Cone(scene, patrol, Color(1, 1, 1, 0.35f), 0.55f);
  // A hidden guard: on the layer the camera leaves out; only his footprints show.
  Figure(scene, "Hidden guard", {-1.5f, 0, 1.2f}, 90, 1.12f, Color(0.93f, 0.66f, 0.2f), Color(0.3f, 0.3f, 0.32f), true)
      .SetLayer(12);
  // The prints are separate objects, not children of the hidden guard, so his layer does not hide
  // them. They share his z of 1.2 and lead towards him.
  Footprints(scene, {-5.0f, 0, 1.2f}, {-1.8f, 0, 1.2f}, 9);

  // Cash: green bills and gold coins, spinning.
  auto bill = std::make_shared<Material>(Color::White(), false);
  bill->texture = TextureLibrary::Get("cash");
  auto coin = Lit(Color(0.98f, 0.78f, 0.22f));
  for (int i = 0; i < 6; ++i) {
    float a = static_cast<float>(i) * 1.05f;
    // A step of 1.05 radians is about 60 degrees, so the six pieces go once round an ellipse with
    // radii 0.8 and 0.6.
    Vector3 at(-1.4f + std::cos(a) * 0.8f, 0.25f, -3.2f + std::sin(a) * 0.6f);
    SceneObject& piece = (i % 2 == 0) ? Solid(scene, "Bill", PrimitiveType::Box, at, {0.36f, 0.03f, 0.2f}, bill)
                                      : Solid(scene, "Coin", PrimitiveType::Cylinder, at, {0.24f, 0.02f, 0.24f}, coin);
    piece.transform().SetEulerAngles({0, static_cast<float>(i) * 40.0f, 0});
    // Speeds run from 90 to 165 degrees per second, so the pieces do not turn in step.
    piece.AddComponent<Spin>().degreesPerSecond = 90.0f + 15.0f * static_cast<float>(i);
    piece.AddComponent<BlobShadow>().radius = 0.18f;
  }

  // A short burst of dark red where a guard was struck, repeating.
  SceneObject& blood = scene.CreateObject("Blood");
  blood.transform().SetPosition({-2.5f, 1.0f, 5.5f});
  auto& burst = blood.AddComponent<ParticleSystem>();
  burst.loop = true;
  burst.duration = 1.5f;
  // Times and counts are paired by index: 24 particles at the start of each loop. They live 0.7 s
  // of the 1.5 s loop, so one burst is gone before the next begins.
  burst.burstTimes = {0};
  burst.burstCounts = {24};
  burst.startLifetime = 0.7f;
  burst.startSpeed = 3.5f;
  burst.startSize = 0.16f;
  burst.spread = 60;
  burst.gravity = 1.2f;
  burst.startColor = Color(0.55f, 0.04f, 0.06f);
  burst.colorOverLifetime = Color(1, 1, 1, 0);
  burst.sizeOverLifetime = {1.0f, 0.5f};
  burst.Play();

  // The lift, labelled in the world.
  Solid(scene, "Lift", PrimitiveType::Box, {1.9f, 0.02f, -3.3f}, {1.3f, 0.04f, 1.2f}, Lit(Color(0.36f, 0.74f, 0.62f)));
  SceneObject& label = scene.CreateObject("Next floor");
  label.transform().SetPosition({1.9f, 0.9f, -3.3f});
  // The same pitch as the camera rig, so the text faces the viewer squarely.
  label.transform().SetEulerAngles({55, 0, 0});
  auto& text = label.AddComponent<TextMesh>();
  text.text = "NEXT FLOOR";
  text.characterSize = 0.3f;
  text.color = Color(0.2f, 0.45f, 0.4f);

  Hud(scene, player.transform());
  return scene;
}
