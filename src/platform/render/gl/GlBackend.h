#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/GpuResource.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/gl/GlTarget.h"

namespace Platform {

// The renderer on the common subset of OpenGL ES 3.0 and WebGL 2: two small shader programs (lit
// or unlit meshes; textured, coloured quads), meshes and textures uploaded on first use and again
// when their version changes (in place when the size is unchanged), quads streamed through one
// buffer. A frame's calls are kept until it ends: what an opaque overlay quad over the whole
// target hides (a closed fade) is then drawn with nothing to rasterise, one primitive a draw, so
// its meshes and textures still upload and the driver still prepares its states, and the pixels
// are the same; a cover of one colour is laid down as a clear of that colour.
class GlBackend final : public RenderBackend, private GpuResourceListener {
 public:
  // nullptr with `error` when the target's context cannot run the renderer.
  static std::unique_ptr<GlBackend> Create(std::unique_ptr<GlTarget> target, std::string& error);
  ~GlBackend() override;

  const char* name() const override { return "OpenGL ES"; }
  bool BeginFrame(int& width, int& height) override;
  void BeginCamera(const CameraSetup& camera) override;
  void DrawMesh(const MeshDraw& draw) override;
  void DrawQuads(const QuadDraw& draw) override;
  void BeginOverlay(int width, int height) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

  GlTarget& target() { return *_target; }
  // "OpenGL ES 3.2 Mesa ... (llvmpipe)": what the context runs on.
  const std::string& description() const { return _description; }

 private:
  struct GpuMesh {
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::size_t vertexBytes = 0;
    std::size_t indexBytes = 0;
    int indexCount = 0;
    uint64_t version = 0;
  };
  struct GpuTexture {
    unsigned name = 0;
    int width = 0;
    int height = 0;
    uint64_t version = 0;
  };
  struct Program {
    unsigned id = 0;
    int mvp = -1, model = -1, normal = -1, color = -1, lit = -1, toLight = -1, lightColor = -1, ambient = -1,
        texture = -1;
  };

  // One call of the frame, kept until EndFrame; `index` is into the list of its kind.
  struct Command {
    enum class Kind : uint8_t { Camera, Mesh, Quads, Overlay } kind;
    std::size_t index;
  };
  // Quads keep a copy of their corners: a caller may reuse its buffer once the call returns.
  struct QuadCommand {
    QuadDraw draw;
    std::size_t firstVertex = 0;
  };

  explicit GlBackend(std::unique_ptr<GlTarget> target);
  void RunCamera(const CameraSetup& camera);
  void RunMesh(const MeshDraw& draw);
  void RunQuads(const QuadDraw& draw);
  void RunOverlay(int width, int height);
  // Where a cover was found, and the one colour it leaves when it is plain: untinted and all its
  // texels alike.
  struct Cover {
    std::size_t command = 0;
    std::size_t quad = 0;
    bool plain = false;
    uint8_t fill[4] = {};
  };
  // The command and quad from which the rest of the frame covers everything drawn before them;
  // false when nothing does.
  bool FindCover(Cover& cover) const;
  bool Covers(const QuadCommand& quads, std::size_t quad, int overlayWidth, int overlayHeight, Cover& cover) const;
  void Rasterise(bool visible);
  bool Initialise(std::string& error);
  void OnGpuResourceReleased(uint64_t id) override { _released.push_back(id); }
  void FreeReleased();
  const GpuMesh& Upload(const Mesh& mesh);
  unsigned Bind(const Texture* texture);
  const Texture* UntexturedMeshTexture();

  std::unique_ptr<GlTarget> _target;
  std::string _description;
  Program _meshProgram;
  Program _quadProgram;
  unsigned _quadVao = 0;
  unsigned _quadVertexBuffer = 0;
  unsigned _quadIndexBuffer = 0;
  int _width = 0;
  int _height = 0;
  CameraSetup _camera;
  Matrix4x4 _overlayProjection;
  std::unordered_map<uint64_t, GpuMesh> _meshes;
  std::unordered_map<uint64_t, GpuTexture> _textures;
  std::vector<uint64_t> _released;
  std::vector<float> _staging;
  std::vector<Command> _commands;
  std::vector<CameraSetup> _cameraCommands;
  std::vector<MeshDraw> _meshCommands;
  std::vector<QuadCommand> _quadCommands;
  std::vector<QuadVertex> _quadCorners;
  std::vector<std::pair<int, int>> _overlaySizes;
  // While true, draws run with an empty scissor box: everything is prepared, nothing is filled.
  bool _hidden = false;
  // The two most recent mipmap levels made for an upload, each made from the other.
  std::vector<uint8_t> _mipmapEven, _mipmapOdd;
  std::unique_ptr<Texture> _untextured;
};

}  // namespace Platform
