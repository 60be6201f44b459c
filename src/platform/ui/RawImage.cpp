/*
 * Draws one quad over the object's rectangle with the texture window as its coordinates, and
 * declares the fields that files may set besides the shared graphic ones.
 */
#include "platform/ui/RawImage.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/render/RenderFieldTraits.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiFieldTraits.h"

namespace Platform {

void RawImage::Fields(FieldList<RawImage>& f) {
  DeclareGraphicFields(f);
  f("texture", &RawImage::_texture)("uvRect", &RawImage::_uvRect);
}

void RawImage::Populate(const UiDrawContext& context, UiDrawList& out) {
  context.AddRect(out, context.rect, _uvRect, _texture.get());
}

}  // namespace Platform
