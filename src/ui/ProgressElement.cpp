/*
 * Tints and sizes one cell of the progress strip; a cell without an image is only resized.
 */
#include "ui/ProgressElement.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

namespace Game::UI {

void ProgressElement::SetInfo(Platform::Color color, Platform::Vector3 scale) {
  if (auto* image = GetComponent<Platform::Image>()) image->SetColor(color);
  transform().SetLocalScale(scale);
}

}  // namespace Game::UI
