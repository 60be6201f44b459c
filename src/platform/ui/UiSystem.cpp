#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/input/PointerState.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UiDrawContext.h"

namespace Platform {

namespace {

Rect RectOf(const SceneObject& object) {
  if (const auto* canvas = object.GetComponent<Canvas>()) return canvas->rect();
  if (const auto* rect = object.GetComponent<RectTransform>()) return rect->rect();
  return {};
}

Matrix4x4 LocalMatrix(const Transform& transform) {
  return Matrix4x4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
}

void Corners(const Matrix4x4& toScreen, const Rect& rect, Vector2 (&out)[4]) {
  const Vector2 local[4] = {rect.min(), {rect.xMax(), rect.yMin()}, rect.max(), {rect.xMin(), rect.yMax()}};
  for (int i = 0; i < 4; ++i) {
    const Vector3 at = toScreen.MultiplyPoint3x4({local[i].x, local[i].y, 0.0f});
    out[i] = {at.x, at.y};
  }
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

ScreenRect Bounds(const Vector2 (&corners)[4]) {
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const Vector2& corner : corners) {
    x0 = std::min(x0, corner.x);
    y0 = std::min(y0, corner.y);
    x1 = std::max(x1, corner.x);
    y1 = std::max(y1, corner.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool InsideClip(const ScreenRect& clip, Vector2 point) {
  return point.x >= clip.x && point.x < clip.x + clip.width && point.y >= clip.y && point.y < clip.y + clip.height;
}

// Inside a convex quad of either winding, edges included; a quad without area holds nothing.
bool InsideQuad(const Vector2 (&corners)[4], Vector2 point) {
  float area = 0;
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = corners[i];
    const Vector2 b = corners[(i + 1) % 4];
    area += a.x * b.y - b.x * a.y;
    const float side = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    if (side > 0) anyPositive = true;
    if (side < 0) anyNegative = true;
  }
  return area != 0 && !(anyPositive && anyNegative);
}

bool HasCanvas(const SceneObject& object) { return object.GetComponent<Canvas>() != nullptr; }

}  // namespace

UiSystem& UiSystem::Install(Engine& engine) {
  RegisterUiComponents(engine.registry());
  if (auto* existing = engine.FindSubsystem<UiSystem>()) return *existing;
  return engine.AddSubsystem<UiSystem>(engine);
}

const std::vector<Canvas*>& UiSystem::Canvases() {
  _canvases.clear();
  for (Behaviour* behaviour : _engine.BehavioursInOrder())
    if (auto* canvas = dynamic_cast<Canvas*>(behaviour); canvas && canvas->isActiveAndEnabled()) _canvases.push_back(canvas);
  // Insertion sort: stable, so equal orders stay in scene order, and it allocates nothing.
  for (std::size_t i = 1; i < _canvases.size(); ++i) {
    Canvas* moving = _canvases[i];
    std::size_t at = i;
    for (; at > 0 && _canvases[at - 1]->sortingOrder() > moving->sortingOrder(); --at) _canvases[at] = _canvases[at - 1];
    _canvases[at] = moving;
  }
  return _canvases;
}

void UiSystem::LayoutAll() {
  for (Canvas* canvas : Canvases()) {
    canvas->Place();
    LayoutBelow(canvas->sceneObject());
  }
}

void UiSystem::LayoutBelow(SceneObject& object) {
  if (auto* button = object.GetComponent<Button>(); button && button->enabled()) button->UpdateLook();
  if (auto* group = object.GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange();
  for (Transform* child : object.transform().children()) {
    SceneObject& below = child->sceneObject();
    if (!below.activeSelf() || HasCanvas(below)) continue;
    if (auto* rect = below.GetComponent<RectTransform>()) rect->ApplyAnchoring();
    LayoutBelow(below);
  }
}

void UiSystem::OnInput() {
  LayoutAll();
  const PointerState& pointer = _engine.pointer();
  if (pointer.pressed) {
    if (Button* previous = _pressed.Get()) previous->SetPressed(false);
    _pressed = Ref<Button>(ButtonAt(pointer.position));
  }
  Button* pressed = _pressed.Get();
  if (!pressed) return;
  if (!pressed->isActiveAndEnabled()) {
    _pressed.Reset();
    return;
  }
  const bool over = ButtonAt(pointer.position) == pressed;
  if (pointer.released || !pointer.held) {
    pressed->SetPressed(false);
    _pressed.Reset();
    if (pointer.released && over) pressed->Click();
  } else {
    pressed->SetPressed(over);
  }
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) {
  Graphic* top = nullptr;
  for (Canvas* canvas : Canvases()) {
    SceneObject& root = canvas->sceneObject();
    Hit(root, root.transform().localToWorldMatrix(), true, UiDrawList::kNoClip, screenPoint, top);
  }
  return top;
}

Button* UiSystem::ButtonAt(Vector2 screenPoint) {
  Graphic* hit = Raycast(screenPoint);
  if (!hit) return nullptr;
  for (const Transform* at = &hit->transform(); at; at = at->parent()) {
    auto* button = at->sceneObject().GetComponent<Button>();
    if (button && button->enabled()) return button;
  }
  return nullptr;
}

void UiSystem::Hit(SceneObject& object, const Matrix4x4& toScreen, bool blocks, const ScreenRect& clip, Vector2 point,
                   Graphic*& top) {
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts()) blocks = false;
  const Rect rect = RectOf(object);
  Vector2 corners[4];
  Corners(toScreen, rect, corners);
  ScreenRect inside = clip;
  if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) inside = Intersect(inside, Bounds(corners));
  if (!InsideClip(inside, point)) return;  // nothing below can be hit either
  if (blocks && InsideQuad(corners, point)) {
    for (const auto& component : object.components()) {
      auto* graphic = dynamic_cast<Graphic*>(component.get());
      if (graphic && graphic->enabled() && graphic->raycastTarget()) top = graphic;
    }
  }
  for (Transform* child : object.transform().children()) {
    SceneObject& below = child->sceneObject();
    if (!below.activeSelf() || HasCanvas(below)) continue;
    Hit(below, toScreen * LocalMatrix(*child), blocks, inside, point, top);
  }
}

void UiSystem::BuildUiDrawList(UiDrawList& list, int /*screenWidth*/, int /*screenHeight*/) {
  // The renderer has already made the screen the size of its target.
  LayoutAll();
  for (Canvas* canvas : _canvases) {
    SceneObject& root = canvas->sceneObject();
    Draw(root, root.transform().localToWorldMatrix(), 1.0f, UiDrawList::kNoClip, list);
  }
}

void UiSystem::Draw(SceneObject& object, const Matrix4x4& toScreen, float alpha, const ScreenRect& clip,
                    UiDrawList& out) {
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
  if (alpha <= 0) return;  // nothing below shows
  UiDrawContext context;
  context.toScreen = toScreen;
  context.rect = RectOf(object);
  context.pixelScale = std::sqrt(toScreen(0, 0) * toScreen(0, 0) + toScreen(1, 0) * toScreen(1, 0));
  context.clip = clip;
  if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
    Vector2 corners[4];
    Corners(toScreen, context.rect, corners);
    context.clip = Intersect(clip, Bounds(corners));
  }

  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (!graphic || !graphic->enabled()) continue;
    context.color = graphic->color() * graphic->tint();
    context.color.a *= alpha;

