/*
 * Records a frame's camera, mesh, quad and overlay calls into lists, then replays them in call
 * order when the frame ends, since only the whole frame tells which draws an opaque overlay quad
 * hides. A frame opens with BeginFrame, which makes the context current and empties the lists, and
 * closes with EndFrame, which looks for a cover, clears, runs the commands and presents. Meshes
 * and textures are uploaded at their first draw and cached by id; released ids wait in a queue
 * until the next frame starts. The current camera, the overlay projection and the hidden flag are
 * shared state that earlier commands set for later ones.
 */
#include "platform/render/gl/GlBackend.h"

#include "platform/render/gl/DriverAllocationScope.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/MipmapChain.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"

namespace Platform {

namespace {

// Four corners a quad give 65536 vertices, so the highest index is 65535, the last that a 16-bit
// index can hold. A larger count would wrap around to the first quads.
constexpr std::size_t kMaxQuads = 16384;
constexpr std::size_t kMinQuadBufferBytes = 4096;

// The attribute locations match the layout that Upload describes: position, normal, uv. uNormal
// comes in as a 4x4 matrix and only its upper 3x3 part is used.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uNormal;
out vec3 vNormal;
out vec2 vUv;
void main() {
  gl_Position = uMvp * vec4(aPosition, 1.0);
  vNormal = mat3(uNormal) * aNormal;
  vUv = aUv;
}
)";

// Lambert with a soft wrap, so faces turned from the light keep some shape instead of going flat.
const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec4 color = texture(uTexture, vUv) * uColor;
  if (uLit > 0.5) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight) * 0.85 + 0.15, 0.0);
    color.rgb *= uAmbient + uLightColor * diffuse;
  }
  fragColor = color;
}
)";

