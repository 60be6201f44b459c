#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace Game::UI {

// One cell of the progress strip; its object carries the image it colours.
class ProgressElement : public Platform::Component {
 public:
  void SetInfo(Platform::Color color, Platform::Vector3 scale);
};

}  // namespace Game::UI
