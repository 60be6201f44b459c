/*
 * Turns an image component into textured quads for its rectangle. Populate chooses by type: one
 * quad for the whole texture, up to nine for a bordered image that keeps its corners, or a part of
 * the image for a fill amount. A straight fill crops one quad; a radial fill builds up to four,
 * one per quadrant. Positions and texture coordinates are cut at matching places, so a partial
 * fill uncovers the picture without squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderFieldTraits.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiFieldTraits.h"

namespace Platform {

namespace {
const Rect kWholeTexture{0.0f, 0.0f, 1.0f, 1.0f};
}  // namespace

void Image::Fields(FieldList<Image>& f) {
  DeclareGraphicFields(f);
  f("texture", &Image::_texture)("imageType", &Image::_type)("fillMethod", &Image::_fillMethod)("fillOrigin", &Image::_fillOrigin);
  f("fillClockwise", &Image::_fillClockwise)("fillAmount", &Image::_fillAmount)("border", &Image::_border);
  f("pixelsPerUnit", &Image::_pixelsPerUnit)("fillCenter", &Image::_fillCenter);
}

// Clamped to 0 to 1 before it is stored, so a caller's 1.2 shows a full image.
void Image::SetFillAmount(float value) { UiChanges::SetLook(_fillAmount, Mathf::Clamp01(value)); }

void Image::Populate(const UiDrawContext& context, UiDrawList& out) {
  switch (_type) {
    case Type::Simple:
      context.AddRect(out, context.rect, kWholeTexture, _texture.get());
      break;
    case Type::Sliced:
      PopulateSliced(context, out);
      break;
    case Type::Filled:
      PopulateFilled(context, out);
      break;
  }
}

// Cuts the rectangle and the texture into three columns and three rows at the borders. Corners
// keep their size, edges stretch along one axis and the centre along both.
void Image::PopulateSliced(const UiDrawContext& context, UiDrawList& out) const {
  const Rect& area = context.rect;
  // Without a texture there is no size to turn borders into texture coordinates, and a zero
  // _pixelsPerUnit would divide by zero, so the rectangle is drawn whole.
  if (!_texture || _pixelsPerUnit <= 0) {
    context.AddRect(out, area, kWholeTexture, _texture.get());
    return;
  }
  const auto width = static_cast<float>(_texture->width());
  const auto height = static_cast<float>(_texture->height());
  float left = _border.left / _pixelsPerUnit;
  float right = _border.right / _pixelsPerUnit;
  float bottom = _border.bottom / _pixelsPerUnit;
  float top = _border.top / _pixelsPerUnit;
  // A rectangle narrower than its borders shrinks them in proportion instead of overlapping them.
  if (left + right > area.width && left + right > 0) {
    // Borders of 30 and 10 in a width of 20 shrink by 0.5 to 15 and 5, which leaves the middle
    // column no width. The test for a sum above zero keeps this division valid.
    const float shrink = area.width / (left + right);
    left *= shrink;
    right *= shrink;
  }
  if (bottom + top > area.height && bottom + top > 0) {
    const float shrink = area.height / (bottom + top);
    bottom *= shrink;
    top *= shrink;
  }
  const float xs[4] = {area.xMin(), area.xMin() + left, area.xMax() - right, area.xMax()};
  const float ys[4] = {area.yMin(), area.yMin() + bottom, area.yMax() - top, area.yMax()};
  // Uses the full borders, not the shrunk ones: a squeezed corner still shows its whole piece of
  // the texture, only smaller. A left border of 16 on a 64-texel texture ends at u = 0.25.
  const float us[4] = {0.0f, _border.left / width, 1.0f - _border.right / width, 1.0f};
  const float vs[4] = {0.0f, _border.bottom / height, 1.0f - _border.top / height, 1.0f};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1 && !_fillCenter) continue;
      // Drops cells without area, such as those of a zero border or of a middle column the borders
      // have used up.
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      context.AddRect(out, Rect::MinMax(xs[column], ys[row], xs[column + 1], ys[row + 1]),
                      Rect::MinMax(us[column], vs[row], us[column + 1], vs[row + 1]), _texture.get());
    }
  }
}

void Image::PopulateFilled(const UiDrawContext& context, UiDrawList& out) const {
  const float amount = fillAmount();
  if (amount <= 0.0f) return;
  const Rect& area = context.rect;
  switch (_fillMethod) {
    case FillMethod::Horizontal: {
      // An origin other than Right fills from the left. With Right and an amount of 0.25, start is
      // 0.75, and the last quarter of both the rectangle and the texture is drawn.
      const bool fromRight = _fillOrigin == static_cast<int>(OriginHorizontal::Right);
      const float start = fromRight ? 1.0f - amount : 0.0f;
      context.AddRect(out, Rect(area.xMin() + area.width * start, area.yMin(), area.width * amount, area.height),
                      Rect(start, 0.0f, amount, 1.0f), _texture.get());
      break;
    }
    case FillMethod::Vertical: {
      const bool fromTop = _fillOrigin == static_cast<int>(OriginVertical::Top);
      // As for the horizontal fill, but along y: any origin other than Top grows from the bottom.
      const float start = fromTop ? 1.0f - amount : 0.0f;
      context.AddRect(out, Rect(area.xMin(), area.yMin() + area.height * start, area.width, area.height * amount),
                      Rect(0.0f, start, 1.0f, amount), _texture.get());
      break;
    }
    case FillMethod::Radial360:
      PopulateRadial(context, out);
      break;
  }
}

// The pie is cut into the four quadrants around the centre. Each is built in a canonical frame
// (the fill starting along +x, sweeping counter-clockwise, the rectangle spanning [-1, 1]), then
// turned and mirrored to the chosen origin and direction. As in the usual engines, angles are
// measured in that unit square, so a wide image sweeps its corners at 45 degrees of fill.
void Image::PopulateRadial(const UiDrawContext& context, UiDrawList& out) const {
  const float sweep = fillAmount() * 360.0f;
  const Rect& area = context.rect;
  const Vector2 center = area.center();
  const Vector2 half = area.size() * 0.5f;
  // An origin outside the four cases keeps this value and starts at the bottom.
  int originTurns = 3;  // quarter turns counter-clockwise from +x to the origin direction
  switch (static_cast<Origin360>(_fillOrigin)) {
    case Origin360::Bottom: originTurns = 3; break;
    case Origin360::Right: originTurns = 0; break;
    case Origin360::Top: originTurns = 1; break;
    case Origin360::Left: originTurns = 2; break;
  }
  auto quarterTurn = [](Vector2 p, int turns) {
    // One turn takes (x, y) to (-y, x). The modulo brings a negative count into 0 to 3 as well.
    for (int i = 0; i < (turns % 4 + 4) % 4; ++i) p = {-p.y, p.x};
    return p;
  };

  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    // The share of the sweep in this quadrant. An amount of 0.3 is 108 degrees: 90 in the first,
    // 18 in the second, and -72 in the third ends the loop.
    const float angle = std::min(90.0f, sweep - 90.0f * static_cast<float>(quadrant));
    if (angle <= 0.0f) break;
    Vector2 canonical[4];
    canonical[0] = {0.0f, 0.0f};
    canonical[1] = {1.0f, 0.0f};
    if (angle >= 90.0f) {
      canonical[2] = {1.0f, 1.0f};
      canonical[3] = {0.0f, 1.0f};
    } else if (angle <= 45.0f) {
      // Up to 45 degrees the fill's edge meets the right side of the square, at height 0.577 for
      // 30 degrees. The last corner repeats, so the quad folds into a triangle.
      canonical[2] = {1.0f, std::tan(angle * Mathf::kDeg2Rad)};
      canonical[3] = canonical[2];
    } else {
      canonical[2] = {1.0f, 1.0f};
      // Past 45 degrees the edge meets the top side instead, at x = 0.577 for 60 degrees, and the
      // corner (1, 1) is included.
      canonical[3] = {1.0f / std::tan(angle * Mathf::kDeg2Rad), 1.0f};
    }
    Vector2 local[4];
    Vector2 uv[4];
    for (int i = 0; i < 4; ++i) {
      // The order matters. The mirror flips about +x, where the canonical fill starts, so it must
      // come before the turn to the origin; after it, a fill from the top would start at the
      // bottom.
      Vector2 p = quarterTurn(canonical[i], quadrant);
      if (_fillClockwise) p.y = -p.y;
      p = quarterTurn(p, originTurns);
      // Mirroring reverses the winding; keep the quad counter-clockwise.
      const int slot = _fillClockwise ? 3 - i : i;
      // The same point p gives the position, scaled by half the rectangle, and the texture
      // coordinate: p = (1, 1) is the rectangle's top right corner and uv (1, 1).
      local[slot] = center + Vector2::Scale(p, half);
      uv[slot] = Vector2(0.5f, 0.5f) + p * 0.5f;
    }
    context.AddQuad(out, local, uv, _texture.get());
  }
}

}  // namespace Platform