// The locations match the quad vertex array set up in Initialise. The corner colour arrives as
// four bytes scaled to 0..1.
const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMvp * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Limits drawing to the clip rectangle, or turns the scissor test off when the rectangle holds the
// whole target. Pixels touched in part are kept: x 10.25 with width 20.5 starts at 10 and ends at
// int(30.75 + 0.999) = 31.
void SetScissor(const ScreenRect& clip, int width, int height) {
  if (clip.x <= 0 && clip.y <= 0 && clip.x + clip.width >= static_cast<float>(width) &&
      clip.y + clip.height >= static_cast<float>(height)) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Clamped to the target, a rectangle wholly outside it shrinks to an empty box on the edge, so
  // nothing is drawn.
  int x0 = std::clamp(static_cast<int>(clip.x), 0, width);
  int y0 = std::clamp(static_cast<int>(clip.y), 0, height);
  int x1 = std::clamp(static_cast<int>(clip.x + clip.width + 0.999f), 0, width);
  int y1 = std::clamp(static_cast<int>(clip.y + clip.height + 0.999f), 0, height);
  glScissor(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

std::unique_ptr<GlBackend> GlBackend::Create(std::unique_ptr<GlTarget> target, std::string& error) {
  DriverAllocationScope driver;
  if (!target || !target->MakeCurrent()) {
    error = "the GL context cannot be made current";
    return nullptr;
  }
  // The constructor is private, which rules out make_unique. If Initialise fails, the destructor
  // removes whatever was made so far; GL ignores the names that are still 0.
  std::unique_ptr<GlBackend> backend(new GlBackend(std::move(target)));
  if (!backend->Initialise(error)) return nullptr;
  return backend;
}

GlBackend::GlBackend(std::unique_ptr<GlTarget> target) : _target(std::move(target)) {
  GpuResources::AddListener(*this);
  // Room for 256 releases between frames before the list has to grow.
  _released.reserve(256);
}

GlBackend::~GlBackend() {
  // Taken off the listener list first, so that no release is reported to a half-destroyed object.
  GpuResources::RemoveListener(*this);
  // GL names can be deleted only while their context is current; if it cannot be made so, the
  // deletes are skipped.
  if (_target && _target->MakeCurrent()) {
    for (auto& [id, mesh] : _meshes) {
      glDeleteVertexArrays(1, &mesh.vao);
      glDeleteBuffers(1, &mesh.vertexBuffer);
      glDeleteBuffers(1, &mesh.indexBuffer);
    }
    for (auto& [id, texture] : _textures) glDeleteTextures(1, &texture.name);
    glDeleteVertexArrays(1, &_quadVao);
    glDeleteBuffers(1, &_quadVertexBuffer);
    glDeleteBuffers(1, &_quadIndexBuffer);
    glDeleteProgram(_meshProgram.id);
    glDeleteProgram(_quadProgram.id);
  }
}

bool GlBackend::Initialise(std::string& error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  _description = std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
  // Eleven characters are compared, so 3.0, 3.1 and 3.2 all pass. A null version, as with no
  // working context, fails before the comparison.
  if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
    error = "an OpenGL ES 3 context is needed, found " + _description;
    return false;
  }
  // Both programs are linked before either is checked. A failure writes `error` and a success
  // leaves it alone, so the message survives when only the first fails.
  _meshProgram.id = LinkGlProgram(kMeshVertex, kMeshFragment, error);
  _quadProgram.id = LinkGlProgram(kQuadVertex, kQuadFragment, error);
  if (!_meshProgram.id || !_quadProgram.id) return false;
  // A uniform that a program lacks gets location -1, which GL ignores when set. That lets one
  // struct serve both programs, though the quad program has only uMvp and uTexture.
  for (Program* p : {&_meshProgram, &_quadProgram}) {
    p->mvp = glGetUniformLocation(p->id, "uMvp");
    p->normal = glGetUniformLocation(p->id, "uNormal");
    p->color = glGetUniformLocation(p->id, "uColor");
    p->lit = glGetUniformLocation(p->id, "uLit");
    p->toLight = glGetUniformLocation(p->id, "uToLight");
    p->lightColor = glGetUniformLocation(p->id, "uLightColor");
    p->ambient = glGetUniformLocation(p->id, "uAmbient");
    p->texture = glGetUniformLocation(p->id, "uTexture");
    glUseProgram(p->id);
    // Samplers read texture unit 0, the unit Bind uses. The value stays with the program, so no
    // draw sets it again.
    glUniform1i(p->texture, 0);
  }

  // The index pattern is the same for every batch, so it is built once for the largest. Quad 1
  // starts at vertex 4 and gets 4, 5, 6 and 4, 6, 7: two triangles sharing a diagonal.
  std::vector<uint16_t> indices(kMaxQuads * 6);
  for (std::size_t q = 0; q < kMaxQuads; ++q) {
    // Both windings appear (sprites are seen from either side), so quads draw with culling off.
    auto base = static_cast<uint16_t>(q * 4);
    uint16_t* at = &indices[q * 6];
    at[0] = base;
    at[1] = static_cast<uint16_t>(base + 1);
    at[2] = static_cast<uint16_t>(base + 2);
    at[3] = base;
    at[4] = static_cast<uint16_t>(base + 2);
    at[5] = static_cast<uint16_t>(base + 3);
  }
  glGenVertexArrays(1, &_quadVao);
  glBindVertexArray(_quadVao);
  glGenBuffers(1, &_quadIndexBuffer);
  // The index buffer binding is recorded in the bound vertex array, so RunQuads gets it back by
  // binding _quadVao alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &_quadVertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _quadVertexBuffer);
  // Only a first store: RunQuads replaces it at each draw. The buffer keeps its name, so the
  // attribute pointers set below stay valid.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMinQuadBufferBytes), nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised: a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                        reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);

  // Pixel rows are packed without padding, which the row arithmetic in ReadPixels relies on.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLenum fault = glGetError();
  if (fault != GL_NO_ERROR) {
    error = "GL error " + std::to_string(fault) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Deletes the GL objects of released resources. The release callback only queues ids, because
// deleting needs the current context that BeginFrame has just secured. An id found in neither map
// was never uploaded here and is skipped. Meshes are looked up first, so a mesh and a texture must
// not share an id.
void GlBackend::FreeReleased() {
  for (uint64_t id : _released) {
    if (auto mesh = _meshes.find(id); mesh != _meshes.end()) {
      glDeleteVertexArrays(1, &mesh->second.vao);
      glDeleteBuffers(1, &mesh->second.vertexBuffer);
      glDeleteBuffers(1, &mesh->second.indexBuffer);
      _meshes.erase(mesh);
    } else if (auto texture = _textures.find(id); texture != _textures.end()) {
      glDeleteTextures(1, &texture->second.name);
      _textures.erase(texture);
    }
  }
  _released.clear();
}

// On false no frame has begun and `width` and `height` are left as they were. The size read here
// holds for the whole frame: the viewport, the scissor boxes, the cover test and ReadPixels all
// use it.
bool GlBackend::BeginFrame(int& width, int& height) {
  if (!_target->MakeCurrent()) return false;
  FreeReleased();
  _target->DrawableSize(_width, _height);
  if (_width <= 0 || _height <= 0) return false;
  width = _width;
  height = _height;
  glBindFramebuffer(GL_FRAMEBUFFER, _target->drawFramebuffer());
  glViewport(0, 0, _width, _height);
  // The frame's clear waits for EndFrame, which knows whether a cover fills it.
  _commands.clear();
  // Clearing keeps each vector's capacity, so frames of similar size record without allocating.
  _cameraCommands.clear();
  _meshCommands.clear();
  _quadCommands.clear();
  _quadCorners.clear();
  _overlaySizes.clear();
  return true;
}

void GlBackend::BeginCamera(const CameraSetup& camera) {
  // The list's size before the push is the index the new entry will get; swapping the two pushes
  // would make every index one too high.
  _commands.push_back({Command::Kind::Camera, _cameraCommands.size()});
  _cameraCommands.push_back(camera);
}

// The mesh and material are read only in EndFrame, so they must still be alive then, and changes
// made to them in between show in the drawing.
void GlBackend::DrawMesh(const MeshDraw& draw) {
  _commands.push_back({Command::Kind::Mesh, _meshCommands.size()});
  _meshCommands.push_back(draw);
}

void GlBackend::DrawQuads(const QuadDraw& draw) {
  if (draw.quadCount == 0) return;
  QuadCommand command;
  command.draw = draw;
  // Quads past the limit are dropped, as the shared index buffer has no indices for them.
  command.draw.quadCount = std::min(draw.quadCount, kMaxQuads);
  // _quadCorners may move as later batches are added, so the offset is kept instead of a pointer.
  // EndFrame turns it back into one.
  command.draw.vertices = nullptr;
  command.firstVertex = _quadCorners.size();
  _quadCorners.insert(_quadCorners.end(), draw.vertices, draw.vertices + command.draw.quadCount * 4);
  _commands.push_back({Command::Kind::Quads, _quadCommands.size()});
  _quadCommands.push_back(command);
}

void GlBackend::BeginOverlay(int width, int height) {
  _commands.push_back({Command::Kind::Overlay, _overlaySizes.size()});
  _overlaySizes.emplace_back(width, height);
}

// Whether an overlay quad fills the whole target with alpha 1: blended over anything, it leaves
// only its own colour. Only textures without mipmaps are looked into (a clamped window of them,
// with a texel's margin for filtering and rounding), and only a small window.
bool GlBackend::Covers(const QuadCommand& quads, std::size_t quad, int overlayWidth, int overlayHeight,
                       Cover& cover) const {
  const QuadDraw& draw = quads.draw;
  // The corners are in overlay units; only when the overlay has the target's size can they be
  // compared with it as pixels.
  if (!draw.overlay || overlayWidth != _width || overlayHeight != _height) return false;
  const ScreenRect& clip = draw.clip;
  // A clip that cuts off any part of the target would leave what lies beneath in view.
  if (clip.x > 0 || clip.y > 0 || clip.x + clip.width < static_cast<float>(_width) ||
      clip.y + clip.height < static_cast<float>(_height))
    return false;
  const QuadVertex* corner = &_quadCorners[quads.firstVertex + quad * 4];
  const auto w = static_cast<float>(_width), h = static_cast<float>(_height);
  // Bottom-left, bottom-right, top-right, top-left.
  if (corner[0].position.x > 0 || corner[3].position.x > 0 || corner[1].position.x < w || corner[2].position.x < w ||
      corner[0].position.y > 0 || corner[1].position.y > 0 || corner[2].position.y < h || corner[3].position.y < h)
    return false;
  float uMin = corner[0].uv.x, uMax = uMin, vMin = corner[0].uv.y, vMax = vMin;
  for (int k = 0; k < 4; ++k) {
    // The top byte of a corner colour is its alpha. The depth must lie strictly inside the clip
    // range, or the quad could be cut away; written as a negated range, the test also rejects NaN.
    if ((corner[k].color >> 24) != 0xFF || !(corner[k].position.z > -1 && corner[k].position.z < 1)) return false;
    uMin = std::min(uMin, corner[k].uv.x);
    uMax = std::max(uMax, corner[k].uv.x);
    vMin = std::min(vMin, corner[k].uv.y);
    vMax = std::max(vMax, corner[k].uv.y);
  }
  const Texture* texture = draw.texture ? draw.texture : TextureLibrary::Get("white").get();
  // With clamping, coordinates outside 0..1 read the edge texels, so the window can be clamped
  // too. The bounds keep the conversions to int in range, and NaN fails them.
  if (texture->wrap != TextureWrap::Clamp || !(uMin >= -1 && uMax <= 2 && vMin >= -1 && vMax <= 2)) return false;
  const int tw = texture->width(), th = texture->height();
  // Linear filtering at t reads texel floor(t * size - 0.5) and the next one; `first` and `last`
  // add one more on each side. For t = 0.5 and size 8 that is floor(3.5) = 3, so filtering reads 3
  // and 4 while the window runs from 2 to 5.
  auto first = [](float t, int size) { return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(size) - 0.5f)) - 1, 0, size - 1); };
  auto last = [](float t, int size) { return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(size) - 0.5f)) + 2, 0, size - 1); };
  const int x0 = first(uMin, tw), x1 = last(uMax, tw), y0 = first(vMin, th), y1 = last(vMax, th);
  // This search runs on the CPU in every frame, so a window above 4096 texels, such as 64 by 65,
  // is not examined and counts as no cover.
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > 4096) return false;
  const std::vector<uint8_t>& pixels = texture->pixels();
  const uint8_t* corner0 = &pixels[(static_cast<std::size_t>(y0) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x0)) * 4];
  // Untinted, a window of one colour samples as that colour exactly, whatever the filtering.
  bool plain = true;
  for (int k = 0; k < 4; ++k) plain = plain && corner[k].color == 0xFFFFFFFFu;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const uint8_t* texel = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x)) * 4];
      // One texel below full alpha is enough to refuse, since filtering could mix it in and let
      // the background through.
      if (texel[3] != 0xFF) return false;
      plain = plain && std::memcmp(texel, corner0, 4) == 0;
    }
  // Written only on success, so a failed test leaves an earlier find in `cover` intact.
  cover.plain = plain;
  std::memcpy(cover.fill, corner0, 4);
  return true;
}

