/*
 * Flattens the active canvases into a list of nodes, and answers pointer hits and draw requests
 * from it. Refresh is the gate: only when its stamp of change counts and screen size differs, or
 * no layout is held, does it run LayoutAll (nodes and rectangles) and then Place (matrices,
 * alphas, clips). Input, raycasts and drawing call it first, because HitNodes and DrawNode take
 * _nodes, _graphics and _shadows as they stand. Node order is draw order, so drawing walks forward
 * and the last hit is the topmost.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/input/PointerState.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UiChanges.h"
#include "platform/ui/UiDrawContext.h"

namespace Platform {

namespace {

Matrix4x4 LocalMatrix(const Transform& transform) {
  return Matrix4x4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
}

// The corners run counter-clockwise from bottom-left in the object's space. A mirroring scale
// reverses that on screen, which is why InsideQuad accepts either winding.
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
  // Rectangles that do not meet give a size of zero, not a negative one: x spans 0..100 and
  // 150..200 give x0 = 150, x1 = 100 and width 0, and InsideClip then finds no point inside.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The upright box around the corners. A rotated mask therefore clips to this box and not to its
// slanted edges: a 100 pixel square turned by 45 degrees clips about 141 pixels wide.
ScreenRect CornerBounds(const Vector2 (&corners)[4]) {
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
  // Twice the signed area. It has to be tested because corners that all fall on one point make
  // each `side` 0, so neither flag is set and every point would pass as inside.
  float area = 0;
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = corners[i];
    const Vector2 b = corners[(i + 1) % 4];
    area += a.x * b.y - b.x * a.y;
    // The sign tells on which side of the edge a-b the point lies: a = (0,0), b = (10,0) and point
    // (5,3) give 30. On the edge's line it is 0 and sets no flag, which is how edges count as
    // inside.
    const float side = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    if (side > 0) anyPositive = true;
    if (side < 0) anyNegative = true;
  }
  return area != 0 && !(anyPositive && anyNegative);
}

}  // namespace

UiSystem& UiSystem::Install(Engine& engine) {
  RegisterUiComponents(engine.registry());
  if (auto* existing = engine.FindSubsystem<UiSystem>()) return *existing;
  return engine.AddSubsystem<UiSystem>(engine);
}

// The first cast that matches decides, so the order matters for a class that fits several kinds.
// Collect and Canvases static_cast on the strength of this answer; a new kind needs a case in both
// the chain and Collect's switch.
UiSystem::Kind UiSystem::KindOf(Component& component) {
  return _kinds.Of(component, [](const Component& c) {
    if (dynamic_cast<const RectTransform*>(&c)) return Kind::RectTransform;
    if (dynamic_cast<const Canvas*>(&c)) return Kind::Canvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) return Kind::CanvasGroup;
    if (dynamic_cast<const RectMask2D*>(&c)) return Kind::RectMask;
    if (dynamic_cast<const LayoutGroup*>(&c)) return Kind::Layout;
    if (dynamic_cast<const Button*>(&c)) return Kind::Button;
    if (dynamic_cast<const Graphic*>(&c)) return Kind::Graphic;
    if (dynamic_cast<const Shadow*>(&c)) return Kind::Shadow;
    return Kind::Other;
  });
}

const std::vector<Canvas*>& UiSystem::Canvases() {
  // Every canvas in scene order, picked out again only when the engine's list was rebuilt.
  const std::vector<Behaviour*>& behaviours = _engine.BehavioursInOrder();
  if (!_sceneCanvasesValid || _sceneCanvasesVersion != _engine.orderVersion()) {
    _sceneCanvases.clear();
    // Canvases are kept here whether or not they are active, since that is checked on each call
    // below, and OnActivationChanged needs to find one that is just being switched on.
    for (Behaviour* behaviour : behaviours)
      if (KindOf(*behaviour) == Kind::Canvas) _sceneCanvases.push_back(static_cast<Canvas*>(behaviour));
    _sceneCanvasesVersion = _engine.orderVersion();
    _sceneCanvasesValid = true;
  }
  _canvases.clear();
  for (Canvas* canvas : _sceneCanvases)
    if (canvas->isActiveAndEnabled()) _canvases.push_back(canvas);
  // Insertion sort: stable, so equal orders stay in scene order, and it allocates nothing.
  for (std::size_t i = 1; i < _canvases.size(); ++i) {
    Canvas* moving = _canvases[i];
    std::size_t at = i;
    // The strict comparison stops at an equal order: with 5, 3, 5 the 3 moves to the front and the
    // second 5 stays behind the first.
    for (; at > 0 && _canvases[at - 1]->sortingOrder() > moving->sortingOrder(); --at) _canvases[at] = _canvases[at - 1];
    _canvases[at] = moving;
  }
  return _canvases;
}

// Appends the object and then, depth first, its active children. `index` is the place this node
// will take, so children can name their parent by number while the vector grows and moves.
// Components are gathered before the descent, which keeps each node's graphics and shadows in one
// unbroken run.
void UiSystem::Collect(SceneObject& object, int parent) {
  const auto index = static_cast<int>(_nodes.size());
  Node node;
  node.object = &object;
  node.parent = parent;
  // Its moves (and a canvas's ancestors' moves) change the layout.
  object.transform().Watch();
  if (parent < 0)
    for (const Transform* above = object.transform().parent(); above; above = above->parent()) above->Watch();
  node.firstGraphic = static_cast<uint32_t>(_graphics.size());
  node.firstShadow = static_cast<uint32_t>(_shadows.size());
  for (const auto& owned : object.components()) {
    Component& component = *owned;
    switch (KindOf(component)) {
      case Kind::RectTransform:
        // Of a kind that a node holds once, the first component wins and later ones are ignored;
        // graphics and shadows are all kept, in component order.
        if (!node.rect) node.rect = static_cast<RectTransform*>(&component);
        break;
      case Kind::Canvas:
        if (!node.canvas) node.canvas = static_cast<Canvas*>(&component);
        break;
      case Kind::CanvasGroup:
        if (!node.group) node.group = static_cast<CanvasGroup*>(&component);
        break;
      case Kind::RectMask:
        if (!node.mask) node.mask = static_cast<RectMask2D*>(&component);
        break;
      case Kind::Layout:
        if (!node.layout) node.layout = static_cast<LayoutGroup*>(&component);
        break;
      case Kind::Button:
        if (!node.button) node.button = static_cast<Button*>(&component);
        break;
      case Kind::Graphic:
        _graphics.push_back(static_cast<Graphic*>(&component));
        break;
      case Kind::Shadow:
        _shadows.push_back(static_cast<Shadow*>(&component));
        break;
      case Kind::Other:
        break;
    }
  }
  // A canvas below another is drawn as a canvas of its own.
  if (parent >= 0 && node.canvas) {
    // Takes back what this object just pushed, as no node will own it. Its children are not
    // visited either: Canvases lists the nested canvas as a root if it is enabled, and otherwise
    // nothing below it is shown.
    _graphics.resize(node.firstGraphic);
    _shadows.resize(node.firstShadow);
    return;
  }
  node.graphicCount = static_cast<uint32_t>(_graphics.size()) - node.firstGraphic;
  node.shadowCount = static_cast<uint32_t>(_shadows.size()) - node.firstShadow;
  _nodes.push_back(node);
  // activeSelf is enough here: the root is active in its hierarchy, and the descent has passed
  // only through active objects.
  for (Transform* child : object.transform().children())
    if (child->sceneObject().activeSelf()) Collect(child->sceneObject(), index);
}

// Fills the rectangles only. Place has to follow before the nodes are hit-tested or drawn, as the
// new nodes still hold default matrices, alphas and clips.
void UiSystem::LayoutAll() {
  _nodes.clear();
  _graphics.clear();
  _shadows.clear();
  for (Canvas* canvas : Canvases()) Collect(canvas->sceneObject(), -1);
  // Parents come before their children, so each rectangle is laid out against a finished parent.
  for (Node& node : _nodes) {
    if (node.parent < 0) {
      node.canvas->Place();
      node.localRect = node.canvas->rect();
    } else if (node.rect) {
      const Rect& parentRect = _nodes[static_cast<std::size_t>(node.parent)].localRect;
      node.rect->ApplyAnchoringIn(parentRect);
      node.localRect = node.rect->RectIn(parentRect);
    } else {
      // Without a RectTransform the node gets a default Rect, and its children are anchored in
      // that, not in the rectangle further up.
      node.localRect = {};
    }
    // Runs before the loop reaches the children, so what the group sets on them is in place when
    // they are anchored.
    if (node.layout && node.layout->enabled()) node.layout->ArrangeIn(node.localRect);
    if (node.button && node.button->enabled()) node.button->UpdateLook();
  }
}

// A pass of its own after the layout, because the local matrices must be read from transforms that
// anchoring has finished with.
void UiSystem::Place() {
  for (Node& node : _nodes) {
    const Transform& transform = node.object->transform();
    if (node.parent < 0) {
      node.toScreen = transform.localToWorldMatrix();
      node.alpha = 1;
      node.clip = UiDrawList::kNoClip;
      node.blocks = true;
    } else {
      const Node& parent = _nodes[static_cast<std::size_t>(node.parent)];
      // Parents come first in _nodes, so the parent's matrix is ready and one multiplication does,
      // with no walk up to the root.
      node.toScreen = parent.toScreen * LocalMatrix(transform);
      node.alpha = parent.alpha;
      node.clip = parent.clip;
      node.blocks = parent.blocks;
    }
    if (node.group && node.group->enabled()) {
      // Alphas multiply down the tree: a group at 0.5 inside another at 0.5 shows at 0.25.
      // Blocking can only be switched off on the way down; an inner group cannot turn it on again.
      node.alpha *= node.group->alpha();
      if (!node.group->blocksRaycasts()) node.blocks = false;
    }
    if (node.mask && node.mask->enabled()) {
      Vector2 corners[4];
      Corners(node.toScreen, node.localRect, corners);
      // The clip covers the mask's own graphics as well as its children's, and a nested mask can
      // only narrow it.
      node.clip = Intersect(node.clip, CornerBounds(corners));
    }
  }
}

// lookVersion is left out on purpose of the stamp: a new colour or text needs new quads but no new
// layout, and UiDrawVersion watches for it.
UiSystem::Stamp UiSystem::Current() const {
  return {_engine.structureVersion(), _activations, Transform::watchedVersion(), UiChanges::version, Screen::width(),
          Screen::height()};
}

namespace {
// Whether `object` is `ancestor` or below it.
bool IsAtOrBelow(const Transform& object, const Transform& ancestor) {
  for (const Transform* at = &object; at; at = at->parent())
    if (at == &ancestor) return true;
  return false;
}
}  // namespace

void UiSystem::OnActivationChanged(SceneObject& object) {
  // Nothing to keep when the layout is stale anyway; else the canvases were picked out for it
  // and none has been made or destroyed since.
  if (!_hasLayout || !_sceneCanvasesValid || _laidOut.structure != _engine.structureVersion() ||
      _laidOut.activations != _activations)
    return;
  const Transform& toggled = object.transform();
  for (Canvas* canvas : _sceneCanvases) {
    const Transform& at = canvas->transform();
    // Both directions count: an object at or above a canvas makes the whole canvas come or go, one
    // below it a part. A single step is enough, since stamps are only compared for equality.
    if (IsAtOrBelow(at, toggled) || IsAtOrBelow(toggled, at)) {
      ++_activations;
      return;
    }
  }
}

void UiSystem::Refresh() {
  if (_hasLayout && _laidOut == Current()) return;
  LayoutAll();
  Place();
  // Taken after the layout, which places objects itself.
  _laidOut = Current();
  _hasLayout = true;
  ++_layouts;
}

uint64_t UiSystem::UiDrawVersion() {
  Refresh();
  // The first call always gets past this test, because Refresh has made at least one layout by
  // then and _drawnLayouts starts at 0. The version returned is therefore never 0.
  if (_layouts != _drawnLayouts || UiChanges::lookVersion != _drawnLook) {
    _drawnLayouts = _layouts;
    _drawnLook = UiChanges::lookVersion;
    // Counted across every UI system, so that one made where another was never repeats its numbers.
    _drawVersion = ++sDrawVersions;
  }
  return _drawVersion;
}

void UiSystem::OnInput() {
  // Both hit tests below use HitNodes directly, so they see this same layout.
  Refresh();
  const PointerState& pointer = _engine.pointer();
  if (pointer.pressed) {
    // A new press while a button is still held lets that button go without a click.
    if (Button* previous = _pressed.Get()) previous->SetPressed(false);
    _pressed = Ref<Button>(ButtonNear(HitNodes(pointer.position)));
  }
  Button* pressed = _pressed.Get();
  if (!pressed) return;
  // A button switched off while held loses the press and gets no click.
  if (!pressed->isActiveAndEnabled()) {
    _pressed.Reset();
    return;
  }
  const bool over = ButtonNear(HitNodes(pointer.position)) == pressed;
  // Press and release within one frame still click, since the press above was stored first. A
  // pointer that is no longer held but reports no release ends the press without a click.
  if (pointer.released || !pointer.held) {
    pressed->SetPressed(false);
    // Cleared before Click, so a handler that asks for pressedButton() gets nullptr.
    _pressed.Reset();
    if (pointer.released && over) pressed->Click();
  } else {
    // Sliding off the button shows it unpressed, and sliding back presses it again.
    pressed->SetPressed(over);
  }
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) {
  Refresh();
  return HitNodes(screenPoint);
}

Button* UiSystem::ButtonAt(Vector2 screenPoint) { return ButtonNear(Raycast(screenPoint)); }

// Goes through all nodes and lets later hits replace earlier ones. Alpha is not looked at: a
// graphic faded to nothing still catches presses unless its group stops blocking.
Graphic* UiSystem::HitNodes(Vector2 point) const {
  Graphic* top = nullptr;
  for (const Node& node : _nodes) {
    if (!node.blocks || node.graphicCount == 0 || !InsideClip(node.clip, point)) continue;
    Vector2 corners[4];
    Corners(node.toScreen, node.localRect, corners);
    if (!InsideQuad(corners, point)) continue;
    for (uint32_t i = 0; i < node.graphicCount; ++i) {
      Graphic* graphic = _graphics[node.firstGraphic + i];
      if (graphic->enabled() && graphic->raycastTarget()) top = graphic;
    }
  }
  return top;
}

// Climbs from the graphic, so a press on a label inside a button reaches the button. A disabled
// button is passed over and the search goes on above it.
Button* UiSystem::ButtonNear(Graphic* hit) const {
  if (!hit) return nullptr;
  for (const Transform* at = &hit->transform(); at; at = at->parent()) {
    auto* button = at->sceneObject().GetComponent<Button>();
    if (button && button->enabled()) return button;
  }
  return nullptr;
}

void UiSystem::BuildUiDrawList(UiDrawList& list, int /*screenWidth*/, int /*screenHeight*/) {
  // The renderer has already made the screen the size of its target.
  Refresh();
  for (const Node& node : _nodes)
    if (node.alpha > 0 && node.graphicCount > 0) DrawNode(node, list);
}