    bool shadowed = false;
    for (const auto& other : object.components()) {
      auto* shadow = dynamic_cast<Shadow*>(other.get());
      if (shadow && shadow->enabled()) shadowed = true;
    }
    if (!shadowed) {
      graphic->Populate(context, out);
      continue;
    }
    // The shadows go beneath the graphic, so its quads are made first and added after them.
    _graphicQuads.Clear();
    graphic->Populate(context, _graphicQuads);
    for (const auto& other : object.components()) {
      auto* shadow = dynamic_cast<Shadow*>(other.get());
      if (!shadow || !shadow->enabled()) continue;
      Color tint = shadow->effectColor();
      for (int copy = 0; copy < shadow->copyCount(); ++copy) {
        const Vector2 offset = shadow->CopyOffset(copy);
        const Vector3 shift = toScreen.MultiplyVector({offset.x, offset.y, 0.0f});
        for (UiQuad quad : _graphicQuads.quads()) {
          for (Vector2& position : quad.position) position += Vector2(shift.x, shift.y);
          const float graphicAlpha = quad.color.a;
          quad.color = tint;
          quad.color.a = tint.a * (shadow->useGraphicAlpha() ? graphicAlpha : alpha);
          out.Add(quad);
        }
      }
    }
    for (const UiQuad& quad : _graphicQuads.quads()) out.Add(quad);
  }

  for (Transform* child : object.transform().children()) {
    SceneObject& below = child->sceneObject();
    if (!below.activeSelf() || HasCanvas(below)) continue;
    Draw(below, toScreen * LocalMatrix(*child), alpha, context.clip, out);
  }
}

}  // namespace Platform