// Finds the last cover of the frame, the one that hides the most. Commands are walked forwards and
// a later find replaces an earlier one; within a batch the quads are walked backwards and the
// first hit wins. If quads 1 and 3 of five both cover, 3 is taken.
bool GlBackend::FindCover(Cover& cover) const {
  bool found = false;
  // Until an overlay begins, the size is 0 by 0, which never equals the size of a running frame.
  std::pair<int, int> overlay{0, 0};
  for (std::size_t c = 0; c < _commands.size(); ++c) {
    if (_commands[c].kind == Command::Kind::Overlay) overlay = _overlaySizes[_commands[c].index];
    if (_commands[c].kind != Command::Kind::Quads) continue;
    const QuadCommand& quads = _quadCommands[_commands[c].index];
    for (std::size_t q = quads.draw.quadCount; q-- > 0;)
      if (Covers(quads, q, overlay.first, overlay.second, cover)) {
        cover.command = c;
        cover.quad = q;
        found = true;
        break;
      }
  }
  return found;
}

// Must come after the draw's own scissor setup, which it overrides with an empty box. For a
// visible draw it changes nothing; RunCamera and RunQuads set the scissor afresh, which lifts an
// empty box left by a hidden draw.
void GlBackend::Rasterise(bool visible) {
  if (visible) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
}

