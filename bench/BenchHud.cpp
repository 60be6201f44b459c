/*
 * Fills a scene with one fixed tree of UI objects under a single canvas root, so that layout and
 * drawing can be timed on the same content in each run. One helper creates and places a rectangle,
 * another turns an object into outlined text, and the builder chains images, buttons and groups
 * onto what they return. Captions, sizes and fill levels are constants, with no link to game
 * state. Nothing is handed back to the caller, and a second call on the same scene adds a second
 * tree.
 */
#include "BenchHud.h"

#include "platform/render/Screen.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/UiDrawList.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace Platform::Bench {

namespace {

// The one anchor serves as pivot too, so the offset runs from a point of the parent to the same
// point of the widget. With the top-right anchor, size 96 by 56 and offset (-40, -48), the right
// edge lies 40 inside the parent's right edge and the top edge 48 below its top.
SceneObject& Widget(Scene& scene, Transform& parent, const char* name, Vector2 anchor, Vector2 size, Vector2 at) {
  SceneObject& object = scene.CreateObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors(anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return object;
}

Text& Label(SceneObject& object, const char* text, float size) {
  auto& label = object.AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetAlignment(TextAnchor::MiddleCenter);
  object.AddComponent<Outline>();
  return label;
}

}  // namespace

void BuildHud(Scene& scene) {
  SceneObject& root = scene.CreateObject("Hud");
  root.AddComponent<Canvas>();
  Transform& hud = root.transform();
  const Vector2 top(0.5f, 1), topLeft(0, 1), topRight(1, 1), middle(0.5f, 0.5f);
  Label(Widget(scene, hud, "Contract", top, {600, 80}, {0, -60}), "CONTRACT 1", 48);
  Label(Widget(scene, hud, "Stage", top, {600, 80}, {0, -130}), "STAGE 3", 40);
  SceneObject& strip = Widget(scene, hud, "Strip", top, {900, 60}, {0, -210});
  // Ten cells of 72 with nine gaps of 12 take 828 of the strip's 900 width.
  strip.AddComponent<HorizontalLayoutGroup>().SetSpacing(12);
  for (int i = 0; i < 10; ++i) {
    // The cells pass no offset of their own, since the layout group spaces them along the row.
    SceneObject& cell = Widget(scene, strip.transform(), "Cell", middle, {72, 36}, {});
    auto& image = cell.AddComponent<Image>();
    image.SetTexture(TextureLibrary::Get("rounded"));
    image.SetType(Image::Type::Sliced);
    image.SetBorder({16, 16, 16, 16});
    // Cells 0 to 2 are opaque and the other seven faded, which agrees with the "STAGE 3" caption.
    image.SetColor(i < 3 ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0.4f));
  }
  Widget(scene, hud, "EnemyIcon", topLeft, {72, 72}, {40, -40}).AddComponent<Image>().SetTexture(TextureLibrary::Get("circle"));
  Label(Widget(scene, hud, "Enemies", topLeft, {160, 80}, {120, -36}), "7", 64);
  Widget(scene, hud, "CashIcon", topRight, {96, 56}, {-40, -48}).AddComponent<Image>().SetTexture(TextureLibrary::Get("cash"));
  Label(Widget(scene, hud, "Cash", topRight, {220, 80}, {-150, -36}), "1250", 64);
  SceneObject& hint = Widget(scene, hud, "Hint", topRight, {200, 70}, {-60, -130});
  // The group sits on the same object as the label below, so its alpha applies to that text and
  // its outline.
  hint.AddComponent<CanvasGroup>().SetAlpha(0.8f);
  Label(hint, "+3", 48);
  // The offset counts down from the top edge, so this large negative value puts the button far
  // down the right side.
  SceneObject& gear = Widget(scene, hud, "Settings", topRight, {96, 96}, {-40, -1800});
  gear.AddComponent<Image>().SetTexture(TextureLibrary::Get("circle"));
  gear.AddComponent<Button>();
  SceneObject& bar = Widget(scene, hud, "HealthBar", middle, {160, 22}, {0, 300});
  bar.AddComponent<Image>().SetColor(Color(0, 0, 0, 0.5f));
  // Centred in its 160 by 22 parent, the 156 by 18 fill leaves a dark rim of 2 on each side.
  auto& fill = Widget(scene, bar.transform(), "Fill", middle, {156, 18}, {}).AddComponent<Image>();
  fill.SetType(Image::Type::Filled);
  fill.SetFillAmount(2.0f / 3.0f);
  SceneObject& ring = Widget(scene, hud, "Circle", middle, {300, 300}, {0, -500});
  ring.AddComponent<Image>().SetTexture(TextureLibrary::Get("ring"));
  // The dot's centre is 50 from the ring's centre (40 across, 30 up), so with its radius of 60 it
  // reaches 110 and stays within the ring's 150.
  Widget(scene, ring.transform(), "Dot", middle, {120, 120}, {40, 30}).AddComponent<Image>().SetTexture(TextureLibrary::Get("circle"));
}


}  // namespace Platform::Bench
