#pragma once

namespace Platform {

// What the last rendered frame took.
struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;  // outside a camera's view or its culling mask
  int triangles = 0;
  int quads = 0;
  int uiQuads = 0;
};

}  // namespace Platform
