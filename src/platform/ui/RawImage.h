#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiChanges.h"

namespace Platform {

class Texture;

// A window of a texture stretched over the object's rectangle. The window is in texture units
// (0 to 1 spans the texture once) and may reach beyond the texture, where the texture's wrap mode
// decides what shows: repeated, or its edge texels stretched.
class RawImage final : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> value) { UiChanges::SetLook(_texture, std::move(value)); }
  const Rect& uvRect() const { return _uvRect; }
  void SetUvRect(const Rect& value) { UiChanges::SetLook(_uvRect, value); }

  void Populate(const UiDrawContext& context, UiDrawList& out) override;

  static void Fields(FieldList<RawImage>& f);

 private:
  std::shared_ptr<Texture> _texture;
  Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Platform
