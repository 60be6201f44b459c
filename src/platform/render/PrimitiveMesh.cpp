/*
 * Builds the primitive shapes as meshes from code. Each shape adds vertices with normals and
 * texture coordinates to a Builder and then names triangles by index; the Builder settles their
 * winding and Finish copies everything into a Mesh. Round shapes are profiles turned about the Y
 * axis, closed with flat caps where they need them. Create builds a new mesh on every call, while
 * Shared builds one per type on first request and keeps it. Names and enum values convert into
 * each other by position in `kNames`.
 */
#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/math/Mathf.h"

namespace Platform {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;

  // The three vertex arrays grow together, so the returned index addresses position, normal and
  // texture coordinate alike.
  uint32_t Vertex(Vector3 position, Vector3 normal, Vector2 texture) {
    vertices.push_back(position);
    normals.push_back(normal);
    uv.push_back(texture);
    return static_cast<uint32_t>(vertices.size() - 1);
  }

  // Orders the corners so the triangle is clockwise seen from the side its normals point to: the
  // shapes are written by their geometry, and the winding rule is applied in one place.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (face.SqrMagnitude() < 1e-14f) return;  // degenerate (a pole of a sphere)
    // The corners' normals must be stored before the triangle is added. Their sum stands for the
    // outward side, which works for flat faces and for curved ones whose normals differ a little.
    Vector3 outward = normals[a] + normals[b] + normals[c];
    if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
  }

  // The corners must follow the outline, since the split runs along a-c. Where two neighbours
  // coincide, as at a pole, one half is dropped and the other remains.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUVs(uv);
    mesh->SetTriangles(triangles.data(), triangles.size());
    return mesh;
  }
};

// Every face has its own four vertices, 24 in all, because corners shared between faces could not
// carry three different flat normals.
void Box(Builder& b) {
  const std::array<Vector3, 6> normals = {Vector3::Right(), Vector3::Left(), Vector3::Up(),
                                          Vector3::Down(), Vector3::Forward(), Vector3::Back()};
  for (const Vector3& n : normals) {
    // Two axes spanning the face.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::Right() : Vector3::Up();
    // `u` was chosen not to be parallel to `n`; otherwise this product would be zero and the face
    // would collapse to a line.
    Vector3 v = Vector3::Cross(n, u);
    Vector3 center = n * 0.5f;
    uint32_t first = 0;
    for (int k = 0; k < 4; ++k) {
      // k = 0..3 visits (-,-), (+,-), (+,+), (-,+): once round the outline, as Quad needs.
      float su = (k == 1 || k == 2) ? 0.5f : -0.5f;
      float sv = (k >= 2) ? 0.5f : -0.5f;
      uint32_t index = b.Vertex(center + u * su + v * sv, n, {su + 0.5f, sv + 0.5f});
      if (k == 0) first = index;
    }
    b.Quad(first, first + 1, first + 2, first + 3);
  }
}

// A surface of revolution about Y from a profile of (radius, height, normal radial, normal y).
struct ProfilePoint {
  float radius;
  float y;
  float normalRadial;
  float normalY;
  float v;
};

// Each profile point becomes a row of `segments + 1` vertices. The first and last lie in the same
// place but carry texture u 0 and 1, so a texture wraps without running backwards across the last
// segment.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t first = static_cast<uint32_t>(b.vertices.size());
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float cx = std::sin(angle), cz = std::cos(angle);
      // Normalizing here lets a profile give only the ratio of its normal's parts, as the cone
      // does with 1 and 0.5.
      Vector3 normal = Vector3(cx * p.normalRadial, p.normalY, cz * p.normalRadial).Normalized();
      b.Vertex({cx * p.radius, p.y, cz * p.radius}, normal, {static_cast<float>(s) / static_cast<float>(segments), p.v});
    }
  }
  uint32_t row = static_cast<uint32_t>(segments + 1);
  for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // With 24 segments a row holds 25 vertices: row 1, segment 2 starts at first + 27, and the
      // vertex in the next row is first + 52.
      uint32_t a = first + static_cast<uint32_t>(r) * row + s;
      b.Quad(a, a + 1, a + 1 + row, a + row);
    }
  }
}

// The cap repeats the rim's vertices instead of sharing the side's, because its normals point
// straight along Y.
void Cap(Builder& b, float y, float radius, bool up, int segments) {
  Vector3 normal = up ? Vector3::Up() : Vector3::Down();
  uint32_t center = b.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    b.Vertex({std::sin(angle) * radius, y, std::cos(angle) * radius}, normal,
             {0.5f + std::sin(angle) * 0.5f, 0.5f + std::cos(angle) * 0.5f});
  }
  for (int s = 0; s < segments; ++s)
    b.Triangle(center, center + 1 + static_cast<uint32_t>(s), center + 2 + static_cast<uint32_t>(s));
}

