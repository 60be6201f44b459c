#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/UiChanges.h"

namespace Platform {

class Texture;

// A texture (or plain colour) drawn over the object's rectangle: whole (simple), nine-sliced so
// rounded corners keep their size, or partly filled for bars and radial timers. Its size on screen
// follows the RectTransform and the transform's scale.
class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values per method.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin360 { Bottom, Right, Top, Left };

  const std::shared_ptr<Texture>& texture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> value) { UiChanges::SetLook(_texture, std::move(value)); }
  // "imageType" in files, where "type" names the component.
  Type type() const { return _type; }
  void SetType(Type value) { UiChanges::SetLook(_type, value); }

  FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod value) { UiChanges::SetLook(_fillMethod, value); }
  // Which edge (or, for radial fills, which direction from the centre) the fill grows from; the
  // values of OriginHorizontal, OriginVertical or Origin360.
  int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int value) { UiChanges::SetLook(_fillOrigin, value); }
  bool fillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool value) { UiChanges::SetLook(_fillClockwise, value); }
  // 0 shows nothing, 1 the whole image; kept within [0, 1] (a file's value too).
  float fillAmount() const { return _fillAmount < 0.0f ? 0.0f : (_fillAmount > 1.0f ? 1.0f : _fillAmount); }
  void SetFillAmount(float value);

  // Sliced: the edges of the texture (in texels) that keep their size while the middle stretches.
  const RectOffset& border() const { return _border; }
  void SetBorder(const RectOffset& value) { UiChanges::SetLook(_border, value); }
  // Texels per canvas unit for the border.
  float pixelsPerUnit() const { return _pixelsPerUnit; }
  void SetPixelsPerUnit(float value) { UiChanges::SetLook(_pixelsPerUnit, value); }
  bool fillCenter() const { return _fillCenter; }
  void SetFillCenter(bool value) { UiChanges::SetLook(_fillCenter, value); }

  void Populate(const UiDrawContext& context, UiDrawList& out) override;

  static void Fields(FieldList<Image>& f);

 private:
  void PopulateSliced(const UiDrawContext& context, UiDrawList& out) const;
  void PopulateFilled(const UiDrawContext& context, UiDrawList& out) const;
  void PopulateRadial(const UiDrawContext& context, UiDrawList& out) const;

  std::shared_ptr<Texture> _texture;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Horizontal;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  float _fillAmount = 1.0f;
  RectOffset _border;
  float _pixelsPerUnit = 1.0f;
  bool _fillCenter = true;
};

}  // namespace Platform
