#pragma once

#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace Platform {

class Canvas;
class Graphic;
class SceneObject;

// The screen-space UI of an engine: every frame it lays out the canvases for the current screen,
// brings the pointer to the buttons (before the frame hooks run, so a click's effects are seen by
// the whole frame), and gives the renderer the quads to draw.
class UiSystem final : public Subsystem, public UiDrawSource {
 public:
  // Adds the UI system to `engine` (once) and registers the UI components.
  static UiSystem& Install(Engine& engine);

  explicit UiSystem(Engine& engine) : _engine(engine) {}

  void OnInput() override;
  // Every active canvas, in draw order.
  void BuildUiDrawList(UiDrawList& list, int screenWidth, int screenHeight) override;

  // Places every active canvas on the current screen and lays out what is below it.
  void LayoutAll();
  // The topmost graphic at a screen point that catches presses, or nullptr.
  Graphic* Raycast(Vector2 screenPoint);
  // The button a press at this point goes to, or nullptr.
  Button* ButtonAt(Vector2 screenPoint);
  // The button held down since the pointer went down on it, or nullptr.
  Button* pressedButton() const { return _pressed.Get(); }
  // The active canvases in draw order: by sorting order, then scene order. Valid until the next call.
  const std::vector<Canvas*>& Canvases();

 private:
  void LayoutBelow(SceneObject& object);
  void Draw(SceneObject& object, const Matrix4x4& toScreen, float alpha, const ScreenRect& clip, UiDrawList& out);
  void Hit(SceneObject& object, const Matrix4x4& toScreen, bool blocks, const ScreenRect& clip, Vector2 point,
           Graphic*& top);

  Engine& _engine;
  std::vector<Canvas*> _canvases;
  UiDrawList _graphicQuads;  // one graphic's quads while its shadows are drawn beneath them
  Ref<Button> _pressed;
};

}  // namespace Platform
