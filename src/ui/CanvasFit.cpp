/*
 * Picks the canvas's scaling axis from the screen's shape at start and again every frame, so a
 * rotated or resized window is followed.
 */
#include "ui/CanvasFit.h"

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace Game::UI {

void CanvasFit::Fit() {
  auto* canvas = GetComponent<Platform::Canvas>();
  if (!canvas) return;
  // A square screen counts as portrait and scales by width.
  const float match = Platform::Screen::width() > Platform::Screen::height() ? 1.0f : 0.0f;
  if (canvas->matchWidthOrHeight() != match) canvas->SetMatchWidthOrHeight(match);
}

}  // namespace Game::UI
