#pragma once

#include "platform/ui/UiChanges.h"
#include <array>

#include "platform/content/FieldTraits.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Rect.h"

namespace Platform {

template <class T>
class FieldList;

// The rectangle of a UI object, placed against its parent's rectangle (a canvas or another
// RectTransform). The anchors are fractions of the parent's rectangle; apart, they stretch the
// object with the parent. The pivot is the point of the object's own rectangle that the
// transform's position names, and the point it scales and rotates about.
//
// The anchored position is the pivot's offset from the anchors' reference point; layout turns it
// into the transform's local position. Code may move a UI object through its transform as well:
// world positions of UI objects are screen pixels. Either way the anchored position is kept when
// the parent's rectangle changes (the screen is resized) and when the object is cloned or moved
// to another parent.
//
// It is a behaviour only to lay itself out whenever its object becomes active: code that shows a
// UI object and then moves it (a joystick placed where the thumb lands) finds it laid out already,
// and the next layout keeps what the code did.
class RectTransform final : public Behaviour {
 public:
  // How the anchored position maps onto the transform's local position.
  struct Anchoring {
    Vector2 position;          // the anchored position, until the first layout
    Vector2 appliedReference;  // the anchor reference the local position was last laid out against
    bool applied = false;
  };

  const Vector2& anchorMin() const { return _anchorMin; }
  const Vector2& anchorMax() const { return _anchorMax; }
  const Vector2& pivot() const { return _pivot; }
  // The size beyond what the anchors give: the whole size when both anchors are together.
  const Vector2& sizeDelta() const { return _sizeDelta; }
  void SetAnchorMin(Vector2 value) { _anchorMin = value; UiChanges::Note(); }
  void SetAnchorMax(Vector2 value) { _anchorMax = value; UiChanges::Note(); }
  void SetPivot(Vector2 value) { _pivot = value; UiChanges::Note(); }
  void SetSizeDelta(Vector2 value) { _sizeDelta = value; UiChanges::Note(); }
  // Both anchors at one point of the parent's rectangle.
  void SetAnchors(Vector2 value) { _anchorMin = _anchorMax = value; UiChanges::Note(); }

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 value);

  // The rectangle in the object's own space, the pivot at the origin (a canvas's rectangle when
  // the object is a canvas).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Changes sizeDelta so that the rectangle has this size with the current anchors.
  void SetSize(Vector2 value);

  // Where the pivot would sit in the parent's space with a zero anchored position.
  Vector2 AnchorReference() const;
  // Puts the transform's local position where the anchored position says, against the parent's
  // current rectangle. The UI system does this every frame, parents first.
  void ApplyAnchoring();

  // The same against a parent rectangle the caller already knows (the UI system's walk).
  Rect RectIn(const Rect& parent) const;
  Vector2 AnchorReferenceIn(const Rect& parent) const;
  void ApplyAnchoringIn(const Rect& parent);
  // Lays out this object's chain of parents (and this object) where it has not been laid out
  // yet, so that its screen placement can be read in the frame it was made.
  void EnsureLaidOut();

  // The corners on the screen in pixels, counter-clockwise from the rectangle's bottom-left.
  std::array<Vector2, 4> ScreenCorners();
  // Their bounding rectangle.
  Rect ScreenRect();

  static void Fields(FieldList<RectTransform>& f);

 protected:
  void OnEnable() override { EnsureLaidOut(); }

 private:
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.0f, 100.0f};
  Anchoring _anchoring;
};

// A file gives the anchored position as [x, y]. A clone keeps the original's anchored position:
// together with the copied local position, the anchoring state says what it is.
template <>
struct FieldTraits<RectTransform::Anchoring> {
  static bool Load(const Json& json, RectTransform::Anchoring& out, FieldContext& context, const std::string& pointer) {
    Vector2 position;
    if (!FieldTraits<Vector2>::Load(json, position, context, pointer)) return false;
    out = RectTransform::Anchoring{position, {}, false};
    return true;
  }
  static void Copy(const RectTransform::Anchoring& from, RectTransform::Anchoring& to, const CloneMap&) { to = from; }
};

}  // namespace Platform
