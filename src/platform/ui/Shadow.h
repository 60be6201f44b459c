#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/UiChanges.h"

namespace Platform {

// Draws the graphics of its object once more beneath them, offset and in one colour (the shape
// from their texture), so white text reads over a light floor.
class Shadow : public Behaviour {
 public:
  const Color& effectColor() const { return _effectColor; }
  void SetEffectColor(const Color& value) { UiChanges::SetLook(_effectColor, value); }
  // In the object's own units; (2, -2) is down and to the right.
  const Vector2& effectDistance() const { return _effectDistance; }
  void SetEffectDistance(Vector2 value) { UiChanges::SetLook(_effectDistance, value); }
  // The copy's alpha is also multiplied by the graphic's, so it fades with it.
  bool useGraphicAlpha() const { return _useGraphicAlpha; }
  void SetUseGraphicAlpha(bool value) { UiChanges::SetLook(_useGraphicAlpha, value); }

  // The copies drawn and their offsets.
  virtual int copyCount() const { return 1; }
  virtual Vector2 CopyOffset(int /*index*/) const { return _effectDistance; }

  static void Fields(FieldList<Shadow>& f) { DeclareFields(f); }

 protected:
  template <class T>
  static void DeclareFields(FieldList<T>& f) {
    f("effectColor", &T::_effectColor)("effectDistance", &T::_effectDistance)("useGraphicAlpha", &T::_useGraphicAlpha);
  }

  Color _effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 _effectDistance{2.0f, -2.0f};
  bool _useGraphicAlpha = true;
};

}  // namespace Platform
