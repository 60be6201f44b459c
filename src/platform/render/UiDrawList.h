#pragma once

// For the UI widgets (src/platform/ui/): the renderer asks the UI source for this list (again only
// when the source's draw version moved) and draws it over every camera each frame, in list order
// (painter's order: later quads cover earlier ones).
// Positions are screen pixels with the origin at the bottom-left; corners go bottom-left,
// bottom-right, top-right, top-left, so a rotated or radially filled shape is still one quad (a
// triangle is a quad with two equal corners). Colours are straight (not premultiplied) alpha and
// already include any CanvasGroup alpha. A null texture draws the flat colour. The texture's own
// wrap mode applies to texture coordinates outside 0..1 (RawImage windows rely on it). Quads whose
// clip rectangle is empty are skipped; `UiDrawList::kNoClip` means the whole screen.
// Implement UiDrawSource on the UI subsystem: the renderer finds it with
// Engine::FindSubsystem<UiDrawSource>() unless one is set with RenderSystem::SetUiSource.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace Platform {

class Texture;

// A rectangle in screen pixels, origin bottom-left.
struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

struct UiQuad {
  Vector2 position[4];
  Vector2 uv[4];
  Color color = Color::White();
  const Texture* texture = nullptr;
  ScreenRect clip;
};

class UiDrawList {
 public:
  static constexpr ScreenRect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};

  // Keeps the storage, so a list filled every frame stops allocating once it is large enough.
  void Clear() { _quads.clear(); }
  void Reserve(std::size_t quads) { _quads.reserve(quads); }
  void Add(const UiQuad& quad) { _quads.push_back(quad); }

  // An axis-aligned rectangle showing the texture window `uv` (x, y, width, height in texture units).
  void AddRect(const ScreenRect& rect, const Color& color, const Texture* texture = nullptr,
               const ScreenRect& uv = {0, 0, 1, 1}, const ScreenRect& clip = kNoClip) {
    UiQuad quad;
    quad.position[0] = {rect.x, rect.y};
    quad.position[1] = {rect.x + rect.width, rect.y};
    quad.position[2] = {rect.x + rect.width, rect.y + rect.height};
    quad.position[3] = {rect.x, rect.y + rect.height};
    quad.uv[0] = {uv.x, uv.y};
    quad.uv[1] = {uv.x + uv.width, uv.y};
    quad.uv[2] = {uv.x + uv.width, uv.y + uv.height};
    quad.uv[3] = {uv.x, uv.y + uv.height};
    quad.color = color;
    quad.texture = texture;
    quad.clip = clip;
    _quads.push_back(quad);
  }

  const std::vector<UiQuad>& quads() const { return _quads; }
  std::size_t size() const { return _quads.size(); }
  bool empty() const { return _quads.empty(); }

 private:
  std::vector<UiQuad> _quads;
};

// What fills the UI draw list (the UI subsystem).
class UiDrawSource {
 public:
  virtual ~UiDrawSource() = default;
  // Called after the scene's cameras, with the list already cleared: every rendered frame, or
  // only when the version below moved.
  virtual void BuildUiDrawList(UiDrawList& list, int screenWidth, int screenHeight) = 0;
  // Called once per rendered frame before that: a number that moves whenever the list this
  // source would build does, so that the renderer draws the quads it packed last time without
  // asking for them again. 0 (the default) means the source cannot tell: it builds every frame.
  virtual uint64_t UiDrawVersion() { return 0; }
};

}  // namespace Platform