void GlBackend::RunCamera(const CameraSetup& camera) {
  // Kept for the commands that follow: RunMesh takes the lights from it, RunQuads the view
  // projection. It is kept even when hidden, as visible draws may come later.
  _camera = camera;
  // glClear obeys the scissor box and the depth mask. Earlier quads or transparent meshes leave
  // depth writes off, and the depth clear would then do nothing.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Hidden, a camera's clear would fill pixels that the cover paints over anyway.
  if (_hidden) {
  } else if (camera.clearFlags == CameraClearFlags::SolidColor) {
    glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClearFlags::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Clockwise triangles face the viewer in this left-handed world, and stay clockwise on screen.
  glFrontFace(GL_CW);
  // Only names the side to drop; RunMesh turns culling on and RunQuads turns it off.
  glCullFace(GL_BACK);
}

// Brings the GPU copy of a mesh up to date and returns it. A known mesh at an unchanged version
// costs one lookup. A vertex array of 0 marks a new entry, whose buffers and layout are then made
// once.
const GlBackend::GpuMesh& GlBackend::Upload(const Mesh& mesh) {
  GpuMesh& gpu = _meshes[mesh.id()];
  if (gpu.vao != 0 && gpu.version == mesh.version()) return gpu;
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    // Eight floats a vertex, 32 bytes: position at byte 0, normal at 12, uv at 24. The loop that
    // fills _staging must write them in this order.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  } else {
    // The vertex array brings its index buffer binding back with it, but not the array buffer
    // binding, which must be set for the upload below.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  }
  const auto& vertices = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& uv = mesh.uv();
  _staging.resize(vertices.size() * 8);
  float* out = _staging.data();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // A mesh without normals gets ones that point up, and one without uv gets (0, 0). Lists that
    // are not empty must be at least as long as the vertices.
    Vector3 n = normals.empty() ? Vector3::Up() : normals[i];
    Vector2 t = uv.empty() ? Vector2() : uv[i];
    *out++ = vertices[i].x;
    *out++ = vertices[i].y;
    *out++ = vertices[i].z;
    *out++ = n.x;
    *out++ = n.y;
    *out++ = n.z;
    *out++ = t.x;
    *out++ = t.y;
  }
  std::size_t vertexBytes = _staging.size() * sizeof(float);
  // An unchanged size is rewritten in the existing store: 100 vertices are 3200 bytes each time,
  // whatever moved. Another size gets a new store.
  if (vertexBytes == gpu.vertexBytes) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), _staging.data());
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), _staging.data(), GL_DYNAMIC_DRAW);
    gpu.vertexBytes = vertexBytes;
  }
  const auto& triangles = mesh.triangles();
  std::size_t indexBytes = triangles.size() * sizeof(uint32_t);
  if (indexBytes == gpu.indexBytes) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), triangles.data());
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), triangles.data(), GL_DYNAMIC_DRAW);
    gpu.indexBytes = indexBytes;
  }
  gpu.indexCount = static_cast<int>(triangles.size());
  gpu.version = mesh.version();
  return gpu;
}