void UiSystem::DrawNode(const Node& node, UiDrawList& out) {
  UiDrawContext context;
  context.toScreen = node.toScreen;
  context.rect = node.localRect;
  // The length of the matrix's first column, which rotation does not change: a scale of 2 turned
  // by 90 degrees gives the column (0, 2) and still 2.
  context.pixelScale = std::sqrt(node.toScreen(0, 0) * node.toScreen(0, 0) + node.toScreen(1, 0) * node.toScreen(1, 0));
  context.clip = node.clip;
  bool shadowed = false;
  for (uint32_t s = 0; s < node.shadowCount; ++s) shadowed = shadowed || _shadows[node.firstShadow + s]->enabled();

  for (uint32_t g = 0; g < node.graphicCount; ++g) {
    Graphic& graphic = *_graphics[node.firstGraphic + g];
    if (!graphic.enabled()) continue;
    context.color = graphic.color() * graphic.tint();
    context.color.a *= node.alpha;
    if (!shadowed) {
      graphic.Populate(context, out);
      continue;
    }
    // The shadows go beneath the graphic, so its quads are made first and added after them.
    _graphicQuads.Clear();
    graphic.Populate(context, _graphicQuads);
    // Shadows are laid down per graphic, so the shadow of an object's second graphic falls over
    // its first.
    for (uint32_t s = 0; s < node.shadowCount; ++s) {
      const Shadow& shadow = *_shadows[node.firstShadow + s];
      if (!shadow.enabled()) continue;
      const Color tint = shadow.effectColor();
      for (int copy = 0; copy < shadow.copyCount(); ++copy) {
        const Vector2 offset = shadow.CopyOffset(copy);
        // A direction, not a point: the offset is scaled and rotated with the object but not
        // translated. At a scale of 2, (1, -1) shifts the copy by (2, -2) pixels.
        const Vector3 shift = node.toScreen.MultiplyVector({offset.x, offset.y, 0.0f});
        // Taken by value, because the unshifted quads are needed for the next copy and for the
        // graphic itself.
        for (UiQuad quad : _graphicQuads.quads()) {
          for (Vector2& position : quad.position) position += Vector2(shift.x, shift.y);
          const float graphicAlpha = quad.color.a;
          quad.color = tint;
          // The quad's alpha normally has the group's alpha in it already, so each branch applies
          // the fade once. With a tint of 0.5, a graphic of 0.8 and a group of 0.5 the shadow gets
          // 0.5 x 0.4 = 0.2, or 0.5 x 0.5 = 0.25 without the graphic's alpha.
          quad.color.a = tint.a * (shadow.useGraphicAlpha() ? graphicAlpha : node.alpha);
          out.Add(quad);
        }
      }
    }
    for (const UiQuad& quad : _graphicQuads.quads()) out.Add(quad);
  }
}

}  // namespace Platform
