/*
 * Stores a mesh's arrays and keeps the bounds and the largest index in step with them. The setters
 * accept arrays that disagree for a while, so they can be filled in any order, and Valid() judges
 * the whole afterwards. Edits raise the version under an unchanged id, and the destructor
 * announces that id to the GPU listeners.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/render/GpuResource.h"

namespace Platform {

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(GpuResources::NextId()) {}

// The copy takes its own id, so its GPU data and release stay apart from the source's; its version
// starts again at 1 and its edits go unreported until asked for.
Mesh::Mesh(const Mesh& other)
    : _name(other._name),
      _vertices(other._vertices),
      _uv(other._uv),
      _normals(other._normals),
      _triangles(other._triangles),
      _bounds(other._bounds),
      _maxIndex(other._maxIndex),
      _id(GpuResources::NextId()) {}

Mesh::~Mesh() { GpuResources::Released(_id); }

void Mesh::SetVertices(const Vector3* data, std::size_t count) {
  _vertices.assign(data, data + count);
  RecalculateBounds();
  Edited();
}

void Mesh::SetUVs(const Vector2* data, std::size_t count) {
  _uv.assign(data, data + count);
  Edited();
}

void Mesh::SetNormals(const Vector3* data, std::size_t count) {
  _normals.assign(data, data + count);
  Edited();
}

void Mesh::SetTriangles(const int* data, std::size_t count) {
  _triangles.resize(count);
  _maxIndex = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // A negative index can never be valid; keep it visibly out of range for Valid().
    _triangles[i] = data[i] < 0 ? UINT32_MAX : static_cast<uint32_t>(data[i]);
    _maxIndex = std::max(_maxIndex, _triangles[i]);
  }
  Edited();
}

void Mesh::SetTriangles(const uint32_t* data, std::size_t count) {
  _triangles.assign(data, data + count);
  _maxIndex = 0;
  for (uint32_t index : _triangles) _maxIndex = std::max(_maxIndex, index);
  Edited();
}

// The vectors keep their capacity, so refilling to the same sizes needs no allocation.
void Mesh::Clear() {
  _vertices.clear();
  _uv.clear();
  _normals.clear();
  _triangles.clear();
  _maxIndex = 0;
  _bounds = {};
  Edited();
}

void Mesh::RecalculateBounds() {
  if (_vertices.empty()) {
    _bounds = {};
    return;
  }
  Vector3 low = _vertices[0], high = _vertices[0];
  for (const Vector3& v : _vertices) {
    low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
    high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
  }
  _bounds = Bounds::FromMinMax(low, high);
}

void Mesh::RecalculateNormals() {
  // Resized before the check, so an old normal count can't make Valid() fail.
  _normals.assign(_vertices.size(), Vector3::Zero());
  if (!Valid()) return;
  for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
    const Vector3& a = _vertices[_triangles[i]];
    const Vector3& b = _vertices[_triangles[i + 1]];
    const Vector3& c = _vertices[_triangles[i + 2]];
    // Clockwise front faces in a left-handed world: (b - a) x (c - a) points out of the front.
    Vector3 face = Vector3::Cross(b - a, c - a);
    // The cross product's length is twice the triangle's area, so larger faces pull a shared
    // vertex's normal harder; normalizing waits until all faces are summed.
    for (int k = 0; k < 3; ++k) _normals[_triangles[i + static_cast<std::size_t>(k)]] += face;
  }
  for (Vector3& n : _normals) n = n.Normalized();
  Edited();
}

bool Mesh::Valid(std::string* why) const {
  auto fail = [why](const char* what) {
    if (why) *why = what;
    return false;
  };
  if (!_uv.empty() && _uv.size() != _vertices.size())
    return fail("the texture coordinates are not one per vertex");
  if (!_normals.empty() && _normals.size() != _vertices.size()) return fail("the normals are not one per vertex");
  if (_triangles.size() % 3 != 0) return fail("the triangle list is not a multiple of three indices");
  // The stored maximum spares a scan of the indices: with 4 vertices, 3 passes and 4 fails.
  // Replacing the vertices with fewer can therefore invalidate triangles set earlier.
  if (!_triangles.empty() && _maxIndex >= _vertices.size()) return fail("a triangle refers to a missing vertex");
  return true;
}

}  // namespace Platform
