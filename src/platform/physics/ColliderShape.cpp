#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Platform {

namespace {

// The tests run in double: a grazing ray or a flat box would otherwise lose the last digits that
// the exact distances are for.
struct D3 {
  double x, y, z;
};
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Get(D3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
D3 ToD(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 ToF(D3 v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }

struct Axes {
  D3 u[3];
};

Axes AxesOf(const Quaternion& q) {
  // Most walls are not turned: the identity, bit for bit, gives exactly these axes below.
  static_assert(sizeof(Quaternion) == 4 * sizeof(float));
  static constexpr float kIdentity[4] = {0, 0, 0, 1};
  if (std::memcmp(&q, kIdentity, sizeof kIdentity) == 0) return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  // A query's own box is tested against each of its candidates in turn, turned ones among them:
  // the axes of the last two rotations are kept, so that the query's stay while the candidates'
  // come and go (the physics world is single-threaded; each thread keeps its own all the same).
  struct Kept {
    Quaternion rotation;
    Axes axes;
  };
  thread_local Kept kept[2] = {{{0, 0, 0, 1}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}}, {{0, 0, 0, 1}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}}};
  thread_local int newest = 0;
  for (int i : {newest, 1 - newest})
    if (std::memcmp(&q, &kept[i].rotation, sizeof q) == 0) {
      newest = i;
      return kept[i].axes;
    }
  double x = q.x, y = q.y, z = q.z, w = q.w;
  double n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n > 0) x /= n, y /= n, z /= n, w /= n;
  newest = 1 - newest;
  kept[newest].rotation = q;
  kept[newest].axes = {{{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                        {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                        {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}}};
  return kept[newest].axes;
}

struct Obb {
  D3 c;
  Axes a;
  D3 h;
  D3 ToLocal(D3 p) const {
    D3 d = p - c;
    return {Dot(d, a.u[0]), Dot(d, a.u[1]), Dot(d, a.u[2])};
  }
};

Obb BoxOf(const ColliderShape& s) { return {ToD(s.center), AxesOf(s.rotation), ToD(s.halfExtents)}; }

// Spheres and capsules are both a segment with a radius; a sphere's segment has no length.
struct Round {
  D3 a, b;
  double r;
};

Round RoundOf(const ColliderShape& s) {
  D3 c = ToD(s.center);
  D3 hs = s.kind == ColliderShape::Kind::Capsule ? ToD(s.halfSegment) : D3{0, 0, 0};
  return {c - hs, c + hs, s.radius};
}

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

double PointSegmentDistanceSq(D3 p, D3 a, D3 b) {
  D3 ab = b - a;
  double length = Dot(ab, ab);
  double t = length > 0 ? Clamp01(Dot(p - a, ab) / length) : 0;
  D3 d = p - (a + ab * t);
  return Dot(d, d);
}

// Closest points of two segments (after Ericson, Real-Time Collision Detection, 5.1.9).
double SegmentSegmentDistanceSq(D3 p1, D3 q1, D3 p2, D3 q2) {
  const double eps = 1e-24;
  D3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  double s = 0, t = 0;
  if (a <= eps && e <= eps) return Dot(r, r);
  if (a <= eps) {
    t = Clamp01(f / e);
  } else {
    double c = Dot(d1, r);
    if (e <= eps) {
      s = Clamp01(-c / a);
    } else {
      double b = Dot(d1, d2);
      double denom = a * e - b * b;
      s = denom > 0 ? Clamp01((b * f - c * e) / denom) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  D3 d = (p1 + d1 * s) - (p2 + d2 * t);
  return Dot(d, d);
}

double PointBoxDistanceSq(D3 local, D3 h) {
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    double excess = std::abs(Get(local, i)) - Get(h, i);
    if (excess > 0) sum += excess * excess;
  }
  return sum;
}

// The squared distance from a box to a segment is a convex piecewise quadratic of the segment's
// parameter; between the parameters where the segment crosses a face plane it is one quadratic,
// minimised exactly.
double SegmentBoxDistanceSq(const Obb& box, D3 a, D3 b, double stopBelow) {
  D3 la = box.ToLocal(a), lb = box.ToLocal(b);
  D3 e = lb - la;
  double breaks[8];
  int count = 0;
  breaks[count++] = 0;
  breaks[count++] = 1;
  for (int i = 0; i < 3; ++i) {
    double ei = Get(e, i);
    if (ei == 0) continue;
    for (double side : {-1.0, 1.0}) {
      double t = (side * Get(box.h, i) - Get(la, i)) / ei;
      if (t > 0 && t < 1) breaks[count++] = t;
    }
  }
  for (int i = 1; i < count; ++i)
    for (int j = i; j > 0 && breaks[j] < breaks[j - 1]; --j) std::swap(breaks[j], breaks[j - 1]);
  auto at = [&](double t) { return la + e * t; };
  double best = PointBoxDistanceSq(la, box.h);
  for (int k = 0; k + 1 < count && best > stopBelow; ++k) {
    double t0 = breaks[k], t1 = breaks[k + 1];
    if (t1 <= t0) continue;
    D3 mid = at(0.5 * (t0 + t1));
    double numerator = 0, denominator = 0;
    for (int i = 0; i < 3; ++i) {
      double m = Get(mid, i), h = Get(box.h, i);
      double side = m > h ? 1 : (m < -h ? -1 : 0);
      if (side == 0) continue;
      double ei = Get(e, i);
      numerator -= ei * (Get(la, i) - side * h);
      denominator += ei * ei;
    }
    double t = denominator > 0 ? std::clamp(numerator / denominator, t0, t1) : t0;
    best = std::min(best, PointBoxDistanceSq(at(t), box.h));
  }
  return best;
}

// Separating axes of two oriented boxes (after Ericson, 4.4.1). The small epsilon keeps the edge
// axes of parallel edges from testing as separating on rounding noise; flat boxes rely on it.
bool BoxesOverlap(const Obb& A, const Obb& B) {
  const double eps = 1e-9;
  double R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Dot(A.a.u[i], B.a.u[j]);
      AbsR[i][j] = std::abs(R[i][j]) + eps;
    }
  D3 d = B.c - A.c;
  double t[3] = {Dot(d, A.a.u[0]), Dot(d, A.a.u[1]), Dot(d, A.a.u[2])};
  double a[3] = {A.h.x, A.h.y, A.h.z};
  double b[3] = {B.h.x, B.h.y, B.h.z};
  for (int i = 0; i < 3; ++i) {
    double ra = a[i];
    double rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
    if (std::abs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    double ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
    double rb = b[j];
    if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      double ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
      double rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool BoxRoundOverlap(const Obb& box, const Round& round) {
  double r2 = round.r * round.r;
  return SegmentBoxDistanceSq(box, round.a, round.b, r2) <= r2;
}

// First entry of start + t * delta into a sphere the start lies outside of.
bool SphereEntry(D3 start, D3 delta, D3 center, double r, double& t) {
  D3 o = start - center;
  double c = Dot(o, o) - r * r;
  double a = Dot(delta, delta);
  double b = Dot(o, delta);
  if (c <= 0 || a == 0 || b >= 0) return false;
  double disc = b * b - a * c;
  if (disc < 0) return false;
  // The smaller root written without cancellation.
  t = c / (-b + std::sqrt(disc));
  return t <= 1;
}

}  // namespace

ColliderShape ColliderShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
  ColliderShape shape;
  shape.kind = Kind::Box;
  shape.center = center;
  shape.rotation = rotation;
  shape.halfExtents = {std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z)};
  return shape;
}

ColliderShape ColliderShape::Sphere(const Vector3& center, float radius) {
  ColliderShape shape;
  shape.kind = Kind::Sphere;
  shape.center = center;
  shape.radius = std::abs(radius);
  return shape;
}

ColliderShape ColliderShape::Capsule(const Vector3& center, const Vector3& halfSegment, float radius) {
  ColliderShape shape;
  shape.kind = Kind::Capsule;
  shape.center = center;
  shape.halfSegment = halfSegment;
  shape.radius = std::abs(radius);
  return shape;
}

void ColliderShape::Bounds(Vector3& min, Vector3& max) const {
  Vector3 extent;
  switch (kind) {
    case Kind::Box: {
      Axes axes = AxesOf(rotation);
      D3 h = ToD(halfExtents);
      D3 e{0, 0, 0};
      for (int i = 0; i < 3; ++i) {
        double hi = Get(h, i);
        e = e + D3{std::abs(axes.u[i].x) * hi, std::abs(axes.u[i].y) * hi, std::abs(axes.u[i].z) * hi};
      }
      extent = ToF(e);
      break;
    }
    case Kind::Sphere:
      extent = {radius, radius, radius};
      break;
    case Kind::Capsule:
      extent = {std::abs(halfSegment.x) + radius, std::abs(halfSegment.y) + radius, std::abs(halfSegment.z) + radius};
      break;
  }
  min = center - extent;
  max = center + extent;
}

bool ColliderShape::Contains(const Vector3& point) const {
  D3 p = ToD(point);
  if (kind == Kind::Box) {
    Obb box = BoxOf(*this);
    D3 local = box.ToLocal(p);
    return std::abs(local.x) <= box.h.x && std::abs(local.y) <= box.h.y && std::abs(local.z) <= box.h.z;
  }
  Round round = RoundOf(*this);
  return PointSegmentDistanceSq(p, round.a, round.b) <= round.r * round.r;
}

bool ColliderShape::IntersectSegment(const Vector3& startPoint, const Vector3& deltaVector, float& fraction,
                                     Vector3& normal) const {
  D3 start = ToD(startPoint), delta = ToD(deltaVector);
  if (Dot(delta, delta) == 0) return false;

  if (kind == Kind::Box) {
    Obb box = BoxOf(*this);
    D3 o = box.ToLocal(start);
    D3 d{Dot(delta, box.a.u[0]), Dot(delta, box.a.u[1]), Dot(delta, box.a.u[2])};
    double enter = -std::numeric_limits<double>::infinity();
    double exit = std::numeric_limits<double>::infinity();
    int enterAxis = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
      double oi = Get(o, i), di = Get(d, i), hi = Get(box.h, i);
      if (std::abs(oi) > hi) inside = false;
      if (di == 0) {
        if (std::abs(oi) > hi) return false;
        continue;
      }
      double t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
      if (t1 > t2) std::swap(t1, t2);
      if (t1 > enter) enter = t1, enterAxis = i;
      exit = std::min(exit, t2);
      if (enter > exit) return false;
    }
    if (inside || enterAxis < 0 || enter < 0 || enter > 1) return false;
    fraction = static_cast<float>(enter);
    D3 axis = box.a.u[enterAxis];
    normal = ToF(Get(d, enterAxis) > 0 ? axis * -1.0 : axis);
    return true;
  }

  Round round = RoundOf(*this);
  double r2 = round.r * round.r;
  if (PointSegmentDistanceSq(start, round.a, round.b) <= r2) return false;
  // The capsule is the union of its two end spheres and the cylinder between them; from outside,
  // the first entry into the union is the earliest entry into any part.
  double best = std::numeric_limits<double>::infinity();
  D3 bestNormal{0, 0, 0};
  D3 axis = round.b - round.a;
  double axisLength2 = Dot(axis, axis);
  if (axisLength2 > 0) {
    D3 oa = start - round.a;
    double axisDelta = Dot(axis, delta) / axisLength2;
    double axisStart = Dot(axis, oa) / axisLength2;
    D3 dPerp = delta - axis * axisDelta;
    D3 oPerp = oa - axis * axisStart;
    double a = Dot(dPerp, dPerp), b = Dot(oPerp, dPerp), c = Dot(oPerp, oPerp) - r2;
    if (a > 0 && c > 0 && b < 0) {
      double disc = b * b - a * c;
      if (disc >= 0) {
        double t = c / (-b + std::sqrt(disc));
        double along = axisStart + t * axisDelta;
        if (t <= 1 && along >= 0 && along <= 1) {
          best = t;
          bestNormal = oPerp + dPerp * t;
        }
      }
    }
  }
  for (D3 end : {round.a, round.b}) {
    double t;
    if (SphereEntry(start, delta, end, round.r, t) && t < best) {
      best = t;
      bestNormal = (start + delta * t) - end;
    }
  }
  if (!(best <= 1)) return false;
  fraction = static_cast<float>(best);
  double length = std::sqrt(Dot(bestNormal, bestNormal));
  normal = length > 0 ? ToF(bestNormal * (1 / length)) : Vector3::Zero();
  return true;
}

bool ColliderShape::Overlaps(const ColliderShape& other) const {
  bool boxA = kind == Kind::Box, boxB = other.kind == Kind::Box;
  if (boxA && boxB) return BoxesOverlap(BoxOf(*this), BoxOf(other));
  if (boxA) return BoxRoundOverlap(BoxOf(*this), RoundOf(other));
  if (boxB) return BoxRoundOverlap(BoxOf(other), RoundOf(*this));
  Round a = RoundOf(*this), b = RoundOf(other);
  double reach = a.r + b.r;
  return SegmentSegmentDistanceSq(a.a, a.b, b.a, b.b) <= reach * reach;
}

}  // namespace Platform
