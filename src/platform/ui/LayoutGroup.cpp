/*
 * Lines up the children in two passes over the same list. The first adds up their sizes and the
 * gaps to find how long the whole run is, the second walks a cursor along it and gives each child
 * an anchored position. Sizes are only read here, and the local positions follow from the anchored
 * ones in RectTransform.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {
// Both passes must skip the same children, or the run would not match the cells placed. The second
// also relies on this test when it dereferences the RectTransform.
bool Arranged(const SceneObject& child) {
  // A canvas below is a screen canvas of its own and keeps its place.
  return child.activeSelf() && child.GetComponent<RectTransform>() && !child.GetComponent<Canvas>();
}
}  // namespace

void LayoutGroup::Arrange() {
  if (auto* own = GetComponent<RectTransform>()) ArrangeIn(own->rect());
}

void LayoutGroup::ArrangeIn(const Rect& area) {
  const Rect content = Rect::MinMax(area.xMin() + _padding.left, area.yMin() + _padding.bottom,
                                    area.xMax() - _padding.right, area.yMax() - _padding.top);

  float run = 0.0f;
  int count = 0;
  for (const Transform* child : transform().children()) {
    if (!Arranged(child->sceneObject())) continue;
    const Vector2 size = child->sceneObject().GetComponent<RectTransform>()->RectIn(area).size();
    run += _horizontal ? size.x : size.y;
    ++count;
  }
  if (count == 0) return;
  // Gaps lie only between cells. In a row 300 wide, two cells of 100 with spacing 20 make a run of
  // 220, so at fraction 0.5 they start 40 and 160 from the content's left edge.
  run += _spacing * static_cast<float>(count - 1);

  const float alongX = HorizontalFraction(_childAlignment);
  const float alongY = VerticalFraction(_childAlignment);
  // The cursor walks left to right in a row and top to bottom in a column.
  float cursor = _horizontal ? content.xMin() + (content.width - run) * alongX
                             : content.yMax() - (content.height - run) * (1.0f - alongY);
  for (Transform* child : transform().children()) {
    if (!Arranged(child->sceneObject())) continue;
    auto& cell = *child->sceneObject().GetComponent<RectTransform>();
    const Vector2 size = cell.RectIn(area).size();
    Vector2 lowerLeft;
    if (_horizontal) {
      lowerLeft = {cursor, content.yMin() + (content.height - size.y) * alongY};
      cursor += size.x + _spacing;
    } else {
      lowerLeft = {content.xMin() + (content.width - size.x) * alongX, cursor - size.y};
      cursor -= size.y + _spacing;
    }
    // An anchored position is measured from the anchor reference to the pivot, not to the corner.
    // The reference is taken in the full area, not the padded content, because the child's anchors
    // refer to the whole parent rectangle.
    const Vector2 pivotAt = lowerLeft + Vector2::Scale(cell.pivot(), size);
    cell.SetAnchoredPosition(pivotAt - cell.AnchorReferenceIn(area));
  }
}

}  // namespace Platform
