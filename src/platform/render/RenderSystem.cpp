/*
 * Turns the loaded scenes into an ordered run of backend calls, once per frame. Render lists the
 * drawing components when the scene structure changed, gathers what they show now, draws each
 * camera in order of depth and puts the UI on top. Placements, mesh lists, draw lists and sort
 * orders live on between frames and are reused where stamps, versions and change logs show no
 * difference. `_kept.valid` guards the mesh draw lists, so code that alters the mesh list must
 * clear it. World quads share one batch, flushed before a mesh and at a camera's end.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/content/BuildList.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextureLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Font.h"

namespace Platform {

namespace {

// Quads per batch; four corners each with 16-bit indices.
constexpr std::size_t kMaxBatchQuads = 16384;
// The queue is compared before distance, so this value places shadows among the transparent draws
// however near or far they are.
constexpr int kShadowQueue = 2500;

// Says nothing about the object's place in the hierarchy; callers test `activeInHierarchy`
// separately.
bool Running(const Behaviour& behaviour) { return behaviour.enabled() && behaviour.created(); }

// A layer's bit in a culling mask (none outside the 32 layers).
uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? uint32_t{1} << layer : 0; }

// Columns 0 to 2 are the model's scaled axes and column 3 is its position.
Vector3 Column(const Matrix4x4& m, int column) { return {m(0, column), m(1, column), m(2, column)}; }

// The longest axis keeps a bounding sphere large enough under uneven scale: axes of length 1, 2
// and 3 turn a radius of 0.5 into 1.5.
float MaxScale(const Matrix4x4& m) {
  return std::sqrt(std::max({Column(m, 0).SqrMagnitude(), Column(m, 1).SqrMagnitude(), Column(m, 2).SqrMagnitude()}));
}

constexpr uint32_t kNoEntry = UINT32_MAX;

// The lowest address bits are dropped because alignment leaves them nearly constant. The product
// mixes towards its high bits, and the final shift brings those down to where the slot mask reads.
std::size_t HashOf(const void* key) {
  return static_cast<std::size_t>((reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull >> 20);
}

// An open-addressed index by address into `entries` (each with its `key`), twice as roomy as needed.
template <class Entry>
void FillSlots(std::vector<uint32_t>& slots, const std::vector<Entry>& entries) {
  // A power of two lets `& (size - 1)` wrap the probe. At most half of the slots are filled, so a
  // search for an absent key meets an empty one and ends: 20 entries get 64 slots.
  std::size_t size = 16;
  while (size < entries.size() * 2) size *= 2;
  slots.assign(size, kNoEntry);
  for (std::size_t index = 0; index < entries.size(); ++index) {
    std::size_t slot = HashOf(entries[index].key()) & (size - 1);
    while (slots[slot] != kNoEntry) slot = (slot + 1) & (size - 1);
    slots[slot] = static_cast<uint32_t>(index);
  }
}

// Returns a pointer into `entries`, or null. The slots hold positions, so they must be filled
// again whenever `entries` is rebuilt.
template <class Entry, class Key>
const Entry* FindEntry(const std::vector<uint32_t>& slots, const std::vector<Entry>& entries, const Key* key) {
  if (slots.empty()) return nullptr;
  const std::size_t mask = slots.size() - 1;
  for (std::size_t slot = HashOf(key) & mask;; slot = (slot + 1) & mask) {
    const uint32_t index = slots[slot];
    if (index == kNoEntry) return nullptr;
    if (entries[index].key() == key) return &entries[index];
  }
}

}  // namespace

// The six planes of the view volume (Gribb and Hartmann), pointing inwards.
struct RenderSystem::Frustum {
  // Each plane is a normal and an offset; a point is inside when their sum with it is not
  // negative.
  float planes[6][4];

  explicit Frustum(const Matrix4x4& vp) {
    for (int i = 0; i < 3; ++i) {
      for (int sign = 0; sign < 2; ++sign) {
        float* p = planes[i * 2 + sign];
        float s = sign == 0 ? 1.0f : -1.0f;
        // A point is inside when its clip x, y and z lie between -w and w. Adding or subtracting
        // row `i` from the w row gives the two limits for one axis as planes.
        for (int c = 0; c < 4; ++c) p[c] = vp(3, c) + s * vp(i, c);
        // Dividing by the normal's length turns the plane's value into a distance in world units,
        // which Sees can compare with a radius.
        float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (length > 0)
          for (float& v : planes[i * 2 + sign]) v /= length;
      }
    }
  }

  // The test errs towards seeing: a sphere beyond a corner may pass all six planes. A centre 0.4
  // outside a plane with radius 0.5 is seen, and a distance that is not a number counts as seen
  // too.
  bool Sees(const Vector3& center, float radius) const {
    for (const auto& p : planes)
      if (p[0] * center.x + p[1] * center.y + p[2] * center.z + p[3] < -radius) return false;
    return true;
  }
};

uint32_t QuadVertex::Pack(const Color& c) {
  // lround of the value clamped to [0, 255] (NaN to 0), without the library call.
  auto byte = [](float v) {
    const float scaled = v > 0 ? (v < 1 ? v : 1.0f) * 255.0f : 0.0f;
    const auto whole = static_cast<uint32_t>(scaled);
    // Halves round up: 0.5 becomes 127.5 and then 128. Opaque red packs to 0xFF0000FF.
    return whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1u : 0u);
  };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : _engine(engine), _backend(std::move(backend)) {
  QC_ASSERT(_backend != nullptr, "RenderSystem needs a backend: pass a NullBackend for headless runs");
  Font::SetGlyphImages(_backend->drawsPixels());
  _quadVertices.reserve(1024);
  ReadSettings();
}

RenderSystem::~RenderSystem() = default;

// Loading a scene reads the build list's settings again, so values it holds by then take effect.
void RenderSystem::OnSceneLoaded(Scene&) { ReadSettings(); }

void RenderSystem::ReadSettings() {
  std::string error;
  // Starts from the defaults, so a setting missing from the build list returns to its default,
  // while a bad value leaves the settings in use untouched.
  RenderSettings read;
  if (!read.Read(_engine.buildList().rendering, "build.json", error)) {
    Log::Error(error);
    return;
  }
  _settings = read;
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  if (!ReadPixels(pixels, width, height)) {
    error = std::string("the ") + _backend->name() + " renderer keeps no pixels to save";
    return false;
  }
  return Screenshot::WritePng(path, pixels, width, height, error);
}

void RenderSystem::Render() {
  _stats = {};
  int width = 0, height = 0;
  // Without a frame nothing is gathered and EndFrame is not called; the statistics then stay at
  // zero.
  if (!_backend->BeginFrame(width, height)) return;
  if (width != Screen::width() || height != Screen::height()) Screen::SetSize(width, height);

  ListSources();
  // Gathering fails when a skinned renderer's bones changed since they were listed. Listing again
  // records the new bone versions, so the second pass does not stop at the same mismatch.
  if (!Gather()) {
    _sourcesValid = false;
    ListSources();
    Gather();
  }

  // Insertion sort: a handful of cameras, and no allocation.
  for (std::size_t i = 1; i < _cameras.size(); ++i)
    for (std::size_t j = i; j > 0 && _cameras[j - 1]->depth > _cameras[j]->depth; --j)
      std::swap(_cameras[j - 1], _cameras[j]);
  // Lower depths are drawn first, so a later camera draws over the earlier ones. Cameras of equal
  // depth keep their scene order.
  for (const Camera* camera : _cameras) DrawCamera(*camera, width, height);
  // The kept draws follow the meshes only through the cameras' frames.
  if (_cameras.empty()) _kept.valid = false;

  DrawOverlay(width, height);
  _backend->EndFrame();
}

const Matrix4x4& RenderSystem::WorldOf(const Transform& transform) { return transform.worldMatrix(); }

RenderSystem::Part RenderSystem::PartOf(const Component& component) {
  return _parts.Of(component, [](const Component& c) {
    // Asking for the base class first spares everything that is not a renderer the four casts to
    // the concrete kinds.
    if (dynamic_cast<const Renderer*>(&c)) {
      if (dynamic_cast<const MeshRenderer*>(&c)) return Part::MeshRenderer;
      if (dynamic_cast<const SkinnedMeshRenderer*>(&c)) return Part::SkinnedMesh;
      if (dynamic_cast<const SpriteRenderer*>(&c)) return Part::Sprite;
      if (dynamic_cast<const TextMesh*>(&c)) return Part::Label;
      return Part::OtherRenderer;
    }
    if (dynamic_cast<const Camera*>(&c)) return Part::Camera;
    if (dynamic_cast<const BlobShadow*>(&c)) return Part::Shadow;
    if (dynamic_cast<const ParticleSystem*>(&c)) return Part::Particles;
    if (dynamic_cast<const Light*>(&c)) return Part::Light;
    if (dynamic_cast<const MeshFilter*>(&c)) return Part::MeshFilter;
    return Part::Other;
  });
}

void RenderSystem::ListSources() {
  // Objects switched on or off leave the list as it is: it holds inactive objects too, and the
  // gathering steps over them (footprints toggle often; a walk of the scene costs more).
  if (_sourcesValid && _sourcesVersion == _engine.structureVersion()) return;
  _sources.clear();
  _cameraSources.clear();
  _bones.clear();
  _objects.clear();
  _gatheredAll = false;
  // What a walk finds may sit where something else sat (a renderer made where one was destroyed).
  _kept.valid = false;
  // Objects kept across scenes come before the scenes' own. This order carries through to the
  // draws' `order`, which breaks ties in sorting, and it decides which light is found first.
  for (SceneObject* root : _engine.keptAcrossScenes().rootObjects()) Walk(*root);
  for (const auto& scene : _engine.loadedScenes())
    if (scene->live())
      for (SceneObject* root : scene->rootObjects()) Walk(*root);
  // Hands out places in `_placed`: one per mesh renderer, and one per skinned renderer plus one
  // per bone. A mesh renderer, a skin with two bones and another mesh renderer get 0, then 1 with
  // bones 2 and 3, then 4.
  std::size_t slots = 0;
  for (Source& source : _sources) {
    source.placed = static_cast<uint32_t>(slots);
    if (source.part == Part::MeshRenderer) slots += 1;
    if (source.part == Part::SkinnedMesh) {
      slots += 1;
      for (uint32_t i = 0; i < source.boneCount; ++i) _bones[source.firstBone + i].placed = static_cast<uint32_t>(slots++);
    }
  }
  // Entries keep what they worked out for whatever now sits in their place: each is checked
  // against its mesh and transform before use.
  _placed.resize(slots);
  _unwatched.clear();
  _meshWatches.clear();
  for (std::size_t at = 0; at < _sources.size(); ++at) {
    Source& source = _sources[at];
    if (source.part == Part::MeshRenderer) {
      source.watch = static_cast<uint32_t>(_meshWatches.size());
      // The null mesh makes the first WatchMesh with a real one count as a change, which calls for
      // the mesh map to be built.
      _meshWatches.push_back({nullptr, static_cast<uint32_t>(at)});
    } else {
      _unwatched.push_back(static_cast<uint32_t>(at));
    }
  }
  _marks.assign(_sources.size(), 0u);
  // Done only now because the index stores positions in the finished `_objects` list.
  FillSlots(_objectSlots, _objects);
  _sourcesVersion = _engine.structureVersion();
  _sourcesValid = true;
}

// Lists an object's own sources and then those of its children, depth first. Everything at and
// below an object therefore lies in one unbroken range, which both skipping inactive objects and
// looking up changes rely on.
void RenderSystem::Walk(SceneObject& object) {
  const std::size_t first = _sources.size();
  const auto& components = object.components();
  for (const auto& owned : components) {
    Component* component = owned.get();
    const Part part = PartOf(*component);
    switch (part) {
      case Part::Other:
      case Part::MeshFilter:
      case Part::OtherRenderer:
        break;
      case Part::MeshRenderer: {
        const MeshFilter* filter = nullptr;
        for (const auto& other : components)
          if (PartOf(*other) == Part::MeshFilter) {
            filter = static_cast<const MeshFilter*>(other.get());
            break;
          }
        // A mesh renderer without a filter on the same object is not listed at all. With several
        // filters, the first one is used.
        if (filter) _sources.push_back({component, &object, part, filter, 0});
        break;
      }
      case Part::SkinnedMesh: {
        const auto& skinned = static_cast<const SkinnedMeshRenderer&>(*component);
        // The bone version noted here is what GatherSource compares later to find out that the
        // bone list is out of date.
        Source source{component, &object, part, nullptr, 0, static_cast<uint32_t>(_bones.size()), 0, skinned.bonesVersion()};
        // A bone needs both a transform and a mesh, so the longer list's surplus is ignored. The
        // material list may be shorter still; missing entries mean material 0.
        const std::size_t bones = std::min(skinned.bones().size(), skinned.boneMeshes().size());
        for (std::size_t i = 0; i < bones; ++i) {
          // A bone destroyed later moves the engine's structure count, so the walk comes again.
          const Transform* bone = skinned.bones()[i].Get();
          const Mesh* mesh = skinned.boneMeshes()[i].get();
          if (!bone || !mesh) continue;
          const int material = i < skinned.boneMaterials().size() ? skinned.boneMaterials()[i] : 0;
          _bones.push_back({bone, &bone->sceneObject(), mesh, material, 0});
          ++source.boneCount;
        }
        _sources.push_back(source);
        break;
      }
      case Part::Camera:
        _cameraSources.push_back(static_cast<Camera*>(component));
        break;
      // Sprites, labels, shadows, particle systems and lights need no extra data here.
      default:
        _sources.push_back({component, &object, part, nullptr, 0});
        break;
    }
  }
  for (Transform* child : object.transform().children()) Walk(child->sceneObject());
  // An object switched off takes everything below it out: the gathering jumps past it all.
  for (std::size_t i = first; i < _sources.size() && _sources[i].object == &object; ++i)
    _sources[i].subtreeEnd = static_cast<uint32_t>(_sources.size());
  // What changes at this transform (a move, a switch, a layer, a mesh) can change the sources
  // below it, and only those.
  if (_sources.size() > first) {
    _objects.push_back({&object.transform(), static_cast<uint32_t>(first), static_cast<uint32_t>(_sources.size())});
    // Only objects with sources at or below them are asked to report; a change elsewhere cannot
    // affect a listed source.
    object.transform().ReportChanges();
  }
}

// Called for every mesh of every frame: the checks inline, the work worked out again apart.
[[gnu::always_inline]] inline void RenderSystem::AddMesh(const Mesh* mesh, const Renderer& renderer, int materialIndex, int layer,
                                  const Transform& transform, uint32_t slot) {
  const auto& materials = renderer.sharedMaterials();
  // An item therefore always starts with at least one material, which the clamp in ListMeshDraws
  // depends on.
  if (materials.empty()) return;
  Placed& placed = _placed[slot];
  // The id tells meshes apart and the version tells one mesh's contents apart, so both a swapped
  // and an edited mesh are measured again.
  if (placed.meshId != mesh->id() || placed.meshVersion != mesh->version()) Remesh(placed, *mesh);
  if (!placed.drawable) return;
  // Every camera leaves it out by its layer: counted, not placed.
  if ((_drawnLayers & LayerBit(layer)) == 0) {
    ++_undrawnMeshes;
    return;
  }
  uint64_t stamp = 0;
  const Matrix4x4& model = transform.worldMatrix(stamp);
  // The transform is compared as well as the stamp because a slot may have passed to another
  // object. Remesh sets it to null, which forces this path after a mesh change.
  const bool moved = placed.transform != &transform || placed.worldStamp != stamp;
  if (moved) Replace(placed, *mesh, transform, model, stamp);
  // Most meshes are last frame's, where they were: nothing to write.
  if (_meshCount < _meshes.size()) {
    // Compared with whatever stood at this position last frame. If all but the placement agrees,
    // the draw lists can stay, and a move is only noted for KeepMeshDraws.
    MeshItem& kept = _meshes[_meshCount];
    if (kept.mesh == mesh && kept.materials == &materials && kept.materialsVersion == renderer.materialsVersion() &&
        kept.materialIndex == materialIndex && kept.layer == layer && kept.placed == slot) {
      if (moved) {
        kept.center = placed.center;
        kept.radius = placed.radius;
        _movedMeshes.push_back(static_cast<uint32_t>(_meshCount));
      }
      ++_meshCount;
      return;
    }
  }
  ChangeMesh({mesh, &materials, renderer.materialsVersion(), materialIndex, layer, slot, placed.center, placed.radius});
}

// Writes an item that differs from last frame's at the current position, or appends it. The draw
// lists built from the old items no longer fit, hence the cleared flag.
void RenderSystem::ChangeMesh(const MeshItem& item) {
  _kept.valid = false;
  if (_meshCount == _meshes.size())
    _meshes.push_back(item);
  else
    _meshes[_meshCount] = item;
  _movedMeshes.push_back(static_cast<uint32_t>(_meshCount));
  ++_meshCount;
}

void RenderSystem::Remesh(Placed& placed, const Mesh& mesh) {
  placed.meshId = mesh.id();
  placed.meshVersion = mesh.version();
  // Cached so that a mesh without triangles, or one that fails Valid, is turned away on later
  // frames by one flag.
  placed.drawable = !mesh.triangles().empty() && mesh.Valid();
  placed.triangles = static_cast<int>(mesh.triangles().size() / 3);
  // The radius before scaling: extents of (0.5, 0.5, 0.5) give about 0.866. Replace multiplies it
  // by the model's largest scale.
  placed.extent = mesh.bounds().extents.Magnitude();
  // The centre and radius depend on the bounds, so the placement must be worked out again even if
  // the object stood still.
  placed.transform = nullptr;
}

void RenderSystem::Replace(Placed& placed, const Mesh& mesh, const Transform& transform, const Matrix4x4& model,
                           uint64_t stamp) {
  placed.transform = &transform;
  placed.worldStamp = stamp;
  placed.center = model.MultiplyPoint3x4(mesh.bounds().center);
  placed.radius = placed.extent * MaxScale(model);
  placed.draw.model = model;
  // View numbers in use start at 1, so 0 forces a new visibility test and matrix product. `seen`
  // keeps its old value on purpose: KeepMeshDraws compares the new result with it.
  placed.view = 0;
}

bool RenderSystem::Gather() {
  _cameras.clear();
  _drawnLayers = 0;
  _light = nullptr;
  _movedMeshes.clear();
  _sprites.clear();
  _shadows.clear();
  _particles.clear();
  _texts.clear();
  // The cameras first: what no camera draws needs no placement.
  for (Camera* camera : _cameraSources)
    if (camera->sceneObject().activeInHierarchy() && Running(*camera)) {
      _cameras.push_back(camera);
      // The union of all cameras' masks: a layer outside it is drawn by none of them this frame.
      _drawnLayers |= static_cast<uint32_t>(camera->cullingMask);
    }
  // Both counts are read before gathering starts, so anything reported while it runs is picked up
  // next frame instead of being lost.
  const uint64_t changes = Transform::changeCount();
  const uint64_t edits = Mesh::editCount();
  bool gathered = false;
  // The short way needs a complete earlier gathering, the same drawn layers and logs that still
  // hold every change since the last read. More changes than a log keeps would leave some unseen.
  if (_gatheredAll && _drawnLayers == _gatheredLayers && changes - _changesRead <= Transform::kChangeLog &&
      edits - _editsRead <= Mesh::kEditLog) {
    gathered = GatherChanged(changes, edits);
    if (!gathered) {
      // Part of this frame's meshes differ from last frame's: every mesh is gathered again.
      _kept.valid = false;
      _movedMeshes.clear();
      // The failed attempt may already have filled these lists in part, and gathering everything
      // would add the same entries twice.
      _light = nullptr;
      _sprites.clear();
      _shadows.clear();
      _particles.clear();
      _texts.clear();
    }
  }
  if (!gathered && !GatherAll()) return false;
  _changesRead = changes;
  _editsRead = edits;
  return true;
}

bool RenderSystem::GatherAll() {
  // Cleared first, so a pass that stops halfway does not leave the flag set for the next frame's
  // short way.
  _gatheredAll = false;
  _meshCount = 0;
  _undrawnMeshes = 0;
  for (std::size_t at = 0; at < _sources.size();) {
    Source& source = _sources[at];
    if (!source.object->activeInHierarchy()) {
      // Sources that are switched off still get an empty range at the current position.
      // GatherChanged then knows where their meshes would belong once they are switched on.
      for (std::size_t skipped = at; skipped < source.subtreeEnd; ++skipped) {
        Source& off = _sources[skipped];
        off.firstMesh = static_cast<uint32_t>(_meshCount);
        off.meshCount = off.undrawn = 0;
        // The mesh is watched even while the object is off, so the map from meshes to renderers
        // covers it.
        if (off.part == Part::MeshRenderer) WatchMesh(off);
      }
      at = source.subtreeEnd;
      continue;
    }
    ++at;
    const std::size_t meshes = _meshCount;
    const int undrawn = _undrawnMeshes;
    if (!GatherSource(source)) return false;
    // Remembers which stretch of `_meshes` came from this source, so that GatherChanged can later
    // rewrite just that stretch.
    source.firstMesh = static_cast<uint32_t>(meshes);
    source.meshCount = static_cast<uint32_t>(_meshCount - meshes);
    source.undrawn = static_cast<uint32_t>(_undrawnMeshes - undrawn);
  }
  // Fewer meshes than last frame: the leftovers at the end go, and with them the draw lists that
  // refer to them.
  if (_meshCount != _meshes.size()) {
    _meshes.erase(_meshes.begin() + static_cast<std::ptrdiff_t>(_meshCount), _meshes.end());
    _kept.valid = false;
  }
  MapMeshes();
  _gatheredAll = true;
  _gatheredLayers = _drawnLayers;
  return true;
}

// Sorts (mesh, source) pairs so that each mesh's users stand together, then notes one range per
// mesh. If sources 2 and 5 use one mesh and source 3 another that sorts later, the ranges are [0,
// 2) and [2, 3).
void RenderSystem::MapMeshes() {
  _meshUsers.clear();
  for (const MeshWatch& watch : _meshWatches)
    if (watch.mesh) _meshUsers.push_back({watch.mesh, watch.source});
  std::sort(_meshUsers.begin(), _meshUsers.end(), [](const MeshUser& a, const MeshUser& b) {
    // `std::less` orders unrelated pointers consistently, which plain `<` does not promise.
    return a.mesh != b.mesh ? std::less<const Mesh*>()(a.mesh, b.mesh) : a.source < b.source;
  });
  _meshRanges.clear();
  for (std::size_t i = 0; i < _meshUsers.size(); ++i) {
    if (_meshRanges.empty() || _meshRanges.back().mesh != _meshUsers[i].mesh) {
      _meshRanges.push_back({_meshUsers[i].mesh, static_cast<uint32_t>(i), 0});
      // Reached once per distinct mesh, however many renderers share it.
      _meshUsers[i].mesh->ReportEdits();
    }
    _meshRanges.back().end = static_cast<uint32_t>(i + 1);
  }
  FillSlots(_meshSlots, _meshRanges);
  _meshesMoved = false;
}

// Notes the mesh the filter holds now, null included; MapMeshes leaves nulls out.
void RenderSystem::WatchMesh(const Source& source) {
  const Mesh* mesh = source.filter->mesh().get();
  MeshWatch& watch = _meshWatches[source.watch];
  // Another mesh: the map from meshes to their renderers is made again.
  _meshesMoved = _meshesMoved || mesh != watch.mesh;
  watch.mesh = mesh;
}

bool RenderSystem::GatherChanged(uint64_t changes, uint64_t edits) {
  // What to look at again: every source that is not a plain mesh (bodies pose, particles live,
  // shadows follow their units: all of them change often and are few), and the meshes at and
  // below each transform that changed since the last frame, or whose mesh was edited.
  if (++_mark == 0) {
    // The counter has wrapped to 0, where marks from long ago could equal new ones; all are
    // cleared and counting restarts at 1.
    std::fill(_marks.begin(), _marks.end(), 0u);
    _mark = 1;
  }
  _changed.clear();
  // Marked before the logs are read, so the ranges below do not put these sources into `_changed`
  // as well. They are all visited anyway, which refills the lists Gather has just emptied.
  for (const uint32_t at : _unwatched) _marks[at] = _mark;
  // Log entries are numbered: with 10 read before and a count of 12 now, entries 11 and 12 are
  // looked at.
  for (uint64_t n = _changesRead + 1; n <= changes; ++n) {
    const ObjectRange* range = FindEntry(_objectSlots, _objects, Transform::ChangedAt(n));
    if (!range) continue;
    // A moved parent moves everything under it, so the whole range is taken. The mark keeps a
    // source from being listed twice when a parent and its child both changed.
    for (uint32_t at = range->first; at < range->end; ++at)
      if (_marks[at] != _mark) {
        _marks[at] = _mark;
        _changed.push_back(at);
      }
  }
  for (uint64_t n = _editsRead + 1; n <= edits; ++n) {
    const MeshRange* range = FindEntry(_meshSlots, _meshRanges, Mesh::EditedAt(n));
    if (!range) continue;
    for (uint32_t user = range->first; user < range->end; ++user) {
      const uint32_t at = _meshUsers[user].source;
      if (_marks[at] != _mark) {
        _marks[at] = _mark;
        _changed.push_back(at);
      }
    }
  }
  // In scene order, as a whole gathering meets them: the few changed meshes merged into the
  // sources looked at every frame.
  std::sort(_changed.begin(), _changed.end());
  const std::size_t meshCount = _meshes.size();
  std::size_t nextChanged = 0, nextUnwatched = 0;
  while (nextChanged < _changed.size() || nextUnwatched < _unwatched.size()) {
    // Takes the lower index of the two sorted lists. They share no index, so ties cannot occur.
    const bool changed = nextUnwatched == _unwatched.size() ||
                         (nextChanged < _changed.size() && _changed[nextChanged] < _unwatched[nextUnwatched]);
    Source& source = _sources[changed ? _changed[nextChanged++] : _unwatched[nextUnwatched++]];
    // Rewinds to the source's own stretch, so AddMesh compares and writes at the positions it
    // filled last time.
    _meshCount = source.firstMesh;
    // Takes out what this source contributed before; GatherSource adds its present share again.
    _undrawnMeshes -= static_cast<int>(source.undrawn);
    const int undrawn = _undrawnMeshes;
    if (source.object->activeInHierarchy()) {
      if (!GatherSource(source)) return false;
    } else if (source.part == Part::MeshRenderer) {
      WatchMesh(source);
    }
    source.undrawn = static_cast<uint32_t>(_undrawnMeshes - undrawn);
    // A source that now gives more or fewer meshes moves every later one.
    if (_meshCount != source.firstMesh + source.meshCount || _meshes.size() != meshCount) return false;
  }
  // The loop leaves the counter behind the last source visited, so the full count is put back.
  _meshCount = meshCount;
  // With another mesh in some filter the map no longer matches, and only a full gathering rebuilds
  // it.
  return !_meshesMoved;
}

// Returns false only when a skinned renderer's bones are no longer the listed ones. A source that
// is merely off or on an undrawn layer succeeds and adds nothing to draw.
bool RenderSystem::GatherSource(Source& source) {
  Component* component = source.component;
  const int layer = source.object->layer();
  const bool drawn = (_drawnLayers & LayerBit(layer)) != 0;
  switch (source.part) {
    case Part::Other:
    case Part::MeshFilter:
    case Part::OtherRenderer:
    case Part::Camera:
      break;
    case Part::MeshRenderer: {
      auto* meshRenderer = static_cast<MeshRenderer*>(component);
      WatchMesh(source);
      // The material index -1 means one draw for each material; skinned renderers pass a single
      // index.
      if (Running(*meshRenderer) && source.filter->mesh())
        AddMesh(source.filter->mesh().get(), *meshRenderer, -1, layer, source.object->transform(), source.placed);
      break;
    }
    case Part::SkinnedMesh: {
      auto* skinned = static_cast<SkinnedMeshRenderer*>(component);
      if (skinned->bonesVersion() != source.bonesVersion) return false;
      if (!Running(*skinned)) break;
      if (skinned->mesh) AddMesh(skinned->mesh.get(), *skinned, 0, layer, source.object->transform(), source.placed);
      for (uint32_t i = 0; i < source.boneCount; ++i) {
        const Bone& bone = _bones[source.firstBone + i];
        // A bone can be switched off by itself while the renderer's object is on. The mesh still
        // takes the renderer's layer and materials.
        if (bone.object->activeInHierarchy())
          AddMesh(bone.mesh, *skinned, bone.material, layer, *bone.transform, bone.placed);
      }
      break;
    }
    case Part::Sprite: {
      auto* sprite = static_cast<SpriteRenderer*>(component);
      if (drawn && Running(*sprite)) _sprites.push_back({sprite, layer, WorldOf(source.object->transform())});
      break;
    }
    case Part::Label: {
      auto* label = static_cast<TextMesh*>(component);
      if (drawn && Running(*label) && !label->text.empty())
        _texts.push_back({label, layer, WorldOf(source.object->transform())});
      break;
    }
    case Part::Shadow: {
      auto* shadow = static_cast<BlobShadow*>(component);
      if (drawn && Running(*shadow)) _shadows.push_back({shadow, layer, WorldOf(source.object->transform())});
      break;
    }
    case Part::Particles: {
      auto* particles = static_cast<ParticleSystem*>(component);
      if (drawn && Running(*particles) && particles->particleCount() > 0)
        _particles.push_back({particles, layer, WorldOf(source.object->transform())});
      break;
    }
    case Part::Light: {
      auto* light = static_cast<Light*>(component);
      // The first running light in scene order lights every camera; its layer plays no part.
      if (!_light && Running(*light)) _light = light;
      break;
    }
  }
  return true;
}

// Most draws are meshes: drawn inline, the quads of the other kinds apart.
inline void RenderSystem::EmitMesh(const DrawItem& item, const CameraSetup& setup) {
  // Quads already waiting belong before this mesh in the sorted order, so they must reach the
  // backend first.
  FlushQuads();
  const MeshItem& mesh = _meshes[item.index];
  Placed& placed = _placed[mesh.placed];
  MeshDraw& draw = placed.draw;
  draw.mesh = mesh.mesh;
  draw.material = item.material;
  // The product is kept per placement, so a mesh with several materials, or one still standing
  // before an unmoved camera, is multiplied once.
  if (!placed.multiplied) {
    draw.modelViewProjection = setup.viewProjection * draw.model;
    placed.multiplied = true;
  }
  _backend->DrawMesh(draw);
  ++_stats.drawCalls;
  ++_stats.meshesDrawn;
  _stats.triangles += placed.triangles;
}

void RenderSystem::DrawCamera(const Camera& camera, int width, int height) {
  ++_stats.cameras;
  // Meshes on layers no camera draws never become items, so they are added to each camera's culled
  // count here.
  _stats.meshesCulled += _undrawnMeshes;
  CameraSetup setup;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  setup.view = camera.worldToCameraMatrix();
  setup.projection = Camera::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
  setup.viewProjection = setup.projection * setup.view;
  setup.width = width;
  setup.height = height;
  setup.clearFlags = camera.clearFlags;
  setup.background = camera.backgroundColor;
  setup.ambient = _settings.ambientColor;
  if (_light) {
    // The light shines along its forward axis, and the backend wants the opposite direction.
    // Without a light the setup keeps its default black light.
    setup.toLight = -_light->transform().forward().Normalized();
    setup.lightColor = _light->color * _light->intensity;
  }
  _backend->BeginCamera(setup);
  _blob = nullptr;
  // A view number stands for one view-projection matrix. While the matrix stays the same, the
  // visibility and products stored under that number still hold; two cameras with different
  // matrices raise it in turn.
  if (_view == 0 || std::memcmp(&setup.viewProjection, &_lastViewProjection, sizeof(Matrix4x4)) != 0) {
    _lastViewProjection = setup.viewProjection;
    ++_view;
  }

  const Frustum frustum(setup.viewProjection);
  const Vector3 eye = camera.transform().position();
  const Vector3 cameraRight = camera.transform().right();
  const Vector3 cameraUp = camera.transform().up();
  // A distance that is not a number orders nothing: such a frame is sorted from scratch.
  bool comparable = true;
  auto distance = [&](const Vector3& at) {
    const float d = (at - eye).SqrMagnitude();
    // Only NaN differs from itself.
    comparable = comparable && d == d;
    return d;
  };
  auto push = [](std::vector<DrawItem>& list, const DrawItem& item) { list.push_back(item); };

  // The kept lists fit only this view, mask and eye position. KeepMeshDraws comes last because it
  // already writes new distances into the lists.
  const bool keep = _kept.valid && _kept.view == _view && _kept.cullingMask == camera.cullingMask &&
                    std::memcmp(&_kept.eye, &eye, sizeof(Vector3)) == 0 && KeepMeshDraws(camera, frustum, eye);
  if (keep) {
    // Mesh draws always stand first in this list, so cutting at their count removes exactly last
    // time's shadows, sprites, labels and particle systems.
    _transparent.erase(_transparent.begin() + static_cast<std::ptrdiff_t>(_kept.transparentMeshes), _transparent.end());
  } else {
    comparable = true;
    ListMeshDraws(camera, frustum, eye, comparable);
  }
  _stats.meshesCulled += _kept.culled;
  // Numbering goes on after the meshes, so at equal queue and distance a mesh is drawn before a
  // quad.
  uint32_t order = _kept.order;
  for (std::size_t i = 0; i < _shadows.size(); ++i)
    if (camera.DrawsLayer(_shadows[i].layer))
      push(_transparent, {kShadowQueue, distance(Column(_shadows[i].model, 3)), order++, static_cast<uint32_t>(i),
                          nullptr, Kind::Shadow});
  for (std::size_t i = 0; i < _sprites.size(); ++i) {
    if (!camera.DrawsLayer(_sprites[i].layer)) continue;
    auto* sprite = static_cast<const SpriteRenderer*>(_sprites[i].source);
    // The sorting order is part of the queue and so outweighs distance: a sprite with order 1 is
    // drawn after one with order 0 even when it is farther away.
    push(_transparent, {Material::kTransparentQueue + sprite->sortingOrder, distance(Column(_sprites[i].model, 3)),
                        order++, static_cast<uint32_t>(i), nullptr, Kind::Sprite});
  }
  for (std::size_t i = 0; i < _texts.size(); ++i)
    if (camera.DrawsLayer(_texts[i].layer))
      push(_transparent, {Material::kTransparentQueue, distance(Column(_texts[i].model, 3)), order++,
                          static_cast<uint32_t>(i), nullptr, Kind::Text});
  // A system is sorted as a whole by its object's position; its particles are not sorted among
  // themselves or against other draws.
  for (std::size_t i = 0; i < _particles.size(); ++i)
    if (camera.DrawsLayer(_particles[i].layer))
      push(_transparent, {Material::kTransparentQueue, distance(Column(_particles[i].model, 3)), order++,
                          static_cast<uint32_t>(i), nullptr, Kind::Particles});

  // Front to back saves shading hidden surfaces; back to front is what blending needs. The order
  // of collection breaks ties, so equal distances never swap between frames.
  SortDraws(_opaque, _lastOpaque, camera, comparable, keep ? _opaque.size() : 0, keep ? &_movedOpaque : nullptr,
            [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.order < b.order;
  });
  // No list of moved draws is passed, since the quads behind the meshes got new distances too.
  // Only the leading mesh draws, if kept, skip the comparison with last time.
  SortDraws(_transparent, _lastTransparent, camera, comparable, keep ? _kept.transparentMeshes : 0, nullptr,
            [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.order < b.order;
  });
  auto emitInOrder = [&](const std::vector<DrawItem>& items, const std::vector<uint32_t>& drawOrder) {
    for (uint32_t at : drawOrder) {
      const DrawItem& item = items[at];
      if (item.kind == Kind::Mesh)
        EmitMesh(item, setup);
      else
        EmitItem(item, setup, cameraRight, cameraUp);
    }
  };
  // Opaque meshes go first so that transparent draws are tested against their depth.
  emitInOrder(_opaque, _lastOpaque.sorted);
  emitInOrder(_transparent, _lastTransparent.sorted);
  // What still waits must be drawn under this camera's setup, before another camera or the overlay
  // begins.
  FlushQuads();
}

void RenderSystem::ListMeshDraws(const Camera& camera, const Frustum& frustum, const Vector3& eye, bool& comparable) {
  _opaque.clear();
  _transparent.clear();
  _meshDraws.resize(_meshes.size());
  uint32_t order = 0;
  int culled = 0;
  auto distance = [&](const Vector3& at) {
    const float d = (at - eye).SqrMagnitude();
    comparable = comparable && d == d;
    return d;
  };
  for (std::size_t i = 0; i < _meshes.size(); ++i) {
    const MeshItem& item = _meshes[i];
    MeshDraws& draws = _meshDraws[i];
    // Notes where this mesh's draws begin in both lists. If the first mesh has two opaque
    // materials and one transparent, it gets opaque 0 with 2 and transparent 0 with 1, and the
    // next mesh starts at 2 and 1.
    draws = {static_cast<uint32_t>(_opaque.size()), 0, static_cast<uint32_t>(_transparent.size()), 0};
    if (!camera.DrawsLayer(item.layer)) {
      ++culled;
      continue;
    }
    Placed& placed = _placed[item.placed];
    // Visibility is tested once per view, so a mesh already tested for the same matrix keeps its
    // answer.
    if (placed.view != _view) {
      placed.view = _view;
      placed.seen = frustum.Sees(item.center, item.radius);
      placed.multiplied = false;
    }
    if (!placed.seen) {
      ++culled;
      continue;
    }
    const auto& materials = *item.materials;
    auto add = [&](const Material* material) {
      // An empty material slot gives no draw.
      if (!material) return;
      const bool transparent = material->transparent;
      (transparent ? _transparent : _opaque)
          .push_back({material->queue(), distance(item.center), order++, static_cast<uint32_t>(i), material, Kind::Mesh});
      ++(transparent ? draws.transparentCount : draws.opaqueCount);
    };
    if (item.materialIndex < 0) {
      for (const auto& material : materials) add(material.get());
    } else {
      // An index outside the list falls back to the nearest valid one: index 3 with two materials
      // uses the second.
      add(materials[static_cast<std::size_t>(std::clamp(item.materialIndex, 0, static_cast<int>(materials.size()) - 1))]
              .get());
    }
  }
  // The materials the draws were sorted by, each once (many renderers have their own copy, so
  // there are about as many as meshes: sorted by address rather than searched).
  _keptMaterials.clear();
  for (const std::vector<DrawItem>* list : {&_opaque, &_transparent})
    for (const DrawItem& draw : *list)
      if (_keptMaterials.empty() || _keptMaterials.back().material != draw.material)
        _keptMaterials.push_back({draw.material, draw.material->transparent, draw.material->renderQueue});
  std::sort(_keptMaterials.begin(), _keptMaterials.end(), [](const KeptMaterial& a, const KeptMaterial& b) {
    return std::less<const Material*>()(a.material, b.material);
  });
  // `unique` removes only neighbours that are equal, so the sort by address must come first.
  _keptMaterials.erase(std::unique(_keptMaterials.begin(), _keptMaterials.end(),
                                   [](const KeptMaterial& a, const KeptMaterial& b) { return a.material == b.material; }),
                       _keptMaterials.end());
  // With a NaN among the distances the lists may still be drawn, but they are not reused next
  // time.
  _kept.valid = comparable;
  _kept.view = _view;
  _kept.cullingMask = camera.cullingMask;
  _kept.eye = eye;
  _kept.transparentMeshes = _transparent.size();
  _kept.order = order;
  _kept.culled = culled;
}

// Brings the kept draws up to date for meshes that moved, or returns false when the lists must be
// made again. Stopping halfway does no harm: ListMeshDraws rebuilds both lists, and visibility
// already tested here is valid for the same view.
bool RenderSystem::KeepMeshDraws(const Camera& camera, const Frustum& frustum, const Vector3& eye) {
  _movedOpaque.clear();
  // A material's queue or blending may have been changed where it is shared.
  for (const KeptMaterial& kept : _keptMaterials)
    if (kept.material->transparent != kept.transparent || kept.material->renderQueue != kept.renderQueue) return false;
  for (const uint32_t index : _movedMeshes) {
    const MeshItem& item = _meshes[index];
    if (!camera.DrawsLayer(item.layer)) continue;
    Placed& placed = _placed[item.placed];
    const bool seen = placed.seen;
    placed.view = _view;
    placed.seen = frustum.Sees(item.center, item.radius);
    placed.multiplied = false;
    // A mesh coming into view or leaving it adds or removes draws, which cannot be done in place.
    if (placed.seen != seen) return false;
    if (!seen) continue;
    const float d = (item.center - eye).SqrMagnitude();
    if (d != d) return false;
    const MeshDraws& draws = _meshDraws[index];
    // All draws of one mesh share its centre and so its distance. Opaque positions are noted for
    // SortDraws; the transparent list is sorted again from its last order anyway.
    for (uint32_t k = 0; k < draws.opaqueCount; ++k) {
      _opaque[draws.opaque + k].distance = d;
      _movedOpaque.push_back(draws.opaque + k);
    }
    for (uint32_t k = 0; k < draws.transparentCount; ++k) _transparent[draws.transparent + k].distance = d;
  }
  return true;
}

// Leaves in `last.sorted` the positions of `items` in drawing order; the items themselves stay
// put, because KeepMeshDraws finds them by position. Depending on how much is unchanged it sorts
// from scratch, re-inserts the moved draws or repairs the last order. `before` must never call two
// draws equal, which the unique `order` ensures.
template <class Before>
void RenderSystem::SortDraws(const std::vector<DrawItem>& items, LastOrder& last, const Camera& camera,
                             bool comparable, std::size_t known, const std::vector<uint32_t>* moved,
                             Before before) {
  // Whether these are last frame's draws, collected in the same order.
  bool same = comparable && last.camera == &camera && last.draws.size() == items.size();
  // The first `known` draws were kept by the caller and need no comparison.
  for (std::size_t i = known; same && i < items.size(); ++i)
    same = last.draws[i] == LastOrder::Draw{items[i].index, items[i].kind, items[i].material};
  auto earlier = [&](uint32_t a, uint32_t b) { return before(items[a], items[b]); };
  std::vector<uint32_t>& order = last.sorted;
  if (!same) {
    // A null camera matches none next time, so an order made with NaN distances is not built upon.
    last.camera = comparable ? &camera : nullptr;
    last.draws.clear();
    for (const DrawItem& item : items) last.draws.push_back({item.index, item.kind, item.material});
    order.clear();
    for (std::size_t i = 0; i < items.size(); ++i) order.push_back(static_cast<uint32_t>(i));
    std::sort(order.begin(), order.end(), earlier);
    return;
  }
  // All of them last frame's, and only `moved` (positions in the list) with another distance: the
  // others keep their order, and each moved one goes where it now belongs among them. Each key is
  // unique, so this is the one order std::sort gives.
  if (moved && known == items.size()) {
    if (moved->empty()) return;
    _movedMark.assign(items.size(), 0);
    for (const uint32_t at : *moved) _movedMark[at] = 1;
    std::size_t kept = 0;
    // Closes the gaps left by moved draws. With order 2, 0, 1, 3 and draw 0 moved, this leaves 2,
    // 1, 3 in front; if 0 now belongs after 1, the insertion gives 2, 1, 0, 3.
    for (const uint32_t at : order)
      if (!_movedMark[at]) order[kept++] = at;
    for (const uint32_t at : *moved) {
      const auto end = order.begin() + static_cast<std::ptrdiff_t>(kept);
      const auto place = std::lower_bound(order.begin(), end, at, earlier);
      // There is room for one more at `end`, since each moved draw was taken out before and is put
      // back once.
      std::copy_backward(place, end, end + 1);
      *place = at;
      ++kept;
    }
    return;
  }
  // Last frame's order, insertion-sorted: a pass when little moved. Each key is unique, so
  // whatever sorts them gives the one order std::sort would; a list that moved a lot is left to
  // std::sort after a bounded number of steps.
  std::size_t steps = 0;
  // For 100 draws the limit is 816 shifts. It is checked between insertions, so a single one may
  // run past it.
  const std::size_t budget = 8 * items.size() + 16;
  for (std::size_t i = 1; i < order.size() && steps <= budget; ++i) {
    const uint32_t moving = order[i];
    std::size_t at = i;
    for (; at > 0 && earlier(moving, order[at - 1]); --at) order[at] = order[at - 1];
    // Written back before the budget is checked again, so the list still holds every position once
    // if `std::sort` has to finish the job.
    order[at] = moving;
    steps += i - at;
  }
  if (steps > budget) std::sort(order.begin(), order.end(), earlier);
}

void RenderSystem::EmitItem(const DrawItem& item, const CameraSetup& setup, const Vector3& cameraRight,
                            const Vector3& cameraUp) {
  switch (item.kind) {
    case Kind::Mesh:
      EmitMesh(item, setup);
      return;
    case Kind::Shadow: {
      const QuadItem& quad = _shadows[item.index];
      auto* shadow = static_cast<const BlobShadow*>(quad.source);
      // Only the object's position is used, not its rotation or scale: the shadow stays flat in XZ
      // with its own radius.
      Vector3 at = Column(quad.model, 3) + Vector3(0, shadow->height, 0);
      float r = shadow->radius;
      const Vector3 corners[4] = {at + Vector3(-r, 0, -r), at + Vector3(r, 0, -r), at + Vector3(r, 0, r),
                                  at + Vector3(-r, 0, r)};
      static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      // Looked up for the first shadow each camera draws and reused for the others.
      if (!_blob) _blob = TextureLibrary::Get("blob").get();
      PushQuad(corners, uv, QuadVertex::Pack(Color(1, 1, 1, shadow->opacity)), _blob, false, UiDrawList::kNoClip);
      return;
    }
    case Kind::Sprite: {
      const QuadItem& quad = _sprites[item.index];
      auto* sprite = static_cast<const SpriteRenderer*>(quad.source);
      float hx = sprite->size.x * 0.5f, hy = sprite->size.y * 0.5f;
      // The corners go through the full matrix, so a sprite turns and scales with its object and
      // does not face the camera by itself.
      const Vector3 corners[4] = {quad.model.MultiplyPoint3x4({-hx, -hy, 0}), quad.model.MultiplyPoint3x4({hx, -hy, 0}),
                                  quad.model.MultiplyPoint3x4({hx, hy, 0}), quad.model.MultiplyPoint3x4({-hx, hy, 0})};
      static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      PushQuad(corners, uv, QuadVertex::Pack(sprite->color), sprite->sprite.get(), false, UiDrawList::kNoClip);
      return;
    }
    case Kind::Text:
      EmitText(_texts[item.index]);
      return;
    case Kind::Particles: {
      auto* system = static_cast<const ParticleSystem*>(_particles[item.index].source);
      static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      const Texture* texture = system->texture.get();
      for (int i = 0; i < system->particleCount(); ++i) {
        const ParticleSystem::Particle& p = system->particles()[i];
        float half = system->SizeAt(p) * 0.5f;
        // Offsets along the camera's axes make each quad face the camera. Particle positions are
        // already in world space, so the item's matrix is not applied.
        Vector3 r = cameraRight * half, u = cameraUp * half;
        const Vector3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
        PushQuad(corners, uv, QuadVertex::Pack(system->ColorAt(p)), texture, false, UiDrawList::kNoClip);
      }
      return;
    }
  }
}

namespace {

// The next code point of UTF-8 text (Latin-1 is all the atlas holds; anything malformed is '?').
uint32_t NextCodepoint(const char*& at, const char* end) {
  // Reads one byte without checking, so callers must have `at < end`.
  auto byte = static_cast<unsigned char>(*at++);
  if (byte < 0x80) return byte;
  int extra = (byte & 0xE0) == 0xC0 ? 1 : (byte & 0xF0) == 0xE0 ? 2 : (byte & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return '?';
  // Keeps the lead byte's payload: 5, 4 or 3 bits for one, two or three following bytes. 0xC3 0xA9
  // gives 3, shifted by 6 and joined with 0x29, which is 0xE9.
  uint32_t code = byte & (0x3Fu >> extra);
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so it is read again as the start of the next character.
    if (at == end || (static_cast<unsigned char>(*at) & 0xC0) != 0x80) return '?';
    code = (code << 6) | (static_cast<unsigned char>(*at++) & 0x3Fu);
  }
  return code;
}

// Adds kerning and advances exactly as EmitText moves its pen, so alignment matches what is drawn.
// The result is in atlas pixels.
float LineWidth(const char* at, const char* end, Font& font, const FontAtlas& atlas) {
  float width = 0;
  int previous = -1;
  while (at < end) {
    const FontGlyph& glyph = atlas.Find(NextCodepoint(at, end));
    if (previous >= 0) width += font.Kerning(previous, glyph.index, atlas.pixelSize);
    width += glyph.advance;
    previous = glyph.index;
  }
  return width;
}

}  // namespace

// Lays out the text in atlas pixels with y upwards and scales only when corners are made. Nothing
// is drawn without a font, a positive font size or an atlas texture.
void RenderSystem::EmitText(const QuadItem& item) {
  const auto* label = static_cast<const TextMesh*>(item.source);
  Font* font = label->font ? label->font.get() : Font::Default().get();
  if (!font || label->fontSize <= 0) return;
  const FontAtlas& atlas = font->AtlasFor(label->fontSize);
  if (!atlas.texture) return;
  // Atlas pixels to world units.
  const float scale = label->characterSize / atlas.pixelSize;
  const float ascent = font->Ascent(atlas.pixelSize);
  const float lineHeight = (ascent - font->Descent(atlas.pixelSize) + font->LineGap(atlas.pixelSize)) * label->lineSpacing;
  const char* begin = label->text.data();
  const char* end = begin + label->text.size();
  int lines = 1;
  for (const char* at = begin; at < end; ++at) lines += *at == '\n';
  const float blockHeight = lineHeight * static_cast<float>(lines);
  // The block's top edge, so that the anchor's point of the block sits at the origin.
  const float top = blockHeight * (1.0f - VerticalFraction(label->anchor));
  const float horizontal = HorizontalFraction(label->anchor);
  const uint32_t color = QuadVertex::Pack(label->color);
  float baseline = top - ascent;
  for (const char* line = begin;;) {
    const char* lineEnd = line;
    while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
    float pen = -LineWidth(line, lineEnd, *font, atlas) * horizontal;
    int previous = -1;
    for (const char* at = line; at < lineEnd;) {
      const FontGlyph& glyph = atlas.Find(NextCodepoint(at, lineEnd));
      if (previous >= 0) pen += font->Kerning(previous, glyph.index, atlas.pixelSize);
      previous = glyph.index;
      // A glyph with nothing to show, such as a space, adds no quad but still moves the pen and
      // takes part in kerning.
      if (glyph.visible) {
        float x0 = (pen + glyph.box.x) * scale, x1 = (pen + glyph.box.x + glyph.box.width) * scale;
        float y0 = (baseline + glyph.box.y) * scale, y1 = (baseline + glyph.box.y + glyph.box.height) * scale;
        const Vector3 corners[4] = {item.model.MultiplyPoint3x4({x0, y0, 0}), item.model.MultiplyPoint3x4({x1, y0, 0}),
                                    item.model.MultiplyPoint3x4({x1, y1, 0}), item.model.MultiplyPoint3x4({x0, y1, 0})};
        const Vector2 uv[4] = {{glyph.uv.x, glyph.uv.y},
                               {glyph.uv.x + glyph.uv.width, glyph.uv.y},
                               {glyph.uv.x + glyph.uv.width, glyph.uv.y + glyph.uv.height},
                               {glyph.uv.x, glyph.uv.y + glyph.uv.height}};
        PushQuad(corners, uv, color, atlas.texture.get(), false, UiDrawList::kNoClip);
      }
      pen += glyph.advance;
    }
    baseline -= lineHeight;
    // Tested before stepping past the newline, so `line` never goes beyond `end`. Text ending in a
    // newline gets one last empty line, as counted in `lines`.
    if (lineEnd == end) break;
    line = lineEnd + 1;
  }
}

// Adds to the waiting batch as long as texture, overlay flag and clip agree. A full batch holds
// 16384 * 4 = 65536 corners, all that 16-bit indices can address.
void RenderSystem::PushQuad(const Vector3 (&corners)[4], const Vector2 (&uv)[4], uint32_t color,
                            const Texture* texture, bool overlay, const ScreenRect& clip) {
  bool sameClip = _batchClip.x == clip.x && _batchClip.y == clip.y && _batchClip.width == clip.width &&
                  _batchClip.height == clip.height;
  if (!_quadVertices.empty() &&
      (texture != _batchTexture || overlay != _batchOverlay || !sameClip || _quadVertices.size() >= kMaxBatchQuads * 4))
    FlushQuads();
  _batchTexture = texture;
  _batchOverlay = overlay;
  _batchClip = clip;
  for (int k = 0; k < 4; ++k) _quadVertices.push_back({corners[k], uv[k], color});
  ++_stats.quads;
}

// The draw points into `_quadVertices`, which is emptied for reuse right after, so a backend must
// not hold on to the pointer beyond the call.
void RenderSystem::FlushQuads() {
  if (_quadVertices.empty()) return;
  QuadDraw draw;
  draw.vertices = _quadVertices.data();
  draw.quadCount = _quadVertices.size() / 4;
  draw.texture = _batchTexture;
  draw.overlay = _batchOverlay;
  draw.clip = _batchClip;
  _backend->DrawQuads(draw);
  ++_stats.drawCalls;
  _quadVertices.clear();
}

void RenderSystem::DrawOverlay(int width, int height) {
  // Subsystems are only ever added, after those there are: the first found stays the first.
  if (!_uiSource && !_foundUiSource) _foundUiSource = _engine.FindSubsystem<UiDrawSource>();
  // A source that was set explicitly takes precedence over the one found among the subsystems.
  UiDrawSource* source = _uiSource ? _uiSource : _foundUiSource;
  if (!source) return;
  const uint64_t version = source->UiDrawVersion();
  // Version 0 means the source gives no version, so its list is built every frame. Otherwise the
  // packed quads are reused until the version, the source or the target size changes.
  if (version == 0 || version != _overlayVersion || source != _overlaySource || width != _overlayWidth ||
      height != _overlayHeight) {
    _ui.Clear();
    source->BuildUiDrawList(_ui, width, height);
    PackOverlay();
    _overlaySource = source;
    _overlayVersion = version;
    _overlayWidth = width;
    _overlayHeight = height;
  }
  if (!_overlayAny) return;
  _backend->BeginOverlay(width, height);
  for (const OverlayBatch& batch : _overlayBatches) {
    QuadDraw draw;
    // `first` counts quads, so it is multiplied by four to reach the vertex.
    draw.vertices = _overlayVertices.data() + batch.first * 4;
    draw.quadCount = batch.quads;
    draw.texture = batch.texture;
    draw.overlay = true;
    draw.clip = batch.clip;
    _backend->DrawQuads(draw);
    ++_stats.drawCalls;
  }
  _stats.quads += static_cast<int>(_overlayQuads);
  _stats.uiQuads += static_cast<int>(_overlayQuads);
}

// Packs the UI list into vertices and batches that DrawOverlay can send again on later frames.
// Only neighbouring quads are joined, because later ones cover earlier ones: textures A, A, B, A
// make three batches, not two.
void RenderSystem::PackOverlay() {
  _overlayVertices.clear();
  _overlayBatches.clear();
  _overlayQuads = 0;
  _overlayAny = !_ui.empty();
  for (const UiQuad& quad : _ui.quads()) {
    // Quads with an empty clip or no opacity would show nothing. Skipping them here also keeps
    // them from splitting a batch.
    if (quad.clip.width <= 0 || quad.clip.height <= 0 || quad.color.a <= 0) continue;
    OverlayBatch* batch = _overlayBatches.empty() ? nullptr : &_overlayBatches.back();
    if (!batch || batch->texture != quad.texture || batch->clip.x != quad.clip.x || batch->clip.y != quad.clip.y ||
        batch->clip.width != quad.clip.width || batch->clip.height != quad.clip.height ||
        batch->quads >= kMaxBatchQuads) {
      _overlayBatches.push_back({_overlayQuads, 0, quad.texture, quad.clip});
      // Taken again after the push, as the vector may have moved its elements.
      batch = &_overlayBatches.back();
    }
    const uint32_t color = QuadVertex::Pack(quad.color);
    for (int k = 0; k < 4; ++k)
      _overlayVertices.push_back({{quad.position[k].x, quad.position[k].y, 0}, quad.uv[k], color});
    ++batch->quads;
    ++_overlayQuads;
  }
}

}  // namespace Platform
