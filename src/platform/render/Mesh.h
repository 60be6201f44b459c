#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Bounds.h"

namespace Platform {

// Triangles over vertices with optional texture coordinates and normals. Setting an array copies
// it into storage the mesh keeps, so a mesh rebuilt every frame with the same sizes (the vision
// cone) never reallocates, here or on the GPU. Triangles are clockwise seen from their front, as
// everywhere in this left-handed world. Shared between filters (std::shared_ptr); changing a shared
// mesh changes it everywhere.
class Mesh {
 public:
  explicit Mesh(std::string name = {});
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  const std::vector<Vector3>& vertices() const { return _vertices; }
  const std::vector<Vector2>& uv() const { return _uv; }
  const std::vector<Vector3>& normals() const { return _normals; }
  const std::vector<uint32_t>& triangles() const { return _triangles; }
  int vertexCount() const { return static_cast<int>(_vertices.size()); }

  void SetVertices(const Vector3* data, std::size_t count);
  void SetVertices(const std::vector<Vector3>& data) { SetVertices(data.data(), data.size()); }
  void SetUVs(const Vector2* data, std::size_t count);
  void SetUVs(const std::vector<Vector2>& data) { SetUVs(data.data(), data.size()); }
  void SetNormals(const Vector3* data, std::size_t count);
  void SetNormals(const std::vector<Vector3>& data) { SetNormals(data.data(), data.size()); }
  // Three indices per triangle.
  void SetTriangles(const int* data, std::size_t count);
  void SetTriangles(const std::vector<int>& data) { SetTriangles(data.data(), data.size()); }
  void SetTriangles(const uint32_t* data, std::size_t count);
  void Clear();

  // Smooth normals from the triangles (area-weighted).
  void RecalculateNormals();
  // Kept up to date by SetVertices.
  const Bounds& bounds() const { return _bounds; }

  // Whether the arrays agree (texture coordinates and normals absent or one per vertex, every
  // index inside the vertices, whole triangles); `why` says what is wrong.
  bool Valid(std::string* why = nullptr) const;

  // Identifies the mesh to the renderer's GPU copies; `version` changes with every edit.
  uint64_t id() const { return _id; }
  uint64_t version() const { return _version; }
  // The edits of the meshes someone asked to hear of (the renderer's), in order: the last kEditLog
  // of them are kept, so that a reader that keeps what it worked out of many meshes looks again
  // at only those edited; one that fell further behind looks at all of them.
  static constexpr uint64_t kEditLog = 1024;
  static uint64_t editCount() { return sEditCount; }
  static const Mesh* EditedAt(uint64_t n) { return sEdits[n & (kEditLog - 1)]; }
  void ReportEdits() const { _reported = true; }

 private:
  void RecalculateBounds();
  void Edited() {
    ++_version;
    if (_reported) sEdits[++sEditCount & (kEditLog - 1)] = this;
  }
  static inline uint64_t sEditCount = 0;
  static inline const Mesh* sEdits[kEditLog] = {};

  std::string _name;
  std::vector<Vector3> _vertices;
  std::vector<Vector2> _uv;
  std::vector<Vector3> _normals;
  std::vector<uint32_t> _triangles;
  Bounds _bounds;
  uint32_t _maxIndex = 0;
  uint64_t _id;
  uint64_t _version = 1;
  mutable bool _reported = false;
};

}  // namespace Platform
