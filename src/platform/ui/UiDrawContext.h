#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Rect.h"

namespace Platform {

class Texture;

// What a graphic needs to emit its quads: where its rectangle is, how it maps to the screen, the
// colour after tint and group alpha, and the clip of any mask above it.
struct UiDrawContext {
  Matrix4x4 toScreen;  // the object's own space to screen pixels
  Rect rect;           // the RectTransform's rectangle in the object's own space
  Color color;
  float pixelScale = 1.0f;  // screen pixels per unit of the object's own space, along its x axis
  ScreenRect clip = UiDrawList::kNoClip;

  Vector2 ToScreen(Vector2 local) const {
    const Vector3 at = toScreen.MultiplyPoint3x4({local.x, local.y, 0.0f});
    return {at.x, at.y};
  }

  // A quad from corners in the object's space (counter-clockwise from bottom-left) with their
  // texture coordinates.
  void AddQuad(UiDrawList& out, const Vector2 (&local)[4], const Vector2 (&uv)[4], const Texture* texture) const {
    UiQuad quad;
    for (int i = 0; i < 4; ++i) {
      quad.position[i] = ToScreen(local[i]);
      quad.uv[i] = uv[i];
    }
    quad.color = color;
    quad.texture = texture;
    quad.clip = clip;
    out.Add(quad);
  }

  // A rectangle of the object's space showing the texture window `uv`.
  void AddRect(UiDrawList& out, const Rect& local, const Rect& uv, const Texture* texture) const {
    const Vector2 corners[4] = {local.min(), {local.xMax(), local.yMin()}, local.max(), {local.xMin(), local.yMax()}};
    const Vector2 uvs[4] = {uv.min(), {uv.xMax(), uv.yMin()}, uv.max(), {uv.xMin(), uv.yMax()}};
    AddQuad(out, corners, uvs, texture);
  }
};

}  // namespace Platform
