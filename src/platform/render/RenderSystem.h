#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderStats.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/Engine.h"
#include "platform/scene/KindCache.h"

namespace Platform {

class BlobShadow;
class Camera;
class Light;
class Material;
class Mesh;
class MeshFilter;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class Texture;

// Draws the scene at the end of each frame (the engine's render step): every enabled camera in
// depth order, its opaque surfaces front to back, then blob shadows, transparent surfaces,
// sprites and particles back to front, then the UI over everything. Walks the live scenes for
// what to draw (nothing to register or forget), telling what each component is by a kind cached
// per type, and walks again only after the engine's structure count moved (objects or components
// made, destroyed, moved between parents, enabled or disabled); a frame without such a change
// reuses the list and only reads the placements. The list holds inactive objects too, so an
// object switched on or off (a footprint) costs no walk: the gathering steps over whatever is
// below an inactive object. A body's parts are resolved by the walk too.
// What is on a layer no camera of the frame draws is counted out without being placed (the
// hidden guards). All of its working storage is kept between frames, so a steady scene renders
// without allocating. What a frame worked out from placements that did not move is kept (a mesh's
// bounds, the sorted order of the draws, the UI's packed quads), and worked out again only when
// its inputs changed.
class RenderSystem final : public Subsystem {
 public:
  RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend);
  ~RenderSystem() override;

  void OnRender() override { Render(); }
  void OnSceneLoaded(Scene& scene) override;
  void OnSceneUnloading(Scene&) override { _sourcesValid = false; }
  // Draws one frame now.
  void Render();

  RenderBackend& backend() { return *_backend; }
  const RenderStats& stats() const { return _stats; }
  RenderSettings& settings() { return _settings; }
  // Re-reads the build list's rendering settings (done at each scene load).
  void ReadSettings();

  // The UI to draw over the cameras. Without one the renderer asks the engine for a subsystem
  // that implements UiDrawSource.
  void SetUiSource(UiDrawSource* source) { _uiSource = source; }

