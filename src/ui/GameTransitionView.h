#pragma once

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RawImage.h"

namespace Game::UI {

// The full-screen picture that levels open and close behind: a window of the transition texture
// stretched over the screen. Its scene object is switched on while the picture is shown.
class GameTransitionView : public Platform::Component {
 public:
  static void Fields(Platform::FieldList<GameTransitionView>& f) { f("ImgTransition", &GameTransitionView::ImgTransition); }

  Platform::Ref<Platform::RawImage> ImgTransition;

  std::string ContentFault() const {
    return ImgTransition ? "" : "ImgTransition is not set: the picture every level opens and closes behind";
  }
};

}  // namespace Game::UI
