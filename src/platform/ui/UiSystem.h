#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/Engine.h"
#include "platform/scene/KindCache.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Rect.h"

namespace Platform {

class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class LayoutGroup;
class RectMask2D;
class RectTransform;
class SceneObject;
class Shadow;

// The screen-space UI of an engine: every frame it lays out the canvases for the current screen,
// brings the pointer to the buttons (before the frame hooks run, so a click's effects are seen by
// the whole frame), and gives the renderer the quads to draw. It lays out at most once a frame,
// and only when something that layout reads has changed since the last time: the pointer meets
// the layout last drawn unless objects, placements, UI settings or the screen changed since; and
// the renderer draws the quads of the last frame again unless that layout or a graphic's look
// changed.
class UiSystem final : public Subsystem, public UiDrawSource {
 public:
  // Adds the UI system to `engine` (once) and registers the UI components.
  static UiSystem& Install(Engine& engine);

  explicit UiSystem(Engine& engine) : _engine(engine) {}

  void OnInput() override;
  // A scene coming or going makes the layout in hand stale whatever the counts say.
  void OnSceneLoaded(Scene&) override { _hasLayout = false; }
  void OnSceneUnloading(Scene&) override { _hasLayout = false; }
  // An object switched on or off makes the layout stale only if it is in a canvas or holds one.
  void OnActivationChanged(SceneObject& object) override;
  // Every active canvas, in draw order.
  void BuildUiDrawList(UiDrawList& list, int screenWidth, int screenHeight) override;
  // Moves when the layout was made again or a graphic's look changed since the last call.
  uint64_t UiDrawVersion() override;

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
  enum class Kind : uint8_t { Other, RectTransform, Canvas, CanvasGroup, RectMask, Layout, Button, Graphic, Shadow };

  // One active UI object of this frame, in draw order (parents before children). Its components
  // are sorted out once per frame rather than looked up by type at every step.
  struct Node {
    SceneObject* object = nullptr;
    int parent = -1;  // index in _nodes, -1 for a canvas
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    LayoutGroup* layout = nullptr;
    Button* button = nullptr;
    uint32_t firstGraphic = 0, graphicCount = 0;  // in _graphics
    uint32_t firstShadow = 0, shadowCount = 0;    // in _shadows
    // Filled by the layout and placement passes.
    Rect localRect;
    Matrix4x4 toScreen;
    float alpha = 1;
    ScreenRect clip = UiDrawList::kNoClip;
    bool blocks = true;
  };

  // What a layout was made from; equal stamps make equal layouts.
  struct Stamp {
    uint64_t structure = 0, activations = 0, placement = 0, settings = 0;
    int width = 0, height = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp Current() const;
  // Lays out and places everything unless the layout in hand is still current.
  void Refresh();

  Kind KindOf(Component& component);
  void Collect(SceneObject& object, int parent);
  // Screen matrices, group alphas, clips and raycast blocking for every node, after layout.
  void Place();
  Graphic* HitNodes(Vector2 point) const;
  Button* ButtonNear(Graphic* hit) const;
  void DrawNode(const Node& node, UiDrawList& out);

  Engine& _engine;
  std::vector<Canvas*> _canvases;
  std::vector<Canvas*> _sceneCanvases;
  uint64_t _sceneCanvasesVersion = 0;
  bool _sceneCanvasesValid = false;
  std::vector<Node> _nodes;
  std::vector<Graphic*> _graphics;
  std::vector<Shadow*> _shadows;
  KindCache<Kind> _kinds;
  UiDrawList _graphicQuads;  // one graphic's quads while its shadows are drawn beneath them
  Ref<Button> _pressed;
  Stamp _laidOut;
  bool _hasLayout = false;
  uint64_t _layouts = 0;  // layouts made
  uint64_t _activations = 0;  // objects switched on or off that a layout shows
  // What the draw version was last worked out from, and the version.
  uint64_t _drawnLayouts = 0, _drawnLook = 0;
  uint64_t _drawVersion = 0;
  static inline uint64_t sDrawVersions = 0;
};

}  // namespace Platform
