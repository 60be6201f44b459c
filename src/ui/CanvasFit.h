#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"

namespace Game::UI {

// Keeps a canvas laid out for a portrait phone the same size on any screen: it scales by the
// screen's width in portrait and by its height in landscape, so that a wide screen does not blow
// the HUD up to fill its width.
class CanvasFit : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<CanvasFit>&) {}

 protected:
  void OnStart() override { Fit(); }
  void OnFrame() override { Fit(); }

 private:
  void Fit();
};

}  // namespace Game::UI
