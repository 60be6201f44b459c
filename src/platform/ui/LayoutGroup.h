#pragma once

#include "platform/ui/UiChanges.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/UiFieldTraits.h"
#include "platform/ui/TextAnchor.h"

namespace Platform {

// Places the active children of its object in a row or a column, each keeping its own size, the
// whole run aligned in the object's rectangle minus the padding. Cells made at run time (a
// progress strip, bonus cards) line up without placing each one. Scale is not taken into account:
// a scaled child grows about its pivot over its neighbours.
class LayoutGroup : public Behaviour {
 public:
  const RectOffset& padding() const { return _padding; }
  void SetPadding(const RectOffset& value) { _padding = value; UiChanges::Note(); }
  float spacing() const { return _spacing; }
  void SetSpacing(float value) { _spacing = value; UiChanges::Note(); }
  TextAnchor childAlignment() const { return _childAlignment; }
  void SetChildAlignment(TextAnchor value) { _childAlignment = value; UiChanges::Note(); }

  // Sets the anchored positions of the children (the UI system does so every frame).
  void Arrange();
  // The same, with the object's own rectangle already known.
  void ArrangeIn(const Rect& area);

 protected:
  explicit LayoutGroup(bool horizontal) : _horizontal(horizontal) {}

  template <class T>
  static void DeclareFields(FieldList<T>& f) {
    f("padding", &T::_padding)("spacing", &T::_spacing)("childAlignment", &T::_childAlignment);
  }

  RectOffset _padding;
  float _spacing = 0.0f;
  TextAnchor _childAlignment = TextAnchor::MiddleCenter;

 private:
  bool _horizontal;
};

}  // namespace Platform
