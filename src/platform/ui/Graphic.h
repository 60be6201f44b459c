#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/UiChanges.h"

namespace Platform {

template <class T>
class FieldList;
class UiDrawList;
struct UiDrawContext;

// Something a canvas draws in its object's rectangle: an image, a texture window, a text. It
// takes pointer presses (for the buttons above it) while `raycastTarget` is set, even where it is
// transparent, so an invisible panel still catches the finger.
class Graphic : public Behaviour {
 public:
  const Color& color() const { return _color; }
  void SetColor(const Color& value) { UiChanges::SetLook(_color, value); }
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }

  // A colour multiplied over `color` by a button that shows its state on this graphic; not saved.
  const Color& tint() const { return _tint; }
  void SetTint(const Color& value) { UiChanges::SetLook(_tint, value); }

  // Appends this graphic's quads.
  virtual void Populate(const UiDrawContext& context, UiDrawList& out) = 0;

 protected:
  Graphic() = default;

  template <class T>
  static void DeclareGraphicFields(FieldList<T>& f) {
    f("color", &T::_color)("raycastTarget", &T::_raycastTarget);
  }

  Color _color = Color::White();
  bool _raycastTarget = true;
  Color _tint = Color::White();
};

}  // namespace Platform
