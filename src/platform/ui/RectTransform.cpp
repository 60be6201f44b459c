/*
 * Turns anchors, pivot and size into a rectangle around the pivot, and the anchored position into
 * the transform's local position. Until the first layout the anchored position is stored as given;
 * after that the local position holds it, and it is read back by subtracting the reference last
 * laid out against. Each rectangle depends on the parent's, so layout has to run from the canvas
 * downwards.
 */
#include "platform/ui/RectTransform.h"

#include "platform/base/Assert.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

namespace Platform {

namespace {

// The canvas is asked first because its rectangle takes precedence over that of a RectTransform on
// the same object. With neither, the empty result leaves children with sizeDelta alone as their
// size.
Rect RectOf(const SceneObject& object) {
  if (const auto* canvas = object.GetComponent<Canvas>()) return canvas->rect();
  if (const auto* rect = object.GetComponent<RectTransform>()) return rect->rect();
  return {};
}

Rect ParentRect(const Transform& transform) { return transform.parent() ? RectOf(transform.parent()->sceneObject()) : Rect(); }

}  // namespace

void RectTransform::Fields(FieldList<RectTransform>& f) {
  f("anchorMin", &RectTransform::_anchorMin)("anchorMax", &RectTransform::_anchorMax)("pivot", &RectTransform::_pivot);
  f("sizeDelta", &RectTransform::_sizeDelta)("anchoredPosition", &RectTransform::_anchoring);
}

// Reading back from the local position lets moves made directly through the transform count as
// changes of the anchored position.
Vector2 RectTransform::anchoredPosition() const {
  if (!_anchoring.applied) return _anchoring.position;
  const Vector3 local = transform().localPosition();
  return Vector2(local.x, local.y) - _anchoring.appliedReference;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  if (!_anchoring.applied) {
    _anchoring.position = value;
    return;
  }
  Vector3 local = transform().localPosition();
  local.x = _anchoring.appliedReference.x + value.x;
  local.y = _anchoring.appliedReference.y + value.y;
  transform().SetLocalPosition(local);
}

Rect RectTransform::rect() const {
  if (const auto* canvas = GetComponent<Canvas>()) return canvas->rect();
  return RectIn(ParentRect(transform()));
}

// With anchors 0 and 1 across a parent 800 wide, a sizeDelta of -20 gives a width of 780, and a
// pivot of 0.5 puts the left edge at -390.
Rect RectTransform::RectIn(const Rect& parent) const {
  const Vector2 extent = Vector2::Scale(_anchorMax - _anchorMin, parent.size()) + _sizeDelta;
  return {-_pivot.x * extent.x, -_pivot.y * extent.y, extent.x, extent.y};
}

// Solves RectIn for sizeDelta, so the result holds for the parent's present size; stretched
// anchors will still resize the object with its parent later.
void RectTransform::SetSize(Vector2 value) {
  _sizeDelta = value - Vector2::Scale(_anchorMax - _anchorMin, ParentRect(transform()).size());
  UiChanges::Note();
}

Vector2 RectTransform::AnchorReference() const { return AnchorReferenceIn(ParentRect(transform())); }

Vector2 RectTransform::AnchorReferenceIn(const Rect& parent) const {
  const Vector2 low = parent.min() + Vector2::Scale(_anchorMin, parent.size());
  const Vector2 high = parent.min() + Vector2::Scale(_anchorMax, parent.size());
  return low + Vector2::Scale(high - low, _pivot);
}

void RectTransform::ApplyAnchoring() {
  // A canvas places itself on the screen.
  if (GetComponent<Canvas>()) return;
  ApplyAnchoringIn(ParentRect(transform()));
}

// The anchored position must be read before the reference is replaced. Say the old reference was
// -400 and the local x is -390, so the offset is 10; if the parent widens and the reference
// becomes -500, the local x becomes -490 and the offset stays 10.
void RectTransform::ApplyAnchoringIn(const Rect& parent) {
  const Vector2 anchored = anchoredPosition();
  const Vector2 reference = AnchorReferenceIn(parent);
  Vector3 local = transform().localPosition();
  local.x = reference.x + anchored.x;
  local.y = reference.y + anchored.y;
  transform().SetLocalPosition(local);
  _anchoring = Anchoring{anchored, reference, true};
}

// Collects the objects from this one up to the nearest canvas, or to the root if there is none,
// then walks that list backwards so that parents are settled before their children.
void RectTransform::EnsureLaidOut() {
  constexpr int kMaxDepth = 64;
  SceneObject* chain[kMaxDepth];
  int depth = 0;
  for (Transform* at = &transform(); at; at = at->parent()) {
    QC_ASSERT(depth < kMaxDepth, "RectTransform::EnsureLaidOut: the UI hierarchy is deeper than 64 levels");
    chain[depth++] = &at->sceneObject();
    if (at->sceneObject().GetComponent<Canvas>()) break;
  }
  for (int i = depth - 1; i >= 0; --i) {
    SceneObject& object = *chain[i];
    if (auto* canvas = object.GetComponent<Canvas>()) {
      canvas->Place();
      continue;
    }
    // The parent's group runs before this object's anchoring is applied, since it sets the
    // anchored position that ApplyAnchoring then turns into a local one.
    if (i + 1 < depth) {
      auto* group = chain[i + 1]->GetComponent<LayoutGroup>();
      if (group && group->enabled()) group->Arrange();
    }
    if (auto* rect = object.GetComponent<RectTransform>()) rect->ApplyAnchoring();
  }
}

std::array<Vector2, 4> RectTransform::ScreenCorners() {
  EnsureLaidOut();
  const Matrix4x4 toScreen = transform().localToWorldMatrix();
  const Rect local = rect();
  auto corner = [&](float x, float y) {
    const Vector3 at = toScreen.MultiplyPoint3x4({x, y, 0.0f});
    return Vector2(at.x, at.y);
  };
  return {corner(local.xMin(), local.yMin()), corner(local.xMax(), local.yMin()), corner(local.xMax(), local.yMax()),
          corner(local.xMin(), local.yMax())};
}

Rect RectTransform::ScreenRect() {
  const std::array<Vector2, 4> corners = ScreenCorners();
  // Starting from a real corner rather than zero keeps the origin out of the bounds of a rectangle
  // that lies away from it.
  Vector2 low = corners[0];
  Vector2 high = corners[0];
  for (const Vector2& corner : corners) {
    low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
    high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
  }
  return Rect::MinMax(low.x, low.y, high.x, high.y);
}

}  // namespace Platform