  // The last frame's pixels (RGBA8 rows from the top), when the backend keeps them.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return _backend->ReadPixels(rgba, width, height);
  }
  // Writes the last frame as a PNG; false with `error` when there are no pixels or the file fails.
  bool SaveScreenshot(const std::string& path, std::string& error);

 private:
  struct MeshItem {
    const Mesh* mesh;
    const std::vector<std::shared_ptr<Material>>* materials;
    uint64_t materialsVersion;  // the renderer's, as the draws were sorted out of the array
    int materialIndex;  // -1: one pass per material
    int layer;
    uint32_t placed;  // in _placed
    Vector3 center;
    float radius;
  };
  // What a mesh draw worked out from its placement and its mesh, kept while they stay as they
  // were: whether the mesh can be drawn (by the mesh's id and version), its bounding sphere in
  // the world and the draw's model matrix (by the transform's address and world stamp, which no
  // later transform repeats), and for the view last drawn whether the camera sees it and the
  // draw's product of the matrices. Each mesh the walk found has an entry of its own.
  struct Placed {
    uint64_t meshId = 0;
    uint64_t meshVersion = 0;
    bool drawable = false;
    int triangles = 0;
    float extent = 0;  // the length of the mesh's half extents
    const Transform* transform = nullptr;
    uint64_t worldStamp = 0;
    Vector3 center;
    float radius = 0;
    uint64_t view = 0;  // the view `seen` and the draw's product are for (0: none)
    bool seen = false;
    bool multiplied = false;
    MeshDraw draw;  // its model matrix as of `worldStamp`
  };
  struct QuadItem {
    const void* source;
    int layer;
    Matrix4x4 model;
  };
  enum class Kind : uint8_t { Mesh, Sprite, Shadow, Particles, Text };
  struct DrawItem {
    int queue;
    float distance;
    uint32_t order;
    uint32_t index;
    const Material* material;
    Kind kind;
  };
  // A list's sorted order of the last frame, to start this frame's sort from: a scene that
  // barely moved is then sorted in one pass. Good for the same camera and the same draws. The
  // order is of positions in the list, and after the sort it is this frame's drawing order.
  struct LastOrder {
    struct Draw {
      uint32_t index;
      Kind kind;
      const Material* material;
      bool operator==(const Draw&) const = default;
    };
    const Camera* camera = nullptr;
    std::vector<Draw> draws;       // in collection order
    std::vector<uint32_t> sorted;  // positions in the list, in drawing order
  };
  // Puts the positions of `items` in `last.sorted` in the order of `before`; the result is the
  // one std::sort gives (the order of collection breaks every tie), only cheaper when the order
  // is nearly last frame's.
  // `known`: how many of the first items are known to be last frame's, collected in the same order.
  // `moved`, when all the items are known: the positions of those whose distance changed.
  template <class Before>
  void SortDraws(const std::vector<DrawItem>& items, LastOrder& last, const Camera& camera, bool comparable,
                 std::size_t known, const std::vector<uint32_t>* moved, Before before);
  std::vector<uint8_t> _movedMark;

  // What the walk makes of a component.
  enum class Part : uint8_t { Other, MeshRenderer, SkinnedMesh, Sprite, Label, OtherRenderer, Camera, Shadow, Particles, Light, MeshFilter };
  Part PartOf(const Component& component);
  // A transform's world matrix (the transform keeps it until something moves).
  const Matrix4x4& WorldOf(const Transform& transform);
  // Something the walk found to draw from (or a light), in scene order.
  struct Source {
    Component* component;
    const SceneObject* object;  // the component's
    Part part;
    const MeshFilter* filter;  // a mesh renderer's
    uint32_t placed;           // a mesh's entry in _placed (a body's own mesh; its bones' follow)
    uint32_t firstBone = 0, boneCount = 0;  // a body's parts in _bones
    uint64_t bonesVersion = 0;              // the body's parts as resolved
    uint32_t subtreeEnd = 0;  // past the sources of the object and of everything below it
    // What it gave as last gathered: its meshes' place in _meshes, and the meshes left out by
    // their layer.
    uint32_t firstMesh = 0, meshCount = 0, undrawn = 0;
    uint32_t watch = 0;  // a mesh renderer's entry in _meshWatches
  };
  // A body's part as the walk resolved it: found again when the body's parts change (its
  // version), or when anything is made, destroyed or re-parented (the walk comes again).
  struct Bone {
    const Transform* transform;
    const SceneObject* object;
    const Mesh* mesh;
    int material;
    uint32_t placed;
  };
  // Lists the sources of `object` and of everything below it, active or not.
  void Walk(SceneObject& object);
  // Lists again when the scene changed; true when the list was made now.
  void ListSources();
  // This frame's cameras, light and items from the sources; false when a body's parts changed
  // since the walk (the list must be made again first).
  bool Gather();
  // Every source, from the start.
  bool GatherAll();
  // Only what may have changed since the last frame, the other meshes kept as they are; false
  // when this frame's meshes are not last frame's but for those (gather them all instead).
  bool GatherChanged(uint64_t changes, uint64_t edits);
  bool GatherSource(Source& source);
  // Notes which mesh a mesh renderer's filter held as it was gathered.
  void WatchMesh(const Source& source);
  // Each object the walk met with sources at or below it: the transform and where in _sources they lie.
  struct ObjectRange {
    const Transform* transform;
    uint32_t first, end;
    const Transform* key() const { return transform; }
  };
  std::vector<ObjectRange> _objects;
  std::vector<uint32_t> _objectSlots;  // open addressing into _objects, by transform
  // A mesh renderer and the mesh its filter held as last gathered.
  struct MeshWatch {
    const Mesh* mesh;
    uint32_t source;
  };
  std::vector<MeshWatch> _meshWatches;
  // Which mesh renderers draw each mesh as last gathered, to find those an edit changed.
  struct MeshUser {
    const Mesh* mesh;
    uint32_t source;
  };
  struct MeshRange {
    const Mesh* mesh;
    uint32_t first, end;  // in _meshUsers
    const Mesh* key() const { return mesh; }
  };
  void MapMeshes();
  std::vector<MeshUser> _meshUsers;
  std::vector<MeshRange> _meshRanges;
  std::vector<uint32_t> _meshSlots;  // open addressing into _meshRanges, by mesh
  bool _meshesMoved = false;  // a mesh renderer holds another mesh since the map was made
  std::vector<uint32_t> _unwatched;       // every other source: gathered every frame
  std::vector<uint32_t> _marks;           // per source: the last frame it was gathered changed
  uint32_t _mark = 0;
  std::vector<uint32_t> _changed;
  // Whether the last frame gathered everything in order from the current list, and the changes
  // and mesh edits read as of then; a frame whose cameras draw other layers gathers all.
  bool _gatheredAll = false;
  uint32_t _gatheredLayers = 0;
  uint64_t _changesRead = 0;
  uint64_t _editsRead = 0;
  void AddMesh(const Mesh* mesh, const Renderer& renderer, int materialIndex, int layer, const Transform& transform,
               uint32_t slot);
  // Puts a mesh that is not last frame's at this frame's place in the list.
  void ChangeMesh(const MeshItem& item);
  // What AddMesh works out again: from a mesh that changed, and from a placement that moved.
  void Remesh(Placed& placed, const Mesh& mesh);
  void Replace(Placed& placed, const Mesh& mesh, const Transform& transform, const Matrix4x4& model, uint64_t stamp);
  void DrawCamera(const Camera& camera, int width, int height);
  void DrawOverlay(int width, int height);
  // Packs the UI list into overlay batches, broken where a quad's texture or clip differs.
  void PackOverlay();
  void EmitItem(const DrawItem& item, const CameraSetup& setup, const Vector3& cameraRight, const Vector3& cameraUp);
  void EmitMesh(const DrawItem& item, const CameraSetup& setup);
  void PushQuad(const Vector3 (&corners)[4], const Vector2 (&uv)[4], uint32_t color, const Texture* texture,
                bool overlay, const ScreenRect& clip);
  void FlushQuads();
  void EmitText(const QuadItem& item);

  Engine& _engine;
  std::unique_ptr<RenderBackend> _backend;
  RenderSettings _settings;
  RenderStats _stats;
  UiDrawSource* _uiSource = nullptr;
  UiDrawSource* _foundUiSource = nullptr;  // the engine's, once found
  UiDrawList _ui;
  KindCache<Part> _parts;
  std::vector<Source> _sources;
  std::vector<Camera*> _cameraSources;
  std::vector<Bone> _bones;
  uint64_t _sourcesVersion = 0;
  bool _sourcesValid = false;

  std::vector<Camera*> _cameras;
  // The layers this frame's cameras draw: what is on no other layer is neither placed nor listed.
  uint32_t _drawnLayers = 0;
  const Light* _light = nullptr;
  // This frame's meshes, written over last frame's: one that differs but for its placement makes
  // the kept draws stale, and `_movedMeshes` lists those whose placement was worked out again.
  std::vector<MeshItem> _meshes;
  std::size_t _meshCount = 0;
  std::vector<uint32_t> _movedMeshes;
  std::vector<Placed> _placed;
  // This frame's meshes on layers no camera draws: every camera counts them out.
  int _undrawnMeshes = 0;
  // Counts the views drawn: it moves when a camera's view and projection differ from the last
  // camera's, bit for bit.
  uint64_t _view = 0;
  Matrix4x4 _lastViewProjection = Matrix4x4::Zero();
  std::vector<QuadItem> _sprites;
  std::vector<QuadItem> _shadows;
  std::vector<QuadItem> _particles;
  std::vector<QuadItem> _texts;
  std::vector<DrawItem> _opaque;
  std::vector<DrawItem> _transparent;
  // What the mesh draws of the last camera were sorted out of: while the meshes, the view, the
  // eye and the camera's mask stay, the lists' mesh draws (all of `_opaque`, the first of
  // `_transparent`) stand, and only the moved meshes' distances are worked out again. Each mesh's
  // draws sit together in each list, from `firstDraw`.
  struct Frustum;  // the view volume's planes
  struct KeptDraws {
    bool valid = false;
    uint64_t view = 0;
    int cullingMask = 0;
    Vector3 eye;
    std::size_t transparentMeshes = 0;
    uint32_t order = 0;  // the next draw's
    int culled = 0;
  };
  struct MeshDraws {
    uint32_t opaque, opaqueCount, transparent, transparentCount;
  };
  struct KeptMaterial {
    const Material* material;
    bool transparent;
    int renderQueue;
  };
  KeptDraws _kept;
  std::vector<KeptMaterial> _keptMaterials;
  std::vector<MeshDraws> _meshDraws;
  std::vector<uint32_t> _movedOpaque;  // this frame's kept opaque draws that moved
  // Sorts the mesh draws of this frame's meshes into the lists afresh.
  void ListMeshDraws(const Camera& camera, const Frustum& frustum, const Vector3& eye, bool& comparable);
  // Brings the kept mesh draws up to this frame; false when they no longer stand.
  bool KeepMeshDraws(const Camera& camera, const Frustum& frustum, const Vector3& eye);
  LastOrder _lastOpaque;
  LastOrder _lastTransparent;

  // The UI's quads as last packed, drawn again while the source's version stays.
  struct OverlayBatch {
    std::size_t first, quads;
    const Texture* texture;
    ScreenRect clip;
  };
  UiDrawSource* _overlaySource = nullptr;
  uint64_t _overlayVersion = 0;
  int _overlayWidth = 0, _overlayHeight = 0;
  bool _overlayAny = false;  // the list had quads (the overlay begins even if none shows)
  std::size_t _overlayQuads = 0;
  std::vector<QuadVertex> _overlayVertices;
  std::vector<OverlayBatch> _overlayBatches;

  // The blob shadows' texture, looked up once per camera.
  const Texture* _blob = nullptr;
  std::vector<QuadVertex> _quadVertices;
  const Texture* _batchTexture = nullptr;
  bool _batchOverlay = false;
  ScreenRect _batchClip = UiDrawList::kNoClip;
};

}  // namespace Platform