// Appends `rings + 1` points, both ends included, so two calls can build one profile from two
// arcs.
void SphereProfile(std::vector<ProfilePoint>& out, int rings, float from, float to, float offsetY, float vFrom,
                   float vTo) {
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    float polar = from + (to - from) * t;  // 0 at the bottom pole, pi at the top
    float radial = std::sin(polar), height = -std::cos(polar);
    out.push_back({radial * 0.5f, height * 0.5f + offsetY, radial, height, vFrom + (vTo - vFrom) * t});
  }
}

std::shared_ptr<Mesh> Build(PrimitiveType type) {
  Builder b;
  constexpr int kSegments = 24;
  switch (type) {
    case PrimitiveType::Box:
      Box(b);
      return b.Finish("box");
    case PrimitiveType::Sphere: {
      std::vector<ProfilePoint> profile;
      SphereProfile(profile, 16, 0, kPi, 0, 0, 1);
      Revolve(b, profile, kSegments);
      return b.Finish("sphere");
    }
    case PrimitiveType::Cylinder:
      Revolve(b, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}, kSegments);
      Cap(b, 1, 0.5f, true, kSegments);
      Cap(b, -1, 0.5f, false, kSegments);
      return b.Finish("cylinder");
    case PrimitiveType::Capsule: {
      std::vector<ProfilePoint> profile;
      SphereProfile(profile, 8, 0, kPi * 0.5f, -0.5f, 0, 0.25f);
      // The lower arc ends at y = -0.5 and this one starts at y = 0.5, both with radius 0.5.
      // Revolve joins neighbouring rows, so the gap between them becomes the straight wall, with v
      // from 0.25 to 0.75.
      SphereProfile(profile, 8, kPi * 0.5f, kPi, 0.5f, 0.75f, 1);
      Revolve(b, profile, kSegments);
      return b.Finish("capsule");
    }
    case PrimitiveType::Cone: {
      // The side's normal leans up by the slope: radius 0.5 over height 1.
      float slopeY = 0.5f, slopeR = 1.0f;
      // The tip is a full row of vertices in one place, each with the normal of its own direction,
      // so shading runs round the cone up to the point.
      Revolve(b, {{0.5f, -0.5f, slopeR, slopeY, 0}, {0.0f, 0.5f, slopeR, slopeY, 1}}, kSegments);
      Cap(b, -0.5f, 0.5f, false, kSegments);
      return b.Finish("cone");
    }
    case PrimitiveType::Quad: {
      Vector3 n = Vector3::Back();
      uint32_t a = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
      b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
      b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
      b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
      b.Quad(a, a + 1, a + 2, a + 3);
      return b.Finish("quad");
    }
    case PrimitiveType::Plane: {
      constexpr int kCells = 10;
      for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
          b.Vertex({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, Vector3::Up(),
                   {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
      for (uint32_t z = 0; z < kCells; ++z)
        for (uint32_t x = 0; x < kCells; ++x) {
          // Rows hold 11 vertices for 10 cells, so the cell's far corner is at a + 12 and the one
          // above `a` at a + 11.
          uint32_t a = z * (kCells + 1) + x;
          b.Quad(a, a + 1, a + kCells + 2, a + kCells + 1);
        }
      return b.Finish("plane");
    }
  }
  // Reached only with a value outside the enumerators: the result is a mesh without vertices, not
  // null.
  return b.Finish("empty");
}

// Must keep the order of PrimitiveType, as FromName and Name cast between index and enum; its size
// also sets the number of slots in Shared.
constexpr std::array<const char*, 7> kNames = {"box", "sphere", "cylinder", "capsule", "cone", "quad", "plane"};

}  // namespace

std::shared_ptr<Mesh> PrimitiveMesh::Create(PrimitiveType type) { return Build(type); }

std::shared_ptr<Mesh> PrimitiveMesh::Shared(PrimitiveType type) {
  static std::array<std::shared_ptr<Mesh>, kNames.size()> shared;
  auto& slot = shared[static_cast<std::size_t>(type)];
  if (!slot) slot = Build(type);
  return slot;
}

// The match is exact, including case, and `type` is left unwritten when it fails.
bool PrimitiveMesh::FromName(const std::string& name, PrimitiveType& type) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) {
      type = static_cast<PrimitiveType>(i);
      return true;
    }
  }
  return false;
}

const char* PrimitiveMesh::Name(PrimitiveType type) { return kNames[static_cast<std::size_t>(type)]; }

}  // namespace Platform