// Leaves the texture bound to unit 0 for the next draw, uploading it first when its version
// differs from the cached one. A null texture stands for the library's "white".
unsigned GlBackend::Bind(const Texture* texture) {
  if (!texture) texture = TextureLibrary::Get("white").get();
  GpuTexture& gpu = _textures[texture->id()];
  glActiveTexture(GL_TEXTURE0);
  if (gpu.name == 0) glGenTextures(1, &gpu.name);
  glBindTexture(GL_TEXTURE_2D, gpu.name);
  if (gpu.version != texture->version()) {
    // Repeating textures (floor tiles) are seen at a slant from far away: they get mipmaps.
    bool mipmaps = texture->wrap == TextureWrap::Repeat;
    // A new entry has size 0 by 0, so its first upload takes the path that allocates storage.
    const bool sameSize = gpu.width == texture->width() && gpu.height == texture->height();
    // Power-of-two mipmaps are made here rather than by glGenerateMipmap: a software driver runs
    // that as a blit whose shaders it compiles first (Mesa's llvmpipe: about 90 ms in the first
    // frame), and the halving below gives the same texels.
    const bool ownMipmaps = mipmaps && MipmapChain::Fits(texture->width(), texture->height());
    // Set before the pictures go in: told that no mipmaps are sampled, the driver stores the one
    // level instead of a whole chain it would zero first.
    GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Wrap and filter are applied only along with new pixels, so changing them on a texture has no
    // effect here until its version changes.
    bool linear = texture->filter == TextureFilter::Linear;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                            : (linear ? GL_LINEAR : GL_NEAREST));
    int level = 0;
    int width = texture->width(), height = texture->height();
    const uint8_t* pixels = texture->pixels().data();
    // Uploads level 0, then each halved level down to 1 by 1 when the mipmaps are made here: 8x4
    // is followed by 4x2, 2x1 and 1x1, four levels in all.
    for (;;) {
      if (sameSize) {
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      } else {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      }
      if (!ownMipmaps || (width == 1 && height == 1)) break;
      // The two buffers alternate, so a level is never written over the one it is read from: level
      // 1 goes to _mipmapEven, level 2 is made from it into _mipmapOdd.
      pixels = MipmapChain::Halve(pixels, width, height, level % 2 ? _mipmapOdd : _mipmapEven);
      // The shorter side stops at 1 while the longer one goes on halving.
      width = std::max(1, width / 2);
      height = std::max(1, height / 2);
      ++level;
    }
    gpu.width = texture->width();
    gpu.height = texture->height();
    // Comes after the loop, because the driver builds the chain from the level 0 just uploaded.
    if (mipmaps && !ownMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    gpu.version = texture->version();
  }
  return gpu.name;
}

