/*
 * Puts an error message on screen by building a separate scene for it, with its own camera and a
 * canvas holding a full-size cover, a title and the message. Each panel is placed by anchor
 * fractions, so the layout follows the canvas size. The function only builds the objects and
 * returns; the engine draws them in its later frames.
 */
#include "ContentErrorScreen.h"

#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"

using namespace Platform;

void ShowContentError(Engine& engine, const std::string& message) {
  Scene& scene = engine.CreateEmptyScene("Content error");
  // A camera of its own, so the screen is cleared even when the scene with the game's camera is
  // the one that failed.
  SceneObject& view = scene.CreateObject("Camera");
  Camera& camera = view.AddComponent<Camera>();
  camera.backgroundColor = Color(0.08f, 0.08f, 0.1f);
  // An empty mask selects no layer, so this camera adds its background colour and no scene
  // objects.
  camera.cullingMask = 0;
  camera.depth = 1000;  // after the game's own cameras

  SceneObject& root = scene.CreateObject("Content Error");
  Canvas& canvas = root.AddComponent<Canvas>();
  // A high order puts this canvas above those with lower values, such as the HUD's if it is still
  // loaded.
  canvas.SetSortingOrder(30000);
  // With a zero size delta the rectangle is exactly the area between its anchors. On a canvas 1000
  // units wide, the title's 0.06 to 0.94 runs from 60 to 940.
  auto stretch = [](SceneObject& object, Vector2 min, Vector2 max) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
    rect.SetSizeDelta({0, 0});
  };
  SceneObject& cover = scene.CreateObject("Cover", &root.transform());
  stretch(cover, {0, 0}, {1, 1});
  cover.AddComponent<Image>().SetColor(Color(0.08f, 0.08f, 0.1f, 1));

  SceneObject& title = scene.CreateObject("Title", &root.transform());
  stretch(title, {0.06f, 0.72f}, {0.94f, 0.85f});
  Text& heading = title.AddComponent<Text>();
  heading.SetText("A game file could not be loaded");
  heading.SetFontSize(54);
  heading.SetAlignment(TextAnchor::MiddleCenter);
  heading.SetColor(Color(1, 0.55f, 0.45f));

  SceneObject& body = scene.CreateObject("Message", &root.transform());
  // Ends at 0.70, just under the title's lower edge at 0.72, so the two texts do not overlap.
  stretch(body, {0.06f, 0.2f}, {0.94f, 0.7f});
  Text& text = body.AddComponent<Text>();
  text.SetText(message);
  text.SetFontSize(36);
  // The message comes from the caller and can be of any length, so it has to break into lines.
  text.SetWrap(true);
  text.SetAlignment(TextAnchor::UpperLeft);
  text.SetColor(Color(0.95f, 0.95f, 0.95f));
}