// A mesh without a texture samples plain white. Sampled the way the floor tiles are (repeating,
// mipmapped), its draws share the floor's compiled pipeline: a software driver compiles one per
// sampler setup, and each costs the first frame up to 100 ms while the shader cache is cold.
const Texture* GlBackend::UntexturedMeshTexture() {
  if (!_untextured) {
    _untextured = std::make_unique<Texture>(2, 2, "white, mipmapped");
    _untextured->wrap = TextureWrap::Repeat;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) _untextured->SetPixel(x, y, Color::White());
  }
  return _untextured.get();
}

void GlBackend::RunMesh(const MeshDraw& draw) {
  const Material& material = *draw.material;
  const GpuMesh& gpu = Upload(*draw.mesh);
  glUseProgram(_meshProgram.id);
  glUniformMatrix4fv(_meshProgram.mvp, 1, GL_FALSE, draw.modelViewProjection.m);
  // The inverse transpose keeps normals at right angles to surfaces under uneven scaling:
  // stretched by 2 along x, a normal's x part is halved. The shader restores the length.
  const Matrix4x4 normalMatrix = draw.model.Inverse().Transpose();
  glUniformMatrix4fv(_meshProgram.normal, 1, GL_FALSE, normalMatrix.m);
  glUniform4f(_meshProgram.color, material.color.r, material.color.g, material.color.b, material.color.a);
  glUniform1f(_meshProgram.lit, material.lit ? 1.0f : 0.0f);
  glUniform3f(_meshProgram.toLight, _camera.toLight.x, _camera.toLight.y, _camera.toLight.z);
  glUniform3f(_meshProgram.lightColor, _camera.lightColor.r, _camera.lightColor.g, _camera.lightColor.b);
  glUniform3f(_meshProgram.ambient, _camera.ambient.r, _camera.ambient.g, _camera.ambient.b);
  Bind(material.texture ? material.texture.get() : UntexturedMeshTexture());
  glEnable(GL_CULL_FACE);
  if (material.transparent) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent meshes are tested against depth but do not write it, so they do not block what
    // is drawn behind them later.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  // Bound here because Upload returns early, without binding, when the mesh is up to date.
  glBindVertexArray(gpu.vao);
  Rasterise(!_hidden);
  // Hidden, one triangle prepares the draw's states and buffers as the whole mesh would, without
  // shading every vertex of it.
  glDrawElements(GL_TRIANGLES, _hidden ? std::min(gpu.indexCount, 3) : gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  // Unbound so that a later index buffer binding cannot land in this mesh's vertex array.
  glBindVertexArray(0);
}

void GlBackend::RunQuads(const QuadDraw& draw) {
  if (draw.quadCount == 0) return;
  // Hidden, one quad prepares the draw as all of them would.
  std::size_t quads = _hidden ? 1 : std::min(draw.quadCount, kMaxQuads);
  std::size_t bytes = quads * 4 * sizeof(QuadVertex);
  glUseProgram(_quadProgram.id);
  // Overlay corners are in pixels and use the last overlay's projection; the others go through the
  // last camera.
  const Matrix4x4& mvp = draw.overlay ? _overlayProjection : _camera.viewProjection;
  glUniformMatrix4fv(_quadProgram.mvp, 1, GL_FALSE, mvp.m);
  Bind(draw.texture);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (draw.overlay) {
    // In an overlay only the draw order decides what lies on top. Other quads are hidden by nearer
    // meshes, though they write no depth themselves.
    glDisable(GL_DEPTH_TEST);
    SetScissor(draw.clip, _width, _height);
  } else {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(_quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, _quadVertexBuffer);
  // Orphaning: the driver hands out fresh storage instead of waiting for the previous draw. The
  // storage is sized to the draw (a power of two, so that few sizes recur for the driver to
  // recycle): a software driver zeroes every new store, and a full-size one for each of a frame's
  // few-quad draws cost the first frames megabytes of fresh pages.
  std::size_t storage = kMinQuadBufferBytes;
  while (storage < bytes) storage *= 2;
  // Doubling from 4096, a draw of 5000 bytes gets a store of 8192, of which only the first 5000
  // are filled.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(storage), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), draw.vertices);
  Rasterise(!_hidden);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
}

void GlBackend::RunOverlay(int width, int height) {
  // Pixels with the origin at the bottom-left, as the UI lays them out.
  _overlayProjection = Matrix4x4::Zero();
  // Maps 0..width to -1..1 together with the -1 offset in the last column: at width 800, x = 0
  // gives -1, 400 gives 0 and 800 gives 1.
  _overlayProjection(0, 0) = 2.0f / static_cast<float>(width);
  _overlayProjection(1, 1) = 2.0f / static_cast<float>(height);
  _overlayProjection(2, 2) = -1.0f;
  _overlayProjection(0, 3) = -1.0f;
  _overlayProjection(1, 3) = -1.0f;
  _overlayProjection(3, 3) = 1.0f;
}

// Runs the recorded frame. Commands before the cover run hidden, the cover's batch starts at the
// cover, and everything after it is drawn as usual.
void GlBackend::EndFrame() {
  Cover found;
  const bool covered = FindCover(found);
  const std::size_t cover = found.command, coverQuad = found.quad;
  // A plain cover leaves its one colour on every sample: the frame is cleared to it instead of
  // shading the whole target (the same bytes: a colour read from a texel converts back to it), and
  // the cover itself is drawn hidden, so that its state is prepared as before.
  const bool filled = covered && found.plain;
  // The last frame's state must not limit this clear, which has to reach the whole target.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (filled)
    glClearColor(found.fill[0] / 255.0f, found.fill[1] / 255.0f, found.fill[2] / 255.0f, found.fill[3] / 255.0f);
  else
    glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (std::size_t c = 0; c < _commands.size(); ++c) {
    // The cover's own command is not hidden here, since quads after the cover in the same batch
    // must show.
    _hidden = covered && c < cover;
    const Command& command = _commands[c];
    switch (command.kind) {
      case Command::Kind::Camera:
        RunCamera(_cameraCommands[command.index]);
        break;
      case Command::Kind::Mesh:
        RunMesh(_meshCommands[command.index]);
        break;
      case Command::Kind::Quads: {
        // A copy, so the changes to its pointer and count leave the recorded command as it was.
        QuadDraw draw = _quadCommands[command.index].draw;
        draw.vertices = &_quadCorners[_quadCommands[command.index].firstVertex];
        if (covered && c == cover) {
          // The quads before the cover in its own batch share its states: they are left out.
          draw.vertices += coverQuad * 4;
          // In a batch of five with the cover at quad 2, three quads remain. If the cover was laid
          // down as a clear, quad 2 runs hidden and the last two are drawn.
          draw.quadCount -= coverQuad;
          if (filled) {
            QuadDraw coverOnly = draw;
            coverOnly.quadCount = 1;
            _hidden = true;
            RunQuads(coverOnly);
            _hidden = false;
            draw.vertices += 4;
            // May reach 0 when the cover ends its batch; RunQuads then returns at once.
            draw.quadCount -= 1;
          }
        }
        RunQuads(draw);
        break;
      }
      case Command::Kind::Overlay:
        RunOverlay(_overlaySizes[command.index].first, _overlaySizes[command.index].second);
        break;
    }
  }
  _hidden = false;
  // The last draw may have left a clip or an empty box, and depth writes off; neither is carried
  // into Present.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  _target->Present();
}

// Reads the target back as RGBA rows from top to bottom. It needs the size from an earlier
// BeginFrame and returns false without one.
bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!_target->MakeCurrent() || _width <= 0 || _height <= 0) return false;
  width = _width;
  height = _height;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  _target->PrepareRead();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _target->readFramebuffer());
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Puts the drawing framebuffer back for both reading and drawing, as BeginFrame had it.
  glBindFramebuffer(GL_FRAMEBUFFER, _target->drawFramebuffer());
  // GL counts rows from the bottom; pictures from the top.
  std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  // Swaps rows from the outside in; at height 5, rows 0 and 4, then 1 and 3, while the middle row
  // stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &rgba[static_cast<std::size_t>(y) * row];
    uint8_t* b = &rgba[static_cast<std::size_t>(height - 1 - y) * row];
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // Also false when an earlier GL call left an error that nobody had read.
  return glGetError() == GL_NO_ERROR;
}

}  // namespace Platform
